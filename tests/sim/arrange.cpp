/*
 * Derives panel heights and offsets from Track::shownHeight, where a negative value means nothing
 * is held and the override or project default applies.
 */
#include "arrange.hpp"

#include "project.hpp"

namespace sim {

namespace {
int heightFromOverride(const Track& t) {
    return t.heightOverride > 0 ? static_cast<int>(t.heightOverride)
                                : t.project->defaultTrackHeight;
}
} // namespace

int shownHeight(const Track& t) {
    return t.shownHeight >= 0 ? t.shownHeight : heightFromOverride(t);
}

int panelTop(const Project& p, const Track& track) {
    int y = 0;
    for (const auto& t : p.tracks) {
        // Added before the match is tested, so the track's own gap counts.
        if (t->spacer != 0) y += p.spacerHeight;
        if (t.get() == &track) break;
        y += shownHeight(*t);
    }
    return y;
}

// A height already held stays, so a second write before layOutTracks still shows the height first
// drawn.
void holdHeight(Track& t) {
    if (t.shownHeight < 0) t.shownHeight = heightFromOverride(t);
}

void layOutTracks(Project& p) {
    for (auto& t : p.tracks)
        t->shownHeight = -1;
}

} // namespace sim
