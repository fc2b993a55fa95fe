// The actions that move, expand, split at, mark and select by razor edits, and the two
// routines that keep razor edits linked to folders and to the item selection.
#include "modules/handlers.hpp"
#include "modules/kit/change_count.hpp"
#include "modules/kit/host_int.hpp"
#include "modules/kit/undo.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"

#include <climits>
#include <string>
#include <vector>

namespace modules::razor_edits {
namespace {

// The change counts the two links last acted on.
kit::CountGate g_folders;
kit::CountGate g_itemSelection;

MediaTrack* track(int index) {
    return reaper::GetTrack(nullptr, index);
}

// dst takes src's whole text. The host copies the value before it lets go of dst's old text,
// so src's own pointer can be handed over; a track without razor edits may answer null, which
// as a value would only read dst, so it is passed as the empty text.
void copyText(MediaTrack* src, MediaTrack* dst) {
    const char* text = trackText(src);
    reaper::GetSetMediaTrackInfo(dst, kTextParameter, const_cast<char*>(text ? text : ""));
}

void clearText(MediaTrack* t) {
    if (t) reaper::GetSetMediaTrackInfo(t, kTextParameter, const_cast<char*>(""));
}

bool hasText(MediaTrack* t) {
    return t && hasRazorEdits(t);
}

// Runs act on every track-level area with the items of its track that overlap it, collected
// before act changes any of them.
template <class F> void eachAreaWithItems(F&& act) {
    // Room for any one track's items before the first split. Splits add items, so a later
    // area may need more; an allocation that fails then still closes the caller's undo block.
    std::vector<MediaItem*> items;
    items.reserve(mostItemsOnATrack());
    Iterator it{};
    it.advanceToNextTrackWithEdits();
    while (auto area = it.next()) {
        overlappingItems(*area, items);
        for (MediaItem* item : items)
            act(*area, item);
    }
}

} // namespace

void moveUp() {
    const int n = reaper::CountTracks(nullptr);
    if (n < 2) return;
    if (hasText(track(0))) return; // the areas would leave the project
    for (int i = 1; i < n; ++i) {
        MediaTrack* above = track(i - 1);
        MediaTrack* t = track(i);
        if (above && t) copyText(t, above);
    }
    clearText(track(n - 1));
    reaper::Undo_OnStateChange("Move Razor Edits Up");
}

void moveDown() {
    const int n = reaper::CountTracks(nullptr);
    if (n < 2) return;
    if (hasText(track(n - 1))) return;
    for (int i = n - 1; i >= 1; --i) {
        MediaTrack* t = track(i);
        MediaTrack* above = track(i - 1);
        if (t && above) copyText(above, t);
    }
    clearText(track(0));
    reaper::Undo_OnStateChange("Move Razor Edits Down");
}

void expandUp() {
    const int n = reaper::CountTracks(nullptr);
    if (n < 2) return;
    for (int i = 1; i < n; ++i) {
        MediaTrack* src = track(i);
        MediaTrack* dst = track(i - 1);
        if (src && dst) addRazorEditFromTrack(src, dst);
    }
    reaper::Undo_OnStateChange("Expand Razor Edits Up");
}

void expandDown() {
    const int n = reaper::CountTracks(nullptr);
    if (n < 2) return;
    for (int i = n - 1; i >= 1; --i) {
        MediaTrack* src = track(i - 1);
        MediaTrack* dst = track(i);
        if (src && dst) addRazorEditFromTrack(src, dst);
    }
    reaper::Undo_OnStateChange("Expand Razor Edits Down");
}

void splitItemsAtEdges() {
    if (!hasRazorEdits()) return;
    kit::UndoBlock undo("Split Items at Razor Edits");
    eachAreaWithItems([](const RazorEdit& area, MediaItem* item) {
        // A split on an edge or outside the item makes nothing: the end then falls in the
        // item itself rather than in a right-hand part.
        MediaItem* right = reaper::SplitMediaItem(item, area.start);
        reaper::SplitMediaItem(right ? right : item, area.end);
    });
}

void addStretchMarkers() {
    if (!hasRazorEdits()) return;
    kit::UndoBlock undo("Add Stretch Markers at Razor Edits");
    eachAreaWithItems([](const RazorEdit& area, MediaItem* item) {
        const double p = reaper::GetMediaItemInfo_Value(item, "D_POSITION");
        const double q = p + reaper::GetMediaItemInfo_Value(item, "D_LENGTH");
        MediaItem_Take* take = reaper::GetActiveTake(item);
        if (!take) return;
        if (p <= area.start && area.start <= q)
            reaper::SetTakeStretchMarker(take, -1, area.start - p, nullptr);
        if (p <= area.end && area.end <= q)
            reaper::SetTakeStretchMarker(take, -1, area.end - p, nullptr);
    });
}

void selectItemsInRazorEdits() {
    if (!hasRazorEdits()) return;
    reaper::PreventUIRefresh(1);
    for (int i = reaper::CountSelectedMediaItems(nullptr) - 1; i >= 0; --i)
        if (MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i))
            reaper::SetMediaItemSelected(item, false);
    // Selecting changes no item list, so the walk needs no collection of its own.
    Iterator it{};
    it.advanceToNextTrackWithEdits();
    while (auto area = it.next()) {
        if (!area->trackLevel()) continue;
        const int count = reaper::CountTrackMediaItems(area->track);
        for (int i = 0; i < count; ++i) {
            MediaItem* item = reaper::GetTrackMediaItem(area->track, i);
            if (item && itemOverlaps(item, *area)) reaper::SetMediaItemSelected(item, true);
        }
    }
    reaper::UpdateArrange();
    reaper::PreventUIRefresh(-1);
}

namespace {

// Every child of a folder parent that has razor edits takes the parent's text. A nested
// folder comes later in the same pass and hands on what it was given.
void foldersToChildren() {
    std::string text; // the parent's whole text, however long
    const int n = reaper::CountTracks(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaTrack* parent = track(i);
        if (!parent) return;
        if (kit::truncatedInt(reaper::GetMediaTrackInfo_Value(parent, "I_FOLDERDEPTH")) != 1 ||
            !hasText(parent))
            continue;
        text = trackText(parent);
        const int depth = reaper::GetTrackDepth(parent);
        // The track right after the parent; a track number no int holds gives none.
        const auto number =
            kit::truncatedInt(reaper::GetMediaTrackInfo_Value(parent, "IP_TRACKNUMBER") - 1.0);
        if (!number || *number == INT_MAX) continue;
        int k = *number + 1;
        const int count = reaper::CountTracks(nullptr);
        for (; k < count; ++k) {
            MediaTrack* child = track(k);
            if (!child || reaper::GetTrackDepth(child) <= depth) break;
            reaper::GetSetMediaTrackInfo_String(child, kTextParameter, text.data(), true);
        }
    }
}

} // namespace

void linkRazorToFolders() {
    g_folders.onChange(foldersToChildren);
}

void linkItemSelectionToRazor() {
    g_itemSelection.onChange([] {
        if (hasRazorEdits()) selectItemsInRazorEdits();
    });
}

} // namespace modules::razor_edits
