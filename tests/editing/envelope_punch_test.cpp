// Envelope punch and glide through the built plug-in.
#include "case_name.hpp"
#include "editing.hpp"
#include "envelopes.hpp"

#include <cmath>
#include <gmock/gmock.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using editing::Editing;

struct Pt {
    double t, v;
};

std::string listText(const std::vector<sim::EnvPoint>& points) {
    std::string s;
    for (const auto& p : points)
        s += "(" + std::to_string(p.time) + ", " + std::to_string(p.value) + ") ";
    return s;
}

// The list holds exactly these points, in this order.
void expectPoints(const std::vector<sim::EnvPoint>& got, const std::vector<Pt>& want,
                  const char* what) {
    // Fatal for this helper only: it returns before indexing past the shorter list, while the
    // calling test carries on with its next check.
    ASSERT_EQ(got.size(), want.size()) << what << ": " << listText(got);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].time, want[i].t, 1e-12) << what << " point " << i;
        EXPECT_NEAR(got[i].value, want[i].v, 1e-12) << what << " point " << i;
    }
}

// Volume 0.2 + 0.1 t (visible), pan -0.5 + 0.25 t (hidden), both from 0 to 4 s; the edit
// cursor at 3 s reads 0.5 on the volume and 0.25 on the pan.
const std::vector<Pt> kVolume{{0, 0.2}, {4, 0.6}};
const std::vector<Pt> kPan{{0, -0.5}, {4, 0.5}};
// The guards sit a millisecond outside the range and hold the old line's value there: 0.2 + 0.1 *
// 0.999 = 0.2999 and 0.2 + 0.1 * 2.001 = 0.4001. Between them the volume is flat at the cursor
// value.
const std::vector<Pt> kVolumePunched{{0, 0.2}, {0.999, 0.2999}, {1, 0.5},
                                     {2, 0.5}, {2.001, 0.4001}, {4, 0.6}};
// The same on the pan line: -0.5 + 0.25 * 0.999 = -0.25025 and -0.5 + 0.25 * 2.001 = 0.00025.
const std::vector<Pt> kPanPunched{{0, -0.5}, {0.999, -0.25025}, {1, 0.25},
                                  {2, 0.25}, {2.001, 0.00025},  {4, 0.5}};
// A glide has no guards. The start keeps its old value, 0.2 + 0.1 * 1 = 0.3, and the end takes the
// cursor value 0.5, so the line after 2 s now climbs from 0.5 to 0.6.
const std::vector<Pt> kVolumeGlided{{0, 0.2}, {1, 0.3}, {2, 0.5}, {4, 0.6}};
const std::vector<Pt> kPanGlided{{0, -0.5}, {1, -0.25}, {2, 0.25}, {4, 0.5}};

class PunchFixture : public Editing {
  protected:
    // These three stay null until build() has run. Passing a null envelope to area() does not fail
    // but yields an area over the whole track, so build() has to come first.
    sim::Track* track = nullptr;
    sim::Envelope* volume = nullptr;
    sim::Envelope* pan = nullptr;

    void build() {
        track = &addTrack("Dialog");
        volume = &sim::trackEnvelope(*track, "Volume");
        for (const Pt& p : kVolume)
            volume->add(p.t, p.v);
        pan = &sim::trackEnvelope(*track, "Pan");
        // Hidden, so that the visible modes must pass the pan over while the all modes change it.
        pan->visible = false;
        for (const Pt& p : kPan)
            pan->add(p.t, p.v);
        project().cursor = 3.0;
    }
    // One razor area as text: start, end, the quoted lane guid and two fixed numbers. A null lane
    // stands for the track itself. std::to_string keeps six decimals, so finer times would be
    // rounded.
    std::string area(double s, double e, const sim::Envelope* lane) {
        return std::to_string(s) + " " + std::to_string(e) + " \"" + (lane ? lane->guid : "") +
               "\" 0 1";
    }
    // Runs the action and checks that it made exactly one undo point of that name.
    void run(const char* id, const char* undo) {
        // Counted beforehand because a test may run several actions in a row, and each has to add
        // exactly one entry.
        const size_t before = project().undo.size();
        ASSERT_TRUE(host.runAction(id));
        ASSERT_EQ(project().undo.size(), before + 1);
        EXPECT_EQ(project().undo.back().name, undo);
        EXPECT_EQ(project().undo.back().flags, -1);
    }
};

