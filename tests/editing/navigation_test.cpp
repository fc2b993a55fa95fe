// Moving the edit cursor through the built plug-in: TAB to item, fade and razor edges,
// Shift-TAB that turns the span into razor edits or the time selection, the cursor to the
// start or end of the selection, a time selection from the project start, and the scroll.
#include "arrange_view.hpp"
#include "case_name.hpp"
#include "editing.hpp"

#include <functional>
#include <gmock/gmock.h>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using editing::area;
using editing::Editing;

// Shared base of the fixtures here. A test fills the simulated project, sets the cursor, clears
// the logs and runs an action by its id; it then compares the project's state and the logged host
// calls with the expected ones. TabWalk, ShiftTab and SmartMove build on it, and ShiftTabSpan
// builds on ShiftTab.
class Navigation : public Editing {
  protected:
    // Runs the action `times` times and gives the cursor after each run.
    std::vector<double> walk(const char* action, int times) {
        std::vector<double> out;
        // The cursor is read after every press, not just at the end, so a wrong stop in the middle
        // of a walk shows up. A value repeated at the end of an expected list means that a further
        // press stayed where it was.
        for (int i = 0; i < times; ++i) {
            host.runAction(action);
            out.push_back(project().cursor);
        }
        return out;
    }
    // Nothing that navigation must not do: no undo point, no built-in command, every cursor
    // move with the view following and playback seeking.
    void expectOnlyCursorMoves() {
        // These checks read logs that keep growing, so a test that makes host calls while it
        // prepares the project must clear them first. With no cursor call logged the loop has
        // nothing to check and passes, which is right for a press that has nowhere to go.
        EXPECT_THAT(project().undo, IsEmpty());
        EXPECT_THAT(commands(), IsEmpty());
        for (const std::string& args : callsTo("SetEditCurPos"))
            EXPECT_THAT(args, ::testing::EndsWith(", true, true"));
    }
};

// ---- TAB: a walk of presses from a starting cursor, in a small project

struct WalkCase {
    const char* name;
    // Runs on the project before the cursor is set, so a case may add tracks, selections and razor
    // text in any order.
    std::function<void(sim::Project&)> build;
    double from;
    const char* action;
    std::vector<double> want; // the cursor after each press
};

