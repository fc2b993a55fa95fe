// The "Vostrel" submenu under REAPER's Extensions menu, the about box, and the binding of the
// host's menu layer that the submenu is built with.
#pragma once
#include "reaper/types.hpp"

#include <cstdint>

namespace menus {

// The menu layer's own signatures (SWELL_InsertMenu returns nothing).
using CreatePopupMenuFn = HMENU (*)();
using GetMenuItemCountFn = int (*)(HMENU hMenu);
using SWELL_InsertMenuFn = void (*)(HMENU menu, int pos, unsigned int flag, uintptr_t idx,
                                    const char* str);
extern CreatePopupMenuFn CreatePopupMenu;
extern GetMenuItemCountFn GetMenuItemCount;
extern SWELL_InsertMenuFn SWELL_InsertMenu;

using MenuLookupFn = void* (*)(const char* name);

// Binds the three menu functions from a lookup, all or none; false leaves them unbound.
bool bindMenuLayer(MenuLookupFn lookup);
bool menuLayerBound();
// At entry time, when the menu-layer entry bound nothing (macOS passes it no lookup): the
// application's own menu-layer lookup where the platform has one, then the host's GetFunc.
void bindMenuLayerFromHost(MenuLookupFn getFunc);

void menuHook(const char* menuidstr, HMENU menu, int flag);

} // namespace menus