// Both kinds cover 1 to 2 s, so the same expected lists serve for either.
enum class Range { TimeSelection, RazorOnPanLane };

struct ActionCase {
    const char* name;
    const char* id;
    const char* undo;
    Range range;
    // The expected points of both envelopes, including the one that should stay as built, so a
    // write into the wrong envelope shows up.
    std::vector<Pt> volume, pan;
};

const ActionCase kActions[] = {
    {"PunchVisibleOverTheTimeSelection", "VX_PunchVisibleEnv", "Punch Visible Envelopes",
     Range::TimeSelection, kVolumePunched, kPan},
    {"PunchAllOverTheTimeSelection", "VX_PunchAllEnv", "Punch All Envelopes", Range::TimeSelection,
     kVolumePunched, kPanPunched},
    {"PunchRazorIgnoresTheTimeSelection", "VX_PunchRazorEnv", "Punch Razor Envelopes",
     Range::TimeSelection, kVolume, kPan},
    {"GlideVisibleOverTheTimeSelection", "VX_GlideVisibleEnv", "Glide Visible Envelopes",
     Range::TimeSelection, kVolumeGlided, kPan},
    {"GlideAllOverTheTimeSelection", "VX_GlideAllEnv", "Glide All Envelopes", Range::TimeSelection,
     kVolumeGlided, kPanGlided},
    {"GlideRazorIgnoresTheTimeSelection", "VX_GlideRazorEnv", "Glide Razor Envelopes",
     Range::TimeSelection, kVolume, kPan},
    // An area in the pan lane: the visible and all modes act on the track's (visible)
    // envelopes over its range, the razor mode only on the lane's own envelope, shown or not.
    {"PunchVisibleOverARazorEditInAnotherLane", "VX_PunchVisibleEnv", "Punch Visible Envelopes",
     Range::RazorOnPanLane, kVolumePunched, kPan},
    {"PunchAllOverARazorEdit", "VX_PunchAllEnv", "Punch All Envelopes", Range::RazorOnPanLane,
     kVolumePunched, kPanPunched},
    {"PunchRazorOnlyTheLaneEnvelope", "VX_PunchRazorEnv", "Punch Razor Envelopes",
     Range::RazorOnPanLane, kVolume, kPanPunched},
    {"GlideVisibleOverARazorEditInAnotherLane", "VX_GlideVisibleEnv", "Glide Visible Envelopes",
     Range::RazorOnPanLane, kVolumeGlided, kPan},
    {"GlideAllOverARazorEdit", "VX_GlideAllEnv", "Glide All Envelopes", Range::RazorOnPanLane,
     kVolumeGlided, kPanGlided},
    {"GlideRazorOnlyTheLaneEnvelope", "VX_GlideRazorEnv", "Glide Razor Envelopes",
     Range::RazorOnPanLane, kVolume, kPanGlided},
};

class Actions : public PunchFixture, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(Actions, WriteTheCursorValueIntoTheChosenEnvelopes) {
    const ActionCase& c = GetParam();
    build();
    if (c.range == Range::TimeSelection) {
        // The razor branch does not select the track: razor edits have to act without a track
        // selection.
        track->selected = true;
        project().timeSelection = {1, 2};
    } else {
        track->setRazor(area(1, 2, pan));
    }
    run(c.id, c.undo);
    expectPoints(volume->points, c.volume, "volume");
    expectPoints(pan->points, c.pan, "pan");
    EXPECT_EQ(project().cursor, 3.0) << "the edit cursor is read, never moved";
    // Both envelopes are built with points at 0 and 4 s only, so what lies strictly between was
    // written by the action.
    for (const auto* env : {volume, pan})
        for (const auto& p : env->points)
            if (p.time > 0 && p.time < 4) {
                EXPECT_EQ(p.shape, 0);
                EXPECT_EQ(p.tension, 1.0);
                EXPECT_FALSE(p.selected);
            }
}

INSTANTIATE_TEST_SUITE_P(Cases, Actions, ::testing::ValuesIn(kActions), cases::ByName());

using Punch = PunchFixture;

