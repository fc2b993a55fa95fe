// The arithmetic of punch, glide and the volume folds, called directly.
#include "case_name.hpp"
#include "modules/envelopes_coalesce.hpp"
#include "modules/envelopes_punch.hpp"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace env = modules::envelopes;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FoldCase {
    const char* name;
    double a, b;
    // Each case adds the levels of its two inputs: TwoHalves is about -6.02 + -6.02 = -12.04 dB,
    // an amplitude of 0.25.
    double wantDb; // decibels of the folded amplitude
};

// Zero, negative and NaN inputs each enter the sum at the -200 dB floor, so two silent inputs give
// -400 dB, an amplitude of about 1e-20 that is still above zero.
const FoldCase kFoldCases[] = {
    {"UnityAndUnity", 1.0, 1.0, 0.0},
    {"HalfAndDouble", 0.5, 2.0, 0.0},
    {"TwoHalves", 0.5, 0.5, 2 * 20 * std::log10(0.5)},
    {"SilentTakeGivesTheFloorPlusTheTrack", 0.0, 2.0, -200.0 + 20 * std::log10(2.0)},
    {"NegativeCountsAsSilent", -1.0, 1.0, -200.0},
    {"NaNCountsAsSilent", kNaN, 0.5, -200.0 + 20 * std::log10(0.5)},
    {"BothSilent", 0.0, 0.0, -400.0},
};

class Fold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Fold, SumsInDecibels) {
    const auto& c = GetParam();
    const double got = env::foldedAmplitude(c.a, c.b);
    // Fatal, because the logarithm below has no finite value for an amplitude of zero or less.
    ASSERT_GT(got, 0.0);
    // The factor is a rounded ln(10)/20, so the level drifts by a few parts in 1e10 per dB.
    EXPECT_NEAR(20 * std::log10(got), c.wantDb, 1e-6 + 1e-8 * std::fabs(c.wantDb));
}

INSTANTIATE_TEST_SUITE_P(Cases, Fold, ::testing::ValuesIn(kFoldCases), cases::ByName());

TEST(Fold, UsesTheRoundedFactor) {
    // exp(20 dB * 0.115129254) and not exactly 10: the fold keeps the rounded factor.
    EXPECT_EQ(env::foldedAmplitude(10.0, 1.0), std::exp(20.0 * 0.115129254));
    EXPECT_NE(env::foldedAmplitude(10.0, 1.0), 10.0);
    EXPECT_EQ(env::decibels(0.0), -200.0);
    EXPECT_EQ(env::decibels(kNaN), -200.0);
    // Infinity is not pulled to the floor the way zero and NaN are.
    EXPECT_EQ(env::decibels(kInf), kInf);
}

TEST(BreakpointTimes, SortedWithoutRepeats) {
    // Nine times with five distinct values. Negative and positive zero compare equal, so they must
    // merge into one entry, which matches 0.0 whichever sign is kept.
    std::vector<double> t{2.0, 1.0, 1.5, 1.0, 2.0, 1.5, 1.25, -0.0, 0.0};
    env::mergeBreakpointTimes(t);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_THAT(t, ::testing::ElementsAre(0.0, 1.0, 1.25, 1.5, 2.0));
    std::vector<double> none;
    env::mergeBreakpointTimes(none);
    EXPECT_TRUE(none.empty());
}

struct P {
    double t, v;
};

struct PunchCase {
    const char* name;
    double s, e;
    env::PunchValues v;
    // In insert order, which is not time order: the start, the guard before it, the end, the guard
    // after it.
    std::vector<P> want;
};

// atStart, atEnd, before, after, cursor
const PunchCase kPunchCases[] = {
    {"GuardsOnBothSides",
     1,
     2,
     {0.2, 0.4, 0.19, 0.41, 0.8},
     {{1, 0.8}, {0.999, 0.19}, {2, 0.8}, {2.001, 0.41}}},
    {"CursorValueAtTheStartNeedsNoGuardBefore",
     1,
     2,
     {0.8, 0.4, 0.79, 0.41, 0.8},
     {{1, 0.8}, {2, 0.8}, {2.001, 0.41}}},
    {"CursorValueAtTheEndNeedsNoGuardAfter",
     1,
     2,
     {0.2, 0.8, 0.19, 0.81, 0.8},
     {{1, 0.8}, {0.999, 0.19}, {2, 0.8}}},
    {"FlatEnvelopeNeedsNoGuards", 1, 2, {0.5, 0.5, 0.5, 0.5, 0.5}, {{1, 0.5}, {2, 0.5}}},
    {"ZeroLengthRangeIsOnePointAndTheGuardBefore",
     3,
     3,
     {0.2, 0.2, 0.2, 0.2, 0.7},
     {{3, 0.7}, {2.999, 0.2}}},
};

class Punch : public ::testing::TestWithParam<PunchCase> {};

TEST_P(Punch, PointsInInsertOrder) {
    const auto& c = GetParam();
    // Four slots hold the longest result, a start and an end with a guard each.
    env::NewPoint out[4];
    const size_t n = env::punchPoints(c.s, c.e, c.v, out);
    // Fatal, so that the loop cannot index past the end of the expected list.
    ASSERT_EQ(n, c.want.size());
    for (size_t i = 0; i < n; ++i) {
        // Guard times are a millisecond off the range, and that sum may differ from the literal in
        // its last bits; the values are inputs handed through and must match exactly.
        EXPECT_DOUBLE_EQ(out[i].time, c.want[i].t) << i;
        EXPECT_EQ(out[i].value, c.want[i].v) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Punch, ::testing::ValuesIn(kPunchCases), cases::ByName());

TEST(Glide, RampsFromTheStartValueToTheCursorValue) {
    env::NewPoint out[2];
    ASSERT_EQ(env::glidePoints(1, 2, 0.3, 0.9, out), 2u);
    EXPECT_EQ(out[0].time, 1.0);
    EXPECT_EQ(out[0].value, 0.3);
    EXPECT_EQ(out[1].time, 2.0);
    EXPECT_EQ(out[1].value, 0.9);
    // With start and end equal there is one point, and it takes the start value 0.3, where a punch
    // would write the cursor value.
    ASSERT_EQ(env::glidePoints(4, 4, 0.3, 0.9, out), 1u);
    EXPECT_EQ(out[0].time, 4.0);
    EXPECT_EQ(out[0].value, 0.3);
}

} // namespace
