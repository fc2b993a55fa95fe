// The simulated host's envelopes, called as the plug-in calls them: evaluation by shape,
// sorting, range deletion, automation items, scaling, state chunks and the commands that
// create envelopes. Every later envelope test is only as good as these answers.
#include "editing.hpp"
#include "envelopes.hpp"
#include "project.hpp"
#include "reaper/api.hpp"
#include "sim_test.hpp"

#include <cmath>
#include <cstring>
#include <gmock/gmock.h>
#include <limits>
#include <numbers>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Fixture shared by the tests here. The helpers read envelopes through the host functions, while
// the tests mostly fill the model directly, so an answer is compared with data that did not come
// from the function under test.
class SimEnvelopes : public editing::SimAlone {
  protected:
    // The value starts as NaN, so a call that writes nothing fails whichever comparison follows
    // instead of passing by luck. No derivatives are asked for, hence the null pointers and the
    // sample count of 0.
    double eval(sim::Envelope& e, double t) {
        double v = std::numeric_limits<double>::quiet_NaN();
        HOST(Envelope_Evaluate)(e.handle(), t, 48000, 0, &v, nullptr, nullptr, nullptr);
        return v;
    }
    // List -1 means the envelope's own points, and 0 and up an automation item by index. Times
    // come back in stored order, not sorted, which is what lets the tests see whether a sort has
    // happened.
    std::vector<double> times(sim::Envelope& e, int list = -1) {
        std::vector<double> out;
        const int n = HOST(CountEnvelopePointsEx)(e.handle(), list);
        for (int i = 0; i < n; ++i) {
            double t = -1;
            EXPECT_TRUE(HOST(GetEnvelopePointEx)(e.handle(), list, i, &t, nullptr, nullptr, nullptr,
                                                 nullptr));
            out.push_back(t);
        }
        return out;
    }
    // The buffer starts zeroed, so a getter that fails without writing gives an empty string here
    // as well as the failed expectation. The 64 KiB limit counts the closing NUL.
    std::string chunkOf(sim::Envelope& e) {
        std::vector<char> buf(65536);
        EXPECT_TRUE(HOST(GetEnvelopeStateChunk)(e.handle(), buf.data(), 65536, false));
        return buf.data();
    }
    std::string chunkOf(sim::Item& it) {
        std::vector<char> buf(65536);
        EXPECT_TRUE(HOST(GetItemStateChunk)(it.handle(), buf.data(), 65536, false));
        return buf.data();
    }
};

// One segment from 0 to 1 between the values 0 and 10 with the first point's shape.
TEST_F(SimEnvelopes, EvaluatesEachShapeAcrossASegment) {
    // The fraction is how far the value has gone from the first point to the second, so 0.25
    // stands for 2.5 on the way from 0 to 10.
    struct Case {
        int shape;
        double tension;
        double x;
        double fraction;
    };
    // Shape 1 holds the first value right up to the next point. For shapes 3 and 4 at the middle,
    // 0.875 is 1 - 0.5^3 and 0.125 is 0.5^3. Shape 5 is a quadratic curve: with control point (1,
    // 0), x = 2u(1 - u) + u^2 and y = u^2, so u = 0.5 gives x = 0.75 and y = 0.25.
    const Case cases[] = {
        {0, 0.0, 0.25, 0.25},  {0, 0.9, 0.25, 0.25}, // tension only bends bezier segments
        {1, 0.0, 0.99, 0.0},   {2, 0.0, 0.25, (1 - std::cos(std::numbers::pi / 4)) / 2},
        {2, 0.0, 0.5, 0.5},    {3, 0.0, 0.5, 0.875},
        {4, 0.0, 0.5, 0.125},  {5, 0.0, 0.3, 0.3},
        {5, 1.0, 0.75, 0.25},  // control point (1, 0): u = 0.5
        {5, -1.0, 0.25, 0.75}, // control point (0, 1): u = 0.5
        {5, 7.0, 0.75, 0.25},  // tension clamped to 1
    };
    sim::Track& t = p().addTrack("T");
    for (const Case& c : cases) {
        sim::Envelope& e = sim::trackEnvelope(t, "Pan");
        // All cases use the same track's Pan envelope, so points left from the previous case would
        // add further segments.
        e.points.clear();
        e.add(0.0, 0.0, c.shape, c.tension).add(1.0, 10.0);
        EXPECT_NEAR(eval(e, c.x), 10.0 * c.fraction, 1e-9)
            << "shape " << c.shape << " tension " << c.tension << " at " << c.x;
    }
}

