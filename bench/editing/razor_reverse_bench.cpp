// The razor split and the positional reverse over razor-edit areas in a large project (500 tracks,
// 20,000 items, razor areas on 50 tracks: a track-level area and an envelope area each), run as
// REAPER runs an action. Each is set against its floor in the same run: a command hook that makes
// the very same host calls directly (checked call for call, and by the arrangement it leaves,
// before timing), so the ratio is the plug-in's own cost over the host work it must do.
// Every iteration starts from the same arrangement; rebuilding it is not timed.
#include "arrangement.hpp"
#include "floor.hpp"
#include "host.hpp"
#include "project.hpp"
#include "reaper/api.hpp"

#include <benchmark/benchmark.h>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kTracks = 500;
constexpr int kItemsPerTrack = 40;
constexpr int kRazorEvery = 10; // razor areas on every tenth track: 50 tracks
constexpr const char* kEnvelopeGuid = "{01234567-89AB-CDEF-0123-456789ABCDEF}";

struct Fns {
    HOST_FN(GetTrack, getTrack);
    HOST_FN(GetSetMediaTrackInfo, razor);
    HOST_FN(Main_OnCommand, command);
    HOST_FN(GetSet_LoopTimeRange2, range);
    HOST_FN(CountSelectedMediaItems, countSelected);
    HOST_FN(GetSelectedMediaItem, getSelected);
    HOST_FN(SetMediaItemSelected, setSelected);
    HOST_FN(CountTrackMediaItems, countItems);
    HOST_FN(GetTrackMediaItem, getItem);
    HOST_FN(GetMediaItemInfo_Value, getValue);
    HOST_FN(SetMediaItemInfo_Value, setValue);
    HOST_FN(SplitMediaItem, split);
    HOST_FN(Undo_BeginBlock, undoBegin);
    HOST_FN(Undo_EndBlock, undoEnd);
} g;

// The track-level area of each razor track (the envelope area beside it is skipped by both).
struct Area {
    int track;
    double s, e;
};
std::vector<Area> g_areas;
std::vector<sim::Track*> g_razorTracks;

void layItems(sim::Track& t) {
    for (int j = 0; j < kItemsPerTrack; ++j) {
        sim::Item& it = t.addItem(j * 3.0, 2.5);
        it.addTake();
        it.fadeIn = 0.1;
        it.fadeOut = 0.2;
        it.selected = j == 0; // one selected item a razor track: the reverse clears them
    }
}

// The razor tracks' items as they were before any action: the rest of the project is never
// changed by the reverse.
void reset(sim::Host& h) {
    for (sim::Track* t : g_razorTracks) {
        while (!t->items.empty())
            h.model->kill(t->items.back().get());
        layItems(*t);
    }
    h.model->deadItems.clear(); // their handles are gone from the live set already
    h.project().sortItems();
}

sim::Host& project() {
    return bench::loadedHost([](sim::Host& h) {
        sim::Project& p = h.project();
        for (int i = 0; i < kTracks; ++i) {
            sim::Track& t = p.addTrack("Track " + std::to_string(i + 1));
            if (i % kRazorEvery != 0) {
                for (int j = 0; j < kItemsPerTrack; ++j)
                    t.addItem(j * 3.0, 2.5).addTake();
                continue;
            }
            layItems(t);
            g_razorTracks.push_back(&t);
            const double s = 10.0 + i * 0.25;
            char text[256];
            std::snprintf(text, sizeof text, "%g %g \"\" 0 1,%g %g \"%s\" 0 0.5", s, s + 4.0,
                          s + 1.0, s + 2.0, kEnvelopeGuid);
            t.setRazor(text);
            g_areas.push_back({i, s, s + 4.0});
        }
        p.sortItems();
    });
}

// ---- the floor: the calls the reverse must make, made directly

double get(MediaItem* it, const char* parm) {
    return g.getValue(it, parm);
}
void set(MediaItem* it, const char* parm, double v) {
    g.setValue(it, parm, v);
}

const char* razorText(MediaTrack* t) {
    return static_cast<const char*>(g.razor(t, "P_RAZOREDITS_EXT", nullptr));
}

void bareSwapFades(MediaItem* it) {
    const double in = get(it, "D_FADEINLEN"), out = get(it, "D_FADEOUTLEN");
    set(it, "D_FADEINLEN", out);
    set(it, "D_FADEOUTLEN", in);
    const double inAuto = get(it, "D_FADEINLEN_AUTO"), outAuto = get(it, "D_FADEOUTLEN_AUTO");
    set(it, "D_FADEINLEN_AUTO", outAuto);
    set(it, "D_FADEOUTLEN_AUTO", inAuto);
    const double inDir = get(it, "D_FADEINDIR"), outDir = get(it, "D_FADEOUTDIR");
    set(it, "D_FADEINDIR", outDir);
    set(it, "D_FADEOUTDIR", inDir);
    const double inShape = get(it, "C_FADEINSHAPE"), outShape = get(it, "C_FADEOUTSHAPE");
    set(it, "C_FADEINSHAPE", outShape);
    set(it, "C_FADEOUTSHAPE", inShape);
}

// Room for the overlapping items of one area: the item count of every track.
void bareMostItems() {
    for (int i = 0;; ++i) {
        MediaTrack* t = g.getTrack(nullptr, i);
        if (!t) return;
        g.countItems(t);
    }
}

