// The simulated host's tabs, playback start, SWS configuration functions and take FX chains,
// called as the plug-in calls them: the checks that catch a plug-in's mistakes must work.
#include "project.hpp"
#include "reaper/api.hpp"
#include "sim_test.hpp"

#include <filesystem>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// HOST takes the function's API name, looks up its implementation in host.impls by the name as
// text, and casts it to the type of the same name in reaper::fn. It needs a host in scope, so it
// works only inside fixture members and test bodies.
#define HOST(name) reinterpret_cast<reaper::fn::name>(host.impls.at(#name))

class SimTabs : public sim::SimTest {
  protected:
    // Copies the logged failures and empties the log, so each check sees only what was logged
    // since the one before it.
    std::vector<std::string> takeFailures() {
        auto f = host.failures;
        host.failures.clear();
        return f;
    }
};

TEST_F(SimTabs, EnumProjectsListsTabsAndCutsThePathToTheBuffer) {
    sim::Project& a = host.project();
    sim::Project& b = host.model->addProject();
    b.tab.path = "/tmp/some/where/b.RPP";
    // With b current, index -1 must give b, while 0 and 1 follow the order of the tabs. Index 2 is
    // past the end and -2 has no meaning, so both give null.
    host.model->current = &b;
    EXPECT_EQ(HOST(EnumProjects)(-1, nullptr, 0), b.handle());
    EXPECT_EQ(HOST(EnumProjects)(0, nullptr, 0), a.handle());
    EXPECT_EQ(HOST(EnumProjects)(1, nullptr, 0), b.handle());
    EXPECT_EQ(HOST(EnumProjects)(2, nullptr, 0), nullptr);
    EXPECT_EQ(HOST(EnumProjects)(-2, nullptr, 0), nullptr);
    // The buffer has 8 bytes but the call is told 6: five characters of the path and the
    // terminator fill bytes 0 to 5, so byte 6 must still hold the 'x'.
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    HOST(EnumProjects)(1, buf, 6);
    EXPECT_STREQ(buf, "/tmp/");
    EXPECT_EQ(buf[6], 'x') << "nothing past the size given";
    char full[64];
    HOST(EnumProjects)(0, full, sizeof full);
    EXPECT_STREQ(full, "") << "never saved";
}

TEST_F(SimTabs, SaveWritesTheFileClearsDirtyAndNeedsAFolderWhenNeverSaved) {
    sim::ScratchDir dir;
    sim::Project& p = host.project();
    p.addTrack("Voice").addItem(2, 3);
    p.dirty = true;
    // The project has no path yet and no folder is set, so this save logs a failure and must leave
    // the project dirty.
    HOST(Main_SaveProject)(p.handle(), false);
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("no Tabs::saveFolder")));
    EXPECT_EQ(HOST(IsProjectDirty)(p.handle()), 1);

    host.model->tabs.saveFolder = dir.path("");
    // Taken after the track and item were added, so the later comparison sees only what the save
    // itself does to the count.
    const int count = p.changeCount;
    // A null project stands for the current tab, here p, which gets its first path from the save
    // folder.
    HOST(Main_SaveProject)(nullptr, false);
    EXPECT_EQ(p.tab.path, dir.path("untitled-1.RPP"));
    EXPECT_TRUE(std::filesystem::exists(p.tab.path));
    EXPECT_EQ(HOST(IsProjectDirty)(p.handle()), 0);
    EXPECT_EQ(p.changeCount, count) << "saving is no change";
    // The true asks for save-as, which is logged as a failure even though the project now has a
    // path.
    HOST(Main_SaveProject)(p.handle(), true);
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("save-as dialog")));
}

TEST_F(SimTabs, ClosedTabsHandlesDieAndAnotherTabBecomesCurrent) {
    sim::Project& a = host.project();
    sim::Project& b = host.model->addProject();
    sim::Project& c = host.model->addProject();
    // The track, item and take are made before the close, so that their handles can be tried once
    // their tab is gone.
    sim::Track& t = b.addTrack("T");
    sim::Item& it = t.addItem(0, 1);
    it.addTake();
    host.model->current = &b;
    sim::closeTab(*host.model, b);
    EXPECT_EQ(host.model->current, &c) << "the tab after it";
    // Three uses of dead handles, one each of a track, an item and a project; every one must log
    // exactly one failure.
    HOST(CountTrackMediaItems)(t.handle());
    HOST(GetActiveTake)(it.handle());
    HOST(SelectProjectInstance)(b.handle());
    EXPECT_EQ(takeFailures().size(), 3u);
    // c is now the last tab, so there is none after it and the current tab falls back to a.
    sim::closeTab(*host.model, c);
    EXPECT_EQ(host.model->current, &a) << "the one before the last";
    // Closing the only tab left must put another in its place, so the list holds one project and
    // that one is current.
    sim::closeTab(*host.model, a);
    ASSERT_EQ(host.model->projects.size(), 1u) << "REAPER always shows a tab";
    EXPECT_EQ(host.model->current, host.model->projects[0].get());
    EXPECT_EQ(host.model->tabs.closed.size(), 3u);
}

