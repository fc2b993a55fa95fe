// Adding a named FX to the selected takes or tracks, ahead of a ReaSurroundPan instance. The
// handlers are declared in handlers.hpp.
#pragma once
#include "modules/handlers.hpp"

namespace modules::fx {

// Recalls the FX called name (opening its window) where it is already there; otherwise adds
// it directly before ReaSurroundPan, or at the end (window opened) without one. Acts on the
// selected tracks when the track panel had the focus last, else on the selected items'
// active takes; one undo point. Does nothing without the host's FX functions.
void addFXToTakeOrTrack(const char* name);

} // namespace modules::fx
