// The render export: every selected item rendered by REAPER into one file, spotted as one clip
// on one Pro Tools track.
#pragma once
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string_view>

namespace modules::protools::export_ {

struct RenderOptions {
    std::optional<std::string_view> custom_name; // file name without extension
    uint8_t placement = 0;                       // 0 to 3; only the two low bits are read
};

void renderSelectedWithOptions(const RenderOptions& options);

// A new Pro Tools track for the rendered file; nothing when Pro Tools gives no id.
std::optional<std::string_view> createNewRenderTrack(std::pmr::memory_resource& arena, bool mono,
                                                     std::string_view name);
// The first track selected in Pro Tools, else a new "Rendered Selection" track.
std::optional<std::string_view> getSelectedOrNewTrackId(std::pmr::memory_resource& arena,
                                                        bool mono);

} // namespace modules::protools::export_
