// Grid nudges and fade nudges. The grid step is never worked out from the project's grid
// settings: REAPER nudges the edit cursor and we read how far it went, so whatever the grid
// is (tempo changes, triplets, frames) the step is REAPER's own.
#include "modules/nudge.hpp"

#include "hook.hpp"
#include "modules/kit/time_selection.hpp"
#include "modules/kit/undo.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace modules::nudge {
namespace {

// ApplyNudge: snap to grid, in grid units, what moves.
constexpr int kSnap = 2;
constexpr int kGridUnits = 2;
constexpr int kSelectedItems = 0;
constexpr int kEditCursor = 6;

void nudge(int what, double amount, bool reverse) {
    reaper::ApplyNudge(nullptr, kSnap, what, kGridUnits, amount, reverse, 0);
}

void putCursor(double at) {
    reaper::SetEditCurPos(at, true, true);
}

// Nudges the edit cursor and returns where it ends. A grid whose step is not a finite number
// would leave it nowhere; it goes back where it was instead.
double nudgeCursor(double amount, bool reverse) {
    const double from = reaper::GetCursorPosition();
    nudge(kEditCursor, amount, reverse);
    const double to = reaper::GetCursorPosition();
    if (std::isfinite(to)) return to;
    putCursor(from);
    return from;
}

void nudgeTimeSelection(bool reverse, double amount) {
    const double c1 = nudgeCursor(amount, reverse);
    // The measuring nudge uses the same amount, so the quarter-grid actions move the time
    // selection by a quarter step, as they move the cursor.
    nudge(kEditCursor, amount, false);
    const double c2 = reaper::GetCursorPosition();
    putCursor(c1);
    double delta = c2 - c1;
    if (reverse) delta = -delta;

    double s = 0.0;
    double e = 0.0;
    reaper::GetSet_LoopTimeRange2(nullptr, false, false, &s, &e, false);
    if (!std::isfinite(delta)) return;
    // At the project start the selection stops there whole; REAPER would cut its start off.
    delta = std::max(delta, -s);
    double ns = s + delta;
    double ne = e + delta;
    if (!std::isfinite(ns) || !std::isfinite(ne)) return;
    // The time selection, not the loop range: with loop points unlinked they differ.
    reaper::GetSet_LoopTimeRange2(nullptr, true, false, &ns, &ne, true);
}

void nudgeRazorContents(double from, bool reverse, double amount) {
    putCursor(from);
    reaper::Main_OnCommand(reaper::command::kCutRazorContents, 0);
    nudge(kEditCursor, amount, reverse);
    // A step that is not a finite number puts the contents back where they were.
    if (!std::isfinite(reaper::GetCursorPosition())) putCursor(from);
    reaper::Main_OnCommand(reaper::command::kPasteAtEditCursor, 0);
}

void nudgeItems(bool reverse, double amount) {
    // Where each item was, for a grid whose step is not a finite number.
    std::vector<std::pair<MediaItem*, double>> was;
    const int n = reaper::CountSelectedMediaItems(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        if (!item) break;
        was.emplace_back(item, reaper::GetMediaItemInfo_Value(item, "D_POSITION"));
    }
    nudge(kSelectedItems, amount, reverse);
    for (const auto& [item, position] : was)
        if (!std::isfinite(reaper::GetMediaItemInfo_Value(item, "D_POSITION")))
            reaper::SetMediaItemInfo_Value(item, "D_POSITION", position);
    reaper::Main_OnCommand(reaper::command::kCursorToItemsStart, 0);
}

void gridHandler(bool reverse, double amount) {
    kit::UndoBlock undo("Nudge");
    gridNudge(reverse, amount);
}

// The distance one snapped forward grid nudge moves the edit cursor from where it stands;
// the cursor ends where it was.
double measureStep() {
    const double before = reaper::GetCursorPosition();
    nudge(kEditCursor, 1.0, false);
    const double after = reaper::GetCursorPosition();
    putCursor(before);
    return after - before;
}

struct Fades {
    bool in;
    bool out;
};

void adjust(MediaItem* item, const char* parm, double step) {
    const double length = reaper::GetMediaItemInfo_Value(item, parm) + step;
    // Not limited by the item's length, but never below 0 and never a number that is not one.
    if (!std::isfinite(length)) return;
    reaper::SetMediaItemInfo_Value(item, parm, std::max(length, 0.0));
}

// direction +1 lengthens, -1 shortens.
void adjustFades(Fades which, double direction) {
    kit::UndoBlock undo("Adjust Item Fade");
    const double step = direction * measureStep();
    if (std::isfinite(step)) {
        const int n = reaper::CountSelectedMediaItems(nullptr);
        for (int i = 0; i < n; ++i) {
            MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
            if (!item) break;
            if (which.in) adjust(item, "D_FADEINLEN", step);
            if (which.out) adjust(item, "D_FADEOUTLEN", step);
        }
    }
}

// The relative MIDI CC and mousewheel variants: above 63 lengthens.
void adjustFadesByWheel(Fades which) {
    adjustFades(which, vx_main::lastActionValue() > 63 ? 1.0 : -1.0);
}

constexpr Fades kIn{true, false};
constexpr Fades kOut{false, true};
constexpr Fades kBoth{true, true};

} // namespace

void gridNudge(bool reverse, double amount) {
    const int trimBehind =
        reaper::GetToggleCommandState2(nullptr, reaper::command::kTrimBehindItems);
    std::optional<double> areaStart;
    if (kit::timeSelection().exists()) {
        nudgeTimeSelection(reverse, amount);
    } else if (razor_edits::hasRazorEdits() && (areaStart = razor_edits::earliestStart())) {
        // REAPER's paste puts the earliest material it cut at the edit cursor.
        nudgeRazorContents(*areaStart, reverse, amount);
    } else if (reaper::GetSelectedMediaItem(nullptr, 0)) {
        nudgeItems(reverse, amount);
    } else {
        nudgeCursor(amount, reverse);
    }
    if (trimBehind == 0) reaper::Main_OnCommand(reaper::command::kAfterGridNudge, 0);
}

void gridNudgeLeft() {
    gridHandler(true, 1.0);
}
void gridNudgeRight() {
    gridHandler(false, 1.0);
}
void quarterGridNudgeLeft() {
    gridHandler(true, 0.25);
}
void quarterGridNudgeRight() {
    gridHandler(false, 0.25);
}
void nudgeMouse() {
    gridHandler(vx_main::lastActionValue() < 64, 1.0);
}

void increaseFadeIn() {
    adjustFades(kIn, 1.0);
}
void decreaseFadeIn() {
    adjustFades(kIn, -1.0);
}
void increaseFadeOut() {
    adjustFades(kOut, 1.0);
}
void decreaseFadeOut() {
    adjustFades(kOut, -1.0);
}
void increaseBothFades() {
    adjustFades(kBoth, 1.0);
}
void decreaseBothFades() {
    adjustFades(kBoth, -1.0);
}
void nudgeFadeInMouse() {
    adjustFadesByWheel(kIn);
}
void nudgeFadeOutMouse() {
    adjustFadesByWheel(kOut);
}
void nudgeFadeBothMouse() {
    adjustFadesByWheel(kBoth);
}

} // namespace modules::nudge
