// Arbitrary key sequences into the timecode windows' editor. The first byte picks how the host
// stand-ins answer: the frame rate and time offset of their texts, or texts of the input's own
// bytes (any shape, any length), and readings that are not finite or negative. Then every
// three bytes are one frame: keys, digit keys, field clicks and cursor moves (to positions
// that include NaN, infinities and a hundred hours). After every frame the fields must be
// valid, and every position the editor hands the host must be finite and not negative; the
// spot command must follow the cursor move of the same Enter.
#include "modules/timecode.hpp"
#include "reaper/api.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tc = modules::timecode;

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;
uint8_t g_mode = 0;
double g_cursor = 0.0;
bool g_spot = false;
int g_movesThisFrame = 0;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kCursors[8] = {0.0,  3600.0, 59.999, 360000.0,
                                -5.0, 1e300,  kInf,   std::numeric_limits<double>::quiet_NaN()};
constexpr double kRates[4] = {24.0, 25.0, 30000.0 / 1001.0, 120.0};

double GetCursorPosition() {
    return g_cursor;
}

void format_timestr_pos(double tpos, char* buf, int buf_sz, int mode) {
    if (mode != 5 || buf_sz < 12) std::abort();
    if (g_mode & 0x80) {
        // The input's own bytes: any text a host might write, cut to the buffer.
        const size_t n = std::min<size_t>(g_size, static_cast<size_t>(buf_sz));
        std::memcpy(buf, g_data, n);
        if (n < static_cast<size_t>(buf_sz)) buf[n] = '\0';
        return;
    }
    const double fps = kRates[g_mode & 3];
    const double offset = (g_mode & 4) ? -10.0 : (g_mode & 8) ? 3600.0 : 0.0;
    double x = tpos + offset;
    const char* sign = x < 0 ? "-" : "";
    x = std::fabs(x);
    if (!std::isfinite(x) || x > 1e12) x = 0.0;
    const long long frame = static_cast<long long>(std::floor(x * fps));
    const long long n = std::llround(fps);
    std::snprintf(buf, static_cast<size_t>(buf_sz), "%s%02lld:%02lld:%02lld:%02lld", sign,
                  frame / (n * 3600), frame / (n * 60) % 60, frame / n % 60, frame % n);
}

double parse_timestr_pos(const char* buf, int mode) {
    if (mode != 5 || !tc::fitsFields(buf)) std::abort(); // the editor only hands over its text
    switch ((g_mode >> 4) & 3) {
    case 1:
        return std::numeric_limits<double>::quiet_NaN();
    case 2:
        return (g_mode & 0x40) ? kInf : -kInf;
    case 3:
        return -1e300;
    default:
        break;
    }
    auto two = [&](int at) { return (buf[at] - '0') * 10 + (buf[at + 1] - '0'); };
    return two(0) * 3600.0 + two(3) * 60.0 + two(6) + two(9) / kRates[g_mode & 3] - 3600.0;
}

void SetEditCurPos(double time, bool moveview, bool seekplay) {
    if (!std::isfinite(time) || time < 0.0 || !moveview || !seekplay) std::abort();
    g_cursor = time;
    ++g_movesThisFrame;
}

void Main_OnCommand(int command, int flag) {
    if (command != 41205 || flag != 0 || !g_spot || g_movesThisFrame != 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    reaper::GetCursorPosition = &GetCursorPosition;
    reaper::format_timestr_pos = &format_timestr_pos;
    reaper::parse_timestr_pos = &parse_timestr_pos;
    reaper::SetEditCurPos = &SetEditCurPos;
    reaper::Main_OnCommand = &Main_OnCommand;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    g_mode = data[0];
    g_data = data + 1;
    g_size = size - 1;
    g_cursor = 0.0;
    g_spot = false;
    tc::TimecodeEntry e;
    double curpos = 0.0;
    tc::openEntry(e, curpos);
    for (size_t at = 1; at + 3 <= size; at += 3) {
        const uint8_t keys = data[at], low = data[at + 1], high = data[at + 2];
        if (high & 0x80) g_cursor = kCursors[(high >> 4) & 7];
        tc::Keys k;
        k.enter = keys & 1;
        k.escape = keys & 2;
        k.left = keys & 4;
        k.right = keys & 8;
        k.doubleClick = keys & 16;
        k.tab = keys & 32;
        k.backspace = keys & 64;
        for (int d = 0; d < 8; ++d)
            k.digit[d] = (low >> d) & 1;
        k.digit[8] = high & 1;
        k.digit[9] = high & 2;
        g_movesThisFrame = 0;
        tc::followCursor(e, curpos);
        if (const int click = (high >> 2) & 3) tc::clickField(e, click + (keys >> 7));
        if (!tc::isValid(e)) std::abort();
        const bool open = tc::applyKeys(e, k, g_spot);
        if (!tc::isValid(e) || g_movesThisFrame > 1) std::abort();
        if (open ? k.enter || k.escape : !k.enter && !k.escape) std::abort();
        if (!open) {
            // The window opens again, the other one this time.
            g_spot = !g_spot;
            tc::openEntry(e, curpos);
            if (!tc::isValid(e) || e.field != 0) std::abort();
        }
    }
    return 0;
}
