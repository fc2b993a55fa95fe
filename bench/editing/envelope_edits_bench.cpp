// Punch over a time selection on 200 envelopes of 10,000 points each (visible and all
// envelopes), and the take-to-track volume fold of 1,000 items with 100-point take volume
// envelopes (100 tracks of 10 items). Each is set against its floor in the same run: the
// very same host calls made directly, checked call for call before timing, so the ratio is
// the plug-in's own cost over the host work it must do.
#include "bench_host.hpp"
#include "envelopes.hpp"
#include "host.hpp"
#include "project.hpp"
#include "reaper/api.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Uses one name both as the function type and, turned into a string, as the lookup key, so the two
// can't drift apart. It reads g_host, which must be set before the first use.
#define HOST(name) reinterpret_cast<reaper::fn::name>(g_host->impls.at(#name))

sim::Host* g_host = nullptr;

// bind fills this table by position, so the members must keep the same order as its initialiser.
// The compiler catches a swap only where the signatures differ; UpdateArrange and UpdateTimeline,
// for one, share a signature and could trade places unnoticed.
struct Fns {
    reaper::fn::Undo_BeginBlock begin;
    reaper::fn::Undo_EndBlock end;
    reaper::fn::PreventUIRefresh refresh;
    reaper::fn::UpdateArrange arrange;
    reaper::fn::UpdateTimeline timeline;
    reaper::fn::GetSet_LoopTimeRange2 range;
    reaper::fn::CountSelectedTracks countSelectedTracks;
    reaper::fn::GetSelectedTrack selectedTrack;
    reaper::fn::CountTrackEnvelopes countEnvelopes;
    reaper::fn::GetTrackEnvelope envelope;
    reaper::fn::GetEnvelopeStateChunk chunk;
    reaper::fn::Envelope_GetParentTake parentTake;
    reaper::fn::GetCursorPosition cursor;
    reaper::fn::GetSetProjectInfo info;
    reaper::fn::Envelope_Evaluate evaluate;
    reaper::fn::CountAutomationItems automationItems;
    reaper::fn::DeleteEnvelopePointRangeEx deleteRange;
    reaper::fn::InsertEnvelopePointEx insert;
    reaper::fn::Envelope_SortPointsEx sortEx;
    reaper::fn::Envelope_SortPoints sort;
    reaper::fn::CountSelectedMediaItems countSelectedItems;
    reaper::fn::GetSelectedMediaItem selectedItem;
    reaper::fn::GetActiveTake activeTake;
    reaper::fn::GetTakeEnvelopeByName takeEnvelope;
    reaper::fn::GetTrackEnvelopeByName trackEnvelope;
    reaper::fn::CountEnvelopePoints countPoints;
    reaper::fn::GetEnvelopePointEx point;
    reaper::fn::DeleteEnvelopePointEx deletePoint;
    reaper::fn::GetMediaItem_Track itemTrack;
    reaper::fn::GetMediaItemInfo_Value itemInfo;
    reaper::fn::ScaleFromEnvelopeMode scaleFrom;
    reaper::fn::ScaleToEnvelopeMode scaleTo;
} g;

// Stores the host first, because HOST reads g_host during the lookups below.
void bind(sim::Host* h) {
    g_host = h;
    g = {HOST(Undo_BeginBlock),
         HOST(Undo_EndBlock),
         HOST(PreventUIRefresh),
         HOST(UpdateArrange),
         HOST(UpdateTimeline),
         HOST(GetSet_LoopTimeRange2),
         HOST(CountSelectedTracks),
         HOST(GetSelectedTrack),
         HOST(CountTrackEnvelopes),
         HOST(GetTrackEnvelope),
         HOST(GetEnvelopeStateChunk),
         HOST(Envelope_GetParentTake),
         HOST(GetCursorPosition),
         HOST(GetSetProjectInfo),
         HOST(Envelope_Evaluate),
         HOST(CountAutomationItems),
         HOST(DeleteEnvelopePointRangeEx),
         HOST(InsertEnvelopePointEx),
         HOST(Envelope_SortPointsEx),
         HOST(Envelope_SortPoints),
         HOST(CountSelectedMediaItems),
         HOST(GetSelectedMediaItem),
         HOST(GetActiveTake),
         HOST(GetTakeEnvelopeByName),
         HOST(GetTrackEnvelopeByName),
         HOST(CountEnvelopePoints),
         HOST(GetEnvelopePointEx),
         HOST(DeleteEnvelopePointEx),
         HOST(GetMediaItem_Track),
         HOST(GetMediaItemInfo_Value),
         HOST(ScaleFromEnvelopeMode),
         HOST(ScaleToEnvelopeMode)};
}

