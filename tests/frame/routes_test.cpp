// How commands reach the built plug-in: by key, menu or action list ("hookcommand2" first),
// by Main_OnCommand(Ex) and from a user's custom action ("hookcommand" only), with another
// extension's hooks beside ours; what an action that throws leaves behind; refused ids; and
// Main_OnCommandEx acting on the project it names.
#include "case_name.hpp"
#include "sim_test.hpp"

#include "project.hpp"
#include "reaper/api.hpp"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gmock/gmock.h>
#include <new>
#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

template <typename F> F hostFn(sim::Host& h, const char* name) {
    return reinterpret_cast<F>(h.impls.at(name));
}
int registerWith(sim::Host& h, const char* key, void* what) {
    return hostFn<reaper::fn::plugin_register>(h, "plugin_register")(key, what);
}

// Another extension: its hooks record what they are offered; they take only `owned`.
struct OtherExtension {
    static inline std::vector<std::string> seen;
    static inline int owned = -1;
    static bool hook2(KbdSectionInfo*, int command, int, int, int, HWND) {
        seen.push_back("hookcommand2 " + std::to_string(command));
        return command == owned;
    }
    static bool hook(int command, int) {
        seen.push_back("hookcommand " + std::to_string(command));
        return command == owned;
    }
    static void install(sim::Host& h) {
        seen.clear();
        owned = -1;
        registerWith(h, "hookcommand2", reinterpret_cast<void*>(&hook2));
        registerWith(h, "hookcommand", reinterpret_cast<void*>(&hook));
    }
};

enum class Road { ActionList, MainOnCommand, MainOnCommandEx, CustomAction };

// Runs command on one road; for Main_OnCommandEx the current tab is named by its handle.
void run(sim::Host& h, Road road, int command, int val = 63) {
    switch (road) {
    case Road::ActionList:
        h.runCommand(command, val);
        break;
    case Road::MainOnCommand:
        hostFn<reaper::fn::Main_OnCommand>(h, "Main_OnCommand")(command, 0);
        break;
    case Road::MainOnCommandEx:
        hostFn<reaper::fn::Main_OnCommandEx>(h, "Main_OnCommandEx")(command, 0,
                                                                    h.project().handle());
        break;
    case Road::CustomAction:
        h.runAsCustomAction(command);
        break;
    }
}

int countCalls(const sim::Host& h, const std::string& name, const std::string& args = "") {
    int n = 0;
    for (const sim::Call& c : h.calls)
        n += c.name == name && (args.empty() || c.args == args);
    return n;
}

class Routes : public sim::SimTest {
  protected:
    void SetUp() override {
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
        host.tick(); // the one-shot binding timer disarms itself
        OtherExtension::install(host);
        host.calls.clear();
    }
};

// ---- the sim's routing, with recording hooks only (no plug-in)

struct RoutingCase {
    const char* name;
    Road road;
    int taker; // index of the hook that takes the command, -1 none
    std::vector<std::string> offered;
    bool builtinRuns;
};

void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.name;
}

class SimRouting : public sim::SimTest, public ::testing::WithParamInterface<RoutingCase> {
  protected:
    static inline std::vector<std::string> offered;
    static inline int taker = -1;
    template <int I> static bool hook2(KbdSectionInfo*, int, int, int, int, HWND) {
        offered.push_back("hookcommand2 #" + std::to_string(I));
        return taker == I;
    }
    template <int I> static bool hook(int, int) {
        offered.push_back("hookcommand #" + std::to_string(I));
        return taker == I;
    }
};

