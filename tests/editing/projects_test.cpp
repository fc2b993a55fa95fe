// Saving every modified tab, half-speed playback and closing all projects, through the built
// plug-in.
#include "case_name.hpp"
#include "editing.hpp"
#include "fns.hpp"

#include <algorithm>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

namespace {

using editing::Editing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A file that can't be opened gives the empty string, so a HasSubstr check on the result fails
// instead of the test crashing.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---- saving every modified tab

struct SaveCase {
    const char* name;
    // The length also sets how many tabs the test opens.
    std::vector<bool> dirty; // per tab
    int current;             // the tab current before and after
};

const SaveCase kSaveCases[] = {
    {"OnlyTheSecondOfTwoModified", {false, true}, 0},
    {"NoneModified", {false, false}, 0},
    {"AllModifiedWithTheLastCurrent", {true, true, true}, 2},
    {"FirstAndThirdModifiedWithTheMiddleCurrent", {true, false, true}, 1},
    {"OneTab", {true}, 0},
};

class SaveAllDirty : public Editing, public ::testing::WithParamInterface<SaveCase> {
  protected:
    sim::ScratchDir dir;
};

TEST_P(SaveAllDirty, SavesExactlyTheModifiedTabsAndComesBack) {
    const SaveCase& c = GetParam();
    // Tabs after the first have no path of their own, so the model needs a folder for their files.
    // The test later reads the chosen path back from each tab.
    host.model->tabs.saveFolder = dir.path("");
    // The fixture's own project serves as the first tab, so a one-tab case adds none.
    std::vector<sim::Project*> tabs = {&project()};
    while (tabs.size() < c.dirty.size())
        tabs.push_back(&host.model->addProject());
    for (size_t i = 0; i < tabs.size(); ++i) {
        tabs[i]->addTrack("Track of tab " + std::to_string(i + 1)).addItem(1.5, 2);
        // Set after the track and item are added, so the flag holds the case's value whatever
        // those additions did to it.
        tabs[i]->dirty = c.dirty[i];
    }
    tabs[0]->tab.path = dir.path("first.RPP"); // saved before; the others never were
    host.model->current = tabs[static_cast<size_t>(c.current)];

    host.runAction("VX_SAVEALLDIRTY");

    EXPECT_EQ(host.model->current, tabs[static_cast<size_t>(c.current)]);
    // Exactly one selection is expected, even when nothing is modified: the tabs are not selected
    // one by one in order to save them.
    EXPECT_THAT(callsTo("SelectProjectInstance"),
                ElementsAre(sim::argsOf(tabs[static_cast<size_t>(c.current)]->handle())))
        << "the tab current at the start is selected again";
    size_t saved = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE("tab " + std::to_string(i + 1));
        const sim::Project& t = *tabs[i];
        EXPECT_FALSE(t.dirty);
        EXPECT_EQ(t.tab.saves, c.dirty[i] ? 1 : 0);
        EXPECT_THAT(t.undo, IsEmpty()) << "no undo point";
        if (!c.dirty[i]) {
            // The first tab was given a path above, so only the later clean tabs can show that no
            // file was made for them.
            if (i > 0) {
                EXPECT_EQ(t.tab.path, "") << "a clean tab gets no file";
            }
            continue;
        }
        ++saved;
        // Each tab's track has its own name, so this catches a save that writes the current tab's
        // contents into another tab's file.
        EXPECT_THAT(fileText(t.tab.path),
                    HasSubstr("NAME \"Track of tab " + std::to_string(i + 1)));
    }
    EXPECT_EQ(callsTo("Main_SaveProject").size(), saved);
    // Back at zero, each hold on the screen refresh has been released.
    EXPECT_EQ(host.uiRefreshDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveAllDirty, ::testing::ValuesIn(kSaveCases), cases::ByName());

TEST_F(Editing, SaveAllDirtyWritesTheTabsCurrentContents) {
    // A second save of the same tab replaces its file with what the tab holds now.
    sim::ScratchDir dir;
    project().tab.path = dir.path("p.RPP");
    sim::Track& t = addTrack("Dialog");
    t.addItem(0, 1);
    project().dirty = true;
    host.runAction("VX_SAVEALLDIRTY");
    t.name = "Music";
    // The first save cleared the flag, so it is set again; otherwise the second run would skip
    // this tab and leave the old name in the file.
    project().dirty = true;
    host.runAction("VX_SAVEALLDIRTY");
    const std::string text = fileText(dir.path("p.RPP"));
    EXPECT_THAT(text, HasSubstr("NAME \"Music\""));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("Dialog")));
    EXPECT_EQ(project().tab.saves, 2);
}

// ---- half-speed playback

