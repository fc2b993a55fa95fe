// The "Vostrel" submenu of the built plug-in under REAPER's Extensions menu, read as the host's
// menu layer holds it; choosing its entries; the menu layer bound without the entry's lookup;
// and the about box.
#include "case_name.hpp"
#include "sim_test.hpp"

#include <algorithm>
#include <cstdlib>
#include <gmock/gmock.h>
#include <map>

using ::testing::HasSubstr;

namespace {

// The submenu as it must stand with every toggle off, one level below the Extensions menu.
constexpr const char* kVostrelTree = R"(Vostrel >
  [ ] Hover Mode = VX_HOVERMODE
  ---
  [ ] Move Cursor (TAB) to TRANSIENTS Instead of Items = VX_TAB2TRANSIENT
  [ ] Move Cursor (TAB) Includes FADES when moving Cursor to items = VX_TAB2FADE
  [ ] Move Cursor and Select (SHIFT TAB) does NOT move cursor = VX_SHIFTTABMOVESCURSOR
  ---
  Link >
    [ ] Track and Edit Selection (Razor Edits) = VX_LINKTRACKEDIT
    [ ] Item Selection to Razor Edit = VX_LINKRAZORITEMS
    [ ] Edit Cursor to Start of Edit Selection (Razor Edits) = VX_LINKCURSORTOSELECTION
    [ ] Time Selection to Razor or Item Selection = VX_LINKRAZOR2TIMESEL
  ---
  [ ] Auto Display FX Parameter Envelopes = VX_AUTOSHOWLASTTOUCHED
  [ ] Hide current visible envelopes when selecting new envelope = VX_HIDEOTHERENVELOPESOPTION
  ---
  [ ] Smart Fade Adjusts Existing Fades to Default Fades = VX_SMARTFADEADJUST
  [ ] Center Default Crossfades on Edit = VX_SMARTFADEPRESPLICE
  [ ] Smart Adjust Item Length (Trim) with SmartFade = VX_SMARTFADETRIM
  ---
  Set Item Volume Nudge Amount = VX_SETVOLNUDGE
  [ ] Use Envelope Values at Edit cursor for Punch/Glide = VX_PUNCHGLIDEFROMCURSOR
  ---
  About Vostrel Extension = VX_ABOUT
  Go To Timecode = VX_GoToTimecode
  Spot Items to Timecode = VX_SpotToTimecode
  ---
  Export Razor Edit to New Project = VX_EXPORTRAZOR
  ---
  Pro Tools >
    Export to Pro Tools (GUI)... = VX_EXPORTTOPROTOOLS
    Import from Pro Tools (GUI)... = VX_IMPORTPROTOOLS
    Update from Pro Tools (GUI)... = VX_UPDATEPROTOOLS
    ---
    Import All Tracks = VX_IMPORTPTTRACKS
    Import Selected Tracks = VX_IMPORTPTSELECTEDTRACKS
    Import Selection = VX_IMPORTPTSELECTION
    ---
    Export Selected Items to New PT Tracks = VX_EXPORTTOPROTOLS
    Render Selected to PT Track = VX_RENDERTOPROTOOLS
    ---
    Match PT Cursor to REAPER = VX_MATCHTIMELINEPROTOOLS
    Match REAPER Cursor to PT = VX_MATCHTIMELINEREAPER
)";

// Shared by the plain tests and, through inheritance, by the parameterized ones. Whatever shapes
// the load (withheld functions, refused ids, stored toggle states, items already in the Extensions
// menu) has to be set on the host before loadAndSettle, since the submenu is built during that
// call.
class Menus : public sim::SimTest {
  protected:
    void SetUp() override {
        unsetenv("USER");
    }
    // Returns void because ASSERT_EQ can only be used in a void function. A failed load leaves
    // this helper before the tick.
    void loadAndSettle() {
        ASSERT_EQ(host.load(), 1);
        host.tick(); // the one-shot binding timer disarms itself
    }
    // Both the name and the whole argument text must match exactly. The log keeps arguments as
    // printed text, strings in their quotes, so a string argument has to be passed here with
    // escaped quotes. The count runs from the last time the log was cleared.
    int count(const std::string& name, const std::string& args) const {
        return static_cast<int>(std::count_if(host.calls.begin(), host.calls.end(), [&](auto& c) {
            return c.name == name && c.args == args;
        }));
    }
};

