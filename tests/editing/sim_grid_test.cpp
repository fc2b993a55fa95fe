// The simulated host's grid, its ApplyNudge, and the cut and paste of razor-edit contents,
// called as the plug-in calls them.
#include "project.hpp"
#include "reaper/api.hpp"
#include "sim_test.hpp"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The one token gives both the lookup key and the function type, so the two can't drift apart. The
// cast itself is unchecked: the function registered under a name must have exactly the signature
// declared for it in reaper::fn.
#define HOST(name) reinterpret_cast<reaper::fn::name>(host.impls.at(#name))

// Tests set up tracks, items, grid and razor areas on the model, run a host function or command,
// then read the model again. The helpers shorten the calls and turn items and failures into values
// that compare in one line.
class SimGrid : public sim::SimTest {
  protected:
    sim::Project& p() {
        return host.project();
    }
    // Hands over the failures so far and empties the host's list, so a later check sees only newer
    // ones.
    std::vector<std::string> takeFailures() {
        auto f = host.failures;
        host.failures.clear();
        return f;
    }
    // Fixes the flag at 2 (move by a value) and the unit at 2 (grid lengths) on the current
    // project; value is then a number of grid lengths, and reverse moves towards the start.
    bool nudge(int what, double value, bool reverse) {
        return HOST(ApplyNudge)(nullptr, 2, what, 2, value, reverse, 0);
    }
    // Start and end of each item, in the order the track holds them, so sort first where a command
    // may have left pieces out of order.
    static std::vector<std::pair<double, double>> spans(const sim::Track& t) {
        std::vector<std::pair<double, double>> out;
        for (const auto& it : t.items)
            out.emplace_back(it->position, it->end());
        return out;
    }
};

TEST_F(SimGrid, GridLengthFollowsTheDivisionAndTheTempo) {
    EXPECT_EQ(p().grid.seconds(), 0.5) << "a quarter note at 120 bpm";
    p().grid.division = 1.0 / 8;
    p().grid.bpm = 90;
    // The division is a fraction of a whole note: an eighth is half a beat, and a beat at 90 bpm
    // lasts 2/3 s, so the grid is 1/3 s.
    EXPECT_DOUBLE_EQ(p().grid.seconds(), 1.0 / 3);
    p().grid.setSeconds(0.7);
    EXPECT_EQ(p().grid.seconds(), 0.7);
}

// With a grid of 0.5 s, one step from 1.2 gives 1.7, and a quarter step back takes off 0.125. Ten
// steps back would reach below zero and stop at 0. A grid length of zero still reports success but
// moves nothing.
TEST_F(SimGrid, NudgesTheEditCursorByGridLengthsAndStopsAtTheProjectStart) {
    p().grid.setSeconds(0.5);
    p().cursor = 1.2;
    EXPECT_TRUE(nudge(6, 1, false));
    EXPECT_DOUBLE_EQ(p().cursor, 1.7) << "no further snapping";
    EXPECT_TRUE(nudge(6, 0.25, true));
    EXPECT_DOUBLE_EQ(p().cursor, 1.575);
    EXPECT_TRUE(nudge(6, 10, true));
    EXPECT_EQ(p().cursor, 0.0);
    p().grid.setSeconds(0);
    EXPECT_TRUE(nudge(6, 1, false));
    EXPECT_EQ(p().cursor, 0.0);
}

TEST_F(SimGrid, NudgesTheSelectedUnlockedItems) {
    p().grid.setSeconds(1);
    sim::Track& t = p().addTrack();
    sim::Item& a = t.addItem(0.5, 1);
    sim::Item& b = t.addItem(3, 1);
    sim::Item& locked = t.addItem(5, 1);
    sim::Item& other = t.addItem(7, 1);
    a.selected = b.selected = locked.selected = true;
    locked.lock = 1;
    const int before = p().changeCount;
    EXPECT_TRUE(nudge(0, 1, true));
    // The first item would land at -0.5 and is held at 0, while the second still moves its full
    // second from 3 to 2: the stop applies to each item, not to the group.
    EXPECT_EQ(a.position, 0.0);
    EXPECT_EQ(b.position, 2.0);
    EXPECT_EQ(locked.position, 5.0);
    EXPECT_EQ(other.position, 7.0);
    EXPECT_GT(p().changeCount, before);
    a.selected = b.selected = locked.selected = false;
    EXPECT_FALSE(nudge(0, 1, false)) << "nothing selected, nothing nudged";
}

// Each call changes one argument of a nudge that works (flag 2, what 6, unit 2), so each failure
// names just that argument. Flag 6 is the accepted 2 with bit 4 added.
TEST_F(SimGrid, WhatIsNotModelledFails) {
    HOST(ApplyNudge)(nullptr, 1, 6, 2, 1, false, 0); // set to value
    HOST(ApplyNudge)(nullptr, 2, 6, 1, 1, false, 0); // seconds
    HOST(ApplyNudge)(nullptr, 2, 3, 2, 1, false, 0); // right edge
    HOST(ApplyNudge)(nullptr, 6, 6, 2, 1, false, 0); // an unknown flag bit
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("flag 1"), HasSubstr("unit 1"),
                                            HasSubstr("what 3"), HasSubstr("flag 6")));
}