TEST_F(SimEnvelopes, EvaluatesOutsideThePointsAndWithoutAny) {
    sim::Track& t = p().addTrack("T");
    sim::Envelope& vol = sim::trackEnvelope(t, "Volume");
    sim::Envelope& pan = sim::trackEnvelope(t, "Pan");
    sim::Envelope& mute = sim::trackEnvelope(t, "Mute");
    // With no points each envelope answers its neutral value. For Volume that is a gain of 1 in
    // the envelope's raw scale, so the expectation goes through the scaling function too.
    EXPECT_DOUBLE_EQ(eval(vol, 3.0), HOST(ScaleToEnvelopeMode)(1, 1.0));
    EXPECT_DOUBLE_EQ(eval(pan, 3.0), 0.0);
    EXPECT_DOUBLE_EQ(eval(mute, 3.0), 1.0);
    pan.add(1.0, 0.5).add(2.0, -0.5);
    // Before the first point and after the last one the nearest point's value holds; nothing is
    // extrapolated. Halfway between 0.5 and -0.5 the line crosses 0.
    EXPECT_DOUBLE_EQ(eval(pan, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(eval(pan, 9.0), -0.5);
    EXPECT_DOUBLE_EQ(eval(pan, 1.5), 0.0);
    // Two points at one time: the later one governs what follows.
    pan.points = {{1.0, 0.0, 0}, {2.0, 1.0, 0}, {2.0, -1.0, 0}, {3.0, 0.0, 0}};
    // Halfway from -1 to 0 gives -0.5. Had the earlier point at 2.0 governed, the same spot would
    // give +0.5, so the sign tells the two apart.
    EXPECT_DOUBLE_EQ(eval(pan, 2.5), -0.5);

    // Derivatives per sample of a linear ramp of 1 per second at 100 Hz.
    double v, d1, d2, d3;
    // The ramp rises from -1 at 2.0 to 0 at 3.0, so one sample of 1/100 s adds 0.01. The segment
    // still has half a second to run, and the call answers that all four requested samples are
    // covered.
    EXPECT_EQ(HOST(Envelope_Evaluate)(pan.handle(), 2.5, 100.0, 4, &v, &d1, &d2, &d3), 4);
    EXPECT_NEAR(d1, 0.01, 1e-12);
    EXPECT_NEAR(d2, 0.0, 1e-12);
}

TEST_F(SimEnvelopes, TakeEnvelopesCountFromTheItemStart) {
    sim::Track& t = p().addTrack("T");
    // The item lies at 10 s, so mixing up project time and item time would show: the points go in
    // at 1 and 3, and time 2 lies midway between them, giving 0.5.
    sim::Item& it = t.addItem(10.0, 4.0);
    sim::Take& take = it.addTake("a");
    sim::Envelope& e = sim::takeEnvelope(take, "Pan");
    ASSERT_TRUE(HOST(InsertEnvelopePoint)(e.handle(), 1.0, 0.25, 0, 0.0, false, nullptr));
    ASSERT_TRUE(HOST(InsertEnvelopePoint)(e.handle(), 3.0, 0.75, 0, 0.0, false, nullptr));
    EXPECT_DOUBLE_EQ(eval(e, 2.0), 0.5);
    // The 7s prove that the call writes its outputs: -1 says the envelope belongs to the take
    // itself and not to one of its FX.
    int fx = 7, param = 7;
    EXPECT_EQ(HOST(Envelope_GetParentTake)(e.handle(), &fx, &param), take.handle());
    EXPECT_EQ(fx, -1);
    // A track envelope has no parent take, and the index outputs may be null.
    EXPECT_EQ(HOST(Envelope_GetParentTake)(sim::trackEnvelope(t, "Pan").handle(), nullptr, nullptr),
              nullptr);
    // Take envelopes hold no automation items.
    EXPECT_FALSE(HOST(InsertEnvelopePointEx)(e.handle(), 0, 1.0, 0.0, 0, 0.0, false, nullptr));
}

TEST_F(SimEnvelopes, AutomationItemsDecideWhereTheyLie) {
    sim::Track& t = p().addTrack("T");
    sim::Envelope& e = sim::trackEnvelope(t, "Pan");
    // The envelope's own points make a ramp worth t / 10, so a value read at time t shows at once
    // whether the ramp or an automation item answered.
    e.add(0.0, 0.0).add(10.0, 1.0);
    // This item covers 2 up to 4 and the next one 3 up to 5. At 3.5 the first alone would give
    // -0.625, three quarters of the way from -1 to -0.5, so reading 0.9 proves that the later item
    // was used.
    e.addAutomationItem(2.0, 2.0).add(2.0, -1.0).add(4.0, -0.5);
    e.addAutomationItem(3.0, 2.0).add(3.0, 0.9);
    e.addAutomationItem(8.0, 1.0); // no points: the envelope's own points decide
    EXPECT_EQ(HOST(CountAutomationItems)(e.handle()), 3);
    EXPECT_DOUBLE_EQ(eval(e, 1.0), 0.1);
    EXPECT_DOUBLE_EQ(eval(e, 2.0), -1.0);
    EXPECT_DOUBLE_EQ(eval(e, 3.5), 0.9); // the later item wins where two overlap
    EXPECT_DOUBLE_EQ(eval(e, 5.0), 0.5); // an item ends before position + length
    EXPECT_DOUBLE_EQ(eval(e, 8.5), 0.85);
    // Points of an automation item are listed in project time, not counted from the item's start.
    EXPECT_EQ(times(e, 0), (std::vector<double>{2.0, 4.0}));
    // Index 3 is one past the last item. Such a list counts as empty, and reading a point from it
    // fails.
    EXPECT_EQ(HOST(CountEnvelopePointsEx)(e.handle(), 3), 0);
    // Neither a missing item nor a missing point in an existing item may write to the outputs; the
    // 42 must survive both calls.
    double untouched = 42;
    EXPECT_FALSE(
        HOST(GetEnvelopePointEx)(e.handle(), 3, 0, &untouched, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(
        HOST(GetEnvelopePointEx)(e.handle(), 0, 2, &untouched, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(untouched, 42);
}

TEST_F(SimEnvelopes, UnsortedInsertsWaitForTheSort) {
    sim::Track& t = p().addTrack("T");
    sim::Envelope& e = sim::trackEnvelope(t, "Pan");
    // The flag is passed by pointer because null is a valid argument too, and null means sort at
    // once.
    bool noSort = true;
    for (double time : {3.0, 1.0, 2.0})
        ASSERT_TRUE(
            HOST(InsertEnvelopePointEx)(e.handle(), -1, time, time / 10, 0, 1.0, false, &noSort));
    EXPECT_EQ(times(e), (std::vector<double>{3.0, 1.0, 2.0}));
    // Evaluating needs the points in time order, so the model records a failure when they are not.
    // The value is ignored here; only the recorded failure matters.
    eval(e, 1.5);
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("not sorted")));
    // List -1 sorts the envelope's own points. After this the inserts below can find their place
    // in an ordered list.
    ASSERT_TRUE(HOST(Envelope_SortPointsEx)(e.handle(), -1));
    EXPECT_EQ(times(e), (std::vector<double>{1.0, 2.0, 3.0}));

    // Without the no-sort flag (null or false) a point goes into time order at once, after
    // points of the same time.
    bool sortNow = false;
    ASSERT_TRUE(HOST(InsertEnvelopePointEx)(e.handle(), -1, 2.0, 0.9, 0, 0.0, true, &sortNow));
    ASSERT_TRUE(HOST(InsertEnvelopePoint)(e.handle(), 0.5, 0.0, 0, 0.0, false, nullptr));
    EXPECT_EQ(times(e), (std::vector<double>{0.5, 1.0, 2.0, 2.0, 3.0}));
    double v;
    bool sel;
    // The times alone cannot tell the two points at 2.0 apart. The older one has value 0.2 and is
    // not selected, so finding 0.9 and selected at index 3 proves that the newer one went behind
    // it.
    ASSERT_TRUE(HOST(GetEnvelopePoint)(e.handle(), 3, nullptr, &v, nullptr, nullptr, &sel));
    EXPECT_EQ(v, 0.9);
    EXPECT_TRUE(sel);

    // Setting a point's time sorts too unless told not to.
    double late = 9.0;
    // Point 0 moves from 0.5 to 9.0 but keeps its index until the sort, so it is first in the list
    // before the sort and last after it.
    ASSERT_TRUE(HOST(SetEnvelopePointEx)(e.handle(), -1, 0, &late, nullptr, nullptr, nullptr,
                                         nullptr, &noSort));
    EXPECT_EQ(times(e).front(), 9.0);
    ASSERT_TRUE(HOST(Envelope_SortPoints)(e.handle()));
    EXPECT_EQ(times(e).back(), 9.0);
    EXPECT_TRUE(HOST(DeleteEnvelopePointEx)(e.handle(), -1, 0));
    // The deletion above left four points, so index 4 is now one past the end and must be refused.
    EXPECT_FALSE(HOST(DeleteEnvelopePointEx)(e.handle(), -1, 4));
    EXPECT_EQ(times(e), (std::vector<double>{2.0, 2.0, 3.0, 9.0}));
}

TEST_F(SimEnvelopes, RefusesPointsREAPERCannotHold) {
    sim::Track& t = p().addTrack("T");
    sim::Envelope& e = sim::trackEnvelope(t, "Pan");
    // One bad field per call: a shape above 5, an infinite time and a value that is not a number.
    // Each is refused with one recorded failure, and none leaves a point behind.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(HOST(InsertEnvelopePoint)(e.handle(), 1.0, 0.0, 6, 0.0, false, nullptr));
    EXPECT_FALSE(HOST(InsertEnvelopePoint)(e.handle(), inf, 0.0, 0, 0.0, false, nullptr));
    EXPECT_FALSE(HOST(InsertEnvelopePoint)(e.handle(), 1.0, std::nan(""), 0, 0.0, false, nullptr));
    EXPECT_EQ(takeFailures().size(), 3u);
    EXPECT_TRUE(e.points.empty());
}

TEST_F(SimEnvelopes, RangeDeletionKeepsItsEndsAsSwitched) {
    // The two switches say whether a point lying exactly on the start or the end of the range is
    // deleted with it.
    struct Case {
        bool start, end;
        std::vector<double> left;
    };
    // The range is 1.0 to 2.0, so 1.5 goes in every case and 0.5 and 2.5 stay. With start on and
    // end off, 1.0 goes and 2.0 stays, leaving 0.5, 2.0 and 2.5.
    const Case cases[] = {
        {true, false, {0.5, 2.0, 2.5}},
        {false, false, {0.5, 1.0, 2.0, 2.5}},
        {true, true, {0.5, 2.5}},
        {false, true, {0.5, 1.0, 2.5}},
    };
    sim::Track& t = p().addTrack("T");
    for (const Case& c : cases) {
        sim::Envelope& e = sim::trackEnvelope(t, "Pan");
        // The envelope is shared between the cases, and what the last deletion left would
        // otherwise be counted again.
        e.points.clear();
        for (double time : {0.5, 1.0, 1.5, 2.0, 2.5})
            e.add(time, 0.0);
        host.model->envelopes.rangeIncludesStart = c.start;
        host.model->envelopes.rangeIncludesEnd = c.end;
        EXPECT_TRUE(HOST(DeleteEnvelopePointRangeEx)(e.handle(), -1, 1.0, 2.0));
        EXPECT_EQ(times(e), c.left) << c.start << c.end;
    }
}

TEST_F(SimEnvelopes, FaderScalingRoundTripsAndRises) {
    // Starting below zero lets the first amplitude, 0, take part in the check that raw values
    // strictly rise.
    double last = -1;
    for (double amp : {0.0, 1e-6, 0.001, 0.25, 0.5, 1.0, 1.5, 2.0, 4.0}) {
        const double raw = HOST(ScaleToEnvelopeMode)(1, amp);
        EXPECT_GT(raw, last);
        last = raw;
        // The tolerance is relative to the amplitude, so 1e-6 is held to 1e-18. The floor inside
        // max leaves next to nothing at amplitude 0, which therefore has to come back as 0.
        EXPECT_NEAR(HOST(ScaleFromEnvelopeMode)(1, raw), amp, 1e-12 * std::max(amp, 1e-300));
    }
    EXPECT_NE(HOST(ScaleToEnvelopeMode)(1, 0.5), 0.5); // not the identity
    EXPECT_EQ(HOST(ScaleToEnvelopeMode)(1, 1.0), 1.0);
    // In mode 1 a negative input is clamped to 0 in both directions. Mode 0 passes values through
    // unchanged, negative ones included.
    EXPECT_EQ(HOST(ScaleToEnvelopeMode)(1, -1.0), 0.0);
    EXPECT_EQ(HOST(ScaleFromEnvelopeMode)(1, -1.0), 0.0);
    EXPECT_EQ(HOST(ScaleToEnvelopeMode)(0, 0.3), 0.3);
    EXPECT_EQ(HOST(ScaleFromEnvelopeMode)(0, -0.3), -0.3);
    // The result is dropped on purpose: an unknown mode counts only by the failure it records.
    HOST(ScaleToEnvelopeMode)(2, 1.0);
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("no scaling mode 2")));
}

TEST_F(SimEnvelopes, FindsEnvelopesByNameChunkNameGuidAndFx) {
    sim::Track& t = p().addTrack("T");
    t.fx = {"VST: Comp", "JS: Gate"};
    // A valid name whose envelope does not exist yet gives null and records nothing. The next two
    // names, one lacking its space, can never match a track envelope, and each records a failure.
    EXPECT_EQ(HOST(GetTrackEnvelopeByName)(t.handle(), "Volume"), nullptr);
    HOST(GetTrackEnvelopeByName)(t.handle(), "Volume(Pre-FX)");
    HOST(GetTrackEnvelopeByName)(t.handle(), "Pitch"); // a take envelope only
    EXPECT_EQ(takeFailures().size(), 2u);

    // Listed in a fixed order whatever the order they were made in.
    sim::Envelope& mute = sim::trackEnvelope(t, "Mute");
    // The arguments after the track are the FX index, the parameter index and whether to create a
    // missing envelope. This one is made before Volume on purpose, to upset the order of creation.
    TrackEnvelope* fx = HOST(GetFXEnvelope)(t.handle(), 1, 3, true);
    sim::Envelope& vol = sim::trackEnvelope(t, "Volume");
    sim::Envelope& pre = sim::trackEnvelope(t, "Volume (Pre-FX)");
    TrackEnvelope* fx0 = HOST(GetFXEnvelope)(t.handle(), 0, 15, true);
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx0, nullptr);
    std::vector<TrackEnvelope*> order;
    for (int i = 0; i < HOST(CountTrackEnvelopes)(t.handle()); ++i)
        order.push_back(HOST(GetTrackEnvelope)(t.handle(), i));
    // The track's own envelopes come first, then the FX envelopes by FX index: fx0 was made last
    // and is still listed before fx.
    EXPECT_THAT(order, ElementsAre(pre.handle(), vol.handle(), mute.handle(), fx0, fx));
    EXPECT_EQ(HOST(GetTrackEnvelope)(t.handle(), 5), nullptr);

    // Without the create flag an existing envelope is found, and a missing one gives null instead
    // of being made.
    EXPECT_EQ(HOST(GetFXEnvelope)(t.handle(), 1, 3, false), fx);
    EXPECT_EQ(HOST(GetFXEnvelope)(t.handle(), 1, 4, false), nullptr);
    EXPECT_EQ(HOST(GetFXEnvelope)(t.handle(), 2, 0, true), nullptr);  // no third FX
    EXPECT_EQ(HOST(GetFXEnvelope)(t.handle(), 0, 16, true), nullptr); // no 17th parameter
    // Parameter indexes count from 0 but the names count from 1, so index 3 reads as "Param 4".
    EXPECT_EQ(HOST(GetTrackEnvelopeByName)(t.handle(), "Param 4 / JS: Gate"), fx);
    // The match must be exact: "<VOLENV" is also the beginning of "<VOLENV2", and a search by
    // prefix could return the wrong one of the two.
    EXPECT_EQ(HOST(GetTrackEnvelopeByChunkName)(t.handle(), "<VOLENV2"), vol.handle());
    EXPECT_EQ(HOST(GetTrackEnvelopeByChunkName)(t.handle(), "<VOLENV"), pre.handle());
    EXPECT_EQ(HOST(GetTrackEnvelopeByChunkName)(t.handle(), mute.guid.c_str()), mute.handle());
    EXPECT_EQ(HOST(GetTrackEnvelopeByChunkName)(t.handle(), "{nothing}"), nullptr);
    // Eight bytes hold just the seven characters of "Param 4" and the closing NUL.
    char name[8];
    EXPECT_TRUE(HOST(GetEnvelopeName)(fx, name, sizeof name));
    EXPECT_STREQ(name, "Param 4");

    sim::Item& it = t.addItem(0, 1);
    sim::Take& take = it.addTake("a");
    EXPECT_EQ(HOST(TakeFX_GetEnvelope)(take.handle(), 0, 0, true), nullptr); // no take FX
    take.fx = {"VST: EQ"};
    TrackEnvelope* tfx = HOST(TakeFX_GetEnvelope)(take.handle(), 0, 2, true);
    ASSERT_NE(tfx, nullptr);
    int fxi = -9, parami = -9;
    EXPECT_EQ(HOST(Envelope_GetParentTake)(tfx, &fxi, &parami), take.handle());
    EXPECT_EQ(fxi, 0);
    EXPECT_EQ(parami, 2);
}

TEST_F(SimEnvelopes, LastTouchedFxAndTrackIds) {
    // The 5s show that a false answer leaves the output alone when no FX has been touched yet.
    int a = 5, b = 5, c = 5;
    EXPECT_FALSE(HOST(GetLastTouchedFX)(&a, &b, &c));
    EXPECT_EQ(a, 5);
    sim::Track& t1 = p().addTrack("1");
    sim::Track& t2 = p().addTrack("2");
    sim::touchTakeFx(host, 2, 3, 1, 4, 9);
    ASSERT_TRUE(HOST(GetLastTouchedFX)(&a, &b, &c));
    // For a take FX the numbers are packed in two words. The low word holds track 2 and the high
    // word the item index plus one, 3 + 1 = 4, so a high word above 0 marks a take FX. In the
    // second number the high word is the take, 1, and the low word the FX, 4.
    EXPECT_EQ(a, (4 << 16) | 2);
    EXPECT_EQ(b, (1 << 16) | 4);
    EXPECT_EQ(c, 9);
    sim::touchTrackFx(host, 1, 2, 3);
    ASSERT_TRUE(HOST(GetLastTouchedFX)(&a, &b, &c));
    // For a track FX the high word is 0, leaving the plain track number.
    EXPECT_EQ(a, 1);
    // Id 0 is the master track and ordinary tracks count from 1, so with two tracks id 3 has none.
    EXPECT_EQ(HOST(CSurf_TrackFromID)(0, false), p().master->handle());
    EXPECT_EQ(HOST(CSurf_TrackFromID)(1, false), t1.handle());
    EXPECT_EQ(HOST(CSurf_TrackFromID)(2, false), t2.handle());
    EXPECT_EQ(HOST(CSurf_TrackFromID)(3, false), nullptr);
}

TEST_F(SimEnvelopes, SelectedEnvelopeFollowsTheEnvelopeContext) {
    sim::Track& t = p().addTrack("T");
    sim::Envelope& e = sim::trackEnvelope(t, "Pan");
    EXPECT_EQ(HOST(GetSelectedEnvelope)(nullptr), nullptr);
    // Context 2 is the envelope context, and the envelope handed over with it becomes the selected
    // one.
    HOST(SetCursorContext)(2, e.handle());
    EXPECT_EQ(HOST(GetSelectedEnvelope)(nullptr), e.handle());
    HOST(SetCursorContext)(1, nullptr);
    EXPECT_EQ(host.model->envelopes.cursorContext, 1);
    sim::Project& other = host.model->addProject();
    EXPECT_EQ(HOST(GetSelectedEnvelope)(other.handle()), nullptr);
    HOST(DeleteTrack)(t.handle());
    EXPECT_EQ(HOST(GetSelectedEnvelope)(nullptr), nullptr);
    // The test still holds the handle after its track is gone. Using it must be recorded under the
    // name of the function called, so that a stale handle in a caller can be traced.
    HOST(CountEnvelopePoints)(e.handle());
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("CountEnvelopePoints: an envelope of a "
                                                      "deleted")));
}