TEST_F(SimTabs, PlaybackAndTheSwsVariablesAreTheCurrentTabs) {
    sim::Project& a = host.project();
    sim::Project& b = host.model->addProject();
    b.cursor = 3.0;
    // The switch comes before the writes, so a's play rate staying at 1.0 shows that they went to
    // the current tab and not to the first.
    HOST(SelectProjectInstance)(b.handle());
    EXPECT_TRUE(HOST(SNM_SetDoubleConfigVar)("playrate", 0.5));
    EXPECT_TRUE(HOST(SNM_SetDoubleConfigVar)("projpeaksgain", 4.0));
    HOST(CSurf_OnPlay)();
    EXPECT_EQ(b.playState, 1);
    // Playback starts at b's edit cursor, and the position is compared exactly because the
    // simulated host has not moved it on.
    EXPECT_EQ(HOST(GetPlayPosition)(), 3.0);
    EXPECT_EQ(b.tab.playRate, 0.5);
    EXPECT_EQ(a.tab.playRate, 1.0);
    EXPECT_EQ(HOST(SNM_GetDoubleConfigVar)("projpeaksgain", -1.0), 4.0);
    EXPECT_FALSE(b.dirty) << "written behind REAPER's back";
    HOST(CSurf_OnStop)();
    EXPECT_EQ(b.playState, 0);
    // An unknown name gives back the caller's default when read and false when written, and each
    // of the two calls logs a failure of its own.
    EXPECT_EQ(HOST(SNM_GetDoubleConfigVar)("peaksgain", -1.0), -1.0);
    EXPECT_FALSE(HOST(SNM_SetDoubleConfigVar)("peaksgain", 1.0));
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("unknown name: peaksgain"),
                                            HasSubstr("unknown name: peaksgain")));
}

TEST_F(SimTabs, TakeChainsFollowTheTrackRulesAndWindowsNeedARealIndex) {
    host.model->installedFx = {{"VST3", "Tremolator"}, {"VST", "ReaSurroundPan"}};
    sim::Track& t = host.project().addTrack("T");
    sim::Item& it = t.addItem(0, 1);
    sim::Take& take = it.addTake();
    auto add = HOST(TakeFX_AddByName);
    // A last argument of 0 adds nothing, so the empty chain gives -1 although the plug-in is
    // installed. The lower-case name plays no part in that result.
    EXPECT_EQ(add(take.handle(), "tremolator", 0), -1) << "look-up only";
    EXPECT_EQ(add(take.handle(), "ReaSurroundPan", 1), 0);
    // -1000 puts the new FX at the front: Tremolator takes index 0 and ReaSurroundPan moves from 0
    // to 1, which the later calls rely on.
    EXPECT_EQ(add(take.handle(), "VST3: Tremolator", -1000), 0);
    EXPECT_EQ(add(take.handle(), "Tremolator", 1), 0) << "present: recalled";
    // The type prefix must match too: Tremolator is installed and in the chain, but as VST3, so
    // asking for AU finds nothing.
    EXPECT_EQ(add(take.handle(), "AU: Tremolator", 1), -1) << "wrong type";
    EXPECT_EQ(add(take.handle(), "", 1), -1);
    EXPECT_EQ(add(take.handle(), "Missing", -1), -1);
    EXPECT_THAT(take.fx, ElementsAre("VST3: Tremolator", "VST: ReaSurroundPan"));
    EXPECT_THAT(t.fx, IsEmpty());

    // Only this call names an FX that exists. The track's own chain is empty, so its index 0 is
    // refused, and so is -1 on the take; one window and two failures remain.
    HOST(TakeFX_SetOpen)(take.handle(), 1, true);
    HOST(TrackFX_SetOpen)(t.handle(), 0, true);
    HOST(TakeFX_SetOpen)(take.handle(), -1, true);
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("TrackFX_SetOpen of FX 0"),
                                            HasSubstr("TakeFX_SetOpen of FX -1")));
    ASSERT_EQ(host.model->fxWindows.size(), 1u);
    EXPECT_EQ(host.model->fxWindows[0].owner, &take);
    EXPECT_EQ(host.model->fxWindows[0].fx, "VST: ReaSurroundPan");
}

TEST_F(SimTabs, SmartClearCommandsClearWhatTheyName) {
    sim::Project& p = host.project();
    sim::Track& t = p.addTrack("T");
    // Everything the commands can clear is set up first, so each check below shows a change and
    // not a state that was already empty.
    t.setRazor("1 2 \"\"");
    p.timeSelection = {1, 2};
    p.loop = {3, 4};
    host.builtinToggles[41679] = 1;
    auto cmd = HOST(Main_OnCommand);
    cmd(41679, 0);
    EXPECT_EQ(host.builtinToggles[41679], 0);
    cmd(42406, 0);
    EXPECT_EQ(*t.razor, "");
    // This one command clears the time selection and the loop range together.
    cmd(40020, 0);
    EXPECT_FALSE(p.timeSelection.exists());
    EXPECT_FALSE(p.loop.exists());
    EXPECT_EQ(p.tab.saves, 0);
    cmd(40004, 0); // quit: logged, the process goes on
    // The count includes the quit command, which is recorded like the three before it.
    EXPECT_EQ(host.commandRuns.size(), 4u);
}

} // namespace