class HalfSpeed : public Editing {
  protected:
    double rate() {
        return project().tab.playRate;
    }
    int timers() const {
        return static_cast<int>(host.timers.size());
    }
    // Adds to the names already withheld, so a caller that loops over cases has to clear the set
    // first. The fresh host comes last, so that the plug-in starts with the names missing.
    void loadWithout(std::initializer_list<const char*> names) {
        for (const char* n : names)
            host.withheld.insert(n);
        freshHost();
    }
    // Counts how often the plug-in asked the host for a function by name, which tells a kept
    // pointer from a repeated look-up.
    int lookupsOf(const std::string& name) const {
        return static_cast<int>(std::count(host.lookups.begin(), host.lookups.end(), name));
    }
};

TEST_F(HalfSpeed, RestartsAtHalfRateOnceAndRestoresTheRateWhenStopped) {
    project().playState = 1;
    project().cursor = 4.0;
    // Timers are compared with this count, so the test does not depend on how many the plug-in
    // registers at start-up.
    const int before = timers();

    host.runAction("VX_HalfSpeedPlayback");
    EXPECT_EQ(rate(), 0.5);
    EXPECT_EQ(project().playState, 1);
    // Playback begins again from the edit cursor, set to 4.0 above.
    EXPECT_EQ(project().playPosition, 4.0) << "playback restarted";
    const auto names = host.callNames();
    const auto set = std::find(names.begin(), names.end(), "SNM_SetDoubleConfigVar");
    ASSERT_NE(set, names.end());
    EXPECT_THAT(callsTo("SNM_SetDoubleConfigVar"), ElementsAre("\"playrate\", 0.5"));
    // The two calls straight after the setter have to be the stop and the play, in that order,
    // with nothing between them.
    EXPECT_THAT(std::vector<std::string>(set + 1, set + 3),
                ElementsAre("CSurf_OnStop", "CSurf_OnPlay"))
        << "the new rate is set before playback restarts";
    EXPECT_EQ(timers(), before + 1);
    EXPECT_EQ(lookupsOf("SNM_GetDoubleConfigVar"), 1) << "found at start-up: not asked again";
    ASSERT_EQ(project().undo.size(), 1u);
    // The action does make an undo point, but with an empty name and no state flags.
    EXPECT_EQ(project().undo[0].name, "");
    EXPECT_EQ(project().undo[0].flags, 0);

    host.tick(3); // still playing
    EXPECT_EQ(rate(), 0.5);
    EXPECT_EQ(timers(), before + 1);

    // Pressed again during the run: only its undo block.
    clearLogs();
    host.runAction("VX_HalfSpeedPlayback");
    EXPECT_THAT(callsTo("SNM_SetDoubleConfigVar"), IsEmpty());
    EXPECT_THAT(callsTo("CSurf_OnPlay"), IsEmpty());
    EXPECT_EQ(timers(), before + 1);
    EXPECT_EQ(project().undo.size(), 2u);

    // The state is written straight into the model, with no action run, so the rate can only come
    // back through the timer on the next tick.
    project().playState = 0; // the user stops
    host.tick();
    EXPECT_EQ(rate(), 1.0);
    EXPECT_EQ(timers(), before) << "the timer removed itself";
    // With its timer gone, a further tick has nothing left to restore.
    host.tick();
    EXPECT_EQ(rate(), 1.0);

    // Idle again: the next press starts a new run.
    host.runAction("VX_HalfSpeedPlayback");
    EXPECT_EQ(rate(), 0.5);
    EXPECT_EQ(timers(), before + 1);
}

TEST_F(HalfSpeed, FromStoppedItStartsPlaybackAndRestoresTheRateItFound) {
    // A rate other than 1.0 shows that the action remembers what it found: a restore to a fixed
    // 1.0 would fail at the end.
    project().tab.playRate = 1.5;
    host.runAction("VX_HalfSpeedPlayback");
    EXPECT_EQ(project().playState, 1);
    EXPECT_EQ(rate(), 0.5);
    // Paused and recording still count as running; only a full stop restores.
    for (int state : {2, 5, 4}) {
        project().playState = state;
        host.tick();
        EXPECT_EQ(rate(), 0.5) << "play state " << state;
    }
    project().playState = 0;
    host.tick();
    EXPECT_EQ(rate(), 1.5);
}