TEST_F(Menus, SubmenuIsAppendedAfterWhatTheExtensionsMenuHeld) {
    // Another extension got there first.
    host.extensionsMenu.items.push_back({0, 40001, "Another extension's item", nullptr});
    // This entry prints as the "---" line in the expected text. That text has just one such line
    // before the Vostrel tree, so the plug-in must add no separator of its own in front of its
    // submenu.
    host.extensionsMenu.items.push_back({0x800, 0, "", nullptr});
    loadAndSettle();
    EXPECT_EQ(host.menuText(),
              std::string("Another extension's item = 40001\n---\n") + kVostrelTree);
    EXPECT_EQ(host.menus.size(), 3u); // Vostrel, Link, Pro Tools
}

TEST_F(Menus, LooksUpEachCommandByItsIdWithALeadingUnderscoreInLayoutOrder) {
    loadAndSettle();
    std::vector<std::string> asked;
    bool inMenu = false;
    // The flag stays set from the first AddExtensionsMainMenu call on, so lookups made earlier in
    // the load are left out and only those that follow are compared.
    for (const sim::Call& c : host.calls) {
        inMenu = inMenu || c.name == "AddExtensionsMainMenu";
        if (inMenu && c.name == "NamedCommandLookup") asked.push_back(c.args);
    }
    // There are 29 ids, one for each command entry of the tree from top to bottom; separators and
    // submenu headings ask for nothing. VX_EXPORTTOPROTOOLS and VX_EXPORTTOPROTOLS differ by one
    // letter and are two separate actions, each with its own entry.
    const std::vector<std::string> want = {
        "\"_VX_HOVERMODE\"",
        "\"_VX_TAB2TRANSIENT\"",
        "\"_VX_TAB2FADE\"",
        "\"_VX_SHIFTTABMOVESCURSOR\"",
        "\"_VX_LINKTRACKEDIT\"",
        "\"_VX_LINKRAZORITEMS\"",
        "\"_VX_LINKCURSORTOSELECTION\"",
        "\"_VX_LINKRAZOR2TIMESEL\"",
        "\"_VX_AUTOSHOWLASTTOUCHED\"",
        "\"_VX_HIDEOTHERENVELOPESOPTION\"",
        "\"_VX_SMARTFADEADJUST\"",
        "\"_VX_SMARTFADEPRESPLICE\"",
        "\"_VX_SMARTFADETRIM\"",
        "\"_VX_SETVOLNUDGE\"",
        "\"_VX_PUNCHGLIDEFROMCURSOR\"",
        "\"_VX_ABOUT\"",
        "\"_VX_GoToTimecode\"",
        "\"_VX_SpotToTimecode\"",
        "\"_VX_EXPORTRAZOR\"",
        "\"_VX_EXPORTTOPROTOOLS\"",
        "\"_VX_IMPORTPROTOOLS\"",
        "\"_VX_UPDATEPROTOOLS\"",
        "\"_VX_IMPORTPTTRACKS\"",
        "\"_VX_IMPORTPTSELECTEDTRACKS\"",
        "\"_VX_IMPORTPTSELECTION\"",
        "\"_VX_EXPORTTOPROTOLS\"",
        "\"_VX_RENDERTOPROTOOLS\"",
        "\"_VX_MATCHTIMELINEPROTOOLS\"",
        "\"_VX_MATCHTIMELINEREAPER\"",
    };
    // Comparing whole vectors makes a missing, extra, repeated or swapped lookup fail alike.
    EXPECT_EQ(asked, want);
}

// One unknown id must cost only its own command number: the entry keeps its label and place, and
// the entries around it stay as they were.
TEST_F(Menus, AnIdTheHostDoesNotKnowGivesAnItemWithCommandZero) {
    host.refusedIds = {"VX_ABOUT"};
    loadAndSettle();
    std::string want = kVostrelTree;
    const std::string about = "About Vostrel Extension = VX_ABOUT\n";
    // If the label in the tree changes, find gives npos and replace throws std::out_of_range, so
    // the test fails instead of comparing against an unedited tree.
    want.replace(want.find(about), about.size(), "About Vostrel Extension = 0\n");
    EXPECT_EQ(host.menuText(), want);
}

// One call of the menu hook that must leave every menu alone. The first case has the right id but
// flag 1; the others have flag 0 but an id that is not exactly "Main extensions", down to case and
// a trailing blank, or is null.
struct OtherCall {
    const char* name;
    const char* menuId;
    int flag;
};

const OtherCall kOtherCalls[] = {
    {"about to show", "Main extensions", 1},     {"another menu", "Main file", 0},
    {"lower case", "main extensions", 0},        {"trailing blank", "Main extensions ", 0},
    {"a prefix of the id", "Main extension", 0}, {"no id", nullptr, 0},
};

class OtherMenuCalls : public Menus, public ::testing::WithParamInterface<OtherCall> {};

