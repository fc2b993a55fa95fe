// Host functions the navigation actions need: the project length, control-surface scrolling,
// a track's visibility in the track panel and a take's item.
//
// Host choices: the project length is the end of the last item (0 without items); a track is
// hidden in the track panel when its "B_SHOWINTCP" is 0 or when an enclosing folder is fully
// collapsed ("I_FOLDERCOMPACT" 2) and Model::collapsedChildrenVisible is off; the mixer's
// visibility is not modelled and asking for it fails the test.
#include "arrange_view.hpp"
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"

namespace sim {
namespace {

double GetProjectLength(ReaProject* p) {
    SIM_ENTER(pr, proj, p, 0.0);
    return pr->length();
}

void CSurf_OnScroll(int xdir, int ydir) {
    LOG("CSurf_OnScroll", xdir, ydir);
    scrollView(M().view, static_cast<double>(xdir) * kScrollPixelsPerUnit);
}

bool IsTrackVisible(MediaTrack* track, bool mixer) {
    SIM_ENTER(t, trk, track, false, mixer);
    if (mixer) {
        H().fail("IsTrackVisible: the mixer's visibility is not modelled");
        return false;
    }
    if (t->showInTcp == 0.0) return false;
    if (M().collapsedChildrenVisible) return true;
    for (const Track* up = t->project->parentOf(t); up; up = t->project->parentOf(up))
        if (static_cast<int>(up->folderCompact) == 2) return false;
    return true;
}

MediaItem* GetMediaItemTake_Item(MediaItem_Take* take) {
    SIM_ENTER(t, tk, take, nullptr);
    return t->item ? t->item->handle() : nullptr;
}

} // namespace

void registerNavigation(Host& h) {
    SIM_REGISTER(h, GetMediaItemTake_Item);
    SIM_REGISTER(h, GetProjectLength);
    SIM_REGISTER(h, CSurf_OnScroll);
    SIM_REGISTER(h, IsTrackVisible);
}

} // namespace sim