std::vector<MediaItem*>& bareOverlapping(MediaTrack* t, double s, double e) {
    static std::vector<MediaItem*> overlapping;
    overlapping.clear();
    const int n = g.countItems(t);
    for (int i = 0; i < n; ++i) {
        MediaItem* it = g.getItem(t, i);
        const double p = get(it, "D_POSITION");
        const double q = p + get(it, "D_LENGTH");
        if ((s < q && q <= e) || (s <= p && p < e) || (p <= s && q >= e)) overlapping.push_back(it);
    }
    return overlapping;
}

// Each track and its text once, and `area` for the track-level area of each razor track.
template <class F> void bareEachArea(F&& area) {
    size_t next = 0;
    for (int i = 0;; ++i) {
        MediaTrack* t = g.getTrack(nullptr, i);
        if (!t) break;
        razorText(t);
        if (next < g_areas.size() && g_areas[next].track == i) {
            area(t, g_areas[next].s, g_areas[next].e);
            ++next;
        }
    }
}

void bareSplit() {
    // presence: the first track has areas
    razorText(g.getTrack(nullptr, 0));
    g.undoBegin();
    bareMostItems();
    bareEachArea([](MediaTrack* t, double s, double e) {
        for (MediaItem* it : bareOverlapping(t, s, e)) {
            MediaItem* right = g.split(it, s);
            g.split(right ? right : it, e);
        }
    });
    g.undoEnd("Split Items at Razor Edits", -1);
}

void bareReverseArea(MediaTrack* t, double s, double e) {
    for (MediaItem* it : bareOverlapping(t, s, e)) {
        MediaItem* part = g.split(it, s);
        if (part)
            g.split(part, e);
        else {
            g.split(it, e);
            part = it;
        }
        const double p = get(part, "D_POSITION");
        if (s <= p && p <= e) set(part, "D_POSITION", s + e - p - get(part, "D_LENGTH"));
        bareSwapFades(part);
        g.setSelected(part, true);
    }
}

void bareReverse() {
    double s = 0, e = 0;
    g.range(nullptr, false, false, &s, &e, false);
    // presence: the first track has areas
    razorText(g.getTrack(nullptr, 0));
    bareMostItems();
    for (int i = g.countSelected(nullptr) - 1; i >= 0; --i)
        g.setSelected(g.getSelected(nullptr, i), false);
    bareEachArea(&bareReverseArea);
    g.command(41051, 0);
}

void (*g_floor)() = nullptr;

bool bareHook(KbdSectionInfo*, int, int, int, int, HWND) {
    bench::asAction(g_floor);
    return true;
}

// While it lives, a bare command hook stands in for the plug-in's.
struct BareHook {
    sim::Host& h;
    std::vector<HookCommand2Fn> saved;
    BareHook(sim::Host& host, void (*floor)()) : h(host) {
        g_floor = floor;
        saved.swap(h.commandHooks);
        h.commandHooks.push_back(&bareHook);
    }
    ~BareHook() {
        h.commandHooks.swap(saved);
    }
};

// The calls of one run from the same arrangement, handles written as "H" (each run makes new
// items), and the arrangement it leaves.
struct Run {
    std::vector<std::string> calls;
    std::string after;
};
Run runOnce(sim::Host& h, const char* id) {
    reset(h);
    Run out;
    out.calls = bench::callsOf(
        h, [id](sim::Host& h) { h.runAction(id); },
        [](const sim::Call& c) { return bench::maskAddresses(c.args, "H"); });
    out.after = sim::arrangement(h);
    out.after.erase(0, out.after.find('\n')); // the header's change count moves on every run
    return out;
}

// The floor must make exactly the calls the plug-in makes, or the ratio means nothing.
void checkFloor(sim::Host& h, const char* id, void (*floor)()) {
    const Run plugin = runOnce(h, id);
    Run bare;
    {
        BareHook swap(h, floor);
        bare = runOnce(h, id);
    }
    bench::sameCalls(id, plugin.calls, bare.calls);
    if (plugin.after != bare.after) {
        std::fprintf(stderr, "%s: the floor leaves another arrangement\n", id);
        std::abort();
    }
    bench::noHostFailures(h, id);
}

void timeAction(benchmark::State& state, const char* id) {
    sim::Host& h = project();
    for (auto _ : state) {
        state.PauseTiming();
        reset(h);
        state.ResumeTiming();
        h.runAction(id);
    }
}

void BM_ReverseAtRazorEdits(benchmark::State& state) {
    checkFloor(project(), "VX_REVERSE", &bareReverse);
    timeAction(state, "VX_REVERSE");
}

void BM_FloorReverseAtRazorEdits(benchmark::State& state) {
    sim::Host& h = project();
    checkFloor(h, "VX_REVERSE", &bareReverse);
    BareHook bare(h, &bareReverse);
    timeAction(state, "VX_REVERSE");
}

void BM_SplitAtRazorEdits(benchmark::State& state) {
    checkFloor(project(), "VX_RAZORSPLIT", &bareSplit);
    timeAction(state, "VX_RAZORSPLIT");
}

void BM_FloorSplitAtRazorEdits(benchmark::State& state) {
    sim::Host& h = project();
    checkFloor(h, "VX_RAZORSPLIT", &bareSplit);
    BareHook bare(h, &bareSplit);
    timeAction(state, "VX_RAZORSPLIT");
}

BENCHMARK(BM_SplitAtRazorEdits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorSplitAtRazorEdits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReverseAtRazorEdits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorReverseAtRazorEdits)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
