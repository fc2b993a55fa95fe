// CONFORM: inserting or removing a stretch of time on the items of tracks, over the time
// selection or over each of a track's own razor areas.
#include "modules/tracks.hpp"

#include "modules/kit/time_selection.hpp"
#include "modules/kit/undo.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace modules::tracks {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

bool locked(MediaItem* item) {
    return reaper::GetMediaItemInfo_Value(item, "C_LOCK") != 0.0;
}

double get(MediaItem* item, const char* parm) {
    return reaper::GetMediaItemInfo_Value(item, parm);
}

void moveTo(MediaItem* item, double position) {
    reaper::SetMediaItemInfo_Value(item, "D_POSITION", position);
}

// Room for one track's items, reserved before anything changes, so no allocation can fail
// half-way through an edit.
std::vector<MediaItem*> g_items;

// The items of a track that end after s (and any that start at or after it), collected
// before one of them is split or moved.
const std::vector<MediaItem*>& itemsAfter(MediaTrack* track, double s) {
    razor_edits::RazorEdit from{track, s, kForever};
    razor_edits::overlappingItems(from, g_items);
    return g_items;
}

struct Area {
    MediaTrack* track;
    double start;
    double end;
};

// The track-level razor areas (an envelope lane's area moves no items), each track's from
// the latest to the earliest, so that each acts on the material drawn under it.
std::vector<Area> trackAreas() {
    std::vector<Area> areas;
    razor_edits::Iterator it{};
    it.advanceToNextTrackWithEdits();
    while (auto area = it.next())
        if (area->trackLevel()) areas.push_back({area->track, area->start, area->end});
    // The iterator gives a track's areas together; sort within each run of one track.
    for (size_t from = 0; from < areas.size();) {
        size_t to = from + 1;
        while (to < areas.size() && areas[to].track == areas[from].track)
            ++to;
        std::sort(areas.begin() + from, areas.begin() + to, [](const Area& a, const Area& b) {
            return a.start != b.start ? a.start > b.start : a.end > b.end;
        });
        from = to;
    }
    return areas;
}

} // namespace

void insertTime(MediaTrack* track, double s, double e) {
    if (!(s < e)) return;
    for (MediaItem* item : itemsAfter(track, s)) {
        if (locked(item)) continue;
        const double p = get(item, "D_POSITION");
        if (p >= s) {
            moveTo(item, e + (p - s)); // exactly e for an item that starts at s
        } else if (MediaItem* right = reaper::SplitMediaItem(item, s)) {
            moveTo(right, e);
        }
    }
}

void Track::removeTime(MediaTrack* track, double s, double e) {
    if (!(s < e)) return;
    for (MediaItem* item : itemsAfter(track, s)) {
        double p = get(item, "D_POSITION");
        if (p + get(item, "D_LENGTH") <= s || locked(item)) continue;
        if (p < s) {
            // Keep the part before s; delete the part inside; pull the part after e to s.
            MediaItem* inside = reaper::SplitMediaItem(item, s);
            if (!inside) continue; // the host would not split: leave the item whole
            MediaItem* after = reaper::SplitMediaItem(inside, e);
            reaper::DeleteTrackMediaItem(track, inside);
            if (after) moveTo(after, s);
            continue;
        }
        if (MediaItem* after = reaper::SplitMediaItem(item, e)) {
            reaper::DeleteTrackMediaItem(track, item);
            item = after;
            p = e;
        }
        if (p >= e)
            moveTo(item, s + (p - e)); // exactly s for the part that started at e
        else
            reaper::DeleteTrackMediaItem(track, item);
    }
}

void conform(bool insert, bool selectedOnly) {
    g_items.reserve(razor_edits::mostItemsOnATrack());
    const kit::UndoBlock undo(insert ? "CONFORM Insert Time" : "CONFORM Remove Time");
    const kit::Span ts = kit::timeSelection();
    const auto act = [insert](MediaTrack* track, double from, double to) {
        if (insert)
            insertTime(track, from, to);
        else
            Track::removeTime(track, from, to);
    };
    if (ts.exists()) {
        const int n =
            selectedOnly ? reaper::CountSelectedTracks(nullptr) : reaper::CountTracks(nullptr);
        for (int i = 0; i < n; ++i) {
            MediaTrack* t =
                selectedOnly ? reaper::GetSelectedTrack(nullptr, i) : reaper::GetTrack(nullptr, i);
            if (!t) break;
            act(t, ts.start, ts.end);
        }
    } else if (razor_edits::hasRazorEdits()) {
        for (const Area& a : trackAreas())
            act(a.track, a.start, a.end);
    }
}

void conformAddTime() {
    conform(true, false);
}
void conformRemoveTime() {
    conform(false, false);
}
void conformAddTimeSelectedOnly() {
    conform(true, true);
}
void conformRemoveTimeSelectedOnly() {
    conform(false, true);
}

} // namespace modules::tracks
