// Volume coalescing between take and track through the built plug-in: what is heard stays
// the same, the other side is left at unity.
#include "case_name.hpp"
#include "editing.hpp"
#include "envelopes.hpp"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace {

using editing::Editing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The "Volume" name serves both a take's envelope and one of the track's two, so which one is
// meant depends on the envelope set it is looked up in.
constexpr const char* kPreFx = "Volume (Pre-FX)";
constexpr const char* kVolume = "Volume";

// Carries no time base of its own: points meant for a take are in item time, points meant for a
// track in project time.
struct Pt {
    double t, amp; // amplitude; stored as the fader-scaled raw value
};

// Envelopes interpolate between these raw values, so a straight ramp in an envelope is not a
// straight ramp in amplitude. Expected levels inside a ramp have to be worked out in raw units and
// converted back with amp().
double raw(double amp) {
    return sim::scaleToEnvelope(1, amp);
}
double amp(double raw) {
    return sim::scaleFromEnvelope(1, raw);
}

// An empty list leaves the envelope in place without points. The tests treat that state separately
// from an envelope that does not exist.
void fill(sim::Envelope& env, const std::vector<Pt>& points) {
    for (const Pt& p : points)
        env.add(p.t, raw(p.amp));
}

// Null when the set has no envelope of that name; callers read that as unity gain or as proof that
// nothing was created.
sim::Envelope* find(sim::EnvelopeSet& set, const char* name) {
    return set.byName(name);
}

// The gain the item's audio gets at project time t: take volume times both track volumes.
double heard(sim::Item& item, double t) {
    // Starts at unity, so a missing take or envelope leaves the product unchanged. The take is
    // read in item time: with the item at 2, project time 3.5 reads the take at 1.5, while the
    // track envelopes are read at 3.5 itself.
    double g = 1.0;
    if (sim::Take* take = item.active())
        if (sim::Envelope* e = find(take->envelopes, kVolume))
            g *= amp(e->evaluate(t - item.position));
    for (const char* name : {kPreFx, kVolume})
        if (sim::Envelope* e = find(item.track->envelopes, name)) g *= amp(e->evaluate(t));
    return g;
}

// The track's own gain at t (what other material on the track gets).
double trackGain(sim::Track& track, const char* name, double t) {
    // A missing envelope reads as 1.0, which lets a track be compared before and after a fold that
    // creates its pre-FX envelope.
    sim::Envelope* e = find(track.envelopes, name);
    return e ? amp(e->evaluate(t)) : 1.0;
}

// Over the 4 s items used in most cases this is one sample per millisecond, finer than the 10 ms
// between a span's edge and its guard point.
constexpr int kSamples = 4000;

std::vector<double> sampleTimes(double from, double to) {
    std::vector<double> out;
    // The end time itself is left out: from 2 to 6 the last sample is 5.999.
    for (int i = 0; i < kSamples; ++i)
        out.push_back(from + (to - from) * i / kSamples);
    return out;
}

// Within a part in ten million (a millionth of a decibel), and near silence within 1e-9 of
// full scale. The fold's rounded decibel factor alone moves a level by a few parts in a
// billion per fold.
void expectSameGain(double before, double after, double t, const char* what) {
    // The tolerance scales with the level before the fold: 0.5 may move by about 5.1e-8, while a
    // level of zero may still move by 1e-9.
    EXPECT_NEAR(after, before, 1e-9 + 1e-7 * std::fabs(before)) << what << " at " << t;
}

// Runs the two folds as actions of the loaded plug-in. The tests sample gains first, fold, then
// sample the same times again, because a fold rewrites the envelopes in place.
class CoalesceFixture : public Editing {
  protected:
    sim::Track* track = nullptr;
    sim::Item* item = nullptr;

