// Track actions: heights in the arrange view, solo, empty-track removal, the next track, and
// CONFORM (inserting and removing time on tracks). The handlers are declared in handlers.hpp;
// these are the pieces they share and the tests call directly.
#pragma once
#include "modules/handlers.hpp"
#include "reaper/types.hpp"

#include <cstdint>

namespace modules::tracks {

inline constexpr int32_t kStepThreshold = 601; // below it heights double or halve
inline constexpr int32_t kMinimumHeight = 20;
inline constexpr int32_t kCycleCeiling = 1200;

// The next height up and down. Growth that would pass the largest int stops there.
int32_t grownHeight(int32_t h);
int32_t shrunkHeight(int32_t h);
// The cycle's next height for the first selected track: the grown height, or the minimum
// once that would pass the ceiling.
int32_t cycledHeight(int32_t h);

// Inserts (pushes later items right) or removes (deletes what lies inside, pulls later items
// left) the time selection on all or the selected tracks; without a time selection, the time
// of each of a track's own razor areas on that track. Locked items are never split, moved or
// deleted. One undo block.
void conform(bool insert, bool selectedOnly);

namespace Track {
// Removes [s, e] from one track's items; nothing when s is not before e.
void removeTime(MediaTrack* track, double s, double e);
} // namespace Track

// Inserts [s, e] on one track's items; nothing when s is not before e.
void insertTime(MediaTrack* track, double s, double e);

} // namespace modules::tracks
