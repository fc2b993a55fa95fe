// Razor edits on a small project: the items that cross the areas' edges split there, then the
// passage inside each area reversed in place (items mirrored, fades swapped, takes reversed).
#include "demo.hpp"

#include "project.hpp"

#include <cstdio>

namespace demo {
namespace {

sim::Item& add(sim::Track& t, double pos, double len, const char* name, double in, double out) {
    sim::Item& it = t.addItem(pos, len, name);
    it.addTake(name);
    it.fadeIn = in;
    it.fadeOut = out;
    return it;
}

} // namespace

void razorReverse(sim::Host& host) {
    sim::Project& p = host.project();
    sim::Track& dialog = p.addTrack("Dialog");
    sim::Track& music = p.addTrack("Music");
    sim::Track& fx = p.addTrack("FX");
    add(dialog, 0.0, 2.0, "line 1", 0.1, 0.3);
    add(dialog, 2.5, 2.5, "line 2", 0.2, 0.5);
    add(music, 0.0, 8.0, "bed", 0.5, 1.0);
    add(fx, 3.0, 0.5, "hit", 0.0, 0.25);
    // A drag over Music's media lane and its volume lane stores two areas with the same times;
    // only the media lane's chooses items.
    dialog.setRazor("1 4 \"\" 0 1");
    music.setRazor("2 6 \"\" 0 0.5,2 6 \"{6D1F0A52-3C4B-4E8D-9A70-2B5C8E1D4F36}\" 0.5 1");
    fx.setRazor("2 6 \"\" 0 1");
    p.sortItems();
    host.tick();
    const size_t undoBefore = p.undo.size();
    show(host, "a small project with razor edits: Dialog 1-4 s, Music and FX 2-6 s");

    host.runAction("VX_RAZORSPLIT");
    show(host, "Razor Edit: Split Items that cross Edges: every item crossing an area's edge is "
               "split there; the envelope area splits nothing");

    host.runAction("VX_REVERSE");
    show(host, "Item: Positional Reverse Time, Razor, or Edit Selection: inside each area the "
               "parts are mirrored (\"hit\" at 3-3.5 s moves to 4.5-5 s), their fades swapped "
               "and their takes reversed");
    std::printf("   undo points of this section:");
    for (size_t i = undoBefore; i < p.undo.size(); ++i)
        std::printf(" \"%s\"", p.undo[i].name.c_str());
    std::printf(" (the reverse at razor edits makes none of its own: REAPER's take reverse, "
                "command 41051, makes it)\n");

    // Leave the project empty for the sections that follow.
    while (!p.tracks.empty())
        host.model->kill(p.tracks.back().get());
}

} // namespace demo