    // Points are given in item time. With withEnvelope false the take has no volume envelope at
    // all; with an empty list it has one without points. The item is left selected, since the
    // folds work on the selected items.
    sim::Item& addItem(sim::Track& t, double pos, double len, const std::vector<Pt>& takeVolume,
                       bool withEnvelope = true) {
        sim::Item& it = t.addItem(pos, len);
        sim::Take& take = it.addTake("take");
        if (withEnvelope) fill(sim::takeEnvelope(take, kVolume), takeVolume);
        it.selected = true;
        return it;
    }
    // Runs one action and checks its undo point and the order of its host calls. A failed ASSERT
    // here returns from this helper, not from the test that called it.
    void runFold(const char* id, const char* undo) {
        // Drops the calls of setup and of earlier folds, so the searches below find this fold's
        // undo block, and commands() afterwards reports the latest fold alone.
        clearLogs();
        // Counted relative to the state before, because some tests run two folds in a row and each
        // must add exactly one point.
        const size_t before = project().undo.size();
        ASSERT_TRUE(host.runAction(id));
        ASSERT_EQ(project().undo.size(), before + 1);
        EXPECT_EQ(project().undo.back().name, undo);
        EXPECT_EQ(project().undo.back().flags, -1);
        // Its own refresh guard around the undo block, then one arrange update.
        const auto& calls = host.calls;
        const auto begin = std::find_if(calls.begin(), calls.end(), [](const sim::Call& c) {
            return c.name == "Undo_BeginBlock";
        });
        const auto end = std::find_if(calls.begin(), calls.end(),
                                      [](const sim::Call& c) { return c.name == "Undo_EndBlock"; });
        // These two checks make the indexing below valid: begin[-1] needs a call before the block,
        // and end[1] and end[2] need two calls after it, hence a distance of at least 3 counted
        // from end itself.
        ASSERT_TRUE(begin != calls.begin() && begin != calls.end());
        ASSERT_TRUE(end != calls.end() && calls.end() - end >= 3);
        EXPECT_EQ(begin[-1].name + "(" + begin[-1].args + ")", "PreventUIRefresh(1)");
        EXPECT_EQ(end[1].name + "(" + end[1].args + ")", "PreventUIRefresh(-1)");
        EXPECT_EQ(end[2].name, "UpdateArrange");
        // Together with the line above, this shows that the single arrange update comes after the
        // refresh guard is released, with no earlier one inside the block.
        EXPECT_EQ(callsTo("UpdateArrange").size(), 1u);
    }
    void takeToTrack() {
        runFold("VX_COALESCETAKE2TRACK", "VX: Coalesce Take Volume to Track Volume");
    }
    void trackToTake() {
        runFold("VX_COALESCETRACK2TAKE", "VX: Coalesce Track Volume to Take Volume");
    }
    // Returns one gain per entry of times, in the same order, so two results taken with the same
    // times can be compared index by index.
    std::vector<double> gains(sim::Item& it, const std::vector<double>& times) {
        std::vector<double> out;
        for (const double t : times)
            out.push_back(heard(it, t));
        return out;
    }
    std::vector<double> trackGains(sim::Track& t, const char* name,
                                   const std::vector<double>& times) {
        std::vector<double> out;
        for (const double x : times)
            out.push_back(trackGain(t, name, x));
        return out;
    }
    void expectSame(const std::vector<double>& before, const std::vector<double>& after,
                    const std::vector<double>& times, const char* what) {
        // The loop below indexes both vectors by the positions in times, so all three must come
        // from the same list of times.
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < times.size(); ++i)
            expectSameGain(before[i], after[i], times[i], what);
    }
};

// ---- take to track

struct TakeToTrackCase {
    const char* name;
    // With the item at 2, a point at item time 1 plays at project time 3. Times below 0 or above 4
    // lie outside the item but still shape the ramp inside it.
    std::vector<Pt> take;  // item time
    std::vector<Pt> preFx; // project time
    // Tells an absent envelope (false) from one that exists without points (true with an empty
    // preFx).
    bool preFxExists = true;
};

