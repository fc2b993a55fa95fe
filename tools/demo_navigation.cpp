// Edit-cursor navigation on a small project: a TAB walk over item and fade edges with the
// cursor printed at each step, back with Shift-TAB into a razor edit, and a smart zoom.
#include "demo.hpp"

#include "arrange_view.hpp"
#include "arrangement.hpp"
#include "project.hpp"

#include <cstdio>

namespace demo {

void navigation(sim::Host& host) {
    sim::Project& p = host.project();
    const size_t undoBefore = p.undo.size();
    sim::Track& dialog = p.addTrack("Dialog");
    sim::Track& music = p.addTrack("Music");
    sim::Item& line = dialog.addItem(1.0, 2.0, "line 1");
    line.fadeIn = 0.25;
    line.fadeOut = 0.5;
    dialog.addItem(4.5, 1.5, "line 2");
    music.addItem(0.0, 8.0, "bed"); // unselected track: only its end, the project end, counts
    dialog.selected = true;
    p.sortItems();
    p.cursor = 0.0;
    std::printf("-- a small project, Dialog selected, the edit cursor at 0\n%s",
                sim::arrangement(host).c_str());

    std::printf("-- Navigation: Move Edit Cursor Right to Next Item or Transient (if enabled), "
                "pressed eight times\n  ");
    for (int i = 0; i < 8; ++i) {
        host.runAction("VX_TABRIGHT");
        std::printf(" %.3f", p.cursor);
    }
    std::printf("\n   (fade-in end, fade-out start and item ends stop the cursor; at the "
                "project end it stays)\n");

    std::printf("-- Navigation: Move Edit Cursor Left to Next Item or Transient and Add Razor "
                "Edit, pressed three times from 6.000\n  ");
    p.cursor = 6.0;
    for (int i = 0; i < 3; ++i) {
        host.runAction("VX_SHIFTTABLEFT");
        std::printf(" %.3f", p.cursor);
    }
    std::printf("\n%s", sim::arrangement(host).c_str());

    const sim::View& v = host.model->view;
    std::printf("-- Navigation: Smart Horizontal Zoom In: view %.2f to %.2f s", v.start,
                sim::viewEnd(v));
    host.runAction("VX_ZOOMIN");
    std::printf(" becomes %.2f to %.2f s around the razor edit's start; the cursor stays at "
                "%.3f\n",
                v.start, sim::viewEnd(v), p.cursor);
    std::printf("   undo points made by these actions: %zu\n", p.undo.size() - undoBefore);

    // Leave the project empty for the sections that follow.
    while (!p.tracks.empty())
        host.model->kill(p.tracks.back().get());
    p.cursor = 0;
    p.timeSelection = {};
    host.model->view = {};
}

} // namespace demo
