// REAPER's time strings in mode 5 (hours:minutes:seconds:frames) and the project's
// frame-rate setting. Texts are written with ':' throughout; ';' reads as ':' too.
#include "fns.hpp"

#include <cmath>
#include <cstdio>

namespace sim {
namespace {

// 29.97 and friends run at n * 1000/1001 frames per second with n-frame labels.
double realRate(double fps) {
    // Snaps a rounded setting to the exact rate: 29.97 becomes 30000/1001, about 29.97003. A true
    // 30 is 0.03 away, outside the tolerance, and stays as it is.
    for (double n : {24.0, 30.0, 60.0})
        if (std::fabs(fps - n * 1000.0 / 1001.0) < 0.01) return n * 1000.0 / 1001.0;
    return fps;
}

constexpr int kModeTimecode = 5;

} // namespace

void Host::setFrameRate(double fps, bool dropFrame) {
    timecode.fps = fps;
    // Only rates around 29.97 keep the dropFrame choice, as 1 or 2. At others, 59.94 included, the
    // argument has no effect and 0 is stored.
    const bool ntsc30 = fps > 29.96 && fps < 29.98;
    timecode.dropFrameDisplay = ntsc30 ? (dropFrame ? 1 : 2) : 0;
}

std::string Host::formatTimecode(double seconds) const {
    const double r = realRate(timecode.fps);
    // Two rates are in use from here on: r turns seconds into frames, while n is the number of
    // frame labels in a second, 30 for 29.97.
    const long long n = std::llround(r);
    double x = seconds + timecode.offset;
    const char* sign = "";
    // The sign is taken off first so that floor works on the magnitude: at 25 fps and no offset,
    // -0.5 s is 12.5 frames and prints as -00:00:00:12.
    if (x < 0) {
        sign = "-";
        x = -x;
    }
    // The frame that contains the position; a hair of tolerance for float error.
    long long frame = static_cast<long long>(std::floor(x * r + 1e-6));
    if (timecode.dropFrame()) {
        // Turns a count of real frames into a label number. Ten minutes hold 10 * 1800 - 9 * 2 =
        // 17982 frames, and each minute that skips two labels holds 1798. Frame 1799 stays 1799
        // and prints 00:00:59:29; frame 1800 gains 2 and prints 00:01:00:02; frame 17982 gains 18
        // and prints 00:10:00:00.
        const long long d = frame / 17982, m = frame % 17982;
        frame += 18 * d + (m < 2 ? 0 : 2 * ((m - 2) / 1798));
    }
    char buf[64];
    // Hours are not wrapped, so they grow past two digits when needed.
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld:%02lld", sign, frame / (n * 3600),
                  frame / (n * 60) % 60, frame / n % 60, frame % n);
    return buf;
}

// Reads one to four fields. On false, *seconds is left untouched, so callers set their own default
// beforehand.
bool Host::parseTimecode(const char* text, bool withOffset, double* seconds) const {
    if (!text) return false;
    while (*text == ' ')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    long long fields[4] = {0, 0, 0, 0};
    int count = 0;
    const char* p = text;
    for (;;) {
        // Each field needs at least one digit, which turns away empty text, "1::2" and a trailing
        // separator.
        if (*p < '0' || *p > '9') return false;
        long long v = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            v = v * 10 + (*p - '0');
            // Checked after every digit, so neither v nor the frame arithmetic below can overflow.
            if (v > 1000000000LL) return false;
        }
        if (count == 4) return false;
        fields[count++] = v;
        if (*p == ':' || *p == ';') {
            ++p;
            continue;
        }
        if (*p == '.') break; // sub-frames are the caller's, not REAPER's
        if (*p != '\0') return false;
        break;
    }
    // Right-aligned: the last field is always the frames.
    long long hmsf[4] = {0, 0, 0, 0};
    // "1:12" fills only the last two places: 1 second and 12 frames. Fields are not held to their
    // usual range, so "90:00" is 90 seconds.
    for (int i = 0; i < count; ++i)
        hmsf[4 - count + i] = fields[i];
    const double r = realRate(timecode.fps);
    const long long n = std::llround(r);
    long long frame = ((hmsf[0] * 60 + hmsf[1]) * 60 + hmsf[2]) * n + hmsf[3];
    // The reverse of the label step in formatTimecode: two labels are taken off for each minute
    // except every tenth. 00:01:00:02 is label 1802 and becomes frame 1800; 00:10:00:00 is 18000
    // and becomes 17982.
    if (timecode.dropFrame()) {
        const long long minutes = hmsf[0] * 60 + hmsf[1];
        frame -= 2 * (minutes - minutes / 10);
    }
    double t = frame / r;
    if (negative) t = -t;
    // Undoes the offset that formatTimecode adds, after the sign is applied. With an offset of
    // 3600 at 25 fps, "01:00:00:00" gives 0.
    if (withOffset) t -= timecode.offset;
    *seconds = t;
    return true;
}