// The item runs from 2 to 6 s.
const TakeToTrackCase kTakeToTrack[] = {
    {"TakeRampOnAFlatTrack", {{0, 0.5}, {1, 1.0}, {3, 0.25}}, {{0, 1.0}, {10, 1.0}}},
    {"RampsOneAfterTheOther",
     {{0, 1.0}, {1, 0.5}, {4, 0.5}},
     {{0, 0.8}, {3.5, 0.8}, {5, 2.0}, {10, 2.0}}},
    {"TakePointsOutsideTheSpanStillCount", {{-1, 0.25}, {10, 1.0}}, {{0, 0.7}, {10, 0.7}}},
    {"OneTakePointAndOneTrackPoint", {{1, 0.3}}, {{3, 0.7}}},
    {"TrackPointsOnTheSpanEdges", {{0, 0.5}, {4, 0.9}}, {{0, 1.1}, {2, 0.6}, {6, 0.6}, {8, 1.2}}},
    {"TrackWithoutAPreFxEnvelope", {{0, 0.5}, {2, 1.5}}, {}, false},
    {"PreFxEnvelopeWithoutPoints", {{0, 0.5}, {2, 1.5}}, {}, true},
};

// Gives each row of kTakeToTrack a run of its own, with a fresh host from the fixture.
class TakeToTrack : public CoalesceFixture,
                    public ::testing::WithParamInterface<TakeToTrackCase> {};