// Logging is on only while run executes, so set-up and restoring stay out of the list. Each call
// becomes one string of name and arguments, in the order made, and both logs are empty again on
// return.
std::vector<std::string> callsOf(sim::Host& h, void (*run)(sim::Host&)) {
    h.logCalls = true;
    h.calls.clear();
    run(h);
    h.logCalls = false;
    std::vector<std::string> out;
    for (const sim::Call& c : h.calls)
        out.push_back(c.name + "(" + c.args + ")");
    h.calls.clear();
    h.commandRuns.clear();
    return out;
}

// The floor must make exactly the calls the plug-in makes, or the ratio means nothing. Both
// runs start from the same project (restore puts it back).
void checkFloor(sim::Host& h, const char* what, void (*plugin)(sim::Host&),
                void (*floor)(sim::Host&), void (*restore)()) {
    // The library may enter a benchmark function several times while it settles on an iteration
    // count, so the label is remembered and the comparison isn't repeated.
    static std::vector<std::string> checked;
    if (std::find(checked.begin(), checked.end(), what) != checked.end()) return;
    checked.push_back(what);
    restore();
    const auto a = callsOf(h, plugin);
    restore();
    const auto b = callsOf(h, floor);
    // Leaves the project as the timed runs expect to find it.
    restore();
    // Runs to the longer of the two lists, so one extra call at the end also counts as a
    // difference: with 5 calls against 4, i = 4 lies past the shorter list. The bounds are tested
    // before a[i] and b[i] are read.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) {
            std::fprintf(stderr, "%s: floor makes %zu calls, the plug-in %zu\n", what, b.size(),
                         a.size());
            // When one list has simply ended there is no pair to print, and the next line would
            // index past its end.
            if (i >= a.size() || i >= b.size()) std::abort();
            std::fprintf(stderr, "%s: call %zu differs: %s vs %s\n", what, i, a[i].c_str(),
                         b[i].c_str());
            std::abort();
        }
}

// What the command hook does around every plain action.
template <typename F> void asAction(F&& body) {
    // The two refresh calls must balance, +1 and -1, and the timeline update falls between them.
    g.refresh(1);
    body();
    g.timeline();
    g.refresh(-1);
}

// ---- punch: 50 selected tracks with four envelopes each, 10,000 points an envelope

constexpr int kPunchTracks = 50;
// Points lie 0.01 s apart, so an envelope runs from 0 to 99.99 s and covers both the time
// selection and the edit cursor set in benchHost.
constexpr int kPointsPerEnvelope = 10000;
const char* const kEnvelopeNames[] = {"Volume (Pre-FX)", "Pan (Pre-FX)", "Volume", "Pan"};

// Declared ahead because benchHost builds the fold's tracks too, while the definition stands with
// the rest of the fold below.
void buildFold(sim::Project& p);

// One host for both: the punch tracks are selected and hold no items, the fold's items lie
// on tracks of their own.
sim::Host& benchHost() {
    // Built by whichever benchmark asks first and shared by the rest, so edits made by one are
    // seen by the next.
    static sim::Host* host = [] {
        sim::Host* h = sim::loadedBenchHost();
        bind(h);
        sim::Project& p = h->project();
        buildFold(p);
        for (int i = 0; i < kPunchTracks; ++i) {
            sim::Track& t = p.addTrack("Track " + std::to_string(i + 1));
            // barePunch reaches its tracks through the selection.
            t.selected = true;
            for (const char* name : kEnvelopeNames) {
                sim::Envelope& e = sim::trackEnvelope(t, name);
                // Values go from 0.25 to 0.75 in steps of 0.05, and i shifts the pattern from
                // track to track. On the first track k = 1 gives 7 % 11 = 7, so 0.6, and k = 2
                // gives 14 % 11 = 3, so 0.4.
                for (int k = 0; k < kPointsPerEnvelope; ++k)
                    e.add(k * 0.01, 0.25 + 0.5 * ((k * 7 + i) % 11) / 10.0);
            }
        }
        p.timeSelection = {20.0, 30.0};
        // Outside the time selection, so a punch doesn't alter the value it reads at the cursor.
        p.cursor = 55.0;
        // One run first: punching again over the same range gives the same points, so every
        // timed run does the same work.
        h->runAction("VX_PunchAllEnv");
        return h;
    }();
    return *host;
}

