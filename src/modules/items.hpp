// Item actions: volume nudges, the hover-mode fades and trims, smart fade, reverse. The handlers
// are declared in handlers.hpp; these are the pieces they share.
#pragma once
#include "modules/handlers.hpp"
#include "modules/kit/settings.hpp"
#include "reaper/types.hpp"

namespace modules::items {

// The nudge step in decibels from ExtState "Vostrel"/"VolumeNudge"; 3 when missing, not a
// number, or not finite.
double volumeStep();

// Gain after moving `gain` by `deltaDb`, kept within -100 dB and +24 dB. A gain that has no
// level in decibels (negative or NaN) is returned as it was.
double nudgedGain(double gain, double deltaDb);

using kit::optionOn;

// The item record as the item actions see it: a host handle and what they do to one item.
struct Item {
    // Fade-in and fade-out trade places: lengths (not below 0), automatic lengths, curvature
    // and shape, so the fades stay on the same audio once its take plays backwards.
    static void swapFades(MediaItem* item);
};

} // namespace modules::items