// In the rows used here the take and the track do not ramp at the same moment within the item.
// RampsOneAfterTheOther, for example, has the take ramp from 2 to 3 s and the track from 3.5 to 5
// s. That lets the level be compared between breakpoints too, not just on them.
TEST_P(TakeToTrack, KeepsWhatIsHeard) {
    const auto& c = GetParam();
    sim::Track& t = addTrack("Dialog");
    if (c.preFxExists) fill(sim::trackEnvelope(t, kPreFx), c.preFx);
    sim::Item& it = addItem(t, 2, 4, c.take);
    const auto inside = sampleTimes(2, 6);
    // Stops at 1.99 and resumes at 6.01, where the guard points sit. In the 10 ms between a guard
    // and the span's edge the track moves from its own level to the folded one, so no equality is
    // expected there.
    const auto outside = sampleTimes(-2, 2 - 0.01);
    auto later = sampleTimes(6 + 0.01, 10);
    // All three readings have to be taken before the fold, which changes both the take's and the
    // track's envelope.
    const auto heardBefore = gains(it, inside);
    const auto trackBefore = trackGains(t, kPreFx, outside);
    const auto trackLater = trackGains(t, kPreFx, later);

    takeToTrack();

    ASSERT_NE(find(t.envelopes, kPreFx), nullptr);
    // An existing envelope, even one without points, is used as it is; a missing one costs exactly
    // one host command to create.
    EXPECT_EQ(commands().size(), c.preFxExists ? 0u : 1u);
    expectSame(heardBefore, gains(it, inside), inside, "heard");
    expectSame(trackBefore, trackGains(t, kPreFx, outside), outside, "track before the item");
    expectSame(trackLater, trackGains(t, kPreFx, later), later, "track after the item");
    sim::Envelope* take = find(it.active()->envelopes, kVolume);
    ASSERT_EQ(take->points.size(), 1u) << "the take is left with one point at unity";
    EXPECT_EQ(take->points[0].time, 0.0);
    EXPECT_EQ(take->points[0].value, raw(1.0));
    // The window reaches from guard to guard, 1.99 to 6.01, so points the fold wrote and old track
    // points in that range must alike end up with shape 0 (linear), no tension and unselected.
    for (const auto& p : find(t.envelopes, kPreFx)->points)
        if (p.time >= 2 - 0.01 && p.time <= 6 + 0.01) {
            EXPECT_EQ(p.shape, 0);
            EXPECT_EQ(p.tension, 0.0);
            EXPECT_FALSE(p.selected);
        }
    EXPECT_TRUE(it.selected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeToTrack, ::testing::ValuesIn(kTakeToTrack), cases::ByName());

using Coalesce = CoalesceFixture;

// The track ramps from 3 to 4.5 and the take from 3.5 to 5, so here the ramps overlap. The test
// checks the folded level at the points themselves and not between them.
TEST_F(Coalesce, TakeToTrackWritesTheSumAtEveryBreakpointAndGuards) {
    sim::Track& t = addTrack("Dialog");
    fill(sim::trackEnvelope(t, kPreFx), {{0, 0.5}, {3, 0.5}, {4.5, 1.0}, {9, 1.0}});
    // With the item at 2, the take's points at 1.5 and 3 fall at project times 3.5 and 5.
    addItem(t, 2, 4, {{1.5, 2.0}, {3, 1.0}});
    takeToTrack();
    const auto& points = find(t.envelopes, kPreFx)->points;
    std::vector<double> times;
    for (const auto& p : points)
        times.push_back(p.time);
    // 2 and 6 (the span), 3 and 4.5 (track), 3.5 and 5 (take); guards at 1.99 and 6.01.
    const std::vector<double> want{0, 1.99, 2, 3, 3.5, 4.5, 5, 6, 6.01, 9};
    // A fatal check, since the code below reads points by fixed index up to 8.
    ASSERT_EQ(times.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(times[i], want[i], 1e-12) << i;
    const auto gain = [&](size_t i) { return amp(points[i].value); };
    // Interpolates the way an envelope does: on the raw values, converting to amplitude at the
    // end.
    const auto between = [](double a, double b, double f) {
        return amp(raw(a) + (raw(b) - raw(a)) * f);
    };
    EXPECT_NEAR(gain(1), 0.5, 1e-12) << "the track just before the item, unchanged";
    // Project time 2 is item time 0, ahead of the take's first point at 1.5, so the take holds 2.0
    // there; times the track's 0.5 this gives 1.0.
    EXPECT_NEAR(gain(2), 2.0 * 0.5, 1e-8) << "the take before its first point";
    EXPECT_NEAR(gain(3), 2.0 * 0.5, 1e-8);
    // At 3.5 the track is (3.5 - 3) / 1.5 = 1/3 of the way from 0.5 to 1.0, while the take still
    // stands at 2.0.
    EXPECT_NEAR(gain(4), 2.0 * between(0.5, 1.0, 1.0 / 3), 1e-8);
    // At 4.5 the take is (4.5 - 3.5) / 1.5 = 2/3 of the way from 2.0 to 1.0, and the track has
    // just reached 1.0.
    EXPECT_NEAR(gain(5), between(2.0, 1.0, 2.0 / 3) * 1.0, 1e-8);
    EXPECT_NEAR(gain(6), 1.0, 1e-8);
    EXPECT_NEAR(gain(7), 1.0, 1e-8) << "the take after its last point";
    EXPECT_NEAR(gain(8), 1.0, 1e-12) << "the track just after the item, unchanged";
}

// Amplitude 0 has no finite decibel value, so the fold counts it as -200 dB. Adding the track's
// 0.5, about -6.02 dB, gives roughly -206.02 dB at the silent point.
TEST_F(Coalesce, SilentTakePointFoldsToTheFloorPlusTheTrack) {
    sim::Track& t = addTrack("Dialog");
    fill(sim::trackEnvelope(t, kPreFx), {{0, 0.5}, {10, 0.5}});
    addItem(t, 2, 4, {{0, 1.0}, {1, 0.0}, {2, 1.0}});
    takeToTrack();
    const auto& points = find(t.envelopes, kPreFx)->points;
    // The exact comparison works because item position 2 plus item time 1 is exactly 3.0 in a
    // double.
    const auto at = std::find_if(points.begin(), points.end(),
                                 [](const sim::EnvPoint& p) { return p.time == 3.0; });
    ASSERT_NE(at, points.end());
    EXPECT_NEAR(20 * std::log10(amp(at->value)), -200.0 + 20 * std::log10(0.5), 1e-5);
}

TEST_F(Coalesce, TakeToTrackCreatesThePreFxEnvelopeOnThatTrackAlone) {
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    sim::Track& c = addTrack("C");
    // The selection is the opposite of what the fold needs: the item sits on b, the one track not
    // selected.
    a.selected = c.selected = true;
    addItem(b, 1, 2, {{0, 0.5}});
    takeToTrack();
    // A fatal check, because run() returns null when the command did not run and the next line
    // dereferences it.
    ASSERT_THAT(commands(), ElementsAre(40408));
    // Records the selection at the moment the command ran: b alone, so a and c get no envelope.
    // The checks at the end show the user's selection put back, with b not left selected.
    EXPECT_THAT(run(40408)->selectedTracks, ElementsAre(b.handle()));
    EXPECT_NE(find(b.envelopes, kPreFx), nullptr);
    EXPECT_EQ(find(a.envelopes, kPreFx), nullptr);
    EXPECT_TRUE(a.selected);
    EXPECT_FALSE(b.selected);
    EXPECT_TRUE(c.selected);
}

TEST_F(Coalesce, TakeToTrackSelectsEveryTrackAgainHoweverMany) {
    std::vector<sim::Track*> selected;
    // A large count, so that saving the selection in a small fixed-size store would lose tracks
    // and fail the test.
    for (int i = 0; i < 300; ++i) {
        sim::Track& t = addTrack("T" + std::to_string(i));
        t.selected = true;
        // Keeping these pointers relies on a track staying at its address while further tracks are
        // added.
        selected.push_back(&t);
    }
    sim::Track& target = addTrack("Target");
    addItem(target, 1, 2, {{0, 0.5}});
    takeToTrack();
    EXPECT_THAT(run(40408)->selectedTracks, ElementsAre(target.handle()));
    for (sim::Track* t : selected)
        EXPECT_TRUE(t->selected) << t->name;
    EXPECT_FALSE(target.selected);
}

TEST_F(Coalesce, TakeWithoutVolumePointsIsSkippedAndNothingCreated) {
    sim::Track& t = addTrack("Dialog");
    // Covers both ways of having nothing to fold: this take has a volume envelope without points,
    // the next one has no envelope. Neither may cause the track's pre-FX envelope to be created.
    sim::Item& empty = addItem(t, 1, 2, {});
    addItem(t, 4, 1, {}, false); // no take volume envelope at all
    takeToTrack();
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(find(t.envelopes, kPreFx), nullptr);
    EXPECT_THAT(find(empty.active()->envelopes, kVolume)->points, IsEmpty());
}

TEST_F(Coalesce, ItemsWithoutTakesAreSkipped) {
    sim::Track& t = addTrack("Dialog");
    fill(sim::trackEnvelope(t, kVolume), {{0, 0.5}, {4, 1.0}});
    // Built directly because addItem() always adds a take. Both folds are run over it, and the
    // track's two volume points must survive.
    sim::Item& bare = t.addItem(1, 2);
    bare.selected = true;
    takeToTrack();
    trackToTake();
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(find(t.envelopes, kVolume)->points.size(), 2u);
    EXPECT_EQ(find(t.envelopes, kPreFx), nullptr);
}

TEST_F(Coalesce, TwoItemsOnOneTrackKeepWhatIsHeard) {
    sim::Track& t = addTrack("Dialog");
    fill(sim::trackEnvelope(t, kPreFx), {{0, 0.8}, {10, 0.8}});
    sim::Item& first = addItem(t, 1, 2, {{0, 0.5}, {2, 1.0}});
    // Starts 5 ms after the first item ends, less than the 10 ms guard distance. A guard 10 ms
    // ahead of this item would land at 2.995, inside the first one, so the second pass must not
    // disturb the level already folded there.
    sim::Item& second = addItem(t, 3.005, 2, {{0, 2.0}, {1, 0.25}});
    const auto a = sampleTimes(1, 3), b = sampleTimes(3.005, 5.005);
    const auto firstBefore = gains(first, a), secondBefore = gains(second, b);
    takeToTrack();
    // The second pass works on the envelope the first rewrote, its guard at 3.01 included.
    expectSame(firstBefore, gains(first, a), a, "first item");
    expectSame(secondBefore, gains(second, b), b, "second item");
}

TEST_F(Coalesce, AValueTooLargeToFoldLeavesThatItemAsItWas) {
    sim::Track& t = addTrack("Dialog");
    fill(sim::trackEnvelope(t, kPreFx), {{0, 0.8}, {10, 0.8}});
    // Built by hand because addItem() converts amplitudes to raw values, and this test needs a raw
    // value of its own choosing.
    sim::Item& huge = t.addItem(1, 1);
    huge.selected = true;
    sim::Envelope& hugeTake = sim::takeEnvelope(huge.addTake("huge"), kVolume);
    hugeTake.add(0, 1e100); // an amplitude past every double
    sim::Item& fine = addItem(t, 4, 1, {{0, 0.5}});
    const auto times = sampleTimes(4, 5);
    const auto before = gains(fine, times);
    takeToTrack();
    ASSERT_EQ(hugeTake.points.size(), 1u);
    EXPECT_EQ(hugeTake.points[0].value, 1e100);
    for (const auto& p : find(t.envelopes, kPreFx)->points) {
        EXPECT_TRUE(std::isfinite(p.value));
        // The huge item runs from 1 to 2; the wider window also catches guard points at 0.99 and
        // 2.01.
        EXPECT_FALSE(p.time > 0.5 && p.time < 2.5) << "nothing written over the huge item";
    }
    // One item that cannot be folded must not stop the rest of the same run.
    expectSame(before, gains(fine, times), times, "the other item still folds");
}

TEST_F(Coalesce, TrackEnvelopeWithAnAutomationItemIsLeftAlone) {
    // The automation item decides what plays where it lies; a fold written under it would
    // drop the take's volume there.
    for (const bool overItem : {true, false}) {
        SCOPED_TRACE(overItem ? "automation item over the item" : "automation item elsewhere");
        sim::Track& t = addTrack("Dialog");
        sim::Envelope& pre = sim::trackEnvelope(t, kPreFx);
        fill(pre, {{0, 0.8}, {10, 0.8}});
        // At 2.5 the automation item covers 2.5 to 3.5, inside the item's 2 to 6; at 8 it lies
        // clear of it. The envelope must be left alone in both cases.
        const double at = overItem ? 2.5 : 8.0;
        pre.addAutomationItem(at, 1.0).add(at, raw(0.3)).add(at + 1, raw(0.6));
        sim::Item& it = addItem(t, 2, 4, {{0, 0.5}, {2, 1.5}});
        const auto inside = sampleTimes(2, 6);
        const auto before = gains(it, inside);
        // A copy, not a reference, so the count from before the folds is still there to compare
        // with.
        const auto prePoints = pre.points;
        takeToTrack();
        expectSame(before, gains(it, inside), inside, "heard");
        EXPECT_EQ(pre.points.size(), prePoints.size());
        // A fold would have reduced the take to a single unity point, so two points show that it
        // was skipped.
        EXPECT_EQ(find(it.active()->envelopes, kVolume)->points.size(), 2u);
        trackToTake();
        expectSame(before, gains(it, inside), inside, "heard");
        EXPECT_EQ(pre.points.size(), prePoints.size());
        EXPECT_EQ(find(it.active()->envelopes, kVolume)->points.size(), 2u);
        // The project keeps this round's track and item, so the item is deselected to keep it out
        // of the next round's folds.
        it.selected = false;
    }
}

TEST_F(Coalesce, ItemWhoseSpanIsNotFiniteIsSkipped) {
    sim::Track& t = addTrack("Dialog");
    sim::Envelope& pre = sim::trackEnvelope(t, kPreFx);
    fill(pre, {{0, 0.8}, {10, 0.8}});
    // 1e308 + 1e308 exceeds the largest double, about 1.8e308, so the item's end is infinite
    // although its position and length are finite.
    sim::Item& far = addItem(t, 1e308, 1e308, {{0, 0.5}}); // ends past every double
    sim::Envelope& farTake = *find(far.active()->envelopes, kVolume);
    takeToTrack();
    trackToTake();
    EXPECT_EQ(pre.points.size(), 2u);
    ASSERT_EQ(farTake.points.size(), 1u);
    EXPECT_EQ(farTake.points[0].value, raw(0.5));
}

// ---- track to take

struct TrackToTakeCase {
    const char* name;
    std::vector<Pt> take; // item time
    // When false, the fold has to have the host create the take's volume envelope, which shows up
    // as one command.
    bool takeExists;
    std::vector<Pt> preFx, volume; // project time
    // The point lists are used only when these are true. True with an empty list means an envelope
    // without points, which has nothing to fold and must stay empty.
    bool preFxExists, volumeExists;
};

// The item again runs from 2 to 6 s, and no two ramps overlap within it. In the first row the
// pre-FX envelope ramps from 2 to 3 s and the volume envelope from 4 to 5 s.
const TrackToTakeCase kTrackToTake[] = {
    {"BothTrackEnvelopesIntoAFlatTake",
     {{0, 1.0}},
     true,
     {{0, 0.5}, {2, 0.5}, {3, 1.0}, {10, 1.0}},
     {{0, 1.2}, {4, 1.2}, {5, 0.6}, {10, 0.6}},
     true,
     true},
    {"TakeRampAndTrackRampApart",
     {{0, 0.25}, {1, 1.0}},
     true,
     {{0, 1.0}, {4, 1.0}, {5.5, 0.5}},
     {},
     true,
     false},
    {"VolumeOnlyWhenPreFxHasNoPoints", {{0, 0.7}}, true, {}, {{2, 0.5}, {6, 1.5}}, true, true},
    {"TakeVolumeMadeByTheHost", {}, false, {{0, 0.5}, {8, 2.0}}, {}, true, false},
    {"OnePointOnTheTrack", {{0, 0.7}, {3, 0.9}}, true, {}, {{4, 0.3}}, false, true},
};

// Gives each row of kTrackToTake its own run; up to two track envelopes are folded into one take
// envelope.
class TrackToTake : public CoalesceFixture,
                    public ::testing::WithParamInterface<TrackToTakeCase> {};

TEST_P(TrackToTake, KeepsWhatIsHeardAndFlattensTheTrack) {
    const auto& c = GetParam();
    sim::Track& t = addTrack("Dialog");
    if (c.preFxExists) fill(sim::trackEnvelope(t, kPreFx), c.preFx);
    if (c.volumeExists) fill(sim::trackEnvelope(t, kVolume), c.volume);
    sim::Item& it = addItem(t, 2, 4, c.take, c.takeExists);
    const auto inside = sampleTimes(2, 6);
    const auto heardBefore = gains(it, inside);
    const auto outside = sampleTimes(-2, 2 - 0.01), later = sampleTimes(6 + 0.01, 10);
    std::vector<std::vector<double>> trackBefore;
    // Stores four readings in a fixed order: pre-FX before and after the item, then volume before
    // and after. The loop that walks k below must visit them in the same order.
    for (const char* name : {kPreFx, kVolume}) {
        trackBefore.push_back(trackGains(t, name, outside));
        trackBefore.push_back(trackGains(t, name, later));
    }

    trackToTake();

    EXPECT_EQ(commands().size(), c.takeExists ? 0u : 1u);
    ASSERT_NE(find(it.active()->envelopes, kVolume), nullptr);
    expectSame(heardBefore, gains(it, inside), inside, "heard");
    size_t k = 0;
    for (const char* name : {kPreFx, kVolume}) {
        expectSame(trackBefore[k++], trackGains(t, name, outside), outside, name);
        expectSame(trackBefore[k++], trackGains(t, name, later), later, name);
        sim::Envelope* e = find(t.envelopes, name);
        // An envelope that is missing or has no points was not folded, so there is no flattened
        // stretch to check.
        if (!e || e->points.empty()) continue;
        // Under the item the track must read exactly 1.0, with no tolerance.
        for (const double x : inside)
            ASSERT_EQ(trackGain(t, name, x), 1.0) << name << " flat at unity under the item";
    }
    if (c.preFxExists && c.preFx.empty()) {
        EXPECT_THAT(find(t.envelopes, kPreFx)->points, IsEmpty()) << "nothing to fold there";
    }
    EXPECT_TRUE(it.selected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackToTake, ::testing::ValuesIn(kTrackToTake), cases::ByName());

TEST_F(Coalesce, TrackToTakeMakesTheTakeVolumeWithThatItemAloneSelected) {
    sim::Track& t = addTrack("Dialog");
    fill(sim::trackEnvelope(t, kVolume), {{0, 0.5}, {10, 1.0}});
    sim::Item& a = addItem(t, 1, 1, {{0, 1.0}});
    sim::Item& b = addItem(t, 3, 1, {}, false);
    sim::Item& c = addItem(t, 5, 1, {}, false);
    takeToTrack(); // a is the only one with take points; the track gets its pre-FX volume
    clearLogs();
    trackToTake();
    // One run each for b and c. Item a needs none, because its take envelope still exists after
    // the first fold, reduced to its unity point.
    ASSERT_THAT(commands(), ElementsAre(40693, 40693));
    const auto& runs = host.commandRuns;
    // The selection at the time of each run held a single item, so the command could not touch the
    // others. Afterwards all three are selected again.
    ASSERT_EQ(runs[0].selectedItems.size(), 1u);
    EXPECT_EQ(runs[0].selectedItems[0].item, b.handle());
    ASSERT_EQ(runs[1].selectedItems.size(), 1u);
    EXPECT_EQ(runs[1].selectedItems[0].item, c.handle());
    EXPECT_TRUE(a.selected && b.selected && c.selected);
}

TEST_F(Coalesce, TrackToTakeFoldsTheEnvelopeWithoutAutomationItems) {
    sim::Track& t = addTrack("Dialog");
    sim::Envelope& pre = sim::trackEnvelope(t, kPreFx);
    fill(pre, {{0, 0.8}, {10, 0.8}});
    // Excludes the pre-FX envelope from folding, while the volume envelope on the same track has
    // none and is still folded into the take.
    pre.addAutomationItem(3, 1.0).add(3, raw(0.3)).add(4, raw(0.6));
    fill(sim::trackEnvelope(t, kVolume), {{0, 0.5}, {3, 0.5}, {5, 1.2}, {10, 1.2}});
    sim::Item& it = addItem(t, 2, 4, {{0, 1.0}});
    const auto inside = sampleTimes(2, 6);
    const auto before = gains(it, inside);
    trackToTake();
    expectSame(before, gains(it, inside), inside, "heard");
    // The pre-FX envelope keeps its own points and goes on sounding on the track, so the take must
    // receive the volume envelope's gain alone.
    EXPECT_EQ(pre.points.size(), 2u);
    for (const double x : inside)
        ASSERT_EQ(trackGain(t, kVolume, x), 1.0) << "the volume envelope flat under the item";
}

// Both track envelopes exist but hold no points, so there is nothing to move, and the take must
// not gain an envelope for it.
TEST_F(Coalesce, TrackToTakeSkipsItemsWhoseTrackHasNoVolumePoints) {
    sim::Track& t = addTrack("Dialog");
    sim::trackEnvelope(t, kPreFx);
    sim::trackEnvelope(t, kVolume);
    sim::Item& it = addItem(t, 1, 1, {}, false);
    trackToTake();
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(find(it.active()->envelopes, kVolume), nullptr);
}

// The take ramps from 4 to 5 s and the track from 2.5 to 3 s. The rounding of both folds together
// has to stay within the tolerance set for one comparison.
TEST_F(Coalesce, FoldingThereAndBackKeepsWhatIsHeard) {
    sim::Track& t = addTrack("Dialog");
    fill(sim::trackEnvelope(t, kPreFx), {{0, 0.9}, {2.5, 0.9}, {3, 0.4}, {10, 0.4}});
    sim::Item& it = addItem(t, 2, 4, {{0, 1.0}, {2, 1.0}, {3, 0.5}});
    const auto inside = sampleTimes(2, 6);
    const auto before = gains(it, inside);
    takeToTrack();
    trackToTake();
    expectSame(before, gains(it, inside), inside, "after both folds");
}

} // namespace
