// The item toggles, channel modes, packing, and the item actions that run REAPER's own
// commands (heal, reset, split, stretch marker, paste), through the built plug-in.
#include "case_name.hpp"
#include "editing.hpp"
#include "reaper/api.hpp"

#include <gmock/gmock.h>

#include <utility>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {

using editing::Editing;
using editing::markers;
using editing::spans;

// Builds items on one track and compares item state, the commands run and the undo points left.
// track() makes that track on first use, and choice() sets the scene for the actions that choose
// between a time selection, razor areas and the cursor.
class Items : public Editing {
  protected:
    sim::Track& track() {
        // Adds a track only if there is none. After a test has added its own, this is the first of
        // them.
        if (project().tracks.empty()) addTrack("T1");
        return *project().tracks.front();
    }
    sim::Item& selected(double pos, double len) {
        sim::Item& it = track().addItem(pos, len);
        it.selected = true;
        // The take matters for the channel and stretch marker actions, which work on takes; an
        // item made with addItem() alone has none.
        it.addTake();
        return it;
    }
    // In a fresh host, one selected item from 0 to 8 s, the cursor at 5, and a time selection
    // from 1 to 3 and a razor area from 2 to 6 if asked; the logs cleared.
    sim::Item& choice(bool timeSelection, bool razor) {
        // Has to come first, since everything below is set up in the new host's project.
        freshHost();
        sim::Item& it = selected(0, 8);
        project().cursor = 5;
        if (timeSelection) project().timeSelection = {1, 3};
        if (razor) track().setRazor("2 6 \"\" 0 1");
        clearLogs();
        return it;
    }
};

// ---- all-match toggles

TEST_F(Items, MuteMakesAllSelectedItemsMatch) {
    sim::Item& a = selected(0, 1);
    sim::Item& b = selected(2, 1);
    sim::Item& c = selected(4, 1);
    sim::Item& unselected = track().addItem(6, 1);
    // One of three is muted. Toggling each item by itself would leave a sum of 2 after the first
    // run, whereas matching gives 0, then 3.
    b.mute = 1;
    host.runAction("VX_MUTE");
    EXPECT_EQ(a.mute + b.mute + c.mute, 0.0) << "one muted item unmutes all";
    host.runAction("VX_MUTE");
    EXPECT_EQ(a.mute + b.mute + c.mute, 3.0) << "none muted mutes all";
    EXPECT_EQ(unselected.mute, 0.0);
    ASSERT_EQ(project().undo.size(), 2u);
    for (const auto& u : project().undo) {
        EXPECT_EQ(u.name, "Item Mute");
        EXPECT_EQ(u.flags, -1);
    }
}

TEST_F(Items, MuteWithoutSelectedItemsWorksOnTheSelectedTracks) {
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    sim::Track& other = addTrack("C");
    a.selected = b.selected = true;
    b.mute = 1;
    // Muted but not selected: it must neither be changed nor count towards the decision. The
    // selected b alone is the reason that a and b end up unmuted.
    other.mute = 1;
    host.runAction("VX_MUTE");
    EXPECT_EQ(a.mute + b.mute, 0.0);
    EXPECT_EQ(other.mute, 1.0);
    EXPECT_EQ(onlyUndo().name, "Track Mute");

    a.selected = b.selected = false; // nothing selected at all: still an undo point
    host.runAction("VX_MUTE");
    ASSERT_EQ(project().undo.size(), 2u);
    EXPECT_EQ(project().undo.back().name, "Track Mute");
    EXPECT_EQ(project().undo.back().flags, -1);
    EXPECT_EQ(other.mute, 1.0);
}

// The pointer to member names the field to compare, so the same test body serves lock and loop.
struct FlagCase {
    const char* name;
    const char* id;
    double sim::Item::*flag;
    const char* undo;
};
const FlagCase kFlagCases[] = {
    {"Lock", "VX_ITEMLOCK", &sim::Item::lock, "Item Lock"},
    {"Loop", "VX_ITEMLOOP", &sim::Item::loopSrc, "Item Loop"},
};

class ItemFlags : public Items, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ItemFlags, AllSelectedItemsMatch) {
    const FlagCase& c = GetParam();
    sim::Item& a = selected(0, 1);
    sim::Item& b = selected(2, 1);
    sim::Item& unselected = track().addItem(4, 1);
    // No flag is set yet, so both selected items get 1.
    host.runAction(c.id);
    EXPECT_EQ(a.*c.flag, 1.0);
    EXPECT_EQ(b.*c.flag, 1.0);
    EXPECT_EQ(unselected.*c.flag, 0.0);
    EXPECT_EQ(onlyUndo().name, c.undo);
    EXPECT_EQ(onlyUndo().flags, -1);

