// Start-up of the built plug-in in the simulated host: version check, import, registration
// order, the developer gate and toggle restore.
#include "case_name.hpp"
#include "sim_test.hpp"

#include <algorithm>
#include <cstdlib>
#include <gmock/gmock.h>

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Loads the plug-in into the simulated host and compares what the host recorded (look-ups,
// registrations, calls, timers, stderr) with tables read from TSV files. Whatever steers start-up,
// such as USER, the host's version, withheld functions, refused ids or saved ExtState, has to be
// set before host.load(), because the plug-in acts on it during that call. Tests that load several
// times call host.restart() in between. The parameterised fixtures at the end repeat the load for
// different USER values and saved toggle values.
struct ExpectedAction {
    std::string group, id, kind, description;
};

// Keeps the order of the table, since the tests compare by index. Rows of group D are dropped
// unless withDeveloper is set. A row needs at least three columns; a missing fourth becomes an
// empty description.
std::vector<ExpectedAction> expectedActions(bool withDeveloper) {
    std::vector<ExpectedAction> out;
    for (auto& r : sim::readTsv("actions.tsv"))
        if (withDeveloper || r[0] != "D")
            out.push_back({r[0], r[1], r[2], r.size() > 3 ? r[3] : ""});
    return out;
}

// The first column in file order, which is also the order in which the plug-in must ask for the
// functions.
std::vector<std::string> hostFunctionNames() {
    std::vector<std::string> out;
    for (auto& r : sim::readTsv("host_functions.tsv"))
        out.push_back(r[0]);
    return out;
}

std::vector<std::string> keys(const sim::Host& h) {
    std::vector<std::string> out;
    for (auto& r : h.registrations)
        out.push_back(r.key);
    return out;
}

class Startup : public sim::SimTest {
  protected:
    // The developer gate depends on USER, and a value set by an earlier test lasts for the whole
    // process. Unsetting it gives the same action list on every machine.
    void SetUp() override {
        unsetenv("USER");
    }
};

TEST_F(Startup, RegistersEverythingInOrderAndReturnsOne) {
    ASSERT_EQ(host.load(), 1);
    EXPECT_EQ(host.stderrText, "");
    EXPECT_THAT(host.lookups, ElementsAreArray(hostFunctionNames()));

    // hooks, the one-shot binding timer, every action, then the menu hook
    const auto expected = expectedActions(false);
    std::vector<std::string> wantKeys = {"hookcommand2", "hookcommand", "toggleaction", "timer"};
    // One key per action: with 134 actions the whole list is 4 + 134 + 1 = 139 keys.
    wantKeys.insert(wantKeys.end(), expected.size(), "custom_action");
    wantKeys.push_back("hookcustommenu");
    EXPECT_THAT(keys(host), ElementsAreArray(wantKeys));
    // AddExtensionsMainMenu is the entry's last call: only the menu hook's look-ups follow it.
    const auto names = host.callNames();
    const auto menu = std::find(names.begin(), names.end(), "AddExtensionsMainMenu");
    ASSERT_NE(menu, names.end());
    // Each also accepts an empty range, so this limits what may follow the menu call but does not
    // demand a look-up.
    EXPECT_THAT(std::vector<std::string>(menu + 1, names.end()),
                ::testing::Each(std::string("NamedCommandLookup")));

    ASSERT_EQ(host.actions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(host.actions[i].id, expected[i].id);
        // The suffix brings three blanks of its own. The About description ends in a blank, which
        // makes the four checked below.
        EXPECT_EQ(host.actions[i].name, expected[i].description + "   //VX:");
        EXPECT_EQ(host.actions[i].section, 0);
    }
    EXPECT_EQ(host.actions.front().name, "Vostrel: About    //VX:"); // four blanks
    // The loop above would follow a change in the table; these fixed positions and the total would
    // not.
    EXPECT_EQ(host.actions[120].id, "VX_ADDFX");
    EXPECT_EQ(host.actions[121].id, "VX_EXPORTTOPROTOOLS");
    EXPECT_EQ(host.actions.back().id, "VX_MATCHTIMELINEREAPER");
    EXPECT_EQ(host.actions.size(), 134u);
}

TEST_F(Startup, WithNoSavedStateEveryToggleIsOffAndNothingRuns) {
    ASSERT_EQ(host.load(), 1);
    for (const auto& a : expectedActions(false)) {
        SCOPED_TRACE(a.id);
        // The host reports -1 for an action that has no toggle state and 0 for a toggle that is
        // off.
        EXPECT_EQ(host.toggleState(a.id), a.kind == "plain" ? -1 : 0);
    }
    // Only the one-shot binding timer is armed.
    EXPECT_EQ(host.timers.size(), 1u);
    // ExtState is asked only whether a toggle's key exists.
    for (const auto& c : host.calls)
        EXPECT_NE(c.name, "GetExtState");
}

// The version must match exactly, so the next higher one, 0x20F, is refused too. The message
// prints hex without a prefix, but a negative number as -1.
TEST_F(Startup, WrongVersionRegistersNothing) {
    struct Case {
        int version;
        const char* line;
    } cases[] = {
        {0x20F, "expected REAPER API version 20e, got 20f\n"},
        {-1, "expected REAPER API version 20e, got -1\n"},
        {0, "expected REAPER API version 20e, got 0\n"},
        {0x7fffffff, "expected REAPER API version 20e, got 7fffffff\n"},
    };
    for (const Case& c : cases) {
        sim::Host& h = host;
        // The lists below are expected to be empty, so each case needs a host that holds nothing
        // from the one before.
        h.restart();
        h.version = c.version;
        SCOPED_TRACE(c.version);
        EXPECT_EQ(h.load(), 0);
        EXPECT_EQ(h.stderrText, c.line);
        // No look-up at all: the version is checked before the import begins.
        EXPECT_THAT(h.lookups, IsEmpty());
        EXPECT_THAT(h.registrations, IsEmpty());
        EXPECT_THAT(h.calls, IsEmpty());
    }
}

// Load is refused here without a message, unlike a wrong version or a single missing function,
// which each print a line.
TEST_F(Startup, NullLookupFailsSilently) {
    host.nullLookup = true;
    EXPECT_EQ(host.load(), 0);
    EXPECT_EQ(host.stderrText, "");
    EXPECT_THAT(host.registrations, IsEmpty());
}

TEST_F(Startup, MissingRequiredFunctionStopsAtItsName) {
    const auto names = hostFunctionNames();
    for (const char* missing :
         {"InsertMedia", "plugin_register", "GetExtState", "parse_timestr_len"}) {
        SCOPED_TRACE(missing);
        host.restart();
        host.withheld = {missing};
        EXPECT_EQ(host.load(), 0);
        EXPECT_EQ(host.stderrText,
                  std::string("unable to import required API function '") + missing + "'\n");
        // The +1 keeps the missing name itself in the expected range: a name at index 4 means five
        // look-ups, the fifth being the one that failed. Each name tried here must therefore be in
        // the table.
        const auto stop = std::find(names.begin(), names.end(), missing) + 1;
        EXPECT_THAT(host.lookups, ElementsAreArray(names.begin(), stop));
        // The import finishes before the first registration, so a failed one leaves nothing behind
        // in the host.
        EXPECT_THAT(host.registrations, IsEmpty());
    }
}

TEST_F(Startup, MissingOptionalFunctionsStillLoad) {
    const std::vector<std::string> optional = {"GetCursorContext2",
                                               "TrackFX_AddByName",
                                               "TrackFX_SetOpen",
                                               "TakeFX_AddByName",
                                               "TakeFX_SetOpen",
                                               "SNM_GetDoubleConfigVar",
                                               "SNM_SetDoubleConfigVar",
                                               "ShowConsole",
                                               "TrackFX_GetFXName",
                                               "TakeFX_GetFXName",
                                               "BR_GetMouseCursorContext_Position"};
    // Each function is withheld alone first, so that a failure names the one that stopped the
    // load.
    for (const auto& name : optional) {
        SCOPED_TRACE(name);
        host.restart();
        host.withheld = {name};
        EXPECT_EQ(host.load(), 1);
        EXPECT_EQ(host.stderrText, "");
    }
    host.restart();
    host.withheld = {optional.begin(), optional.end()};
    EXPECT_EQ(host.load(), 1);
    // A missing optional function does not end the import, so the look-ups run on to 167 with all
    // eleven withheld.
    EXPECT_EQ(host.lookups.size(), 167u);
}

TEST_F(Startup, UnloadReturnsZeroAndLeavesEverythingRegistered) {
    ASSERT_EQ(host.load(), 1);
    const size_t registered = host.registrations.size();
    const size_t calls = host.calls.size();
    EXPECT_EQ(host.unload(), 0);
    EXPECT_EQ(host.registrations.size(), registered);
    EXPECT_EQ(host.calls.size(), calls); // unload touches nothing
    // The hooks are still registered after unload, so a command still reaches the plug-in and its
    // state must still be usable.
    EXPECT_TRUE(host.runAction("VX_HOVERMODE"));
    EXPECT_EQ(host.toggleState("VX_HOVERMODE"), 1);
}

TEST_F(Startup, RefusedRegistrationIsUsedAsCommandZeroAndStartupGoesOn) {
    host.refusedIds = {"VX_NUDGEVOLUP", "VX_HOVERMODE"};
    ASSERT_EQ(host.load(), 1);
    // Two of the 134 are refused, and the start-up registers the rest.
    EXPECT_EQ(host.actions.size(), 132u);
    // command 0 now maps the later of the two (a toggle, restored as off)
    EXPECT_EQ(host.toggleState(0), 0);
}

// The login is known only from the build, so a case carries a function that derives the USER value
// from it. The function is called only when set is true and may be null otherwise.
struct GateCase {
    const char* name;
    bool set; // false: USER unset
    std::string (*user)(const std::string& login);
    bool open;
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class DeveloperGate : public sim::SimTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(DeveloperGate, OpensOnlyForTheExactLogin) {
    const GateCase& c = GetParam();
    const std::string login = VOSTREL_DEVELOPER_LOGIN;
    // Without a login the Empty, Prefix and Exact cases would all produce the same USER value, yet
    // they expect different results.
    if (login.empty()) GTEST_SKIP() << "built without a developer login";
    if (c.set)
        setenv("USER", c.user(login).c_str(), 1);
    else
        unsetenv("USER");
    ASSERT_EQ(host.load(), 1);
    const auto expected = expectedActions(c.open);
    // Has to be an ASSERT: the loop and the fixed indices below rely on the size.
    ASSERT_EQ(host.actions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(host.actions[i].id, expected[i].id);
    if (c.open) {
        // developer actions follow the Pro Tools commands
        EXPECT_EQ(host.actions[133].id, "VX_MATCHTIMELINEREAPER");
        // The public actions fill indices 0 to 133, so the first developer action lands at 134.
        EXPECT_EQ(host.actions[134].id, "VX_addTREMOLATOR");
        EXPECT_EQ(host.actions.back().id, "VX_addSatin");
    }
    // The menu hook is registered last whether or not the gate opened.
    EXPECT_EQ(host.registrations.back().key, "hookcustommenu");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeveloperGate,
    ::testing::Values(
        GateCase{"Unset", false, nullptr, false},
        GateCase{"Empty", true, [](const std::string&) { return std::string(); }, false},
        GateCase{"TrailingBlank", true, [](const std::string& l) { return l + " "; }, false},
        GateCase{"LeadingBlank", true, [](const std::string& l) { return " " + l; }, false},
        GateCase{"OtherCase", true,
                 [](const std::string& l) {
                     // This case differs from Exact only if the login has at least one lower-case
                     // letter.
                     std::string u = l;
                     for (char& ch : u)
                         ch = static_cast<char>(toupper(ch));
                     return u;
                 },
                 false},
        GateCase{"Prefix", true, [](const std::string& l) { return l.substr(0, l.size() - 1); },
                 false},
        GateCase{"Exact", true, [](const std::string& l) { return l; }, true}),
    cases::ByName());

// A null saved value writes no key, while "" writes a key with an empty value. Both restore as
// off, but only the second causes a GetExtState call.
struct RestoreCase {
    const char* name;
    const char* saved; // null: no key
    bool on;
};

void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class ToggleRestore : public sim::SimTest, public ::testing::WithParamInterface<RestoreCase> {
  protected:
    void SetUp() override {
        unsetenv("USER");
    }
    // Has to run before host.load(), which is when the saved state is read.
    void save(const char* id) {
        if (GetParam().saved) host.setExt("Vostrel", id, GetParam().saved);
    }
    // Index of the registration of the action with this id.
    size_t registrationOf(const std::string& id) {
        // The key is tested first because `what` points to a custom_action_register_t only for
        // that key; for a hook it is a function. The struct is read after load, so the plug-in
        // must keep it alive.
        for (size_t i = 0; i < host.registrations.size(); ++i)
            if (host.registrations[i].key == "custom_action" &&
                static_cast<custom_action_register_t*>(host.registrations[i].what)->idStr == id)
                return i;
        return SIZE_MAX;
    }
};

TEST_P(ToggleRestore, PlainToggleTakesOnlyExactOn) {
    save("VX_HOVERMODE");
    ASSERT_EQ(host.load(), 1);
    EXPECT_EQ(host.toggleState("VX_HOVERMODE"), GetParam().on ? 1 : 0);
    // The one timer is the binding timer, whatever value was saved.
    EXPECT_EQ(host.timers.size(), 1u); // a plain toggle runs nothing at start-up
    EXPECT_THAT(host.console, IsEmpty());
}

TEST_P(ToggleRestore, BackgroundToggleOnStartsItsTimerRightAway) {
    save("VX_LINKPLAYEDIT");
    ASSERT_EQ(host.load(), 1);
    EXPECT_EQ(host.toggleState("VX_LINKPLAYEDIT"), GetParam().on ? 1 : 0);
    const size_t reg = registrationOf("VX_LINKPLAYEDIT");
    ASSERT_LT(reg + 1, host.registrations.size());
    // The routine's timer is registered straight after its own action and before the next one, so
    // the neighbouring entry tells whether it started.
    const bool timerNext = host.registrations[reg + 1].key == "timer";
    EXPECT_EQ(timerNext, GetParam().on);
    // The binding timer, plus the link routine when the toggle is restored as on.
    EXPECT_EQ(host.timers.size(), GetParam().on ? 2u : 1u);
    // Either way, the Has/Get pair was asked only for a key that exists.
    int gets = 0;
    for (const auto& c : host.calls)
        gets += c.name == "GetExtState";
    // Only this one key is ever saved, so a single read is expected even for "off" or an empty
    // value.
    EXPECT_EQ(gets, GetParam().saved ? 1 : 0);
}

// Only the exact text "on" counts: the cases rule out folding case, trimming blanks and taking 1
// as on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToggleRestore,
    ::testing::Values(RestoreCase{"On", "on", true}, RestoreCase{"Off", "off", false},
                      RestoreCase{"Absent", nullptr, false}, RestoreCase{"Empty", "", false},
                      RestoreCase{"Capitalised", "On", false},
                      RestoreCase{"TrailingBlank", "on ", false},
                      RestoreCase{"LeadingBlank", " on", false}, RestoreCase{"Digit", "1", false}),
    cases::ByName());

} // namespace
