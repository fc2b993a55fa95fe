// Stretch markers on takes (StretchMarker in project.hpp). Host choices: a marker is placed
// anywhere it is asked, within the item or not; markers stay in position order, a new one
// after any already at its position; a marker added without a source position holds the
// source at its own position.
#pragma once
#include "project.hpp"

namespace sim {

// Adds a marker; its index in the take's list.
int addStretchMarker(Take& take, double pos, double srcPos);

void registerStretchMarkers(Host& h);

} // namespace sim
