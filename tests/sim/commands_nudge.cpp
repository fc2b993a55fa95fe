// Built-in commands of the grid nudge: the cut of razor-edit contents (40699), the paste at
// the edit cursor (42398), and the state of the "trim content behind media items" option
// (41117), which REAPER always reports. 41121 is only logged.
//
// Host choices:
// - 40699 cuts, on every track, the parts of its unlocked items that lie inside its
//   track-level areas (the items are split at the area edges), keeps them with their place
//   after the earliest start of all areas, envelope areas included, and clears every razor
//   edit. Envelope points are not modelled, so an envelope area only sets where the cut
//   begins. Without razor edits it cuts the selected items, as REAPER's cut does.
// - 42398 pastes what was cut with the earliest start at the edit cursor, each piece on the
//   track it came from (REAPER pastes onto the last touched track, which a razor cut leaves
//   on the track it began at); the pasted items become the selection. A piece whose track
//   was deleted is dropped. The clipboard stays for the next paste.
#include "host.hpp"
#include "project.hpp"

#include <algorithm>
#include <cfloat>
#include <cstdio>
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

// Everything of an item but its track, place, selection and takes.
void copyFields(const Item& from, Item& to) {
    to.label = from.label;
    to.length = from.length;
    to.vol = from.vol;
    to.fadeIn = from.fadeIn;
    to.fadeOut = from.fadeOut;
    to.fadeInAuto = from.fadeInAuto;
    to.fadeOutAuto = from.fadeOutAuto;
    to.fadeInDir = from.fadeInDir;
    to.fadeOutDir = from.fadeOutDir;
    to.fadeInShape = from.fadeInShape;
    to.fadeOutShape = from.fadeOutShape;
    to.mute = from.mute;
    to.lock = from.lock;
    to.loopSrc = from.loopSrc;
    to.snapOffset = from.snapOffset;
    to.activeTake = from.activeTake;
}

// Copies of from's takes on to; live handles when the model is given.
void copyTakes(const Item& from, Item& to, Model* live) {
    for (const auto& t : from.takes) {
        auto nt = std::make_unique<Take>(*t);
        nt->item = &to;
        if (live) live->add(nt.get(), Kind::Take);
        to.takes.push_back(std::move(nt));
    }
}

void take(Project& p, Item& piece, double origin) {
    Model& m = *p.host->model;
    auto copy = std::make_unique<Item>();
    copyFields(piece, *copy);
    copyTakes(piece, *copy, nullptr);
    m.clipboard.pieces.push_back({piece.track, piece.position - origin, std::move(copy)});
    m.kill(&piece);
}

void cutRazorContents(Host& h, ReaProject* proj, int) {
    Project& p = P(proj);
    Model& m = *h.model;
    double origin = DBL_MAX;
    std::vector<std::pair<Track*, Area>> areas;
    for (const auto& t : p.tracks)
        for (const Area& a : areasOf(*t)) {
            origin = std::min(origin, a.start);
            areas.emplace_back(t.get(), a);
        }
    if (areas.empty()) {
        const auto sel = p.selectedItems();
        if (sel.empty()) return;
        m.clipboard = {};
        m.clipboard.filled = true;
        for (Item* it : sel)
            origin = std::min(origin, it->position);
        for (Item* it : sel)
            take(p, *it, origin);
        return;
    }
    m.clipboard = {};
    m.clipboard.filled = true;
    for (auto& [track, a] : areas) {
        if (!a.trackLevel) continue;
        std::vector<Item*> inside;
        for (const auto& it : track->items)
            if (!it->locked() && it->position < a.end && it->end() > a.start)
                inside.push_back(it.get());
        for (Item* it : inside) {
            splitItem(*it, a.end);
            Item* piece = it;
            if (Item* right = splitItem(*it, a.start)) piece = right;
            take(p, *piece, origin);
        }
    }
    for (const auto& t : p.tracks)
        t->setRazor("");
}

void paste(Host& h, ReaProject* proj, int) {
    Project& p = P(proj);
    Model& m = *h.model;
    if (!m.clipboard.filled) return;
    for (Item* it : p.allItems())
        p.select(it->selected, false);
    for (const auto& piece : m.clipboard.pieces) {
        if (!m.isLive(piece.track, Kind::Track) || piece.track->project != &p) continue;
        Item& n = piece.track->addItem(p.cursor + piece.offset, piece.item->length);
        copyFields(*piece.item, n);
        copyTakes(*piece.item, n, &m);
        p.select(n.selected, true);
        p.changed();
    }
}

} // namespace

void registerNudgeCommands(Host& h) {
    h.builtinToggles.emplace(41117, 0);
    h.commandEffects[40699] = cutRazorContents;
    h.commandEffects[42398] = paste;
}

} // namespace sim