TEST_F(SimEnvelopes, EnvelopeChunkReadsAsREAPERWritesIt) {
    sim::Track& t = p().addTrack("T");
    sim::Envelope& e = sim::trackEnvelope(t, "Volume");
    e.add(0.0, 1.0).add(1.5, 0.5, 5, -0.25, true).add(2.0, 0.75, 1, 0.0, true);
    e.addAutomationItem(4.0, 2.0).add(4.0, 0.3);
    e.armed = true;
    // A point's line stops at its last field that differs from the default. The first point ends
    // after its shape, the third goes on to the selected flag, and the second runs to the last
    // field because its tension is not 0. The automation item appears with position 4 and length
    // 2, but its own point is not written.
    EXPECT_EQ(chunkOf(e), "<VOLENV2\n"
                          "EGUID " +
                              e.guid +
                              "\n"
                              "ACT 1 -1\n"
                              "VIS 1 0 1\n"
                              "LANEHEIGHT 0 0\n"
                              "ARM 1\n"
                              "DEFSHAPE 0 -1 -1\n"
                              "VOLTYPE 1\n"
                              "POOLEDENVINST 1 4 2 0 1 0 0.5 1 1\n"
                              "PT 0 1 0\n"
                              "PT 1.5 0.5 5 0 1 0 -0.25\n"
                              "PT 2 0.75 1 0 1\n"
                              ">\n");
    const TrackEnvelope* fx = nullptr;
    t.fx = {"VST: Comp"};
    fx = HOST(GetFXEnvelope)(t.handle(), 0, 3, true);
    ASSERT_NE(fx, nullptr);
    // An FX parameter's block carries the parameter index, here 3, right in its header line.
    EXPECT_THAT(chunkOf(*t.envelopes.fxParam(0, 3)), ::testing::StartsWith("<PARMENV 3 0 1 0\n"));
}

