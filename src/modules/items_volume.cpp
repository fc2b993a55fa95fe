// Nudging the selected items' volume by the user's step.
#include "modules/items.hpp"
#include "modules/kit/settings.hpp"

#include "hook.hpp"
#include "modules/numbers.hpp"
#include "reaper/api.hpp"

#include <cmath>
#include <cstring>

namespace modules::items {
namespace {

constexpr double kDefaultStep = 3.0;
// ln(10) / 20, so exp(db * this) equals 10^(db / 20), the way back from decibels to gain.
constexpr double kLnTenOverTwenty = 0.115129254649702;

void nudgeSelected(double deltaDb) {
    reaper::Undo_BeginBlock();
    const int n = reaper::CountSelectedMediaItems(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        if (!item) break;
        const double gain = reaper::GetMediaItemInfo_Value(item, "D_VOL");
        // A negative or NaN gain has no level to nudge; leave it rather than write NaN.
        if (!(gain >= 0.0)) continue;
        reaper::SetMediaItemInfo_Value(item, "D_VOL", nudgedGain(gain, deltaDb));
    }
    reaper::Undo_EndBlock("Nudge Item Volume", 4);
}

} // namespace

// Missing, unparsable or non-finite text gives the default, so the step is finite and negating it
// for a downward nudge is too.
double volumeStep() {
    const char* text = kit::setting("VolumeNudge");
    double step = 0.0;
    if (!text || !numbers::parseWhole(text, text + std::strlen(text), &step) ||
        !std::isfinite(step))
        return kDefaultStep;
    return step;
}

// Works in decibels and clamps to -100..24: gain 1.0 with +3 gives exp(0.345), about 1.41. Gain 0
// becomes minus infinity, which the lower clamp turns into -100 dB, a gain of 0.00001.
double nudgedGain(double gain, double deltaDb) {
    double db = 20.0 * std::log10(gain) + deltaDb;
    // NaN fails both clamp comparisons below and would reach exp, so the gain goes back unchanged.
    if (std::isnan(db)) return gain;
    if (db > 24.0) db = 24.0;
    if (db < -100.0) db = -100.0;
    return std::exp(db * kLnTenOverTwenty);
}

void nudgeVolumeUp() {
    nudgeSelected(volumeStep());
}
void nudgeVolumeDown() {
    nudgeSelected(-volumeStep());
}
void nudgeVolumeMouse() {
    const double step = volumeStep();
    // 64 and above nudges up, 63 and below down.
    nudgeSelected(vx_main::lastActionValue() > 63 ? step : -step);
}

} // namespace modules::items
