// The height steps at the ends of the int range, where the host never goes but a doubling
// would be undefined: called directly.
#include "modules/tracks.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace tracks = modules::tracks;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(TrackHeightSteps, GrowthStopsAtTheLargestInt) {
    EXPECT_EQ(tracks::grownHeight(600), 1200);
    EXPECT_EQ(tracks::grownHeight(601), 901);
    EXPECT_EQ(tracks::grownHeight(kMax), kMax);
    EXPECT_EQ(tracks::grownHeight(1431655765), 2147483647); // 1.5x just fits
    EXPECT_EQ(tracks::grownHeight(1431655766), kMax);
    EXPECT_EQ(tracks::shrunkHeight(kMax), static_cast<int32_t>(kMax / 1.5));
    EXPECT_EQ(tracks::cycledHeight(kMax), tracks::kMinimumHeight);
    // Negative heights are no panel REAPER draws; the arithmetic still stays defined.
    EXPECT_EQ(tracks::grownHeight(-5), -10);
    EXPECT_EQ(tracks::shrunkHeight(-5), -2);
}

} // namespace