TEST_F(SimEnvelopes, EnvelopeChunkWrittenBackSetsTheModel) {
    sim::Track& t = p().addTrack("T");
    sim::Envelope& e = sim::trackEnvelope(t, "Pan");
    e.add(1.0, 0.25);
    e.addAutomationItem(2.0, 1.0).add(2.5, -1.0);
    const std::string original = chunkOf(e);
    // Taken before the first write, so the same number serves twice: the unchanged chunk must
    // leave it as it is, and the edited one must raise it.
    const int count = p().changeCount;
    ASSERT_TRUE(HOST(SetEnvelopeStateChunk)(e.handle(), original.c_str(), false));
    EXPECT_EQ(p().changeCount, count); // the same chunk changes nothing
    EXPECT_EQ(chunkOf(e), original);

    std::string edited = original;
    edited.replace(edited.find("VIS 1"), 5, "VIS 0");
    edited.replace(edited.find("ARM 0"), 5, "ARM 1");
    edited.replace(edited.find("ACT 1"), 5, "ACT 0");
    // One line becomes two, so a single write changes a point's value and shape and also adds a
    // selected point.
    edited.replace(edited.find("PT 1 0.25 0"), 11, "PT 1 0.5 2\nPT 3 -0.125 0 0 1");
    ASSERT_TRUE(HOST(SetEnvelopeStateChunk)(e.handle(), edited.c_str(), false));
    EXPECT_GT(p().changeCount, count);
    EXPECT_FALSE(e.visible);
    EXPECT_TRUE(e.armed);
    EXPECT_FALSE(e.active);
    ASSERT_EQ(e.points.size(), 2u);
    EXPECT_EQ(e.points[0].shape, 2);
    EXPECT_EQ(e.points[1].value, -0.125);
    EXPECT_TRUE(e.points[1].selected);
    ASSERT_EQ(e.items.size(), 1u);
    EXPECT_EQ(e.items[0].points.size(), 1u); // the pool keeps its points
    // The inserted lines follow the writer's own form, without trailing default fields; otherwise
    // equal points would still read back as different text.
    EXPECT_EQ(chunkOf(e), edited);
}