// The buffer lives for one action, as the plug-in's does.
bool bareShown(TrackEnvelope* e, std::vector<char>& chunk) {
    // The buffer starts at 65,536 bytes and doubles until the host reports success. It keeps its
    // size between envelopes of one action, so the growth is paid for once.
    if (chunk.size() < 65536) chunk.resize(65536);
    while (!g.chunk(e, chunk.data(), static_cast<int>(chunk.size()), false))
        chunk.resize(chunk.size() * 2);
    // The flag is the character right after the four of "VIS ", so "VIS 1" counts as shown and
    // "VIS 0" as hidden. A chunk without the word counts as hidden.
    const char* at = std::strstr(chunk.data(), "VIS ");
    return at && at[4] == '1';
}

// Asks for the value alone; the null pointers decline the derivatives.
double bareValue(TrackEnvelope* e, double t, double rate) {
    double v = 0;
    g.evaluate(e, t, rate, 0, &v, nullptr, nullptr, nullptr);
    return v;
}

// Replaces the stretch from s to en with a flat line at the value under the edit cursor. All
// values are read before the first deletion, since deleting points changes the curve they are read
// from.
void barePunchEnvelope(TrackEnvelope* e, double s, double en) {
    // The result isn't used. The call is here because the plug-in's log is compared call for call.
    g.parentTake(e, nullptr, nullptr);
    const double c = g.cursor();
    const double rate = g.info(nullptr, "PROJECT_SRATE", 0, false);
    const double vS = bareValue(e, s, rate), vE = bareValue(e, en, rate);
    // The curve 1 ms outside each edge, at 19.999 and 30.001 for a selection of 20 to 30. Points
    // with these values keep the flat line from bending the envelope beyond the selection.
    const double before = bareValue(e, s - 0.001, rate), after = bareValue(e, en + 0.001, rate);
    const double v = bareValue(e, c, rate);
    const int n = g.automationItems(e);
    bool noSort = true;
    // Index -1 is the envelope itself and 0 upward are its automation items, so the body runs once
    // even when there are none.
    for (int i = -1; i < n; ++i) {
        // Widened by the same 1 ms at which the edge points sit, so that points left there by an
        // earlier punch don't pile up.
        g.deleteRange(e, i, s - 0.001, en + 0.001);
        // With noSort set the host leaves the points unsorted, and one sortEx per index then does
        // the work of up to four.
        g.insert(e, i, s, v, 0, 1.0, false, &noSort);
        // An edge point is needed only where the new value makes a step. If the curve already has
        // the value v at s, this call is left out, and likewise at the end.
        if (v != vS) g.insert(e, i, s - 0.001, before, 0, 1.0, false, &noSort);
        // With an empty selection the start point is the whole punch; a second one would land on
        // the same time.
        if (s != en) {
            g.insert(e, i, en, v, 0, 1.0, false, &noSort);
            if (v != vE) g.insert(e, i, en + 0.001, after, 0, 1.0, false, &noSort);
        }
        g.sortEx(e, i);
    }
}

// One body serves both actions, the choice being fixed at compile time.
template <bool kVisible> void barePunch() {
    g.begin();
    std::vector<char> chunk;
    double s = 0, e = 0;
    g.range(nullptr, false, false, &s, &e, false);
    const int n = g.countSelectedTracks(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaTrack* t = g.selectedTrack(nullptr, i);
        const int envs = g.countEnvelopes(t);
        for (int k = 0; k < envs; ++k) {
            TrackEnvelope* env = g.envelope(t, k);
            // For the all-envelopes form the test stops at kVisible, so no state chunk is fetched
            // and the calls match that action's.
            if (kVisible && !bareShown(env, chunk)) continue;
            barePunchEnvelope(env, s, e);
        }
    }
    g.end(kVisible ? "Punch Visible Envelopes" : "Punch All Envelopes", -1);
}

// The restore step for the punches, which need none because benchHost has already punched once.
void nothing() {}

