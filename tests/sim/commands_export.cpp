// Effects of the built-in commands the export to a new project runs.
//
// Host choices, so tests know what they rely on:
// - 41383 copies into the host's clipboard (clipboard.hpp), replacing what it held: with
//   track-level razor areas in the tab, the part of each item inside each area (an item
//   cut by an area's edge is copied cut, its take's start offset moved on), tracks counted
//   from the first track with areas and times from the earliest area start; otherwise the
//   selected items whole, tracks counted from the first selected item's track, times from the
//   earliest selected start. Envelope areas copy nothing.
// - 41384 removes those same contents: the parts of items inside track-level areas (an item
//   cut by an edge is split there), then every area is cleared; without areas the selected
//   items are deleted.
// - 40859 opens a new empty tab at the end of the list and makes it current (see
//   ExportState::newTab for the faults a test can switch on).
// - 40860 closes the current tab (whatever tab the call names), as tabs.hpp closes one.
// - 42332 saves the tab (tabs.hpp) and writes its subproject: a silent WAV at the project's
//   path + "-PROX", with the master's channel count, the tab's "PROJECT_SRATE" (48000 when 0),
//   from the "=START" to the "=END" marker (both needed; else from 0 to the end of the last
//   item). ExportState can make it write no file or do nothing.
#include "audio_file.hpp"
#include "clipboard.hpp"
#include "host.hpp"
#include "project.hpp"
#include "tabs.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace sim {
namespace {

Project& P(ReaProject* proj) {
    return *reinterpret_cast<Project*>(proj);
}

struct Area {
    double start, end;
};

// The track-level areas of a track's text: five fields each (start end "guid" top bottom).
std::vector<Area> trackAreas(const Track& t) {
    const auto tok = razorFields(*t.razor);
    std::vector<Area> out;
    for (size_t i = 0; i + 2 < tok.size(); i += 5) {
        char* e1 = nullptr;
        char* e2 = nullptr;
        const double s = std::strtod(tok[i].c_str(), &e1);
        const double e = std::strtod(tok[i + 1].c_str(), &e2);
        if (*e1 || *e2 || tok[i + 2] != "\"\"" || !(s < e)) continue;
        out.push_back({s, e});
    }
    return out;
}

bool anyAreas(const Project& p) {
    return std::any_of(p.tracks.begin(), p.tracks.end(),
                       [](const auto& t) { return !trackAreas(*t).empty(); });
}

void copyContents(Project& p) {
    Clipboard& clip = p.host->model->clipboard;
    clip.items.clear();
    if (anyAreas(p)) {
        int first = -1;
        double earliest = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < p.tracks.size(); ++i)
            for (const Area& a : trackAreas(*p.tracks[i])) {
                if (first < 0) first = static_cast<int>(i);
                earliest = std::min(earliest, a.start);
            }
        for (size_t i = 0; i < p.tracks.size(); ++i)
            for (const Area& a : trackAreas(*p.tracks[i]))
                for (const auto& it : p.tracks[i]->items) {
                    if (!(it->position < a.end && it->end() > a.start)) continue;
                    const double from = std::max(it->position, a.start);
                    const double to = std::min(it->end(), a.end);
                    clip.copy(*it, static_cast<int>(i) - first, from - earliest);
                    Item& c = *clip.items.back().item;
                    for (auto& take : c.takes)
                        take->startOffs += (from - it->position) * take->playRate;
                    c.position = from;
                    c.length = to - from;
                }
        return;
    }
    const auto sel = p.selectedItems();
    if (sel.empty()) return;
    int first = std::numeric_limits<int>::max();
    double earliest = std::numeric_limits<double>::infinity();
    for (Item* it : sel) {
        first = std::min(first, p.indexOf(it->track));
        earliest = std::min(earliest, it->position);
    }
    for (Item* it : sel)
        clip.copy(*it, p.indexOf(it->track) - first, it->position - earliest);
}

void removeContents(Project& p) {
    Model& m = *p.host->model;
    if (!anyAreas(p)) {
        for (Item* it : p.selectedItems())
            m.kill(it);
        return;
    }
    for (auto& t : p.tracks) {
        for (const Area& a : trackAreas(*t)) {
            std::vector<Item*> hit;
            for (const auto& it : t->items)
                if (it->position < a.end && it->end() > a.start) hit.push_back(it.get());
            for (Item* it : hit) {
                Item* inside = it;
                if (inside->position < a.start) inside = splitItem(*inside, a.start);
                if (inside && inside->end() > a.end) splitItem(*inside, a.end);
                if (inside) m.kill(inside);
            }
        }
        t->setRazor("");
    }
}

void newTab(Host& h) {
    Model& m = *h.model;
    using N = ExportState::NewTab;
    const N mode = m.exportState.newTab;
    if (mode == N::Fails) return;
    Project& fresh = m.addProject();
    if (mode == N::AfterCurrent) {
        auto cur = std::find_if(m.projects.begin(), m.projects.end(),
                                [&](const auto& q) { return q.get() == m.current; });
        auto moved = std::move(m.projects.back());
        m.projects.pop_back();
        m.projects.insert(cur + 1, std::move(moved));
    }
    m.current = &fresh;
}

void renderSubproject(Host& h, Project& p) {
    Model& m = *h.model;
    if (m.exportState.subprojectSavesNothing) return;
    if (!saveTab(m, p) || m.exportState.subprojectWritesNothing) return;
    double from = 0.0, to = 0.0;
    const Marker* start = nullptr;
    const Marker* end = nullptr;
    for (const Marker& mk : p.settings.markers) {
        if (!mk.region && mk.name == "=START") start = &mk;
        if (!mk.region && mk.name == "=END") end = &mk;
    }
    if (start && end) {
        from = start->position;
        to = end->position;
    } else {
        to = p.length();
    }
    audio::Silence spec;
    const double rate = p.sampleRate;
    spec.sampleRate = rate > 0 ? static_cast<int>(rate) : 48000;
    spec.channels = static_cast<int>(p.master->nchan);
    spec.seconds = std::max(to - from, 0.0);
    if (!audio::writeSilence(p.tab.path + "-PROX", spec))
        h.fail("the subproject render could not write " + p.tab.path + "-PROX");
}

} // namespace

void registerExportCommands(Host& h) {
    auto& fx = h.commandEffects;
    fx[41383] = [](Host&, ReaProject* proj, int) { copyContents(P(proj)); };
    fx[41384] = [](Host&, ReaProject* proj, int) { removeContents(P(proj)); };
    fx[40859] = [](Host& h, ReaProject*, int) { newTab(h); };
    fx[40860] = [](Host& h, ReaProject*, int) { closeTab(*h.model, *h.model->current); };
    fx[42332] = [](Host& h, ReaProject* proj, int) { renderSubproject(h, P(proj)); };
}

} // namespace sim
