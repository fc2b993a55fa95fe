// Effects of REAPER's built-in commands that the plug-in reads back. Every other number is
// only logged (with its snapshot). A test can replace or erase any effect in
// host.commandEffects. An effect acts on the project it is given: Main_OnCommandEx's, or the
// current tab for Main_OnCommand.
//
// Host choices: 40630/40631 leave the cursor where it is without a time selection; 40509,
// 40510, 40511 and 40512 act on the selected items that contain the edit cursor; 40434 acts
// only while playing.
#include "host.hpp"
#include "project.hpp"

#include <algorithm>
#include <cfloat>

namespace sim {
namespace {

// The project a command acts on: the host resolved and checked it before the effect runs.
Project& P(ReaProject* proj) {
    return *reinterpret_cast<Project*>(proj);
}

void setToggle(Host& h, int command, int state) {
    h.builtinToggles[command] = state;
}

// The selected items that contain the edit cursor strictly inside them.
std::vector<Item*> itemsAtCursor(Project& p) {
    std::vector<Item*> out;
    for (Item* it : p.selectedItems())
        if (it->position < p.cursor && p.cursor < it->end()) out.push_back(it);
    return out;
}

} // namespace

void registerReverseCommands(Host& h); // commands_reverse.cpp

void registerCommands(Host& h) {
    registerNudgeCommands(h);
    registerProjectCommands(h);
    registerItemCommands(h);
    registerTrackCommands(h);
    registerReverseCommands(h);
    registerEnvelopeCommands(h);
    registerRenderCommands(h);
    registerExportCommands(h);
    // Toggles with a real state, off by default (move mode and its companion, smart clear's).
    for (int c : {40569, 42307, 41679})
        h.builtinToggles.emplace(c, 0);

    auto& fx = h.commandEffects;
    fx[40569] = [](Host& h, ReaProject*, int) { setToggle(h, 40569, 1); };
    fx[40570] = [](Host& h, ReaProject*, int) { setToggle(h, 40569, 0); };
    fx[42307] = [](Host& h, ReaProject*, int) {
        setToggle(h, 42307, h.builtinToggles[42307] == 1 ? 0 : 1);
    };
    // Edit cursor to the time selection's start / end.
    fx[40630] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        if (p.timeSelection.exists()) p.moveCursor(p.timeSelection.start);
    };
    fx[40631] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        if (p.timeSelection.exists()) p.moveCursor(p.timeSelection.end);
    };
    // Edit cursor to the play position (while playing) / to the mouse.
    fx[40434] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        if (p.playState) p.moveCursor(p.playPosition);
    };
    fx[40513] = [](Host& h, ReaProject* proj, int) { P(proj).moveCursor(h.model->mouseTime()); };
    fx[40514] = fx[40513];
    // The item under the mouse becomes the item selection.
    fx[40528] = [](Host& h, ReaProject* proj, int) {
        Item* hovered = h.model->itemAt(h.model->mouse.x, h.model->mouse.y);
        if (!hovered) return;
        Project& p = P(proj);
        for (Item* it : p.allItems())
            p.select(it->selected, it == hovered);
    };
    // Fade in / out of the selected items up to / from the edit cursor.
    fx[40509] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        for (Item* it : itemsAtCursor(p))
            p.store(it->fadeIn, p.cursor - it->position);
    };
    fx[40510] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        for (Item* it : itemsAtCursor(p))
            p.store(it->fadeOut, it->end() - p.cursor);
    };
    // Trim the left / right edge of the selected items to the edit cursor.
    fx[40511] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        for (Item* it : itemsAtCursor(p)) {
            const double cut = p.cursor - it->position;
            for (auto& t : it->takes)
                t->startOffs += cut * t->playRate;
            it->position = p.cursor;
            it->length -= cut;
            p.itemsMoved = true;
            p.changed();
        }
    };
    fx[40512] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        for (Item* it : itemsAtCursor(p))
            p.store(it->length, p.cursor - it->position);
    };
    // Time selection to the span of the selected items.
    fx[40290] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        const auto sel = p.selectedItems();
        if (sel.empty()) return;
        double s = DBL_MAX;
        double e = 0.0;
        for (Item* it : sel) {
            s = std::min(s, it->position);
            e = std::max(e, it->end());
        }
        p.store(p.timeSelection.start, s);
        p.store(p.timeSelection.end, e);
    };
    // Edit cursor to the start of the selected items.
    fx[41173] = [](Host&, ReaProject* proj, int) {
        Project& p = P(proj);
        const auto sel = p.selectedItems();
        if (sel.empty()) return;
        double s = DBL_MAX;
        for (Item* it : sel)
            s = std::min(s, it->position);
        p.moveCursor(s);
    };
    registerNavigationCommands(h);
}

} // namespace sim