TEST_F(SimEnvelopes, UnreadableEnvelopeChunksFailAndChangeNothing) {
    sim::Track& t = p().addTrack("T");
    sim::Envelope& e = sim::trackEnvelope(t, "Pan");
    e.add(1.0, 0.25);
    const std::string good = chunkOf(e);
    // Replaces the first match in a fresh copy, so each bad chunk has just the one defect. If the
    // text sought is not there, replace throws, and a case cannot quietly turn into the good
    // chunk.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::string bad[] = {
        with("<PANENV2", "<VOLENV2"),              // another envelope's kind
        with("VIS 1 0 1", "VIS 1x 0 1"),           // not a number
        with("VIS 1 0 1", "VIS 1 0"),              // a field short
        with("PT 1 0.25 0", "PT 1 0.25 9"),        // no such shape
        with("PT 1 0.25 0", "PT 1 inf 0"),         // not finite
        with("ARM 0", "ARMED 0"),                  // unknown line
        with("\n>\n", "\n"),                       // never closed
        with("DEFSHAPE 0 -1 -1\n", "VOLTYPE 1\n"), // pan has no fader scaling
        good + "PT 5 0 0\n",                       // after the end
        "",
    };
    for (const std::string& s : bad) {
        // Some defects show up only near the end of the text, such as the line after the closing
        // bracket. The chunk must therefore be read to its end before the model is touched, or the
        // lines before the defect would already have been applied.
        EXPECT_FALSE(HOST(SetEnvelopeStateChunk)(e.handle(), s.c_str(), false)) << s;
        EXPECT_EQ(takeFailures().size(), 1u) << s;
        EXPECT_EQ(chunkOf(e), good);
    }
    // Missing lines take a new envelope's values.
    ASSERT_TRUE(HOST(SetEnvelopeStateChunk)(e.handle(), "<PANENV2\nARM 1\n>\n", false));
    EXPECT_TRUE(e.visible);
    EXPECT_TRUE(e.armed);
    // Having no point lines means having no points: the one at 1.0 is removed, not kept.
    EXPECT_TRUE(e.points.empty());
}

