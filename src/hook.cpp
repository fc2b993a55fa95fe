#include "hook.hpp"

#include "actions.hpp"
#include "modules/kit/settings.hpp"
#include "reaper/api.hpp"

#include <type_traits>

namespace vx_main {
namespace {
int g_lastActionValue = 64;

// Both command hooks run our commands through here; false hands the command back to the host.
bool runOwnCommand(int command, int val) {
    // 0 is REAPER's "no command": a refused registration gets it, and so does a script that
    // looks up an unknown name and runs the answer. It never runs one of ours.
    if (command == 0) return false;
    actions::Action* a = actions::find(command);
    if (!a) return false;
    actions::guard(a->id, [&] {
        g_lastActionValue = val;
        if (a->toggle.present) {
            const bool wasOn = a->toggle.value;
            a->toggle.value = !wasOn;
            modules::kit::storeSetting(a->id, wasOn ? "off" : "on");
        }
        if (a->timer.present && a->timer.value) {
            const bool on = a->toggle.present && a->toggle.value;
            reaper::plugin_register(on ? "timer" : "-timer", reinterpret_cast<void*>(a->handler));
            return;
        }
        reaper::PreventUIRefresh(1);
        a->handler(); // guarded: never throws
        reaper::UpdateTimeline();
        reaper::PreventUIRefresh(-1);
    });
    // Ours even when it stopped early: handing it on could run it a second time.
    return true;
}
} // namespace

int lastActionValue() {
    return g_lastActionValue;
}

bool commandHook(KbdSectionInfo*, int command, int val, int, int, HWND) {
    return runOwnCommand(command, val);
}

bool fallbackCommandHook(int command, int) {
    // This hook carries no value; 63 is what a plain trigger passes.
    return runOwnCommand(command, 63);
}

static_assert(std::is_same_v<decltype(&commandHook), HookCommand2Fn>);
static_assert(std::is_same_v<decltype(&fallbackCommandHook), HookCommandFn>);
static_assert(std::is_same_v<decltype(&ToggleActionCallback), ToggleActionFn>);

int ToggleActionCallback(int command) {
    const actions::Action* a = actions::find(command);
    if (!a || !a->toggle.present) return -1;
    return a->toggle.value ? 1 : 0;
}

} // namespace vx_main
