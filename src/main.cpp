// The entry point REAPER calls when it loads (and unloads) the extension.
#include "actions.hpp"
#include "hook.hpp"
#include "imgui/binding.hpp"
#include "menus.hpp"
#include "reaper/api.hpp"

#include <cstdlib>
#include <cstring>

#ifndef VOSTREL_DEVELOPER_LOGIN
#define VOSTREL_DEVELOPER_LOGIN ""
#endif

namespace vx_main {
namespace {
bool g_gateComputed = false;
bool g_gateOpen = false;

bool developerGate() {
    if (!g_gateComputed) {
        const char* user = std::getenv("USER");
        constexpr const char* login = VOSTREL_DEVELOPER_LOGIN;
        // An empty login would match an empty USER: never let it open the gate.
        g_gateOpen = user && login[0] != '\0' && std::strcmp(user, login) == 0;
        g_gateComputed = true;
    }
    return g_gateOpen;
}

void registerInline(actions::ActionList list) {
    for (int i = 0; i < list.count; ++i)
        actions::registerStep(list.rows[i]);
}

int entry(reaper_plugin_info_t* rec) {
    if (!rec) return 0;
    if (!reaper::init(rec)) return 0;
    reaper::plugin_register("hookcommand2", reinterpret_cast<void*>(&commandHook));
    reaper::plugin_register("hookcommand", reinterpret_cast<void*>(&fallbackCommandHook));
    reaper::plugin_register("toggleaction", reinterpret_cast<void*>(&ToggleActionCallback));
    imgui::plugin_getapi = reaper::plugin_getapi;
    reaper::plugin_register("timer", reinterpret_cast<void*>(&imgui::deferredInit));
    registerActions(actions::groupA());
    registerInline(actions::groupB());
    registerActions(actions::groupC());
    if (developerGate()) registerInline(actions::groupD());
    menus::bindMenuLayerFromHost(rec->GetFunc);
    reaper::plugin_register("hookcustommenu", reinterpret_cast<void*>(&menus::menuHook));
    reaper::AddExtensionsMainMenu();
    return 1;
}
} // namespace
} // namespace vx_main

extern "C" __attribute__((visibility("default"))) int ReaperPluginEntry(HINSTANCE,
                                                                        reaper_plugin_info_t* rec) {
    try {
        return vx_main::entry(rec);
    } catch (...) {
        // Only a failed allocation can get here; the host then treats the load as failed.
        return 0;
    }
}