TEST_F(SimEnvelopes, SizeLimitedGettersWriteAllOrNothing) {
    sim::Track& t = p().addTrack("T");
    sim::Envelope& e = sim::trackEnvelope(t, "Pan");
    const std::string text = chunkOf(e);
    // The size must include the closing NUL, so this is the smallest buffer that can succeed.
    const int exact = static_cast<int>(text.size()) + 1;
    // Eight spare bytes follow the allowed size and reveal a write past it.
    std::vector<char> buf(exact + 8, '#');
    EXPECT_FALSE(HOST(GetEnvelopeStateChunk)(e.handle(), buf.data(), exact - 1, false));
    // One byte too few must leave the whole buffer as it was, without even a shortened text or a
    // NUL.
    EXPECT_EQ(std::count(buf.begin(), buf.end(), '#'), exact + 8);
    EXPECT_TRUE(HOST(GetEnvelopeStateChunk)(e.handle(), buf.data(), exact, false));
    EXPECT_EQ(std::string(buf.data()), text);
    EXPECT_EQ(buf[exact], '#');

    // Thousands of points make a chunk larger than the 64 KiB buffers.
    for (int i = 0; i < 5000; ++i)
        e.add(i * 0.001, 0.123456789);
    // A line such as "PT 0.001 0.123456789 0" takes 23 characters with its line end, so 5000 of
    // them come to about 115,000.
    std::vector<char> big(65536, '#');
    EXPECT_FALSE(HOST(GetEnvelopeStateChunk)(e.handle(), big.data(), 65536, false));
    EXPECT_EQ(big[0], '#');
    sim::Item& it = t.addItem(0, 1);
    sim::Take& take = it.addTake("a");
    // An item's chunk contains its take envelopes, so the same points push it over the limit as
    // well.
    sim::takeEnvelope(take, "Pan").points = e.points;
    EXPECT_FALSE(HOST(GetItemStateChunk)(it.handle(), big.data(), 65536, false));
    EXPECT_EQ(big[0], '#');
    e.chunkReadFails = true;
    EXPECT_FALSE(HOST(GetEnvelopeStateChunk)(e.handle(), buf.data(), exact, false));
}

