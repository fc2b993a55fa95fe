/*
 * Runs the plug-in inside a simulated host: it maps a private copy of the library, calls its entry
 * points, and answers its requests for host functions by name. The constructor makes the host
 * current and fills the table of implementations, because the C callbacks carry no context and
 * find the host through a global pointer. Commands and timer ticks follow one path: preparations,
 * the plug-in's hooks with stderr captured, then the balance checks. Faults met on the way are
 * collected as texts rather than thrown, so a run goes on after one.
 */
#include "host.hpp"

#include "handles.hpp"
#include "imgui/standin.hpp"
#include "project.hpp"
#include "reaper/api.hpp"
#include "stretch_markers.hpp"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <type_traits>
#include <unistd.h>

#ifndef VOSTREL_PLUGIN_PATH
#define VOSTREL_PLUGIN_PATH ""
#endif

namespace sim {
namespace {

// Set by the constructor and cleared by the destructor; current() aborts while it is null.
Host* g_current = nullptr;

// A host function the sim does not implement yet: calling it fails the test by name.
template <const char* Name, typename F> struct Stub;
// Takes the return and argument types out of the function pointer type, so the stub has the
// signature the caller expects and can be called through the real type.
template <const char* Name, typename R, typename... A> struct Stub<Name, R (*)(A...)> {
    static R call(A...) {
        Host::current().fail(std::string("host function not implemented by the sim: ") + Name);
        // A void function has nothing to return; the others answer a value-initialized result such
        // as 0 or null.
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

// A string literal cannot be a template argument, so each name gets a constexpr array that can.
// The same list is expanded again below to build the table.
#define X(kind, ret, name, params) constexpr char kName_##name[] = #name;
#include "reaper/functions.def"
#undef X

// Built on the first call and not destroyed at exit, so lookups made during static destruction
// still find it.
const std::unordered_map<std::string, void*>& stubs() {
    static const auto* m = new std::unordered_map<std::string, void*>{
#define X(kind, ret, name, params)                                                                 \
    {#name, reinterpret_cast<void*>(&Stub<kName_##name, reaper::fn::name>::call)},
#include "reaper/functions.def"
#undef X
    };
    return *m;
}

void* lookupThunk(const char* name) {
    return Host::current().lookup(name);
}

int registerThunk(const char* name, void* info) {
    // The info record's Register ends in the same implementation that a lookup of
    // "plugin_register" finds, so both routes act on the same host state.
    auto fn =
        reinterpret_cast<reaper::fn::plugin_register>(Host::current().impls.at("plugin_register"));
    return fn(name, info);
}

// The menu layer's own lookup, handed to the plug-in's menu-layer entry.
void* menuEntryLookup(const char* name) {
    Host& h = Host::current();
    // Logged before the checks, so refused and null names show up in the log too.
    h.menuLookups.emplace_back(name ? name : "(null)");
    if (!name || h.withheld.count(name)) return nullptr;
    return menuLayerFunction(name);
}

} // namespace

Host::Host() {
    if (g_current) std::abort(); // one host at a time
    // Has to come before the model and the registrations, so that code they run can already use
    // current().
    g_current = this;
    pluginPath = VOSTREL_PLUGIN_PATH;
    model = std::make_unique<Model>(this);
    registerCore(*this);
    registerTimecode(*this);
    registerTracks(*this);
    registerItems(*this);
    registerStretchMarkers(*this);
    registerTransport(*this);
    registerUndo(*this);
    registerProjectInfo(*this);
    registerCommands(*this);
    registerMedia(*this);
    registerGrid(*this);
    registerFx(*this);
    registerProjects(*this);
    registerNavigation(*this);
    registerExport(*this);
    registerEnvelopes(*this);
    registerRender(*this);
    imgui = std::make_unique<imgui::StandIn>(*this);
    balanceChecks.push_back([](Host& h) { h.imgui->checkBalance(); });
}

Host::~Host() {
    // The members are destroyed after this body, so their destructors must not call current().
    g_current = nullptr;
}

Project& Host::project() {
    return *model->current;
}

// Appends to the lists of the run, so it expects a fresh CommandRun.
void Host::snapshot(CommandRun& run, const Project& p) const {
    run.undoDepth = undoDepth;
    run.cursor = p.cursor;
    run.timeStart = p.timeSelection.start;
    run.timeEnd = p.timeSelection.end;
    run.loopStart = p.loop.start;
    run.loopEnd = p.loop.end;
    run.playState = p.playState;
    // When stopped (play state 0) the position reported is the edit cursor.
    run.playPosition = p.playState ? p.playPosition : p.cursor;
    for (Item* it : p.selectedItems())
        run.selectedItems.push_back(
            {it->handle(), it->position, it->length, it->fadeIn, it->fadeOut});
    for (Track* t : p.selectedTracks())
        run.selectedTracks.push_back(t->handle());
    for (const auto& t : p.tracks)
        run.razor.push_back(*t->razor);
}

Host& Host::current() {
    if (!g_current) std::abort();
    return *g_current;
}

void Host::fail(std::string what) {
    failures.push_back(std::move(what));
}

void Host::logCall(const char* name, std::string args) {
    if (logCalls) calls.push_back({name, std::move(args)});
}

std::vector<std::string> Host::callNames() const {
    std::vector<std::string> out;
    out.reserve(calls.size());
    for (const Call& c : calls)
        out.push_back(c.name);
    return out;
}

void* Host::lookup(const char* name) {
    lookups.emplace_back(name);
    // The order decides: a withheld name is null even if implemented, an implementation wins over
    // its stub, and a name found nowhere is a test failure.
    if (withheld.count(name)) return nullptr;
    if (auto it = impls.find(name); it != impls.end()) return it->second;
    if (auto it = stubs().find(name); it != stubs().end()) return it->second;
    // A probe for the menu layer is fair; REAPER's own table need not have it.
    if (isMenuLayerName(name)) return menuLayerInGetFunc ? menuLayerFunction(name) : nullptr;
    fail(std::string("lookup of a name REAPER does not have: ") + name);
    return nullptr;
}

reaper_plugin_info_t Host::infoRecord() {
    reaper_plugin_info_t rec{};
    rec.caller_version = version;
    rec.hwnd_main = nullptr;
    rec.Register = &registerThunk;
    rec.GetFunc = nullLookup ? nullptr : &lookupThunk;
    return rec;
}

int Host::load() {
    // A result of 0 means either that the copy could not be loaded or that the entry itself
    // answered 0.
    return loadCopy() ? callEntry() : 0;
}

bool Host::loadCopy() {
    namespace fs = std::filesystem;
    // A fresh copy of the file gives fresh process-wide state in the plug-in.
    char dir[] = "/tmp/vostrel-sim-XXXXXX";
    // mkdtemp writes the final name into its argument, which is why dir is a writable array.
    if (!mkdtemp(dir)) {
        fail("cannot make a temporary folder for the plug-in");
        return false;
    }
    const fs::path copy = fs::path(dir) / fs::path(pluginPath).filename();
    std::error_code ec;
    fs::copy_file(pluginPath, copy, ec);
    if (ec) {
        fail("cannot copy the plug-in from " + pluginPath + ": " + ec.message());
        return false;
    }
    // RTLD_LOCAL keeps the symbols of one copy from resolving against those of another that is
    // still mapped.
    handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The mapping outlives the deleted file. Removing the folder before the result is checked
    // leaves nothing behind when dlopen fails.
    fs::remove_all(dir, ec);
    if (!handle_) {
        fail(std::string("dlopen failed: ") + dlerror());
        return false;
    }
    auto swell =
        reinterpret_cast<int (*)(HINSTANCE, unsigned int, void*)>(dlsym(handle_, "SWELL_dllMain"));
    entry_ = reinterpret_cast<int (*)(HINSTANCE, reaper_plugin_info_t*)>(
        dlsym(handle_, "ReaperPluginEntry"));
    if (!entry_) {
        fail("the plug-in does not export ReaperPluginEntry");
        return false;
    }
    StderrScope capture(*this);
    // This entry is optional, unlike ReaperPluginEntry, and runs before it: callEntry() comes
    // after loadCopy() has returned.
    if (swell)
        swell(reinterpret_cast<HINSTANCE>(handle_), 1,
              nullMenuLookup ? nullptr : reinterpret_cast<void*>(&menuEntryLookup));
    return true;
}

int Host::callEntry() {
    if (!entry_) return 0;
    StderrScope capture(*this);
    // The record lives on this stack frame, so the pointer is valid for the duration of the entry
    // call and no longer.
    reaper_plugin_info_t rec = infoRecord();
    return entry_(reinterpret_cast<HINSTANCE>(handle_), &rec);
}

int Host::unload() {
    if (!entry_) return 0;
    StderrScope capture(*this);
    // Leaves entry_ and handle_ set, so loaded() still answers true until restart().
    return entry_(reinterpret_cast<HINSTANCE>(handle_), nullptr);
}

void Host::restart() {
    // The old copy stays mapped (it is linked nodelete); nothing of it is reachable any more.
    handle_ = nullptr;
    entry_ = nullptr;
    // What the plug-in registered or caused is dropped. Failures, implementations, command
    // effects, preparations, balance checks and the settings made before a load are kept.
    lookups.clear();
    registrations.clear();
    commandHooks.clear();
    commandHooks1.clear();
    toggleCallbacks.clear();
    menuHooks.clear();
    timers.clear();
    actions.clear();
    commandRuns.clear();
    console.clear();
    messageBoxes.clear();
    stderrText.clear();
    extensionsMenu = Menu{};
    menus.clear();
    menuLookups.clear();
    calls.clear();
    uiRefreshDepth = 0;
    undoDepth = 0;
    timecode = Timecode{};
    // Handles and pointers into the old model dangle from here on.
    model = std::make_unique<Model>(this);
    imgui = std::make_unique<imgui::StandIn>(*this);
    // Rebuilt from the persisted copy, so values written with persist false are gone.
    extState.clear();
    for (const auto& [k, v] : persistedExtState)
        extState[k] = ExtValue{std::make_unique<std::string>(v), true};
}

int Host::commandFor(const std::string& id) const {
    const CustomAction* a = actionFor(id);
    return a ? a->command : 0;
}

const CustomAction* Host::actionFor(const std::string& id) const {
    for (const CustomAction& a : actions)
        if (a.id == id) return &a;
    return nullptr;
}

namespace {
// The "hookcommand" hooks in turn until one takes the command (copies: a hook may register).
bool offerToHookcommand(Host& h, int command, int flag) {
    for (HookCommandFn hook : std::vector<HookCommandFn>(h.commandHooks1))
        if (hook(command, flag)) return true;
    return false;
}
} // namespace

bool Host::runCommand(int command, int val, int valhw, int relmode) {
    bool handled = false;
    prepare();
    {
        // The inner block ends the capture before the balance checks, so stderrText is complete
        // when they run.
        StderrScope capture(*this);
        for (HookCommand2Fn hook : std::vector<HookCommand2Fn>(commandHooks))
            if (hook(nullptr, command, val, valhw, relmode, nullptr)) {
                handled = true;
                break;
            }
        // False means that no hook of either kind took the command; no built-in runs on this path.
        if (!handled) handled = offerToHookcommand(*this, command, 0);
    }
    checkBalance("an action");
    return handled;
}

bool Host::runAsCustomAction(int command) {
    bool handled = false;
    prepare();
    {
        StderrScope capture(*this);
        handled = mainOnCommand(command, 0, nullptr);
    }
    checkBalance("a custom action");
    return handled;
}

bool Host::runAsCustomAction(const std::string& id) {
    const int command = commandFor(id);
    if (!command) {
        fail("no action registered with id " + id);
        return false;
    }
    return runAsCustomAction(command);
}

bool Host::mainOnCommand(int command, int flag, ReaProject* project) {
    Project* target = proj(project, "Main_OnCommandEx");
    // proj() has already recorded the failure.
    if (!target) return false;
    if (offerToHookcommand(*this, command, flag)) return true;
    runBuiltin(command, flag, project, *target);
    // True is kept for a command taken by a hook, so false is also the answer after a built-in
    // ran.
    return false;
}

void Host::runBuiltin(int command, int flag, ReaProject* project, Project& target) {
    if (logCalls) {
        CommandRun& run = commandRuns.emplace_back();
        run.command = command;
        run.flag = flag;
        // Logged as the caller passed it, so null stays null, while the effect below receives the
        // resolved project.
        run.proj = project;
        run.uiRefreshDepth = uiRefreshDepth;
        snapshot(run, target);
    }
    if (auto it = commandEffects.find(command); it != commandEffects.end())
        it->second(*this, target.handle(), flag);
}

bool Host::runAction(const std::string& id, int val) {
    const int command = commandFor(id);
    if (!command) {
        fail("no action registered with id " + id);
        return false;
    }
    return runCommand(command, val);
}

int Host::toggleState(int command) {
    // The first callback with an answer other than -1 decides; later ones are not asked.
    for (ToggleActionFn cb : toggleCallbacks) {
        const int s = cb(command);
        if (s != -1) return s;
    }
    return -1;
}

void Host::tick(int times) {
    for (int i = 0; i < times; ++i) {
        prepare();
        {
            StderrScope capture(*this);
            // Iterating over a copy lets a timer add or remove timers: one added now first runs on
            // the next tick.
            for (TimerFn t : std::vector<TimerFn>(timers))
                t();
        }
        imgui->endCycle(); // ReaImGui ends and draws the frames of this cycle
        checkBalance("a timer tick");
    }
}

int Host::timerCount(TimerFn fn) const {
    int n = 0;
    for (TimerFn t : timers)
        n += t == fn;
    return n;
}

void Host::prepare() {
    for (auto& p : preparations)
        p(*this);
}

void Host::checkBalance(const char* after) {
    if (uiRefreshDepth != 0) {
        fail(std::string("PreventUIRefresh left at ") + std::to_string(uiRefreshDepth) + " after " +
             after);
        // Reset after reporting, so one unbalanced call is not reported again after later actions.
        uiRefreshDepth = 0;
    }
    if (undoDepth != 0) {
        fail(std::string("undo block left open after ") + after);
        // Without the reset the next Undo_BeginBlock would count as nested and leave the baseline
        // of its block unset.
        undoDepth = 0;
        project().openInner.clear();
    }
    for (auto& check : balanceChecks)
        check(*this);
}

void Host::setExt(const std::string& section, const std::string& key, const std::string& value,
                  bool persist) {
    extState[{section, key}] = ExtValue{std::make_unique<std::string>(value), persist};
    // A write that does not persist also removes an older stored value, so a restart cannot bring
    // that one back.
    if (persist)
        persistedExtState[{section, key}] = value;
    else
        persistedExtState.erase({section, key});
}

const std::string* Host::ext(const std::string& section, const std::string& key) const {
    auto it = extState.find({section, key});
    // Null means the key is absent; a key set to an empty text gives a pointer to an empty string.
    return it == extState.end() ? nullptr : it->second.value.get();
}

StderrScope::StderrScope(Host& h) : h_(h) {
    // The depth goes up even when capture is off, to match the decrement in the destructor. Only
    // the outermost scope redirects.
    if (h_.captureDepth_++ > 0 || !h_.captureStderr) return;
    // Text buffered before the scope goes to the real stderr first, or it would land in the
    // capture.
    std::fflush(stderr);
    char path[] = "/tmp/vostrel-stderr-XXXXXX";
    h_.captureFd_ = mkstemp(path);
    if (h_.captureFd_ < 0) return;
    // The open descriptor keeps the file alive; it disappears when closed.
    unlink(path);
    h_.savedStderr_ = dup(2);
    dup2(h_.captureFd_, 2);
}

StderrScope::~StderrScope() {
    if (--h_.captureDepth_ > 0 || h_.captureFd_ < 0) return;
    std::fflush(stderr);
    dup2(h_.savedStderr_, 2);
    close(h_.savedStderr_);
    // Writes through fd 2 moved the offset the two descriptors share, so it goes back to the start
    // before reading.
    lseek(h_.captureFd_, 0, SEEK_SET);
    char buf[4096];
    for (ssize_t n; (n = read(h_.captureFd_, buf, sizeof buf)) > 0;)
        h_.stderrText.append(buf, n);
    close(h_.captureFd_);
    // Marks that nothing is redirected; a later scope with capture off relies on this in its
    // destructor.
    h_.captureFd_ = -1;
}

} // namespace sim
