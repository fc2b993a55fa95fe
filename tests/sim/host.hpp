// The simulated REAPER host: loads the built plug-in the way REAPER does and serves the host
// functions it imports, recording what the plug-in asks of the host.
//
// One Host is current at a time; the C entry points the plug-in calls reach it through
// Host::current(). Anything the plug-in does that REAPER would silently accept but that
// signals a fault (an unknown name, an unimplemented function, an unbalanced refresh guard,
// the console line of an action stopped by an exception) is recorded in `failures`; the test
// fixture asserts that list is empty.
#pragma once
#include "reaper/types.hpp"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace sim {

struct Model;
struct Project;
namespace imgui {
class StandIn;
}

struct Call {
    std::string name;
    std::string args;
};

struct MessageBoxRecord {
    std::string text;
    std::string title;
    int type;
};

struct CustomAction {
    int command;
    int section;
    std::string id;
    std::string name;
};

struct Registration {
    std::string key;
    void* what;
};

// A menu of the host's menu layer; menu handles are pointers to these.
struct Menu {
    struct Item {
        unsigned int flags; // as inserted, without the by-position flag
        uintptr_t id;       // command number, or the submenu's handle
        std::string label;
        Menu* submenu;
    };
    std::vector<Item> items;
    bool owned = false; // inserted into another menu
};

struct ItemSnapshot {
    MediaItem* item;
    double position, length, fadeIn, fadeOut;
};

// Built-in command run through Main_OnCommand(Ex), with the state the plug-in had set up.
// The snapshot is taken before the command's effect, and only while calls are logged.
struct CommandRun {
    int command;
    int flag;
    ReaProject* proj;
    int uiRefreshDepth;
    int undoDepth = 0;
    double cursor = 0.0;
    double timeStart = 0.0, timeEnd = 0.0;
    double loopStart = 0.0, loopEnd = 0.0;
    int playState = 0;
    double playPosition = 0.0;
    std::vector<ItemSnapshot> selectedItems;
    std::vector<MediaTrack*> selectedTracks;
    std::vector<std::string> razor; // per track, in track order
};

class Host {
  public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host& current();

    // ---- set before load
    int version = kReaperPluginVersion;
    bool nullLookup = false;
    bool nullMenuLookup = false;      // the menu-layer entry gets no lookup, as on macOS
    bool menuLayerInGetFunc = false;  // GetFunc also answers the menu layer's three names
    std::set<std::string> withheld;   // names the lookup answers with null
    std::set<std::string> refusedIds; // custom_action registrations answered with 0
    std::string pluginPath;           // defaults to the built plug-in

    // ---- loading
    // Loads a fresh copy of the plug-in and calls its entry points. Returns the entry's result.
    int load();
    // The two halves of load(): map a fresh copy (and call its menu-layer entry), then call
    // ReaperPluginEntry with this host's info record.
    bool loadCopy();
    int callEntry();
    // Calls ReaperPluginEntry again with a null record (REAPER's unload call).
    int unload();
    // A new host process: registrations, console and logs are gone, the plug-in must be loaded
    // again (a fresh copy), ExtState keeps only what was persisted.
    void restart();
    bool loaded() const {
        return entry_ != nullptr;
    }
    reaper_plugin_info_t infoRecord();

    // ---- the function lookup
    void* lookup(const char* name);
    std::vector<std::string> lookups; // names asked for, in order

    // ---- registrations
    std::vector<Registration> registrations;  // every plugin_register call, in order
    std::vector<HookCommand2Fn> commandHooks; // "hookcommand2"
    std::vector<HookCommandFn> commandHooks1; // "hookcommand"
    std::vector<ToggleActionFn> toggleCallbacks;
    std::vector<HookCustomMenuFn> menuHooks;
    std::vector<TimerFn> timers;
    std::vector<CustomAction> actions;
    int commandFor(const std::string& id) const; // 0 when not registered
    const CustomAction* actionFor(const std::string& id) const;