TEST_F(SimEnvelopes, ItemChunkCarriesTakeEnvelopesAndTakesBackOnlyThem) {
    sim::Track& t = p().addTrack("T");
    sim::Item& it = t.addItem(2.0, 3.0);
    // The name is a trap twice over: it contains the text of an envelope flag, and its double
    // quotes force the writer to use single quotes around it.
    sim::Take& a = it.addTake("VIS 1 \"quoted\"");
    sim::Take& b = it.addTake("b");
    it.activeTake = 1;
    a.fx = {"VST: EQ"};
    sim::Envelope& aVol = sim::takeEnvelope(a, "Volume");
    sim::Envelope& aFx = *sim::takeFxEnvelope(a, 0, 1);
    sim::Envelope& bPitch = sim::takeEnvelope(b, "Pitch");
    bPitch.add(0.5, 2.0);
    const std::string chunk = chunkOf(it);
    EXPECT_THAT(chunk, HasSubstr("NAME 'VIS 1 \"quoted\"'\n"));
    EXPECT_THAT(chunk, HasSubstr("TAKE SEL\nNAME \"b\"\n"));
    EXPECT_THAT(chunk, HasSubstr("<TAKEFX\n"));
    // Each envelope block stands in the item chunk exactly as the envelope writes it by itself, FX
    // envelopes included.
    EXPECT_THAT(chunk, HasSubstr(aVol.chunk()));
    EXPECT_THAT(chunk, HasSubstr(aFx.chunk()));
    EXPECT_THAT(chunk, HasSubstr(bPitch.chunk()));
    ASSERT_TRUE(HOST(SetItemStateChunk)(it.handle(), chunk.c_str(), true));

    // Hiding every envelope block's flag is taken.
    std::string hidden = chunk;
    // The leading line break keeps the search to lines that begin with the flag, so the take's
    // name is passed over. The digit lies five characters after that line break.
    for (size_t at = hidden.find("\nVIS 1"); at != std::string::npos;
         at = hidden.find("\nVIS 1", at + 1))
        hidden[at + 5] = '0';
    ASSERT_TRUE(HOST(SetItemStateChunk)(it.handle(), hidden.c_str(), true));
    EXPECT_FALSE(aVol.visible);
    EXPECT_FALSE(aFx.visible);
    EXPECT_FALSE(bPitch.visible);
    EXPECT_EQ(chunkOf(it), hidden);

    // The take name's "VIS 1" is not an envelope's flag: changing it is not modelled.
    std::string renamed = hidden;
    renamed.replace(renamed.find("'VIS 1"), 6, "'VIS 0");
    EXPECT_FALSE(HOST(SetItemStateChunk)(it.handle(), renamed.c_str(), true));
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("beyond its take envelopes")));
    std::string dropped = hidden;
    // Cuts the text from the last take's envelope to the end, leaving two blocks where the item
    // has three envelopes.
    dropped.erase(dropped.find("<PITCHENV"));
    EXPECT_FALSE(HOST(SetItemStateChunk)(it.handle(), dropped.c_str(), true));
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("2 envelope blocks")));
    // Both refusals must leave the item as the last accepted chunk set it.
    EXPECT_EQ(chunkOf(it), hidden);
}

