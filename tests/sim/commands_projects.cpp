// Effects of the built-in commands that the project actions run: the Escape-key style
// clears and closing the other tabs.
//
// Host choices: 41679 (a toggle smart clear reads) turns its own state off when it runs;
// 40020 removes the time selection and the loop range; 42406 clears every track's razor
// edits; 41922 closes every tab but the current one (see tabs.hpp); 40004 (quit) and 42372,
// 40279 are only logged, so the test process never ends.
#include "host.hpp"
#include "project.hpp"
#include "tabs.hpp"

#include <vector>

namespace sim {
namespace {

Project& P(ReaProject* proj) {
    return *reinterpret_cast<Project*>(proj);
}

} // namespace

void registerProjectCommands(Host& h) {
    auto& fx = h.commandEffects;
    fx[41679] = [](Host& h, ReaProject*, int) { h.builtinToggles[41679] = 0; };
    fx[40020] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        for (Range* r : {&p.timeSelection, &p.loop}) {
            p.store(r->start, 0.0);
            p.store(r->end, 0.0);
        }
    };
    fx[42406] = [](Host&, ReaProject* proj, int) {
        for (auto& t : P(proj).tracks)
            t->setRazor("");
    };
    fx[41922] = [](Host& h, ReaProject* proj, int) {
        Model& m = *h.model;
        std::vector<Project*> others;
        for (auto& p : m.projects)
            if (p.get() != &P(proj)) others.push_back(p.get());
        for (Project* p : others)
            closeTab(m, *p);
    };
}

} // namespace sim