TEST_F(SimGrid, TrimBehindItemsHasAStateOffByDefault) {
    // REAPER answers -1 for a command without an on/off state, so 0 means that the state exists
    // and is off.
    EXPECT_EQ(HOST(GetToggleCommandState2)(nullptr, 41117), 0);
}

// Areas on two tracks, a locked item and an envelope area meet in one cut. The clipboard keeps
// track and time relative to the first track with an area and the earliest area start, so a later
// paste can shift everything together.
TEST_F(SimGrid, CutTakesWhatLiesInTheAreasFromTheEarliestStart) {
    sim::Track& none = p().addTrack("no areas");
    sim::Track& a = p().addTrack("A");
    sim::Track& b = p().addTrack("B");
    none.addItem(2, 2, "untouched");
    sim::Item& long_ = a.addItem(1, 4, "long");
    long_.fadeIn = 0.1;
    long_.fadeOut = 0.2;
    sim::Take& take = long_.addTake("tk");
    take.startOffs = 1;
    sim::Item& lockedItem = a.addItem(6, 1, "locked");
    lockedItem.lock = 1;
    sim::Item& onB = b.addItem(4, 1, "b");
    b.addItem(9, 1, "outside");
    a.setRazor("2 3 \"\" 0 1,6 7 \"\" 0 1");
    // The second area names an envelope and takes no item, yet its start at 1.5 is the earliest
    // and becomes the origin. The piece at 2 therefore gets offset 0.5 and the item at 4 gets 2.5.
    b.setRazor("4 5 \"\" 0 1,1.5 2 \"{00000000-0000-0000-0000-00000000000E}\" 0 1");

    HOST(Main_OnCommand)(40699, 0);
    EXPECT_EQ(*a.razor, "");
    EXPECT_EQ(*b.razor, "");
    p().itemsMoved = true;
    // The spans below are compared in list order, so the pieces are put in position order first.
    p().sortItems();
    using Spans = std::vector<std::pair<double, double>>;
    EXPECT_EQ(spans(none), (Spans{{2, 4}}));
    EXPECT_EQ(spans(a), (Spans{{1, 2}, {3, 5}, {6, 7}})) << "the locked item stays";
    EXPECT_EQ(spans(b), (Spans{{9, 10}}));
    // This item lay wholly inside its area, so its old handle must be dead and not point at a
    // leftover part.
    EXPECT_FALSE(host.model->isLive(onB.handle(), sim::Kind::Item)) << "cut items are gone";
    const auto& clip = host.model->clipboard.items;
    ASSERT_EQ(clip.size(), 2u);
    EXPECT_EQ(clip[0].track, 0) << "counted from the first track with an area";
    EXPECT_EQ(clip[0].offset, 0.5) << "from the envelope area's start";
    EXPECT_EQ(clip[0].item->fadeIn, 0.0) << "cut at both ends";
    EXPECT_EQ(clip[0].item->fadeOut, 0.0);
    ASSERT_EQ(clip[0].item->takes.size(), 1u);
    // The take started 1 s into its source and the piece begins 1 s into the item, so it plays
    // from 2.
    EXPECT_EQ(clip[0].item->takes[0]->startOffs, 2.0);
    EXPECT_EQ(clip[1].track, 1);
    EXPECT_EQ(clip[1].offset, 2.5);

    a.selected = true; // where the paste lands
    p().cursor = 10;
    HOST(Main_OnCommand)(42398, 0);
    // The cursor at 10 replaces the origin at 1.5: the offsets 0.5 and 2.5 give 10.5 and 12.5.
    EXPECT_EQ(spans(a), (Spans{{1, 2}, {3, 5}, {6, 7}, {10.5, 11.5}}));
    EXPECT_EQ(spans(b), (Spans{{9, 10}, {12.5, 13.5}}));
}

TEST_F(SimGrid, CutWithoutRazorEditsTakesTheSelectedItems) {
    sim::Track& t = p().addTrack();
    sim::Item& a = t.addItem(2, 1);
    t.addItem(4, 1);
    sim::Item& c = t.addItem(6, 1);
    a.selected = c.selected = true;
    HOST(Main_OnCommand)(40699, 0);
    EXPECT_EQ(spans(t), (std::vector<std::pair<double, double>>{{4, 5}}));
    const auto& clip = host.model->clipboard.items;
    ASSERT_EQ(clip.size(), 2u);
    // Without areas the origin is the start of the earliest selected item, 2, so the item at 6
    // gets offset 4. The unselected item between them stays.
    EXPECT_EQ(clip[0].offset, 0.0);
    EXPECT_EQ(clip[1].offset, 4.0);
}

} // namespace
