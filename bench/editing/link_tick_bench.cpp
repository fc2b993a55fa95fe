// One host timer tick with all ten background toggles on, in a large project (500 tracks,
// 20,000 items, razor areas on 50 tracks): unchanged and after a project change. Each is
// set against its floor in the same run: a bare tick whose one timer makes the very same
// host calls directly (checked call for call before timing), so the ratio is the plug-in's
// own cost over the host work it must do. A tick that only reads the change count three
// times is measured too.
#include "bench_host.hpp"
#include "host.hpp"
#include "project.hpp"
#include "reaper/api.hpp"

#include <benchmark/benchmark.h>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int kTracks = 500;
constexpr int kItemsPerTrack = 40;
constexpr int kRazorEvery = 10; // razor areas on every tenth track: 50 tracks

const char* const kBackground[] = {"VX_LINKRAZOR2FOLDER",      "VX_AUTOSPLITRAZOR",
                                   "VX_LINKRAZORITEMS",        "VX_AUTOSHOWLASTTOUCHED",
                                   "VX_LINKPLAYEDIT",          "VX_EDITINSERTION",
                                   "VX_LINKEDITANDMOUSE",      "VX_LINKTRACKEDIT",
                                   "VX_LINKCURSORTOSELECTION", "VX_LINKRAZOR2TIMESEL"};

#define HOST(name) reinterpret_cast<reaper::fn::name>(g_host->impls.at(#name))

sim::Host* g_host = nullptr;

// The host functions the floor calls, looked up once.
struct Fns {
    reaper::fn::GetTrack getTrack;
    reaper::fn::CountTracks countTracks;
    reaper::fn::GetSetMediaTrackInfo razor;
    reaper::fn::SetTrackSelected setSelected;
    reaper::fn::SetOnlyTrackSelected setOnly;
    reaper::fn::CountSelectedTracks countSelected;
    reaper::fn::GetSelectedTrack getSelected;
    reaper::fn::GetProjectStateChangeCount changeCount;
    reaper::fn::PreventUIRefresh refresh;
    reaper::fn::Main_OnCommand command;
    reaper::fn::GetPlayState playState;
    reaper::fn::GetSet_LoopTimeRange2 range;
    reaper::fn::GetMediaTrackInfo_Value trackValue;
    reaper::fn::CountSelectedMediaItems countSelectedItems;
    reaper::fn::GetSelectedMediaItem getSelectedItem;
    reaper::fn::SetMediaItemSelected setItemSelected;
    reaper::fn::CountTrackMediaItems countItems;
    reaper::fn::GetTrackMediaItem getItem;
    reaper::fn::GetMediaItemInfo_Value itemValue;
    reaper::fn::UpdateArrange updateArrange;
    reaper::fn::GetLastTouchedFX lastTouchedFx;
} g;

constexpr int kAreasPerRazorTrack = 2;
double g_start = 0, g_end = 0; // span of all areas
double g_areaStart[kTracks];   // start of each razor track's track-level area

sim::Host& project() {
    static sim::Host* host = [] {
        sim::Host* h = g_host = sim::loadedBenchHost();
        sim::Project& p = h->project();
        for (int i = 0; i < kTracks; ++i) {
            sim::Track& t = p.addTrack("Track " + std::to_string(i + 1));
            for (int j = 0; j < kItemsPerTrack; ++j) {
                sim::Item& it = t.addItem(j * 3.0, 2.5);
                it.selected = j % 7 == 0;
            }
            if (i % kRazorEvery == 0) {
                const double s = 10.0 + i * 0.25;
                char text[256];
                std::snprintf(text, sizeof text,
                              "%g %g \"\" 0 1,%g %g \"{01234567-89AB-CDEF-0123-456789ABCDEF}\" 0 "
                              "0.5",
                              s, s + 4.0, s + 1.0, s + 2.0);
                t.setRazor(text);
                g_areaStart[i] = s;
                g_start = g_start == 0 ? s : std::min(g_start, s);
                g_end = std::max(g_end, s + 4.0);
            }
        }
        p.sortItems();
        for (const char* id : kBackground)
            h->runAction(id);
        g = {HOST(GetTrack),
             HOST(CountTracks),
             HOST(GetSetMediaTrackInfo),
             HOST(SetTrackSelected),
             HOST(SetOnlyTrackSelected),
             HOST(CountSelectedTracks),
             HOST(GetSelectedTrack),
             HOST(GetProjectStateChangeCount),
             HOST(PreventUIRefresh),
             HOST(Main_OnCommand),
             HOST(GetPlayState),
             HOST(GetSet_LoopTimeRange2),
             HOST(GetMediaTrackInfo_Value),
             HOST(CountSelectedMediaItems),
             HOST(GetSelectedMediaItem),
             HOST(SetMediaItemSelected),
             HOST(CountTrackMediaItems),
             HOST(GetTrackMediaItem),
             HOST(GetMediaItemInfo_Value),
             HOST(UpdateArrange),
             HOST(GetLastTouchedFX)};
        // Let the routines act on the new project and settle.
        p.changed();
        h->tick(4);
        return h;
    }();
    return *host;
}

