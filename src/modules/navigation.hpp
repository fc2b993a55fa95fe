// Edit-cursor navigation, smart zoom and folder cycling. The handlers are declared in
// handlers.hpp; these are the pieces they share.
#pragma once
#include "modules/handlers.hpp"

namespace modules::navigation {

// Zooms the arrange horizontally (in when true). While stopped the zoom centres on the time
// selection, the first razor edit or the earliest selected item, and the cursor is put back.
void smartZoom(bool in);

// Every cursor move of these actions: the view follows, playback seeks.
void moveCursor(double position);

} // namespace modules::navigation
