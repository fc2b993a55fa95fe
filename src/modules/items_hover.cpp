// Fades, trims and the sync point at the edit cursor, or in hover mode on the item under the
// mouse. REAPER's own commands do the edit; this picks where they act.
#include "modules/items.hpp"

#include "reaper/api.hpp"

#include <initializer_list>

namespace modules::items {
namespace {

using Commands = std::initializer_list<int>;

void run(Commands commands) {
    for (int c : commands)
        reaper::Main_OnCommand(c, 0);
}

void hoverEdit(Commands hover, Commands plain, const char* undoName) {
    reaper::Undo_BeginBlock();
    if (!optionOn("VX_HOVERMODE")) {
        run(plain);
    } else {
        reaper::Main_OnCommand(41229, 0); // save the selection
        const double cursor = reaper::GetCursorPosition();
        int x = 0;
        int y = 0;
        reaper::GetMousePosition(&x, &y);
        MediaItem* hovered = reaper::GetItemFromPoint(x, y, false, nullptr);
        if (hovered && !reaper::IsMediaItemSelected(hovered))
            reaper::Main_OnCommand(40528, 0); // select the item under the mouse
        if (reaper::GetSelectedMediaItem(nullptr, 0))
            reaper::Main_OnCommand(40514, 0); // edit cursor to the mouse
        if (reaper::GetSelectedMediaItem(nullptr, 0)) run(hover);
        reaper::SetEditCurPos(cursor, true, false);
        reaper::Main_OnCommand(41239, 0); // restore the selection
    }
    reaper::Undo_EndBlock(undoName, -1);
}

} // namespace

void fadeIn() {
    hoverEdit({40509}, {40630, 40509}, "Item Fade");
}
void fadeOut() {
    hoverEdit({40510}, {40630, 40510}, "Item Fade");
}
void trimLeft() {
    hoverEdit({41305, 40511}, {40630, 40511}, "Item Trim");
}
void trimRight() {
    hoverEdit({41311, 40512}, {40631, 40512}, "Item Trim");
}
void addSyncPoint() {
    hoverEdit({40541}, {40541}, "Set Sync Point");
}

} // namespace modules::items
