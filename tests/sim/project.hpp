// The simulated host's project model: tracks, items, takes and sources, the edit cursor, the
// time selection and the loop range, transport, the undo history and the state change count.
//
// Tests build a project with the helpers below and hand the handles to the plug-in; the host
// functions (fns_tracks.cpp, fns_items.cpp, fns_transport.cpp, fns_undo.cpp,
// fns_project_info.cpp) read and change the same objects. Handles are the objects'
// addresses; every one the plug-in passes in is checked against the live set, so a deleted
// or foreign handle fails the test. Deleted objects are kept (dead) until the model is reset,
// so a stale handle can never alias a new object.
//
// Host choices, so tests know what they rely on:
// - the state change count rises on every change of tracks, items, takes, razor edits, the
//   time selection and the loop range, and on every undo point; never on transport or mouse
//   changes; a write of the value already stored changes nothing;
// - how the selection and the edit cursor count depends on Model::countMode:
//   Net (the default): selection changes count by what they add up to: the count rises once
//   when the track and item selection differs from what it was at the last reading of the
//   count (or the end of the last action or tick), so deselecting and selecting the same
//   track again is no change; the edit cursor does not count;
//   EveryChange (as REAPER counts): every real change of a selection flag and every move of
//   the edit cursor raises the count at once;
// - new items have no automatic fades ("D_FADEINLEN_AUTO" = "D_FADEOUTLEN_AUTO" = -1);
// - a track's items are sorted by position before every action and timer tick starts and
//   again after it returns; while it runs they stay in the order they were added or split
//   (a test that moves items itself sets Project::itemsMoved so they are sorted);
// - with no time selection the time selection reads 0 and 0;
// - a parameter written through a Set*Info_Value function is stored in the type REAPER keeps
//   it in (see storedValue); fields a test sets itself are taken as they are;
// - razor-edit texts written through the host are kept verbatim unless Model::razorVerbatim
//   is off, when they are written back as REAPER writes them (see razorAsReaperWrites);
// - the master track's "P_NAME" reads empty.
#pragma once
#include "clipboard.hpp"
#include "envelopes.hpp"
#include "fx_chain.hpp"
#include "grid.hpp"
#include "project_settings.hpp"
#include "reaper/types.hpp"
#include "render.hpp"
#include "tabs.hpp"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sim {

class Host;
struct Project;
struct Track;
struct Item;

struct Source {
    std::string file;
    int channels = 2;
    double length = 0.0;
    int sampleRate = 48000;
    int bitsPerSample = 24;
    bool created = false;  // by PCM_Source_CreateFromFile, so the plug-in must place or free it
    bool attached = false; // a take owns it
    bool destroyed = false;
    bool offline = false; // made for a missing file: no channels, rate or length
    PCM_source* handle() {
        return reinterpret_cast<PCM_source*>(this);
    }
};

// A stretch marker: seconds from the item's start, and the source position it holds there.
struct StretchMarker {
    double pos = 0.0;
    double srcPos = 0.0;
};

struct Take {
    Item* item = nullptr;
    std::string name;
    Source* source = nullptr;
    double chanMode = 0.0;                     // I_CHANMODE
    double playRate = 1.0;                     // D_PLAYRATE
    double pitch = 0.0;                        // D_PITCH
    double startOffs = 0.0;                    // D_STARTOFFS
    bool reversed = false;                     // played backwards (41051 flips it)
    std::vector<StretchMarker> stretchMarkers; // by position (stretch_markers.hpp)
    std::vector<std::string> fx;               // plug-ins as "TYPE: name", in chain order
    EnvelopeSet envelopes;                     // envelopes.hpp
    MediaItem_Take* handle() {
        return reinterpret_cast<MediaItem_Take*>(this);
    }
};

struct Item {
    Track* track = nullptr;
    std::string label; // shown in the arrangement view; not a REAPER property
    double position = 0.0;
    double length = 0.0;
    double vol = 1.0;
    double fadeIn = 0.0;
    double fadeOut = 0.0;
    double fadeInAuto = -1.0;
    double fadeOutAuto = -1.0;
    double fadeInDir = 0.0;
    double fadeOutDir = 0.0;
    double fadeInShape = 0.0;
    double fadeOutShape = 0.0;
    double mute = 0.0;
    double lock = 0.0; // C_LOCK: bit 1 locks the item
    double loopSrc = 0.0;
    double snapOffset = 0.0;
    bool selected = false;
    std::vector<std::unique_ptr<Take>> takes;
    int activeTake = 0;

    double end() const {
        return position + length;
    }
    bool locked() const {
        return static_cast<int>(lock) & 1;
    }
    Take* active() const;
    Take& addTake(std::string name = {}, Source* source = nullptr);
    MediaItem* handle() {
        return reinterpret_cast<MediaItem*>(this);
    }
};

