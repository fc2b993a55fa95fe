// TAB to the next item edge in a large project (500 tracks, 20,000 items, 50 tracks
// selected), set against its floor in the same run: a command hook of its own, ahead of the
// plug-in's, that makes the very same host calls directly (checked call for call before
// timing), so both go through the host's dispatch and the ratio is the plug-in's own cost
// over the host work it must do.
#include "floor.hpp"
#include "host.hpp"
#include "project.hpp"
#include "reaper/api.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kTracks = 500;
constexpr int kItemsPerTrack = 40;
constexpr int kSelectedEvery = 10;     // 50 selected tracks
constexpr double kFrom = 61.2;         // inside an item: the next edge is its fade-out start
constexpr int kBareCommand = 0x7fff00; // the floor's command number, far above the plug-in's

int g_tab = 0;

struct Fns {
    HOST_FN(GetCursorPosition, cursor);
    HOST_FN(GetProjectLength, length);
    HOST_FN(CountSelectedTracks, countSelected);
    HOST_FN(GetTrack, getTrack);
    HOST_FN(IsTrackSelected, isSelected);
    HOST_FN(GetSetMediaTrackInfo, razor);
    HOST_FN(CountTrackMediaItems, countItems);
    HOST_FN(GetTrackMediaItem, getItem);
    HOST_FN(GetMediaItemInfo_Value, item);
    HOST_FN(SetEditCurPos, setCursor);
} g;

// The calls TAB right must make, in the order it makes them, with the dispatch's guards.
void bareTab() {
    const double c = g.cursor();
    double best = g.length(nullptr);
    const bool only = g.countSelected(nullptr) > 0;
    bool razorSeen = false;
    auto offer = [&](double x) {
        if (x < best && x > c) best = x;
    };
    for (int i = 0;; ++i) {
        MediaTrack* t = g.getTrack(nullptr, i);
        if (!t) break;
        if (only && !g.isSelected(t)) continue;
        if (!razorSeen) {
            const char* s = static_cast<const char*>(g.razor(t, "P_RAZOREDITS_EXT", nullptr));
            razorSeen = s && *s; // the project has none: read on every considered track
        }
        const int n = g.countItems(t);
        for (int j = 0; j < n; ++j) {
            MediaItem* it = g.getItem(t, j);
            if (!it) continue;
            const double start = g.item(it, "D_POSITION");
            const double end = start + g.item(it, "D_LENGTH");
            offer(start);
            offer(end);
            offer(start + g.item(it, "D_FADEINLEN"));
            offer(end - g.item(it, "D_FADEOUTLEN"));
        }
    }
    if (best > c) g.setCursor(best, true, true);
}

bool bareHook(KbdSectionInfo*, int command, int, int, int, HWND) {
    if (command != kBareCommand) return false;
    bench::asAction(bareTab);
    return true;
}

sim::Host& project() {
    return bench::loadedHost([](sim::Host& h) {
        sim::Project& p = h.project();
        for (int i = 0; i < kTracks; ++i) {
            sim::Track& t = p.addTrack("Track " + std::to_string(i + 1));
            t.selected = i % kSelectedEvery == 0;
            for (int j = 0; j < kItemsPerTrack; ++j) {
                sim::Item& it = t.addItem(j * 3.0 + i * 0.001, 2.5);
                it.fadeIn = 0.2;
                it.fadeOut = 0.4;
            }
        }
        p.sortItems();
        g_tab = h.commandFor("VX_TABRIGHT");
        h.commandHooks.insert(h.commandHooks.begin(), &bareHook);
    });
}

// The calls TAB makes from the same cursor.
std::vector<std::string> callsOf(sim::Host& h, int command) {
    h.project().cursor = kFrom;
    return bench::callsOf(h, [command](sim::Host& h) { h.runCommand(command); });
}

// The floor must make exactly the calls the plug-in makes, and TAB must have moved.
void checkFloor(sim::Host& h) {
    if (!bench::firstCheck("tab right")) return;
    const auto a = callsOf(h, g_tab);
    const double moved = h.project().cursor;
    const auto b = callsOf(h, kBareCommand);
    if (moved == kFrom || h.project().cursor != moved) {
        std::fprintf(stderr, "floor differs: cursor %g vs %g\n", moved, h.project().cursor);
        std::abort();
    }
    bench::sameCalls("tab right", a, b);
    bench::noHostFailures(h, "tab right");
}

void runTab(benchmark::State& state, bool bare) {
    sim::Host& h = project();
    checkFloor(h);
    const int command = bare ? kBareCommand : g_tab;
    sim::Project& p = h.project();
    for (auto _ : state) {
        p.cursor = kFrom;
        h.runCommand(command);
    }
    benchmark::DoNotOptimize(p.cursor);
}

void BM_TabRight(benchmark::State& state) {
    runTab(state, false);
}

void BM_FloorTabRight(benchmark::State& state) {
    runTab(state, true);
}

BENCHMARK(BM_TabRight);
BENCHMARK(BM_FloorTabRight);

} // namespace

BENCHMARK_MAIN();