namespace {

bool checkMode(const char* fn, int mode) {
    if (mode == kModeTimecode) return true;
    H().fail(std::string(fn) + " with time mode " + std::to_string(mode) +
             " (the sim serves mode 5 only)");
    return false;
}

double parse_timestr_pos(const char* buf, int modeoverride) {
    Host& h = H();
    SIM_LOG(h, "parse_timestr_pos", buf, modeoverride);
    double t = 0.0;
    // Text that does not parse gives 0.0 without failing the test, the same answer as a text for
    // position zero.
    if (checkMode("parse_timestr_pos", modeoverride) && h.parseTimecode(buf, true, &t)) return t;
    return 0.0;
}

double parse_timestr_len(const char* buf, double offset, int modeoverride) {
    Host& h = H();
    SIM_LOG(h, "parse_timestr_len", buf, offset, modeoverride);
    double t = 0.0;
    // A length is a difference between positions, so the timecode offset is left out.
    if (checkMode("parse_timestr_len", modeoverride) && h.parseTimecode(buf, false, &t)) return t;
    return 0.0;
}

void format_timestr_pos(double tpos, char* buf, int buf_sz, int modeoverride) {
    Host& h = H();
    SIM_LOG(h, "format_timestr_pos", tpos, buf_sz, modeoverride);
    if (!buf || buf_sz <= 0) return;
    // The buffer is still terminated after a wrong mode, so the caller reads empty text rather
    // than leftovers.
    if (!checkMode("format_timestr_pos", modeoverride)) {
        buf[0] = '\0';
        return;
    }
    std::snprintf(buf, static_cast<size_t>(buf_sz), "%s", h.formatTimecode(tpos).c_str());
}

double GetSetProjectInfo(ReaProject* project, const char* desc, double value, bool is_set) {
    Host& h = H();
    SIM_LOG(h, "GetSetProjectInfo", project, desc, value, is_set);
    const std::string name = desc ? desc : "";
    // This setting lives in the host's timecode state, not in a project. A non-null project fails
    // the test, yet the value is still handled. After a set, the new value is what comes back.
    if (name == "PROJECT_DROP_FRAME_DISPLAY") {
        if (project) h.fail("GetSetProjectInfo: the drop-frame display of a tab is not modelled");
        if (is_set) h.timecode.dropFrameDisplay = static_cast<int>(value);
        return h.timecode.dropFrameDisplay;
    }
    if (isProjectNumber(name)) return projectNumber(project, name, value, is_set);
    h.fail("GetSetProjectInfo with an unknown name: " + name);
    return 0.0;
}

} // namespace

void registerTimecode(Host& h) {
    SIM_REGISTER(h, parse_timestr_pos);
    SIM_REGISTER(h, parse_timestr_len);
    SIM_REGISTER(h, format_timestr_pos);
    SIM_REGISTER(h, GetSetProjectInfo);
}

} // namespace sim
