// CONFORM on a small project: time inserted over the time selection on every track, then
// removed again over a razor area on one track.
#include "demo.hpp"

#include "project.hpp"

#include <cstdio>

namespace demo {

void tracks(sim::Host& host) {
    sim::Project& p = host.project();
    sim::Track& dialog = p.addTrack("Dialog");
    sim::Track& music = p.addTrack("Music");
    sim::Track& fx = p.addTrack("FX");
    dialog.addItem(0.0, 2.0, "line 1");
    dialog.addItem(2.5, 2.0, "line 2");
    dialog.addItem(5.0, 1.5, "line 3");
    music.addItem(0.0, 7.0, "bed");
    fx.addItem(1.0, 1.0, "whoosh");
    fx.addItem(5.5, 0.5, "door").lock = 1; // locked: CONFORM never moves it
    p.sortItems();
    p.timeSelection = {3.0, 4.0};
    const size_t undoBefore = p.undo.size();
    host.tick();
    show(host, "a small project with a time selection 3-4 s; \"door\" is locked");

    host.runAction("VX_CONFORMinsert");
    show(host, "Track: CONFORM - Insert Time Selection on ALL tracks or Razor edits: 1 s "
               "inserted at 3 s on every track, items across 3 s split, later items 1 s later, "
               "the locked item where it was");

    p.timeSelection = {};
    dialog.setRazor("3 4 \"\" 0 1");
    host.runAction("VX_CONFORMremove");
    show(host, "a razor area 3-4 s on Dialog and no time selection, then Track: CONFORM - "
               "Remove Time Selection on ALL tracks or Razor edits: only Dialog loses the "
               "second it had gained");
    std::printf("   undo points:");
    for (size_t i = undoBefore; i < p.undo.size(); ++i)
        std::printf(" \"%s\"", p.undo[i].name.c_str());
    std::printf("\n");

    // Leave the project empty for the sections that follow.
    while (!p.tracks.empty())
        host.model->kill(p.tracks.back().get());
    p.timeSelection = {};
}

} // namespace demo
