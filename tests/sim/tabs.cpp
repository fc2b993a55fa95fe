/*
 * Writes a tab out as a small text file and closes tabs without freeing their projects. saveTab
 * settles the path first and clears the dirty flag only once the stream has closed without error.
 * closeTab takes the tab's handles out of Model::live, then moves the project into Tabs::closed,
 * so its memory outlives those handles.
 */
#include "tabs.hpp"

#include "host.hpp"
#include "project.hpp"

#include <algorithm>
#include <fstream>

namespace sim {

bool saveTab(Model& m, Project& p) {
    Host& h = *m.host;
    if (p.tab.path.empty()) {
        if (m.tabs.saveFolder.empty()) {
            h.fail("a tab that was never saved was saved, but the test set no Tabs::saveFolder");
            return false;
        }
        const std::string& folder = m.tabs.saveFolder;
        p.tab.path = folder + (folder.back() == '/' ? "" : "/") + "untitled-" +
                     std::to_string(++m.tabs.untitled) + ".RPP";
    }
    std::ofstream out(p.tab.path, std::ios::trunc);
    out << "<REAPER_PROJECT\n";
    for (const auto& t : p.tracks) {
        out << "  <TRACK\n    NAME \"" << t->name << "\"\n";
        for (const auto& it : t->items)
            out << "    <ITEM\n      POSITION " << it->position << "\n      LENGTH " << it->length
                << "\n    >\n";
        out << "  >\n";
    }
    out << ">\n";
    // Closed before the check, so that a failed final flush shows in the stream state too.
    out.close();
    if (!out) {
        h.fail("cannot write the project file " + p.tab.path);
        return false;
    }
    p.dirty = false;
    ++p.tab.saves;
    return true;
}

void closeTab(Model& m, Project& p) {
    auto it = std::find_if(m.projects.begin(), m.projects.end(),
                           [&](const auto& q) { return q.get() == &p; });
    if (it == m.projects.end()) return;
    m.live.erase(&p);
    m.live.erase(p.master.get());
    for (const auto& t : p.tracks) {
        m.live.erase(t.get());
        for (const auto& item : t->items) {
            m.live.erase(item.get());
            for (const auto& take : item->takes)
                m.live.erase(take.get());
        }
    }
    // Taken before erase invalidates the iterator. Closing the last of three tabs gives min(2, 1)
    // = 1, the tab before it.
    const size_t at = static_cast<size_t>(it - m.projects.begin());
    m.tabs.closed.push_back({std::move(*it), p.dirty});
    m.projects.erase(it);
    // Must come before the next line, where size() - 1 would wrap on an empty list.
    if (m.projects.empty()) m.addProject();
    if (m.current == &p) m.current = m.projects[std::min(at, m.projects.size() - 1)].get();
}

} // namespace sim
