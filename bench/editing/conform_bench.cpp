// CONFORM insert and remove on all tracks of a large project (500 tracks, 20,000 items),
// each against its floor in the same run: a command of the bench's own, taken by a hook in
// front of the plug-in's, that makes the very same host calls from a plain loop (checked
// call for call before timing) and runs through the same host path as the action. The ratio
// is the plug-in's own cost over the host work it must do.
//
// Two time selections: one in a gap common to every track (only moves: the pair of insert
// and remove leaves the project as it was), and one across an item of every track (each
// insert splits 500 items; the pieces are joined again outside the timing).
#include "bench_host.hpp"
#include "host.hpp"
#include "project.hpp"
#include "reaper/api.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kTracks = 500;
constexpr int kItemsPerTrack = 40;
constexpr double kSpacing = 3.0, kLength = 2.5;
constexpr int kBareInsert = 1'000'001, kBareRemove = 1'000'002; // the bench's own commands

#define HOST(name) reinterpret_cast<reaper::fn::name>(g_host->impls.at(#name))

sim::Host* g_host = nullptr;
int g_insert = 0, g_remove = 0;

struct Fns {
    reaper::fn::CountTracks countTracks;
    reaper::fn::GetTrack getTrack;
    reaper::fn::CountTrackMediaItems countItems;
    reaper::fn::GetTrackMediaItem getItem;
    reaper::fn::GetMediaItemInfo_Value get;
    reaper::fn::SetMediaItemInfo_Value set;
    reaper::fn::SplitMediaItem split;
    reaper::fn::DeleteTrackMediaItem del;
    reaper::fn::GetSet_LoopTimeRange2 range;
    reaper::fn::Undo_BeginBlock begin;
    reaper::fn::Undo_EndBlock end;
    reaper::fn::PreventUIRefresh refresh;
    reaper::fn::UpdateTimeline timeline;
} g;

// ---- the floor: the calls CONFORM must make, in a plain loop

// Every item is read once to find those that end after s, and those are acted on from the
// list, so that no split or move shifts what is still to visit.
std::vector<MediaItem*> g_items;

void collect(MediaTrack* t, double s) {
    g_items.clear();
    const int n = g.countItems(t);
    for (int i = 0; i < n; ++i) {
        MediaItem* it = g.getItem(t, i);
        const double p = g.get(it, "D_POSITION");
        const double q = p + g.get(it, "D_LENGTH");
        if (q > s || p >= s) g_items.push_back(it);
    }
}

void reserve() {
    size_t most = 0;
    for (int i = 0;; ++i) {
        MediaTrack* t = g.getTrack(nullptr, i);
        if (!t) break;
        most = std::max(most, static_cast<size_t>(g.countItems(t)));
    }
    g_items.reserve(most);
}

void bareInsert(MediaTrack* t, double s, double e) {
    collect(t, s);
    for (MediaItem* it : g_items) {
        if (g.get(it, "C_LOCK") != 0.0) continue;
        const double p = g.get(it, "D_POSITION");
        if (p >= s)
            g.set(it, "D_POSITION", e + (p - s));
        else if (MediaItem* r = g.split(it, s))
            g.set(r, "D_POSITION", e);
    }
}

void bareRemove(MediaTrack* t, double s, double e) {
    collect(t, s);
    for (MediaItem* it : g_items) {
        double p = g.get(it, "D_POSITION");
        if (p + g.get(it, "D_LENGTH") <= s || g.get(it, "C_LOCK") != 0.0) continue;
        if (p < s) {
            MediaItem* inside = g.split(it, s);
            if (!inside) continue;
            MediaItem* after = g.split(inside, e);
            g.del(t, inside);
            if (after) g.set(after, "D_POSITION", s);
            continue;
        }
        if (MediaItem* after = g.split(it, e)) {
            g.del(t, it);
            it = after;
            p = e;
        }
        if (p >= e)
            g.set(it, "D_POSITION", s + (p - e));
        else
            g.del(t, it);
    }
}

void bareConform(bool insert) {
    g.refresh(1);
    reserve();
    g.begin();
    double s = 0, e = 0;
    g.range(nullptr, false, false, &s, &e, false);
    const int n = g.countTracks(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaTrack* t = g.getTrack(nullptr, i);
        if (insert)
            bareInsert(t, s, e);
        else
            bareRemove(t, s, e);
    }
    g.end(insert ? "CONFORM Insert Time" : "CONFORM Remove Time", -1);
    g.timeline();
    g.refresh(-1);
}

bool bareHook(KbdSectionInfo*, int command, int, int, int, HWND) {
    if (command != kBareInsert && command != kBareRemove) return false;
    bareConform(command == kBareInsert);
    return true;
}

// ---- the project

void build(sim::Host& h) {
    sim::Project& p = h.project();
    while (!p.tracks.empty())
        h.model->kill(p.tracks.back().get());
    for (int i = 0; i < kTracks; ++i) {
        sim::Track& t = p.addTrack("Track " + std::to_string(i + 1));
        for (int j = 0; j < kItemsPerTrack; ++j)
            t.addItem(j * kSpacing, kLength).addTake("take");
    }
    p.sortItems();
    p.undo.clear();
}