// Building the host and checking the floor come before the state loop, so neither is timed.
void BM_PunchVisible(benchmark::State& state) {
    sim::Host& h = benchHost();
    checkFloor(
        h, "punch visible", [](sim::Host& h) { h.runAction("VX_PunchVisibleEnv"); },
        [](sim::Host&) { asAction(barePunch<true>); }, nothing);
    for (auto _ : state)
        h.runAction("VX_PunchVisibleEnv");
}
// benchHost is called for its effect: it builds the project and binds g, which barePunch calls
// through. The comparison itself sits in BM_PunchVisible.
void BM_FloorPunchVisible(benchmark::State& state) {
    benchHost();
    for (auto _ : state)
        asAction(barePunch<true>);
}
void BM_PunchAll(benchmark::State& state) {
    sim::Host& h = benchHost();
    checkFloor(
        h, "punch all", [](sim::Host& h) { h.runAction("VX_PunchAllEnv"); },
        [](sim::Host&) { asAction(barePunch<false>); }, nothing);
    for (auto _ : state)
        h.runAction("VX_PunchAllEnv");
}
void BM_FloorPunchAll(benchmark::State& state) {
    benchHost();
    for (auto _ : state)
        asAction(barePunch<false>);
}

// ---- take to track: 100 tracks, 10 items each, a 100-point take volume envelope per item

constexpr int kFoldTracks = 100;
constexpr int kItemsPerTrack = 10;
// At 0.03 s apart the last point falls at 2.97 s, inside the 3 s item.
constexpr int kTakePoints = 100;

// Holds a pointer to a live envelope and a copy of its points. restoreFold writes through the
// pointer, so the envelopes must stay where they are in memory.
struct Saved {
    sim::Envelope* env;
    std::vector<sim::EnvPoint> points;
};
std::vector<Saved> g_saved;

void buildFold(sim::Project& p) {
    for (int i = 0; i < kFoldTracks; ++i) {
        sim::Track& t = p.addTrack("Track " + std::to_string(i + 1));
        sim::Envelope& pre = sim::trackEnvelope(t, "Volume (Pre-FX)");
        // 101 points from 0 to 50 s, past the end of the last item at 39 s. Gains run from 0.5 to
        // 0.69 and are stored in the envelope's own scaling, mode 1.
        for (int k = 0; k <= 100; ++k)
            pre.add(k * 0.5, sim::scaleToEnvelope(1, 0.5 + 0.01 * (k % 20)));
        g_saved.push_back({&pre, pre.points});
        for (int j = 0; j < kItemsPerTrack; ++j) {
            // Items start every 4 s and last 3 s. The 1 s gap keeps the edge points, 0.01 s
            // outside an item, clear of its neighbour.
            sim::Item& it = t.addItem(j * 4.0, 3.0);
            it.selected = true;
            sim::Envelope& e = sim::takeEnvelope(it.addTake("take"), "Volume");
            for (int k = 0; k < kTakePoints; ++k)
                e.add(k * 0.03, sim::scaleToEnvelope(1, 0.25 + 0.015 * ((k * 13) % 50)));
            g_saved.push_back({&e, e.points});
        }
    }
    p.itemsMoved = true;
    p.sortItems();
}

// A fold leaves a single point in each take envelope and rewrites the track's, so without this the
// next run would have far less to do.
void restoreFold() {
    for (Saved& s : g_saved)
        s.env->points = s.points;
}

// Adds the two volumes in decibels, which multiplies their gains: 0.5 and 0.5 give -6.02 each,
// -12.04 together, and the exponential turns that into 0.25. Take envelopes count time from the
// item's start, hence t - pos.
double bareSum(TrackEnvelope* take, TrackEnvelope* track, double t, double pos, double rate) {
    const double x = bareValue(take, t - pos, rate);
    const double y = bareValue(track, t, rate);
    const double a = g.scaleFrom(1, x), b = g.scaleFrom(1, y);
    // A gain of zero has no logarithm, so it counts as -200 dB.
    const double da = a > 0 ? 20 * std::log10(a) : -200.0;
    const double db = b > 0 ? 20 * std::log10(b) : -200.0;
    return g.scaleTo(1, std::exp((da + db) * 0.115129254));
}

// Kept between items and runs, as clearing a vector keeps its memory; only the first items pay for
// growth.
std::vector<double> g_times;
std::vector<std::pair<double, double>> g_points;

