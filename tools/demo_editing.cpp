// Editing actions on a small project: smart fade, a volume nudge, and razor edits that the
// link routines follow.
#include "demo.hpp"

#include "arrangement.hpp"
#include "project.hpp"

#include <cmath>
#include <cstdio>

namespace demo {

void show(sim::Host& host, const char* what) {
    std::printf("-- %s\n%s", what, sim::arrangement(host).c_str());
}

void editing(sim::Host& host) {
    sim::Project& p = host.project();
    // A copy of the whole map, put back at the end so that later sections do not see the fade
    // lengths set here.
    const auto config = host.model->configVars;
    host.model->configVars["deffadelen"] = 0.05;       // default fade length
    host.model->configVars["defsplitxfadelen"] = 0.02; // default crossfade length
    sim::Track& dialog = p.addTrack("Dialog");
    sim::Track& music = p.addTrack("Music");
    sim::Track& fx = p.addTrack("FX");
    // The first tuple gives the list its type, which the braced entries then take. Take 1 ends at
    // 2.0 and take 2 starts at 1.8, a 0.2 s overlap. Take 2 ends at 4.0, which leaves a 0.01 s gap
    // before take 3.
    for (auto [pos, len, name] :
         {std::tuple{0.0, 2.0, "take 1"}, {1.8, 2.2, "take 2"}, {4.01, 1.99, "take 3"}})
        dialog.addItem(pos, len, name).selected = true;
    sim::Item& bed = music.addItem(0.0, 6.0, "bed");
    bed.fadeIn = 0.5; // a fade the user made: smart fade keeps it
    bed.selected = true;
    fx.addItem(2.5, 1.0, "whoosh");
    p.sortItems();
    host.tick();
    show(host, "a small project, four items selected");

    host.runAction("VX_SMARTFADE");
    show(host, "Item: Smart Fade Selected Items or Time/Razor Selection (default fade 0.05 s, "
               "crossfade 0.02 s): a crossfade over the overlap, the crossfade length before "
               "the 0.01 s gap, the fade-in the user made kept");

    // Leaves "bed" as the only selected item, so the nudges are shown on it alone.
    for (auto& it : dialog.items)
        it->selected = false;
    // The answer has to be queued before the action that opens the input box.
    host.model->userInputs.push_back({true, "2"});
    host.runAction("VX_SETVOLNUDGE");
    host.runAction("VX_NUDGEVOLUP");
    host.runAction("VX_NUDGEVOLUP");
    // back() needs the box to have been opened at least once. The volume is an amplitude: 1.585
    // prints as +4.00 dB.
    std::printf("-- Options: Set Volume Nudge Amount in dB (box showed \"%s\", typed \"2\"), then "
                "Item: Nudge Item Volume Up twice\n   \"bed\" is now at %+.2f dB; undo history:",
                host.model->userInputsCalls.back().initial.c_str(), 20 * std::log10(bed.vol));
    for (const auto& u : p.undo)
        std::printf(" \"%s\"", u.name.c_str());
    std::printf("\n");

    // With no item selected any more, the razor edits are the only thing the links can follow.
    bed.selected = false;
    host.runAction("VX_LINKRAZOR2TIMESEL");
    host.runAction("VX_LINKTRACKEDIT");
    dialog.setRazor("1.5 2.5 \"\" 0 1");
    fx.setRazor("2 3.5 \"\" 0 1");
    // The links act on a tick, so the razor edits must be in place before it and the printout
    // after it.
    host.tick();
    show(host, "razor edits drawn on Dialog and FX, with \"Options: Link Time Selection to Razor "
               "or Item Selection\" and \"Options: Link Track and Edit Selection\" on: the time "
               "selection and the track selection follow on the next tick");
    host.runAction("VX_LINKRAZOR2TIMESEL");
    host.runAction("VX_LINKTRACKEDIT");

    // Leave the project empty for the sections that follow.
    while (!p.tracks.empty())
        host.model->kill(p.tracks.back().get());
    // The loop above ends because kill takes each track off the project's list. The references to
    // tracks and items made earlier are dead from here on.
    p.cursor = 0;
    p.timeSelection = {};
    host.model->configVars = config;
}

} // namespace demo