// ---- the floors: the same host calls, made directly from one timer

// The change counts the gated routines last acted on, in their timers' order: razor edits to
// folders, item selection to razor edits, track and edit selection, edit cursor to the
// selection, time selection to the razor areas.
int32_t g_seen[5];

// A write that moves only the cursor, with the count read around it; the gates that had seen
// every change before it see the count after it.
template <class F> void bareMovingTheCursor(F&& move) {
    const int32_t before = g.changeCount(nullptr);
    move();
    const int32_t after = g.changeCount(nullptr);
    if (before != after)
        for (int32_t& seen : g_seen)
            if (seen == before) seen = after;
}
void bareFollow(int command) {
    bareMovingTheCursor([command] { g.command(command, 0); });
}

void bareUnconditional() {
    g.refresh(1);
    bareFollow(40434);
    g.refresh(-1);
    g.playState();
    bareFollow(40513);
}

void barePresence() {
    for (int i = 0;; ++i) {
        MediaTrack* t = g.getTrack(nullptr, i);
        if (!t) return;
        const char* s = static_cast<const char*>(g.razor(t, "P_RAZOREDITS_EXT", nullptr));
        if (s && *s) return;
    }
}

// Each track and its razor text once; `area` runs for each area of a track with areas.
void bareWalk(void (*area)(MediaTrack*)) {
    for (int i = 0; MediaTrack* t = g.getTrack(nullptr, i); ++i) {
        const char* s = static_cast<const char*>(g.razor(t, "P_RAZOREDITS_EXT", nullptr));
        if (area && s && *s)
            for (int a = 0; a < kAreasPerRazorTrack; ++a)
                area(t);
    }
}
void bareWalkOnly() {
    bareWalk(nullptr);
}

// The last-touched FX envelope: no parameter has been touched in this project.
void bareLastTouched() {
    int track = 0, fx = 0, param = 0;
    g.lastTouchedFx(&track, &fx, &param);
}

// The item selection becomes the items that overlap the track-level areas.
void bareSelectInRazorEdits() {
    barePresence();
    g.refresh(1);
    for (int i = g.countSelectedItems(nullptr) - 1; i >= 0; --i)
        g.setItemSelected(g.getSelectedItem(nullptr, i), false);
    for (int i = 0; MediaTrack* t = g.getTrack(nullptr, i); ++i) {
        const char* s = static_cast<const char*>(g.razor(t, "P_RAZOREDITS_EXT", nullptr));
        if (!s || !*s) continue;
        const double start = g_areaStart[i];
        const double end = start + 4.0;
        const int n = g.countItems(t);
        for (int j = 0; j < n; ++j) {
            MediaItem* it = g.getItem(t, j);
            const double p = g.itemValue(it, "D_POSITION");
            const double q = p + g.itemValue(it, "D_LENGTH");
            if ((start < q && q <= end) || (start <= p && p < end) || (p <= start && q >= end))
                g.setItemSelected(it, true);
        }
    }
    g.updateArrange();
    g.refresh(-1);
}

void bareChanged() {
    // razor edits to folders: no track here opens a folder
    g.changeCount(nullptr);
    const int tracks = g.countTracks(nullptr);
    for (int i = 0; i < tracks; ++i)
        g.trackValue(g.getTrack(nullptr, i), "I_FOLDERDEPTH");
    g_seen[0] = g.changeCount(nullptr);
    // item selection to razor edits
    g.changeCount(nullptr);
    barePresence();
    bareSelectInRazorEdits();
    g_seen[1] = g.changeCount(nullptr);
    bareLastTouched();

    bareUnconditional();
    // track and edit selection
    g.changeCount(nullptr);
    g.countTracks(nullptr); // room for the selected tracks
    g.refresh(1);
    barePresence();
    const int n = g.countTracks(nullptr);
    for (int i = 0; i < n; ++i)
        g.setSelected(g.getTrack(nullptr, i), false);
    bareWalk([](MediaTrack* t) { g.setSelected(t, true); });
    static MediaTrack* sel[kTracks] = {};
    const int count = g.countSelected(nullptr);
    for (int i = 0; i < count; ++i)
        sel[i] = g.getSelected(nullptr, i);
    g.setOnly(sel[0]);
    for (int i = 0; i < count; ++i)
        g.setSelected(sel[i], true);
    g.refresh(-1);
    g_seen[2] = g.changeCount(nullptr);
    // edit cursor to the selection: a time selection exists
    g.changeCount(nullptr);
    double s = 0, e = 0;
    bareMovingTheCursor([&] {
        g.range(nullptr, false, false, &s, &e, false);
        g.command(40630, 0);
    });
    g_seen[3] = g.changeCount(nullptr);
    // time selection to the razor areas
    g.changeCount(nullptr);
    barePresence();
    bareWalk(nullptr);
    s = g_start;
    e = g_end;
    g.range(nullptr, true, false, &s, &e, true);
    g_seen[4] = g.changeCount(nullptr);
}

