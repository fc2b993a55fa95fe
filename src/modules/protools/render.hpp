// What both exports to Pro Tools need around REAPER's renderer: the project's render settings,
// time selection and solo states saved and put back whole, the folder and free names of the
// rendered files, the probe that reads a rendered file, and the display name of a track.
#pragma once
#include "reaper/types.hpp"

#include <cstdint>
#include <filesystem>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace modules::protools::render {

struct RenderSettingsSnapshot {
    double settings = 0, bounds = 0, channels = 0, sample_rate = 0, start_position = 0,
           end_position = 0, tail_flag = 0, tail_length = 0, add_to_project = 0, dither = 0;
    double time_selection_start = 0, time_selection_end = 0;
    std::pmr::vector<std::pair<MediaTrack*, double>> solo_states;
    // The four texts whole, however long the host's are (in the operation's arena).
    std::string_view render_file, render_pattern, render_format, render_format2;

    explicit RenderSettingsSnapshot(std::pmr::memory_resource& arena) : solo_states(&arena) {}
};

RenderSettingsSnapshot saveRenderSettings(std::pmr::memory_resource& arena);
void restoreRenderSettings(const RenderSettingsSnapshot& snapshot);

// Puts the snapshot back when it goes out of scope, whichever way the render ends.
class RestoreOnExit {
  public:
    explicit RestoreOnExit(const RenderSettingsSnapshot& s) : snapshot_(s) {}
    ~RestoreOnExit() {
        restoreRenderSettings(snapshot_);
    }
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;

  private:
    const RenderSettingsSnapshot& snapshot_;
};

// Base text -> the next number to try, for one export run.
using NameCounters = std::pmr::unordered_map<std::string_view, int32_t>;

// The project folder + "/ptexport_temp", created when missing ("ptexport_temp" alone when
// there is no memory for the text).
std::string_view fallbackOutputDir(std::pmr::memory_resource& arena);

// A user, track or source text made safe as the start of a file name: no path separators,
// no "..", none of the renderer's "$" wildcards, no control bytes, at most kMaxBase bytes
// (cut on a UTF-8 character boundary); "unknown" when nothing is left.
inline constexpr std::size_t kMaxBase = 200;
std::string_view safeBaseName(std::pmr::memory_resource& arena, std::string_view text);

// A source file's name without its folders and extension; "unknown" when that leaves nothing.
std::string_view sourceBaseName(std::string_view file);

// base (made safe) + suffix + a two-digit (or wider) number whose WAV file is not in dir yet.
std::string_view nextAvailableName(std::pmr::memory_resource& arena, std::string_view base,
                                   std::string_view suffix, std::string_view dir,
                                   NameCounters& counters);

// dir + "/" + name + ".wav", and dir + "/" + name + "-001.wav" (throw std::bad_alloc).
std::string_view renderedFilePath(std::pmr::memory_resource& arena, std::string_view dir,
                                  std::string_view name);
std::string_view alternativeRenderedFilePath(std::pmr::memory_resource& arena, std::string_view dir,
                                             std::string_view name);

// What a rendered file holds; path empty and numbers 0 when it cannot be opened.
struct RenderResult {
    std::string_view path;
    double sample_rate = 0;
    int64_t length_samples = 0;
    int32_t channels = 0;
    bool found() const {
        return !path.empty();
    }
};
RenderResult resultFromFile(std::string_view path);

// A file as it stood before a render. A file already there that the render left alone is not
// its output (the renderer writes "-001" beside a name that is taken), and must not be sent.
struct FileBefore {
    bool existed = false;
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
};
FileBefore fileBefore(std::string_view path);
bool writtenSince(std::string_view path, const FileBefore& before);

} // namespace modules::protools::render

namespace modules::protools::utilities {

// The track's name, or "Track" + its number when it has none (or one too long for buf).
std::string_view getTrackName(MediaTrack* track, char (&buf)[256]);

} // namespace modules::protools::utilities
