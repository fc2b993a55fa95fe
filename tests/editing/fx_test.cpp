// Adding named FX to the selected takes or tracks, ahead of ReaSurroundPan, through the built
// plug-in with the developer actions registered.
#include "case_name.hpp"
#include "editing.hpp"
#include "reaper/api.hpp"

#include <climits>
#include <cstring>
#include <gmock/gmock.h>

#ifndef VOSTREL_DEVELOPER_LOGIN
// Keeps the file compiling when the build defines no login.
#define VOSTREL_DEVELOPER_LOGIN ""
#endif

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Loads the plug-in with the developer actions registered and fills the host's list of installed
// FX. The steps of SetUp depend on their order: environment, then prepareHost(), then load, then
// the logs are cleared.
class Fx : public editing::Editing {
  protected:
    void SetUp() override {
        if (std::strlen(VOSTREL_DEVELOPER_LOGIN) == 0)
            GTEST_SKIP() << "built without a developer login";
        setenv("USER", VOSTREL_DEVELOPER_LOGIN, 1);
        // Runs before the load because the fixtures below withhold or replace host functions here,
        // and the plug-in has to meet the changed host when it loads.
        prepareHost();
        ASSERT_EQ(host.load(), 1);
        unsetenv("USER"); // the gate was read at load
        host.tick();
        // Drops the calls made while loading, so the tests count only those of their own action.
        clearLogs();
        // Each entry is a format and a name, which a chain shows joined, as in "VST3: Tremolator".
        // ReaSurroundPan is installed as well: if merely looking for it created one, the expected
        // chains would show it.
        host.model->installedFx = {{"VST3", "Tremolator"},
                                   {"VST", "MCombMB"},
                                   {"AU", "Altiverb"},
                                   {"VST3", "ValhallaDelay"},
                                   {"VST", "ValhallaVintageVerb"},
                                   {"VST3", "Pro-Q"},
                                   {"AU", "6060"},
                                   {"CLAP", "Satin"},
                                   {"VST", "ReaSurroundPan"}};
    }
    virtual void prepareHost() {}
    // Lists the FX windows as "index name", so one comparison covers which FX was opened and where
    // in the chain it sits.
    std::vector<std::string> opened() const {
        std::vector<std::string> out;
        for (const auto& w : host.model->fxWindows) {
            EXPECT_TRUE(w.open);
            out.push_back(std::to_string(w.index) + " " + w.fx);
        }
        return out;
    }
    // The instantiate argument of every add-by-name call, with its name.
    std::vector<std::string> adds(const char* fn) const {
        std::vector<std::string> out;
        // Drops everything up to the first comma, which is the take or track the call was made on.
        // What remains is the quoted name and the instantiate number, for example "Altiverb",
        // -1002.
        for (const auto& c : host.calls)
            if (c.name == fn) out.push_back(c.args.substr(c.args.find(", ") + 2));
        return out;
    }
};

// One selected take or track: its chain before the action, the chain wanted after it, and the
// windows wanted in the format of opened().
struct PlaceCase {
    const char* name;
    int context; // GetCursorContext2
    const char* action;
    std::vector<std::string> chain, want;
    std::vector<std::string> opened;
};

