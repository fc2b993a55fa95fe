// The frame linked into this executable, its host table pointed at the sim: what the host
// cannot see from outside (the last action value, how optional entries are stored, a map
// insert that runs out of memory).
#include "sim_test.hpp"

#include "hook.hpp"
#include "inprocess.hpp"
#include "reaper/api.hpp"

#include <atomic>
#include <cstdlib>
#include <gmock/gmock.h>
#include <new>

extern "C" int ReaperPluginEntry(HINSTANCE, reaper_plugin_info_t* rec);

// Allocation failure injection: the next operator new throws once armed. These replace the
// global allocation functions, so malloc/free pairs are what they are meant to be.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<bool> g_failNextAlloc{false};
}
void* operator new(std::size_t n) {
    if (g_failNextAlloc.exchange(false)) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class InProcess : public sim::SimTest {
  protected:
    void SetUp() override {
        unsetenv("USER");
    }
    int load() {
        reaper_plugin_info_t rec = host.infoRecord();
        return ReaperPluginEntry(nullptr, &rec);
    }
};

TEST_F(InProcess, LastActionValueFollowsOnlyOurOwnCommands) {
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(vx_main::lastActionValue(), 64);
    host.runCommand(40001, 5); // not ours
    EXPECT_EQ(vx_main::lastActionValue(), 64);
    struct {
        const char* id;
        int val;
    } runs[] = {{"VX_NUDGEVOLMOUSE", 0},
                {"VX_NUDGEVOLMOUSE", 127},
                {"VX_HOVERMODE", 63},
                {"VX_LINKPLAYEDIT", 1},
                {"VX_ZOOMMOUSE", -1}};
    for (const auto& r : runs) {
        EXPECT_TRUE(host.runAction(r.id, r.val));
        EXPECT_EQ(vx_main::lastActionValue(), r.val) << r.id;
    }
    // A nested run through Main_OnCommand comes by the "hookcommand" fallback, which carries
    // no value: it overwrites the last one with 63.
    reaper::Main_OnCommand(host.commandFor("VX_NUDGEVOLUP"), 0);
    EXPECT_EQ(vx_main::lastActionValue(), 63);
}

TEST_F(InProcess, OptionalEntriesOfKindBKeepTheirValueWhenMissing) {
    const auto sentinelB = reinterpret_cast<reaper::fn::ShowConsole>(0x1234);
    const auto sentinelA = reinterpret_cast<reaper::fn::GetCursorContext2>(0x5678);
    reaper::ShowConsole = sentinelB;
    reaper::GetCursorContext2 = sentinelA;
    host.withheld = {"ShowConsole", "GetCursorContext2", "SNM_GetDoubleConfigVar"};
    ASSERT_TRUE(sim::bindInProcess(host));
    EXPECT_EQ(reaper::ShowConsole, sentinelB);     // kind B: only a found entry is stored
    EXPECT_EQ(reaper::GetCursorContext2, nullptr); // kind A: stored as found
    EXPECT_EQ(reaper::SNM_GetDoubleConfigVar, nullptr);
    EXPECT_NE(reaper::InsertMedia, nullptr);
}

TEST_F(InProcess, FailedMapInsertWarnsAndStartupGoesOn) {
    // Arm the failure right after the host has registered VX_HOVERMODE: the next allocation
    // is the action map's.
    static void* realRegister = host.impls.at("plugin_register");
    host.impls["plugin_register"] = reinterpret_cast<void*>(+[](const char* key, void* info) {
        const int r = reinterpret_cast<reaper::fn::plugin_register>(realRegister)(key, info);
        if (std::string(key) == "custom_action" &&
            std::string(static_cast<custom_action_register_t*>(info)->idStr) == "VX_HOVERMODE")
            g_failNextAlloc = true;
        return r;
    });
    host.setExt("Vostrel", "VX_HOVERMODE", "on");
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(host.console, "Warning: failed to insert action\n");
    EXPECT_EQ(host.actions.size(), 134u); // listed by the host all the same
    for (const auto& c : host.calls) {
        if (c.name == "HasExtState") {
            EXPECT_EQ(c.args.find("VX_HOVERMODE"), std::string::npos);
        }
    }
    // The hook and the toggle callback do not know it; the next toggle was restored normally.
    EXPECT_FALSE(host.runAction("VX_HOVERMODE"));
    EXPECT_EQ(host.toggleState("VX_HOVERMODE"), -1);
    EXPECT_EQ(host.toggleState("VX_TAB2FADE"), 0);
    EXPECT_TRUE(host.runAction("VX_TAB2FADE"));
}

} // namespace