void bareUnchanged() {
    g_seen[0] = g.changeCount(nullptr);
    g_seen[1] = g.changeCount(nullptr);
    bareLastTouched();
    bareUnconditional();
    for (int i = 2; i < 5; ++i)
        g_seen[i] = g.changeCount(nullptr);
}

void bareCountReads() {
    for (int32_t& seen : g_seen)
        seen = g.changeCount(nullptr);
}

// While it lives, one bare timer stands in for the plug-in's ten.
struct BareTimer {
    sim::Host& h;
    std::vector<TimerFn> saved;
    BareTimer(sim::Host& host, TimerFn bare) : h(host) {
        saved.swap(h.timers);
        h.timers.push_back(bare);
    }
    ~BareTimer() {
        h.timers.swap(saved);
    }
};

// Runs one tick with a single bare timer in place of the plug-in's ten.
void tickWith(sim::Host& h, TimerFn bare) {
    BareTimer swap(h, bare);
    h.tick();
}

std::vector<std::string> callsOf(sim::Host& h, void (*run)(sim::Host&)) {
    h.logCalls = true;
    h.calls.clear();
    run(h);
    h.logCalls = false;
    std::vector<std::string> out;
    static const std::regex address("0x[0-9a-f]+");
    for (const sim::Call& c : h.calls)
        // Its out-parameters point into the caller's own frame.
        out.push_back(
            c.name + "(" +
            (c.name == "GetLastTouchedFX" ? std::regex_replace(c.args, address, "P") : c.args) +
            ")");
    h.calls.clear();
    h.commandRuns.clear();
    return out;
}

// The floors must make exactly the calls the plug-in makes, or the ratios mean nothing.
void checkFloors(sim::Host& h) {
    static bool checked = false;
    if (checked) return;
    checked = true;
    const auto changed = [](sim::Host& h) {
        h.project().changeCount++;
        h.tick();
    };
    const auto bareChangedTick = [](sim::Host& h) {
        h.project().changeCount++;
        tickWith(h, &bareChanged);
    };
    const auto a = callsOf(h, changed);
    const auto b = callsOf(h, bareChangedTick);
    h.tick(2); // the routines see the floor's change and settle
    const auto c = callsOf(h, [](sim::Host& h) { h.tick(); });
    const auto d = callsOf(h, [](sim::Host& h) { tickWith(h, &bareUnchanged); });
    if (a.size() != b.size() || c != d) {
        std::fprintf(stderr, "floor calls differ: changed %zu vs %zu, unchanged %zu vs %zu\n",
                     a.size(), b.size(), c.size(), d.size());
        std::abort();
    }
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            std::fprintf(stderr, "floor call %zu differs: %s vs %s\n", i, a[i].c_str(),
                         b[i].c_str());
            std::abort();
        }
}

void BM_TickUnchanged(benchmark::State& state) {
    sim::Host& h = project();
    checkFloors(h);
    h.tick(2);
    for (auto _ : state)
        h.tick();
}

void BM_FloorUnchanged(benchmark::State& state) {
    sim::Host& h = project();
    checkFloors(h);
    BareTimer bare(h, &bareUnchanged);
    for (auto _ : state)
        h.tick();
}

void BM_FloorCountReads(benchmark::State& state) {
    sim::Host& h = project();
    BareTimer bare(h, &bareCountReads);
    for (auto _ : state)
        h.tick();
}

void BM_TickChanged(benchmark::State& state) {
    sim::Host& h = project();
    checkFloors(h);
    for (auto _ : state) {
        h.project().changeCount++; // someone changed the project
        h.tick();
    }
}

void BM_FloorChanged(benchmark::State& state) {
    sim::Host& h = project();
    checkFloors(h);
    BareTimer bare(h, &bareChanged);
    for (auto _ : state) {
        h.project().changeCount++;
        h.tick();
    }
}

// One bare walk of the project: each track and its razor text, once.
void BM_FloorOneWalk(benchmark::State& state) {
    sim::Host& h = project();
    BareTimer bare(h, &bareWalkOnly);
    for (auto _ : state)
        h.tick();
}

BENCHMARK(BM_TickUnchanged);
BENCHMARK(BM_FloorUnchanged);
BENCHMARK(BM_FloorCountReads);
BENCHMARK(BM_TickChanged);
BENCHMARK(BM_FloorChanged);
BENCHMARK(BM_FloorOneWalk);

} // namespace

BENCHMARK_MAIN();
