// Start-up and dispatch cost of the plug-in in the simulated host, each against its floor:
// the same host work done directly, and the same handler called without the hook.
#include "hook.hpp"
#include "host.hpp"
#include "modules/handlers.hpp"
#include "reaper/api.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern "C" int ReaperPluginEntry(HINSTANCE, reaper_plugin_info_t* rec);

namespace {

std::vector<std::string> hostFunctionNames() {
    std::vector<std::string> out;
    std::ifstream in(std::string(VOSTREL_FIXTURES_DIR) + "/host_functions.tsv");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line.substr(0, line.find('\t')));
    return out;
}

// What the registration records of the real start-up look like, for the floor's own calls.
struct Reg {
    std::string id, name;
    custom_action_register_t rec;
    bool toggle;
};

std::vector<Reg> registrationsOf(sim::Host& h) {
    std::vector<Reg> out;
    for (const sim::CustomAction& a : h.actions)
        out.push_back({a.id, a.name, {}, false});
    for (Reg& r : out) {
        r.rec = {0, r.id.c_str(), r.name.c_str(), nullptr};
        r.toggle = h.toggleState(h.commandFor(r.id)) != -1;
    }
    return out;
}

void noMenu(const char*, HMENU, int) {}

void resetHost(sim::Host& h) {
    h.registrations.clear();
    h.commandHooks.clear();
    h.commandHooks1.clear();
    h.toggleCallbacks.clear();
    h.menuHooks.clear();
    h.timers.clear();
    h.actions.clear();
    h.lookups.clear();
}

// No call log, no stderr capture (both cost more than the plug-in), two toggles saved "on".
void quietHostWithSavedToggles(sim::Host& host) {
    unsetenv("USER");
    host.logCalls = false;
    host.captureStderr = false;
    host.setExt("Vostrel", "VX_HOVERMODE", "on");
    host.setExt("Vostrel", "VX_LINKPLAYEDIT", "on");
}

void BM_StartupEntry(benchmark::State& state) {
    sim::Host host;
    quietHostWithSavedToggles(host);
    for (auto _ : state) {
        state.PauseTiming();
        resetHost(host);
        host.loadCopy(); // a fresh copy: fresh process-wide state, as at REAPER's start
        state.ResumeTiming();
        benchmark::DoNotOptimize(host.callEntry());
    }
}

// The same entry call again on one copy: its code and data are warm, like the floor's.
void BM_StartupEntryWarm(benchmark::State& state) {
    sim::Host host;
    quietHostWithSavedToggles(host);
    host.loadCopy();
    for (auto _ : state) {
        state.PauseTiming();
        resetHost(host);
        state.ResumeTiming();
        benchmark::DoNotOptimize(host.callEntry());
    }
}

void BM_StartupFloor(benchmark::State& state) {
    sim::Host host;
    quietHostWithSavedToggles(host);
    host.load();
    std::vector<Reg> regs = registrationsOf(host);
    const std::vector<std::string> names = hostFunctionNames();
    auto reg = reinterpret_cast<reaper::fn::plugin_register>(host.impls.at("plugin_register"));
    auto has = reinterpret_cast<reaper::fn::HasExtState>(host.impls.at("HasExtState"));
    auto get = reinterpret_cast<reaper::fn::GetExtState>(host.impls.at("GetExtState"));
    auto menu =
        reinterpret_cast<reaper::fn::AddExtensionsMainMenu>(host.impls.at("AddExtensionsMainMenu"));
    for (auto _ : state) {
        state.PauseTiming();
        resetHost(host);
        state.ResumeTiming();
        for (const std::string& n : names)
            benchmark::DoNotOptimize(host.lookup(n.c_str()));
        reg("hookcommand2", nullptr);
        reg("hookcommand", nullptr);
        reg("toggleaction", nullptr);
        reg("timer", nullptr);
        for (Reg& r : regs) {
            benchmark::DoNotOptimize(reg("custom_action", &r.rec));
            if (r.toggle && has("Vostrel", r.rec.idStr))
                benchmark::DoNotOptimize(get("Vostrel", r.rec.idStr));
        }
        reg("hookcustommenu", reinterpret_cast<void*>(&noMenu));
        menu();
    }
}

// Dispatch: the hook finding a plain action and running it between the refresh guards,
// against the guards and the same handler called directly. The frame is linked into this
// program, so both sides run the one handler; it is one that leaves nothing behind in the
// host (an undo point per call would grow the sim's history and swamp the difference).
struct InProcess {
    sim::Host host;
    int command;
    InProcess() {
        unsetenv("USER");
        host.logCalls = false;
        host.captureStderr = false;
        reaper_plugin_info_t rec = host.infoRecord();
        ReaperPluginEntry(nullptr, &rec);
        command = host.commandFor("VX_ABOUT");
    }
};

void BM_DispatchThroughHook(benchmark::State& state) {
    InProcess p;
    for (auto _ : state)
        benchmark::DoNotOptimize(vx_main::commandHook(nullptr, p.command, 63, -1, 0, nullptr));
}

void BM_DispatchDirect(benchmark::State& state) {
    InProcess p;
    for (auto _ : state) {
        reaper::PreventUIRefresh(1);
        modules::test::about_info();
        reaper::UpdateTimeline();
        reaper::PreventUIRefresh(-1);
    }
}

BENCHMARK(BM_StartupEntry)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_StartupEntryWarm)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_StartupFloor)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_DispatchThroughHook);
BENCHMARK(BM_DispatchDirect);

} // namespace

BENCHMARK_MAIN();