TEST_F(Punch, TimeSelectionActsOnSelectedTracksOnly) {
    build();
    sim::Track& other = addTrack("Music");
    sim::Envelope& otherVolume = sim::trackEnvelope(other, "Volume");
    // The other track is flat at 0.7, so a wrong punch would insert the same value again; it is
    // the number of points that would give it away.
    otherVolume.add(0, 0.7).add(4, 0.7);
    track->selected = true;
    project().timeSelection = {1, 2};
    other.setRazor(area(1, 2, nullptr)); // a time selection wins over razor edits
    run("VX_PunchAllEnv", "Punch All Envelopes");
    expectPoints(volume->points, kVolumePunched, "selected track");
    expectPoints(otherVolume.points, {{0, 0.7}, {4, 0.7}}, "unselected track");
}

TEST_F(Punch, NeitherTimeSelectionNorRazorEditsLeavesAnEmptyUndoPoint) {
    build();
    track->selected = true;
    project().timeSelection = {1.5, 1.5}; // zero length: no time selection
    run("VX_PunchAllEnv", "Punch All Envelopes");
    expectPoints(volume->points, kVolume, "volume");
    expectPoints(pan->points, kPan, "pan");
    // run() has already required one new undo point; this shows that no change was recorded inside
    // it.
    EXPECT_EQ(project().undo.back().changesInside, 0);
}

TEST_F(Punch, ZeroLengthTimeSelectionFallsBackToRazorEdits) {
    build();
    // Same start and end, so the razor edit supplies the range, and the track is not selected in
    // this test.
    project().timeSelection = {1.5, 1.5};
    track->setRazor(area(1, 2, nullptr));
    run("VX_PunchVisibleEnv", "Punch Visible Envelopes");
    expectPoints(volume->points, kVolumePunched, "volume");
}

TEST_F(Punch, EveryRazorEditOfATrackIsARange) {
    build();
    track->setRazor(area(0.5, 1, nullptr) + "," + area(2.5, 3.5, nullptr));
    // The cursor lies between the two ranges. The guards at 1.001 and 2.499 keep the old line
    // there, so 2.0 s reads 0.4 whether or not one range has been written already.
    project().cursor = 2.0; // 0.4
    run("VX_PunchVisibleEnv", "Punch Visible Envelopes");
    expectPoints(volume->points,
                 {{0, 0.2},
                  {0.499, 0.2499},
                  {0.5, 0.4},
                  {1, 0.4},
                  {1.001, 0.3001},
                  {2.499, 0.4499},
                  {2.5, 0.4},
                  {3.5, 0.4},
                  {3.501, 0.5501},
                  {4, 0.6}},
                 "volume");
}

TEST_F(Punch, LanesDraggedTogetherGlideOnce) {
    // One drag over the media lane and the volume lane stores two areas with the same times.
    // A second glide over the first would start from its result and miss the cursor value.
    build();
    track->setRazor(area(1, 2, nullptr) + "," + area(1, 2, volume));
    // The first glide makes the line run from 0.3 at 1 s to 0.35 at 2 s, so 1.5 s would then read
    // 0.325. A second pass would write that at the end instead of 0.35.
    project().cursor = 1.5; // 0.35, inside the range
    run("VX_GlideVisibleEnv", "Glide Visible Envelopes");
    expectPoints(volume->points, {{0, 0.2}, {1, 0.3}, {2, 0.35}, {4, 0.6}}, "volume");
}

// The razor mode starts from the envelope a lane names. An area over the track itself names none
// and is passed over, although the visible mode acts on such an area.
TEST_F(Punch, RazorModeSkipsTrackAreasAndUnknownLanes) {
    build();
    track->setRazor(area(1, 2, nullptr) + "," +
                    "1 2 \"{00000000-0000-0000-0000-000000000000}\" 0 1");
    run("VX_PunchRazorEnv", "Punch Razor Envelopes");
    expectPoints(volume->points, kVolume, "volume");
    expectPoints(pan->points, kPan, "pan");
}

TEST_F(Punch, ZeroLengthRazorEditIsOnePointAndTheGuardBefore) {
    build();
    *track->razor = "1 1 \"" + volume->guid + "\" 0 1";
    run("VX_PunchRazorEnv", "Punch Razor Envelopes");
    // Start and end fall on one point with the cursor value. There is no guard after it, so the
    // line runs from 0.5 at 1 s straight to 0.6 at 4 s.
    expectPoints(volume->points, {{0, 0.2}, {0.999, 0.2999}, {1, 0.5}, {4, 0.6}}, "volume");
}

