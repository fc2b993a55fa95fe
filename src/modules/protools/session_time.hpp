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
// Reads only the plain shape "hh:mm:ss:ff" (";" for any colon, 1 to 9 digits a piece), with at
// most a point and digits after it, and gives false for any other text. A text it reads is in
// the timecode position format and parseTimecodeString reads it the same. Inline: the row
// reader tries it first on both times of every row.
inline bool readPlainTimecode(std::string_view text, ParsedTimecode& out) {
    int32_t parts[4];
    size_t i = 0;
    // two digits a piece, as Pro Tools writes them, read at fixed places
    auto digit = [&](size_t at) { return text[at] >= '0' && text[at] <= '9'; };
    auto separator = [&](size_t at) { return text[at] == ':' || text[at] == ';'; };
    if (text.size() >= 11 && separator(2) && separator(5) && separator(8) && digit(0) && digit(1) &&
        digit(3) && digit(4) && digit(6) && digit(7) && digit(9) && digit(10) &&
        (text.size() == 11 || !digit(11))) {
        for (int k = 0; k < 4; ++k)
            parts[k] = (text[3 * k] - '0') * 10 + (text[3 * k + 1] - '0');
        i = 11;
    } else {
        for (int k = 0; k < 4; ++k) {
            if (k > 0) {
                if (i == text.size() || !separator(i)) return false;
                ++i;
            }
            const size_t first = i;
            int32_t v = 0;
            while (i < text.size() && i - first < 9 && digit(i))
                v = v * 10 + (text[i++] - '0');
            if (i == first) return false;
            parts[k] = v;
        }
    }
    if (i < text.size()) {
        if (text[i] != '.') return false;
        for (++i; i < text.size(); ++i)
            if (text[i] < '0' || text[i] > '9') return false;
    }
    out = {parts[0], parts[1], parts[2], parts[3], true};
    return true;
}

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
    // summed as integers: every partial sum is a whole number far below 2^53, so this is the
    // double the same sum of doubles gives, with one conversion for three
    const double whole =
        static_cast<double>(int64_t{3600} * hours + int64_t{60} * minutes + seconds);
    if (frame_rate == 0.0) return whole; // no frame length to divide by
    return whole + frames / frame_rate;
}

} // namespace modules::protools::session