// Each walk is a chain: a press starts from where the previous one ended, so the expected values
// depend on each other and one changed edge can shift all that follow.
const WalkCase kWalks[] = {
    {"FadeInEndThenFadeOutStartThenEnd",
     [](sim::Project& p) {
         // The item runs from 1 to 1 + 4 = 5. Its fade-in ends at 1 + 0.5 = 1.5 and its fade-out
         // starts at 5 - 1 = 4, so the walk from 1.2 meets 1.5, 4 and 5. The fourth press finds
         // nothing further and stays at 5.
         sim::Item& it = p.addTrack("A").addItem(1, 4);
         it.fadeIn = 0.5;
         it.fadeOut = 1;
     },
     1.2,
     "VX_TABRIGHT",
     {1.5, 4, 5, 5}},
    {"LeftOverFadesToZero",
     [](sim::Project& p) {
         // The same four edges in reverse. After the item start at 1 the next stop is 0, although
         // no item begins there: the project start is the last stop to the left.
         sim::Item& it = p.addTrack("A").addItem(1, 4);
         it.fadeIn = 0.5;
         it.fadeOut = 1;
     },
     6,
     "VX_TABLEFT",
     {5, 4, 1.5, 1, 0, 0}},
    {"PastTheLastEdgeGoesToTheProjectEndAndStays",
     [](sim::Project& p) {
         // The last edge on the selected track is 5, already behind the cursor at 5.5. The press
         // then falls back to the project end, 6 + 2 = 8, and the second press stays there.
         sim::Track& a = p.addTrack("A");
         a.addItem(1, 4);
         a.selected = true;
         p.addTrack("B").addItem(6, 2); // unselected: its end is still the project's end
     },
     5.5,
     "VX_TABRIGHT",
     {8, 8}},
    {"AtTheProjectEndStays",
     [](sim::Project& p) { p.addTrack("A").addItem(0, 4); },
     4,
     "VX_TABRIGHT",
     {4}},
    {"BeyondTheProjectEndStays",
     [](sim::Project& p) { p.addTrack("A").addItem(0, 4); },
     9,
     "VX_TABRIGHT",
     {9}},
    {"UnselectedTracksIgnoredWhileATrackIsSelected",
     [](sim::Project& p) {
         // Track B's edges at 2, 3, 4 and 5 are all nearer to the cursor, yet the first stop is
         // 10, because one selected track is enough to shut out the unselected ones.
         sim::Track& a = p.addTrack("A");
         a.addItem(10, 2);
         a.selected = true;
         sim::Track& b = p.addTrack("B");
         b.addItem(2, 1);
         b.addItem(4, 1);
     },
     0,
     "VX_TABRIGHT",
     {10, 12}},
    {"EveryTrackCountsWhenNoneIsSelected",
     [](sim::Project& p) {
         // The edges of both tracks form one ordered sequence by time, not one sequence per track:
         // B's 2, 3, 4 and 5 come before A's 10 and 12, although A is the first track.
         p.addTrack("A").addItem(10, 2);
         sim::Track& b = p.addTrack("B");
         b.addItem(2, 1);
         b.addItem(4, 1);
     },
     0,
     "VX_TABRIGHT",
     {2, 3, 4, 5, 10, 12}},
    {"OverlappingItemsOfferEveryEdge",
     [](sim::Project& p) {
         // The items cover 0 to 4 and 2 to 6. The walk stops at 2 inside the first item and at 4
         // inside the second, so an edge counts even where another item covers it.
         sim::Track& a = p.addTrack("A");
         a.addItem(0, 4);
         a.addItem(2, 4);
     },
     0,
     "VX_TABRIGHT",
     {2, 4, 6}},
    {"ItemsAtZero",
     [](sim::Project& p) {
         // Two items share the start 0, where the cursor already is. Only edges strictly after the
         // cursor count, so the first press goes to 1 and a duplicate position cannot hold the
         // walk in place.
         sim::Track& a = p.addTrack("A");
         a.addItem(0, 2);
         a.addItem(0, 1);
     },
     0,
     "VX_TABRIGHT",
     {1, 2, 2}},
    {"ItemsAtZeroLeft",
     [](sim::Project& p) { p.addTrack("A").addItem(0, 2); },
     2,
     "VX_TABLEFT",
     {0, 0}},
    {"EmptyTracksRightStays",
     [](sim::Project& p) {
         // With no items there is no edge to the right, and the cursor at 3 must not be pulled
         // back to an earlier project end.
         p.addTrack("A");
         p.addTrack("B");
     },
     3,
     "VX_TABRIGHT",
     {3}},
    {"EmptyTracksLeftGoesToZero",
     [](sim::Project& p) {
         p.addTrack("A");
         p.addTrack("B");
     },
     3,
     "VX_TABLEFT",
     {0}},
    {"NoTracksLeftGoesToZero", [](sim::Project&) {}, 3, "VX_TABLEFT", {0}},
    {"FadesLongerThanTheItem",
     [](sim::Project& p) {
         // The item covers 2 to 4. The fade-out start is 4 - 3 = 1, before the item, and is still
         // offered as the first stop. The fade-in end is 2 + 3 = 5.
         sim::Item& it = p.addTrack("A").addItem(2, 2);
         it.fadeIn = 3;  // ends after the item: still a candidate
         it.fadeOut = 3; // starts before it
     },
     0,
     "VX_TABRIGHT",
     {1, 2, 4, 4}}, // 5 lies after the project end
    {"RazorEdgesOfAllTracksWhenAConsideredTrackHasRazorEdits",
     [](sim::Project& p) {
         // Track A is the only selected track and has razor text, which brings in the razor edges
         // of every track, B included. B's area with a braced id in its third field adds 7 and 8
         // just as the plain one adds 5 and 6.
         sim::Track& a = p.addTrack("A");
         a.addItem(10, 2);
         a.setRazor(area(20, 21));
         a.selected = true;
         p.addTrack("B").setRazor(area(5, 6) +
                                  ",7 8 \"{0A1B2C3D-0000-0000-0000-000000000000}\" 0 1");
     },
     0,
     "VX_TABRIGHT",
     {5, 6, 7, 8, 10, 12, 12}}, // 20 and 21 lie after the project end
    {"RazorEdgesIgnoredWhenNoConsideredTrackHasRazorEdits",
     [](sim::Project& p) {
         // Only track B has razor text and it is not selected, so the edges 5 and 6 are passed
         // over and the walk goes straight to A's item.
         sim::Track& a = p.addTrack("A");
         a.addItem(10, 2);
         a.selected = true;
         p.addTrack("B").setRazor(area(5, 6));
     },
     0,
     "VX_TABRIGHT",
     {10, 12}},
    {"RazorEdgesLeft",
     [](sim::Project& p) {
         // No track is selected, so A counts and its razor edges join those of its item: from 11
         // the walk meets 10, then 4 and 3, and ends at the project start.
         sim::Track& a = p.addTrack("A");
         a.addItem(10, 2);
         a.setRazor(area(3, 4));
     },
     11,
     "VX_TABLEFT",
     {10, 4, 3, 0}},
    {"UnreadableRazorTextOffersNothing",
     [](sim::Project& p) {
         sim::Track& a = p.addTrack("A");
         a.addItem(10, 2);
         a.setRazor("x y \"\" 0 1");
     },
     0,
     "VX_TABRIGHT",
     {10, 12}},
};