// The rules the rows cover: an FX already in the chain is opened where it is, even behind
// ReaSurroundPan. A new one is appended and opened when there is no ReaSurroundPan. Otherwise it
// goes directly in front of it and no window opens.
const PlaceCase kCases[] = {
    {"NewFxOnATakeIsAppendedAndOpened",
     1,
     "VX_addTREMOLATOR",
     {},
     {"VST3: Tremolator"},
     {"0 VST3: Tremolator"}},
    {"NewFxOnATakeGoesRightBeforeSurroundPanUnopened",
     1,
     "VX_addTREMOLATOR",
     {"JS: a", "JS: b", "VST: ReaSurroundPan", "JS: c"},
     {"JS: a", "JS: b", "VST3: Tremolator", "VST: ReaSurroundPan", "JS: c"},
     {}},
    {"PresentFxOnATrackIsRecalledAndOpened",
     0,
     "VX_addSatin",
     {"JS: a", "CLAP: Satin"},
     {"JS: a", "CLAP: Satin"},
     {"1 CLAP: Satin"}},
    {"PresentFxAfterSurroundPanIsRecalledNotMoved",
     0,
     "VX_addSatin",
     {"VST: ReaSurroundPan", "CLAP: Satin"},
     {"VST: ReaSurroundPan", "CLAP: Satin"},
     {"1 CLAP: Satin"}},
    {"NewFxOnATrackBeforeSurroundPanAtTheTop",
     0,
     "VX_addProQ3",
     {"VST: ReaSurroundPan"},
     {"VST3: Pro-Q", "VST: ReaSurroundPan"},
     {}},
    {"EnvelopeFocusMeansTakes", 2, "VX_add6060", {}, {"AU: 6060"}, {"0 AU: 6060"}},
    {"UnknownFocusMeansTakes", -1, "VX_add6060", {}, {"AU: 6060"}, {"0 AU: 6060"}},
    {"EmptyNameAddsNothing", 1, "VX_ADDFX", {"JS: a"}, {"JS: a"}, {}},
    {"EmptyNameWithSurroundPanAddsNothing",
     0,
     "VX_ADDFX",
     {"VST: ReaSurroundPan"},
     {"VST: ReaSurroundPan"},
     {}},
};

class FxPlacement : public Fx, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(FxPlacement, PutsTheFxWhereItBelongs) {
    const PlaceCase& c = GetParam();
    host.model->envelopes.cursorContext = c.context;
    sim::Track& t = addTrack("T");
    sim::Item& item = t.addItem(0, 1);
    sim::Take& take = item.addTake("take");
    // Both the item and its track are selected, so the cursor context alone decides which of the
    // two chains changes.
    item.selected = true;
    t.selected = true;
    // Only context 0 means tracks. 1, 2 and -1 all lead to the take.
    const bool onTrack = c.context == 0;
    (onTrack ? t.fx : take.fx) = c.chain;

    host.runAction(c.action);

