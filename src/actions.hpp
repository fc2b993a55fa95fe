// Action records, the action table and the action map.
#pragma once
#include "reaper/types.hpp"

#include <new>
#include <string_view>

namespace actions {

struct OptBool {
    bool value;
    bool present;
};

struct Action {
    void (*handler)();
    const char* id;
    std::string_view description;
    OptBool toggle;
    OptBool timer;
    bool developer;
};

// One row of the action table: the record and its constant host registration record.
struct ActionDef {
    Action action;
    custom_action_register_t reg;
};

struct ActionList {
    const ActionDef* rows;
    int count;
};

// Group A (editing and options), B (windows and tools), C (Pro Tools commands), D (developer).
ActionList groupA();
ActionList groupB();
ActionList groupC();
ActionList groupD();

// The action map: host command number -> live copy of the action. Filled at start-up only.
Action* find(int command);

// Registers one action with the host and maps it under the returned command number.
int registerStep(const ActionDef& def);

// Puts a toggle's saved state back (and starts a background toggle's timer).
void restoreToggle(const ActionDef& def, int command);

// One console line saying that the action with this id stopped on an exception.
void reportStopped(const char* id, bool outOfMemory) noexcept;

// Runs f for the action with this id; an exception stops there with its console line and never
// reaches the host.
template <typename F> void guard(const char* id, F&& f) noexcept {
    try {
        f();
    } catch (const std::bad_alloc&) {
        reportStopped(id, true);
    } catch (...) {
        reportStopped(id, false);
    }
}

} // namespace actions

namespace vx_main {
// Registers a whole list in order, restoring each toggle right after its registration.
void registerActions(actions::ActionList list);
} // namespace vx_main
