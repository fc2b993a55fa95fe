// Move mode, the volume-nudge input box, the state-only option toggles and the link routines,
// through the built plug-in.
#include "editing.hpp"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using editing::Editing;

// ---- move mode

class MoveMode : public Editing {};

// The second run depends on the first: the on sequence leaves 40569 and 42307 at 1, and those
// states make the next run take the off sequence and include 42307 in it.
TEST_F(MoveMode, RunsTheOnSequenceThenTheOffSequence) {
    host.runAction("VX_MOVEMODE");
    EXPECT_THAT(commands(),
                ElementsAre(40569, 40595, 40598, 41852, 41849, 40572, 42307, 40578, 40581));
    EXPECT_EQ(host.builtinToggles[40569], 1);
    EXPECT_EQ(host.builtinToggles[42307], 1);

    clearLogs();
    host.runAction("VX_MOVEMODE");
    EXPECT_THAT(commands(), ElementsAre(40570, 42307));
    EXPECT_EQ(host.builtinToggles[40569], 0);
    EXPECT_EQ(host.builtinToggles[42307], 0);
    EXPECT_THAT(project().undo, IsEmpty());
}

// The state of 40569 picks the sequence and the state of 42307 decides whether 42307 is part of
// it. The on sequence has it only when its state is 0, the off sequence whenever its state is not
// 0. So 0/-1 turns move mode on without 42307, and -1/-1 turns it off with it.
TEST_F(MoveMode, FollowsTheStatesReadBeforeAnyCommand) {
    struct {
        int moveMode, companion; // states of 40569 and 42307; -1 = no state
        std::vector<int> want;
    } cases[] = {
        {0, 0, {40569, 40595, 40598, 41852, 41849, 40572, 42307, 40578, 40581}},
        {0, 1, {40569, 40595, 40598, 41852, 41849, 40572, 40578, 40581}},
        {1, 0, {40570}},
        {1, 1, {40570, 42307}},
        {-1, -1, {40570, 42307}}, // "no state" counts as on
        {0, -1, {40569, 40595, 40598, 41852, 41849, 40572, 40578, 40581}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.moveMode) + "/" + std::to_string(c.companion));
        host.builtinToggles[40569] = c.moveMode;
        host.builtinToggles[42307] = c.companion;
        clearLogs();
        host.runAction("VX_MOVEMODE");
        EXPECT_THAT(commands(), ElementsAreArray(c.want));
        // A depth of 1 means the command ran inside exactly one open PreventUIRefresh, neither
        // outside the guard nor in a nested one.
        for (const auto& r : host.commandRuns)
            EXPECT_EQ(r.uiRefreshDepth, 1);
    }
}

// ---- the volume-nudge step

class VolumeNudgeAmount : public Editing {
  protected:
    // The first input box shown since the list was last cleared. at() throws when there was none,
    // so assert the size of the list before calling this.
    const sim::UserInputsCall& box() {
        return host.model->userInputsCalls.at(0);
    }
};