TEST_F(SimEnvelopes, ItemsWithoutTakesOrEnvelopesHaveChunksToo) {
    sim::Track& t = p().addTrack("T");
    sim::Item& bare = t.addItem(0, 1);
    const std::string chunk = chunkOf(bare);
    EXPECT_THAT(chunk, ::testing::StartsWith("<ITEM\nPOSITION 0\n"));
    EXPECT_EQ(chunk.find("VIS "), std::string::npos);
    // A chunk without envelope blocks is accepted for an item that has no envelopes: zero blocks
    // match zero envelopes.
    EXPECT_TRUE(HOST(SetItemStateChunk)(bare.handle(), chunk.c_str(), true));
}

TEST_F(SimEnvelopes, ShowCommandsCreateOrToggle) {
    sim::Track& a = p().addTrack("A");
    sim::Track& b = p().addTrack("B");
    sim::Track& c = p().addTrack("C");
    // Track C stays unselected to show that the commands leave it alone. B starts with a hidden
    // Volume envelope, so the first command has to create one on A and show one on B.
    a.selected = b.selected = true;
    sim::trackEnvelope(b, "Volume").visible = false;
    const struct {
        int command;
        const char* name;
    } trackCommands[] = {{40406, "Volume"},
                         {40407, "Pan"},
                         {40408, "Volume (Pre-FX)"},
                         {40409, "Pan (Pre-FX)"},
                         {41871, "Mute"}};
    for (const auto& tc : trackCommands) {
        // Read before the command runs, because afterwards the envelope exists either way.
        const bool bHad = b.envelopes.byName(tc.name) != nullptr;
        HOST(Main_OnCommand)(tc.command, 0);
        ASSERT_NE(a.envelopes.byName(tc.name), nullptr) << tc.name;
        EXPECT_TRUE(a.envelopes.byName(tc.name)->visible) << tc.name;
        EXPECT_TRUE(a.envelopes.byName(tc.name)->points.empty());
        EXPECT_TRUE(b.envelopes.byName(tc.name)->visible) << tc.name; // shown or created
        EXPECT_EQ(bHad, std::string(tc.name) == "Volume");
        EXPECT_EQ(c.envelopes.byName(tc.name), nullptr);
    }
    // Both Volume envelopes are visible by now, so the same command hides them instead.
    HOST(Main_OnCommand)(40406, 0);
    EXPECT_FALSE(a.envelopes.byName("Volume")->visible);
    EXPECT_FALSE(b.envelopes.byName("Volume")->visible);

    // The items sit on the unselected track, so the take commands can only be going by the item
    // selection.
    sim::Item& withTake = c.addItem(0, 1);
    sim::Take& t1 = withTake.addTake("1");
    sim::Take& t2 = withTake.addTake("2");
    withTake.activeTake = 1;
    // A selected item without takes has nothing to receive an envelope, and the commands must get
    // past it.
    sim::Item& empty = c.addItem(2, 1);
    withTake.selected = empty.selected = true;
    for (const auto& [command, name] : std::vector<std::pair<int, const char*>>{
             {40693, "Volume"}, {40694, "Pan"}, {41612, "Pitch"}}) {
        HOST(Main_OnCommand)(command, 0);
        ASSERT_NE(t2.envelopes.byName(name), nullptr) << name;
        EXPECT_TRUE(t2.envelopes.byName(name)->visible);
        // Only the active take gets the envelope; the other take of the same item stays without.
        EXPECT_EQ(t1.envelopes.byName(name), nullptr);
        // The second run finds the envelope visible and hides it, without removing it.
        HOST(Main_OnCommand)(command, 0);
        EXPECT_FALSE(t2.envelopes.byName(name)->visible);
    }
}

TEST_F(SimEnvelopes, SplitItemsKeepTheirTakeEnvelopes) {
    sim::Track& t = p().addTrack("T");
    sim::Item& it = t.addItem(0.0, 4.0);
    sim::Take& take = it.addTake("a");
    sim::takeEnvelope(take, "Volume").add(1.0, 0.5).add(3.0, 0.25);
    MediaItem* right = HOST(SplitMediaItem)(it.handle(), 2.0);
    ASSERT_NE(right, nullptr);
    MediaItem_Take* rt = HOST(GetActiveTake)(right);
    TrackEnvelope* re = HOST(GetTakeEnvelopeByName)(rt, "Volume");
    ASSERT_NE(re, nullptr);
    EXPECT_NE(re, sim::takeEnvelope(take, "Volume").handle());
    // A handle is the address of the model's own object, so the cast gives access to the copy.
    sim::Envelope& copy = *reinterpret_cast<sim::Envelope*>(re);
    // The right half starts at 2.0 and take times count from the item's start, so 1.0 becomes -1.0
    // and 3.0 becomes 1.0. The point before the start is kept because the line across the split
    // needs it: the value there is still 0.375, halfway from 0.5 to 0.25.
    EXPECT_EQ(times(copy), (std::vector<double>{-1.0, 1.0}));
    // Envelopes can be looked up by GUID, so the copy needs one of its own.
    EXPECT_NE(copy.guid, sim::takeEnvelope(take, "Volume").guid);
}

} // namespace