struct Track {
    Project* project = nullptr;
    std::string name;
    double folderDepth = 0.0; // I_FOLDERDEPTH: 1 opens a folder, -n closes n
    double mute = 0.0;
    double solo = 0.0;
    double heightOverride = 0.0;
    int shownHeight =
        -1; // the panel's height as last laid out; -1 follows the override (arrange.hpp)
    double spacer = 0.0; // I_SPACER: a gap above the panel
    double folderCompact = 0.0;
    double showInTcp = 1.0;
    double nchan = 2.0;
    double customColor = 0.0;
    bool selected = false;
    // The razor-edit text as last written: verbatim, or as REAPER writes it back (see
    // Model::razorVerbatim). The host hands out this buffer's
    // address and replaces the buffer on every write, so a stale pointer shows under ASan.
    std::unique_ptr<std::string> razor = std::make_unique<std::string>();
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::string> fx; // plug-ins as "TYPE: name", in chain order
    EnvelopeSet envelopes;       // envelopes.hpp

    // Builders for tests: a new item at the end of the item list (not a change of the count).
    Item& addItem(double position, double length, std::string label = {});
    void setRazor(const std::string& text); // as a host write would (count raised)
    MediaTrack* handle() {
        return reinterpret_cast<MediaTrack*>(this);
    }
};

struct Range {
    double start = 0.0;
    double end = 0.0;
    bool exists() const {
        return start != end;
    }
};

struct UndoPoint {
    std::string name;
    int flags = 0;
    bool stateChange = false;       // Undo_OnStateChange rather than a block
    std::vector<std::string> inner; // names of nested blocks, innermost first
    int changesInside = 0;          // state changes made while the block was open
};

struct Project {
    Host* host = nullptr;
    std::vector<std::unique_ptr<Track>> tracks;
    std::unique_ptr<Track> master;
    double cursor = 0.0;
    Range timeSelection;
    Range loop;
    int playState = 0;         // 0 stopped; REAPER's bits 1 playing, 2 paused, 4 recording
    double playPosition = 0.0; // while playing; stopped reads the cursor
    int changeCount = 0;
    bool dirty = false;
    int defaultTrackHeight = 100; // I_TCPH of a track without a height override
    int spacerHeight = 12;        // the gap a spacer puts above a panel (arrange.hpp)
    Track* lastTouched = nullptr; // the track REAPER's "next track" commands move from
    Grid grid;                    // what ApplyNudge moves by (grid.hpp)
    double sampleRate = 48000.0;  // "PROJECT_SRATE"
    bool itemsMoved = false;      // an item was added or moved: sort around the next action or tick
    std::vector<UndoPoint> undo;
    TabState tab;             // its file, play rate and peak gain (tabs.hpp)
    ProjectSettings settings; // render settings, metadata, markers (project_settings.hpp)
    RenderSettings render;    // the project folder (render.hpp)
    // The open undo block: names of ended inner blocks and the count at its start.
    std::vector<std::string> openInner;
    int openStartCount = 0;

    Track& addTrack(std::string name = {}, int folderDepth = 0);
    Track* track(int index) const;
    int indexOf(const Track* t) const; // -1 for the master or a foreign track
    int depthOf(const Track* t) const; // GetTrackDepth
    Track* parentOf(const Track* t) const;
    std::vector<Item*> allItems() const;      // track order, then each track's list
    std::vector<Item*> selectedItems() const; // the same order
    std::vector<Track*> selectedTracks() const;
    double length() const; // GetProjectLength: the end of the last item, 0 without items
    void changed();        // one change: count up, dirty
    // The edit cursor as a host write moves it (counted in CountMode::EveryChange).
    void moveCursor(double time);
    void store(double& field, double v); // a host write: a change when the value differs
    // Track and item selection go through here (see the note on selection changes above).
    void select(bool& flag, bool selected);
    void flushSelection();
    std::unordered_map<bool*, bool> selectionBefore;
    void sortItems(); // when itemsMoved; a test that moves items itself sets it
    ReaProject* handle() {
        return reinterpret_cast<ReaProject*>(this);
    }
};

// The mouse over the arrange view. x maps to time (view start plus pixels per second from
// the arrange's left edge), y to the track whose panel holds it (panels stacked from top by
// their heights, the master not shown).
struct Mouse {
    int x = 0;
    int y = 0;
};
struct View {
    int left = 0;
    int top = 0;
    double start = 0.0;
    double pixelsPerSecond = 100.0;
    int width = 1000; // the arrange's width in pixels (arrange_view.hpp: its end, zoom, scroll)
};

struct UserInputsAnswer {
    bool ok = true;
    std::string text;
};
struct UserInputsCall {
    std::string title;
    int count;
    std::string captions;
    std::string initial; // the text the box showed
    int size;
};