    a.*c.flag = 0; // one still set: all are cleared
    host.runAction(c.id);
    EXPECT_EQ(a.*c.flag, 0.0);
    EXPECT_EQ(b.*c.flag, 0.0);
}

// Unlike VX_MUTE, these actions do not fall back to the selected tracks, and with no item to
// change they leave no undo point.
TEST_P(ItemFlags, NothingSelectedMakesNoUndoPoint) {
    const FlagCase& c = GetParam();
    sim::Item& it = track().addItem(0, 1);
    host.runAction(c.id);
    EXPECT_EQ(it.*c.flag, 0.0);
    EXPECT_THAT(project().undo, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Flags, ItemFlags, ::testing::ValuesIn(kFlagCases), cases::ByName());

TEST_F(Items, LockCountsAnyNonZeroLockValue) {
    sim::Item& a = selected(0, 1);
    sim::Item& b = selected(2, 1);
    // A comparison with 1 would take a for unlocked and lock both. Any non-zero value counts as
    // locked, and unlocking writes a plain 0, so the other bit goes too.
    a.lock = 2; // another lock bit than the item's own
    host.runAction("VX_ITEMLOCK");
    EXPECT_EQ(a.lock, 0.0);
    EXPECT_EQ(b.lock, 0.0);
}

// ---- channel modes

struct ChannelCase {
    const char* name;
    const char* id;
    // Sets how far the cycle runs before it returns to 0.
    int channels; // of the source; 0: the take has none
    double start;
    std::vector<double> modes; // after each run
};
// With n channels the mono cycle runs from 3 to n + 2 and back to 0: six channels give 3 to 8. The
// pair cycle runs from 67 to n + 65, so six channels give 67 to 71. A mode outside the cycle
// enters it at the first step (1 goes to 3, and 4 goes to 67), but the mono cycle sends a pair
// mode such as 67 to 0. Swap turns 0 into 1 and any other listed mode into 0.
const ChannelCase kChannelCases[] = {
    {"SwapFromNormal", "VX_STEREO_SWAP", 2, 0, {1, 0, 1}},
    {"SwapFromASingleChannel", "VX_STEREO_SWAP", 2, 5, {0}},
    {"MonoStereoSource", "VX_CYCLECHANNELS", 2, 0, {3, 4, 0, 3}},
    {"MonoSixChannels", "VX_CYCLECHANNELS", 6, 0, {3, 4, 5, 6, 7, 8, 0}},
    {"MonoFromSwapped", "VX_CYCLECHANNELS", 2, 1, {3}},
    {"MonoMonoSource", "VX_CYCLECHANNELS", 1, 0, {3, 0}},
    {"MonoWithoutSource", "VX_CYCLECHANNELS", 0, 0, {0, 0}},
    {"MonoFromAPair", "VX_CYCLECHANNELS", 2, 67, {0}},
    {"StereoStereoSource", "VX_CYCLECHANNELS2", 2, 0, {67, 0}},
    {"StereoSixChannels", "VX_CYCLECHANNELS2", 6, 0, {67, 68, 69, 70, 71, 0}},
    {"StereoFromASingleChannel", "VX_CYCLECHANNELS2", 6, 4, {67}},
    {"StereoWithoutSource", "VX_CYCLECHANNELS2", 0, 0, {0}},
};

class ChannelModes : public Items, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelModes, StepThroughTheSourcesChannels) {
    const ChannelCase& c = GetParam();
    sim::Source* src = nullptr; // a take without a source when the case has no channels
    if (c.channels) {
        src = &host.model->addSource();
        src->channels = c.channels;
        src->attached = true;
    }
    sim::Take* takes[2];
    // Both takes start in the same mode on the same source, so they have to go through the same
    // steps, and an action that changed only the first item would fail.
    for (int k = 0; k < 2; ++k) { // two selected items on one source
        sim::Item& it = track().addItem(2.0 * k, 1);
        it.selected = true;
        takes[k] = &it.addTake("T", src);
        takes[k]->chanMode = c.start;
    }
    sim::Take& take = *takes[0];
    sim::Take& otherTake = *takes[1];
    for (size_t i = 0; i < c.modes.size(); ++i) {
        SCOPED_TRACE(i);
        host.runAction(c.id);
        EXPECT_EQ(take.chanMode, c.modes[i]);
        EXPECT_EQ(otherTake.chanMode, c.modes[i]);
    }
    const char* undo =
        std::string(c.id) == "VX_STEREO_SWAP" ? "Toggle Stereo Channels" : "Cycle Take Channels";
    // One undo point for each run, also for the cases without a source, where the mode stays at 0.
    ASSERT_EQ(project().undo.size(), c.modes.size());
    EXPECT_EQ(project().undo.back().name, undo);
    EXPECT_EQ(project().undo.back().flags, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChannelModes, ::testing::ValuesIn(kChannelCases), cases::ByName());

TEST_F(Items, ChannelActionsSkipItemsWithoutATakeAndAlwaysMakeAnUndoPoint) {
    for (const char* id : {"VX_STEREO_SWAP", "VX_CYCLECHANNELS", "VX_CYCLECHANNELS2"}) {
        SCOPED_TRACE(id);
        freshHost();
        // This first run has no items to work on and still has to add the first of the two undo
        // points counted below.
        host.runAction(id); // nothing selected
        sim::Item& bare = track().addItem(0, 1);
        bare.selected = true; // no take
        sim::Item& it = selected(2, 1);
        it.active()->chanMode = 1; // every action moves a swapped take elsewhere
        host.runAction(id);
        EXPECT_NE(it.active()->chanMode, 1.0);
        ASSERT_EQ(project().undo.size(), 2u);
        EXPECT_EQ(project().undo.front().name, project().undo.back().name);
        // Exactly one write in both runs together: none with nothing selected, none for the item
        // without a take, one for the item with a take.
        EXPECT_EQ(callsTo("SetMediaItemTakeInfo_Value").size(), 1u);
    }
}

// ---- packing

TEST_F(Items, RemoveEmptySpacePacksTheSelectionEndToEnd) {
    selected(0, 1);
    selected(5, 1);
    selected(10, 2);
    sim::Item& unselected = track().addItem(20, 1);
    host.runAction("VX_REMOVEEMPTY");
    // The first item stays and each later one starts where the one before it ends: 0 + 1 = 1, then
    // 1 + 1 = 2. Lengths do not change, and the unselected item keeps its place at 20.
    EXPECT_THAT(spans(track()), ElementsAre(Pair(0, 1), Pair(1, 1), Pair(2, 2), Pair(20, 1)));
    EXPECT_EQ(unselected.position, 20.0);
    EXPECT_EQ(onlyUndo().name, "Remove Empty Space between Items");
    EXPECT_EQ(onlyUndo().flags, -1);
}

TEST_F(Items, RemoveEmptySpaceChainsAcrossTracksInSelectionOrder) {
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    // The earliest item in time is on the second track. The walk goes track by track, so it is the
    // last link of the chain: a1 ends at 5, a2 then ends at 5.5, and b1 moves later, from 1 to
    // 5.5.
    sim::Item& b1 = b.addItem(1, 2);
    sim::Item& a1 = a.addItem(4, 1);
    sim::Item& a2 = a.addItem(8, 0.5);
    a1.selected = a2.selected = b1.selected = true;
    host.runAction("VX_REMOVEEMPTY");
    EXPECT_EQ(a1.position, 4.0);
    EXPECT_EQ(a2.position, 5.0);
    EXPECT_EQ(b1.position, 5.5) << "track B's item comes after track A's";
}

TEST_F(Items, RemoveEmptySpaceMovesEveryOneOf1100Items) {
    // The items start at 1, 4, 7 and so on, each 1 s long, so packed they start at 1, 2, 3. The
    // number is large enough to show a walk that stops at 1000 or 1024 items.
    for (int i = 0; i < 1100; ++i)
        selected(3.0 * i + 1, 1);
    host.runAction("VX_REMOVEEMPTY");
    for (size_t i = 0; i < track().items.size(); ++i)
        ASSERT_EQ(track().items[i]->position, 1.0 + i) << i;
}

TEST_F(Items, RemoveEmptySpaceWithoutSelectionDoesNothing) {
    track().addItem(3, 1);
    host.runAction("VX_REMOVEEMPTY");
    EXPECT_EQ(track().items[0]->position, 3.0);
    // With nothing to move there is no undo point, unlike the channel actions.
    EXPECT_THAT(project().undo, IsEmpty());
}

// ---- REAPER's own commands

TEST_F(Items, HealRunsTheHealCommandInsideItsBlock) {
    sim::Item& it = selected(0, 4);
    // Cuts the item into 0 to 1.5 and 1.5 to 4, two pieces that the heal command can join again
    // into the single span (0, 4).
    sim::Item* right = sim::splitItem(it, 1.5);
    ASSERT_NE(right, nullptr);
    clearLogs();
    host.runAction("VX_HEALALLITEMS");
    // The joining is left to REAPER's command, so the action itself may run nothing else.
    EXPECT_THAT(commands(), ElementsAre(40116));
    EXPECT_EQ(run(40116)->undoDepth, 1);
    EXPECT_THAT(spans(track()), ElementsAre(Pair(0, 4))) << view();
    EXPECT_EQ(onlyUndo().name, "Heal Items");
    EXPECT_EQ(onlyUndo().flags, -1);
}

TEST_F(Items, ResetRunsItsFourCommandsInOrder) {
    sim::Item& it = selected(0, 4);
    // Each value set here differs from what the reset should leave, so a command that was left out
    // shows up in the checks below.
    it.fadeIn = 0.5;
    it.fadeOut = 0.25;
    sim::Take& t = *it.active();
    t.playRate = 2;
    t.pitch = 3;
    t.stretchMarkers = {{1, 1}, {2, 2.5}};
    host.runAction("VX_ITEMRESET");
    // ElementsAre compares the order too, not just which commands ran.
    EXPECT_THAT(commands(), ElementsAre(40652, 40653, 41844, 41193));
    for (const auto& r : host.commandRuns)
        EXPECT_EQ(r.undoDepth, 1);
    EXPECT_EQ(t.playRate, 1.0);
    EXPECT_EQ(t.pitch, 0.0);
    EXPECT_THAT(t.stretchMarkers, IsEmpty());
    EXPECT_EQ(it.fadeIn + it.fadeOut, 0.0);
    EXPECT_EQ(onlyUndo().name, "Reset Items");
}

struct ChoiceCase {
    const char* name;
    bool timeSelection, razor;
    // An empty list means the action does the work itself, without a REAPER command, as it does
    // for razor areas.
    std::vector<int> commands;
};

TEST_F(Items, SplitChoosesTimeSelectionThenRazorEditsThenTheCursor) {
    const ChoiceCase cases[] = {
        {"TimeSelectionWinsOverRazorEdits", true, true, {40061}},
        {"TimeSelection", true, false, {40061}},
        {"RazorEdits", false, true, {}},
        {"Neither", false, false, {40759}},
    };
    // Matched to the cases by index, as position and length. The item is 0 to 8: the time
    // selection cuts at 1 and 3, the razor area at 2 and 6, the cursor at 5. The last piece for
    // the razor area is therefore 6 with length 2.
    const std::vector<std::pair<double, double>> want[] = {
        {{0, 1}, {1, 2}, {3, 5}},
        {{0, 1}, {1, 2}, {3, 5}},
        {{0, 2}, {2, 4}, {6, 2}},
        {{0, 5}, {5, 3}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ChoiceCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // Makes a new host for each case, so no pieces or undo points are carried over from the
        // one before.
        choice(c.timeSelection, c.razor);
        host.runAction("VX_SPLIT");
        EXPECT_THAT(commands(), ElementsAreArray(c.commands));
        for (const auto& r : host.commandRuns)
            EXPECT_EQ(r.undoDepth, 1);
        EXPECT_THAT(spans(track()), ElementsAreArray(want[i])) << view();
        EXPECT_EQ(onlyUndo().name, "Split Items");
        EXPECT_EQ(onlyUndo().flags, -1);
        // At razor areas the action runs another one inside its own undo block. The inner name is
        // recorded, but REAPER's undo list gains only the outer "Split Items".
        if (c.razor && !c.timeSelection) {
            EXPECT_THAT(onlyUndo().inner, ElementsAre("Split Items at Razor Edits"));
        }
    }
}

TEST_F(Items, StretchMarkerChoosesTimeSelectionThenRazorEditsThenTheCursor) {
    const ChoiceCase cases[] = {
        {"TimeSelectionWinsOverRazorEdits", true, true, {41843}},
        {"RazorEdits", false, true, {}},
        {"Neither", false, false, {41842}},
    };
    // Both edges of the time selection or razor area get a marker, the cursor gets one. The item
    // starts at 0 and plays at normal rate, so marker positions equal project times.
    const std::vector<double> want[] = {{1, 3}, {2, 6}, {5}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ChoiceCase& c = cases[i];
        SCOPED_TRACE(c.name);
        sim::Item& it = choice(c.timeSelection, c.razor);
        host.runAction("VX_ADDSTRETCHMARKER");
        EXPECT_THAT(commands(), ElementsAreArray(c.commands));
        EXPECT_THAT(markers(*it.active()), ElementsAreArray(want[i]));
        EXPECT_EQ(onlyUndo().name, "Add Stretch Marker");
        if (c.razor && !c.timeSelection) {
            // The same nesting as for the split: one undo point outside, the razor action's block
            // inside it.
            EXPECT_THAT(onlyUndo().inner, ElementsAre("Add Stretch Markers at Razor Edits"));
        }
    }
}

// ---- paste

class Paste : public Items {
  protected:
    // Two tracks; the clipboard holds one item of 1 s on the first track copied.
    void SetUp() override {
        Items::SetUp();
        addTrack("A");
        addTrack("B");
        sim::Item source;
        source.length = 1;
        // pastedAt() recognises the pasted item by this label.
        source.label = "clip";
        host.model->clipboard.copy(source, 0, 0);
        // The paste goes to the selected track, so pastedAt() looks only at the second one.
        project().tracks[1]->selected = true;
        // Later than every readable razor start used below, so pasting at the cursor cannot be
        // mistaken for pasting at an area.
        project().cursor = 7;
    }
    // Gives the position of the first item labelled "clip", or -1 if none was pasted, which is no
    // position the tests expect.
    double pastedAt() {
        for (const auto& it : project().tracks[1]->items)
            if (it->label == "clip") return it->position;
        return -1;
    }
};

TEST_F(Paste, WithoutRazorEditsPastesAtTheEditCursor) {
    host.runAction("VX_PASTE");
    EXPECT_THAT(commands(), ElementsAre(42398));
    EXPECT_EQ(run(42398)->cursor, 7.0);
    EXPECT_EQ(run(42398)->undoDepth, 1);
    EXPECT_EQ(pastedAt(), 7.0) << view();
    // Without razor areas the cursor is already in place, so it is neither moved nor put back.
    EXPECT_THAT(callsTo("SetEditCurPos"), IsEmpty());
    EXPECT_EQ(onlyUndo().name, "Paste Items");
    EXPECT_EQ(onlyUndo().flags, -1);
}

TEST_F(Paste, WithRazorEditsPastesAtTheEarliestAreaAndPutsTheCursorBack) {
    struct {
        const char* name;
        std::string first, second; // razor texts of the two tracks
        double at;
    } cases[] = {
        {"EarliestOverBothTracks", "4 5 \"\" 0 1", "2 3 \"\" 0 1", 2},
        {"EnvelopeAreasCount", "4 5 \"\" 0 1", "1.5 3 \"{ENV}\" 0 1", 1.5},
        {"LaterAreaOfOneTrack", "6 7 \"\" 0 1,3 4 \"\" 0 1", "", 3},
        {"UnreadableAreaSkipped", "nan 1 \"\" 0 1,5 6 \"\" 0 1", "", 5},
        {"BeforeTheProjectStartPastesAtZero", "-2 1 \"\" 0 1", "", 0},
        {"NothingReadablePastesAtTheCursor", "x y", "inf 2 \"\" 0 1", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the clip pasted by the previous case; pastedAt() returns the first match and
        // would otherwise report the old one.
        while (!project().tracks[1]->items.empty())
            host.model->kill(project().tracks[1]->items.back().get());
        project().undo.clear();
        project().tracks[0]->setRazor(c.first);
        project().tracks[1]->setRazor(c.second);
        project().cursor = 7;
        clearLogs();
        host.runAction("VX_PASTE");
        ASSERT_NE(run(42398), nullptr);
        // The cursor as it was while the paste command ran, not afterwards. It has to be at the
        // area then and back at 7 when the action ends.
        EXPECT_EQ(run(42398)->cursor, c.at);
        EXPECT_EQ(pastedAt(), c.at) << view();
        EXPECT_EQ(project().cursor, 7.0) << "the edit cursor ends where it was";
        EXPECT_EQ(onlyUndo().name, "Paste Items");
    }
}

} // namespace

namespace {

// ---- bad input

TEST_F(Items, EveryActionOnAnEmptyProject) {
    // What each action does with no track, item or razor area. Some still run their REAPER command
    // or leave an undo point, others do neither, and the table fixes which.
    struct {
        const char* id;
        std::vector<int> commands;
        const char* undo; // null: no undo point
    } cases[] = {
        {"VX_RAZORUPONETRACK", {}, nullptr},
        {"VX_RAZORDOWNONETRACK", {}, nullptr},
        {"VX_EXPANDRAZORUP", {}, nullptr},
        {"VX_EXPANDRAZORDOWN", {}, nullptr},
        {"VX_RAZORSPLIT", {}, nullptr},
        {"VX_ADDSTRETCH2RAZOR", {}, nullptr},
        {"VX_RAZORSELECT", {}, nullptr},
        {"VX_HEALALLITEMS", {40116}, "Heal Items"},
        {"VX_MUTE", {}, "Track Mute"},
        {"VX_ITEMLOCK", {}, nullptr},
        {"VX_ITEMLOOP", {}, nullptr},
        {"VX_STEREO_SWAP", {}, "Toggle Stereo Channels"},
        {"VX_CYCLECHANNELS", {}, "Cycle Take Channels"},
        {"VX_CYCLECHANNELS2", {}, "Cycle Take Channels"},
        {"VX_REMOVEEMPTY", {}, nullptr},
        {"VX_ITEMRESET", {40652, 40653, 41844, 41193}, "Reset Items"},
        {"VX_SPLIT", {40759}, "Split Items"},
        {"VX_ADDSTRETCHMARKER", {41842}, "Add Stretch Marker"},
        {"VX_PASTE", {42398}, "Paste Items"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        project().undo.clear();
        clearLogs();
        // True even when there is nothing to do: the action is still known to the host and handled
        // by the plug-in.
        EXPECT_TRUE(host.runAction(c.id));
        EXPECT_THAT(commands(), ElementsAreArray(c.commands));
        // VX_MUTE finds no items and goes on to the tracks, so its undo point is named "Track
        // Mute" although there are no tracks either.
        if (c.undo) {
            ASSERT_EQ(project().undo.size(), 1u);
            EXPECT_EQ(project().undo[0].name, c.undo);
        } else {
            EXPECT_THAT(project().undo, IsEmpty());
        }
    }
    // No action may create a track, VX_PASTE included.
    EXPECT_TRUE(project().tracks.empty());
}

// The host's selection ends early: it counts three selected items but has no second one
// by the time it is asked. Every walk stops at the first missing item.
MediaItem* (*g_realSelected)(ReaProject*, int) = nullptr;

TEST_F(Items, SelectionThatEndsEarlyEndsEveryWalk) {
    // Saved before the entry is replaced, because the replacement calls it for index 0. It is kept
    // in a global since a lambda that is turned into a plain function pointer cannot capture
    // anything.
    g_realSelected =
        reinterpret_cast<reaper::fn::GetSelectedMediaItem>(host.impls.at("GetSelectedMediaItem"));
    host.impls["GetSelectedMediaItem"] = reinterpret_cast<void*>(
        static_cast<reaper::fn::GetSelectedMediaItem>([](ReaProject* p, int i) -> MediaItem* {
            // Only the first item is handed out, while the count still says three. A walk that
            // trusted the count would go on with a null item.
            return i == 0 ? g_realSelected(p, i) : nullptr;
        }));
    for (const char* id : {"VX_MUTE", "VX_ITEMLOCK", "VX_ITEMLOOP", "VX_STEREO_SWAP",
                           "VX_CYCLECHANNELS", "VX_CYCLECHANNELS2", "VX_REMOVEEMPTY"}) {
        SCOPED_TRACE(id);
        freshHost();
        sim::Item& first = selected(2, 1);
        sim::Item& second = selected(5, 1);
        sim::Item& third = selected(9, 1);
        host.runAction(id);
        // The second and third items were never reached, so they keep their flags, channel mode
        // and position.
        for (sim::Item* later : {&second, &third}) {
            EXPECT_EQ(later->mute + later->lock + later->loopSrc, 0.0);
            EXPECT_EQ(later->active()->chanMode, 0.0);
        }
        EXPECT_EQ(second.position, 5.0);
        EXPECT_EQ(third.position, 9.0);
        // The first item is the anchor when packing and stays where it is for the other actions
        // too.
        EXPECT_EQ(first.position, 2.0);
        // The item that was reached is enough for one undo point, also for the actions that leave
        // none when nothing is selected.
        EXPECT_EQ(project().undo.size(), 1u);
    }
}

} // namespace
