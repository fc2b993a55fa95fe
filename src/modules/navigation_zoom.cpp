// Smart horizontal zoom, and switching the selected tracks' folders between fully collapsed
// and normal. Neither makes an undo point.
#include "modules/navigation.hpp"

#include "hook.hpp"
#include "modules/kit/host_int.hpp"
#include "modules/kit/position.hpp"
#include "modules/kit/time_selection.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <cfloat>
#include <climits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace modules::navigation {
namespace {

constexpr int kFullyCollapsed = 2;
constexpr int kNormal = 0;

// A track value as REAPER keeps it, truncated; one no int holds reads as INT_MIN, which no
// test below matches.
int trackInt(MediaTrack* track, const char* name) {
    return kit::truncatedInt(reaper::GetMediaTrackInfo_Value(track, name)).value_or(INT_MIN);
}

// The zoom's centre while stopped: the time selection's start, the first razor edit's start,
// or the earliest selected item's start; none when nothing is selected.
std::optional<double> zoomCentre() {
    const kit::Span ts = kit::timeSelection();
    if (ts.exists()) return ts.start;
    if (razor_edits::hasRazorEdits()) {
        razor_edits::Iterator it{};
        it.advanceToNextTrackWithEdits();
        const auto first = it.next();
        return first ? first->start : ts.start;
    }
    if (reaper::CountSelectedMediaItems(nullptr) > 0) {
        double earliest = DBL_MAX;
        for (int i = 0;; ++i) {
            MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
            if (!item) break;
            const double p = reaper::GetMediaItemInfo_Value(item, "D_POSITION");
            if (p < earliest) earliest = p;
        }
        if (earliest == DBL_MAX) return std::nullopt; // the count said more than the walk found
        return earliest;
    }
    return std::nullopt;
}

// Calls each(child) for the tracks right after folder that lie deeper than it, until each
// returns false.
template <class F> void forEachChild(MediaTrack* folder, F&& each) {
    const int depth = reaper::GetTrackDepth(folder);
    const int count = reaper::CountTracks(nullptr);
    const int first = trackInt(folder, "IP_TRACKNUMBER"); // 1-based: the next track's index
    if (first < 0) return;
    for (int i = first; i < count; ++i) {
        MediaTrack* child = reaper::GetTrack(nullptr, i);
        if (!child || reaper::GetTrackDepth(child) <= depth) return;
        if (!each(child)) return;
    }
}

// The folders of the selected tracks, each once, in the order found: a track that starts a
// folder stands for itself, any other track for its parent.
std::vector<MediaTrack*> selectedFolders() {
    const int n = reaper::CountSelectedTracks(nullptr);
    std::vector<MediaTrack*> folders;
    std::unordered_set<MediaTrack*> seen;
    if (n <= 0) return folders;
    folders.reserve(static_cast<size_t>(n));
    seen.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        MediaTrack* track = reaper::GetSelectedTrack(nullptr, i);
        if (!track) break;
        MediaTrack* folder = nullptr;
        if (trackInt(track, "I_FOLDERDEPTH") == 1)
            folder = track;
        else if (reaper::GetTrackDepth(track) >= 1)
            folder = reaper::GetParentTrack(track);
        if (folder && seen.insert(folder).second) folders.push_back(folder);
    }
    return folders;
}

} // namespace

void smartZoom(bool in) {
    const int command = in ? reaper::command::kZoomIn : reaper::command::kZoomOut;
    if (reaper::GetPlayState() != 0) {
        reaper::Main_OnCommand(command, 0);
        return;
    }
    const double c = reaper::GetCursorPosition();
    const auto centre = zoomCentre();
    const auto at = centre ? kit::sanePosition(*centre) : std::nullopt;
    if (!at) {
        reaper::Main_OnCommand(command, 0);
        return;
    }
    // The host zooms around the edit cursor: put it on the centre for the zoom, then back
    // without moving the view again.
    reaper::SetEditCurPos(*at, true, true);
    reaper::Main_OnCommand(command, 0);
    reaper::SetEditCurPos(c, false, false);
}

void smartZoomIn() {
    smartZoom(true);
}

void smartZoomOut() {
    smartZoom(false);
}

void smartZoomMouse() {
    smartZoom(vx_main::lastActionValue() > 63);
}

void smartZoomMouseRev() {
    smartZoom(vx_main::lastActionValue() < 64);
}

void cycleFolderSize() {
    const std::vector<MediaTrack*> folders = selectedFolders();
    if (folders.empty()) return;

    int state = kFullyCollapsed;
    if (trackInt(folders[0], "I_FOLDERCOMPACT") == kFullyCollapsed) {
        forEachChild(folders[0], [&state](MediaTrack* child) {
            if (reaper::IsTrackVisible(child, false)) return true;
            state = kNormal;
            return false;
        });
    }
    for (MediaTrack* folder : folders) {
        reaper::SetTrackSelected(folder, true);
        reaper::SetMediaTrackInfo_Value(folder, "I_FOLDERCOMPACT", state);
        forEachChild(folder, [](MediaTrack* child) {
            reaper::SetMediaTrackInfo_Value(child, "B_SHOWINTCP", 1.0);
            return true;
        });
    }
    reaper::TrackList_AdjustWindows(false);
}

} // namespace modules::navigation
