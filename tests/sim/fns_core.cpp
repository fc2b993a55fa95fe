// Registration, commands, ExtState, console and message boxes, refresh guards.
#include "fns.hpp"
#include "imgui/standin.hpp"

#include <string_view>

namespace sim {
namespace {

// The key decides how info is read: a callback for the hook, toggle and timer keys, a
// custom_action_register_t for custom_action. The result is 1, except that custom_action answers
// the new command id, or 0 when the action is refused.
int plugin_register(const char* name, void* info) {
    Host& h = H();
    const std::string key = name ? name : "";
    // Under every other key info is no such record, so rec stays null there and the log line below
    // does not read an idStr through it.
    auto* rec = key == "custom_action" ? static_cast<custom_action_register_t*>(info) : nullptr;
    if (h.logCalls)
        h.logCall("plugin_register", rec && rec->idStr ? argsOf(name, rec->idStr) : argsOf(name));
    // Recorded before the key is examined, so removals, refused actions and unknown keys show up
    // in the list as well.
    h.registrations.push_back({key, info});
    if (key == "hookcommand2") {
        h.commandHooks.push_back(reinterpret_cast<HookCommand2Fn>(info));
    } else if (key == "hookcommand") {
        h.commandHooks1.push_back(reinterpret_cast<HookCommandFn>(info));
    } else if (key == "toggleaction") {
        h.toggleCallbacks.push_back(reinterpret_cast<ToggleActionFn>(info));
    } else if (key == "hookcustommenu") {
        h.menuHooks.push_back(reinterpret_cast<HookCustomMenuFn>(info));
    } else if (key == "timer") {
        h.timers.push_back(reinterpret_cast<TimerFn>(info));
    } else if (key == "-timer") {
        auto fn = reinterpret_cast<TimerFn>(info);
        // Only the first match goes, so a timer registered twice keeps running once, and removing
        // one that is not in the list changes nothing. The loop has to stop after erase, which
        // invalidates the iterator.
        for (auto it = h.timers.begin(); it != h.timers.end(); ++it)
            if (*it == fn) {
                h.timers.erase(it);
                break;
            }
    } else if (key == "custom_action") {
        if (!rec || !rec->idStr || !rec->name) {
            h.fail("custom_action registered without an id or a name");
            return 0;
        }
        // REAPER refuses an id that is already registered, by this plug-in or another.
        if (h.refusedIds.count(rec->idStr) || h.actionFor(rec->idStr)) return 0;
        // Ids count up from the size of the list: the first action gets 50000, the third 50002.
        // They stay unique only as long as entries are not erased from actions.
        const int command = 50000 + static_cast<int>(h.actions.size());
        h.actions.push_back({command, rec->uniqueSectionId, rec->idStr, rec->name});
        return command;
    } else {
        h.fail("plugin_register with an unknown key: " + key);
    }
    return 1;
}

void* plugin_getapi(const char* name) {
    SIM_LOG(H(), "plugin_getapi", name);
    return imgui::of(H()).entryPoint(name);
}

int NamedCommandLookup(const char* command_name) {
    Host& h = H();
    SIM_LOG(h, "NamedCommandLookup", command_name);
    // The leading underscore marks a named command and is cut off before the search: "_MY_ACTION"
    // asks commandFor for "MY_ACTION". A name without it answers 0 and does not fail the test.
    if (!command_name || command_name[0] != '_') return 0;
    return h.commandFor(command_name + 1);
}

bool AddExtensionsMainMenu() {
    Host& h = H();
    SIM_LOG(h, "AddExtensionsMainMenu");
    // The loop runs over a copy of the hooks, because a hook that registers another one would grow
    // menuHooks and invalidate the iteration. A hook added that way is first called the next time.
    for (HookCustomMenuFn hook : std::vector<HookCustomMenuFn>(h.menuHooks))
        hook("Main extensions", reinterpret_cast<HMENU>(&h.extensionsMenu), 0);
    return true;
}

void Main_OnCommand(int command, int flag) {
    SIM_LOG(H(), "Main_OnCommand", command, flag);
    H().mainOnCommand(command, flag, nullptr);
}

void Main_OnCommandEx(int command, int flag, ReaProject* proj) {
    SIM_LOG(H(), "Main_OnCommandEx", command, flag, proj);
    H().mainOnCommand(command, flag, proj);
}

int toggleOf(int command) {
    Host& h = H();
    // The state from toggleState comes first, and -1 means that it has none. A 0 (off) found there
    // therefore wins over an entry for the same command in builtinToggles; -1 comes back when
    // neither side knows the command.
    if (const int s = h.toggleState(command); s != -1) return s;
    auto it = h.builtinToggles.find(command);
    return it == h.builtinToggles.end() ? -1 : it->second;
}

int GetToggleCommandState(int command_id) {
    SIM_LOG(H(), "GetToggleCommandState", command_id);
    return toggleOf(command_id);
}

int GetToggleCommandState2(KbdSectionInfo* section, int command_id) {
    SIM_LOG(H(), "GetToggleCommandState2", section, command_id);
    // The failure does not end the call: the main section's state is still answered. The same
    // holds for the Ex variant.
    if (section) H().fail("GetToggleCommandState2 with a section other than the main one");
    return toggleOf(command_id);
}

int GetToggleCommandStateEx(int section_id, int command_id) {
    SIM_LOG(H(), "GetToggleCommandStateEx", section_id, command_id);
    if (section_id != 0) H().fail("GetToggleCommandStateEx with a section other than 0");
    return toggleOf(command_id);
}

bool checkExtArgs(const char* fn, const char* section, const char* key) {
    // The pointers are tested before their first characters, so a null argument ends in the
    // failure below and is not dereferenced. The three ExtState functions call this before they
    // touch the store.
    if (section && key && section[0] && key[0]) return true;
    H().fail(std::string(fn) + " without a section or a key");
    return false;
}

const char* GetExtState(const char* section, const char* key) {
    Host& h = H();
    SIM_LOG(h, "GetExtState", section, key);
    if (!checkExtArgs("GetExtState", section, key)) return "";
    const std::string* v = h.ext(section, key);
    // The pointer leads into the string that ext() found, so a caller should copy the text before
    // it sets the same key again. A missing key and a stored empty text look alike here;
    // HasExtState tells them apart.
    return v ? v->c_str() : "";
}

void SetExtState(const char* section, const char* key, const char* value, bool persist) {
    Host& h = H();
    SIM_LOG(h, "SetExtState", section, key, value, persist);
    if (!checkExtArgs("SetExtState", section, key)) return;
    h.setExt(section, key, value ? value : "", persist);
}

bool HasExtState(const char* section, const char* key) {
    Host& h = H();
    SIM_LOG(h, "HasExtState", section, key);
    if (!checkExtArgs("HasExtState", section, key)) return false;
    return h.ext(section, key) != nullptr;
}

// The line an action's guard writes when an exception stopped the action: a fault of the
// plug-in, so it fails the test (one that throws on purpose expects the failure and clears it).
bool isGuardLine(std::string_view line) {
    constexpr std::string_view head = "Vostrel: action ";
    // A line shorter than the head gives a shorter substr, which compares unequal. The action's
    // name between head and ending is not checked, but the final newline is required.
    if (line.substr(0, head.size()) != head) return false;
    return line.ends_with(" failed (unexpected error)\n") ||
           line.ends_with(" failed (out of memory)\n");
}

void ShowConsoleMsg(const char* msg) {
    Host& h = H();
    SIM_LOG(h, "ShowConsoleMsg", msg);
    if (!msg) return;
    h.console += msg;
    // The console already holds the text when the check runs. A guard line ends in a newline, so
    // it is not empty and size() - 1 cuts just that newline from the failure message.
    if (const std::string_view line = msg; isGuardLine(line))
        h.fail("an exception stopped an action: " + std::string(line.substr(0, line.size() - 1)));
}

int ShowMessageBox(const char* msg, const char* title, int type) {
    Host& h = H();
    SIM_LOG(h, "ShowMessageBox", msg, title, type);
    // The box is only recorded and the answer does not depend on type, so a yes/no box gets 1 as
    // well.
    h.messageBoxes.push_back({msg ? msg : "", title ? title : "", type});
    return 1; // IDOK
}

void PreventUIRefresh(int prevent_count) {
    Host& h = H();
    SIM_LOG(h, "PreventUIRefresh", prevent_count);
    // The depth is the running sum of the counts: 1, -1, -1 ends at -1 and fails. It is not reset
    // to 0, so later calls keep failing until the sum is back at 0 or above.
    h.uiRefreshDepth += prevent_count;
    if (h.uiRefreshDepth < 0) h.fail("PreventUIRefresh went below zero");
}

void UpdateTimeline() {
    SIM_LOG(H(), "UpdateTimeline");
}
void UpdateArrange() {
    SIM_LOG(H(), "UpdateArrange");
}

} // namespace

// Each function goes into impls under its own identifier, so renaming one changes the name it is
// found by. toggleOf, checkExtArgs and isGuardLine are helpers and stay out of the table.
void registerCore(Host& h) {
    SIM_REGISTER(h, plugin_register);
    SIM_REGISTER(h, plugin_getapi);
    SIM_REGISTER(h, NamedCommandLookup);
    SIM_REGISTER(h, AddExtensionsMainMenu);
    SIM_REGISTER(h, Main_OnCommand);
    SIM_REGISTER(h, Main_OnCommandEx);
    SIM_REGISTER(h, GetToggleCommandState);
    SIM_REGISTER(h, GetToggleCommandState2);
    SIM_REGISTER(h, GetToggleCommandStateEx);
    SIM_REGISTER(h, GetExtState);
    SIM_REGISTER(h, SetExtState);
    SIM_REGISTER(h, HasExtState);
    SIM_REGISTER(h, ShowConsoleMsg);
    SIM_REGISTER(h, ShowMessageBox);
    SIM_REGISTER(h, PreventUIRefresh);
    SIM_REGISTER(h, UpdateTimeline);
    SIM_REGISTER(h, UpdateArrange);
}

} // namespace sim
