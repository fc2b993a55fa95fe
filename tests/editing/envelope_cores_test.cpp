// The two volume-fold cores as the export calls them, and punch and glide on a take envelope,
// called directly with the host table pointed at the sim.
#include "envelopes.hpp"
#include "inprocess.hpp"
#include "modules/envelopes_coalesce.hpp"
#include "modules/envelopes_punch.hpp"
#include "project.hpp"
#include "sim_test.hpp"

#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace env = modules::envelopes;

namespace {

using ::testing::IsEmpty;

// Calls the plug-in's functions directly in the test process instead of loading the plug-in and
// running actions.
class Cores : public sim::SimTest {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no core is called without
        // a bound host table.
        ASSERT_TRUE(sim::bindInProcess(host));
    }
    // The arguments of each logged call with this name, in call order; an empty result means the
    // function was not called.
    std::vector<std::string> callsTo(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& c : host.calls)
            if (c.name == name) out.push_back(c.args);
        return out;
    }
};

TEST_F(Cores, OpenNoUndoBlockAndRefreshNothing) {
    sim::Project& p = host.project();
    sim::Track& t = p.addTrack("Dialog");
    sim::Item& it = t.addItem(1, 2);
    it.selected = true;
    sim::takeEnvelope(it.addTake("take"), "Volume").add(0, sim::scaleToEnvelope(1, 0.5));
    // Left unselected and without a take envelope, to show that neither core touches it.
    sim::Item& other = t.addItem(5, 1);
    other.addTake("other");
    env::coalesceTakeToTrackCore();
    ASSERT_NE(t.envelopes.byName("Volume (Pre-FX)"), nullptr);
    // Project time 2 lies inside the item's span of 1 to 3 and must now carry the take's 0.5.
    EXPECT_NEAR(sim::scaleFromEnvelope(1, t.envelopes.byName("Volume (Pre-FX)")->evaluate(2)), 0.5,
                1e-8);
    env::coalesceTrackToTakeCore();
    // Item time 1 is the same moment, project time 2; the second core has moved the 0.5 back into
    // the take.
    EXPECT_NEAR(sim::scaleFromEnvelope(1, it.active()->envelopes.byName("Volume")->evaluate(1)),
                0.5, 1e-8);
    // The cores leave undo and screen refresh to their caller, so a caller can place them inside a
    // block of its own.
    for (const char* fn : {"Undo_BeginBlock", "Undo_EndBlock", "PreventUIRefresh", "UpdateArrange"})
        EXPECT_THAT(callsTo(fn), IsEmpty()) << fn;
    EXPECT_TRUE(p.undo.empty());
    EXPECT_TRUE(it.selected);
    EXPECT_FALSE(other.selected) << "only the selected items are folded, the selection kept";
    EXPECT_EQ(other.active()->envelopes.byName("Volume"), nullptr);
}

TEST_F(Cores, BreakpointTimesOfBothEnvelopesWithinTheSpan) {
    sim::Track& t = host.project().addTrack("Dialog");
    sim::Item& it = t.addItem(2, 4);
    sim::Envelope& take = sim::takeEnvelope(it.addTake("take"), "Volume");
    // In project time these are 1, 3, 3, 6 and 7. Those at 1 and 7 fall outside the span, and the
    // two at 3 coincide with each other and with a track point.
    take.add(-1, 0.5).add(1, 0.5).add(1, 0.6).add(4, 0.5).add(5, 0.5);
    sim::Envelope& track = sim::trackEnvelope(t, "Volume (Pre-FX)");
    track.add(1, 0.5).add(2, 0.5).add(3, 0.5).add(6, 0.5).add(7, 0.5);
    // Both ends of the span are included, and equal times appear once.
    EXPECT_THAT(env::collectBreakpointTimes(take.handle(), track.handle(), 2, 6),
                ::testing::ElementsAre(2, 3, 6));
}

TEST_F(Cores, TakeEnvelopeIsPunchedInItemTime) {
    sim::Project& p = host.project();
    sim::Track& t = p.addTrack("Dialog");
    sim::Item& it = t.addItem(10, 4);
    sim::Envelope& e = sim::takeEnvelope(it.addTake("take"), "Volume");
    e.add(0, 0.2).add(4, 0.6); // 0.2 + 0.1 x in item time
    p.cursor = 13.0;           // item time 3: 0.5
    // The times are project times and 10.0 is the item's position, so the punched range 11 to 12
    // becomes item time 1 to 2.
    env::Envelope::punch(e.handle(), 10.0, 11.0, 12.0);
    // The two original points plus four new ones. The one at 0.999 holds the old ramp's value, 0.2
    // + 0.1 x 0.999 = 0.2999, so the level ahead of the range stays as it was.
    ASSERT_EQ(e.points.size(), 6u);
    EXPECT_NEAR(e.points[1].time, 0.999, 1e-12);
    EXPECT_NEAR(e.points[1].value, 0.2999, 1e-12);
    EXPECT_EQ(e.points[2].time, 1.0);
    EXPECT_NEAR(e.points[2].value, 0.5, 1e-12);
    EXPECT_EQ(e.points[3].time, 2.0);
    // Read before the glide rewrites points around the cursor. The glide covers item time 2.5 to
    // 3.5, where the original ramp would have ended on 0.55 instead of the cursor's value.
    const double cursor = e.evaluate(3.0);
    env::Envelope::glide(e.handle(), 10.0, 12.5, 13.5);
    EXPECT_NEAR(e.evaluate(3.5), cursor, 1e-12) << "the glide ends on the cursor value";
}

} // namespace