TEST_P(SimRouting, EachRoadOffersTheCommandToItsHooksInOrder) {
    const RoutingCase& c = GetParam();
    offered.clear();
    taker = c.taker;
    // Registered interleaved: the order within each kind is what counts.
    registerWith(host, "hookcommand", reinterpret_cast<void*>(&hook<2>));
    registerWith(host, "hookcommand2", reinterpret_cast<void*>(&hook2<0>));
    registerWith(host, "hookcommand", reinterpret_cast<void*>(&hook<3>));
    registerWith(host, "hookcommand2", reinterpret_cast<void*>(&hook2<1>));
    run(host, c.road, 40630);
    EXPECT_THAT(offered, ElementsAreArray(c.offered));
    EXPECT_EQ(host.commandRuns.size(), c.builtinRuns ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimRouting,
    ::testing::Values(
        RoutingCase{"ActionListNoneTakes",
                    Road::ActionList,
                    -1,
                    {"hookcommand2 #0", "hookcommand2 #1", "hookcommand #2", "hookcommand #3"},
                    false},
        RoutingCase{"ActionListFirstTakes", Road::ActionList, 0, {"hookcommand2 #0"}, false},
        RoutingCase{"ActionListFallbackTakes",
                    Road::ActionList,
                    2,
                    {"hookcommand2 #0", "hookcommand2 #1", "hookcommand #2"},
                    false},
        RoutingCase{"MainOnCommandNoneTakes",
                    Road::MainOnCommand,
                    -1,
                    {"hookcommand #2", "hookcommand #3"},
                    true},
        RoutingCase{"MainOnCommandSkipsHookcommand2",
                    Road::MainOnCommand,
                    0,
                    {"hookcommand #2", "hookcommand #3"},
                    true},
        RoutingCase{"MainOnCommandTaken",
                    Road::MainOnCommand,
                    3,
                    {"hookcommand #2", "hookcommand #3"},
                    false},
        RoutingCase{"MainOnCommandExTaken", Road::MainOnCommandEx, 2, {"hookcommand #2"}, false},
        RoutingCase{"CustomActionNoneTakes",
                    Road::CustomAction,
                    1,
                    {"hookcommand #2", "hookcommand #3"},
                    true},
        RoutingCase{"CustomActionTaken", Road::CustomAction, 2, {"hookcommand #2"}, false}),
    cases::ByName());

// ---- the plug-in on every road

struct RoadCase {
    const char* name;
    Road road;
};

void PrintTo(const RoadCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryRoad : public Routes, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(EveryRoad, RunsOurActionExactlyOnceAndStopsThere) {
    const Road road = GetParam().road;
    run(host, road, host.commandFor("VX_HOVERMODE"));
    EXPECT_EQ(countCalls(host, "SetExtState"), 1);
    EXPECT_EQ(countCalls(host, "PreventUIRefresh", "1"), 1);
    EXPECT_EQ(host.toggleState("VX_HOVERMODE"), 1);

    run(host, road, host.commandFor("VX_LINKPLAYEDIT"));
    EXPECT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(host.toggleState("VX_LINKPLAYEDIT"), 1);

    // Taken by us, so no other hook saw either, and nothing ran as a built-in.
    EXPECT_THAT(OtherExtension::seen, IsEmpty());
    EXPECT_TRUE(host.commandRuns.empty());
}

TEST_P(EveryRoad, ForeignCommandFallsThroughToTheOtherHooks) {
    const Road road = GetParam().road;
    const bool list = road == Road::ActionList;
    for (const int command : {40630, 70001}) {
        SCOPED_TRACE(command);
        OtherExtension::seen.clear();
        run(host, road, command);
        const std::string n = std::to_string(command);
        if (list)
            EXPECT_THAT(OtherExtension::seen, ElementsAre("hookcommand2 " + n, "hookcommand " + n));
        else
            EXPECT_THAT(OtherExtension::seen, ElementsAre("hookcommand " + n));
    }
    EXPECT_EQ(countCalls(host, "SetExtState") + countCalls(host, "PreventUIRefresh"), 0);
    // The other extension takes its own command; nothing of ours ran for it either.
    OtherExtension::owned = 70001;
    OtherExtension::seen.clear();
    host.calls.clear();
    run(host, road, 70001);
    EXPECT_EQ(OtherExtension::seen.size(), 1u);
    const bool viaMain = road == Road::MainOnCommand || road == Road::MainOnCommandEx;
    EXPECT_EQ(host.calls.size(), viaMain ? 1u : 0u); // the Main_OnCommand(Ex) call itself
}

INSTANTIATE_TEST_SUITE_P(Roads, EveryRoad,
                         ::testing::Values(RoadCase{"ActionList", Road::ActionList},
                                           RoadCase{"MainOnCommand", Road::MainOnCommand},
                                           RoadCase{"MainOnCommandEx", Road::MainOnCommandEx},
                                           RoadCase{"CustomAction", Road::CustomAction}),
                         cases::ByName());

TEST_F(Routes, TheFallbackRoadsHandTheHandlerValue63) {
    // The relative volume nudge goes up only above 63: after a run with 127, a fallback run
    // that kept the old value would go up again.
    host.setExt("Vostrel", "VolumeNudge", "1");
    sim::Item& item = host.project().addTrack("T").addItem(0.0, 1.0);
    item.selected = true;
    const auto db = [&] { return 20.0 * std::log10(item.vol); };
    const int mouse = host.commandFor("VX_NUDGEVOLMOUSE");
    run(host, Road::ActionList, mouse, 127);
    EXPECT_NEAR(db(), 1.0, 1e-9);
    for (const Road road : {Road::MainOnCommand, Road::CustomAction}) {
        run(host, Road::ActionList, mouse, 127);
        run(host, road, mouse);
        EXPECT_NEAR(db(), 1.0, 1e-9);
    }
}

// ---- an exception that reaches an action's guard

// Host functions the plug-in fetched at load, made to throw once when armed.
struct Thrower {
    static inline std::function<void()> armed;
    static inline void* realHasExtState = nullptr;
    static inline void* realGetPlayState = nullptr;
    static void fire() {
        if (auto t = std::exchange(armed, nullptr)) t();
    }
    static bool hasExtState(const char* section, const char* key) {
        fire();
        return reinterpret_cast<reaper::fn::HasExtState>(realHasExtState)(section, key);
    }
    static int getPlayState() {
        fire();
        return reinterpret_cast<reaper::fn::GetPlayState>(realGetPlayState)();
    }
    static void install(sim::Host& h) {
        armed = nullptr;
        realHasExtState = h.impls.at("HasExtState");
        realGetPlayState = h.impls.at("GetPlayState");
        h.impls["HasExtState"] = reinterpret_cast<void*>(&hasExtState);
        h.impls["GetPlayState"] = reinterpret_cast<void*>(&getPlayState);
    }
};

struct ThrowCase {
    const char* name;
    std::function<void()> exception;
    Road road;
    const char* reason;
};

void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.name;
}

class ThrowingHandler : public Routes, public ::testing::WithParamInterface<ThrowCase> {
  protected:
    void SetUp() override {
        Thrower::install(host);
        Routes::SetUp();
    }
    // The one failure the sim recorded for the guard's line, cleared: it is expected here.
    void expectStopped(const std::string& id) {
        const std::string line = "Vostrel: action " + id + " failed (" + GetParam().reason + ")";
        EXPECT_EQ(host.console, line + "\n");
        EXPECT_THAT(host.failures, ElementsAre("an exception stopped an action: " + line));
        host.failures.clear();
        host.console.clear();
    }
};

TEST_P(ThrowingHandler, PlainActionStopsWithOneLineAndNothingReachesTheHost) {
    sim::Item& item = host.project().addTrack("T").addItem(0.0, 1.0);
    item.selected = true;
    Thrower::armed = GetParam().exception; // the volume step's ExtState read throws
    EXPECT_NO_THROW(run(host, GetParam().road, host.commandFor("VX_NUDGEVOLUP")));
    expectStopped("VX_NUDGEVOLUP");
    EXPECT_EQ(item.vol, 1.0);
    // Taken by us all the same, so the fallback and the other hooks did not run it again;
    // the refresh guards closed (the sim checks the balance after the run).
    EXPECT_THAT(OtherExtension::seen, IsEmpty());
    EXPECT_EQ(countCalls(host, "PreventUIRefresh", "1"), 1);
    EXPECT_EQ(countCalls(host, "PreventUIRefresh", "-1"), 1);
    // The next run is a normal one.
    run(host, GetParam().road, host.commandFor("VX_NUDGEVOLUP"));
    EXPECT_NEAR(20.0 * std::log10(item.vol), 3.0, 1e-9);
    EXPECT_THAT(host.console, IsEmpty());
}

TEST_P(ThrowingHandler, BackgroundRoutineStopsForOneTickOnly) {
    ASSERT_TRUE(host.runAction("VX_EDITINSERTION"));
    const TimerFn routine = host.timers.front();
    Thrower::armed = GetParam().exception; // the routine's play-state read throws
    EXPECT_NO_THROW(host.tick());
    expectStopped("VX_EDITINSERTION");
    EXPECT_EQ(host.timerCount(routine), 1);
    host.calls.clear();
    host.tick();
    EXPECT_EQ(countCalls(host, "GetPlayState"), 1);
    EXPECT_THAT(host.console, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThrowingHandler,
    ::testing::Values(ThrowCase{"RuntimeErrorFromTheActionList",
                                [] { throw std::runtime_error("boom"); }, Road::ActionList,
                                "unexpected error"},
                      ThrowCase{"NonStandardExceptionFromMainOnCommand", [] { throw 7; },
                                Road::MainOnCommand, "unexpected error"},
                      ThrowCase{"OutOfMemoryFromACustomAction", [] { throw std::bad_alloc(); },
                                Road::CustomAction, "out of memory"}),
    cases::ByName());

// ---- refused registrations

TEST(SimRegistration, ADuplicateIdIsRefused) {
    sim::Host host;
    custom_action_register_t one{0, "X_ONE", "One", nullptr};
    custom_action_register_t two{0, "X_TWO", "Two", nullptr};
    const int first = registerWith(host, "custom_action", &one);
    EXPECT_NE(first, 0);
    EXPECT_EQ(registerWith(host, "custom_action", &one), 0);
    EXPECT_EQ(registerWith(host, "custom_action", &two), first + 1);
    EXPECT_EQ(host.commandFor("X_ONE"), first); // the first registration keeps its number
    EXPECT_EQ(host.actions.size(), 2u);
    EXPECT_THAT(host.failures, IsEmpty());
}

class Refused : public sim::SimTest {
  protected:
    void SetUp() override {
        unsetenv("USER");
    }
    // Nothing of ours ran: no toggle saved, no refresh guard opened.
    void expectNothingRan() {
        EXPECT_EQ(countCalls(host, "SetExtState"), 0);
        EXPECT_EQ(countCalls(host, "PreventUIRefresh"), 0);
        EXPECT_EQ(countCalls(host, "plugin_register"), 0);
    }
};

TEST_F(Refused, IdsTakenByAnotherExtensionLeaveCommandZeroInert) {
    custom_action_register_t hover{0, "VX_HOVERMODE", "Someone else's", nullptr};
    custom_action_register_t link{0, "VX_LINKPLAYEDIT", "Someone else's", nullptr};
    const int theirs = registerWith(host, "custom_action", &hover);
    registerWith(host, "custom_action", &link);
    host.setExt("Vostrel", "VX_LINKPLAYEDIT", "on");
    ASSERT_EQ(host.load(), 1);
    EXPECT_EQ(host.actions.size(), 134u); // their two and our other 132
    EXPECT_EQ(host.commandFor("VX_HOVERMODE"), theirs);
    // Our refused background toggle starts no routine: only the binding timer is armed.
    EXPECT_EQ(host.timers.size(), 1u);
    host.tick();
    host.calls.clear();

    // Their number is not ours; 0 (what we were given) runs nothing on any road.
    EXPECT_FALSE(host.runCommand(theirs));
    for (const Road road :
         {Road::ActionList, Road::MainOnCommand, Road::MainOnCommandEx, Road::CustomAction})
        run(host, road, 0);
    expectNothingRan();
    // Everything else works as before.
    EXPECT_TRUE(host.runAction("VX_TAB2FADE"));
    EXPECT_EQ(host.toggleState("VX_TAB2FADE"), 1);
}

TEST_F(Refused, ASecondCopyOfThePlugInNeverRunsAnythingTwice) {
    host.setExt("Vostrel", "VX_LINKPLAYEDIT", "on");
    ASSERT_EQ(host.load(), 1);
    ASSERT_EQ(host.load(), 1); // every id of the second copy is refused
    EXPECT_EQ(host.actions.size(), 134u);
    // The two binding timers and the first copy's link routine.
    EXPECT_EQ(host.timers.size(), 3u);
    host.tick();
    EXPECT_EQ(host.timers.size(), 1u);

    host.calls.clear();
    for (const Road road : {Road::ActionList, Road::MainOnCommand, Road::CustomAction})
        run(host, road, host.commandFor("VX_HOVERMODE"));
    EXPECT_EQ(countCalls(host, "SetExtState"), 3);
    EXPECT_EQ(host.toggleState("VX_HOVERMODE"), 1); // three flips from off
    host.calls.clear();
    run(host, Road::MainOnCommand, 0);
    expectNothingRan();
}

// ---- Main_OnCommandEx and its project

TEST(SimProjects, MainOnCommandExActsOnlyOnTheProjectItNames) {
    sim::Host host;
    sim::Project& current = host.project();
    sim::Project& other = host.model->addProject();
    current.timeSelection = {1.0, 2.0};
    other.timeSelection = {5.0, 6.0};
    const auto ex = hostFn<reaper::fn::Main_OnCommandEx>(host, "Main_OnCommandEx");
    const auto plain = hostFn<reaper::fn::Main_OnCommand>(host, "Main_OnCommand");

    ex(40630, 0, other.handle()); // edit cursor to the time selection's start
    EXPECT_EQ(other.cursor, 5.0);
    EXPECT_EQ(current.cursor, 0.0);
    ASSERT_EQ(host.commandRuns.size(), 1u);
    EXPECT_EQ(host.commandRuns[0].proj, other.handle());
    EXPECT_EQ(host.commandRuns[0].timeStart, 5.0); // the snapshot is of that project

    ex(40630, 0, nullptr); // null: the current tab
    EXPECT_EQ(current.cursor, 1.0);
    plain(40631, 0);
    EXPECT_EQ(current.cursor, 2.0);
    EXPECT_EQ(other.cursor, 5.0);
    EXPECT_THAT(host.failures, IsEmpty());

    // A handle that is no project fails the test and runs nothing.
    int notAProject = 0;
    ex(40631, 0, reinterpret_cast<ReaProject*>(&notAProject));
    EXPECT_THAT(host.failures,
                ElementsAre("Main_OnCommandEx: a deleted or foreign project handle"));
    host.failures.clear();
    EXPECT_EQ(host.commandRuns.size(), 3u);
    EXPECT_EQ(other.cursor, 5.0);
    EXPECT_EQ(current.cursor, 2.0);
}

} // namespace
