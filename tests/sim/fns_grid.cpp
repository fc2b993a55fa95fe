// ApplyNudge over the project grid (grid.hpp).
//
// Modelled: nudging by a value (flag bit 1 clear), with or without the snap bit (2), in grid
// units (2), of the selected items' positions (what 0) or the edit cursor (what 6). Anything
// else fails the test as not modelled.
//
// Host choices: the target moves by value grid lengths, backwards when reverse, with no
// further snapping, so a nudge from an off-grid place keeps its offset; nothing goes before
// the project start (each item and the cursor stop at 0); locked items stay; a grid length that is
// zero moves nothing, one that is not finite moves the target to wherever the arithmetic gives.
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"

namespace sim {
namespace {

constexpr int kSetToValue = 1;
constexpr int kSnap = 2;
constexpr int kGridUnits = 2;
constexpr int kWhatPosition = 0;
constexpr int kWhatEditCursor = 6;

double moved(double from, double by) {
    const double to = from + by;
    return to < 0.0 ? 0.0 : to; // NaN stays NaN
}

bool ApplyNudge(ReaProject* project, int nudgeflag, int nudgewhat, int nudgeunits, double value,
                bool reverse, int copies) {
    SIM_ENTER(p, proj, project, false, nudgeflag, nudgewhat, nudgeunits, value, reverse, copies);
    if ((nudgeflag & kSetToValue) || (nudgeflag & ~(kSetToValue | kSnap))) {
        H().fail("ApplyNudge: only nudging by a value is modelled (flag " +
                 std::to_string(nudgeflag) + ")");
        return false;
    }
    if (nudgeunits != kGridUnits) {
        H().fail("ApplyNudge: only grid units are modelled (unit " + std::to_string(nudgeunits) +
                 ")");
        return false;
    }
    const double by = (reverse ? -value : value) * p->grid.seconds();
    if (nudgewhat == kWhatEditCursor) {
        p->moveCursor(moved(p->cursor, by));
        return true;
    }
    if (nudgewhat != kWhatPosition) {
        H().fail("ApplyNudge: only item positions and the edit cursor are modelled (what " +
                 std::to_string(nudgewhat) + ")");
        return false;
    }
    const auto items = p->selectedItems();
    for (Item* it : items) {
        if (it->locked()) continue; // a locked item does not move
        p->store(it->position, moved(it->position, by));
        p->itemsMoved = true;
    }
    return !items.empty();
}

} // namespace

void registerGrid(Host& h) {
    SIM_REGISTER(h, ApplyNudge);
}

} // namespace sim
