// TAB over the points of the selected envelope, automation items included, through the
// built plug-in.
#include "case_name.hpp"
#include "editing.hpp"
#include "envelopes.hpp"

#include <functional>
#include <gmock/gmock.h>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using editing::Editing;

// One track with an item from 0 to 10 s (the project's end) and its volume envelope; build
// adds points and selects the envelope it returns.
struct PointCase {
    const char* name;
    // Runs after the test has added the track and its item.
    std::function<sim::Envelope*(sim::Track&)> build;
    double from;
    const char* action;
    // Its length also sets how many times the action runs.
    std::vector<double> want; // the cursor after each press
};

sim::Envelope* ownPoints(sim::Track& t) {
    sim::Envelope& e = sim::trackEnvelope(t, "Volume");
    for (double time : {1.0, 2.5, 4.0})
        e.add(time, 0.7);
    // At 0.5 this would be the first stop on the way right from 0 if other envelopes were searched
    // too.
    sim::trackEnvelope(t, "Pan").add(0.5, 0.0); // not the selected envelope
    return &e;
}

// The automation items are added out of time order, the one at 2.5 before the one at 1.5, and
// their points lie between the envelope's own at 1 and 6. Taking points in the order they are
// stored would therefore miss the expected 1, 2, 3, 4, 6.
sim::Envelope* withAutomationItems(sim::Track& t) {
    sim::Envelope& e = sim::trackEnvelope(t, "Volume");
    e.add(1, 0.5);
    e.add(6, 0.5);
    sim::AutomationItem& a = e.addAutomationItem(2.5, 2);
    a.add(3, 0.1);
    a.add(4, 0.2);
    e.addAutomationItem(1.5, 1).add(2, 0.3);
    return &e;
}

sim::Envelope* noPoints(sim::Track& t) {
    return &sim::trackEnvelope(t, "Volume");
}

// When no point is left, a walk ends at the project end or at 0 and stays there on further
// presses. A point exactly at the cursor does not count, so from 2.5 the next stop is 4. From 12,
// beyond the end, a press to the right moves back to 10.
const PointCase kPoints[] = {
    {"RightThenTheProjectEnd", ownPoints, 0, "VX_TABpointRIGHT", {1, 2.5, 4, 10, 10}},
    {"LeftThenZero", ownPoints, 5, "VX_TABpointLEFT", {4, 2.5, 1, 0, 0}},
    {"APointAtTheCursorIsPassed", ownPoints, 2.5, "VX_TABpointRIGHT", {4}},
    {"AutomationItemsRight", withAutomationItems, 0, "VX_TABpointRIGHT", {1, 2, 3, 4, 6, 10}},
    {"AutomationItemsLeft", withAutomationItems, 7, "VX_TABpointLEFT", {6, 4, 3, 2, 1, 0}},
    {"NoPointsRightGoesToTheProjectEnd", noPoints, 3, "VX_TABpointRIGHT", {10}},
    {"NoPointsLeftGoesToZero", noPoints, 3, "VX_TABpointLEFT", {0}},
    {"PastTheProjectEndComesBackToIt", ownPoints, 12, "VX_TABpointRIGHT", {10, 10}},
    {"PointsAfterTheProjectEndAreNotReached",
     [](sim::Track& t) {
         sim::Envelope& e = sim::trackEnvelope(t, "Volume");
         e.add(9, 1);
         // Lies beyond the end at 10, so the press after 9 stops at 10.
         e.add(11, 1);
         return &e;
     },
     8,
     "VX_TABpointRIGHT",
     {9, 10}},
    {"TakeEnvelopePointsAtTheirItem",
     [](sim::Track& t) {
         // Point times in a take count from the item's start: 3 + 1 = 4 and 3 + 2 = 5 are the
         // expected stops.
         sim::Item& it = t.addItem(3, 4); // points 1 and 2 s into it
         sim::Envelope& e = sim::takeEnvelope(it.addTake("take"), "Volume");
         e.add(1, 0.5);
         e.add(2, 0.5);
         return &e;
     },
     0,
     "VX_TABpointRIGHT",
     {4, 5, 10}},
};

class PointWalk : public Editing, public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointWalk, StopsAtEachNearestPoint) {
    const PointCase& c = GetParam();
    sim::Track& t = addTrack("A");
    // This item sets the project end of 10 at which the walks to the right finish.
    t.addItem(0, 10);
    host.model->envelopes.selected = c.build(t);
    project().cursor = c.from;
    // Clears what the setup logged, so the calls counted below come from the presses alone.
    clearLogs();
    std::vector<double> got;
    for (size_t i = 0; i < c.want.size(); ++i) {
        // Each press starts from where the last one left the cursor, so one wrong stop also shifts
        // those after it.
        host.runAction(c.action);
        got.push_back(project().cursor);
    }
    EXPECT_THAT(got, ElementsAreArray(c.want)) << view();
    EXPECT_THAT(project().undo, IsEmpty());
    EXPECT_THAT(commands(), IsEmpty());
    // The cursor is always moved, even where it already is.
    const auto moves = callsTo("SetEditCurPos");
    EXPECT_EQ(moves.size(), c.want.size());
    for (const std::string& args : moves)
        EXPECT_THAT(args, ::testing::EndsWith(", true, true"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PointWalk, ::testing::ValuesIn(kPoints), cases::ByName());

TEST_F(Editing, PointTabWithoutASelectedEnvelopeDoesNothing) {
    sim::Track& t = addTrack("A");
    t.addItem(0, 10);
    sim::trackEnvelope(t, "Volume").add(2, 1); // there, but not selected
    // From 5 both directions would have somewhere to go, the point at 2 or the end at 10, so a
    // cursor still at 5 shows that nothing ran.
    project().cursor = 5;
    for (const char* action : {"VX_TABpointRIGHT", "VX_TABpointLEFT"}) {
        clearLogs();
        host.runAction(action);
        EXPECT_EQ(project().cursor, 5);
        EXPECT_THAT(callsTo("SetEditCurPos"), IsEmpty());
        // The action gives up before it looks for any automation items.
        EXPECT_THAT(callsTo("CountAutomationItems"), IsEmpty());
    }
}

} // namespace