enum class Kind { Project, Track, Item, Take, Source, Envelope };

// How selection and edit-cursor changes raise the state change count (see the note above).
enum class CountMode { Net, EveryChange };

// Everything that a host restart throws away.
struct Model {
    Host* host = nullptr;
    std::vector<std::unique_ptr<Project>> projects;
    Project* current = nullptr;
    Mouse mouse;
    View view;
    std::map<std::string, double> configVars; // present names; a removed one reads as null
    // Variables held in another type (get_config_var reports their size); a double of the
    // same name in configVars comes first.
    std::map<std::string, std::vector<unsigned char>> otherConfigVars;
    template <typename T> void setConfigVarOf(const std::string& name, T value) {
        configVars.erase(name);
        auto& bytes = otherConfigVars[name];
        bytes.resize(sizeof(T));
        std::memcpy(bytes.data(), &value, sizeof(T));
    }
    std::deque<UserInputsAnswer> userInputs; // scripted answers, one per GetUserInputs
    std::vector<UserInputsCall> userInputsCalls;
    bool razorNullWhenEmpty = false; // REAPER may answer null instead of "" for no areas
    // A razor-edit text written through the host is kept as written (true), or parsed and
    // written back as REAPER does (false; see razorAsReaperWrites). Tests that build texts
    // with *Track::razor always get them verbatim.
    bool razorVerbatim = true;
    CountMode countMode = CountMode::Net;
    Clipboard clipboard; // what the last copy put there (clipboard.hpp)
    // IsTrackVisible's answer for a child of a fully collapsed folder (REAPER's is its own).
    bool collapsedChildrenVisible = false;
    EnvelopeWorld envelopes; // envelopes.hpp
    RenderWorld renders;     // the render command and folders made (render.hpp)

    // Media sources made by the plug-in, and the plug-ins installed on this host.
    std::vector<std::unique_ptr<Source>> sources;
    bool missingMediaOffline = false; // a missing file gives an offline source, not null
    struct InstalledFx {
        std::string type; // "VST3", "VST" (version 2), "AU", "JS", "DX", "CLAP", "LV2"
        std::string name;
    };
    std::vector<InstalledFx> installedFx;
    std::optional<std::vector<InstalledFx>> fxBrowser; // the open FX browser's selection
    std::vector<FxWindow> fxWindows;                   // every FX window opened or closed
    Tabs tabs;                                         // saving and closing tabs (tabs.hpp)
    ExportState exportState;                           // project_settings.hpp

    std::unordered_map<const void*, Kind> live;
    std::vector<std::unique_ptr<Track>> deadTracks;
    std::vector<std::unique_ptr<Item>> deadItems;

    explicit Model(Host* h);
    Project& addProject(); // a new tab, not made current
    void add(const void* p, Kind k) {
        live[p] = k;
    }
    bool isLive(const void* p, Kind k) const {
        auto it = live.find(p);
        return it != live.end() && it->second == k;
    }
    void kill(Item* item); // removes it from its track (count raised)
    // A new source the model keeps, its handle live; neither created nor attached yet.
    Source& addSource(std::string file = {});
    void kill(Track* track);

    // Screen coordinates of a time on a track's panel, and the way back.
    void moveMouseTo(const Track& track, double time);
    double mouseTime() const;
    Track* trackAtY(int y) const;
    Item* itemAt(int x, int y) const;
};

// A razor-edit text as REAPER holds it after a write: it reads the areas and writes them back.
// Areas are separated by commas, fields within an area by blanks: start, end, then the
// optional quoted GUID (an unquoted field gives the empty one), top and bottom (0 and 1 when
// missing or not numbers). An area whose start or end does not read whole as a number is
// dropped. Each area comes out as `start end "GUID" top bottom`, numbers as plain decimals
// with 14 digits after the point, areas joined by commas.
std::string razorAsReaperWrites(const std::string& text);
// The fields of a razor-edit text in order, commas and blanks alike taken as separators, so
// each area gives five in a row (start end "GUID" top bottom) when it is written in full.
std::vector<std::string> razorFields(const std::string& text);

// The value REAPER keeps when a parameter is written through its double form: it stores each
// in the type its name's prefix gives. "B_" a bool (0 or 1), "C_" a signed char and "I_" an
// int, both truncated towards zero; a number outside an int's range (NaN included) becomes
// INT_MIN, as the processor's conversion gives, and a char keeps the int's low byte.
// "I_NCHAN" is even and 2 to 128 (an odd count rounds up). Everything else is kept as given.
double storedValue(const char* name, double v);

// A splitting as REAPER does it: nullptr when position is not strictly inside the item. The
// right-hand part goes into the track's list in position order, after every item that
// starts at or before it; the take's stretch markers go with the part they lie in.
Item* splitItem(Item& item, double position);

} // namespace sim
