// The arrange view's track panels: the height each panel is drawn at, the spacers above
// tracks, and where a panel starts from the top of the view.
//
// Host choices, so tests know what they rely on:
// - a panel is drawn at its height override (I_HEIGHTOVERRIDE) when that is above 0, else at
//   the project's default height, with no lower or upper bound;
// - a height override written through the host shows ("I_TCPH") only once the track list is
//   laid out again by TrackList_AdjustWindows, as in REAPER; until then the panel keeps the
//   height it was drawn at. Fields a test sets itself show at once;
// - a track with a spacer ("I_SPACER" non-zero) has a gap of Project::spacerHeight pixels
//   above its panel; spacers are never added or removed by the host.
#pragma once

namespace sim {

struct Project;
struct Track;

int shownHeight(const Track& t); // what "I_TCPH" reads
int panelTop(const Project& p,
             const Track& t);  // from the top of the arrange view, spacers included
void holdHeight(Track& t);     // before a host write of the override: keep what is drawn
void layOutTracks(Project& p); // TrackList_AdjustWindows

} // namespace sim
