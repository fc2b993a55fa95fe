// Built-in commands of the navigation actions: horizontal zoom out (1011) and in (1012), and
// the edit cursor to the end of the selected items (41174). The zoom's rules are in
// arrange_view.hpp.
#include "arrange_view.hpp"
#include "host.hpp"
#include "project.hpp"

#include <algorithm>

namespace sim {
namespace {

Project& P(ReaProject* proj) {
    return *reinterpret_cast<Project*>(proj);
}

void zoom(Host& h, ReaProject* proj, double factor) {
    const Project& p = P(proj);
    zoomView(h.model->view, factor, p.playState ? p.playPosition : p.cursor);
}

} // namespace

void registerNavigationCommands(Host& h) {
    auto& fx = h.commandEffects;
    fx[1011] = [](Host& h, ReaProject* proj, int) { zoom(h, proj, 1.0 / kZoomStep); };
    fx[1012] = [](Host& h, ReaProject* proj, int) { zoom(h, proj, kZoomStep); };
    fx[41174] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        const auto sel = p.selectedItems();
        if (sel.empty()) return;
        double e = 0.0;
        for (const Item* it : sel)
            e = std::max(e, it->end());
        p.moveCursor(e);
    };
}

} // namespace sim
