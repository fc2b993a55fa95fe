// Session arithmetic: positions of a Pro Tools session text in seconds, computed with the
// session's own frame rate, sample rate and time signature, without REAPER.
#pragma once
#include "modules/protools/types.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace modules::protools::session {

struct ParsedTimecode {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0;
    bool valid = false;
};

enum class PositionFormat { none, timecode, min_sec, bars_beats, feet_frames, samples };

ParsedTimecode parseTimecodeString(std::string_view text);
double timecodeToSeconds(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames,
                         bool drop_frame, double frame_rate);
double positionToSeconds(std::string_view text, PositionFormat format, const SessionInfo& info);

// The number readers the session text uses throughout.
std::optional<int32_t> readInt(std::string_view text);
std::optional<double> readDecimal(std::string_view text);

} // namespace modules::protools::session
