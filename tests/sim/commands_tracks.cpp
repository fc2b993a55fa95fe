// Effects of REAPER's built-in track commands the plug-in runs.
//
// Host choice: 40287 (go to the next track, others staying selected) moves from the last
// touched track (Project::lastTouched, which SetOnlyTrackSelected and SetTrackSelected with
// true set): the track after it becomes selected too and is then the last touched one. On
// the last track nothing changes; with no live last touched track the first track is selected.
#include "host.hpp"
#include "project.hpp"

namespace sim {

void registerTrackCommands(Host& h) {
    h.commandEffects[40287] = [](Host& h, ReaProject* proj, int) {
        Project& p = *reinterpret_cast<Project*>(proj);
        Track* from = p.lastTouched;
        if (from && !h.model->isLive(from, Kind::Track)) from = nullptr;
        const int at = from ? p.indexOf(from) : -1;
        Track* next = p.track(at + 1);
        if (from && at < 0) next = p.track(0); // touched in another tab
        if (!next) return;
        p.select(next->selected, true);
        p.lastTouched = next;
    };
}

} // namespace sim
