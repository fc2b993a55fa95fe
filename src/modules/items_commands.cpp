// Item actions that hand the work to REAPER's own commands, choosing by the time selection,
// the razor edits or the edit cursor; and packing the selected items end to end.
#include "modules/items.hpp"
#include "modules/kit/position.hpp"
#include "modules/kit/time_selection.hpp"
#include "modules/kit/undo.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <optional>
#include <vector>

namespace modules::items {
namespace {

void run(int command) {
    reaper::Main_OnCommand(command, 0);
}

} // namespace

void healAllItems() {
    kit::UndoBlock undo("Heal Items");
    run(reaper::command::kHealSplits);
}

void resetItems() {
    kit::UndoBlock undo("Reset Items");
    for (int c : {reaper::command::kResetItemRate, reaper::command::kResetItemPitch,
                  reaper::command::kRemoveStretchMarkers, reaper::command::kRemoveItemFades})
        run(c);
}

void splitAtEditCursor() {
    kit::UndoBlock undo("Split Items");
    if (kit::timeSelection().exists())
        run(reaper::command::kSplitAtTimeSelection);
    else if (razor_edits::hasRazorEdits())
        razor_edits::splitItemsAtEdges();
    else
        run(reaper::command::kSplitAtEditCursor);
}

void addStretchMarker() {
    kit::UndoBlock undo("Add Stretch Marker");
    if (kit::timeSelection().exists())
        run(reaper::command::kStretchMarkersAtTimeSelection);
    else if (razor_edits::hasRazorEdits())
        razor_edits::addStretchMarkers();
    else
        run(reaper::command::kStretchMarkerAtCursor);
}

void pasteAtEditCursor() {
    kit::UndoBlock undo("Paste Items");
    if (!razor_edits::hasRazorEdits()) {
        run(reaper::command::kPasteAtEditCursor);
        return;
    }
    const double cursor = reaper::GetCursorPosition();
    // Areas that hold nothing readable give no position: the paste goes to the edit cursor,
    // which still ends where it was.
    const auto earliest = razor_edits::earliestStart();
    const auto at = earliest ? kit::sanePosition(*earliest) : std::nullopt;
    reaper::SetEditCurPos(at.value_or(cursor), false, false);
    run(reaper::command::kPasteAtEditCursor);
    reaper::SetEditCurPos(cursor, false, false);
}

void removeEmptySpace() {
    const int n = reaper::CountSelectedMediaItems(nullptr);
    if (n == 0) return;
    // Every selected item, collected before the block opens and before anything moves: a
    // failed allocation changes nothing, and moving an item never changes what comes next.
    std::vector<MediaItem*> items;
    items.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        if (!item) break;
        items.push_back(item);
    }
    if (items.empty()) return;
    kit::UndoBlock undo("Remove Empty Space between Items");
    double pos = reaper::GetMediaItemInfo_Value(items.front(), "D_POSITION");
    for (MediaItem* item : items) {
        reaper::SetMediaItemInfo_Value(item, "D_POSITION", pos);
        pos += reaper::GetMediaItemInfo_Value(item, "D_LENGTH");
    }
}

} // namespace modules::items
