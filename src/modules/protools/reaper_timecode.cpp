#include "modules/protools/reaper_timecode.hpp"

#include "modules/kit/text.hpp"
#include "modules/protools/session_time.hpp"
#include "reaper/api.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace modules::protools::utilities {
namespace {

constexpr int kTimeModeTimecode = 5;

double oneFrame() {
    return reaper::parse_timestr_len("00:00:00:01", 0.0, kTimeModeTimecode);
}

} // namespace

double timecodeToReaperPos(const char* text) {
    const double whole = reaper::parse_timestr_pos(text, kTimeModeTimecode);
    const char* dot = std::strrchr(text, '.');
    if (!dot) return whole;
    const auto subframes = session::readInt(dot + 1);
    if (!subframes || *subframes == 0) return whole;
    return whole + (*subframes / 100.0) * oneFrame();
}

std::string_view reaperPosToTimecode(char* buf, double position) {
    reaper::format_timestr_pos(position, buf, kTimecodeBufferSize, kTimeModeTimecode);
    const size_t len = strnlen(buf, kTimecodeBufferSize);
    if (len == kTimecodeBufferSize) return {buf, len}; // no room left for a terminator
    const double p = reaper::parse_timestr_pos(buf, kTimeModeTimecode);
    if (p == position) return {buf, len};
    const double frame = oneFrame();
    // A hair of tolerance: 0.25 frame must read as 25 hundredths, not 24.999...
    const double sub = (position - p) / frame * 100.0 + 1e-7;
    // Out-of-range or non-finite counts (absurd frame lengths) are left off, like a short one.
    if (!std::isfinite(sub) || sub < 1.0 || sub >= 2147483648.0) return {buf, len};
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, ".%d", static_cast<int>(sub));
    size_t end = len;
    if (n <= 0 || !kit::appendInto(buf, kTimecodeBufferSize, end, {digits, static_cast<size_t>(n)}))
        return {buf, len};
    return {buf, end};
}

void validateFramerateMatch(bool dropFrame, double frameRate) {
    const double raw = reaper::GetSetProjectInfo(nullptr, "PROJECT_DROP_FRAME_DISPLAY", 0.0, false);
    // A value outside 32 bits is just a mode outside the table.
    const int mode = raw >= -2147483648.0 && raw < 2147483648.0 ? static_cast<int>(raw) : -1;
    // The rate the project's timecode really runs at, as one frame of it measures; the mode
    // alone cannot tell 24 or 25 fps from 30.
    const double frame = oneFrame();
    const double measured = frame > 0 ? 1.0 / frame : 0.0; // a zero length divides nothing
    const double reaperRate = std::isfinite(measured) && measured > 0 ? measured
                              : mode == 0                             ? 30.0
                                                                      : 29.97;
    const char* reaperLabel = mode == 1 ? "(drop frame)" : mode == 2 ? "(non-drop)" : "";
    const bool mismatch = std::fabs(frameRate - reaperRate) > 0.01 || (dropFrame && mode != 1) ||
                          (frameRate > 29.96 && frameRate < 29.98 && !dropFrame && mode != 2);
    if (!mismatch) return;
    char text[512];
    std::snprintf(text, sizeof text,
                  "WARNING: Framerates do not match!\n\nPro Tools framerate: %.2f %s\nREAPER "
                  "framerate: %.2f %s\n\nPlease adjust REAPER session to match Pro Tools.\nFound "
                  "in: Project Settings > Video",
                  frameRate, dropFrame ? "(drop frame)" : "(non-drop)", reaperRate, reaperLabel);
    reaper::ShowMessageBox(text, "Framerate Mismatch", 0);
}

} // namespace modules::protools::utilities