sim::Host& host() {
    static sim::Host* host = [] {
        sim::Host* h = g_host = sim::loadedBenchHost();
        g_insert = h->commandFor("VX_CONFORMinsert");
        g_remove = h->commandFor("VX_CONFORMremove");
        h->commandHooks.insert(h->commandHooks.begin(), &bareHook);
        g = {HOST(CountTracks),
             HOST(GetTrack),
             HOST(CountTrackMediaItems),
             HOST(GetTrackMediaItem),
             HOST(GetMediaItemInfo_Value),
             HOST(SetMediaItemInfo_Value),
             HOST(SplitMediaItem),
             HOST(DeleteTrackMediaItem),
             HOST(GetSet_LoopTimeRange2),
             HOST(Undo_BeginBlock),
             HOST(Undo_EndBlock),
             HOST(PreventUIRefresh),
             HOST(UpdateTimeline)};
        build(*h);
        return h;
    }();
    return *host;
}

// In the gap after the 20th item of every track; across the 20th item of every track.
constexpr sim::Range kGap{19 * kSpacing + kLength + 0.1, 19 * kSpacing + kLength + 0.4};
constexpr sim::Range kCut{19 * kSpacing + 1.0, 19 * kSpacing + 1.5};

// After an insert and a remove across the 20th items: each is in two touching pieces again
// as long as before; make it one item.
void join(sim::Host& h) {
    for (auto& t : h.project().tracks) {
        auto& items = t->items;
        for (size_t j = 0; j + 1 < items.size(); ++j)
            if (items[j]->end() == items[j + 1]->position && items[j]->position == 19 * kSpacing) {
                items[j]->length += items[j + 1]->length;
                h.model->kill(items[j + 1].get());
                break;
            }
    }
}

std::vector<std::string> callsOf(sim::Host& h, int command) {
    h.logCalls = true;
    h.calls.clear();
    h.runCommand(command);
    h.logCalls = false;
    std::vector<std::string> out;
    for (const sim::Call& c : h.calls)
        out.push_back(c.name + "(" + c.args + ")");
    h.calls.clear();
    return out;
}

std::string layout(sim::Host& h) {
    std::string out;
    for (auto& t : h.project().tracks)
        for (auto& it : t->items) {
            char b[64];
            std::snprintf(b, sizeof b, "%.17g/%.17g ", it->position, it->length);
            out += b;
        }
    return out;
}

// The floor must make the calls the plug-in makes and leave the same project, or the ratios
// mean nothing. Over the gap the calls match to the argument; across items the new pieces
// are new handles, so there the names must match.
void checkFloors(sim::Host& h) {
    static bool checked = false;
    if (checked) return;
    checked = true;
    auto names = [](std::vector<std::string> v) {
        for (auto& c : v)
            c = c.substr(0, c.find('('));
        return v;
    };
    for (const sim::Range& r : {kGap, kCut}) {
        const bool exact = &r == &kGap;
        h.project().timeSelection = r;
        const std::string before = layout(h);
        const auto a = callsOf(h, g_insert);
        const std::string plugged = layout(h);
        const auto b = callsOf(h, g_remove);
        if (!exact) join(h);
        const auto c = callsOf(h, kBareInsert);
        const std::string bared = layout(h);
        const auto d = callsOf(h, kBareRemove);
        if (!exact) join(h);
        const bool same = exact ? a == c && b == d : names(a) == names(c) && names(b) == names(d);
        if (!same || plugged != bared || layout(h) != before) {
            std::fprintf(stderr, "floor differs (%s): %zu/%zu vs %zu/%zu calls\n",
                         exact ? "gap" : "cut", a.size(), b.size(), c.size(), d.size());
            std::abort();
        }
    }
    h.project().undo.clear();
}

void pair(benchmark::State& state, int insert, int remove, const sim::Range& r, bool cut) {
    sim::Host& h = host();
    checkFloors(h);
    h.project().timeSelection = r;
    for (auto _ : state) {
        h.runCommand(insert);
        h.runCommand(remove);
        if (cut) {
            state.PauseTiming();
            join(h);
            h.project().undo.clear();
            state.ResumeTiming();
        }
    }
    h.project().undo.clear();
    state.SetItemsProcessed(state.iterations() * 2 * kTracks * kItemsPerTrack);
}

void BM_ConformGap(benchmark::State& s) {
    pair(s, g_insert, g_remove, kGap, false);
}
void BM_FloorGap(benchmark::State& s) {
    pair(s, kBareInsert, kBareRemove, kGap, false);
}
void BM_ConformAcrossItems(benchmark::State& s) {
    pair(s, g_insert, g_remove, kCut, true);
}
void BM_FloorAcrossItems(benchmark::State& s) {
    pair(s, kBareInsert, kBareRemove, kCut, true);
}

BENCHMARK(BM_ConformGap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorGap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConformAcrossItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorAcrossItems)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
