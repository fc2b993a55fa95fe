/*
 * Turns position texts into seconds: positionToSeconds picks a reader by format, the reader cuts
 * the text at its separators, and the pieces go through number readers that accept a whole text or
 * nothing. The number readers and parseTimecodeString report a text they cannot read, but
 * positionToSeconds answers 0.0 for it, so its caller cannot tell an unreadable position from the
 * start of the timeline. Nothing is kept between calls; rates and time signature come in with the
 * SessionInfo.
 */
#include "modules/protools/session_time.hpp"

#include "modules/kit/text.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace modules::protools::session {

// Reads an optional sign, then digits that may be grouped by single underscores: "+1_000" gives
// 1000, while "_1", "1_", "1__0" and " 1" are refused. Callers trim first, since a blank counts as
// a wrong character.
bool readIntInto(std::string_view t, int32_t& out) {
    if (t.empty()) return false;
    // Plain digits, too few to overflow, are nearly every number a session text holds.
    if (t.size() <= 9) {
        int32_t plain = 0;
        size_t i = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
            plain = plain * 10 + (t[i] - '0');
        // A sign, an underscore or a stray character ends the loop early; the general reader below
        // then starts over from the first character.
        if (i == t.size()) {
            out = plain;
            return true;
        }
    }
    bool negative = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return false;
    int64_t value = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '_') {
            // only between two digits
            if (i == 0 || i + 1 == t.size() || t[i - 1] == '_' || t[i + 1] < '0' || t[i + 1] > '9')
                return false;
            continue;
        }
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // One past INT32_MAX may pass for now, because -2147483648 has that magnitude; the range
        // check after the sign refuses it when positive. Testing at every digit also keeps a long
        // run of digits from overflowing the 64-bit value.
        if (value > int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Checks the shape by hand before converting, because strtod alone would also take leading blanks,
// hexadecimal, "inf" and "nan", and would stop quietly at trailing text.
std::optional<double> readDecimal(std::string_view t) {
    // digits, an optional point and fraction, an optional exponent; at least one digit
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++digits;
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." does not.
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const size_t expStart = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        if (i == expStart) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    // strtod wants a NUL-terminated text and accepts what we checked above
    const std::string copy(t);
    const double v = std::strtod(copy.c_str(), nullptr);
    // A well-shaped number can still be too large: "1e999" converts to infinity.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The general path takes what the plain reader refuses, such as blanks around a piece or a signed
// number. One unreadable piece makes the whole timecode invalid.
ParsedTimecode parseTimecodeString(std::string_view text) {
    if (text.empty()) return {};
    if (ParsedTimecode tc; readPlainTimecode(text, tc)) return tc;
    std::string_view pieces[4];
    size_t start = 0;
    int separators = 0;
    for (size_t i = 0; i < text.size() && separators < 4; ++i) {
        if (text[i] != ':' && text[i] != ';') continue;
        pieces[separators] = text.substr(start, i - start);
        start = i + 1;
        ++separators;
    }
    if (separators < 3) return {};
    // With a fourth separator the loop has already stored the frames piece, and the text after it
    // is ignored: "01:00:00:12:99" has 12 frames.
    if (separators == 3) pieces[3] = text.substr(start);
    std::string_view frames = kit::trim(pieces[3]);
    // Fractions of a frame are dropped, not rounded: "12.75" counts as 12.
    if (const size_t dot = frames.find('.'); dot != std::string_view::npos)
        frames = frames.substr(0, dot);
    const auto h = readInt(kit::trim(pieces[0]));
    const auto m = readInt(kit::trim(pieces[1]));
    const auto s = readInt(kit::trim(pieces[2]));
    const auto f = readInt(frames);
    if (!h || !m || !s || !f) return {};
    return {*h, *m, *s, *f, true};
}

namespace {

// An unreadable piece counts as zero, so the other pieces of the position still count.
int32_t intOrZero(std::string_view t) {
    return readInt(kit::trim(t)).value_or(0);
}

double minSecToSeconds(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return 0.0;
    const int32_t minutes = intOrZero(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    const size_t dot = rest.find('.');
    const int32_t secs = intOrZero(rest.substr(0, dot));
    double result = 60.0 * minutes + secs;
    // The cut keeps the point, so the piece reads as a fraction: "1:02.5" gives 60 + 2 + 0.5 =
    // 62.5.
    if (dot != std::string_view::npos) result += readDecimal(rest.substr(dot)).value_or(0.0);
    return result;
}

double barsBeatsToSeconds(std::string_view text, const SessionInfo& info) {
    const size_t bar1 = text.find('|');
    const std::string_view barsText = text.substr(0, bar1);
    std::string_view beatsText, ticksText;
    if (bar1 != std::string_view::npos) {
        const std::string_view afterBars = text.substr(bar1 + 1);
        const size_t bar2 = afterBars.find('|');
        beatsText = afterBars.substr(0, bar2);
        if (bar2 != std::string_view::npos) {
            const std::string_view afterBeats = afterBars.substr(bar2 + 1);
            ticksText = afterBeats.substr(0, afterBeats.find('|'));
        }
    }
    const double bars = intOrZero(barsText);
    const double beats = bar1 == std::string_view::npos ? 0 : intOrZero(beatsText);
    const double ticks = intOrZero(ticksText);
    // A zero denominator would divide by zero: read it as quarter notes.
    const int32_t denominator =
        info.time_signature_denominator == 0 ? 4 : info.time_signature_denominator;
    const double beatLength = 4.0 / denominator;
    // Bars and beats count from 1, ticks from 0 with 960 to a beat, and a quarter note lasts a
    // fixed half second. In 4/4, "2|3|480" is 4 + 2 + 0.5 = 6.5 beats, or 3.25 seconds; in 6/8
    // beatLength is 0.5, so a beat lasts 0.25 seconds.
    return 0.5 * beatLength *
           ((bars - 1) * info.time_signature_numerator + (beats - 1) + ticks / 960.0);
}

} // namespace

double positionToSeconds(std::string_view text, PositionFormat format, const SessionInfo& info) {
    switch (format) {
    case PositionFormat::timecode: {
        const ParsedTimecode tc = parseTimecodeString(text);
        if (!tc.valid) return 0.0;
        return timecodeToSeconds(tc.hours, tc.minutes, tc.seconds, tc.frames, info.drop_frame,
                                 info.frame_rate);
    }
    case PositionFormat::min_sec:
        return minSecToSeconds(text);
    case PositionFormat::bars_beats:
        return barsBeatsToSeconds(text, info);
    case PositionFormat::samples: {
        const double samples = readDecimal(kit::trim(text)).value_or(0.0);
        // 96000 samples at a rate of 48000 give 2.0; a zero rate gives 0.0 instead of a division
        // by zero.
        return info.sample_rate == 0.0 ? 0.0 : samples / info.sample_rate;
    }
    case PositionFormat::feet_frames:
    case PositionFormat::none:
        return 0.0;
    }
    // Each enumerator returns above; this line answers for a value outside them.
    return 0.0;
}

} // namespace modules::protools::session