// The submenu is already in place when the hook is called again, so a wrongly accepted call would
// show up as a second copy in the text.
TEST_P(OtherMenuCalls, InsertNothing) {
    const OtherCall& c = GetParam();
    loadAndSettle();
    const std::string before = host.menuText();
    const size_t menus = host.menus.size();
    // The simulated menu's own address serves as the HMENU, so whatever the hook inserted would
    // land directly in that object.
    host.callMenuHooks(c.menuId, reinterpret_cast<HMENU>(&host.extensionsMenu), c.flag);
    // Another of the host's menus, handed to the hook under its own id.
    sim::Menu other;
    host.callMenuHooks(c.menuId, reinterpret_cast<HMENU>(&other), c.flag);
    EXPECT_EQ(host.menuText(), before);
    EXPECT_TRUE(other.items.empty());
    // Catches a popup that was created but never inserted, which the two text and item checks
    // above would miss.
    EXPECT_EQ(host.menus.size(), menus);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherMenuCalls, ::testing::ValuesIn(kOtherCalls), cases::ByName());

// The path holds the labels from the top of the Extensions menu down to the entry, so its last
// element is the entry's own label. The kind decides which effects the test looks for.
struct Choice {
    const char* name;
    std::vector<std::string> path;
    const char* id;
    const char* kind; // as in the action table
};

const Choice kChoices[] = {
    {"Hover Mode", {"Vostrel", "Hover Mode"}, "VX_HOVERMODE", "toggle"},
    {"Link time selection",
     {"Vostrel", "Link", "Time Selection to Razor or Item Selection"},
     "VX_LINKRAZOR2TIMESEL",
     "background"},
    {"Go To Timecode", {"Vostrel", "Go To Timecode"}, "VX_GoToTimecode", "plain"},
    {"About", {"Vostrel", "About Vostrel Extension"}, "VX_ABOUT", "plain"},
};

class MenuChoices : public Menus, public ::testing::WithParamInterface<Choice> {};

