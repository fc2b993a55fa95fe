// The project's peak display gain in bigger steps than REAPER's own, through SWS's access to
// the "projpeaksgain" setting. No undo point: it only changes how waveforms are drawn.
#include "modules/handlers.hpp"

#include "hook.hpp"
#include "modules/kit/sws.hpp"

#include <algorithm>

namespace modules::peaks {
namespace {

constexpr double kStep = 1.2;
constexpr double kHighest = 64.0;
constexpr double kLowest = 1.0;

double currentGain() {
    const auto get = kit::swsGetDouble();
    return get ? get("projpeaksgain", 1.0) : 1.0;
}

void setGain(double gain) {
    if (const auto set = kit::swsSetDouble()) set("projpeaksgain", gain);
}

} // namespace

void increasePeakGain() {
    setGain(std::min(currentGain() * kStep, kHighest));
}

void decreasePeakGain() {
    setGain(std::max(currentGain() / kStep, kLowest));
}

void adjustPeakGainMouse() {
    if (vx_main::lastActionValue() > 63)
        increasePeakGain();
    else
        decreasePeakGain();
}

} // namespace modules::peaks
