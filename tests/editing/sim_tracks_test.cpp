// The simulated host's track panels, the next-track command and track deletion, called as
// the plug-in calls them.
#include "arrange.hpp"
#include "project.hpp"
#include "reaper/api.hpp"
#include "sim_test.hpp"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Turns an API name into a typed call of the host's implementation. The same name serves as the
// key in host.impls and as the function type in reaper::fn, so the two must be spelled alike.
#define HOST(name) reinterpret_cast<reaper::fn::name>(host.impls.at(#name))

class SimTracks : public sim::SimTest {
  protected:
    sim::Project& p() {
        return host.project();
    }
    // One flag per track in track order, so a test can compare the whole selection at once.
    std::vector<bool> selection() {
        std::vector<bool> out;
        for (auto& t : p().tracks)
            out.push_back(t->selected);
        return out;
    }
};

TEST_F(SimTracks, AnOverrideShowsOnlyOnceTheTrackListIsLaidOut) {
    sim::Track& t = p().addTrack();
    EXPECT_EQ(HOST(GetMediaTrackInfo_Value)(t.handle(), "I_TCPH"), 100.0) << "the default";
    // The override is kept as a whole number: 250.7 reads back as 250. I_TCPH still gives 100
    // until TrackList_AdjustWindows runs.
    HOST(SetMediaTrackInfo_Value)(t.handle(), "I_HEIGHTOVERRIDE", 250.7);
    EXPECT_EQ(HOST(GetMediaTrackInfo_Value)(t.handle(), "I_HEIGHTOVERRIDE"), 250.0) << "an int";
    EXPECT_EQ(HOST(GetMediaTrackInfo_Value)(t.handle(), "I_TCPH"), 100.0);
    HOST(TrackList_AdjustWindows)(false);
    EXPECT_EQ(HOST(GetMediaTrackInfo_Value)(t.handle(), "I_TCPH"), 250.0);
    // Going back to 0 also needs a layout call before the default height of 100 returns.
    HOST(SetMediaTrackInfo_Value)(t.handle(), "I_HEIGHTOVERRIDE", 0);
    HOST(TrackList_AdjustWindows)(true);
    EXPECT_EQ(HOST(GetMediaTrackInfo_Value)(t.handle(), "I_TCPH"), 100.0) << "0 is no override";
}

TEST_F(SimTracks, SpacersAndHeightsPlaceTheMouse) {
    sim::Track& a = p().addTrack("A");
    sim::Track& b = p().addTrack("B");
    a.heightOverride = 30;
    b.spacer = 1;
    sim::Item& it = b.addItem(1, 2);
    // Track a takes 30 pixels, then comes the spacer in front of b, so b's panel starts at 30 plus
    // the spacer's height.
    EXPECT_EQ(sim::panelTop(p(), b), 30 + p().spacerHeight);
    // 1.5 s lies inside the item, which runs from 1 to 3 s, so the point read back from the mouse
    // must hit it.
    host.model->moveMouseTo(b, 1.5);
    int x = 0, y = 0;
    HOST(GetMousePosition)(&x, &y);
    EXPECT_EQ(HOST(GetItemFromPoint)(x, y, false, nullptr), it.handle());
    // The spacer's gap belongs to no track.
    EXPECT_EQ(host.model->trackAtY(host.model->view.top + 30), nullptr);
    // The gap ends just before this height: the first row after it already belongs to b.
    EXPECT_EQ(host.model->trackAtY(host.model->view.top + 30 + p().spacerHeight), &b);
    EXPECT_EQ(HOST(GetMediaTrackInfo_Value)(b.handle(), "I_SPACER"), 1.0);
}

TEST_F(SimTracks, NextTrackMovesFromTheLastTouchedTrack) {
    for (int i = 0; i < 4; ++i)
        p().addTrack();
    auto h = [&](int i) { return p().tracks[i]->handle(); };
    host.mainOnCommand(40287, 0, nullptr);
    EXPECT_THAT(selection(), ElementsAre(true, false, false, false)) << "none touched: the first";
    // Leaves track 2 selected and then touches track 0. The command goes on from track 0 and adds
    // track 1, so 0, 1 and 2 end up selected; going on from track 2 would have added 3 instead.
    HOST(SetOnlyTrackSelected)(h(2));
    HOST(SetTrackSelected)(h(0), true); // touched last
    host.mainOnCommand(40287, 0, nullptr);
    EXPECT_THAT(selection(), ElementsAre(true, true, true, false));
    // Selecting the last track also makes it the last touched one, so the command has no next
    // track to go to.
    HOST(SetTrackSelected)(h(3), true);
    host.mainOnCommand(40287, 0, nullptr);
    EXPECT_THAT(selection(), ElementsAre(true, true, true, true)) << "the last track: no change";
    EXPECT_EQ(p().lastTouched, p().tracks[3].get());
}

TEST_F(SimTracks, DeletingATrackKeepsTheOthersNesting) {
    // A depth of 1 opens a folder after its track, -n closes n levels and 0 changes nothing.
    // Example InnerFolderParent: deleting track 1 from 1, 1, 0, -1, -1 removes one opening, so the
    // -1 that closed it becomes 0 and the result is 1, 0, 0, -1.
    struct Case {
        const char* name;
        std::vector<int> depths; // folder depth changes
        int deleted;
        std::vector<int> want;
    } cases[] = {
        {"FolderParent", {1, 0, -1, 0}, 0, {0, 0, 0}},
        {"InnerFolderParent", {1, 1, 0, -1, -1}, 1, {1, 0, 0, -1}},
        {"InnerFolderClosingBoth", {1, 1, -2, 0}, 1, {1, -1, 0}},
        {"LastChild", {1, 0, -1, 0}, 2, {1, -1, 0}},
        {"OnlyChild", {1, -1, 0}, 1, {0, 0}},
        {"PlainTrack", {1, 0, -1}, 1, {1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one host, so the tracks of the case before must go first; the index in
        // deleted counts from an empty project.
        while (!p().tracks.empty())
            host.model->kill(p().tracks.back().get());
        for (int d : c.depths)
            p().addTrack({}, d);
        // When the deleted track closed a folder, its closing has to pass to the track before it.
        // LastChild turns 1, 0, -1, 0 into 1, -1, 0, and in OnlyChild the parent's 1 and the
        // child's -1 cancel out to 0.
        HOST(DeleteTrack)(p().tracks[c.deleted]->handle());
        std::vector<int> got;
        for (auto& t : p().tracks)
            got.push_back(static_cast<int>(t->folderDepth));
        EXPECT_EQ(got, c.want);
    }
}

} // namespace
