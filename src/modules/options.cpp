// Move mode, the volume-nudge step, and the link routines that REAPER's timer calls while
// their toggles are on.
#include "modules/handlers.hpp"
#include "modules/kit/settings.hpp"
#include "modules/kit/text.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace modules::options {
namespace {

constexpr int kMaxSelectedTracks = 1024;

// What each routine last acted on; zero at load and never reset, so switching a routine off
// and on again does not make it act by itself.
int32_t g_trackEditCount = 0;
int32_t g_cursorSelectionCount = 0;
int32_t g_timeSelectionCount = 0;
int32_t g_lastPlayState = 0;

void run(int command) { reaper::Main_OnCommand(command, 0); }

bool projectChanged(int32_t& lastSeen) {
    const int32_t now = reaper::GetProjectStateChangeCount(nullptr);
    if (now == lastSeen) return false;
    lastSeen = now;
    return true;
}

void deselectAllTracks() {
    const int n = reaper::CountTracks(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaTrack* track = reaper::GetTrack(nullptr, i);
        if (!track) break;
        reaper::SetTrackSelected(track, false);
    }
}

double sanePosition(double t) { return std::isfinite(t) && t > 0.0 ? t : 0.0; }

} // namespace

void toggleMoveMode() {
    const int a = reaper::GetToggleCommandState(42307);
    const int b = reaper::GetToggleCommandState(40569);
    if (b != 0) {
        run(40570);
        if (a != 0) run(42307);
        return;
    }
    for (int c : {40569, 40595, 40598, 41852, 41849, 40572}) run(c);
    if (a == 0) run(42307);
    run(40578);
    run(40581);
}

void setVolumeNudgeAmount() {
    char text[5] = "3";
    if (const char* stored = kit::setting("VolumeNudge")) {
        const size_t n = strnlen(stored, sizeof text - 1);
        kit::intoBuffer(text, std::string_view(stored, n));
    }
    if (reaper::GetUserInputs("Volume Nudge Amount", 1, "Enter Volume Nudge in dB", text,
                              sizeof text)) {
        text[sizeof text - 1] = '\0';
        kit::storeSetting("VolumeNudge", text);
    }
}

void linkPlayAndEditCursor() {
    reaper::PreventUIRefresh(1);
    run(40434);
    reaper::PreventUIRefresh(-1);
}

void linkEditAndMouseCursor() { run(40513); }

void editInsertionFollowsPlayback() {
    const int32_t state = reaper::GetPlayState();
    if (state == g_lastPlayState) return;
    g_lastPlayState = state;
    reaper::SetEditCurPos(reaper::GetPlayPosition(), false, false);
}

void linkTrackAndEditSelection() {
    if (!projectChanged(g_trackEditCount)) return;
    reaper::PreventUIRefresh(1);
    if (razor_edits::hasRazorEdits()) {
        deselectAllTracks();
        razor_edits::Iterator it{};
        it.advanceToNextTrackWithEdits();
        while (auto area = it.next()) reaper::SetTrackSelected(area->track, true);
    } else if (reaper::CountSelectedMediaItems(nullptr) > 0) {
        deselectAllTracks();
        const int n = reaper::CountSelectedMediaItems(nullptr);
        for (int i = 0; i < n; ++i) {
            MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
            if (!item) break;
            if (MediaTrack* track = reaper::GetMediaItem_Track(item))
                reaper::SetTrackSelected(track, true);
        }
    }
    MediaTrack* selected[kMaxSelectedTracks];
    int count = 0;
    const int n = reaper::CountSelectedTracks(nullptr);
    for (int i = 0; i < n && count < kMaxSelectedTracks; ++i) {
        MediaTrack* track = reaper::GetSelectedTrack(nullptr, i);
        if (!track) break;
        selected[count++] = track;
    }
    if (count > 0) {
        reaper::SetOnlyTrackSelected(selected[0]);
        for (int i = 0; i < count; ++i) reaper::SetTrackSelected(selected[i], true);
    }
    reaper::PreventUIRefresh(-1);
}

void linkEditCursorWithSelection() {
    if (!projectChanged(g_cursorSelectionCount)) return;
    double start = 0.0;
    double end = 0.0;
    reaper::GetSet_LoopTimeRange2(nullptr, false, false, &start, &end, false);
    if (start != end) {
        run(40630);
    } else if (razor_edits::hasRazorEdits()) {
        razor_edits::Iterator it{};
        it.advanceToNextTrackWithEdits();
        const auto first = it.next();
        reaper::SetEditCurPos(sanePosition(first ? first->start : start), true, true);
    } else if (reaper::GetSelectedMediaItem(nullptr, 0)) {
        run(41173);
    }
}

void linkTimeSelectionToRazorEdits() {
    if (!projectChanged(g_timeSelectionCount)) return;
    if (razor_edits::hasRazorEdits()) {
        double start = DBL_MAX;
        double end = 0.0;
        bool any = false;
        razor_edits::Iterator it{};
        it.advanceToNextTrackWithEdits();
        while (auto area = it.next()) {
            any = true;
            if (area->start < start) start = area->start;
            if (area->end > end) end = area->end;
        }
        // Texts that hold no readable area leave the time selection as it is.
        if (any) reaper::GetSet_LoopTimeRange2(nullptr, true, false, &start, &end, true);
    } else if (reaper::GetSelectedMediaItem(nullptr, 0)) {
        run(40290);
    }
}

} // namespace modules::options
