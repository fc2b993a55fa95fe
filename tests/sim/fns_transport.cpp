// Host functions over the edit cursor, the time selection and loop range, and the transport.
#include "arrange_view.hpp"
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

double GetCursorPosition() {
    LOG("GetCursorPosition");
    return M().current->cursor;
}

void SetEditCurPos(double time, bool moveview, bool seekplay) {
    LOG("SetEditCurPos", time, moveview, seekplay);
    Project& p = *M().current;
    // NaN is the one value that differs from itself. Without this test std::max(0.0, time) would
    // turn it into 0 and hide the caller's mistake.
    if (!(time == time)) {
        H().fail("SetEditCurPos with NaN");
        return;
    }
    p.moveCursor(std::max(0.0, time)); // REAPER keeps the cursor at 0 or after
    if (moveview) showTime(M().view, p.cursor);
    // Playback follows only while it is running, and goes to the clamped cursor rather than to the
    // time passed in.
    if (seekplay && p.playState) p.playPosition = p.cursor;
}

void GetSet_LoopTimeRange2(ReaProject* p, bool isSet, bool isLoop, double* startOut, double* endOut,
                           bool allowautoseek) {
    // The log runs before the null check below, so each pointer is tested here too. On a get the
    // values are outputs and are logged as 0.
    SIM_ENTER(pr, proj, p, , isSet, isLoop, isSet && startOut ? *startOut : 0.0,
              isSet && endOut ? *endOut : 0.0, allowautoseek);
    if (!startOut || !endOut) {
        H().fail("GetSet_LoopTimeRange2 without a start or an end");
        return;
    }
    Range& r = isLoop ? pr->loop : pr->timeSelection;
    if (!isSet) {
        *startOut = r.start;
        *endOut = r.end;
        return;
    }
    double s = *startOut;
    double e = *endOut;
    if (!std::isfinite(s) || !std::isfinite(e)) {
        H().fail("GetSet_LoopTimeRange2 set to a number that is not finite");
        return;
    }
    // Ordered first, then clamped: 5 and -2 become -2 and 5, then 0 and 5.
    if (s > e) std::swap(s, e);
    s = std::max(0.0, s);
    e = std::max(0.0, e);
    // Setting the range it already has neither marks the project as changed nor moves playback.
    if (r.start == s && r.end == e) return;
    r.start = s;
    r.end = e;
    pr->changed();
    if (allowautoseek && pr->playState) pr->playPosition = s;
}

int GetPlayState() {
    LOG("GetPlayState");
    return M().current->playState;
}

double GetPlayPosition() {
    LOG("GetPlayPosition");
    const Project& p = *M().current;
    // While stopped, playPosition may be left over from the last playback, so the edit cursor is
    // reported.
    return p.playState ? p.playPosition : p.cursor;
}

} // namespace

void registerTransport(Host& h) {
    SIM_REGISTER(h, GetCursorPosition);
    SIM_REGISTER(h, SetEditCurPos);
    SIM_REGISTER(h, GetSet_LoopTimeRange2);
    SIM_REGISTER(h, GetPlayState);
    SIM_REGISTER(h, GetPlayPosition);
}

} // namespace sim
