// Built-in commands of the grid nudge: the cut of razor-edit contents (40699) and the state of
// the "trim content behind media items" option (41117), which REAPER always reports. 41121 is
// only logged; the paste (42398) is the clipboard's (clipboard.hpp).
//
// Host choices for 40699: on every track it cuts the parts of the unlocked items that lie
// inside the track's track-level areas (the items are split at the area edges) and clears
// every razor edit. The clipboard gets them with their tracks counted from the first track
// with an area and their starts from the earliest start of all areas, envelope areas
// included. Envelope points are not modelled, so an envelope area only says where the cut
// begins. Without razor edits it cuts the selected items, as REAPER's cut does.
#include "host.hpp"
#include "project.hpp"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace sim {
namespace {

Project& P(ReaProject* proj) {
    return *reinterpret_cast<Project*>(proj);
}

struct Area {
    double start, end;
    bool trackLevel;
};

// A track's areas as REAPER holds them (see razorAsReaperWrites).
std::vector<Area> areasOf(const Track& t) {
    std::vector<Area> out;
    std::stringstream text(razorAsReaperWrites(*t.razor));
    for (std::string one; std::getline(text, one, ',');) {
        std::istringstream fields(one);
        Area a{};
        std::string guid;
        if (!(fields >> a.start >> a.end >> guid)) continue;
        a.trackLevel = guid == "\"\"";
        out.push_back(a);
    }
    return out;
}

// Moves a piece to the clipboard: a copy there, the item gone from the project.
void take(Project& p, Item& piece, int firstTrack, double origin) {
    Model& m = *p.host->model;
    m.clipboard.copy(piece, p.indexOf(piece.track) - firstTrack, piece.position - origin);
    m.kill(&piece);
}

void cutSelectedItems(Project& p) {
    const auto sel = p.selectedItems();
    if (sel.empty()) return;
    double origin = DBL_MAX;
    int first = INT_MAX;
    for (Item* it : sel) {
        origin = std::min(origin, it->position);
        first = std::min(first, p.indexOf(it->track));
    }
    p.host->model->clipboard = {};
    for (Item* it : sel)
        take(p, *it, first, origin);
}

void cutRazorContents(Host& h, ReaProject* proj, int) {
    Project& p = P(proj);
    double origin = DBL_MAX;
    int first = INT_MAX;
    std::vector<std::pair<Track*, Area>> areas;
    for (size_t i = 0; i < p.tracks.size(); ++i)
        for (const Area& a : areasOf(*p.tracks[i])) {
            origin = std::min(origin, a.start);
            first = std::min(first, static_cast<int>(i));
            areas.emplace_back(p.tracks[i].get(), a);
        }
    if (areas.empty()) {
        cutSelectedItems(p);
        return;
    }
    h.model->clipboard = {};
    for (auto& [track, a] : areas) {
        if (!a.trackLevel) continue;
        std::vector<Item*> inside; // collected first: the splits below add items
        for (const auto& it : track->items)
            if (!it->locked() && it->position < a.end && it->end() > a.start)
                inside.push_back(it.get());
        for (Item* it : inside) {
            splitItem(*it, a.end);
            Item* piece = it;
            if (Item* right = splitItem(*it, a.start)) piece = right;
            take(p, *piece, first, origin);
        }
    }
    for (const auto& t : p.tracks)
        t->setRazor("");
}

} // namespace

void registerNudgeCommands(Host& h) {
    h.builtinToggles.emplace(41117, 0);
    h.commandEffects[40699] = cutRazorContents;
}

} // namespace sim
