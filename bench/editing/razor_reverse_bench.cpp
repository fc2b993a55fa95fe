// The razor split and the positional reverse over razor-edit areas in a large project (500 tracks,
// 20,000 items, razor areas on 50 tracks: a track-level area and an envelope area each), run as
// REAPER runs an action. Each is set against its floor in the same run: a command hook that makes
// the very same host calls directly (checked call for call, and by the arrangement it leaves,
// before timing), so the ratio is the plug-in's own cost over the host work it must do.
// Every iteration starts from the same arrangement; rebuilding it is not timed.
#include "arrangement.hpp"
#include "bench_host.hpp"
#include "host.hpp"
#include "project.hpp"
#include "reaper/api.hpp"

#include <benchmark/benchmark.h>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int kTracks = 500;
constexpr int kItemsPerTrack = 40;
constexpr int kRazorEvery = 10; // razor areas on every tenth track: 50 tracks
constexpr const char* kEnvelopeGuid = "{01234567-89AB-CDEF-0123-456789ABCDEF}";

#define HOST(name) reinterpret_cast<reaper::fn::name>(g_host->impls.at(#name))

sim::Host* g_host = nullptr;

struct Fns {
    reaper::fn::GetTrack getTrack;
    reaper::fn::GetSetMediaTrackInfo razor;
    reaper::fn::PreventUIRefresh refresh;
    reaper::fn::UpdateTimeline updateTimeline;
    reaper::fn::Main_OnCommand command;
    reaper::fn::GetSet_LoopTimeRange2 range;
    reaper::fn::CountSelectedMediaItems countSelected;
    reaper::fn::GetSelectedMediaItem getSelected;
    reaper::fn::SetMediaItemSelected setSelected;
    reaper::fn::CountTrackMediaItems countItems;
    reaper::fn::GetTrackMediaItem getItem;
    reaper::fn::GetMediaItemInfo_Value getValue;
    reaper::fn::SetMediaItemInfo_Value setValue;
    reaper::fn::SplitMediaItem split;
    reaper::fn::Undo_BeginBlock undoBegin;
    reaper::fn::Undo_EndBlock undoEnd;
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
    static sim::Host* host = [] {
        sim::Host* h = g_host = sim::loadedBenchHost();
        sim::Project& p = h->project();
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
        g = {HOST(GetTrack),
             HOST(GetSetMediaTrackInfo),
             HOST(PreventUIRefresh),
             HOST(UpdateTimeline),
             HOST(Main_OnCommand),
             HOST(GetSet_LoopTimeRange2),
             HOST(CountSelectedMediaItems),
             HOST(GetSelectedMediaItem),
             HOST(SetMediaItemSelected),
             HOST(CountTrackMediaItems),
             HOST(GetTrackMediaItem),
             HOST(GetMediaItemInfo_Value),
             HOST(SetMediaItemInfo_Value),
             HOST(SplitMediaItem),
             HOST(Undo_BeginBlock),
             HOST(Undo_EndBlock)};
        return h;
    }();
    return *host;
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
    g.refresh(1);
    g_floor();
    g.updateTimeline();
    g.refresh(-1);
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
    h.logCalls = true;
    h.calls.clear();
    h.runAction(id);
    h.logCalls = false;
    static const std::regex handle("0x[0-9a-f]+");
    Run out;
    for (const sim::Call& c : h.calls)
        out.calls.push_back(c.name + "(" + std::regex_replace(c.args, handle, "H") + ")");
    h.calls.clear();
    h.commandRuns.clear();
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
    bool same = plugin.calls.size() == bare.calls.size();
    for (size_t i = 0; same && i < plugin.calls.size(); ++i)
        if (plugin.calls[i] != bare.calls[i]) {
            std::fprintf(stderr, "%s: floor call %zu differs: %s vs %s\n", id, i,
                         plugin.calls[i].c_str(), bare.calls[i].c_str());
            std::abort();
        }
    if (!same || plugin.after != bare.after || !h.failures.empty()) {
        std::fprintf(stderr, "%s: floor differs: %zu vs %zu calls%s%s\n", id, plugin.calls.size(),
                     bare.calls.size(), plugin.after != bare.after ? ", arrangement" : "",
                     h.failures.empty() ? "" : (", host: " + h.failures.front()).c_str());
        std::abort();
    }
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
