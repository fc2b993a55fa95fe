// Moving the edit cursor: TAB to the next item, fade or razor-edit edge, Shift-TAB that turns
// the span travelled into razor edits, TAB over the points of the selected envelope, the
// cursor to the start or end of the selection, a time selection from the project start, and
// a fixed horizontal scroll. None of them makes an undo point.
#include "modules/navigation.hpp"

#include "modules/kit/position.hpp"
#include "modules/kit/time_selection.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <optional>

namespace modules::navigation {
namespace {

// A razor edge is stepped past by this much, so the next TAB finds the edge after it.
constexpr double kPastRazorEdge = 0.00001;

// The candidate nearest the cursor on one side of it.
struct Nearest {
    double cursor;
    double best;
    bool right;
    void offer(double x) {
        if (right ? (x < best && x > cursor) : (x > best && x < cursor)) best = x;
    }
};

// Offers the start and end of every razor edit of every track.
void offerRazorEdges(Nearest& n) {
    razor_edits::Iterator it{};
    it.advanceToNextTrackWithEdits();
    while (auto area = it.next()) {
        n.offer(area->start);
        n.offer(area->end);
    }
}

// Offers each item's start, end, fade-in end and fade-out start.
void offerItemEdges(MediaTrack* track, Nearest& n) {
    const int count = reaper::CountTrackMediaItems(track);
    for (int i = 0; i < count; ++i) {
        MediaItem* item = reaper::GetTrackMediaItem(track, i);
        if (!item) continue;
        const double start = reaper::GetMediaItemInfo_Value(item, "D_POSITION");
        const double end = start + reaper::GetMediaItemInfo_Value(item, "D_LENGTH");
        n.offer(start);
        n.offer(end);
        n.offer(start + reaper::GetMediaItemInfo_Value(item, "D_FADEINLEN"));
        n.offer(end - reaper::GetMediaItemInfo_Value(item, "D_FADEOUTLEN"));
    }
}

// The nearest edge to c on the selected tracks (on every track when none is selected).
double nearestEdge(double c, bool right) {
    Nearest n{c, right ? reaper::GetProjectLength(nullptr) : 0.0, right};
    const bool onlySelected = reaper::CountSelectedTracks(nullptr) > 0;
    // Every track with razor edits offers the edges of all tracks' razor edits; they are the
    // same candidates each time, so they are read once.
    bool razorOffered = false;
    for (int i = 0;; ++i) {
        MediaTrack* track = reaper::GetTrack(nullptr, i);
        if (!track) break;
        if (onlySelected && !reaper::IsTrackSelected(track)) continue;
        if (!razorOffered && razor_edits::hasRazorEdits(track)) {
            offerRazorEdges(n);
            razorOffered = true;
        }
        offerItemEdges(track, n);
    }
    return n.best;
}

std::optional<razor_edits::RazorEdit> firstRazorEdit() {
    razor_edits::Iterator it{};
    it.advanceToNextTrackWithEdits();
    return it.next();
}

std::optional<razor_edits::RazorEdit> lastRazorEdit() {
    razor_edits::Iterator it{};
    it.advanceToNextTrackWithEdits();
    std::optional<razor_edits::RazorEdit> last;
    while (auto area = it.next())
        last = area;
    return last;
}

void clearAllRazorEdits() {
    static char empty[] = "";
    for (int i = 0;; ++i) {
        MediaTrack* track = reaper::GetTrack(nullptr, i);
        if (!track) return;
        reaper::GetSetMediaTrackInfo(track, razor_edits::kTextParameter, empty);
    }
}

// Shift-TAB: the far edge is the first razor edit's start (right) or end (left), else the
// time selection's, else the cursor; the near edge is where TAB takes the cursor. The span
// becomes a razor edit on every selected track, or the time selection when none is selected.
void moveAndAddRazor(bool right) {
    const double c = reaper::GetCursorPosition();
    const kit::Span ts = kit::timeSelection();
    double anchor = ts.exists() ? (right ? ts.start : ts.end) : c;
    if (razor_edits::hasRazorEdits()) {
        if (const auto first = firstRazorEdit()) {
            anchor = right ? first->start : first->end;
            moveCursor(right ? first->end + kPastRazorEdge : first->start - kPastRazorEdge);
        }
        clearAllRazorEdits();
    }
    if (right)
        moveRightToNextItem();
    else
        moveLeftToNextItem();
    const double c2 = reaper::GetCursorPosition();
    const double lo = right ? anchor : c2;
    const double hi = right ? c2 : anchor;

    if (reaper::CountSelectedTracks(nullptr) > 0) {
        for (int i = 0;; ++i) {
            MediaTrack* track = reaper::GetSelectedTrack(nullptr, i);
            if (!track) break;
            razor_edits::RazorEdit{track, lo, hi}.apply();
        }
        return;
    }
    // The span is a selection the user goes on editing: the time selection, not the loop
    // range (the two are apart when loop points are unlinked from the time selection).
    double s = lo < hi ? lo : hi;
    double e = lo < hi ? hi : lo;
    reaper::GetSet_LoopTimeRange2(nullptr, true, false, &s, &e, true);
}

void nearestPoint(bool right) {
    TrackEnvelope* envelope = reaper::GetSelectedEnvelope(nullptr);
    if (!envelope) return;
    const double c = reaper::GetCursorPosition();
    Nearest n{c, right ? reaper::GetProjectLength(nullptr) : 0.0, right};
    // A take envelope's points count from its item's start; the cursor goes to project time.
    double offset = 0.0;
    if (MediaItem_Take* take = reaper::Envelope_GetParentTake(envelope, nullptr, nullptr))
        if (MediaItem* item = reaper::GetMediaItemTake_Item(take))
            offset = reaper::GetMediaItemInfo_Value(item, "D_POSITION");
    const int lists = reaper::CountAutomationItems(envelope);
    // List -1 is the envelope's own points, 0 to lists - 1 its automation items'.
    for (int list = -1; list < lists; ++list) {
        const int points = reaper::CountEnvelopePointsEx(envelope, list);
        for (int j = 0; j < points; ++j) {
            double time = 0.0;
            if (reaper::GetEnvelopePointEx(envelope, list, j, &time, nullptr, nullptr, nullptr,
                                           nullptr))
                n.offer(offset + time);
        }
    }
    moveCursor(n.best);
}

} // namespace

void moveCursor(double position) {
    // Host texts and points may name anything; the cursor only ever gets a real position.
    if (const auto p = kit::sanePosition(position)) reaper::SetEditCurPos(*p, true, true);
}

void moveRightToNextItem() {
    const double c = reaper::GetCursorPosition();
    const double best = nearestEdge(c, true);
    if (best > c) moveCursor(best);
}

void moveLeftToNextItem() {
    moveCursor(nearestEdge(reaper::GetCursorPosition(), false));
}

void moveRightAndAddRazor() {
    moveAndAddRazor(true);
}

void moveLeftAndAddRazor() {
    moveAndAddRazor(false);
}

void moveRightToNextPoint() {
    nearestPoint(true);
}

void moveLeftToNextPoint() {
    nearestPoint(false);
}

void horizontalScroll() {
    reaper::CSurf_OnScroll(20, 0);
    reaper::Main_OnCommand(reaper::command::kEditCursorToMouse, 0);
}

void smartMoveToStart() {
    const kit::Span ts = kit::timeSelection();
    if (ts.exists()) {
        reaper::Main_OnCommand(reaper::command::kCursorToTimeSelectionStart, 0);
    } else if (razor_edits::hasRazorEdits()) {
        const auto first = firstRazorEdit();
        moveCursor(first ? first->start : ts.start);
    } else if (reaper::GetSelectedMediaItem(nullptr, 0)) {
        reaper::Main_OnCommand(reaper::command::kCursorToItemsStart, 0);
    }
}

void smartMoveToEnd() {
    const kit::Span ts = kit::timeSelection();
    if (ts.exists()) {
        reaper::Main_OnCommand(reaper::command::kCursorToTimeSelectionEnd, 0);
    } else if (razor_edits::hasRazorEdits()) {
        const auto last = lastRazorEdit();
        moveCursor(last ? last->end : ts.end);
    } else if (reaper::GetSelectedMediaItem(nullptr, 0)) {
        reaper::Main_OnCommand(reaper::command::kCursorToItemsEnd, 0);
    }
}

void selectToProjectStart() {
    double start = 0.0;
    double end = reaper::GetCursorPosition();
    reaper::GetSet_LoopTimeRange2(nullptr, true, false, &start, &end, false);
}

} // namespace modules::navigation