class TabWalk : public Navigation, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TabWalk, StopsAtEachNearestEdge) {
    const WalkCase& c = GetParam();
    c.build(project());
    // The cursor is set directly in the model and the logs are cleared after that, so the checks
    // below see only what the presses caused.
    project().cursor = c.from;
    clearLogs();
    // The length of the expected list sets the number of presses, so adding a value to a case also
    // adds a press.
    EXPECT_THAT(walk(c.action, static_cast<int>(c.want.size())), ElementsAreArray(c.want))
        << view();
    expectOnlyCursorMoves();
}

// The last argument supplies the test names. GoogleTest needs them to be unique within the suite
// and made of letters, digits and underscores, which a new case name has to respect.
INSTANTIATE_TEST_SUITE_P(Cases, TabWalk, ::testing::ValuesIn(kWalks), cases::ByName());

TEST_F(Navigation, TabMovesTheCursorOnlyWhenThereIsSomewhereToGo) {
    addTrack("A").addItem(1, 2);
    // The item ends at 1 + 2 = 3, which is also the project end. The right press must make no
    // cursor call at all, not even one to the same position, so the left press afterwards leaves
    // exactly one call in the log.
    project().cursor = 3;
    host.runAction("VX_TABRIGHT");
    EXPECT_THAT(callsTo("SetEditCurPos"), IsEmpty()); // at the project end
    host.runAction("VX_TABLEFT");
    EXPECT_THAT(callsTo("SetEditCurPos"), ElementsAre("1, true, true"));
}

TEST_F(Navigation, TabWhilePlayingTakesPlaybackAlong) {
    addTrack("A").addItem(2, 3);
    project().playState = 1;
    project().playPosition = 0.5;
    // Cursor and playback start together at 0.5. The cursor call asks for a seek, so playback
    // lands on the item start at 2 and then, on the way back, on 0.
    project().cursor = 0.5;
    host.runAction("VX_TABRIGHT");
    EXPECT_EQ(project().cursor, 2);
    EXPECT_EQ(project().playPosition, 2);
    host.runAction("VX_TABLEFT");
    EXPECT_EQ(project().playPosition, 0);
}

// The three TAB options keep their check marks only: fades stay candidates, no transient is
// looked for, and Shift-TAB still moves the cursor.
TEST_F(Navigation, TheTabOptionsChangeNothing) {
    sim::Track& a = addTrack("A");
    sim::Item& it = a.addItem(1, 4);
    it.fadeIn = 0.5;
    it.fadeOut = 1;
    a.selected = true;
    // The three bits of the mask count through all eight combinations of the options. Cursor and
    // razor text are reset each round because the round ends with a Shift-TAB that changes both.
    for (int mask = 0; mask < 8; ++mask) {
        SCOPED_TRACE(mask);
        setOption("VX_TAB2FADE", mask & 1);
        setOption("VX_TAB2TRANSIENT", mask & 2);
        setOption("VX_SHIFTTABMOVESCURSOR", mask & 4);
        project().cursor = 0;
        *a.razor = "";
        clearLogs();
        EXPECT_THAT(walk("VX_TABRIGHT", 4), ElementsAre(1, 1.5, 4, 5));
        // The walk back from 5 ends at 1.5, and that is the anchor of the Shift-TAB below: the
        // next edge is 4, so the new area is 1.5 to 4.
        EXPECT_THAT(walk("VX_TABLEFT", 2), ElementsAre(4, 1.5));
        expectOnlyCursorMoves();
        host.runAction("VX_SHIFTTABRIGHT");
        EXPECT_EQ(project().cursor, 4);
        EXPECT_EQ(*a.razor, area(1.5, 4));
    }
}