TEST_F(Punch, GuardsOnlyWhereTheCursorValueDiffers) {
    build();
    track->selected = true;
    // The cursor value 0.5 is also the old value at 3 s, so nothing jumps there and the guard at
    // 3.001 is left out.
    project().timeSelection = {1, 3}; // the cursor value is the value at the end
    run("VX_PunchVisibleEnv", "Punch Visible Envelopes");
    expectPoints(volume->points, {{0, 0.2}, {0.999, 0.2999}, {1, 0.5}, {3, 0.5}, {4, 0.6}},
                 "volume");
    // This punch works on the result of the first. The point at 3 s lies in the deleted span and
    // comes back with the same value, so the list grows by two: the new end and its guard.
    project().timeSelection = {3, 3.5}; // now at the start
    run("VX_PunchVisibleEnv", "Punch Visible Envelopes");
    expectPoints(
        volume->points,
        {{0, 0.2}, {0.999, 0.2999}, {1, 0.5}, {3, 0.5}, {3.5, 0.5}, {3.501, 0.5501}, {4, 0.6}},
        "volume");
}

TEST_F(Punch, PointsWithinAMillisecondOutsideTheRangeGo) {
    build();
    // Exactly where the deleted span starts and ends, just inside and just outside it.
    const double lo = 1 - 0.001, hi = 2 + 0.001;
    // The same line as kVolume, so more points change none of the values read: the guards still
    // get 0.2999 and 0.4001, and the cursor 0.5.
    const auto line = [](double t) { return 0.2 + 0.1 * t; };
    // Of the eight points added below, 0.999, 0.9995, 1.5 and 2.0005 go, while 0, 0.998, 2.001 and
    // 4 stay. Start, end and two guards come in, which makes eight again.
    volume->points.clear();
    for (const double t : {0.0, lo - 0.001, lo, 0.9995, 1.5, 2.0005, hi, 4.0})
        volume->add(t, line(t));
    track->selected = true;
    project().timeSelection = {1, 2};
    run("VX_PunchVisibleEnv", "Punch Visible Envelopes");
    // The host deletes from the start time up to, not including, the end time: the point
    // at exactly the end stays beside the new guard of the same value.
    expectPoints(volume->points,
                 {{0, 0.2},
                  {lo - 0.001, line(lo - 0.001)},
                  {lo, line(lo)},
                  {1, 0.5},
                  {2, 0.5},
                  {hi, line(hi)},
                  {hi, line(hi)},
                  {4, 0.6}},
                 "volume");
}

TEST_F(Punch, ShapesAndTensionOutsideTheRangeAreKept) {
    sim::Track& t = addTrack("Dialog");
    sim::Envelope& env = sim::trackEnvelope(t, "Volume");
    // The points carry shapes and tensions of their own, so straight-line arithmetic does not give
    // the values between them. The one at 1.5 s lies in the range and has to disappear.
    env.add(0, 0.2, 5, 0.4, true).add(1.5, 0.9, 2).add(4, 0.6, 3, -0.3);
    // Read before the action runs; afterwards evaluate() would see the new points and the
    // expectations would follow whatever was written.
    const double vS = env.evaluate(1), vE = env.evaluate(2), before = env.evaluate(0.999),
                 after = env.evaluate(2.001), cursor = env.evaluate(3);
    t.selected = true;
    project().timeSelection = {1, 2};
    project().cursor = 3.0;
    run("VX_PunchVisibleEnv", "Punch Visible Envelopes");
    // A precondition of the expected list: if the cursor value equalled the value at either end,
    // the guard on that side would be left out.
    ASSERT_NE(cursor, vS);
    ASSERT_NE(cursor, vE);
    expectPoints(env.points,
                 {{0, 0.2}, {0.999, before}, {1, cursor}, {2, cursor}, {2.001, after}, {4, 0.6}},
                 "volume");
    // The points at 0 and 4 s lie outside the deleted span, so shape, tension and selection must
    // come through untouched.
    EXPECT_EQ(env.points.front().shape, 5);
    EXPECT_EQ(env.points.front().tension, 0.4);
    EXPECT_TRUE(env.points.front().selected);
    EXPECT_EQ(env.points.back().shape, 3);
    EXPECT_EQ(env.points.back().tension, -0.3);
}