TEST_F(VolumeNudgeAmount, ShowsTheStoredTextAndStoresTheAnswer) {
    struct {
        const char* name;
        const char* stored; // null: nothing stored
        const char* shown;
    } cases[] = {
        {"Nothing", nullptr, "3"},
        {"Stored", "-1.5", "-1.5"},
        {"CutToFourCharacters", "123456", "1234"},
        {"Empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is shared by the cases, so the 2.5 stored by the case before must go, or
        // "Nothing" would only work as the first case. The list of boxes is cleared for the same
        // reason, as box() reads its first entry.
        host.extState.erase({"Vostrel", "VolumeNudge"});
        if (c.stored) host.setExt("Vostrel", "VolumeNudge", c.stored);
        host.model->userInputsCalls.clear();
        // The answer has to be queued before the action runs: true stands for OK, false for
        // cancel.
        host.model->userInputs.push_back({true, "2.5"});
        host.runAction("VX_SETVOLNUDGE");
        ASSERT_EQ(host.model->userInputsCalls.size(), 1u);
        EXPECT_EQ(box().title, "Volume Nudge Amount");
        EXPECT_EQ(box().count, 1);
        EXPECT_EQ(box().captions, "Enter Volume Nudge in dB");
        // The default 3 appears only when nothing is stored; a stored empty text is shown as it
        // is. The size of 5 leaves four characters and the terminator, which is why 123456 is
        // shown as 1234.
        EXPECT_EQ(box().initial, c.shown);
        EXPECT_EQ(box().size, 5);
        ASSERT_NE(host.ext("Vostrel", "VolumeNudge"), nullptr);
        EXPECT_EQ(*host.ext("Vostrel", "VolumeNudge"), "2.5");
        EXPECT_EQ(host.persistedExtState[std::make_pair("Vostrel", "VolumeNudge")], "2.5");
    }
}

// Cancelling is tried without and with a stored step. In the first half the default shown in the
// box must not be written, so the key stays absent; in the second the 6 survives although the box
// came back with a 9.
TEST_F(VolumeNudgeAmount, CancelKeepsTheStep) {
    host.model->userInputs.push_back({false, "9"});
    host.runAction("VX_SETVOLNUDGE");
    EXPECT_EQ(host.ext("Vostrel", "VolumeNudge"), nullptr);
    host.setExt("Vostrel", "VolumeNudge", "6");
    host.model->userInputs.push_back({false, "9"});
    host.runAction("VX_SETVOLNUDGE");
    EXPECT_EQ(*host.ext("Vostrel", "VolumeNudge"), "6");
}

// Since no check is made on the way in, the stored step can be empty or no number at all. An empty
// answer still leaves the key present with an empty text; it does not delete it.
TEST_F(VolumeNudgeAmount, AnyTextIsStoredUnchecked) {
    for (const char* typed : {"", "abc", "-2"}) {
        host.model->userInputs.push_back({true, typed});
        host.runAction("VX_SETVOLNUDGE");
        EXPECT_EQ(*host.ext("Vostrel", "VolumeNudge"), typed);
    }
    EXPECT_THAT(project().undo, IsEmpty());
}

// ---- state-only toggles

TEST_F(Editing, StateOnlyTogglesChangeOnlyTheirState) {
    // The ids share one host, but each is run once and so goes from off to on. The exact call list
    // is the point of the test: one state write, then a timeline update between a pair of refresh
    // guards, and no command or change to the project.
    for (const char* id :
         {"VX_TAB2FADE", "VX_TAB2TRANSIENT", "VX_SHIFTTABMOVESCURSOR", "VX_OPTIONSMENU",
          "VX_HIDEOTHERENVELOPESOPTION", "VX_PUNCHGLIDEFROMCURSOR", "VX_SMARTFADEPRESPLICE",
          "VX_SMARTFADETRIM", "VX_SMARTFADEADJUST", "VX_HOVERMODE"}) {
        SCOPED_TRACE(id);
        clearLogs();
        host.runAction(id);
        EXPECT_EQ(host.toggleState(id), 1);
        EXPECT_EQ(*host.ext("Vostrel", id), "on");
        EXPECT_EQ(host.callNames(),
                  (std::vector<std::string>{"SetExtState", "PreventUIRefresh", "UpdateTimeline",
                                            "PreventUIRefresh"}));
    }
    EXPECT_EQ(project().changeCount, 0);
}

// ---- link routines

// Every link test runs with the change count in both of the sim's modes.
class Links : public editing::UnderCountModes<Editing> {
  protected:
    // Fixture: four tracks, one item each at 1 + i seconds.
    std::vector<sim::Track*> fourTracks() {
        // The items overlap, at 1-3, 2-4, 3-5 and 4-6 seconds, and the tests below rely on these
        // spans for the cursor and time selection they expect.
        std::vector<sim::Track*> t;
        for (int i = 0; i < 4; ++i) {
            t.push_back(&addTrack("T" + std::to_string(i + 1)));
            t.back()->addItem(1.0 + i, 2.0);
        }
        return t;
    }
    // Indexes count from 0 while the names count from 1, so index 1 is the track T2.
    std::vector<int> selectedTrackIndexes() {
        std::vector<int> out;
        for (sim::Track* t : project().selectedTracks())
            out.push_back(project().indexOf(t));
        return out;
    }
};

// This link does not wait for a change: three ticks with the same play state and position still
// give three commands.
TEST_P(Links, PlayAndEditCursorRunsEveryTickBetweenGuards) {
    on("VX_LINKPLAYEDIT");
    project().playState = 1;
    project().playPosition = 4.5;
    host.tick(3);
    EXPECT_THAT(commands(), ElementsAre(40434, 40434, 40434));
    for (const auto& r : host.commandRuns)
        EXPECT_EQ(r.uiRefreshDepth, 1);
    EXPECT_EQ(project().cursor, 4.5);
    EXPECT_THAT(project().undo, IsEmpty());
}

TEST_P(Links, EditAndMouseCursorRunsEveryTick) {
    sim::Track& t = addTrack();
    on("VX_LINKEDITANDMOUSE");
    host.model->moveMouseTo(t, 2.0);
    host.tick();
    EXPECT_DOUBLE_EQ(project().cursor, 2.0);
    host.model->moveMouseTo(t, 7.5);
    host.tick();
    EXPECT_DOUBLE_EQ(project().cursor, 7.5);
    EXPECT_THAT(commands(), ElementsAre(40513, 40513));
}

TEST_P(Links, EditInsertionFollowsPlaybackOnlyWhenThePlayStateChanges) {
    on("VX_EDITINSERTION");
    project().cursor = 1.0;
    // The play state is 0 here, the same as when the link was switched on, so there is no change
    // to follow.
    host.tick(); // stopped, as at load: nothing
    EXPECT_THAT(callsTo("SetEditCurPos"), IsEmpty());

    project().playState = 1;
    project().playPosition = 3.0;
    host.tick();
    // The two false arguments tell SetEditCurPos neither to scroll the view nor to seek playback.
    EXPECT_THAT(callsTo("SetEditCurPos"), ElementsAre("3, false, false"));
    EXPECT_EQ(project().cursor, 3.0);

    project().playPosition = 6.0; // still playing
    // Only the position has moved on, so the count of calls stays at the one made when playback
    // began. The cursor takes up the 6.0 only with the pause below.
    host.tick(2);
    EXPECT_EQ(callsTo("SetEditCurPos").size(), 1u);

    project().playState = 2; // paused: a change
    host.tick();
    EXPECT_EQ(project().cursor, 6.0);
}

TEST_P(Links, TrackSelectionFollowsRazorEditsIncludingEnvelopeAreas) {
    auto t = fourTracks();
    // Tracks 0 and 2 start out selected and carry no razor edit, so they must be dropped: the
    // razor edits replace the selection and do not add to it. Track 3 counts through an envelope
    // area alone, and the unreadable piece after the comma does not spoil it.
    t[0]->selected = t[2]->selected = true;
    on("VX_LINKTRACKEDIT");
    t[1]->setRazor("1 2 \"\" 0 1");
    t[3]->setRazor("1 2 \"{ENV}\" 0 1,garbage");
    host.tick();
    EXPECT_THAT(selectedTrackIndexes(), ElementsAre(1, 3)) << view();
}

TEST_P(Links, TrackSelectionFollowsSelectedItemsWithoutRazorEdits) {
    auto t = fourTracks();
    t[1]->selected = true;
    on("VX_LINKTRACKEDIT");
    t[0]->items[0]->selected = true;
    t[2]->items[0]->selected = true;
    // Setting a selected flag directly does not move the change count, so the test has to do it.
    // Tests that call setRazor can tick without this.
    project().changed();
    host.tick();
    EXPECT_THAT(selectedTrackIndexes(), ElementsAre(0, 2)) << view();
}

TEST_P(Links, TrackSelectionWithNothingToFollowIsReappliedUnchanged) {
    auto t = fourTracks();
    t[1]->selected = t[3]->selected = true;
    on("VX_LINKTRACKEDIT");
    project().changed();
    host.tick();
    EXPECT_THAT(selectedTrackIndexes(), ElementsAre(1, 3));
    // The selection is written again even though it ends up the same: one SetOnlyTrackSelected,
    // one SetTrackSelected for each of the two tracks, and one pair of refresh guards around the
    // work.
    EXPECT_EQ(callsTo("SetOnlyTrackSelected").size(), 1u);
    EXPECT_EQ(callsTo("SetTrackSelected").size(), 2u);
    EXPECT_EQ(callsTo("PreventUIRefresh").size(), 2u);
}

TEST_P(Links, CountedRoutinesActOnlyWhenTheChangeCountMoves) {
    for (const char* id :
         {"VX_LINKTRACKEDIT", "VX_LINKCURSORTOSELECTION", "VX_LINKRAZOR2TIMESEL"}) {
        SCOPED_TRACE(id);
        freshHost();
        auto t = fourTracks();
        t[0]->items[0]->selected = true; // something each routine would act on
        host.runAction(id);
        clearLogs();
        // The item was selected without moving the count, so the routine looks at the count and
        // stops there, although it would have something to act on.
        host.tick(); // count 0, as at load: nothing
        EXPECT_EQ(host.callNames(), std::vector<std::string>{"GetProjectStateChangeCount"});

        project().changed();
        const int before = project().changeCount;
        host.tick();
        EXPECT_GT(host.calls.size(), 1u) << "acts after a change";
        // In this mode the routine's own edits move the count as well. It therefore has to
        // remember the count as it stands after its work; with the one read before, the next tick
        // would take those edits for a new change and act again without end.
        if (GetParam() == sim::CountMode::EveryChange) {
            EXPECT_GT(project().changeCount, before) << "it changed the project itself";
        }
        clearLogs();
        host.tick(); // its own changes do not wake it
        EXPECT_EQ(host.callNames(), std::vector<std::string>{"GetProjectStateChangeCount"});
        clearLogs();
        host.tick(2);
        EXPECT_EQ(host.callNames(), (std::vector<std::string>{"GetProjectStateChangeCount",
                                                              "GetProjectStateChangeCount"}));

        // Switching it off and on does not make it act again by itself.
        host.runAction(id);
        host.runAction(id);
        // The remembered count has to outlive switching off and on. Were it reset, this tick would
        // see a difference and act.
        clearLogs();
        host.tick();
        EXPECT_EQ(host.callNames(), std::vector<std::string>{"GetProjectStateChangeCount"});
    }
}

TEST_P(Links, EditCursorGoesToTheStartOfTheSelection) {
    // The sources are tried in the order time selection, razor edits, selected items, and the
    // first one present decides. Unreadable razor text still counts as present: the cursor goes to
    // 0 and not to the selected item at 2.0. With no source at all it stays at 9.0.
    struct {
        const char* name;
        bool timeSelection, razor, items;
        std::string razorText;
        std::vector<int> wantCommands;
        double wantCursor;
    } cases[] = {
        {"TimeSelection", true, true, true, "", {40630}, 2.5},
        {"RazorEdits", false, true, true, "3.5 5 \"\" 0 1", {}, 3.5},
        {"UnreadableRazorEdits", false, true, true, "nothing here", {}, 0.0},
        {"SelectedItems", false, false, true, "", {41173}, 2.0},
        {"Nothing", false, false, false, "", {}, 9.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshHost();
        auto t = fourTracks();
        host.runAction("VX_LINKCURSORTOSELECTION");
        project().cursor = 9.0;
        if (c.timeSelection) project().timeSelection = {2.5, 4.0};
        if (c.razor) t[2]->setRazor(c.razorText.empty() ? "6 7 \"\" 0 1" : c.razorText);
        if (c.items) t[1]->items[0]->selected = true;
        project().changed();
        clearLogs();
        host.tick();
        EXPECT_THAT(commands(), ElementsAreArray(c.wantCommands));
        EXPECT_DOUBLE_EQ(project().cursor, c.wantCursor) << view();
        // This covers the unreadable text too: the move to 0 is one real SetEditCurPos call.
        if (c.razor && !c.timeSelection) {
            EXPECT_EQ(callsTo("SetEditCurPos").size(), 1u);
        }
    }
}

TEST_P(Links, TimeSelectionSpansAllRazorAreas) {
    auto t = fourTracks();
    project().loop = {10, 20};
    on("VX_LINKRAZOR2TIMESEL");
    // The span runs from the smallest start to the largest end over all tracks: 2-4 and 3-7 give
    // 2-7, the second of them being an envelope area.
    t[0]->setRazor("2 4 \"\" 0 1");
    t[2]->setRazor("3 7 \"{ENV}\" 0 0.5");
    host.tick();
    EXPECT_EQ(project().timeSelection.start, 2.0);
    EXPECT_EQ(project().timeSelection.end, 7.0);
    EXPECT_EQ(project().loop.start, 10.0) << "the loop range stays";
    EXPECT_EQ(project().loop.end, 20.0);
    // After the project come set = true and loop = false, which is what leaves the loop range at
    // 10-20; the last argument allows playback to seek.
    EXPECT_THAT(callsTo("GetSet_LoopTimeRange2"), ElementsAre("null, true, false, 2, 7, true"));
}

TEST_P(Links, TimeSelectionFollowsSelectedItemsWithoutRazorEdits) {
    auto t = fourTracks();
    on("VX_LINKRAZOR2TIMESEL");
    t[1]->items[0]->selected = true; // 2-4
    t[3]->items[0]->selected = true; // 4-6
    project().changed();
    host.tick();
    EXPECT_THAT(commands(), ElementsAre(40290));
    EXPECT_EQ(project().timeSelection.start, 2.0);
    EXPECT_EQ(project().timeSelection.end, 6.0);
}

TEST_P(Links, TimeSelectionStaysWhenNoAreaCanBeRead) {
    auto t = fourTracks();
    project().timeSelection = {1, 2};
    on("VX_LINKRAZOR2TIMESEL");
    // An infinite start makes the first area unusable and "x" is no area, yet the track does have
    // razor text. That alone keeps the routine from falling back to the selected item, which would
    // have run 40290 and moved the selection off 1-2.
    t[0]->setRazor("inf 3 \"\" 0 1,x");
    t[0]->items[0]->selected = true;
    host.tick();
    EXPECT_EQ(project().timeSelection.start, 1.0);
    EXPECT_EQ(project().timeSelection.end, 2.0);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_P(Links, AllRoutinesTogetherMakeNoUndoPoint) {
    auto t = fourTracks();
    for (const char* id : {"VX_LINKPLAYEDIT", "VX_EDITINSERTION", "VX_LINKEDITANDMOUSE",
                           "VX_LINKTRACKEDIT", "VX_LINKCURSORTOSELECTION", "VX_LINKRAZOR2TIMESEL"})
        host.runAction(id);
    t[1]->setRazor("1 3 \"\" 0 1");
    project().playState = 1;
    host.tick(5);
    EXPECT_THAT(project().undo, IsEmpty());
    EXPECT_EQ(project().timeSelection.start, 1.0);
    EXPECT_EQ(project().timeSelection.end, 3.0);
    EXPECT_THAT(selectedTrackIndexes(), ElementsAre(1));
}

// A track list with room for fewer than 1,100 entries would lose tracks here. The three sources
// are run apart because the list is filled differently for each: from the old selection, the razor
// edits or the selected items.
TEST_P(Links, TrackSelectionKeepsEveryOneOf1100SelectedTracks) {
    enum Source { Nothing, Razor, Items };
    for (Source source : {Nothing, Razor, Items}) {
        SCOPED_TRACE(source);
        freshHost();
        // 1,200 tracks; the 1,100 that the selection ends with are all but every twelfth.
        std::vector<int> want;
        for (int i = 0; i < 1200; ++i) {
            sim::Track& t = addTrack();
            sim::Item& item = t.addItem(1, 1);
            // Indexes 5, 17, 29 and so on are left out, 100 of the 1,200. The gaps are spread over
            // the project, so a result that is merely a run of tracks from the start cannot match.
            const bool chosen = i % 12 != 5;
            if (chosen) want.push_back(i);
            if (source == Nothing) t.selected = chosen;
            if (source == Razor) {
                t.selected = !chosen; // the areas decide, not the old selection
                if (chosen) t.setRazor("1 2 \"\" 0 1");
            }
            if (source == Items) item.selected = chosen;
        }
        ASSERT_EQ(want.size(), 1100u);
        on("VX_LINKTRACKEDIT");
        project().changed();
        host.tick();
        EXPECT_THAT(selectedTrackIndexes(), ElementsAreArray(want));
        EXPECT_EQ(callsTo("SetOnlyTrackSelected").size(), 1u);
    }
}

TEST_P(Links, RazorNumbersBeyondADoubleSkipOnlyTheirArea) {
    // On track 2 the first area starts past any double and is skipped alone; on track 3 a
    // start too small for a double reads as 0.
    struct {
        const char* id;
        double cursor, start, end;
    } cases[] = {
        {"VX_LINKRAZOR2TIMESEL", 9, 0, 7},
        {"VX_LINKCURSORTOSELECTION", 3, 0, 0},
        {"VX_LINKTRACKEDIT", 9, 0, 0},
    };
    // Track index 1 keeps the areas 3-4 and 4-7, and index 2 has 0-2. The time selection spans
    // them all, 0 to 7. The cursor goes to 3, the first readable area in track order, and not to
    // the earliest start, 0. The track link selects both tracks and leaves the cursor at 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        freshHost();
        auto t = fourTracks();
        project().cursor = 9;
        host.runAction(c.id);
        t[1]->setRazor("1e999 5 \"\" 0 1,3 4 \"\" 0 1,inf 1 \"\" 0 1,4 7 \"\" 0 1");
        t[2]->setRazor("1e-400 2 \"\" 0 1");
        host.tick();
        EXPECT_EQ(project().cursor, c.cursor) << view();
        EXPECT_EQ(project().timeSelection.start, c.start);
        EXPECT_EQ(project().timeSelection.end, c.end);
        if (std::string(c.id) == "VX_LINKTRACKEDIT") {
            EXPECT_THAT(selectedTrackIndexes(), ElementsAre(1, 2));
        }
    }
}

// Several links at once during playback, the transport moving on between ticks: after a
// change each acts, within a few ticks they are quiet again, and from then on no tick moves
// the play position or acts on what the links did themselves.
TEST_P(Links, SeveralLinksDuringPlaybackSettleAndNeverHoldThePlayPosition) {
    struct {
        const char* name;
        std::vector<const char*> ids; // in the order they are switched on: the timer order
        // False where the mouse link takes part, as it moves the same cursor on each tick.
        bool cursorFollowsPlay;
    } sets[] = {
        {"PlayLinkFirst",
         {"VX_LINKPLAYEDIT", "VX_LINKTRACKEDIT", "VX_LINKCURSORTOSELECTION",
          "VX_LINKRAZOR2TIMESEL"},
         true},
        {"PlayLinkLast",
         {"VX_LINKRAZOR2TIMESEL", "VX_LINKCURSORTOSELECTION", "VX_LINKTRACKEDIT",
          "VX_LINKPLAYEDIT"},
         true},
        {"MouseLink",
         {"VX_LINKCURSORTOSELECTION", "VX_LINKEDITANDMOUSE", "VX_LINKTRACKEDIT",
          "VX_LINKRAZOR2TIMESEL"},
         false},
        {"AllSix",
         {"VX_LINKTRACKEDIT", "VX_LINKPLAYEDIT", "VX_EDITINSERTION", "VX_LINKCURSORTOSELECTION",
          "VX_LINKEDITANDMOUSE", "VX_LINKRAZOR2TIMESEL"},
         false},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.name);
        freshHost();
        auto t = fourTracks();
        // A set runs for 32 ticks of 0.25 s, so playback gets to 8 s and never meets the mouse at
        // 30.
        host.model->moveMouseTo(*t[3], 30.0);
        project().playState = 1;
        project().playPosition = 0.0;
        for (const char* id : set.ids)
            on(id);

        // One tick with the transport 0.25 s further.
        auto tick = [&] {
            // Clearing first makes the logs read after a tick belong to that tick alone. The
            // position is noted before the host runs, so a link that seeks playback shows up as a
            // difference from the returned value.
            clearLogs();
            project().playPosition += 0.25;
            const double played = project().playPosition;
            host.tick();
            return played;
        };
        auto quietFor = [&](int ticks) {
            for (int i = 0; i < ticks; ++i) {
                SCOPED_TRACE("quiet tick " + std::to_string(i + 1));
                const double played = tick();
                EXPECT_EQ(project().playPosition, played) << "the play position was moved";
                if (set.cursorFollowsPlay) {
                    EXPECT_EQ(project().cursor, played);
                }
                // 40434 and 40513 are the commands of the play and mouse links, which run on each
                // tick by design. Any other command, or a call from the list below, means that a
                // link still acts on a change.
                for (int c : commands())
                    EXPECT_TRUE(c == 40434 || c == 40513) << c;
                for (const char* fn : {"GetSet_LoopTimeRange2", "SetOnlyTrackSelected",
                                       "SetTrackSelected", "GetTrack", "SetEditCurPos"})
                    EXPECT_THAT(callsTo(fn), IsEmpty()) << fn;
            }
        };
        auto settle = [&] {
            // Three ticks go unchecked, giving the links time to answer the changes they cause one
            // another; the twelve after them must be quiet.
            for (int i = 0; i < 3; ++i)
                tick();
            quietFor(12);
        };

        t[1]->setRazor("4 6 \"\" 0 1");
        t[2]->setRazor("5 8 \"\" 0 1");
        tick();
        // The first tick after the edit must already show the result, whatever the timer order:
        // 4-6 and 5-8 span 4-8.
        EXPECT_EQ(project().timeSelection.start, 4.0) << view();
        EXPECT_EQ(project().timeSelection.end, 8.0);
        EXPECT_THAT(selectedTrackIndexes(), ElementsAre(1, 2));
        settle();

        // A change while playing: the links act on it once more, then are quiet again.
        t[3]->setRazor("2 3 \"\" 0 1");
        tick();
        // The earlier areas are still there, so the new 2-3 only pulls the start down to 2 and
        // adds track 3 to the two already selected.
        EXPECT_EQ(project().timeSelection.start, 2.0) << view();
        EXPECT_THAT(selectedTrackIndexes(), ElementsAre(1, 2, 3));
        settle();
        EXPECT_THAT(project().undo, IsEmpty());
    }
}

// Runs each TEST_P of Links once per count mode, and a new one joins in without being listed here.
INSTANTIATE_TEST_SUITE_P(CountModes, Links, editing::countModes(), editing::countModeName);

} // namespace
