// Reverse: the fades of each selected item swapped and its take reversed, and the positional
// reverse that also mirrors the items inside a range (the time selection, each razor-edit
// area, or the span of the selected items), so the whole passage plays backwards.
#include "modules/items.hpp"
#include "modules/kit/host_int.hpp"
#include "modules/kit/time_selection.hpp"
#include "modules/kit/undo.hpp"
#include "modules/razor_edits.hpp"

#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace modules::items {
namespace {

double get(MediaItem* item, const char* parm) {
    return reaper::GetMediaItemInfo_Value(item, parm);
}
void set(MediaItem* item, const char* parm, double v) {
    reaper::SetMediaItemInfo_Value(item, parm, v);
}

// REAPER's -1 means "no automatic fade": it moves across as it is, never as a fade of 0.
double automaticLength(double v) {
    return v == -1.0 ? -1.0 : std::max(v, 0.0);
}

// An item whose position lies in [s, e] (both ends included) takes the mirrored place: its
// distances to the two edges trade.
void mirror(MediaItem* item, double s, double e) {
    const double p = get(item, "D_POSITION");
    if (s <= p && p <= e) set(item, "D_POSITION", s + e - p - get(item, "D_LENGTH"));
}

void inTimeSelection(double s, double e) {
    reaper::Main_OnCommand(reaper::command::kUnselectAllItems, 0);
    reaper::Main_OnCommand(reaper::command::kSelectItemsInTimeSelection, 0);
    reaper::Main_OnCommand(reaper::command::kSplitAtTimeSelection, 0);
    const int n = reaper::CountSelectedMediaItems(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        if (!item) break;
        mirror(item, s, e);
        Item::swapFades(item);
    }
    reaper::Main_OnCommand(reaper::command::kReverseTakes, 0);
}

// Only the track's own areas choose items: an envelope lane's area chooses none, and the same
// drag over the media lane and an envelope lane must not mirror a part twice. Every
// overlapping item of an area is chosen before its first split, so each part is acted on
// once. The selection is cleared first so that the take reverse reaches exactly the mirrored
// parts.
void atRazorEdits() {
    // Room before any change, so a failed allocation fails before anything was split.
    std::vector<MediaItem*> items;
    items.reserve(razor_edits::mostItemsOnATrack());
    for (int i = reaper::CountSelectedMediaItems(nullptr) - 1; i >= 0; --i)
        if (MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i))
            reaper::SetMediaItemSelected(item, false);

    razor_edits::Iterator it{};
    it.advanceToNextTrackWithEdits();
    while (const auto area = it.next()) {
        razor_edits::overlappingItems(*area, items);
        const double s = area->start;
        const double e = area->end;
        for (MediaItem* item : items) {
            MediaItem* part = reaper::SplitMediaItem(item, s);
            if (part)
                reaper::SplitMediaItem(part, e);
            else {
                reaper::SplitMediaItem(item, e);
                part = item;
            }
            mirror(part, s, e);
            Item::swapFades(part);
            reaper::SetMediaItemSelected(part, true);
        }
    }
    reaper::Main_OnCommand(reaper::command::kReverseTakes, 0);
}

void inSelectedItems() {
    double s = DBL_MAX;
    double e = 0.0;
    const int n = reaper::CountSelectedMediaItems(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        if (!item) break;
        const double p = get(item, "D_POSITION");
        s = std::min(s, p);
        e = std::max(e, p + get(item, "D_LENGTH"));
    }
    for (int i = 0; i < n; ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        if (!item) break;
        mirror(item, s, e);
    }
    reverseFadesWithItem();
}

} // namespace

void Item::swapFades(MediaItem* item) {
    const double in = get(item, "D_FADEINLEN");
    const double out = get(item, "D_FADEOUTLEN");
    set(item, "D_FADEINLEN", std::max(out, 0.0));
    set(item, "D_FADEOUTLEN", std::max(in, 0.0));

    const double inAuto = get(item, "D_FADEINLEN_AUTO");
    const double outAuto = get(item, "D_FADEOUTLEN_AUTO");
    set(item, "D_FADEINLEN_AUTO", automaticLength(outAuto));
    set(item, "D_FADEOUTLEN_AUTO", automaticLength(inAuto));

    const double inDir = get(item, "D_FADEINDIR");
    const double outDir = get(item, "D_FADEOUTDIR");
    set(item, "D_FADEINDIR", outDir);
    set(item, "D_FADEOUTDIR", inDir);

    // Shapes are small whole numbers; one no int can hold is written as the first shape.
    const int inShape = kit::truncatedInt(get(item, "C_FADEINSHAPE")).value_or(0);
    const int outShape = kit::truncatedInt(get(item, "C_FADEOUTSHAPE")).value_or(0);
    set(item, "C_FADEINSHAPE", outShape);
    set(item, "C_FADEOUTSHAPE", inShape);
}

void reverseFadesWithItem() {
    const int n = reaper::CountSelectedMediaItems(nullptr);
    if (n == 0) return;
    kit::UndoBlock undo("Reverse Fades with Item");
    for (int i = 0; i < n; ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        if (!item) break;
        Item::swapFades(item);
    }
    reaper::Main_OnCommand(reaper::command::kReverseTakes, 0);
}

// The time-selection and razor cases open no undo block: the host commands they run make
// their own undo points.
void reverse() {
    const kit::Span ts = kit::timeSelection();
    if (ts.exists())
        inTimeSelection(ts.start, ts.end);
    else if (razor_edits::hasRazorEdits())
        atRazorEdits();
    else
        inSelectedItems();
}

} // namespace modules::items
