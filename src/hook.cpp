#include "hook.hpp"

#include "actions.hpp"
#include "modules/kit/settings.hpp"
#include "reaper/api.hpp"

namespace vx_main {
namespace {
int g_lastActionValue = 64;
}

int lastActionValue() { return g_lastActionValue; }

bool commandHook(KbdSectionInfo*, int command, int val, int, int, HWND) {
    try {
        actions::Action* a = actions::find(command);
        if (!a) return false;
        g_lastActionValue = val;
        if (a->toggle.present) {
            const bool wasOn = a->toggle.value;
            a->toggle.value = !wasOn;
            modules::kit::storeSetting(a->id, wasOn ? "off" : "on");
        }
        if (a->timer.present && a->timer.value) {
            const bool on = a->toggle.present && a->toggle.value;
            reaper::plugin_register(on ? "timer" : "-timer", reinterpret_cast<void*>(a->handler));
            return true;
        }
        reaper::PreventUIRefresh(1);
        a->handler(); // guarded: never throws
        reaper::UpdateTimeline();
        reaper::PreventUIRefresh(-1);
        return true;
    } catch (...) {
        return false;
    }
}

int ToggleActionCallback(int command) {
    const actions::Action* a = actions::find(command);
    if (!a || !a->toggle.present) return -1;
    return a->toggle.value ? 1 : 0;
}

} // namespace vx_main