// ---- Shift-TAB

class ShiftTab : public Navigation {
  protected:
    // The three tracks start empty and unselected as far as these tests set them up, and no test
    // on this fixture adds another, so a, b and c together cover the whole project.
    void SetUp() override {
        Navigation::SetUp();
        a = &addTrack("A");
        b = &addTrack("B");
        c = &addTrack("C");
    }
    sim::Track* a = nullptr;
    sim::Track* b = nullptr;
    sim::Track* c = nullptr;
};

TEST_F(ShiftTab, ReplacesAllRazorEditsByOneAreaOnEachSelectedTrack) {
    a->selected = true;
    b->selected = true;
    // The span starts from this area, not from the cursor at 0.5. The cursor first steps 0.00001
    // past the area's end at 3, then looks for the next edge and finds B's item at 5; the result
    // runs from the area's start to that edge, 2 to 5.
    a->setRazor(area(2, 3));
    b->addItem(5, 1);
    c->setRazor(area(7, 8)); // unselected: cleared as well
    c->addItem(4, 1);        // unselected: not a candidate
    project().cursor = 0.5;
    clearLogs();
    host.runAction("VX_SHIFTTABRIGHT");
    EXPECT_EQ(*a->razor, area(2, 5)) << view();
    EXPECT_EQ(*b->razor, area(2, 5));
    EXPECT_EQ(*c->razor, "");
    EXPECT_EQ(project().cursor, 5);
    // Both moves are logged: the step just past the old area and the jump to the edge. The first
    // is written with all its digits because the log holds the exact double.
    EXPECT_THAT(callsTo("SetEditCurPos"),
                ElementsAre("3.0000100000000001, true, true", "5, true, true"));
    EXPECT_FALSE(project().timeSelection.exists());
    expectOnlyCursorMoves();
}

TEST_F(ShiftTab, RepeatedPressesGrowOneArea) {
    a->selected = true;
    a->addItem(1, 1);
    a->addItem(4, 2);
    // The first press has no area yet and anchors at the cursor. Later ones keep the start 0 and
    // search from just past the current end: after 0 to 1 the search begins at 1.00001 and finds
    // 2, so the area grows instead of finding its own end again.
    project().cursor = 0;
    std::vector<std::string> right;
    for (int i = 0; i < 4; ++i) {
        host.runAction("VX_SHIFTTABRIGHT");
        right.push_back(*a->razor);
    }
    EXPECT_THAT(right, ElementsAre(area(0, 1), area(0, 2), area(0, 4), area(0, 6)));

    *a->razor = "";
    // Going left mirrors this with the end fixed at 7. After the area 6 to 7 the search begins at
    // 5.99999 and finds 4, the start of the second item.
    project().cursor = 7;
    std::vector<std::string> left;
    for (int i = 0; i < 3; ++i) {
        host.runAction("VX_SHIFTTABLEFT");
        left.push_back(*a->razor);
    }
    EXPECT_THAT(left, ElementsAre(area(6, 7), area(4, 7), area(2, 7)));
    EXPECT_THAT(project().undo, IsEmpty());
}

struct SpanCase {
    const char* name;
    const char* action;
    double cursor;
    // An empty range means no time selection, and the span is then anchored at the cursor.
    sim::Range timeSelection;
    sim::Range want; // the time selection afterwards
    double wantCursor;
};

