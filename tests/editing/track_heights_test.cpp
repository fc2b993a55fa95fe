// Track heights, solo, empty-track removal and the next track, through the built plug-in.
#include "arrange.hpp"
#include "case_name.hpp"
#include "editing.hpp"
#include "reaper/api.hpp"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using editing::Editing;

// Looks the function up in the host by its own name, turned into a string, and casts it to the
// type of the same name in reaper::fn. The two must match for the call to be valid; at() throws
// for a name the host does not have. It uses host, so it works inside a fixture's tests.
#define HOST(name) reinterpret_cast<reaper::fn::name>(host.impls.at(#name))

// ---- heights

struct HeightCase {
    const char* name;
    const char* action;
    std::vector<int> heights; // each run's result for the one selected track
    // Written as the track's override before the first run. Rows that leave it out start at 100
    // and double to 200, 400 and 800, then grow by half to 1200.
    int start = 100;
};

// The step changes between 600 and 601. Growing, 600 doubles to 1200 but 601 * 1.5 = 901.5 is cut
// to 901; shrinking, 600 halves to 300 but 601 / 1.5 is cut to 400. Cycling still grows 700 and
// 800, while 900 and above go back to 20.
const HeightCase kHeightCases[] = {
    {"IncreaseDoublesBelow601ThenGrowsByHalf", "VX_INCREASETRACKHEIGHT", {200, 400, 800, 1200}},
    {"IncreaseAllTheSame", "VX_INCREASEallTRACKHEIGHT", {200, 400, 800, 1200}},
    {"Increase600Doubles", "VX_INCREASETRACKHEIGHT", {1200}, 600},
    {"Increase601GrowsByHalfTruncated", "VX_INCREASETRACKHEIGHT", {901}, 601},
    {"Decrease601ByOneAndAHalfTruncated", "VX_DECREASETRACKHEIGHT", {400}, 601},
    {"Decrease600Halves", "VX_DECREASETRACKHEIGHT", {300, 150, 75, 37, 18}, 600},
    {"DecreaseAllTheSame", "VX_DECREASEallTRACKHEIGHT", {400}, 601},
    {"Decrease41To20", "VX_DECREASETRACKHEIGHT", {20}, 41},
    {"Decrease21To10WithNoLowerBound", "VX_DECREASETRACKHEIGHT", {10, 5, 2, 1, 0}, 21},
    {"Decrease1201", "VX_DECREASETRACKHEIGHT", {800}, 1201},
    {"MinimizeTo20", "VX_MINIMIZEallTRACKS", {20, 20}, 700},
    {"CycleFrom700To1050ThenBackTo20", "VX_CYCLETRACKHEIGHTS", {1050, 20, 40, 80}, 700},
    {"CycleFrom900GoesTo20", "VX_CYCLETRACKHEIGHTS", {20}, 900},
    {"CycleFrom800To1200", "VX_CYCLETRACKHEIGHTS", {1200, 20}, 800},
};

class TrackHeights : public Editing, public ::testing::WithParamInterface<HeightCase> {
  protected:
    long lastCallTo(const std::string& name) const {
        // Testing before the decrement lets the unsigned index reach 0 and stop there without
        // wrapping round. A function that was not called gives -1.
        for (size_t i = host.calls.size(); i-- > 0;)
            if (host.calls[i].name == name) return static_cast<long>(i);
        return -1;
    }
};

TEST_P(TrackHeights, EachRunStepsFromTheShownHeight) {
    const HeightCase& c = GetParam();
    sim::Track& t = addTrack("T");
    t.selected = true;
    t.heightOverride = c.start;
    for (int want : c.heights) {
        // Cleared for each run, so the checks below see one run's calls and can ask for exactly
        // one layout.
        clearLogs();
        host.runAction(c.action);
        EXPECT_EQ(t.heightOverride, want) << view();
        // Laid out again after the writes; an override of 0 is none, so the track shows at
        // the default height.
        EXPECT_EQ(sim::shownHeight(t), want > 0 ? want : project().defaultTrackHeight);
        EXPECT_THAT(callsTo("TrackList_AdjustWindows"), ElementsAre("false"));
        EXPECT_EQ(lastCallTo("TrackList_AdjustWindows"), lastCallTo("SetMediaTrackInfo_Value") + 1)
            << "laid out once, right after the last write";
    }
    EXPECT_THAT(project().undo, IsEmpty()) << "heights make no undo point";
    EXPECT_EQ(t.solo, 0.0);
    EXPECT_EQ(t.spacer, 0.0);
}