    EXPECT_THAT(onTrack ? t.fx : take.fx, ElementsAreArray(c.want));
    EXPECT_THAT(onTrack ? take.fx : t.fx, IsEmpty()) << "the other kind is left alone";
    EXPECT_THAT(opened(), ElementsAreArray(c.opened));
    // Holds for the rows that add nothing as well: the undo point does not depend on a change to
    // the chain.
    ASSERT_EQ(project().undo.size(), 1u);
    EXPECT_EQ(project().undo[0].name, onTrack ? "Add TrackFX" : "Add TakeFX");
    // -1 sets every flag bit, which tells REAPER that any part of the project may have changed.
    EXPECT_EQ(project().undo[0].flags, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FxPlacement, ::testing::ValuesIn(kCases), cases::ByName());

TEST_F(Fx, SurroundPanPositionGivesTheInsertArgument) {
    sim::Item& item = addTrack("T").addItem(0, 1);
    sim::Take& take = item.addTake();
    item.selected = true;
    take.fx = {"JS: a", "JS: b", "VST: ReaSurroundPan"};
    host.runAction("VX_addAltiverb");
    // Three calls: look for ReaSurroundPan, look for Altiverb, then insert. Instantiate 0 only
    // queries. An insert position is passed as -1000 minus the index, so ReaSurroundPan at index 2
    // gives -1002, and the new FX takes index 2 and pushes it to 3.
    EXPECT_THAT(adds("TakeFX_AddByName"),
                ElementsAre("\"ReaSurroundPan\", 0", "\"Altiverb\", 0", "\"Altiverb\", -1002"));
    EXPECT_THAT(callsTo("TakeFX_SetOpen"), IsEmpty());
}

TEST_F(Fx, EachDeveloperActionAddsItsOwnFx) {
    const std::pair<const char*, const char*> cases[] = {
        {"VX_addTREMOLATOR", "VST3: Tremolator"},
        {"VX_addMComb", "VST: MCombMB"},
        {"VX_addAltiverb", "AU: Altiverb"},
        {"VX_addValhallaDelay", "VST3: ValhallaDelay"},
        {"VX_addValhallaVintageVerb", "VST: ValhallaVintageVerb"},
        {"VX_addProQ3", "VST3: Pro-Q"},
        {"VX_add6060", "AU: 6060"},
        {"VX_addSatin", "CLAP: Satin"},
    };
    host.model->envelopes.cursorContext = 0;
    sim::Track& t = addTrack("T");
    t.selected = true;
    std::vector<std::string> want;
    // The actions all work on one track without ReaSurroundPan, so each FX is appended and the
    // chain ends up in the order of the table, with one undo point for each of the eight runs.
    for (const auto& [id, fx] : cases) {
        host.runAction(id);
        want.push_back(fx);
    }
    EXPECT_THAT(t.fx, ElementsAreArray(want));
    EXPECT_EQ(project().undo.size(), 8u);
}

TEST_F(Fx, EverySelectedTakeOrTrackButNoOther) {
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    sim::Track& c = addTrack("C");
    sim::Item& twoTakes = a.addItem(0, 1);
    twoTakes.addTake("first");
    sim::Take& second = twoTakes.addTake("second");
    twoTakes.activeTake = 1;
    // Selected but without a take, and placed between two items that have one. It has to be
    // skipped without ending the walk, or takeC would get nothing.
    sim::Item& noTake = a.addItem(2, 1);
    sim::Item& unselected = b.addItem(0, 1);
    unselected.addTake();
    sim::Item& onC = c.addItem(0, 1);
    sim::Take& takeC = onC.addTake();
    twoTakes.selected = noTake.selected = onC.selected = true;

    host.model->envelopes.cursorContext = 1;
    host.runAction("VX_addMComb");
    EXPECT_THAT(twoTakes.takes[0]->fx, IsEmpty());
    EXPECT_THAT(second.fx, ElementsAre("VST: MCombMB")) << "the active take";
    EXPECT_THAT(takeC.fx, ElementsAre("VST: MCombMB"));
    EXPECT_THAT(unselected.takes[0]->fx, IsEmpty());
    // One window for each of the two takes that got the FX.
    EXPECT_EQ(host.model->fxWindows.size(), 2u);

    // The items stay selected while the focus moves to the tracks. The takes must still hold a
    // single MCombMB afterwards, which shows that the selected items were ignored.
    host.model->envelopes.cursorContext = 0;
    a.selected = c.selected = true;
    host.runAction("VX_addMComb");
    EXPECT_THAT(a.fx, ElementsAre("VST: MCombMB"));
    EXPECT_THAT(b.fx, IsEmpty());
    EXPECT_THAT(c.fx, ElementsAre("VST: MCombMB"));
    EXPECT_THAT(second.fx, ElementsAre("VST: MCombMB")) << "takes untouched this time";
}

TEST_F(Fx, NothingSelectedOrNotInstalledStillMakesTheUndoPoint) {
    struct Case {
        const char* name;
        int context;
        bool select;
        const char* undo;
    } cases[] = {
        {"NoSelectedItems", 1, false, "Add TakeFX"},
        {"NoSelectedTracks", 0, false, "Add TrackFX"},
        {"NotInstalledOnATake", 1, true, "Add TakeFX"},
        {"NotInstalledOnATrack", 0, true, "Add TrackFX"},
    };
    // Takes Tremolator out of the host, so the last two cases have a target but nothing to add.
    // The first two have no target at all.
    host.model->installedFx = {{"VST", "ReaSurroundPan"}};
    sim::Track& t = addTrack("T");
    sim::Item& item = t.addItem(0, 1);
    sim::Take& take = item.addTake();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one project, so the undo list is emptied for each. The chains need no
        // reset because no case may add to them.
        project().undo.clear();
        host.model->envelopes.cursorContext = c.context;
        t.selected = item.selected = c.select;
        host.runAction("VX_addTREMOLATOR");
        EXPECT_THAT(t.fx, IsEmpty());
        EXPECT_THAT(take.fx, IsEmpty());
        EXPECT_THAT(host.model->fxWindows, IsEmpty());
        ASSERT_EQ(project().undo.size(), 1u);
        EXPECT_EQ(project().undo[0].name, c.undo);
    }
}

