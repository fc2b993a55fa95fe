// The command hook and toggle callback of the built plug-in, driven as REAPER drives them.
#include "sim_test.hpp"

#include <cstdlib>
#include <gmock/gmock.h>
#include <set>

namespace {

// Runs the plug-in's actions by id through the simulated host and judges them by the host's call
// log, timer list, toggle states and stored settings. SetUp loads the plug-in, ticks once so that
// the binding timer is gone, and then clears the log, so a test starts with no calls and no timers
// of its own to explain away. Tests that run several actions clear the log again between them.
class Hook : public sim::SimTest {
  protected:
    void SetUp() override {
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
        host.tick(); // the one-shot binding timer disarms itself
        host.calls.clear();
    }
    std::vector<std::string> callsWithArgs() const {
        std::vector<std::string> out;
        for (const auto& c : host.calls)
            out.push_back(c.name + "(" + c.args + ")");
        return out;
    }
};

TEST_F(Hook, OneShotBindingTimerRunsOnceAndDisarms) {
    EXPECT_TRUE(host.timers.empty());
    // The newest registration is the removal itself, so nothing was registered after the timer
    // went.
    EXPECT_EQ(host.registrations.back().key, "-timer");
}

TEST_F(Hook, ForeignCommandIsNotTaken) {
    for (int command : {0, 1, 40001, 65535, -5}) {
        EXPECT_FALSE(host.runCommand(command));
        // -1 is the answer for a command the plug-in does not own, and further down also for an
        // action with no on/off state; real toggles answer 0 or 1.
        EXPECT_EQ(host.toggleState(command), -1);
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(Hook, PlainActionRunsBetweenTheRefreshGuards) {
    // Whatever the handler asks of the host happens inside the guards.
    for (const char* id : {"VX_NUDGEVOLUP", "VX_ABOUT"}) {
        SCOPED_TRACE(id);
        host.calls.clear();
        EXPECT_TRUE(host.runAction(id));
        const auto calls = callsWithArgs();
        // Both guards and the timeline update make three calls at least. Stopping here also keeps
        // calls.size() - 2 from wrapping round on a short list.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), "PreventUIRefresh(1)");
        EXPECT_EQ(calls[calls.size() - 2], "UpdateTimeline()");
        EXPECT_EQ(calls.back(), "PreventUIRefresh(-1)");
        EXPECT_EQ(host.toggleState(id), -1);
    }
}

TEST_F(Hook, PlainToggleFlipsSavesAndRunsItsHandler) {
    const char* on[] = {"SetExtState(\"Vostrel\", \"VX_HOVERMODE\", \"on\", true)",
                        "PreventUIRefresh(1)", "UpdateTimeline()", "PreventUIRefresh(-1)"};
    EXPECT_TRUE(host.runAction("VX_HOVERMODE"));
    // The match is exact and ordered: the new state is saved before the first guard, and this
    // handler adds no host call of its own.
    EXPECT_THAT(callsWithArgs(), ::testing::ElementsAreArray(on));
    EXPECT_EQ(host.toggleState("VX_HOVERMODE"), 1);
    EXPECT_EQ(*host.ext("Vostrel", "VX_HOVERMODE"), "on");

    host.calls.clear();
    EXPECT_TRUE(host.runAction("VX_HOVERMODE"));
    EXPECT_EQ(callsWithArgs().front(), "SetExtState(\"Vostrel\", \"VX_HOVERMODE\", \"off\", true)");
    EXPECT_EQ(host.calls.size(), 4u);
    EXPECT_EQ(host.toggleState("VX_HOVERMODE"), 0);
    EXPECT_EQ(*host.ext("Vostrel", "VX_HOVERMODE"), "off");
}

TEST_F(Hook, BackgroundToggleStartsAndStopsItsTimerWithoutRunningIt) {
    for (const char* id : {"VX_LINKPLAYEDIT", "VX_AUTOSPLITRAZOR", "VX_AUTOSHOWLASTTOUCHED"}) {
        SCOPED_TRACE(id);
        host.calls.clear();
        EXPECT_TRUE(host.runAction(id));
        // Just the save and the timer registration, with no refresh guards: switching a background
        // toggle does not go through the path a plain one takes.
        ASSERT_EQ(host.calls.size(), 2u);
        EXPECT_EQ(callsWithArgs()[0],
                  std::string("SetExtState(\"Vostrel\", \"") + id + "\", \"on\", true)");
        EXPECT_EQ(callsWithArgs()[1], "plugin_register(\"timer\")");
        ASSERT_EQ(host.timers.size(), 1u);
        EXPECT_EQ(host.toggleState(id), 1);
        // The address is read from the timer list because the test has no name for the routine. It
        // must still be registered once after three ticks, unlike the binding timer.
        const TimerFn routine = host.timers.front();
        host.tick(3);
        EXPECT_EQ(host.timerCount(routine), 1);

        host.calls.clear();
        EXPECT_TRUE(host.runAction(id));
        EXPECT_EQ(callsWithArgs()[1], "plugin_register(\"-timer\")");
        EXPECT_TRUE(host.timers.empty());
        EXPECT_EQ(host.toggleState(id), 0);
        EXPECT_EQ(*host.ext("Vostrel", id), "off");
    }
}

TEST_F(Hook, EachBackgroundToggleHasItsOwnRoutine) {
    for (const char* id :
         {"VX_LINKRAZOR2FOLDER", "VX_LINKRAZORITEMS", "VX_LINKPLAYEDIT", "VX_EDITINSERTION",
          "VX_LINKEDITANDMOUSE", "VX_LINKTRACKEDIT", "VX_LINKCURSORTOSELECTION",
          "VX_LINKRAZOR2TIMESEL", "VX_AUTOSHOWLASTTOUCHED"})
        host.runAction(id);
    // Two ids sharing one routine would leave the set smaller than the list, for instance 8
    // against 9.
    std::set<TimerFn> distinct(host.timers.begin(), host.timers.end());
    EXPECT_EQ(host.timers.size(), 9u);
    EXPECT_EQ(distinct.size(), 9u);
}

TEST_F(Hook, TogglesPersistAcrossARestart) {
    host.runAction("VX_HOVERMODE");     // plain toggle on
    host.runAction("VX_LINKTRACKEDIT"); // background toggle on
    host.runAction("VX_TAB2FADE");      // on, then off again
    host.runAction("VX_TAB2FADE");
    host.restart();
    ASSERT_EQ(host.load(), 1);
    EXPECT_EQ(host.toggleState("VX_HOVERMODE"), 1);
    EXPECT_EQ(host.toggleState("VX_LINKTRACKEDIT"), 1);
    EXPECT_EQ(host.toggleState("VX_TAB2FADE"), 0);
    EXPECT_EQ(host.timers.size(), 2u); // binding timer + the restored link routine
    host.tick();
    EXPECT_EQ(host.timers.size(), 1u);
    // flipping a restored background toggle stops the routine it started at load
    host.runAction("VX_LINKTRACKEDIT");
    EXPECT_TRUE(host.timers.empty());
}

TEST_F(Hook, MainOnCommandOfOurOwnCommandReentersTheHook) {
    // The table holds untyped pointers, so the cast must match the real signature of
    // Main_OnCommand.
    auto fn = reinterpret_cast<void (*)(int, int)>(host.impls.at("Main_OnCommand"));
    fn(host.commandFor("VX_HOVERMODE"), 0);
    EXPECT_EQ(host.toggleState("VX_HOVERMODE"), 1);
    EXPECT_TRUE(host.commandRuns.empty()); // not run as a built-in
}

} // namespace