// gtest needs the names of the cases to be unique and made up of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TrackHeights, ::testing::ValuesIn(kHeightCases), cases::ByName());

class TrackScopes : public Editing {
  protected:
    // Four tracks 100, 200, 300 and 700 px high (the first by the project's default); the
    // second and the fourth selected.
    std::vector<sim::Track*> four() {
        std::vector<sim::Track*> t;
        const int heights[] = {0, 200, 300, 700};
        for (int i = 0; i < 4; ++i) {
            // The project holds its tracks by pointer, so these addresses stay valid while more
            // tracks are added.
            t.push_back(&addTrack("T" + std::to_string(i + 1)));
            t.back()->heightOverride = heights[i];
            t.back()->selected = i == 1 || i == 3;
        }
        return t;
    }
    // Gives the overrides and not the heights shown, so a track that was left alone at the default
    // height reads 0 and not 100.
    std::vector<double> heights(const std::vector<sim::Track*>& t) {
        std::vector<double> out;
        for (auto* x : t)
            out.push_back(x->heightOverride);
        return out;
    }
};

// A 0 for the first track means that it was not written. Where it is, its shown 100 counts: 200
// grown, 50 shrunk. The fourth goes from 700 to 1050, or to 466 (466.67 cut). Cycling works out
// one height and gives it to both selected tracks, so the fourth gets 400 too.
TEST_F(TrackScopes, EachActionTakesItsTracks) {
    struct {
        const char* action;
        std::vector<double> want;
    } cases[] = {
        {"VX_INCREASETRACKHEIGHT", {0, 400, 300, 1050}},
        {"VX_DECREASETRACKHEIGHT", {0, 100, 300, 466}},
        {"VX_INCREASEallTRACKHEIGHT", {200, 400, 600, 1050}},
        {"VX_DECREASEallTRACKHEIGHT", {50, 100, 150, 466}},
        {"VX_MINIMIZEallTRACKS", {20, 20, 20, 20}},
        // from the first selected track's 200: 400 for every selected track, 20 for the rest
        {"VX_CYCLETRACKHEIGHTS", {20, 400, 20, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        freshHost();
        // Built after freshHost(), since the tracks of the previous row belonged to the previous
        // host.
        auto t = four();
        host.runAction(c.action);
        EXPECT_EQ(heights(t), c.want) << view();
        EXPECT_THAT(project().undo, IsEmpty());
    }
}

TEST_F(TrackScopes, WithNothingSelectedTheSelectedActionsOnlyLayOut) {
    for (const char* action : {"VX_INCREASETRACKHEIGHT", "VX_DECREASETRACKHEIGHT"}) {
        SCOPED_TRACE(action);
        freshHost();
        auto t = four();
        for (auto* x : t)
            x->selected = false;
        host.runAction(action);
        EXPECT_EQ(heights(t), (std::vector<double>{0, 200, 300, 700}));
        EXPECT_THAT(callsTo("TrackList_AdjustWindows"), ElementsAre("false"));
    }
}

// With no selected track there is no height to step from, so every track counts as one of the rest
// and gets 20.
TEST_F(TrackScopes, CycleWithoutASelectionMinimizesEveryTrack) {
    auto t = four();
    for (auto* x : t)
        x->selected = false;
    host.runAction("VX_CYCLETRACKHEIGHTS");
    EXPECT_EQ(heights(t), (std::vector<double>{20, 20, 20, 20}));
}

TEST_F(TrackScopes, NoTracksStillLaysOut) {
    for (const char* action :
         {"VX_INCREASEallTRACKHEIGHT", "VX_DECREASEallTRACKHEIGHT", "VX_MINIMIZEallTRACKS",
          "VX_CYCLETRACKHEIGHTS", "VX_INCREASETRACKHEIGHT", "VX_DECREASETRACKHEIGHT"}) {
        SCOPED_TRACE(action);
        clearLogs();
        host.runAction(action);
        EXPECT_THAT(callsTo("TrackList_AdjustWindows"), ElementsAre("false"));
    }
}

TEST_F(TrackScopes, MinimizeKeepsTheSpacersAsTheyWere) {
    auto t = four();
    t[0]->folderDepth = 1;
    t[1]->folderDepth = -1;
    t[2]->spacer = 1; // one spacer the user put there; none above the folder
    host.runAction("VX_MINIMIZEallTRACKS");
    EXPECT_EQ(t[0]->spacer, 0.0);
    EXPECT_EQ(t[2]->spacer, 1.0);
    // Three tracks of 20 px lie above the fourth, plus the one spacer. A spacer added at the
    // folder would push it further down.
    EXPECT_EQ(sim::panelTop(project(), *t[3]), 3 * 20 + project().spacerHeight);
}

TEST_F(TrackScopes, GrowthReadsTheHeightAsShownNotAsLastWritten) {
    // A track whose override the host has not laid out yet still shows its old height, and
    // that is the height the action grows from.
    auto t = four();
    // Writes the override without the layout call that would make it show, so the two heights
    // differ: 50 written, 200 shown. Growing from the written one would give 100 and not 400.
    ASSERT_TRUE(HOST(SetMediaTrackInfo_Value)(t[1]->handle(), "I_HEIGHTOVERRIDE", 50));
    EXPECT_EQ(HOST(GetMediaTrackInfo_Value)(t[1]->handle(), "I_TCPH"), 200);
    host.runAction("VX_INCREASETRACKHEIGHT");
    EXPECT_EQ(t[1]->heightOverride, 400);
}

// ---- solo

TEST_F(TrackScopes, SoloExactlyTheSelectedTracks) {
    // Tracks 2 and 4 are selected while 1 and 3 are soloed, so the action has to clear solos as
    // well as set them, whichever kind of solo it finds.
    auto t = four();
    t[0]->solo = 1;
    t[2]->solo = 2; // soloed in place
    host.runAction("VX_SOLOSELECTEDONLY");
    EXPECT_EQ(t[0]->solo, 0.0);
    EXPECT_EQ(t[1]->solo, 1.0);
    EXPECT_EQ(t[2]->solo, 0.0);
    EXPECT_EQ(t[3]->solo, 1.0);
    EXPECT_THAT(project().undo, IsEmpty());
    for (auto* x : t)
        x->selected = false;
    host.runAction("VX_SOLOSELECTEDONLY");
    for (auto* x : t)
        EXPECT_EQ(x->solo, 0.0) << "no selection unsolos every track";
    EXPECT_THAT(project().undo, IsEmpty());
}

// ---- empty tracks

TEST_F(TrackScopes, RemoveEmptyTracksKeepsItemsAndRazorEdits) {
    sim::Track& withItem = addTrack("item");
    withItem.addItem(1, 1);
    sim::Track& withRazor = addTrack("razor");
    withRazor.setRazor("1 2 \"\" 0 1");
    sim::Track& fxOnly = addTrack("fx only"); // plug-ins do not count as content
    fxOnly.fx.push_back("VST: Some plug-in");
    addTrack("blank");
    sim::Track& last = addTrack("last");
    last.addItem(0, 5);
    host.runAction("VX_CLEAREMPTYTRACKS");
    ASSERT_EQ(project().tracks.size(), 3u) << view();
    EXPECT_EQ(project().tracks[0].get(), &withItem);
    EXPECT_EQ(project().tracks[1].get(), &withRazor);
    EXPECT_EQ(project().tracks[2].get(), &last);
    // Two tracks were removed, yet there is one undo point for the whole run.
    ASSERT_EQ(project().undo.size(), 1u);
    EXPECT_EQ(project().undo[0].name, "Remove All Empty Tracks from Session");
    EXPECT_EQ(project().undo[0].flags, -1);
    // Visited from the last track down.
    EXPECT_THAT(callsTo("GetTrack").front(), ::testing::HasSubstr(", 4"));
}

TEST_F(TrackScopes, RemoveEmptyTracksTakesEmptyFolderParentsAndKeepsTheChildren) {
    sim::Track& parent = addTrack("folder");
    parent.folderDepth = 1;
    sim::Track& a = addTrack("a");
    a.addItem(0, 1);
    sim::Track& b = addTrack("b");
    b.addItem(0, 1);
    // Closes the folder that the first track opens. Once that parent is removed, a -1 left here
    // would close a level that no longer exists, which the depth checks below would show.
    b.folderDepth = -1;
    sim::Track& after = addTrack("after");
    after.addItem(0, 1);
    host.runAction("VX_CLEAREMPTYTRACKS");
    ASSERT_EQ(project().tracks.size(), 3u);
    EXPECT_EQ(project().tracks[0].get(), &a);
    for (auto& t : project().tracks)
        EXPECT_EQ(project().depthOf(t.get()), 0) << t->name;
    EXPECT_EQ(b.folderDepth, 0.0) << "nothing left for it to close";
}

TEST_F(TrackScopes, RemoveEmptyTracksWithNullRazorPointers) {
    // The host now hands back a null pointer for a track without razor edits, which must count as
    // no content just as an empty string does.
    host.model->razorNullWhenEmpty = true;
    addTrack("blank");
    addTrack("kept").setRazor("0 1 \"\" 0 1");
    host.runAction("VX_CLEAREMPTYTRACKS");
    ASSERT_EQ(project().tracks.size(), 1u);
    EXPECT_EQ(project().tracks[0]->name, "kept");
}

TEST_F(TrackScopes, RemoveEmptyTracksWithNoTracksIsAnEmptyUndoPoint) {
    host.runAction("VX_CLEAREMPTYTRACKS");
    ASSERT_EQ(project().undo.size(), 1u);
    // The undo point is made even though nothing changed between its start and its end.
    EXPECT_EQ(project().undo[0].changesInside, 0);
}

// ---- next track

TEST_F(TrackScopes, NextTrackMovesOnFromTheLastSelectedTrack) {
    auto t = four();
    // The host's command moves on from the last touched track, here track 2, but the action should
    // move on from track 4. It has to make track 4 the last touched one without losing track 2
    // from the selection.
    project().lastTouched = t[1]; // the user clicked track 4, then track 2 with Ctrl held
    host.runAction("VX_GoToNextTrackLeaveSelected");
    EXPECT_THAT(commands(), ElementsAre(40287));
    const sim::CommandRun* r = run(40287);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->flag, 0);
    EXPECT_THAT(r->selectedTracks, ElementsAre(t[1]->handle(), t[3]->handle()))
        << "the selection is as it was when the host moves";
    EXPECT_EQ(project().lastTouched, t[3]) << "the host moves from the last of them";
    EXPECT_THAT(project().undo, IsEmpty());
}

TEST_F(TrackScopes, NextTrackAddsTheFollowingTrack) {
    auto t = four();
    t[3]->selected = false; // tracks 2 selected; the user last touched track 4
    // From track 4 there would be no next track to add. The result, track 3, shows that the move
    // began at the selected track 2.
    project().lastTouched = t[3];
    host.runAction("VX_GoToNextTrackLeaveSelected");
    std::vector<bool> selected;
    for (auto* x : t)
        selected.push_back(x->selected);
    EXPECT_THAT(selected, ElementsAre(false, true, true, false)) << view();
    // The second run starts from track 3, which the first one added, and so reaches track 4.
    host.runAction("VX_GoToNextTrackLeaveSelected");
    selected.clear();
    for (auto* x : t)
        selected.push_back(x->selected);
    EXPECT_THAT(selected, ElementsAre(false, true, true, true));
}

TEST_F(TrackScopes, NextTrackWithNothingSelectedOnlyRunsTheCommand) {
    auto t = four();
    for (auto* x : t)
        x->selected = false;
    host.runAction("VX_GoToNextTrackLeaveSelected");
    // With no track to move on from, neither the selection nor the last touched track is set
    // beforehand, and the host moves from wherever it was.
    EXPECT_THAT(callsTo("SetOnlyTrackSelected"), IsEmpty());
    EXPECT_THAT(callsTo("SetTrackSelected"), IsEmpty());
    EXPECT_THAT(commands(), ElementsAre(40287));
}

TEST_F(TrackScopes, NextTrackKeepsMoreThan1024SelectedTracks) {
    std::vector<sim::Track*> t;
    for (int i = 0; i < 1100; ++i) {
        t.push_back(&addTrack());
        // Tracks 0 to 1049 are selected, so the next one is at index 1050. A list limited to 1024
        // entries would lose 26 of them and continue from the wrong track.
        t.back()->selected = i < 1050;
    }
    host.runAction("VX_GoToNextTrackLeaveSelected");
    int selected = 0;
    for (auto* x : t)
        selected += x->selected;
    EXPECT_EQ(selected, 1051) << "all 1050 kept, the next one added";
    EXPECT_TRUE(t[1050]->selected);
}

} // namespace
