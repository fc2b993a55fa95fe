// The host's menu layer (CreatePopupMenu, GetMenuItemCount, SWELL_InsertMenu), served to the
// plug-in through its menu-layer entry, the menu tree as text, and choosing a menu item.
#include "fns.hpp"
#include "menus.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <type_traits>

namespace sim {
namespace {

// The menu layer's insert flags.
constexpr unsigned int kByPosition = 0x400;
// The flags are bits of one word and may be combined. Insertion strips only the by-position bit
// and stores the rest with the item, so the menu text can show them.
constexpr unsigned int kSeparator = 0x800;
constexpr unsigned int kPopup = 0x10;

// The handle is the address of the Menu object. The host's list owns that object through a
// unique_ptr, so the handle stays good while the list grows.
HMENU CreatePopupMenu() {
    Host& h = H();
    h.menus.push_back(std::make_unique<Menu>());
    return reinterpret_cast<HMENU>(h.menus.back().get());
}

int GetMenuItemCount(HMENU hMenu) {
    Menu* m = H().menuOf(hMenu, "GetMenuItemCount");
    return m ? static_cast<int>(m->items.size()) : 0;
}

void SWELL_InsertMenu(HMENU menu, int pos, unsigned int flag, uintptr_t idx, const char* str) {
    Host& h = H();
    Menu* m = h.menuOf(menu, "SWELL_InsertMenu");
    if (!m) return;
    if (!(flag & kByPosition)) {
        // The layer would take pos as a command id to insert before: never what is meant here.
        h.fail("SWELL_InsertMenu without the by-position flag");
        return;
    }
    Menu* sub = nullptr;
    // With the popup flag, idx carries the handle of the submenu, not a command id.
    if (flag & kPopup) {
        sub = h.menuOf(reinterpret_cast<HMENU>(idx), "SWELL_InsertMenu (submenu)");
        if (!sub) return;
        // A menu can hang in one place only, and one that held itself would make menuText recurse
        // without end. The extensions menu is the root, so it is recognised by address.
        if (sub->owned || sub == m || sub == &h.extensionsMenu) {
            h.fail("SWELL_InsertMenu of a submenu that already has a place");
            return;
        }
        sub->owned = true; // the menu now belongs to its parent
    }
    if (!str && !(flag & kSeparator)) {
        h.fail("SWELL_InsertMenu of an item without a label");
        return;
    }
    auto& items = m->items;
    // A negative or too large pos appends: with 3 items, -1 and 7 both give 3, while 1 inserts
    // before the second item.
    const std::size_t at =
        pos < 0 || static_cast<std::size_t>(pos) > items.size() ? items.size() : pos;
    // The layer keeps its own copy of the label.
    items.insert(items.begin() + at, Menu::Item{flag & ~kByPosition, idx, str ? str : "", sub});
}

// Null for an unknown name is what isMenuLayerName tests for. The pointers leave here untyped, so
// only the assertions below tie their signatures to the plug-in's.
void* menuFunction(const char* name) {
    if (!name) return nullptr;
    const std::string_view n = name;
    if (n == "CreatePopupMenu") return reinterpret_cast<void*>(&CreatePopupMenu);
    if (n == "GetMenuItemCount") return reinterpret_cast<void*>(&GetMenuItemCount);
    if (n == "SWELL_InsertMenu") return reinterpret_cast<void*>(&SWELL_InsertMenu);
    return nullptr;
}

// The plug-in's declarations and the sim's functions must agree exactly.
static_assert(std::is_same_v<decltype(&CreatePopupMenu), menus::CreatePopupMenuFn>);
static_assert(std::is_same_v<decltype(&GetMenuItemCount), menus::GetMenuItemCountFn>);
static_assert(std::is_same_v<decltype(&SWELL_InsertMenu), menus::SWELL_InsertMenuFn>);

std::string hex(unsigned int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

} // namespace

bool isMenuLayerName(const char* name) {
    return menuFunction(name) != nullptr;
}

void* menuLayerFunction(const char* name) {
    return menuFunction(name);
}

// The address is compared with the known menus before anything is read through it, so a stale or
// foreign handle ends in a failed test and null.
Menu* Host::menuOf(HMENU handle, const char* fn) {
    auto* m = reinterpret_cast<Menu*>(handle);
    if (m && m == &extensionsMenu) return m;
    if (m && std::any_of(menus.begin(), menus.end(), [m](const auto& p) { return p.get() == m; }))
        return m;
    fail(std::string(fn) + " with a menu handle the menu layer never made");
    return nullptr;
}

void Host::callMenuHooks(const char* menuId, HMENU menu, int flag) {
    StderrScope capture(*this);
    // The loop runs over a copy, so a hook that adds or removes hooks does not disturb it.
    for (HookCustomMenuFn hook : std::vector<HookCustomMenuFn>(menuHooks))
        hook(menuId, menu, flag);
}

std::string Host::menuText(const Menu& menu, int depth) {
    std::string out;
    const std::string indent(2 * depth, ' ');
    for (const Menu::Item& it : menu.items) {
        out += indent;
        // Bits that the text already expresses are taken out of extra, and the remainder is
        // printed. Flags 0x810 give a separator line ending in "{flags 0x10}".
        unsigned int extra = it.flags;
        if (it.flags & kSeparator) {
            out += "---";
            extra &= ~kSeparator;
            if (!it.label.empty()) out += " \"" + it.label + "\"";
            if (it.id) out += " = " + std::to_string(it.id);
        } else if (it.flags & kPopup) {
            out += it.label + " >";
            extra &= ~kPopup;
        } else {
            // The check mark REAPER draws for a command with a toggle state.
            const int command = static_cast<int>(it.id);
            // Id 0 is not looked up, and a negative state means no toggle, so neither gets a mark.
            const int state = it.id ? toggleState(command) : -1;
            if (state >= 0) out += state ? "[x] " : "[ ] ";
            out += it.label + " = ";
            const CustomAction* a = nullptr;
            // A registered action is shown by its id string, which keeps its line independent of
            // the command number it was given.
            for (const CustomAction& c : actions)
                if (static_cast<uintptr_t>(c.command) == it.id) a = &c;
            out += a ? a->id : std::to_string(it.id);
        }
        if (extra) out += " {flags " + hex(extra) + "}";
        out += "\n";
        if (it.submenu) out += menuText(*it.submenu, depth + 1);
    }
    return out;
}

bool Host::chooseMenuItem(const std::vector<std::string>& path) {
    std::string shown;
    for (const std::string& p : path)
        shown += (shown.empty() ? "" : " > ") + p;
    // Opening the menu: REAPER tells the hooks it is about to show.
    callMenuHooks("Main extensions", reinterpret_cast<HMENU>(&extensionsMenu), 1);
    const Menu* menu = &extensionsMenu;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Menu::Item* found = nullptr;
        for (const Menu::Item& it : menu->items)
            if (!(it.flags & kSeparator) && it.label == path[i]) {
                // The search goes on after the first match, so that an ambiguous label fails
                // instead of picking one silently.
                if (found) {
                    fail("two menu entries labelled " + path[i] + " in " + shown);
                    return false;
                }
                found = &it;
            }
        const bool last = i + 1 == path.size();
        // Each step but the last must be a submenu, and the last must be a plain command: "Tools >
        // Split" fails if Split opens a menu.
        if (!found || (last ? found->submenu != nullptr : found->submenu == nullptr)) {
            fail("no menu item " + shown);
            return false;
        }
        if (last) return runCommand(static_cast<int>(found->id));
        menu = found->submenu;
    }
    // Reached only with an empty path, because the last step of any other path returns inside the
    // loop.
    fail("no menu item chosen: empty path");
    return false;
}

} // namespace sim