// Items 1-2 and 4-6 on track A; no track selected.
const SpanCase kSpans[] = {
    {"RightFromTheCursor", "VX_SHIFTTABRIGHT", 2.5, {}, {2.5, 4}, 4},
    {"RightFromTheTimeSelectionStart", "VX_SHIFTTABRIGHT", 2.5, {0.5, 3}, {0.5, 4}, 4},
    {"LeftFromTheCursor", "VX_SHIFTTABLEFT", 3, {}, {2, 3}, 2},
    {"LeftFromTheTimeSelectionEnd", "VX_SHIFTTABLEFT", 3, {2.5, 5.5}, {2, 5.5}, 2},
    {"RightWithTheTimeSelectionAheadIsOrdered", "VX_SHIFTTABRIGHT", 1.5, {5.5, 7}, {2, 5.5}, 2},
    {"LeftToZero", "VX_SHIFTTABLEFT", 0.5, {}, {0, 0.5}, 0},
    {"TimeSelectionBeforeTheCursorIsKeptInOrder", "VX_SHIFTTABLEFT", 0.5, {3, 7}, {0, 7}, 0},
};

class ShiftTabSpan : public ShiftTab, public ::testing::WithParamInterface<SpanCase> {};

// The edge is searched from the cursor, while an existing time selection supplies the anchor: its
// start going right, its end going left. With the cursor at 1.5 and the selection 5.5 to 7, a
// right press finds 2 and joins it to 5.5; the two are put in order, giving 2 to 5.5.
TEST_P(ShiftTabSpan, WithoutSelectedTracksSetsTheTimeSelectionNotTheLoop) {
    const SpanCase& s = GetParam();
    a->addItem(1, 1);
    a->addItem(4, 2);
    project().cursor = s.cursor;
    project().timeSelection = s.timeSelection;
    // The loop range has values found nowhere else in the cases, so a write to the loop instead of
    // the time selection cannot go unnoticed.
    project().loop = {20, 30};
    host.runAction(s.action);
    EXPECT_EQ(project().cursor, s.wantCursor) << view();
    EXPECT_EQ(project().timeSelection.start, s.want.start);
    EXPECT_EQ(project().timeSelection.end, s.want.end);
    EXPECT_EQ(project().loop.start, 20);
    EXPECT_EQ(project().loop.end, 30);
    for (const auto* t : {a, b, c})
        EXPECT_EQ(*t->razor, "");
    const auto sets = callsTo("GetSet_LoopTimeRange2");
    // The list must not be empty before back() is used. The last call is the one that writes the
    // selection.
    ASSERT_FALSE(sets.empty());
    EXPECT_THAT(sets.back(), ::testing::EndsWith(", true"));              // auto-seek
    EXPECT_THAT(sets.back(), ::testing::StartsWith("null, true, false")); // time selection
}

INSTANTIATE_TEST_SUITE_P(Cases, ShiftTabSpan, ::testing::ValuesIn(kSpans), cases::ByName());

TEST_F(ShiftTab, TheFirstRazorEditDecidesEvenOnAnUnselectedTrack) {
    b->selected = true;
    // Had the earlier area 1 to 2 been taken, the search from 2.00001 would have stopped at B's
    // item at 3. Taking 6 to 7 starts it at 7.00001 and leads to 9, so the result tells the two
    // apart.
    a->setRazor(area(6, 7) + "," + area(1, 2)); // first in text order: 6-7
    b->addItem(3, 1);
    b->addItem(9, 1);
    project().cursor = 0;
    host.runAction("VX_SHIFTTABRIGHT");
    EXPECT_EQ(project().cursor, 9) << view();
    EXPECT_EQ(*a->razor, "");
    EXPECT_EQ(*b->razor, area(6, 9));

    *b->razor = "";
    a->setRazor(area(6, 7));
    // The cursor at 8 plays no part: the left search starts just before the area's start at 6, and
    // the area's end at 7 stays as the end of the new one.
    project().cursor = 8;
    host.runAction("VX_SHIFTTABLEFT");
    EXPECT_EQ(project().cursor, 4) << view(); // from 5.99999: the end of 3-4
    EXPECT_EQ(*b->razor, area(4, 7));
}