TEST_F(Punch, AutomationItemsGetTheSamePointsFromTheValuesBeforeTheChange) {
    sim::Track& t = addTrack("Dialog");
    sim::Envelope& env = sim::trackEnvelope(t, "Volume");
    env.add(0, 0.2).add(4, 0.6);
    // Each automation item has one point inside the deleted span, at 1.4 and at 1.8, and one
    // outside it, at 0.5 and at 3.2. The inner ones go and the outer ones stay.
    env.addAutomationItem(0.5, 1.0).add(0.5, 0.9).add(1.4, 0.1);
    env.addAutomationItem(1.8, 1.5).add(1.8, 0.3).add(3.2, 0.7);
    // One set of values for all three lists. If they were read again after the first list had
    // changed, the later lists could get different guards.
    const double vS = env.evaluate(1), vE = env.evaluate(2), before = env.evaluate(0.999),
                 after = env.evaluate(2.001), cursor = env.evaluate(3);
    t.selected = true;
    project().timeSelection = {1, 2};
    project().cursor = 3.0;
    run("VX_PunchAllEnv", "Punch All Envelopes");
    ASSERT_TRUE(cursor != vS && cursor != vE);
    expectPoints(env.points,
                 {{0, 0.2}, {0.999, before}, {1, cursor}, {2, cursor}, {2.001, after}, {4, 0.6}},
                 "envelope");
    expectPoints(env.items[0].points,
                 {{0.5, 0.9}, {0.999, before}, {1, cursor}, {2, cursor}, {2.001, after}},
                 "automation item 0");
    // The new points have the same times in every list, so here all four come before the item's
    // remaining point at 3.2.
    expectPoints(env.items[1].points,
                 {{0.999, before}, {1, cursor}, {2, cursor}, {2.001, after}, {3.2, 0.7}},
                 "automation item 1");
}

TEST_F(Punch, GlideWritesEveryListToo) {
    sim::Track& t = addTrack("Dialog");
    sim::Envelope& env = sim::trackEnvelope(t, "Volume");
    env.add(0, 0.2).add(4, 0.6);
    env.addAutomationItem(0.5, 1.0).add(0.5, 0.9);
    // Taken before the run, since the glide replaces what lies between 1 and 2 s. No values beside
    // the range are needed, as a glide writes no guards.
    const double vS = env.evaluate(1), cursor = env.evaluate(3);
    t.selected = true;
    project().timeSelection = {1, 2};
    project().cursor = 3.0;
    run("VX_GlideAllEnv", "Glide All Envelopes");
    expectPoints(env.points, {{0, 0.2}, {1, vS}, {2, cursor}, {4, 0.6}}, "envelope");
    // The item's own point at 0.5 s is outside the range and stays; the two glide points join it.
    expectPoints(env.items[0].points, {{0.5, 0.9}, {1, vS}, {2, cursor}}, "automation item");
}

TEST_F(Punch, EnvelopesWithOnePointOrNone) {
    sim::Track& t = addTrack("Dialog");
    sim::Envelope& none = sim::trackEnvelope(t, "Volume");
    sim::Envelope& one = sim::trackEnvelope(t, "Pan");
    one.add(0.5, 0.7);
    t.selected = true;
    project().timeSelection = {1, 2};
    project().cursor = 3.0;
    run("VX_PunchAllEnv", "Punch All Envelopes");
    // An envelope without points still evaluates to something: here the amplitude 1.0 converted to
    // the envelope's own scale.
    const double unity = sim::scaleToEnvelope(1, 1.0);
    expectPoints(none.points, {{1, unity}, {2, unity}}, "no points: the default value");
    // A single point holds its value over all time, so the cursor and both ends read 0.7 and no
    // guards are due.
    expectPoints(one.points, {{0.5, 0.7}, {1, 0.7}, {2, 0.7}}, "one point");
}

TEST_F(Punch, TrackWithoutEnvelopesIsLeftAlone) {
    sim::Track& t = addTrack("Dialog");
    t.selected = true;
    project().timeSelection = {1, 2};
    run("VX_PunchVisibleEnv", "Punch Visible Envelopes");
    // There is no point list to compare, so the log of host calls has to show that nothing was
    // inserted.
    EXPECT_THAT(callsTo("InsertEnvelopePointEx"), ::testing::IsEmpty());
}

