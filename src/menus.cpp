#include "menus.hpp"

namespace menus {

CreatePopupMenuFn CreatePopupMenu = nullptr;
GetMenuItemCountFn GetMenuItemCount = nullptr;
SWELL_InsertMenuFn SWELL_InsertMenu = nullptr;

// The "Vostrel" submenu is not built yet: the hook is installed and does nothing.
void menuHook(const char*, HMENU, int) {}

} // namespace menus

// REAPER's menu layer calls this at load with its own function lookup (reason 1 = attach).
extern "C" __attribute__((visibility("default"))) int SWELL_dllMain(HINSTANCE, unsigned int reason,
                                                                    void* lookup) {
    if (reason == 1 && lookup) {
        auto get = reinterpret_cast<void* (*)(const char*)>(lookup);
        menus::CreatePopupMenu = reinterpret_cast<menus::CreatePopupMenuFn>(get("CreatePopupMenu"));
        menus::GetMenuItemCount =
            reinterpret_cast<menus::GetMenuItemCountFn>(get("GetMenuItemCount"));
        menus::SWELL_InsertMenu =
            reinterpret_cast<menus::SWELL_InsertMenuFn>(get("SWELL_InsertMenu"));
    }
    return 1;
}
