// Grid nudges of whatever is being edited, and fade nudges by one grid step. The handlers are
// declared in handlers.hpp.
#pragma once
#include "modules/handlers.hpp"

namespace modules::nudge {

// Moves the time selection, else the razor-edit contents, else the selected items, else the
// edit cursor by `amount` grid units, backwards when `reverse`. Opens no undo block.
void gridNudge(bool reverse, double amount);

} // namespace modules::nudge