TEST_F(ShiftTab, NowhereToGoAddsNoAreaButStillClears) {
    a->selected = true;
    a->addItem(0, 2);
    a->setRazor(area(2, 2.5)); // after the project end
    c->setRazor(area(1, 1.5));
    project().cursor = 2;
    host.runAction("VX_SHIFTTABRIGHT");
    // The cursor went to 2.50001 first; nothing lies after it, and the span 2 to 2.50001
    // stays the one area.
    EXPECT_DOUBLE_EQ(project().cursor, 2.50001);
    EXPECT_EQ(*c->razor, "");
    // Only the presence of an area is checked here, since its end carries the small step and its
    // exact text is of no interest.
    ASSERT_FALSE(a->razor->empty());

    *a->razor = "";
    project().cursor = 2; // at the project end, no razor edits
    host.runAction("VX_SHIFTTABRIGHT");
    EXPECT_EQ(*a->razor, ""); // start not below end: nothing added
    EXPECT_EQ(project().cursor, 2);
}

TEST_F(ShiftTab, UnreadableRazorTextIsClearedAndTheCursorIsTheAnchor) {
    a->selected = true;
    a->addItem(4, 1);
    // The text holds no area that could be an anchor, so the span starts at the cursor and there
    // is no step past an old area: just one cursor call is logged. The text itself is still
    // removed.
    c->setRazor("one two \"\" 0 1");
    project().cursor = 1;
    host.runAction("VX_SHIFTTABRIGHT");
    EXPECT_EQ(*c->razor, "");
    EXPECT_EQ(*a->razor, area(1, 4)) << view();
    EXPECT_THAT(callsTo("SetEditCurPos"), ElementsAre("4, true, true"));
}

TEST_F(ShiftTab, ALeftStepBeforeZeroIsClampedToZero) {
    a->selected = true;
    // The area starts at 0, so the step before it would be negative and is held at 0. The search
    // to the left then also gives 0, which is why the same call appears twice, and the area keeps
    // its extent of 0 to 1.
    a->setRazor(area(0, 1));
    a->addItem(2, 1);
    project().cursor = 1.5;
    host.runAction("VX_SHIFTTABLEFT");
    EXPECT_EQ(project().cursor, 0);
    EXPECT_THAT(callsTo("SetEditCurPos"), ElementsAre("0, true, true", "0, true, true"));
    EXPECT_EQ(*a->razor, area(0, 1));
}

// ---- the cursor to the start or end of the selection

struct SmartMoveCase {
    const char* name;
    std::function<void(sim::Project&)> build;
    // A wanted value of 50 therefore means that the cursor did not move.
    double wantStart, wantEnd;    // the cursor after each action, from 50
    int startCommand, endCommand; // 0: none
};

const SmartMoveCase kSmartMoves[] = {
    {"TimeSelection",
     [](sim::Project& p) {
         // The razor area at 1 to 2 is there to be ignored: a time selection takes precedence, and
         // the cursor is moved by a built-in command.
         p.timeSelection = {12, 20};
         p.addTrack("A").setRazor(area(1, 2));
     },
     12, 20, 40630, 40631},
    {"RazorEditsFirstStartAndLastEnd",
     [](sim::Project& p) {
         // The start comes from the first area of the first track that has one, 1. The end comes
         // from the last area in text order on the last such track: 2 to 3 is written after 4 to
         // 5, so the end is 3, not 5 or the largest end, 9. The selected item on the second track
         // does not count.
         p.addTrack("1").setRazor(area(1, 9));
         p.addTrack("2");
         p.addTrack("3").setRazor(area(4, 5) + "," + area(2, 3));
         p.track(1)->addItem(0, 30).selected = true;
     },
     1, 3, 0, 0},
    {"SelectedItems",
     [](sim::Project& p) {
         // The selected items cover 7 to 8 and 4 to 10, so the earliest start is 4 and the latest
         // end is 10. The unselected item at 20 must not stretch the end.
         sim::Track& a = p.addTrack("A");
         a.addItem(7, 1).selected = true;
         a.addItem(20, 1);
         p.addTrack("B").addItem(4, 6).selected = true;
     },
     4, 10, 41173, 41174},
    {"NothingSelected", [](sim::Project& p) { p.addTrack("A").addItem(7, 1); }, 50, 50, 0, 0},
    {"UnreadableRazorTextUsesTheEmptyTimeSelection",
     [](sim::Project& p) { p.addTrack("A").setRazor("start end \"\" 0 1"); }, 0, 0, 0, 0},
};

