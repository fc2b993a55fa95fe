/*
 * Runs project and transport actions, mostly as ordered sequences of host commands. Half-speed
 * playback is split between an action that changes the rate and a timer callback that ends the
 * run; the two meet only through the saved rate and the active flag. Smart clear is a priority
 * chain in which the first thing found to clear ends the call, so repeated calls work down the
 * list.
 */
#include "modules/projects.hpp"

#include "modules/envelopes.hpp"
#include "modules/kit/sws.hpp"
#include "modules/kit/undo.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

namespace modules::projects {
namespace {

// One half-speed run at a time: the flag is set from the action until the timer restores.
bool g_halfSpeedActive = false;
// Meaningful only while g_halfSpeedActive is true.
double g_savedRate = 1.0;

void run(int command) {
    reaper::Main_OnCommand(command, 0);
}

bool someTrackEnvelopeVisible() {
    const int tracks = reaper::CountTracks(nullptr);
    for (int i = 0; i < tracks; ++i) {
        MediaTrack* track = reaper::GetTrack(nullptr, i);
        if (!track) return false;
        const int count = reaper::CountTrackEnvelopes(track);
        for (int j = 0; j < count; ++j) {
            TrackEnvelope* env = reaper::GetTrackEnvelope(track, j);
            if (env && envelopes::isVisible(env)) return true;
        }
    }
    return false;
}

} // namespace

void saveAllDirtyProjects() {
    reaper::PreventUIRefresh(1);
    ReaProject* current = reaper::EnumProjects(-1, nullptr, 0);
    for (int i = 0;; ++i) {
        ReaProject* project = reaper::EnumProjects(i, nullptr, 0);
        if (!project) break;
        if (reaper::IsProjectDirty(project) != 0) reaper::Main_SaveProject(project, false);
    }
    if (current) reaper::SelectProjectInstance(current);
    reaper::PreventUIRefresh(-1);
}

void halfSpeedPlayback() {
    const kit::UndoBlock undo("", 0);
    const auto get = kit::swsGetDouble();
    if (!get) {
        reaper::ShowConsoleMsg("HalfSpeedPlayback requires SWS extension\n");
    } else if (const auto set = kit::swsSetDouble(); set && !g_halfSpeedActive) {
        // Reached only when no run is active. With a rate of 1.25, a second pass during playback
        // would save 0.5, and the timer would then restore 0.5 instead of 1.25.
        g_savedRate = get("playrate", 1.0);
        set("playrate", 0.5);
        reaper::CSurf_OnStop();
        reaper::CSurf_OnPlay();
        // Playback is started before the timer can first run, because the timer takes a play state
        // of 0 as the end of the run.
        g_halfSpeedActive = true;
        reaper::plugin_register("timer", reinterpret_cast<void*>(&halfSpeedTimer));
    }
}

void halfSpeedTimer() noexcept {
    // The play state is a bit mask, so paused (2) is not 0 and keeps the half rate.
    if (reaper::GetPlayState() != 0) return;
    if (const auto set = kit::swsSetDouble()) set("playrate", g_savedRate);
    g_halfSpeedActive = false;
    reaper::plugin_register("-timer", reinterpret_cast<void*>(&halfSpeedTimer));
}

void smartClearSessionInfo() {
    run(reaper::command::kSmartClearFirst);
    if (reaper::GetToggleCommandStateEx(0, reaper::command::kSmartClearIfOn) != 0) {
        run(reaper::command::kSmartClearIfOn);
        return;
    }
    double start = 0.0;
    double end = 0.0;
    reaper::GetSet_LoopTimeRange2(nullptr, false, false, &start, &end, false);
    // Equal ends mean there is no time selection.
    if (start != end) {
        run(reaper::command::kRemoveTimeSelection);
        return;
    }
    if (razor_edits::hasRazorEdits()) {
        run(reaper::command::kClearRazorEdits);
        return;
    }
    if (reaper::GetSelectedMediaItem(nullptr, 0)) {
        run(reaper::command::kUnselectAllItems);
        return;
    }
    if (someTrackEnvelopeVisible()) {
        envelopes::hideAll();
        return;
    }
    run(reaper::command::kSmartClearLast);
}

void closeCurrentProjectLast() {
    run(reaper::command::kCloseOtherProjects);
    run(reaper::command::kQuit);
}

} // namespace modules::projects
