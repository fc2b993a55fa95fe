// The simulated host's commands that the positional reverse runs, called as the plug-in calls
// them: unselect all items, select the items in the time selection, reverse the takes.
#include "project.hpp"
#include "reaper/api.hpp"
#include "sim_test.hpp"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

#define HOST(name) reinterpret_cast<reaper::fn::name>(host.impls.at(#name))

class SimReverseCommands : public sim::SimTest {
  protected:
    sim::Project& p() {
        return host.project();
    }
    void command(int n) {
        HOST(Main_OnCommand)(n, 0);
    }
    std::vector<bool> selection() {
        std::vector<bool> out;
        for (sim::Item* it : p().allItems())
            out.push_back(it->selected);
        return out;
    }
};

TEST_F(SimReverseCommands, UnselectAllReachesEveryTrack) {
    sim::Track& t = p().addTrack();
    t.addItem(0, 1).selected = true;
    t.addItem(2, 1);
    p().addTrack().addItem(5, 1).selected = true;
    const int before = p().changeCount;
    command(40289);
    EXPECT_THAT(selection(), ElementsAre(false, false, false));
    HOST(GetProjectStateChangeCount)(nullptr);
    EXPECT_GT(p().changeCount, before);
}

// Time selection 2-6: an item is in it when some of it lies strictly inside; the items it
// selects join the selection, every other item keeps its own state.
TEST_F(SimReverseCommands, SelectInTimeSelectionAddsTheItemsThatReachInside) {
    sim::Track& t = p().addTrack();
    t.addItem(0, 2);                 // ends at the start: out
    t.addItem(1, 1.5);               // crosses the start
    t.addItem(3, 1);                 // inside
    t.addItem(6, 1);                 // starts at the end: out
    t.addItem(8, 1).selected = true; // outside, selected before: stays selected
    sim::Track& u = p().addTrack();
    u.addItem(0, 10);  // covers it
    u.addItem(4, 0);   // no length, inside
    u.addItem(5.5, 3); // crosses the end
    command(40717);    // no time selection: nothing
    EXPECT_THAT(selection(), ElementsAre(false, false, false, false, true, false, false, false));
    p().timeSelection = {2, 6};
    command(40717);
    EXPECT_THAT(selection(), ElementsAre(false, true, true, false, true, true, true, true));
}

TEST_F(SimReverseCommands, TakeReverseFlipsTheActiveTakeOfEachSelectedItem) {
    sim::Track& t = p().addTrack();
    sim::Item& a = t.addItem(0, 1);
    a.addTake("first");
    a.addTake("second");
    a.activeTake = 1;
    a.selected = true;
    sim::Item& idle = t.addItem(2, 1);
    idle.addTake();
    sim::Item& empty = t.addItem(4, 1); // no takes: nothing to reverse
    empty.selected = true;
    command(41051);
    EXPECT_FALSE(a.takes[0]->reversed);
    EXPECT_TRUE(a.takes[1]->reversed);
    EXPECT_FALSE(idle.takes[0]->reversed);
    command(41051);
    EXPECT_FALSE(a.takes[1]->reversed) << "a second reverse plays it forwards again";
    EXPECT_TRUE(host.failures.empty());
}

} // namespace
