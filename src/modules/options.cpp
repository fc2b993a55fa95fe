// Move mode, the volume-nudge step, and the link routines that REAPER's timer calls while
// their toggles are on.
#include "modules/handlers.hpp"
#include "modules/kit/change_count.hpp"
#include "modules/kit/settings.hpp"
#include "modules/kit/text.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <vector>

namespace modules::options {
namespace {

// The change counts the three selection links last acted on.
kit::CountGate g_trackEdit;
kit::CountGate g_cursorSelection;
kit::CountGate g_timeSelection;
int32_t g_lastPlayState = 0; // zero at load and never reset, like the gates

void run(int command) {
    reaper::Main_OnCommand(command, 0);
}

void deselectAllTracks() {
    const int n = reaper::CountTracks(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaTrack* track = reaper::GetTrack(nullptr, i);
        if (!track) break;
        reaper::SetTrackSelected(track, false);
    }
}

} // namespace

void toggleMoveMode() {
    using namespace reaper::command;
    const int a = reaper::GetToggleCommandState(kMoveModeToggle);
    const int b = reaper::GetToggleCommandState(kMoveModeOn);
    if (b != 0) {
        run(kMoveModeOff);
        if (a != 0) run(kMoveModeToggle);
        return;
    }
    for (int c : {kMoveModeOn, kMoveModeStep2, kMoveModeStep3, kMoveModeStep4, kMoveModeStep5,
                  kMoveModeStep6})
        run(c);
    if (a == 0) run(kMoveModeToggle);
    run(kMoveModeStep8);
    run(kMoveModeStep9);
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
    kit::movingTheCursor([] { run(reaper::command::kEditCursorToPlayCursor); });
    reaper::PreventUIRefresh(-1);
}

void linkEditAndMouseCursor() {
    kit::movingTheCursor([] { run(reaper::command::kEditCursorToMouse); });
}

void editInsertionFollowsPlayback() {
    const int32_t state = reaper::GetPlayState();
    if (state == g_lastPlayState) return;
    g_lastPlayState = state;
    kit::movingTheCursor([] { reaper::SetEditCurPos(reaper::GetPlayPosition(), false, false); });
}

namespace {

// The track selection follows the razor areas, else the selected items, and is then applied
// again in order; `selected` collects every selected track for that.
void selectTracksOfSelection(std::vector<MediaTrack*>& selected) {
    if (razor_edits::hasRazorEdits()) {
        deselectAllTracks();
        razor_edits::Iterator it{};
        it.advanceToNextTrackWithEdits();
        while (auto area = it.next())
            reaper::SetTrackSelected(area->track, true);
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
    const int n = reaper::CountSelectedTracks(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaTrack* track = reaper::GetSelectedTrack(nullptr, i);
        if (!track) break;
        selected.push_back(track);
    }
    if (!selected.empty()) {
        reaper::SetOnlyTrackSelected(selected[0]);
        for (MediaTrack* track : selected)
            reaper::SetTrackSelected(track, true);
    }
}

void timeSelectionToSelection() {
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
        run(reaper::command::kTimeSelectionToItems);
    }
}

} // namespace

void linkTrackAndEditSelection() {
    g_trackEdit.onChange([] {
        // Room for every track before anything changes: a failed allocation leaves the
        // selection as it was.
        std::vector<MediaTrack*> selected;
        selected.reserve(static_cast<size_t>(std::max(reaper::CountTracks(nullptr), 0)));
        reaper::PreventUIRefresh(1);
        selectTracksOfSelection(selected);
        reaper::PreventUIRefresh(-1);
    });
}

void linkEditCursorWithSelection() {
    // The same choice of start as the navigation action.
    g_cursorSelection.onChange([] { kit::movingTheCursor(navigation::smartMoveToStart); });
}

void linkTimeSelectionToRazorEdits() {
    g_timeSelection.onChange(timeSelectionToSelection);
}

} // namespace modules::options