// The getter is what decides on the message. With only the setter missing the action stays silent,
// yet it still leaves rate and playback alone.
TEST_F(HalfSpeed, WithoutSwsItSaysSoOnlyWhenTheGetterIsMissing) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> withheld;
        const char* console;
    } cases[] = {
        {"NoSws",
         {"SNM_GetDoubleConfigVar", "SNM_SetDoubleConfigVar"},
         "HalfSpeedPlayback requires SWS extension\n"},
        {"NoGetter", {"SNM_GetDoubleConfigVar"}, "HalfSpeedPlayback requires SWS extension\n"},
        {"NoSetter", {"SNM_SetDoubleConfigVar"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // loadWithout adds to the set, so without this the last case would still lack the getter
        // from the earlier ones.
        host.withheld.clear();
        loadWithout(c.withheld);
        host.runAction("VX_HalfSpeedPlayback");
        EXPECT_EQ(host.console, c.console);
        EXPECT_EQ(rate(), 1.0);
        EXPECT_EQ(project().playState, 0);
        EXPECT_THAT(callsTo("CSurf_OnPlay"), IsEmpty());
        EXPECT_EQ(timers(), 0) << "no timer registered";
        ASSERT_EQ(project().undo.size(), 1u) << "the undo block is still made";
        EXPECT_EQ(project().undo[0].name, "");
    }
}

TEST_F(HalfSpeed, SwsLoadedAfterUsIsFoundAtFirstUse) {
    loadWithout({"SNM_GetDoubleConfigVar", "SNM_SetDoubleConfigVar"});
    // The look-up at start-up, which found nothing.
    EXPECT_EQ(lookupsOf("SNM_GetDoubleConfigVar"), 1);
    host.withheld.clear(); // SWS has loaded by now
    project().playState = 1;
    host.runAction("VX_HalfSpeedPlayback");
    EXPECT_EQ(host.console, "");
    EXPECT_EQ(rate(), 0.5);
    // The failed look-up is repeated once, when the action first runs.
    EXPECT_EQ(lookupsOf("SNM_GetDoubleConfigVar"), 2);
    EXPECT_EQ(lookupsOf("SNM_SetDoubleConfigVar"), 2);
    project().playState = 0;
    host.tick();
    EXPECT_EQ(rate(), 1.0);
    // The restore on the tick used the setter again without asking the host for it.
    EXPECT_EQ(lookupsOf("SNM_SetDoubleConfigVar"), 2) << "found once, kept";
}

TEST_F(HalfSpeed, SwsStillMissingAtFirstUseIsNotAskedForAgain) {
    loadWithout({"SNM_GetDoubleConfigVar", "SNM_SetDoubleConfigVar"});
    host.runAction("VX_HalfSpeedPlayback");
    EXPECT_EQ(lookupsOf("SNM_GetDoubleConfigVar"), 2);
    // SWS is available from here on, but the one retry was spent on the first use, so the second
    // use prints the message again and leaves the rate at 1.0.
    host.withheld.clear();
    host.runAction("VX_HalfSpeedPlayback");
    EXPECT_EQ(host.console, "HalfSpeedPlayback requires SWS extension\n"
                            "HalfSpeedPlayback requires SWS extension\n");
    EXPECT_EQ(lookupsOf("SNM_GetDoubleConfigVar"), 2) << "one more look-up, not one per use";
    EXPECT_EQ(rate(), 1.0);
}

// ---- closing all projects, the current one last

TEST_F(Editing, CloseCurrentLastClosesTheOthersThenQuits) {
    sim::Project& first = project();
    sim::Project& second = host.model->addProject();
    sim::Project& third = host.model->addProject();
    second.dirty = true;
    // The middle tab is current, so tabs on both sides of it have to be closed. It is also
    // modified, and still stays open.
    host.model->current = &second;
    host.runAction("VX_CLOSECURRENTLAST");
    // The order matters: the other tabs are closed first, and then the quit is asked for while the
    // current tab is still open.
    EXPECT_THAT(commands(), ElementsAre(41922, 40004));
    ASSERT_EQ(host.model->projects.size(), 1u) << "the quit is only asked for";
    EXPECT_EQ(host.model->projects[0].get(), &second);
    EXPECT_EQ(host.model->current, &second);
    ASSERT_EQ(host.model->tabs.closed.size(), 2u);
    // The list of closed tabs keeps the project objects, so their addresses can still be compared
    // after the close.
    EXPECT_EQ(host.model->tabs.closed[0].project.get(), &first);
    EXPECT_EQ(host.model->tabs.closed[1].project.get(), &third);
    // The quit is sent without naming a project.
    EXPECT_EQ(run(40004)->proj, nullptr);
    EXPECT_FALSE(host.model->isLive(&first, sim::Kind::Project));
}

TEST_F(Editing, CloseCurrentLastWithOneTabOnlyQuits) {
    sim::Project& only = project();
    host.runAction("VX_CLOSECURRENTLAST");
    // The same two commands are sent with a single tab; the first then finds nothing to close.
    EXPECT_THAT(commands(), ElementsAre(41922, 40004));
    EXPECT_EQ(host.model->current, &only);
    EXPECT_THAT(host.model->tabs.closed, IsEmpty());
}

} // namespace
