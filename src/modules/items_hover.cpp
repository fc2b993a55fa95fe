// Fades, trims and the sync point at the edit cursor, or in hover mode on the item under the
// mouse. REAPER's own commands do the edit; this picks where they act.
#include "modules/items.hpp"

#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <initializer_list>

namespace modules::items {
namespace {

using Commands = std::initializer_list<int>;

// Runs in list order, which matters where the first command places the cursor that the second one
// uses.
void run(Commands commands) {
    for (int c : commands)
        reaper::Main_OnCommand(c, 0);
}

// Runs one of two command lists inside a single undo block. The hover list needs no cursor command
// of its own, because the edit cursor is first moved to the mouse; selection and cursor are put
// back afterwards.
void hoverEdit(Commands hover, Commands plain, const char* undoName) {
    reaper::Undo_BeginBlock();
    if (!optionOn("VX_HOVERMODE")) {
        run(plain);
    } else {
        reaper::Main_OnCommand(reaper::command::kSaveSelectionSet, 0);
        const double cursor = reaper::GetCursorPosition();
        int x = 0;
        int y = 0;
        reaper::GetMousePosition(&x, &y);
        MediaItem* hovered = reaper::GetItemFromPoint(x, y, false, nullptr);
        // A hovered item that is already selected leaves the selection alone, so the edit reaches
        // all selected items. With nothing under the mouse, the existing selection is edited at
        // the mouse position.
        if (hovered && !reaper::IsMediaItemSelected(hovered))
            reaper::Main_OnCommand(reaper::command::kSelectItemUnderMouse, 0);
        if (reaper::GetSelectedMediaItem(nullptr, 0))
            reaper::Main_OnCommand(reaper::command::kEditCursorToMouseNoSnap, 0);
        // With nothing selected, neither the cursor move nor the edit runs, but the restoring
        // steps still do.
        if (reaper::GetSelectedMediaItem(nullptr, 0)) run(hover);
        reaper::SetEditCurPos(cursor, true, false);
        reaper::Main_OnCommand(reaper::command::kRestoreSelectionSet, 0);
    }
    reaper::Undo_EndBlock(undoName, -1);
}

} // namespace

using namespace reaper::command;

void fadeIn() {
    hoverEdit({kFadeInToCursor}, {kCursorToTimeSelectionStart, kFadeInToCursor}, "Item Fade");
}
void fadeOut() {
    hoverEdit({kFadeOutFromCursor}, {kCursorToTimeSelectionStart, kFadeOutFromCursor}, "Item Fade");
}
void trimLeft() {
    // The edge command runs before the trim at the same cursor position; without hover mode, the
    // cursor goes to the time selection's start first.
    hoverEdit({kTrimLeftEdgeToCursor, kTrimLeftOfCursor},
              {kCursorToTimeSelectionStart, kTrimLeftOfCursor}, "Item Trim");
}
void trimRight() {
    hoverEdit({kTrimRightEdgeToCursor, kTrimRightOfCursor},
              {kCursorToTimeSelectionEnd, kTrimRightOfCursor}, "Item Trim");
}
void addSyncPoint() {
    hoverEdit({kSnapOffsetToCursor}, {kSnapOffsetToCursor}, "Set Sync Point");
}

} // namespace modules::items
