#pragma once
#include "reaper/types.hpp"

#include <cstdint>

namespace menus {

// The host's menu layer, bound through the menu-layer entry when the library loads.
using CreatePopupMenuFn = HMENU (*)();
using GetMenuItemCountFn = int (*)(HMENU);
using SWELL_InsertMenuFn = int (*)(HMENU, int, unsigned int, uintptr_t, const char*);
extern CreatePopupMenuFn CreatePopupMenu;
extern GetMenuItemCountFn GetMenuItemCount;
extern SWELL_InsertMenuFn SWELL_InsertMenu;

void menuHook(const char* menuidstr, HMENU menu, int flag);

} // namespace menus