// Choosing an entry is running its action once, through the command hook.
TEST_P(MenuChoices, RunTheirActionOnce) {
    const Choice& c = GetParam();
    loadAndSettle();
    // Drops the calls made while loading, so the counts below cover this one choice.
    host.calls.clear();
    // Taken after the settling tick, when the one-shot timer is gone; otherwise its removal would
    // upset the comparison below.
    const size_t timers = host.timers.size();
    EXPECT_TRUE(host.chooseMenuItem(c.path));
    const std::string kind = c.kind;
    if (kind == "plain") {
        // A plain action has no state to read back. The pair of refresh calls, 1 before and -1
        // after, stands for one run; a second run would make each count 2.
        EXPECT_EQ(count("PreventUIRefresh", "1"), 1);
        EXPECT_EQ(count("PreventUIRefresh", "-1"), 1);
    } else {
        EXPECT_EQ(host.toggleState(c.id), 1);
        // For Hover Mode the text sought is "Vostrel", "VX_HOVERMODE", "on", true. Running twice
        // would turn the toggle off again, so the state of 1 above also shows a single run.
        EXPECT_EQ(count("SetExtState", std::string("\"Vostrel\", \"") + c.id + "\", \"on\", true"),
                  1);
        // A background toggle adds one timer when switched on, a simple toggle none: with n timers
        // before, VX_LINKRAZOR2TIMESEL gives n + 1 and VX_HOVERMODE stays at n.
        EXPECT_EQ(host.timers.size(), timers + (kind == "background" ? 1 : 0));
        // REAPER asks the toggle callback for the check mark when it draws the menu.
        EXPECT_THAT(host.menuText(), HasSubstr("[x] " + c.path.back() + " = " + c.id + "\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuChoices, ::testing::ValuesIn(kChoices), cases::ByName());

TEST_F(Menus, ChosenToggleShowsItsCheckMarkAndClearsItAgain) {
    loadAndSettle();
    ASSERT_TRUE(host.chooseMenuItem({"Vostrel", "Hover Mode"}));
    std::string on = kVostrelTree;
    // Only the three characters of the mark are replaced, so the comparison also shows that no
    // other entry changed its mark or text.
    on.replace(on.find("[ ] Hover Mode"), 3, "[x]");
    EXPECT_EQ(host.menuText(), on);
    ASSERT_TRUE(host.chooseMenuItem({"Vostrel", "Hover Mode"}));
    EXPECT_EQ(host.menuText(), kVostrelTree);
}

TEST_F(Menus, ToggleRestoredOnShowsCheckedFromTheStart) {
    // Stored before the load, so the mark comes from the restored state with no action run. The
    // newline and four blanks in the expected text pin the entry to the level inside Link.
    host.setExt("Vostrel", "VX_LINKRAZORITEMS", "on");
    loadAndSettle();
    EXPECT_THAT(host.menuText(),
                HasSubstr("\n    [x] Item Selection to Razor Edit = VX_LINKRAZORITEMS\n"));
}

TEST_F(Menus, LinkSubmenuHoldsOnlyBackgroundToggles) {
    loadAndSettle();
    std::map<std::string, std::string> kindOf;
    // Column 1 of the table is the action id and column 2 its kind.
    for (auto& r : sim::readTsv("actions.tsv"))
        kindOf[r[1]] = r[2];
    ASSERT_EQ(host.extensionsMenu.items.size(), 1u);
    const sim::Menu* vostrel = host.extensionsMenu.items[0].submenu;
    ASSERT_NE(vostrel, nullptr);
    const sim::Menu* link = nullptr;
    for (const auto& it : vostrel->items)
        if (it.label == "Link") link = it.submenu;
    ASSERT_NE(link, nullptr);
    // Exactly four items also means no separator in here, which would have no action to match in
    // the loop below.
    ASSERT_EQ(link->items.size(), 4u);
    for (const auto& it : link->items) {
        SCOPED_TRACE(it.label);
        // A menu item carries only its command number, so the action is found by that number and
        // its id then leads to the kind.
        const sim::CustomAction* a = nullptr;
        for (const auto& c : host.actions)
            if (static_cast<uintptr_t>(c.command) == it.id) a = &c;
        ASSERT_NE(a, nullptr);
        // An id absent from the table yields an empty string from the map, which fails the
        // comparison too.
        EXPECT_EQ(kindOf[a->id], "background");
    }
}

TEST_F(Menus, AboutBoxShowsTwoLinesTitledVostrel) {
    loadAndSettle();
    ASSERT_TRUE(host.chooseMenuItem({"Vostrel", "About Vostrel Extension"}));
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text,
              "Vostrel Extension v\nHelping Connect Reaper and Protools");
    EXPECT_EQ(host.messageBoxes[0].title, "Vostrel");
    EXPECT_EQ(host.messageBoxes[0].type, 0);
    host.runAction("VX_ABOUT"); // the same from the action list
    ASSERT_EQ(host.messageBoxes.size(), 2u);
    EXPECT_EQ(host.messageBoxes[1].text, host.messageBoxes[0].text);
}

// Describes where the plug-in can find the menu functions: through the lookup handed to its
// menu-layer entry or, when that lookup is null, through the host's GetFunc.
struct Binding {
    const char* name;
    bool entryLookup;                  // the menu-layer entry gets the layer's lookup
    bool inGetFunc;                    // the host's GetFunc answers the layer's names
    std::vector<std::string> withheld; // answered with null by both
    bool built;
};

// Each of SWELL_InsertMenu, GetMenuItemCount and CreatePopupMenu is withheld in one case, so that
// lacking any single one is shown to prevent the submenu.
const Binding kBindings[] = {
    {"through the entry", true, false, {}, true},
    {"null lookup, GetFunc has the layer", false, true, {}, true},
    {"null lookup, GetFunc without it", false, false, {}, false},
    {"null lookup, GetFunc lacks one", false, true, {"SWELL_InsertMenu"}, false},
    {"entry lookup lacks one", true, false, {"GetMenuItemCount"}, false},
    {"entry lookup lacks one, GetFunc too", true, true, {"CreatePopupMenu"}, false},
};

class MenuLayerBinding : public Menus, public ::testing::WithParamInterface<Binding> {};

TEST_P(MenuLayerBinding, BuildsTheSubmenuOnlyWithAllThreeFunctions) {
    const Binding& b = GetParam();
    // The host's switch has the opposite sense: entryLookup false makes the lookup null.
    host.nullMenuLookup = !b.entryLookup;
    host.menuLayerInGetFunc = b.inGetFunc;
    host.withheld.insert(b.withheld.begin(), b.withheld.end());
    loadAndSettle();
    EXPECT_EQ(host.menuText(), b.built ? kVostrelTree : "");
    if (!b.built) {
        // Nothing may be left half built: no popup is created even where only one of the other
        // functions is withheld.
        EXPECT_TRUE(host.menus.empty());
    }
    // A missing menu layer is passed over silently, and the load still returns 1.
    EXPECT_EQ(host.stderrText, "");
    // The actions are there all the same.
    ASSERT_TRUE(host.runAction("VX_HOVERMODE"));
    EXPECT_EQ(host.toggleState("VX_HOVERMODE"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuLayerBinding, ::testing::ValuesIn(kBindings), cases::ByName());

} // namespace
