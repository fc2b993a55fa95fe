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
// Only the plain shape "hh:mm:ss:ff" (";" for any colon, each piece 1 to 9 digits), with at
// most a point and digits after it: false for any other text. What it reads, the position
// format of the text (timecode) and parseTimecodeString agree on; it is the quick way for the
// rows of a session text, nearly all of this shape.
bool readPlainTimecode(std::string_view text, ParsedTimecode& out);
double positionToSeconds(std::string_view text, PositionFormat format, const SessionInfo& info);

// The number readers the session text uses throughout.
bool readIntInto(std::string_view text, int32_t& out); // out untouched when it does not read
// Inline, so the optional is built where it is read: handed back from a call, its two
// separately written halves are read back as one word, which stalls the hot row loop.
inline std::optional<int32_t> readInt(std::string_view text) {
    int32_t value;
    if (!readIntInto(text, value)) return std::nullopt;
    return value;
}
std::optional<double> readDecimal(std::string_view text);

// Inline: the row reader calls it twice a row.
inline double timecodeToSeconds(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames,
                                bool drop_frame, double frame_rate) {
    // Wide arithmetic: hours near the 32-bit limit must not overflow.
    if (drop_frame && frame_rate > 29.96 && frame_rate < 29.98) {
        const int64_t totalMinutes = int64_t{60} * hours + minutes;
        const int64_t dropped = totalMinutes - totalMinutes / 10;
        const int64_t frameNumber = int64_t{108000} * hours + int64_t{1800} * minutes +
                                    int64_t{30} * seconds + frames - 2 * dropped;
        return static_cast<double>(frameNumber) * 1001.0 / 30000.0;
    }
    const double whole = 3600.0 * hours + 60.0 * minutes + seconds;
    if (frame_rate == 0.0) return whole; // no frame length to divide by
    return whole + frames / frame_rate;
}

} // namespace modules::protools::session
