// Track heights in the arrange view, solo of the selected tracks, removing empty tracks and
// moving to the next track with the selection kept. None but the removal makes an undo point.
#include "modules/tracks.hpp"

#include "modules/kit/host_int.hpp"
#include "modules/kit/undo.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <limits>
#include <optional>
#include <vector>

namespace modules::tracks {
namespace {

int32_t narrowed(int64_t v) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v > kMax ? kMax : v);
}

// The panel height, truncated; none for a value no int holds (never from REAPER), and such
// a track is left as it is.
std::optional<int> heightOf(MediaTrack* track) {
    return kit::truncatedInt(reaper::GetMediaTrackInfo_Value(track, "I_TCPH"));
}

void setHeight(MediaTrack* track, int32_t h) {
    reaper::SetMediaTrackInfo_Value(track, "I_HEIGHTOVERRIDE", static_cast<double>(h));
}

// Each selected track, or each track, with a null track ending the walk.
template <class F> void forSelected(F&& f) {
    const int n = reaper::CountSelectedTracks(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaTrack* t = reaper::GetSelectedTrack(nullptr, i);
        if (!t) break;
        f(t);
    }
}
template <class F> void forAll(F&& f) {
    const int n = reaper::CountTracks(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaTrack* t = reaper::GetTrack(nullptr, i);
        if (!t) break;
        f(t);
    }
}

void resize(MediaTrack* track, int32_t (*next)(int32_t)) {
    if (const auto h = heightOf(track)) setHeight(track, next(*h));
}

} // namespace

int32_t grownHeight(int32_t h) {
    if (h < kStepThreshold) return narrowed(int64_t{2} * h);
    return narrowed(static_cast<int64_t>(h * 1.5));
}

int32_t shrunkHeight(int32_t h) {
    if (h < kStepThreshold) return h / 2;
    return static_cast<int32_t>(h / 1.5);
}

int32_t cycledHeight(int32_t h) {
    const int32_t g = grownHeight(h);
    return g > kCycleCeiling ? kMinimumHeight : g;
}

void increaseSelectedHeights() {
    forSelected([](MediaTrack* t) { resize(t, grownHeight); });
    reaper::TrackList_AdjustWindows(false);
}

void decreaseSelectedHeights() {
    forSelected([](MediaTrack* t) { resize(t, shrunkHeight); });
    reaper::TrackList_AdjustWindows(false);
}

void increaseAllHeights() {
    forAll([](MediaTrack* t) { resize(t, grownHeight); });
    reaper::TrackList_AdjustWindows(false);
}

void decreaseAllHeights() {
    forAll([](MediaTrack* t) { resize(t, shrunkHeight); });
    reaper::TrackList_AdjustWindows(false);
}

void minimizeAllHeights() {
    forAll([](MediaTrack* t) { setHeight(t, kMinimumHeight); });
    reaper::TrackList_AdjustWindows(false);
}

void cycleHeights() {
    int32_t height = kMinimumHeight;
    if (MediaTrack* first = reaper::GetSelectedTrack(nullptr, 0))
        if (const auto h = heightOf(first)) height = cycledHeight(*h);
    forAll([height](MediaTrack* t) {
        setHeight(t, reaper::IsTrackSelected(t) ? height : kMinimumHeight);
    });
    reaper::TrackList_AdjustWindows(false);
}

void soloSelectedOnly() {
    forAll([](MediaTrack* t) {
        reaper::SetMediaTrackInfo_Value(t, "I_SOLO", reaper::IsTrackSelected(t) ? 1.0 : 0.0);
    });
}

void clearEmptyTracks() {
    kit::UndoBlock undo("Remove All Empty Tracks from Session");
    // From the last track down, so a deletion never shifts a track still to visit.
    for (int i = reaper::CountTracks(nullptr) - 1; i >= 0; --i) {
        MediaTrack* t = reaper::GetTrack(nullptr, i);
        if (!t) continue;
        if (reaper::GetTrackMediaItem(t, 0)) continue;
        if (razor_edits::hasRazorEdits(t)) continue;
        reaper::DeleteTrack(t);
    }
}

void goToNextTrackKeepingSelection() {
    // Selecting the last selected track alone and then the rest again leaves the selection
    // as it was, with the host moving on from the last one.
    std::vector<MediaTrack*> selected;
    forSelected([&](MediaTrack* t) { selected.push_back(t); });
    if (!selected.empty()) {
        reaper::SetOnlyTrackSelected(selected.back());
        for (MediaTrack* t : selected)
            reaper::SetTrackSelected(t, true);
    }
    reaper::Main_OnCommand(reaper::command::kNextTrackKeepSelection, 0);
}

} // namespace modules::tracks
