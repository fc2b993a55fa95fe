// Host functions over the stretch markers of takes.
#include "fns.hpp"
#include "handles.hpp"
#include "stretch_markers.hpp"

#include <algorithm>
#include <cmath>

namespace sim {

int addStretchMarker(Take& take, double pos, double srcPos) {
    auto& list = take.stretchMarkers;
    const auto at = std::upper_bound(list.begin(), list.end(), pos,
                                     [](double v, const StretchMarker& m) { return v < m.pos; });
    const auto index = at - list.begin();
    list.insert(at, {pos, srcPos});
    take.item->track->project->changed();
    return static_cast<int>(index);
}

namespace {

// idx -1 adds a marker; an existing index moves that marker. REAPER answers -1 for an index
// it does not have; a position that is not finite fails the test.
int SetTakeStretchMarker(MediaItem_Take* take, int idx, double pos, const double* srcposIn) {
    SIM_ENTER(t, tk, take, -1, idx, pos, srcposIn ? *srcposIn : pos);
    const double src = srcposIn ? *srcposIn : pos;
    if (!std::isfinite(pos) || !std::isfinite(src)) {
        H().fail("SetTakeStretchMarker at a position that is not finite");
        return -1;
    }
    if (idx == -1) return addStretchMarker(*t, pos, src);
    if (idx < 0 || idx >= static_cast<int>(t->stretchMarkers.size())) return -1;
    t->stretchMarkers.erase(t->stretchMarkers.begin() + idx);
    return addStretchMarker(*t, pos, src);
}

int GetTakeNumStretchMarkers(MediaItem_Take* take) {
    SIM_ENTER(t, tk, take, 0);
    return static_cast<int>(t->stretchMarkers.size());
}

} // namespace

void registerStretchMarkers(Host& h) {
    SIM_REGISTER(h, SetTakeStretchMarker);
    SIM_REGISTER(h, GetTakeNumStretchMarkers);
}

} // namespace sim
