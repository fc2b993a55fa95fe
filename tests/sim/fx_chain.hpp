// FX chains of tracks and takes (Track::fx, Take::fx: plug-ins as "TYPE: name", in chain
// order) and the FX windows the plug-in opened or closed.
#pragma once
#include <string>

namespace sim {

// One TrackFX_SetOpen or TakeFX_SetOpen call: whose chain (the track or take handle), the
// index, the chain entry there at the time, and whether it opened or closed the window.
struct FxWindow {
    const void* owner;
    int index;
    std::string fx;
    bool open;
};

} // namespace sim
