// The records that carry Pro Tools tracks, clips and session settings through the bridge.
// Texts and lists live in the scratch arena of the operation that built them.
#pragma once
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <vector>

namespace modules::protools::types {

using Text = std::string_view;

struct AutomationBreakpoint {
    int64_t position; // samples
    float value;      // decibels
};

struct Item {
    std::optional<Text> name;
    std::optional<Text> file_path;
    std::optional<Text> start_timecode;
    std::optional<Text> end_timecode;
    std::optional<double> position;
    std::optional<double> length;
    std::optional<double> source_offset;
    std::optional<double> fade_in_length;
    std::optional<double> fade_out_length;
    std::optional<double> sample_rate;
    std::optional<int32_t> fade_in_shape;
    std::optional<int32_t> fade_out_shape;
    std::optional<int32_t> event;
    std::optional<bool> muted;

    // Imports the file into the session's clip list and spots its clips on the Pro Tools
    // track at the item's timecode (clip_transfer.cpp). Logs each step; true when Pro Tools
    // accepted both requests. Does not connect. Everything it builds lives in alloc.
    bool sendToProTools(std::pmr::memory_resource& alloc, std::string_view trackId,
                        double referenceSampleRate) const;
};

struct Track {
    using allocator_type = std::pmr::polymorphic_allocator<>;

    explicit Track(allocator_type alloc) : plugins(alloc), items(alloc), volume_automation(alloc) {}
    Track(const Track& other, allocator_type alloc)
        : name(other.name), id(other.id), color(other.color),
          parent_folder_id(other.parent_folder_id), plugins(other.plugins, alloc),
          items(other.items, alloc), volume_automation(other.volume_automation, alloc),
          stereo(other.stereo), muted(other.muted), inactive(other.inactive),
          selected(other.selected), folder(other.folder) {}
    Track(Track&& other, allocator_type alloc)
        : name(other.name), id(other.id), color(other.color),
          parent_folder_id(other.parent_folder_id), plugins(std::move(other.plugins), alloc),
          items(std::move(other.items), alloc),
          volume_automation(std::move(other.volume_automation), alloc), stereo(other.stereo),
          muted(other.muted), inactive(other.inactive), selected(other.selected),
          folder(other.folder) {}
    Track(Track&&) = default;
    Track& operator=(Track&&) = default;

    Text name;
    Text id;
    Text color;
    Text parent_folder_id;
    std::pmr::vector<Text> plugins;
    std::pmr::vector<Item> items;
    std::pmr::vector<AutomationBreakpoint> volume_automation;
    std::optional<bool> stereo;
    std::optional<bool> muted;
    std::optional<bool> inactive;
    std::optional<bool> selected;
    std::optional<bool> folder;
};

} // namespace modules::protools::types

namespace modules::protools {

// Session settings read from the session-info text; a fresh record holds the defaults.
struct SessionInfo {
    double frame_rate = 30.0;
    std::string_view start_timecode = "01:00:00:00";
    double sample_rate = 48000.0;
    int32_t time_signature_numerator = 4;
    int32_t time_signature_denominator = 4;
    bool drop_frame = false;
};

} // namespace modules::protools
