/*
 * Turns constant tables of labels and command names into a native submenu, using three menu
 * functions fetched by name at run time. Binding has to come first: SWELL_dllMain tries it with
 * the lookup it is given, and bindMenuLayerFromHost tries other lookups while the pointers are
 * still null. menuHook later picks out the one menu it extends and lets fill walk the tables, one
 * recursion for each nested table. Without a binding it adds nothing.
 */
#include "menus.hpp"

#include "modules/handlers.hpp"
#include "reaper/api.hpp"

#include <cstddef>
#include <dlfcn.h>
#include <iterator>

namespace menus {

// Null until bindMenuLayer has found all three functions, then set together. startOf and fill call
// them unchecked, so menuLayerBound must have been asked first.
CreatePopupMenuFn CreatePopupMenu = nullptr;
GetMenuItemCountFn GetMenuItemCount = nullptr;
SWELL_InsertMenuFn SWELL_InsertMenu = nullptr;

namespace {

// The menu layer's insert flags.
constexpr unsigned int kByPosition = 0x400;
// This and kSubmenu contain the 0x400 of kByPosition, so pos is an index for every kind of entry.
constexpr unsigned int kSeparator = 0xC00; // by position, separator
constexpr unsigned int kSubmenu = 0x410;   // by position, submenu

constexpr std::size_t kLabelBytes = 256;
// Room for the underscore, an id of at most 62 characters and the NUL.
constexpr std::size_t kLookupBytes = 64;

enum class Kind { Item, Separator, Submenu };

struct Entry {
    Kind kind;
    const char* label;
    const char* id; // without the leading underscore
    // Set for Submenu entries only. It points at another constant table, so an Entry owns nothing.
    const Entry* sub = nullptr;
    int subCount = 0;
};

constexpr Entry sep() {
    // Empty strings, not null: fits measures the label and id of each entry, separators included.
    return {Kind::Separator, "", ""};
}

constexpr Entry kLink[] = {
    {Kind::Item, "Track and Edit Selection (Razor Edits)", "VX_LINKTRACKEDIT"},
    {Kind::Item, "Item Selection to Razor Edit", "VX_LINKRAZORITEMS"},
    {Kind::Item, "Edit Cursor to Start of Edit Selection (Razor Edits)",
     "VX_LINKCURSORTOSELECTION"},
    {Kind::Item, "Time Selection to Razor or Item Selection", "VX_LINKRAZOR2TIMESEL"},
};

constexpr Entry kProTools[] = {
    {Kind::Item, "Export to Pro Tools (GUI)...", "VX_EXPORTTOPROTOOLS"},
    {Kind::Item, "Import from Pro Tools (GUI)...", "VX_IMPORTPROTOOLS"},
    {Kind::Item, "Update from Pro Tools (GUI)...", "VX_UPDATEPROTOOLS"},
    sep(),
    {Kind::Item, "Import All Tracks", "VX_IMPORTPTTRACKS"},
    {Kind::Item, "Import Selected Tracks", "VX_IMPORTPTSELECTEDTRACKS"},
    {Kind::Item, "Import Selection", "VX_IMPORTPTSELECTION"},
    sep(),
    {Kind::Item, "Export Selected Items to New PT Tracks", "VX_EXPORTTOPROTOLS"},
    {Kind::Item, "Render Selected to PT Track", "VX_RENDERTOPROTOOLS"},
    sep(),
    {Kind::Item, "Match PT Cursor to REAPER", "VX_MATCHTIMELINEPROTOOLS"},
    {Kind::Item, "Match REAPER Cursor to PT", "VX_MATCHTIMELINEREAPER"},
};

// Takes the addresses and sizes of kLink and kProTools, so both have to be defined above it.
constexpr Entry kVostrel[] = {
    {Kind::Item, "Hover Mode", "VX_HOVERMODE"},
    sep(),
    {Kind::Item, "Move Cursor (TAB) to TRANSIENTS Instead of Items", "VX_TAB2TRANSIENT"},
    {Kind::Item, "Move Cursor (TAB) Includes FADES when moving Cursor to items", "VX_TAB2FADE"},
    {Kind::Item, "Move Cursor and Select (SHIFT TAB) does NOT move cursor",
     "VX_SHIFTTABMOVESCURSOR"},
    sep(),
    {Kind::Submenu, "Link", "", kLink, static_cast<int>(std::size(kLink))},
    sep(),
    {Kind::Item, "Auto Display FX Parameter Envelopes", "VX_AUTOSHOWLASTTOUCHED"},
    {Kind::Item, "Hide current visible envelopes when selecting new envelope",
     "VX_HIDEOTHERENVELOPESOPTION"},
    sep(),
    {Kind::Item, "Smart Fade Adjusts Existing Fades to Default Fades", "VX_SMARTFADEADJUST"},
    {Kind::Item, "Center Default Crossfades on Edit", "VX_SMARTFADEPRESPLICE"},
    {Kind::Item, "Smart Adjust Item Length (Trim) with SmartFade", "VX_SMARTFADETRIM"},
    sep(),
    {Kind::Item, "Set Item Volume Nudge Amount", "VX_SETVOLNUDGE"},
    {Kind::Item, "Use Envelope Values at Edit cursor for Punch/Glide", "VX_PUNCHGLIDEFROMCURSOR"},
    sep(),
    {Kind::Item, "About Vostrel Extension", "VX_ABOUT"},
    {Kind::Item, "Go To Timecode", "VX_GoToTimecode"},
    {Kind::Item, "Spot Items to Timecode", "VX_SpotToTimecode"},
    sep(),
    {Kind::Item, "Export Razor Edit to New Project", "VX_EXPORTRAZOR"},
    sep(),
    {Kind::Submenu, "Pro Tools", "", kProTools, static_cast<int>(std::size(kProTools))},
};

// std::strlen is not constexpr, and this has to run inside a static_assert.
constexpr std::size_t length(const char* s) {
    std::size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Every label fits the label buffer and every look-up text its own, so no copy is ever cut.
template <std::size_t N> constexpr bool fits(const Entry (&entries)[N]) {
    for (const Entry& e : entries)
        if (length(e.label) >= kLabelBytes || length(e.id) + 1 >= kLookupBytes) return false;
    return true;
}
// fits does not follow sub, so a new nested table needs its own term here.
static_assert(fits(kVostrel) && fits(kLink) && fits(kProTools));

// Copies at most size-1 bytes and always terminates.
void copyText(char* to, std::size_t size, const char* from) {
    // The size must be at least 1, because the terminator is written in any case. With size 4,
    // "abcdef" becomes "abc".
    std::size_t i = 0;
    for (; i + 1 < size && from[i]; ++i)
        to[i] = from[i];
    to[i] = '\0';
}

// Looks up "VX_ABOUT" as "_VX_ABOUT", the form in which REAPER names custom commands. An unknown
// name gives 0, and fill still inserts the item, with 0 as its command.
int commandOf(const char* id) {
    char text[kLookupBytes];
    text[0] = '_';
    // One byte less than the buffer, since the underscore already took the first.
    copyText(text + 1, sizeof text - 1, id);
    const int command = reaper::NamedCommandLookup(text);
    return command > 0 ? command : 0; // the host never hands out a negative number
}

// The position after the last entry: positions count from 0, so a menu of 5 entries gives 5. A
// negative count becomes 0.
int startOf(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    return count > 0 ? count : 0;
}

// Appends the entries to whatever the menu already holds. The caller lends one label buffer to the
// whole recursion, so a nested level needs no 256 bytes of its own.
void fill(HMENU menu, const Entry* entries, int count, char (&label)[kLabelBytes]) {
    int pos = startOf(menu);
    for (int i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        switch (e.kind) {
        case Kind::Item: {
            // Looked up at each build, because the host hands out these numbers at run time and a
            // constant table cannot hold them.
            const int command = commandOf(e.id);
            copyText(label, sizeof label, e.label);
            SWELL_InsertMenu(menu, pos, kByPosition, static_cast<uintptr_t>(command), label);
            break;
        }
        case Kind::Separator:
            SWELL_InsertMenu(menu, pos, kSeparator, 0, "");
            break;
        case Kind::Submenu: {
            HMENU sub = CreatePopupMenu();
            if (!sub) continue; // nothing to insert: leave the position where it is
            fill(sub, e.sub, e.subCount, label);
            // This copy must follow the nested fill, which writes its own labels into the same
            // buffer. Done earlier, the "Pro Tools" submenu would be titled "Match REAPER Cursor
            // to PT".
            copyText(label, sizeof label, e.label);
            SWELL_InsertMenu(menu, pos, kSubmenu, reinterpret_cast<uintptr_t>(sub), label);
            break;
        }
        }
        ++pos;
    }
}

// macOS hands plug-ins the menu layer through the application delegate, not through the
// menu-layer entry: ask it the way the menu layer's own stub does (a lookup that answers a
// null name with its version, 0x100). The runtime is found in the process, so nothing links
// against it; where there is none this finds nothing.
MenuLookupFn applicationMenuLookup() {
    using Id = void*;
    using Sel = void*;
    auto getClass = reinterpret_cast<Id (*)(const char*)>(dlsym(RTLD_DEFAULT, "objc_getClass"));
    auto selector = reinterpret_cast<Sel (*)(const char*)>(dlsym(RTLD_DEFAULT, "sel_registerName"));
    void* send = dlsym(RTLD_DEFAULT, "objc_msgSend");
    if (!getClass || !selector || !send) return nullptr;
    // objc_msgSend has to be called through a pointer with the signature of the method it reaches,
    // hence two casts of one address.
    auto sendId = reinterpret_cast<Id (*)(Id, Sel)>(send);
    auto sendBool = reinterpret_cast<signed char (*)(Id, Sel, Sel)>(send);
    Id app = getClass("NSApplication");
    if (!app) return nullptr;
    Id shared = sendId(app, selector("sharedApplication"));
    Id delegate = shared ? sendId(shared, selector("delegate")) : nullptr;
    Sel getApi = selector("swellGetAPPAPIFunc");
    // Asked first because sending a selector the delegate does not implement raises an Objective-C
    // exception.
    if (!delegate || !sendBool(delegate, selector("respondsToSelector:"), getApi)) return nullptr;
    auto lookup = reinterpret_cast<MenuLookupFn>(sendId(delegate, getApi));
    if (!lookup || lookup(nullptr) != reinterpret_cast<void*>(0x100)) return nullptr;
    return lookup;
}

} // namespace

bool menuLayerBound() {
    return CreatePopupMenu && GetMenuItemCount && SWELL_InsertMenu;
}

bool bindMenuLayer(MenuLookupFn lookup) {
    if (!lookup) return false;
    auto create = reinterpret_cast<CreatePopupMenuFn>(lookup("CreatePopupMenu"));
    auto count = reinterpret_cast<GetMenuItemCountFn>(lookup("GetMenuItemCount"));
    auto insert = reinterpret_cast<SWELL_InsertMenuFn>(lookup("SWELL_InsertMenu"));
    // Nothing is stored before this test, so a lookup that lacks one name leaves the pointers as
    // they were, an earlier binding included.
    if (!create || !count || !insert) return false;
    CreatePopupMenu = create;
    GetMenuItemCount = count;
    SWELL_InsertMenu = insert;
    return true;
}

void bindMenuLayerFromHost(MenuLookupFn getFunc) {
    if (menuLayerBound()) return;
#ifdef __APPLE__
    if (bindMenuLayer(applicationMenuLookup())) return;
#else
    (void)&applicationMenuLookup;
#endif
    // The result can be dropped: if this fails too, menuHook finds the layer unbound and returns.
    bindMenuLayer(getFunc);
}

void menuHook(const char* menuidstr, HMENU menu, int flag) {
    constexpr char kExtensions[] = "Main extensions";
    // REAPER passes 0 when it sets a menu up and 1 each time it is about to show it. Building on 1
    // as well would add the submenu again at every opening.
    if (flag != 0 || !menuidstr) return;
    // sizeof counts the NUL, so a longer name that merely begins the same is refused. A shorter
    // one differs at its own NUL, which ends the loop before anything past it is read.
    for (std::size_t i = 0; i < sizeof kExtensions; ++i)
        if (menuidstr[i] != kExtensions[i]) return;
    // Without a menu layer there is nothing to build with.
    if (!menuLayerBound()) return;
    const int end = startOf(menu);
    HMENU vostrel = CreatePopupMenu();
    if (!vostrel) return;
    char label[kLabelBytes];
    fill(vostrel, kVostrel, static_cast<int>(std::size(kVostrel)), label);
    copyText(label, sizeof label, "Vostrel");
    SWELL_InsertMenu(menu, end, kSubmenu, reinterpret_cast<uintptr_t>(vostrel), label);
}

} // namespace menus

namespace modules::test {
void about_info() {
    reaper::ShowMessageBox("Vostrel Extension v\nHelping Connect Reaper and Protools", "Vostrel",
                           0);
}
} // namespace modules::test

// REAPER's menu layer calls this at load with its own function lookup (reason 1 = attach). On
// macOS the lookup is null; the entry point binds the layer there instead.
extern "C" __attribute__((visibility("default"))) int SWELL_dllMain(HINSTANCE, unsigned int reason,
                                                                    void* lookup) {
    if (reason == 1) {
        if (!lookup) return 0;
        // The result does not change the return value: if a name is missing, bindMenuLayerFromHost
        // gets another try at entry time.
        menus::bindMenuLayer(reinterpret_cast<menus::MenuLookupFn>(lookup));
    }
    return 1;
}