TEST_F(Punch, UnreadableChunkCountsAsHidden) {
    build();
    // The visible modes learn from the chunk whether an envelope is shown; a failed read has to
    // leave the envelope alone, even though this one is visible.
    volume->chunkReadFails = true;
    track->selected = true;
    project().timeSelection = {1, 2};
    run("VX_PunchVisibleEnv", "Punch Visible Envelopes");
    expectPoints(volume->points, kVolume, "visible mode");
    // The same envelope, still unreadable, is punched now, which shows that the range and the
    // selection were not what held back the first run.
    run("VX_PunchAllEnv", "Punch All Envelopes");
    expectPoints(volume->points, kVolumePunched, "all mode does not read the chunk");
}

TEST_F(Punch, VisibleEnvelopeWithALongChunkIsPunched) {
    // Ten thousand points make a chunk far larger than the first buffer.
    sim::Track& t = addTrack("Dialog");
    sim::Envelope& env = sim::trackEnvelope(t, "Volume");
    for (int i = 0; i <= 10000; ++i)
        env.add(i * 0.001, 0.5);
    ASSERT_GT(env.chunk().size(), 65536u);
    t.selected = true;
    project().timeSelection = {2, 3};
    project().cursor = 5.0; // after the last point: 0.5
    run("VX_PunchVisibleEnv", "Punch Visible Envelopes");
    // 1.999 up to 3.0 go (1,002 points), 2 and 3 come in; the envelope is flat: no guards.
    ASSERT_EQ(env.points.size(), 10001u - 1002u + 2u);
    // Indexes 0 to 1998 are the untouched points before the deleted span, followed by the two new
    // ones. The old point at 3.001, where the span ends, comes next at 2001.
    EXPECT_NEAR(env.points[1998].time, 1.998, 1e-12);
    EXPECT_EQ(env.points[1999].time, 2.0);
    EXPECT_EQ(env.points[2000].time, 3.0);
    EXPECT_NEAR(env.points[2001].time, 3.001, 1e-12);
}

TEST_F(Punch, HiddenEnvelopeWithALongChunkStaysHidden) {
    sim::Track& t = addTrack("Dialog");
    sim::Envelope& env = sim::trackEnvelope(t, "Volume");
    // The counterpart of the test above: a long chunk must not be taken for a visible envelope
    // just because of its size.
    env.visible = false;
    for (int i = 0; i <= 10000; ++i)
        env.add(i * 0.001, 0.5);
    t.selected = true;
    project().timeSelection = {2, 3};
    run("VX_PunchVisibleEnv", "Punch Visible Envelopes");
    // The count is enough here: a punch over 2 to 3 s would leave 9,001 points, as in the visible
    // case.
    EXPECT_EQ(env.points.size(), 10001u);
}

struct OddCase {
    const char* name;
    double cursor;
    double start, end;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each case spoils one input and keeps the others usable: the cursor time, the end or the start of
// the range.
const OddCase kOdd[] = {
    {"CursorNotANumber", kNaN, 1, 2},
    {"CursorInfinite", kInf, 1, 2},
    {"TimeSelectionToInfinity", 3, 1, kInf},
    {"TimeSelectionFromMinusInfinity", 3, -kInf, 2},
};

class NonFinite : public PunchFixture, public ::testing::WithParamInterface<OddCase> {};

TEST_P(NonFinite, NothingIsWritten) {
    const OddCase& c = GetParam();
    build();
    track->selected = true;
    // Set after build(), which puts the cursor at 3 s and would overwrite the case's value.
    project().cursor = c.cursor;
    project().timeSelection = {c.start, c.end};
    for (const char* id : {"VX_PunchAllEnv", "VX_GlideAllEnv"}) {
        ASSERT_TRUE(host.runAction(id));
        expectPoints(volume->points, kVolume, id);
        expectPoints(pan->points, kPan, id);
    }
    // Each of the two actions still leaves its undo point although it wrote nothing.
    EXPECT_EQ(project().undo.size(), 2u);
    // The bad time has to be caught before the host is asked for a value, not by looking at the
    // value that comes back.
    EXPECT_THAT(callsTo("Envelope_Evaluate"), ::testing::IsEmpty()) << "nothing evaluated there";
}

INSTANTIATE_TEST_SUITE_P(Cases, NonFinite, ::testing::ValuesIn(kOdd), cases::ByName());

} // namespace
