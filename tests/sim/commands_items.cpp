// Effects of the built-in item commands: splits, heal, the item resets, stretch markers and
// the paste from the host's clipboard. Each acts on the project it is given.
//
// Host choices:
// - 40061 splits the selected items at the time selection's start and end; afterwards the
//   parts inside the time selection are selected and the parts of split items outside it are
//   not. Nothing happens without a time selection.
// - 40759 splits the selected items that hold the edit cursor strictly inside them and keeps
//   the right-hand parts selected.
// - 40116 joins neighbouring selected items of a track where the right one starts where the
//   left one ends and its active take plays on from the same source at the same rate; the
//   left item takes the right one's length, fade-out and stretch markers.
// - 40652, 40653, 41844 and 41193 act on the active takes (40652, 40653, 41844) or on the
//   items (41193) of the selection: play rate 1, pitch 0, no stretch markers, no fades. The
//   item length stays.
// - 41842 adds a marker at the edit cursor to each selected item that holds it (edges
//   included); 41843 adds one at each time-selection edge that a selected item holds.
// - 42398 pastes the clipboard (clipboard.hpp).
#include "host.hpp"
#include "project.hpp"
#include "stretch_markers.hpp"

#include <cmath>

namespace sim {
namespace {

Project& P(ReaProject* proj) {
    return *reinterpret_cast<Project*>(proj);
}

bool close(double a, double b) {
    return std::fabs(a - b) < 1e-9;
}

void splitSelectedAtTimeSelection(Host&, ReaProject* proj, int) {
    Project& p = P(proj);
    if (!p.timeSelection.exists()) return;
    const double s = p.timeSelection.start;
    const double e = p.timeSelection.end;
    for (Item* item : p.selectedItems()) {
        Item* right = splitItem(*item, s);
        Item* after = splitItem(right ? *right : *item, e);
        if (right) p.select(item->selected, false);
        if (after) p.select(after->selected, false);
    }
}

void splitSelectedAtCursor(Host&, ReaProject* proj, int) {
    Project& p = P(proj);
    const double at = p.cursor;
    for (Item* item : p.selectedItems())
        if (splitItem(*item, at)) p.select(item->selected, false);
}

bool continues(const Item& left, const Item& right) {
    const Take* a = left.active();
    const Take* b = right.active();
    return a && b && a->source == b->source && a->playRate == b->playRate &&
           close(left.end(), right.position) &&
           close(a->startOffs + left.length * a->playRate, b->startOffs);
}

void healSelected(Host& h, ReaProject* proj, int) {
    Project& p = P(proj);
    for (auto& t : p.tracks) {
        for (size_t i = 0; i + 1 < t->items.size();) {
            Item& left = *t->items[i];
            Item& right = *t->items[i + 1];
            if (!(left.selected && right.selected && continues(left, right))) {
                ++i;
                continue;
            }
            Take* a = left.active();
            for (const StretchMarker& m : right.active()->stretchMarkers)
                a->stretchMarkers.push_back({m.pos + left.length, m.srcPos});
            left.length += right.length;
            left.fadeOut = right.fadeOut;
            left.fadeOutAuto = right.fadeOutAuto;
            h.model->kill(&right); // raises the count
        }
    }
}

template <class F> void eachSelectedTake(Project& p, F&& f) {
    for (Item* item : p.selectedItems())
        if (Take* t = item->active()) f(*t);
}

void addMarkerIfHeld(Item& item, double at) {
    Take* t = item.active();
    if (t && item.position <= at && at <= item.end())
        addStretchMarker(*t, at - item.position, at - item.position);
}

} // namespace

void registerItemCommands(Host& h) {
    auto& fx = h.commandEffects;
    fx[40061] = splitSelectedAtTimeSelection;
    fx[40759] = splitSelectedAtCursor;
    fx[40116] = healSelected;
    fx[40652] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        eachSelectedTake(p, [&](Take& t) { p.store(t.playRate, 1.0); });
    };
    fx[40653] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        eachSelectedTake(p, [&](Take& t) { p.store(t.pitch, 0.0); });
    };
    fx[41844] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        eachSelectedTake(p, [&](Take& t) {
            if (t.stretchMarkers.empty()) return;
            t.stretchMarkers.clear();
            p.changed();
        });
    };
    fx[41193] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        for (Item* item : p.selectedItems()) {
            p.store(item->fadeIn, 0.0);
            p.store(item->fadeOut, 0.0);
        }
    };
    fx[41842] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        for (Item* item : p.selectedItems())
            addMarkerIfHeld(*item, p.cursor);
    };
    fx[41843] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        if (!p.timeSelection.exists()) return;
        for (Item* item : p.selectedItems()) {
            addMarkerIfHeld(*item, p.timeSelection.start);
            addMarkerIfHeld(*item, p.timeSelection.end);
        }
    };
    fx[42398] = [](Host&, ReaProject* proj, int) { pasteClipboard(P(proj)); };
}

} // namespace sim
