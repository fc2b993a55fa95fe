// Built-in commands the positional reverse runs: unselect all items, select the items in the
// time selection, reverse the takes of the selected items.
//
// Host choices: 40717 adds the items to the selection and leaves every other item as it was
// (so a missing 40289 before it shows); an item counts as in the time selection when some
// of it lies strictly inside, so one that only touches an edge is not selected. 41051 flips
// the reversed flag of each selected item's active take; an item without takes is left
// alone.
#include "host.hpp"
#include "project.hpp"

namespace sim {

void registerReverseCommands(Host& h) {
    auto& fx = h.commandEffects;
    fx[40289] = [](Host&, ReaProject* proj, int) {
        Project& p = *reinterpret_cast<Project*>(proj);
        for (Item* it : p.allItems())
            p.select(it->selected, false);
    };
    fx[40717] = [](Host&, ReaProject* proj, int) {
        Project& p = *reinterpret_cast<Project*>(proj);
        if (!p.timeSelection.exists()) return;
        const double s = p.timeSelection.start;
        const double e = p.timeSelection.end;
        for (Item* it : p.allItems())
            if (it->position < e && it->end() > s) p.select(it->selected, true);
    };
    fx[41051] = [](Host&, ReaProject* proj, int) {
        Project& p = *reinterpret_cast<Project*>(proj);
        for (Item* it : p.selectedItems())
            if (Take* t = it->active()) {
                t->reversed = !t->reversed;
                p.changed();
            }
    };
}

} // namespace sim