class SmartMove : public Navigation, public ::testing::WithParamInterface<SmartMoveCase> {};

TEST_P(SmartMove, TakesTimeSelectionThenRazorEditsThenItems) {
    const SmartMoveCase& c = GetParam();
    c.build(project());
    for (auto [action, want, command] :
         {std::tuple{"VX_MOVECURSOR2START", c.wantStart, c.startCommand},
          std::tuple{"VX_MOVECURSOR2END", c.wantEnd, c.endCommand}}) {
        SCOPED_TRACE(action);
        // Both actions start from the same cursor with empty logs; otherwise the second would
        // begin where the first ended and its command list would hold both commands.
        project().cursor = 50;
        clearLogs();
        host.runAction(action);
        EXPECT_EQ(project().cursor, want) << view();
        if (command)
            EXPECT_THAT(commands(), ElementsAre(command));
        else
            EXPECT_THAT(commands(), IsEmpty());
        EXPECT_THAT(project().undo, IsEmpty());
        for (const std::string& args : callsTo("SetEditCurPos"))
            EXPECT_THAT(args, ::testing::EndsWith(", true, true"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SmartMove, ::testing::ValuesIn(kSmartMoves), cases::ByName());

// ---- a time selection from the project start

TEST_F(Navigation, SelectToProjectStartSetsTheTimeSelectionToTheCursor) {
    project().loop = {1, 2};
    for (auto [cursor, before] : {std::pair{7.5, sim::Range{}}, std::pair{3.0, sim::Range{5, 9}},
                                  std::pair{0.0, sim::Range{5, 9}}}) {
        SCOPED_TRACE(cursor);
        project().cursor = cursor;
        // The old selection is replaced, not extended: with 5 to 9 selected and the cursor at 3
        // the result is 0 to 3. With the cursor at 0 it is the empty range 0 to 0.
        project().timeSelection = before;
        clearLogs();
        host.runAction("VX_SELECTPROJECTSTART");
        EXPECT_EQ(project().timeSelection.start, 0);
        EXPECT_EQ(project().timeSelection.end, cursor);
        EXPECT_EQ(project().loop.start, 1);
        EXPECT_EQ(project().loop.end, 2);
        EXPECT_EQ(project().cursor, cursor);
        // The last call writes the time selection, not the loop, starting at 0. Its final argument
        // is false: unlike the Shift-TAB span, this one does not ask for a seek.
        EXPECT_THAT(callsTo("GetSet_LoopTimeRange2").back(),
                    ::testing::StartsWith("null, true, false, 0, "));
        EXPECT_THAT(callsTo("GetSet_LoopTimeRange2").back(), ::testing::EndsWith(", false"));
    }
    EXPECT_THAT(project().undo, IsEmpty());
}

// ---- the horizontal scroll

TEST_F(Navigation, ScrollMovesTheViewThenTheCursorToTheMouse) {
    addTrack("A").addItem(0, 100);
    host.model->view.start = 10;
    host.model->moveMouseTo(*project().track(0), 13); // 300 pixels into the view
    host.runAction("VX_HORIONTALSCROLL", 0);
    EXPECT_THAT(callsTo("CSurf_OnScroll"), ElementsAre("20, 0"));
    EXPECT_THAT(commands(), ElementsAre(40513));
    const double scrolled = 20.0 * sim::kScrollPixelsPerUnit / host.model->view.pixelsPerSecond;
    EXPECT_DOUBLE_EQ(host.model->view.start, 10 + scrolled);
    // The mouse stays on its pixel while the view moves, so the time under it grows by the
    // scrolled amount. The cursor would be at 13 if the command had run before the scroll, so this
    // value also fixes the order.
    EXPECT_DOUBLE_EQ(project().cursor, 13 + scrolled);
    host.runAction("VX_HORIONTALSCROLL", 127); // the same way whatever the value
    EXPECT_DOUBLE_EQ(host.model->view.start, 10 + 2 * scrolled);
    EXPECT_THAT(project().undo, IsEmpty());
}

} // namespace
