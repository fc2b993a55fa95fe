// Grid nudges of the time selection, razor-edit contents, selected items or edit cursor, and
// the fade nudges by one grid step, through the built plug-in.
#include "case_name.hpp"
#include "editing.hpp"

#include <cmath>
#include <gmock/gmock.h>
#include <limits>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using editing::Editing;

// Infinity and NaN serve below as grid steps. NaN compares unequal even to itself, so results are
// checked with isfinite and against ordinary expected numbers.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Base of the nudge tests, with a one-second grid and state 1 for command 41117, so that by
// default no further command follows a nudge. Actions run by id against the simulated host; the
// tests then compare positions, the logged calls, the commands with the state captured as each one
// ran, and the single undo point.
class Nudge : public Editing {
  protected:
    void SetUp() override {
        Editing::SetUp();
        // With a step of one second an expected position can be read off directly: a full nudge is
        // 1 and a quarter nudge 0.25. Tests that need another step set it again after this.
        project().grid.setSeconds(1.0);
        trimBehind(1); // nothing after the nudge unless a test says so
    }
    // The state REAPER reports for 41117; -1 is no state.
    void trimBehind(int state) {
        // Having no state is modelled by removing the entry, not by storing -1, so the host has
        // nothing recorded for the command.
        if (state == -1)
            host.builtinToggles.erase(41117);
        else
            host.builtinToggles[41117] = state;
    }
    void expectOneUndoPoint(const char* name) {
        // The assertion guards the indexing below. In a helper it leaves only the helper, so the
        // calling test still runs on after a failure. Exactly one point is required, so a test
        // that runs several actions must clear the list in between.
        ASSERT_EQ(project().undo.size(), 1u) << view();
        EXPECT_EQ(project().undo[0].name, name);
        EXPECT_EQ(project().undo[0].flags, -1);
        EXPECT_FALSE(project().undo[0].stateChange);
    }
    // Positions of a track's items, in the track's order.
    static std::vector<std::pair<double, double>> spans(const sim::Track& t) {
        // Each pair is a start and an end, not a length. Items come in their stored order, so a
        // test whose cut and paste may leave them out of order sorts them first.
        std::vector<std::pair<double, double>> out;
        for (const auto& it : t.items)
            out.emplace_back(it->position, it->end());
        return out;
    }
    // Index in the call log of the first call to name, or -1.
    int firstCall(const std::string& name) const {
        // Positions in the call log give the order in which things happened, which the
        // per-function lists from callsTo cannot show.
        for (size_t i = 0; i < host.calls.size(); ++i)
            if (host.calls[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

// ---- the edit cursor alone (nothing selected, no time selection, no razor edits)

struct CursorCase {
    const char* name;
    const char* id;
    // Matters for the mousewheel actions, where 64 and above goes right and 63 and below goes
    // left. The right nudge is also given 63, so a direction wrongly taken from the value would
    // show.
    int val;
    double from;
    double want;
    // The whole argument list is compared as text. The third argument is 6 where the cursor moves
    // and 0 where selected items move; the fifth is the number of grid steps, 1 or 0.25, and the
    // sixth is true for a move to the left.
    const char* nudge; // the ApplyNudge call
};

const CursorCase kCursorCases[] = {
    {"RightByOneGridStep", "VX_NUDGERIGHT", 63, 3, 4, "null, 2, 6, 2, 1, false, 0"},
    {"LeftByOneGridStep", "VX_NUDGELEFT", 63, 3, 2, "null, 2, 6, 2, 1, true, 0"},
    {"QuarterRight", "VX_QNUDGERIGHT", 63, 3, 3.25, "null, 2, 6, 2, 0.25, false, 0"},
    {"QuarterLeft", "VX_QNUDGELEFT", 63, 3, 2.75, "null, 2, 6, 2, 0.25, true, 0"},
    {"MouseAt64GoesRight", "VX_NUDGEMOUSE", 64, 3, 4, "null, 2, 6, 2, 1, false, 0"},
    {"MouseAt63GoesLeft", "VX_NUDGEMOUSE", 63, 3, 2, "null, 2, 6, 2, 1, true, 0"},
    {"MouseAt0GoesLeft", "VX_NUDGEMOUSE", 0, 3, 2, "null, 2, 6, 2, 1, true, 0"},
    {"MouseAt127GoesRight", "VX_NUDGEMOUSE", 127, 3, 4, "null, 2, 6, 2, 1, false, 0"},
    {"LeftStopsAtTheProjectStart", "VX_NUDGELEFT", 63, 0.5, 0, "null, 2, 6, 2, 1, true, 0"},
    {"QuarterLeftAtTheProjectStart", "VX_QNUDGELEFT", 63, 0, 0, "null, 2, 6, 2, 0.25, true, 0"},
};

class CursorNudge : public Nudge, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorNudge, OnlyTheEditCursorMoves) {
    const CursorCase& c = GetParam();
    sim::Track& t = addTrack("T");
    sim::Item& item = t.addItem(2, 3);
    project().cursor = c.from;
    // A loop range alone must not count as a time selection. If it did, another branch would run
    // and the range would move.
    project().loop = {1, 6};
    host.runAction(c.id, c.val);
    EXPECT_DOUBLE_EQ(project().cursor, c.want) << view();
    EXPECT_THAT(callsTo("ApplyNudge"), ElementsAre(c.nudge));
    // The host's nudge moves the cursor by itself, including the stop at 0, so no separate cursor
    // call may follow.
    EXPECT_THAT(callsTo("SetEditCurPos"), IsEmpty());
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(item.position, 2.0);
    EXPECT_FALSE(project().timeSelection.exists());
    EXPECT_EQ(project().loop.start, 1.0);
    EXPECT_EQ(project().loop.end, 6.0);
    expectOneUndoPoint("Nudge");
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorNudge, ::testing::ValuesIn(kCursorCases), cases::ByName());

// ---- 41117: read first; 41121 runs last only when its state is 0

struct TrimCase {
    const char* name;
    int state;
    bool items; // the items branch, else the cursor
    // The complete list in order: 41173 belongs to the items branch, and 41121 must come after it.
    std::vector<int> want;
};

// State 0 is the only one that adds 41121. A missing state counts like 1 and adds nothing, so the
// code has to test for 0 and not merely for anything other than 1.
const TrimCase kTrimCases[] = {
    {"OffRunsTheCommandLast", 0, true, {41173, 41121}},
    {"OnRunsNothingMore", 1, true, {41173}},
    {"NoStateRunsNothingMore", -1, true, {41173}},
    {"OffWithOnlyTheCursor", 0, false, {41121}},
    {"OnWithOnlyTheCursor", 1, false, {}},
};

class TrimBehind : public Nudge, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimBehind, DecidesTheLastCommand) {
    const TrimCase& c = GetParam();
    trimBehind(c.state);
    sim::Item& item = addTrack("T").addItem(2, 1);
    item.selected = c.items;
    host.runAction("VX_NUDGERIGHT");
    EXPECT_THAT(commands(), ElementsAreArray(c.want));
    EXPECT_THAT(callsTo("GetToggleCommandState2"), ElementsAre("null, 41117"));
    const int read = firstCall("GetToggleCommandState2");
    // A missing call gives -1, which would pass the order check below, so its presence is asserted
    // first.
    ASSERT_GE(read, 0);
    EXPECT_LT(read, firstCall("ApplyNudge")) << "the state is read before anything moves";
    // The pointer is null in the cases where the command does not run. Where it does, a depth of 1
    // shows that it ran while the undo block was still open and belongs to the same undo point.
    if (const sim::CommandRun* last = run(41121)) {
        EXPECT_EQ(last->undoDepth, 1);
    }
    expectOneUndoPoint("Nudge");
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimBehind, ::testing::ValuesIn(kTrimCases), cases::ByName());

TEST_F(Nudge, EveryGridActionReadsTheOptionAndRunsTheLastCommandWhenItIsOff) {
    trimBehind(0);
    for (const char* id :
         {"VX_NUDGELEFT", "VX_NUDGERIGHT", "VX_QNUDGELEFT", "VX_QNUDGERIGHT", "VX_NUDGEMOUSE"}) {
        clearLogs();
        // Without this the second action would find two undo points and fail the check for exactly
        // one.
        project().undo.clear();
        host.runAction(id);
        EXPECT_THAT(commands(), ElementsAre(41121)) << id;
        expectOneUndoPoint("Nudge");
    }
}

// ---- selected items

TEST_F(Nudge, SelectedItemsMoveAndTheCursorGoesToTheirStart) {
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    sim::Item& first = a.addItem(3, 1, "first");
    sim::Item& second = b.addItem(5, 2, "second");
    sim::Item& other = b.addItem(8, 1, "other");
    first.selected = second.selected = true;
    // The cursor starts inside neither the earliest item nor at its start. After the nudge the
    // selected items begin at 2 and 4, and the cursor ends at the earlier one, 2.
    project().cursor = 7;
    host.runAction("VX_NUDGELEFT");
    EXPECT_EQ(first.position, 2.0) << view();
    EXPECT_EQ(second.position, 4.0);
    EXPECT_EQ(other.position, 8.0);
    EXPECT_THAT(callsTo("ApplyNudge"), ElementsAre("null, 2, 0, 2, 1, true, 0"));
    ASSERT_THAT(commands(), ElementsAre(41173));
    // The record keeps the project as it was when the command ran, so it can show what the final
    // state cannot: the items had already moved while the cursor was still at 7.
    const sim::CommandRun& r = host.commandRuns[0];
    ASSERT_EQ(r.selectedItems.size(), 2u);
    EXPECT_EQ(r.selectedItems[0].position, 2.0) << "41173 runs after the items moved";
    EXPECT_EQ(r.cursor, 7.0) << "the cursor itself was not nudged";
    EXPECT_EQ(project().cursor, 2.0);
    expectOneUndoPoint("Nudge");
}

TEST_F(Nudge, QuarterNudgeOfItemsAtTheProjectStart) {
    sim::Track& t = addTrack("T");
    // Each item stops at the project start on its own. This one cannot move, yet the other still
    // goes the full quarter step, from 2.1 to 1.85, so the distance between them changes.
    sim::Item& atStart = t.addItem(0, 1);
    sim::Item& near = t.addItem(2.1, 1);
    atStart.selected = near.selected = true;
    host.runAction("VX_QNUDGELEFT");
    EXPECT_EQ(atStart.position, 0.0) << view();
    EXPECT_DOUBLE_EQ(near.position, 1.85);
    EXPECT_THAT(callsTo("ApplyNudge"), ElementsAre("null, 2, 0, 2, 0.25, true, 0"));
}

// ---- the time selection

struct TimeCase {
    const char* name;
    const char* id;
    double start, end, cursor;
    double wantStart, wantEnd, wantCursor;
};

// At the project start the selection keeps its length: 0.5 to 2 moved left by 1 can go only 0.5,
// giving 0 to 1.5. The cursor stops separately, so from 0.2 it ends at 0.
const TimeCase kTimeCases[] = {
    {"Right", "VX_NUDGERIGHT", 2, 4, 3, 3, 5, 4},
    {"Left", "VX_NUDGELEFT", 2, 4, 3, 1, 3, 2},
    {"QuarterRightMovesAQuarterStep", "VX_QNUDGERIGHT", 2, 4, 3, 2.25, 4.25, 3.25},
    {"QuarterLeftMovesAQuarterStep", "VX_QNUDGELEFT", 2, 4, 3, 1.75, 3.75, 2.75},
    {"CursorOffTheSelection", "VX_NUDGERIGHT", 2, 4, 10, 3, 5, 11},
    {"LeftStopsWholeAtTheProjectStart", "VX_NUDGELEFT", 0.5, 2, 0.2, 0, 1.5, 0},
    {"LeftFromTheProjectStartStaysThere", "VX_NUDGELEFT", 0, 2, 1, 0, 2, 0},
};

class TimeSelectionNudge : public Nudge, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeSelectionNudge, MovesTheTimeSelectionNotTheLoopRange) {
    const TimeCase& c = GetParam();
    sim::Track& t = addTrack("T");
    sim::Item& item = t.addItem(1, 2);
    // A selected item and a razor area are both present, so the case also proves that the time
    // selection comes before either of them.
    item.selected = true;
    t.setRazor("1 2 \"\" 0 1");
    project().timeSelection = {c.start, c.end};
    project().loop = {7, 9}; // loop points not linked to the time selection
    project().cursor = c.cursor;
    clearLogs();
    host.runAction(c.id);
    EXPECT_DOUBLE_EQ(project().timeSelection.start, c.wantStart) << view();
    EXPECT_DOUBLE_EQ(project().timeSelection.end, c.wantEnd);
    EXPECT_DOUBLE_EQ(project().cursor, c.wantCursor);
    EXPECT_EQ(project().loop.start, 7.0);
    EXPECT_EQ(project().loop.end, 9.0);
    EXPECT_EQ(item.position, 1.0) << "neither items nor razor contents move";
    EXPECT_EQ(*t.razor, "1 2 \"\" 0 1");
    EXPECT_THAT(commands(), IsEmpty());
    const auto sets = callsTo("GetSet_LoopTimeRange2");
    // The exact count guards the index used below. The third call is the write, and its last
    // argument asks for a seek.
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_THAT(sets[2], ::testing::StartsWith("null, true, false, "))
        << "written as the time selection";
    EXPECT_THAT(sets[2], ::testing::EndsWith(", true"));
    expectOneUndoPoint("Nudge");
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeSelectionNudge, ::testing::ValuesIn(kTimeCases),
                         cases::ByName());

TEST_F(Nudge, TimeSelectionStepIsMeasuredByASecondCursorNudge) {
    project().timeSelection = {2, 4};
    project().cursor = 3;
    host.runAction("VX_QNUDGELEFT");
    // The cursor goes from 3 to 2.75, and the nudge back measures the step of 0.25. The first move
    // alone would not do near the project start: from 0.2 a left step of 1 covers only 0.2, while
    // the nudge back from 0 covers the whole 1. The last cursor call then puts it at 2.75.
    EXPECT_THAT(callsTo("ApplyNudge"),
                ElementsAre("null, 2, 6, 2, 0.25, true, 0", "null, 2, 6, 2, 0.25, false, 0"));
    EXPECT_THAT(callsTo("SetEditCurPos"), ElementsAre("2.75, true, true"));
}

TEST_F(Nudge, AZeroLengthTimeSelectionIsNone) {
    sim::Item& item = addTrack("T").addItem(3, 1);
    item.selected = true;
    // Start equal to end counts as no selection, so the nudge falls through to the selected item
    // and the range is left as it was.
    project().timeSelection = {3, 3};
    host.runAction("VX_NUDGERIGHT");
    EXPECT_EQ(item.position, 4.0) << view();
    EXPECT_EQ(project().timeSelection.start, 3.0);
    EXPECT_EQ(project().timeSelection.end, 3.0);
    EXPECT_THAT(commands(), ElementsAre(41173));
}

// ---- razor-edit contents

struct RazorCase {
    const char* name;
    const char* id;
    std::vector<std::string> razor;                            // per track
    std::vector<std::vector<std::pair<double, double>>> items; // per track, before
    double cutAt;                                              // cursor at the cut
    double pasteAt;                                            // cursor at the paste
    // Pieces are listed by start and may overlap, as the items are sorted before the comparison.
    std::vector<std::vector<std::pair<double, double>>> want;  // per track, after
};

// In the first case, cutting 2 to 4 out of the item 1 to 5 leaves 1 to 2 and 4 to 5. The piece is
// pasted at 3 and covers 3 to 5, overlapping the remainder. Across tracks the offsets are kept:
// areas starting at 9 and 2 are cut at 2 and pasted at 3, so they land at 10 and 3. An envelope
// area starting at 3 likewise sets the cut point for an item at 5, which lands at 6.
const RazorCase kRazorCases[] = {
    {"OneAreaRight",
     "VX_NUDGERIGHT",
     {"2 4 \"\" 0 1"},
     {{{1, 5}}},
     2,
     3,
     {{{1, 2}, {3, 5}, {4, 5}}}},
    {"OneAreaQuarterLeft",
     "VX_QNUDGELEFT",
     {"2 4 \"\" 0 1"},
     {{{2, 4}}},
     2,
     1.75,
     {{{1.75, 3.75}}}},
    {"AreasOnTwoTracksMoveFromTheEarliestStart",
     "VX_NUDGERIGHT",
     {"9 10 \"\" 0 1", "2 3 \"\" 0 1"},
     {{{9, 10}}, {{2, 3}}},
     2,
     3,
     {{{10, 11}}, {{3, 4}}}},
    {"AnEarlierEnvelopeAreaSetsTheStart",
     "VX_NUDGERIGHT",
     {"5 6 \"\" 0 1,3 4 \"{0A1B2C3D-0000-0000-0000-000000000000}\" 0 1"},
     {{{5, 6}}},
     3,
     4,
     {{{6, 7}}}},
    {"LeftAtTheProjectStart",
     "VX_NUDGELEFT",
     {"0.5 1.5 \"\" 0 1"},
     {{{0, 2}}},
     0.5,
     0,
     {{{0, 0.5}, {0, 1}, {1.5, 2}}}},
};

class RazorNudge : public Nudge, public ::testing::WithParamInterface<RazorCase> {};

TEST_P(RazorNudge, CutsAtTheEarliestAreaAndPastesAtTheNudgedCursor) {
    const RazorCase& c = GetParam();
    // With state 0 the command list ends in 41121, which shows that it runs after the paste and
    // not between cut and paste.
    trimBehind(0);
    std::vector<sim::Track*> tracks;
    for (size_t i = 0; i < c.razor.size(); ++i) {
        sim::Track& t = addTrack("T" + std::to_string(i));
        for (auto [s, e] : c.items[i])
            t.addItem(s, e - s);
        t.setRazor(c.razor[i]);
        tracks.push_back(&t);
    }
    // The cursor is far from every area, so a cut or paste that used its old position would show
    // in the recorded cursors.
    project().cursor = 20;
    clearLogs();
    host.runAction(c.id);
    ASSERT_THAT(commands(), ElementsAre(40699, 42398, 41121)) << view();
    // The first record is the cut, with the cursor at the earliest area start and the razor text
    // still in place. The second is the paste, after the cursor has been nudged.
    EXPECT_DOUBLE_EQ(host.commandRuns[0].cursor, c.cutAt);
    EXPECT_THAT(host.commandRuns[0].razor, ElementsAreArray(c.razor));
    EXPECT_DOUBLE_EQ(host.commandRuns[1].cursor, c.pasteAt);
    for (size_t i = 0; i < tracks.size(); ++i) {
        // The paste may add its pieces behind later items, while the expected spans are in time
        // order.
        project().sortItems();
        EXPECT_EQ(spans(*tracks[i]), c.want[i]) << "track " << i << view();
        EXPECT_EQ(*tracks[i]->razor, "");
    }
    EXPECT_FALSE(project().timeSelection.exists());
    expectOneUndoPoint("Nudge");
}

INSTANTIATE_TEST_SUITE_P(Cases, RazorNudge, ::testing::ValuesIn(kRazorCases), cases::ByName());

TEST_F(Nudge, RazorContentsBelowTheFirstTrackGoBackOnTheTrackTheUserWorksOn) {
    sim::Track& top = addTrack("top");
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    top.addItem(0, 10);
    a.addItem(4, 1);
    b.addItem(6, 1);
    a.setRazor("4 5 \"\" 0 1");
    b.setRazor("6 7 \"\" 0 1");
    a.selected = true; // REAPER pastes from the track last worked on
    clearLogs();
    host.runAction("VX_NUDGERIGHT");
    using Spans = std::vector<std::pair<double, double>>;
    // The top track has no razor area and must come through untouched. The cut starts at 4 and the
    // paste at 5, so A's piece goes from 4 to 5 and B's, two seconds later, from 6 to 7.
    EXPECT_EQ(spans(top), (Spans{{0, 10}})) << view();
    EXPECT_EQ(spans(a), (Spans{{5, 6}}));
    EXPECT_EQ(spans(b), (Spans{{7, 8}}));
}

TEST_F(Nudge, RazorTextWithoutAReadableAreaMovesTheSelectedItemsInstead) {
    sim::Track& t = addTrack("T");
    sim::Item& item = t.addItem(4, 1);
    item.selected = true;
    // Text that yields no area does not claim the razor branch, and unlike a real razor nudge this
    // leaves the text as it was.
    t.setRazor("not an area");
    clearLogs();
    host.runAction("VX_NUDGERIGHT");
    EXPECT_EQ(item.position, 5.0) << view();
    EXPECT_THAT(commands(), ElementsAre(41173));
    EXPECT_EQ(*t.razor, "not an area");
}

TEST_F(Nudge, RazorTextWithoutAReadableAreaAndNothingSelectedMovesTheCursor) {
    // An infinite start is not a usable area, even though the text has the right number of fields.
    // With nothing selected either, the nudge goes to the cursor: 6 to 5.
    addTrack("T").setRazor("inf 3 \"\" 0 1");
    project().cursor = 6;
    clearLogs();
    host.runAction("VX_NUDGELEFT");
    EXPECT_EQ(project().cursor, 5.0) << view();
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(Nudge, RazorEditsComeBeforeTheSelectedItems) {
    sim::Track& t = addTrack("T");
    sim::Item& selected = t.addItem(6, 1);
    selected.selected = true;
    t.addItem(1, 1);
    t.setRazor("1 2 \"\" 0 1");
    clearLogs();
    host.runAction("VX_NUDGELEFT");
    // Neither 41173 nor a nudge of items appears: the two branches exclude each other, and the
    // selected item at 6 stays put.
    EXPECT_THAT(commands(), ElementsAre(40699, 42398)) << view();
    EXPECT_THAT(callsTo("ApplyNudge"), ElementsAre("null, 2, 6, 2, 1, true, 0"));
    EXPECT_EQ(selected.position, 6.0);
    EXPECT_EQ(spans(t), (std::vector<std::pair<double, double>>{{0, 1}, {6, 7}}));
}

TEST_F(Nudge, RazorCutAndPasteRunInsideTheUndoBlockAndTheRefreshGuard) {
    sim::Track& t = addTrack("T");
    t.addItem(0, 4);
    t.setRazor("1 2 \"\" 0 1");
    clearLogs();
    host.runAction("VX_NUDGERIGHT");
    ASSERT_THAT(commands(), ElementsAre(40699, 42398));
    // Both commands must run at depth 1 of each guard, so that cut and paste form one undo step
    // and the display does not refresh between them.
    for (const auto& r : host.commandRuns) {
        EXPECT_EQ(r.undoDepth, 1);
        EXPECT_EQ(r.uiRefreshDepth, 1);
    }
    // The cursor is placed at the area's start, 1, and the host's nudge then takes it to the paste
    // position, 2. The paste therefore relies on the host for the length of a grid step.
    EXPECT_THAT(callsTo("SetEditCurPos"), ElementsAre("1, true, true"));
    EXPECT_THAT(callsTo("ApplyNudge"), ElementsAre("null, 2, 6, 2, 1, false, 0"));
}

// ---- fade nudges

struct FadeCase {
    const char* name;
    const char* id;
    int val;
    double fadeIn, fadeOut;
    double wantIn, wantOut;
};

// Grid step 0.5 s; items 1 s long.
const FadeCase kFadeCases[] = {
    {"IncreaseFadeIn", "VX_NUDGEFADEINplus", 63, 0.2, 0.1, 0.7, 0.1},
    {"DecreaseFadeInStopsAtZero", "VX_NUDGEFADEINminus", 63, 0.2, 0.1, 0, 0.1},
    {"DecreaseFadeInFromZero", "VX_NUDGEFADEINminus", 63, 0, 0.1, 0, 0.1},
    {"IncreaseFadeInPastTheItemLength", "VX_NUDGEFADEINplus", 63, 0.8, 0, 1.3, 0},
    {"IncreaseFadeOut", "VX_NUDGEFADEOUTplus", 63, 0.1, 0.2, 0.1, 0.7},
    {"DecreaseFadeOut", "VX_NUDGEFADEOUTminus", 63, 0.1, 0.75, 0.1, 0.25},
    {"DecreaseFadeOutStopsAtZero", "VX_NUDGEFADEOUTminus", 63, 0.1, 0.3, 0.1, 0},
    {"IncreaseBoth", "VX_NUDGEBOTHFADESplus", 63, 0.2, 0, 0.7, 0.5},
    {"DecreaseBoth", "VX_NUDGEBOTHFADESminus", 63, 0.2, 0.6, 0, 0.1},
    {"DecreaseBothLongerThanTheItem", "VX_NUDGEBOTHFADESminus", 63, 2, 1.5, 1.5, 1},
    {"FadeInMouseAt64Increases", "VX_NUDGEFADEINMOUSE", 64, 0.2, 0.1, 0.7, 0.1},
    {"FadeInMouseAt63Decreases", "VX_NUDGEFADEINMOUSE", 63, 0.7, 0.1, 0.2, 0.1},
    {"FadeOutMouseAt127Increases", "VX_NUDGEFADEOUTMOUSE", 127, 0.1, 0.2, 0.1, 0.7},
    {"FadeOutMouseAt0Decreases", "VX_NUDGEFADEOUTMOUSE", 0, 0.1, 0.2, 0.1, 0},
    {"BothMouseAt64Increases", "VX_NUDGEFADEBOTHMOUSE", 64, 0, 0, 0.5, 0.5},
    {"BothMouseAt63Decreases", "VX_NUDGEFADEBOTHMOUSE", 63, 0.5, 1, 0, 0.5},
};

class FadeNudge : public Nudge, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeNudge, ChangesTheSelectedItemsByOneGridStep) {
    const FadeCase& c = GetParam();
    project().grid.setSeconds(0.5);
    sim::Track& t = addTrack("T");
    sim::Item& a = t.addItem(1, 1);
    sim::Item& b = t.addItem(3, 1);
    sim::Item& other = t.addItem(5, 1);
    for (sim::Item* it : {&a, &b, &other}) {
        it->fadeIn = c.fadeIn;
        it->fadeOut = c.fadeOut;
    }
    a.selected = b.selected = true;
    // The cursor serves as a ruler: it is nudged right from 2.5 to 3, the difference of 0.5 is the
    // step, and a cursor call puts it back. The measuring nudge goes right for decreases too, so
    // the project start cannot shorten it.
    project().cursor = 2.5;
    host.runAction(c.id, c.val);
    for (sim::Item* it : {&a, &b}) {
        // Sums such as 0.2 + 0.5 are not exact in binary, hence the tolerance; the unselected item
        // must keep its values exactly.
        EXPECT_NEAR(it->fadeIn, c.wantIn, 1e-12) << view();
        EXPECT_NEAR(it->fadeOut, c.wantOut, 1e-12);
    }
    EXPECT_EQ(other.fadeIn, c.fadeIn);
    EXPECT_EQ(other.fadeOut, c.fadeOut);
    EXPECT_EQ(a.length, 1.0);
    EXPECT_EQ(project().cursor, 2.5) << "the cursor is back where it was";
    EXPECT_THAT(callsTo("ApplyNudge"), ElementsAre("null, 2, 6, 2, 1, false, 0"));
    EXPECT_THAT(callsTo("SetEditCurPos"), ElementsAre("2.5, true, true"));
    EXPECT_THAT(commands(), IsEmpty());
    expectOneUndoPoint("Adjust Item Fade");
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeNudge, ::testing::ValuesIn(kFadeCases), cases::ByName());

TEST_F(Nudge, FadeNudgeWithoutSelectedItemsStillMeasuresAndLeavesAnEmptyUndoPoint) {
    sim::Item& item = addTrack("T").addItem(1, 1);
    item.fadeIn = 0.2;
    project().cursor = 4;
    host.runAction("VX_NUDGEFADEINplus");
    EXPECT_EQ(item.fadeIn, 0.2);
    EXPECT_EQ(project().cursor, 4.0);
    EXPECT_THAT(callsTo("ApplyNudge"), ElementsAre("null, 2, 6, 2, 1, false, 0"));
    expectOneUndoPoint("Adjust Item Fade");
    // The undo point exists but holds no change, because there was no selected item to adjust.
    EXPECT_EQ(project().undo[0].changesInside, 0);
}

// ---- grid steps that cannot be used

enum class Target { TimeSelection, Razor, Items, Cursor, Fades };

struct StepCase {
    const char* name;
    double gridSeconds;
    Target target;
    const char* id;
    // Not always the starting cursor of 1: the items branch ends at the item start, 2, and the
    // razor branch at the end of the pasted piece, 3.
    double wantCursor;
};

// Zero, infinite and NaN steps each go through all five targets, since each branch uses the step
// in its own way. The direction matters with an infinite step: to the right the cursor stays at 1,
// to the left the host stops it at 0.
const StepCase kStepCases[] = {
    {"ZeroStepTimeSelection", 0, Target::TimeSelection, "VX_NUDGERIGHT", 1},
    // After the paste the cursor is at the end of what was pasted.
    {"ZeroStepRazor", 0, Target::Razor, "VX_NUDGELEFT", 3},
    {"ZeroStepItems", 0, Target::Items, "VX_NUDGERIGHT", 2},
    {"ZeroStepCursor", 0, Target::Cursor, "VX_QNUDGELEFT", 1},
    {"ZeroStepFades", 0, Target::Fades, "VX_NUDGEBOTHFADESplus", 1},
    {"InfiniteStepTimeSelection", kInf, Target::TimeSelection, "VX_NUDGERIGHT", 1},
    // The host's nudge stops the cursor at the project start; the selection stays.
    {"InfiniteStepTimeSelectionLeft", kInf, Target::TimeSelection, "VX_NUDGELEFT", 0},
    {"InfiniteStepRazor", kInf, Target::Razor, "VX_NUDGERIGHT", 3},
    {"InfiniteStepItems", kInf, Target::Items, "VX_NUDGERIGHT", 2},
    {"InfiniteStepCursor", kInf, Target::Cursor, "VX_NUDGERIGHT", 1},
    {"InfiniteStepFades", kInf, Target::Fades, "VX_NUDGEBOTHFADESplus", 1},
    {"InfiniteStepFadesDown", kInf, Target::Fades, "VX_NUDGEBOTHFADESminus", 1},
    {"NaNStepTimeSelection", kNaN, Target::TimeSelection, "VX_QNUDGERIGHT", 1},
    {"NaNStepRazor", kNaN, Target::Razor, "VX_NUDGERIGHT", 3},
    {"NaNStepItems", kNaN, Target::Items, "VX_NUDGELEFT", 2},
    {"NaNStepCursor", kNaN, Target::Cursor, "VX_NUDGEMOUSE", 1},
    {"NaNStepFades", kNaN, Target::Fades, "VX_NUDGEFADEOUTMOUSE", 1},
};

class UnusableStep : public Nudge, public ::testing::WithParamInterface<StepCase> {};

TEST_P(UnusableStep, NothingMovesAndNothingBecomesANonFiniteNumber) {
    const StepCase& c = GetParam();
    sim::Track& t = addTrack("T");
    sim::Item& item = t.addItem(2, 2);
    item.fadeIn = 0.25;
    item.fadeOut = 0.5;
    project().cursor = 1;
    switch (c.target) {
    case Target::TimeSelection:
        project().timeSelection = {1, 3};
        break;
    case Target::Razor:
        t.setRazor("2.5 3 \"\" 0 1");
        break;
    case Target::Items:
    // Fades act on selected items, so both targets need the same preparation; the action id
    // decides between them.
    case Target::Fades:
        item.selected = true;
        break;
    case Target::Cursor:
        break;
    }
    // The unusable step is set last, replacing the one-second grid from SetUp.
    project().grid.setSeconds(c.gridSeconds);
    clearLogs();
    host.runAction(c.id);

    EXPECT_EQ(project().cursor, c.wantCursor) << view();
    if (c.target == Target::TimeSelection) {
        EXPECT_EQ(project().timeSelection.start, 1.0);
        EXPECT_EQ(project().timeSelection.end, 3.0);
    }
    project().sortItems();
    using Spans = std::vector<std::pair<double, double>>;
    if (c.target == Target::Razor) {
        // Cut and paste still run and split the item 2 to 4 at 2.5 and 3, but the paste lands on
        // the cut position, so the three pieces together cover the same time.
        EXPECT_EQ(spans(t), (Spans{{2, 2.5}, {2.5, 3}, {3, 4}}))
            << "the contents go back where they were cut";
    } else {
        EXPECT_EQ(spans(t), (Spans{{2, 4}}));
    }
    for (const auto& it : t.items) {
        EXPECT_TRUE(std::isfinite(it->fadeIn));
        EXPECT_TRUE(std::isfinite(it->fadeOut));
    }
    // After the sort the first piece holds the item's start and the last its end, so the original
    // fades are looked for there. In the other cases both are the one whole item.
    EXPECT_EQ(t.items[0]->fadeIn, 0.25);
    EXPECT_EQ(t.items.back()->fadeOut, 0.5);
    EXPECT_EQ(project().undo.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableStep, ::testing::ValuesIn(kStepCases), cases::ByName());

TEST_F(Nudge, AFadeThatWouldOverflowKeepsItsLength) {
    project().grid.setSeconds(1e308);
    sim::Item& item = addTrack("T").addItem(0, 1);
    item.selected = true;
    item.fadeIn = 1e308;
    item.fadeOut = 0.5;
    host.runAction("VX_NUDGEBOTHFADESplus");
    EXPECT_EQ(item.fadeIn, 1e308) << "1e308 + 1e308 is no length";
    // Each fade is judged by its own sum. The fade-in would pass the largest double, about
    // 1.8e308, and keeps its value, while the fade-out's sum is still finite and is applied.
    EXPECT_EQ(item.fadeOut, 0.5 + 1e308);
    EXPECT_TRUE(std::isfinite(item.fadeOut));
    EXPECT_EQ(project().cursor, 0.0);
}

TEST_F(Nudge, ATimeSelectionThatWouldOverflowStaysWhereItIs) {
    project().grid.setSeconds(1e308);
    project().timeSelection = {1, 2};
    host.runAction("VX_NUDGERIGHT");
    EXPECT_EQ(project().timeSelection.start, 1.0);
    EXPECT_EQ(project().timeSelection.end, 2.0);
    // The selection must keep both ends exactly, but for the cursor it is enough to be finite; its
    // position is not fixed here.
    EXPECT_TRUE(std::isfinite(project().cursor));
}

} // namespace