    // ---- running things the way REAPER does
    // Runs a command as a key, a menu item or the action list would: the "hookcommand2" hooks
    // in turn until one takes it, then the "hookcommand" hooks (flag 0) if none did. REAPER
    // passes val 63 for a plain trigger; relative MIDI/mousewheel triggers set their own.
    bool runCommand(int command, int val = 63, int valhw = -1, int relmode = 0);
    bool runAction(const std::string& id, int val = 63);
    // Runs a command as a step of a user's custom action: like Main_OnCommand (flag 0), only
    // the "hookcommand" hooks see it, and a command none of them takes runs as a built-in.
    bool runAsCustomAction(int command);
    bool runAsCustomAction(const std::string& id);
    // What Main_OnCommand(Ex) does: the "hookcommand" hooks, then the built-in. proj null is
    // the current tab; a deleted or foreign project fails the test and runs nothing.
    bool mainOnCommand(int command, int flag, ReaProject* project);
    int toggleState(int command); // what REAPER shows as the check mark
    int toggleState(const std::string& id) {
        return toggleState(commandFor(id));
    }
    void tick(int times = 1); // one host timer call: runs a snapshot of the timer list
    int timerCount(TimerFn fn) const;

    // Built-in commands: each run is logged (while logCalls is on); an installed effect runs
    // on it, given the project it acts on (never null). registerCommands installs the effects
    // the plug-in relies on; a test may replace or erase any of them.
    std::vector<CommandRun> commandRuns;
    std::map<int, std::function<void(Host&, ReaProject*, int flag)>> commandEffects;
    std::map<int, int> builtinToggles; // built-in toggle states; absent = -1
    void runBuiltin(int command, int flag, ReaProject* project, Project& target);

    // ---- timecode (time mode 5): one project setting drives the texts and
    // "PROJECT_DROP_FRAME_DISPLAY" (0: 30 fps, 1: 29.97 drop frame, 2: 29.97 non-drop)
    struct Timecode {
        double fps = 30.0;
        int dropFrameDisplay = 0;
        double offset = 0.0; // project time offset, added when formatting
        bool dropFrame() const {
            return dropFrameDisplay == 1 && fps > 29.96 && fps < 29.98;
        }
    } timecode;
    void setFrameRate(double fps, bool dropFrame);
    std::string formatTimecode(double seconds) const;
    // Seconds of a mode-5 text (offset subtracted when withOffset); false when it doesn't read.
    bool parseTimecode(const char* text, bool withOffset, double* seconds) const;

    // ---- ExtState
    struct ExtValue {
        std::unique_ptr<std::string> value; // replaced on every write
        bool persist;
    };
    std::map<std::pair<std::string, std::string>, ExtValue> extState;
    std::map<std::pair<std::string, std::string>, std::string> persistedExtState;
    void setExt(const std::string& section, const std::string& key, const std::string& value,
                bool persist = true);
    const std::string* ext(const std::string& section, const std::string& key) const;

    // ---- what the user sees
    std::string console;
    std::vector<MessageBoxRecord> messageBoxes;
    std::string stderrText; // bytes written to fd 2 while the plug-in ran
    bool captureStderr = true;
    // ---- the menu layer (fns_menu.cpp); a test may fill the Extensions menu before load
    Menu extensionsMenu;
    std::vector<std::unique_ptr<Menu>> menus; // every menu CreatePopupMenu made
    std::vector<std::string> menuLookups;     // names the menu-layer entry's lookup was asked
    // The menu (the Extensions menu by default) as text, one entry a line, two blanks deeper
    // per submenu: "Label = VX_ID" with the check mark REAPER draws through the toggle callback
    // ("[x] ", "[ ] ") for a command with a state, "---" for a separator, "Label >" for a
    // submenu; any flag beyond these shows as "{flags 0x..}".
    std::string menuText() {
        return menuText(extensionsMenu, 0);
    }
    std::string menuText(const Menu& menu, int depth = 0);
    // Opens the Extensions menu (the hooks hear flag 1) and clicks the command item at a path
    // of labels from it: runs its command as REAPER does for a menu click. A path that leads
    // nowhere fails the test.
    bool chooseMenuItem(const std::vector<std::string>& path);
    // REAPER's "hookcustommenu" calls for a menu id and flag (1: the menu is about to show).
    void callMenuHooks(const char* menuId, HMENU menu, int flag);
    Menu* menuOf(HMENU handle, const char* fn); // null (and a failure) when not the layer's