void bareTakeToTrack() {
    g.refresh(1);
    g.begin();
    const double rate = g.info(nullptr, "PROJECT_SRATE", 0, false);
    // The handles are gathered before the first edit, so the loop below doesn't depend on the
    // selection staying as it was.
    static std::vector<MediaItem*> items;
    items.clear();
    const int n = g.countSelectedItems(nullptr);
    for (int i = 0; i < n; ++i)
        items.push_back(g.selectedItem(nullptr, i));
    bool noSort = true;
    for (MediaItem* item : items) {
        MediaItem_Take* take = g.activeTake(item);
        TrackEnvelope* te = g.takeEnvelope(take, "Volume");
        if (g.countPoints(te) <= 0) continue;
        MediaTrack* track = g.itemTrack(item);
        const double pos = g.itemInfo(item, "D_POSITION");
        const double end = pos + g.itemInfo(item, "D_LENGTH");
        TrackEnvelope* tr = g.trackEnvelope(track, "Volume (Pre-FX)");
        if (g.automationItems(tr) != 0) continue;
        g_times.clear();
        // Both ends of the item are always included, so the folded curve is exact there even if
        // neither envelope has a point at that time.
        g_times.push_back(pos);
        g_times.push_back(end);
        double t = 0;
        // Take points are moved to project time by adding pos: 1.5 in an item at 8 becomes 9.5.
        // Those that fall outside the item are dropped.
        for (int i = 0, c = g.countPoints(te); i < c; ++i) {
            g.point(te, -1, i, &t, nullptr, nullptr, nullptr, nullptr);
            if (pos <= pos + t && pos + t <= end) g_times.push_back(pos + t);
        }
        for (int i = 0, c = g.countPoints(tr); i < c; ++i) {
            g.point(tr, -1, i, &t, nullptr, nullptr, nullptr, nullptr);
            if (pos <= t && t <= end) g_times.push_back(t);
        }
        // unique removes only neighbours that are equal, so the sort must come first. An item at 4
        // lists that time three times: as its start, as the take's first point and as a track
        // point.
        std::sort(g_times.begin(), g_times.end());
        g_times.erase(std::unique(g_times.begin(), g_times.end()), g_times.end());
        g_points.clear();
        // The sums are worked out in full before any point is deleted, because bareSum reads both
        // envelopes.
        for (const double x : g_times)
            g_points.emplace_back(x, bareSum(te, tr, x, pos, rate));
        const double before = bareValue(tr, pos - 0.01, rate);
        const double after = bareValue(tr, end + 0.01, rate);
        // Goes backwards so that a deletion doesn't shift the indices still to be visited.
        for (int i = g.countPoints(tr) - 1; i >= 0; --i) {
            g.point(tr, -1, i, &t, nullptr, nullptr, nullptr, nullptr);
            if (pos <= t && t <= end) g.deletePoint(tr, -1, i);
        }
        for (const auto& [x, v] : g_points)
            g.insert(tr, -1, x, v, 0, 0.0, false, &noSort);
        g.insert(tr, -1, pos - 0.01, before, 0, 0.0, false, &noSort);
        g.insert(tr, -1, end + 0.01, after, 0, 0.0, false, &noSort);
        g.sort(tr);
        // The take's volume now lives in the track envelope, so the take is emptied and given one
        // point at unity gain; otherwise it would be applied twice.
        for (int i = g.countPoints(te) - 1; i >= 0; --i)
            g.deletePoint(te, -1, i);
        g.insert(te, -1, 0.0, g.scaleTo(1, 1.0), 0, 0.0, false, nullptr);
        g.sort(te);
    }
    g.end("VX: Coalesce Take Volume to Track Volume", -1);
    g.refresh(-1);
    g.arrange();
}

void BM_TakeToTrack(benchmark::State& state) {
    sim::Host& h = benchHost();
    checkFloor(
        h, "take to track", [](sim::Host& h) { h.runAction("VX_COALESCETAKE2TRACK"); },
        [](sim::Host&) { asAction(bareTakeToTrack); }, restoreFold);
    for (auto _ : state) {
        // Putting back 1,100 envelopes, 100 of tracks and 1,000 of takes, is not part of the
        // action and is kept off the clock.
        state.PauseTiming();
        restoreFold();
        state.ResumeTiming();
        h.runAction("VX_COALESCETAKE2TRACK");
    }
}
void BM_FloorTakeToTrack(benchmark::State& state) {
    benchHost();
    for (auto _ : state) {
        state.PauseTiming();
        restoreFold();
        state.ResumeTiming();
        asAction(bareTakeToTrack);
    }
}

// Each action is registered next to its floor, so the two times to divide stand together in the
// report.
BENCHMARK(BM_PunchVisible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPunchVisible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PunchAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPunchAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeToTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorTakeToTrack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