// Each of the host's optional FX functions and the focus query, withheld at load.
class FxWithout : public Fx, public ::testing::WithParamInterface<const char*> {
    void prepareHost() override {
        // Removes one function, named by the parameter, before the plug-in loads.
        host.withheld.insert(GetParam());
    }
};

TEST_P(FxWithout, DoesNothingAtAll) {
    host.model->envelopes.cursorContext = 1;
    sim::Track& t = addTrack("T");
    t.selected = true;
    sim::Item& item = t.addItem(0, 1);
    sim::Take& take = item.addTake();
    item.selected = true;
    // Both contexts run whichever function is missing, so the actions are all or nothing: without
    // TakeFX_SetOpen, for example, adding to a track does nothing either.
    for (int context : {0, 1}) {
        host.model->envelopes.cursorContext = context;
        host.runAction("VX_addTREMOLATOR");
    }
    EXPECT_THAT(t.fx, IsEmpty());
    EXPECT_THAT(take.fx, IsEmpty());
    EXPECT_THAT(callsTo("Undo_BeginBlock"), IsEmpty()) << "no undo block opened";
    EXPECT_THAT(project().undo, IsEmpty());
    // The selection is not even counted, so the test for missing functions comes before any other
    // work.
    EXPECT_THAT(callsTo("CountSelectedMediaItems"), IsEmpty());
    EXPECT_EQ(host.console, "");
}

INSTANTIATE_TEST_SUITE_P(Names, FxWithout,
                         ::testing::Values("GetCursorContext2", "TrackFX_AddByName",
                                           "TrackFX_SetOpen", "TakeFX_AddByName", "TakeFX_SetOpen"),
                         [](const auto& info) { return cases::name(info.param); });

// A host that reports ReaSurroundPan at an index no insert position can name.
class FxHugeIndex : public Fx {
    // Stands in for the host's function. ReaSurroundPan is reported at INT_MAX, and -1000 minus
    // that is below the smallest int, so no insert argument exists. All other names are reported
    // as not found.
    static int add(MediaItem_Take*, const char* name, int) {
        ++calls;
        return std::strcmp(name, "ReaSurroundPan") == 0 ? INT_MAX : -1;
    }
    void prepareHost() override {
        // The counter is static and outlives a single test, so it starts again from zero here.
        calls = 0;
        // The static_cast makes the compiler check add() against the plug-in's own function type;
        // the cast to void* that follows would accept any signature.
        host.impls["TakeFX_AddByName"] =
            reinterpret_cast<void*>(static_cast<reaper::fn::TakeFX_AddByName>(&add));
    }

  public:
    static inline int calls = 0;
};

TEST_F(FxHugeIndex, SurroundPanBeyondAnyInsertPositionLeavesTheTakeAlone) {
    sim::Item& item = addTrack("T").addItem(0, 1);
    item.addTake();
    item.selected = true;
    host.runAction("VX_addTREMOLATOR");
    // A second call would be the look-up or the insert of Tremolator. The action gives up on the
    // take before either, yet still leaves its undo point.
    EXPECT_EQ(calls, 1) << "only the look-up of ReaSurroundPan";
    ASSERT_EQ(project().undo.size(), 1u);
}

} // namespace