    // ---- the call log and balance checks
    bool logCalls = true;
    std::vector<Call> calls;
    void logCall(const char* name, std::string args = {});
    std::vector<std::string> callNames() const;
    int uiRefreshDepth = 0;
    int undoDepth = 0;
    std::vector<std::string> failures;
    void fail(std::string what);

    // Project model hooks for later growth: preparations run before every action/tick, extra
    // balance checks after it.
    std::vector<std::function<void(Host&)>> preparations;
    std::vector<std::function<void(Host&)>> balanceChecks;

    // Registered implementations by name (everything else is served as a failing stub).
    std::unordered_map<std::string, void*> impls;

    // ---- ReaImGui as plugin_getapi serves it (imgui/standin.hpp); replaced by restart()
    std::unique_ptr<imgui::StandIn> imgui;

    // ---- the project model (project.hpp); replaced by restart()
    std::unique_ptr<Model> model;
    Project& project(); // the current tab
    void snapshot(CommandRun& run, const Project& p) const;

  private:
    void prepare();
    void checkBalance(const char* after);
    void* handle_ = nullptr;
    int (*entry_)(HINSTANCE, reaper_plugin_info_t*) = nullptr;
    int captureDepth_ = 0;
    int savedStderr_ = -1;
    int captureFd_ = -1;
    friend class StderrScope;
};

// Captures fd 2 into host.stderrText while the plug-in runs; nests.
class StderrScope {
  public:
    explicit StderrScope(Host& h);
    ~StderrScope();

  private:
    Host& h_;
};

// The menu layer's functions by name (null for any other name).
bool isMenuLayerName(const char* name);
void* menuLayerFunction(const char* name);

// Implementation registration for the sim's own source files.
void registerCore(Host& h);
void registerTracks(Host& h);        // tracks, track parameters, razor-edit texts
void registerItems(Host& h);         // items, takes, sources
void registerTransport(Host& h);     // cursor, time selection, loop, play state
void registerUndo(Host& h);          // undo blocks, the state change count
void registerProjectInfo(Host& h);   // config vars, input box, mouse
void registerCommands(Host& h);      // the built-in commands' effects
void registerItemCommands(Host& h);  // splits, heal, resets, stretch markers, paste
void registerTrackCommands(Host& h); // tracks, heights: commands_tracks.cpp
void registerTimecode(Host& h);
void registerMedia(Host& h);              // sources from real audio files, colours
void registerFx(Host& h);                 // FX chains of tracks and takes, FX windows, the focus
void registerProjects(Host& h);           // tabs, saving, playback, SWS config variables
void registerProjectCommands(Host& h);    // the commands the project actions run
void registerNavigation(Host& h);         // project length, scrolling, track visibility
void registerNavigationCommands(Host& h); // zoom, cursor to the selected items' end
void registerExport(Host& h);             // render settings, markers, track chunks, InsertMedia
void registerExportCommands(Host& h);     // copy, new tab, subproject render, close
void registerEnvelopes(Host& h);          // envelopes, item chunks, last touched FX
void registerEnvelopeCommands(Host& h);   // the commands that show or create envelopes
void registerGrid(Host& h);               // ApplyNudge over the project grid
void registerNudgeCommands(Host& h);      // the cut of razor contents, the grid nudge's option

} // namespace sim
