// The export to a new project of razor areas on 100 of 500 tracks (20,000 items), each tab
// saved and closed again, set against its floor in the same run: a timer that makes the very
// same host calls directly, in the same order (checked name for name before timing), with the
// chunks already cut free of their items. The ratio is the plug-in's own cost over the host
// work it must do.
#include "bench_host.hpp"
#include "host.hpp"
#include "imgui/standin.hpp"
#include "project.hpp"
#include "reaper/api.hpp"
#include "track_chunk.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kTracks = 500;
constexpr int kItemsPerTrack = 40;
constexpr int kRazorEvery = 5; // razor areas on every fifth track: 100 tracks
constexpr const char* kWindow = "Export Razor Edit or Selected Items to New Project";

sim::Host* g_host = nullptr;
#define HOST(name) reinterpret_cast<reaper::fn::name>(g_host->impls.at(#name))

std::vector<std::string> g_bareChunks; // each source track's chunk without its items
int g_firstTrack = 0;
double g_start = 0.0, g_end = 0.0;

sim::Host& project() {
    static sim::Host* host = [] {
        sim::Host* h = g_host = sim::loadedBenchHost();
        char dir[] = "/tmp/vostrel-bench-XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        h->model->tabs.saveFolder = dir;
        sim::Project& p = h->project();
        bool first = true;
        for (int i = 0; i < kTracks; ++i) {
            sim::Track& t = p.addTrack("Track " + std::to_string(i + 1));
            t.nchan = 4;
            for (int j = 0; j < kItemsPerTrack; ++j)
                t.addItem(j * 3.0, 2.5);
            if (i % kRazorEvery == 0) {
                const double s = 10.0 + i * 0.1;
                char text[128];
                std::snprintf(text, sizeof text, "%g %g \"\" 0 1", s, s + 6.0);
                t.setRazor(text);
                if (first) g_firstTrack = i, g_start = s;
                first = false;
                g_end = std::max(g_end, s + 6.0);
            }
        }
        p.sortItems();
        for (const auto& t : p.tracks) {
            std::string c = sim::trackChunk(*t);
            c = c.substr(0, c.find("<ITEM")) + ">\n";
            g_bareChunks.push_back(c);
        }
        // Copy track info and the master, the render settings; saved and closed again.
        h->setExt("KZW Export", "Copy", "1,1,1,0,0");
        h->setExt("KZW Export", "Subproject", "0,1,0,0,0");
        h->setExt("KZW Export", "PIX", "PIX");
        h->setExt("KZW Export", "Channels", "2", false);
        return h;
    }();
    return *host;
}

// The window opened and confirmed: the export is due on the next tick.
void arm(sim::Host& h) {
    h.runAction("VX_EXPORTRAZOR");
    h.tick();
    sim::imgui::of(h).input(kWindow).click("OK");
    h.tick(2);
}

constexpr const char* kNumbers[] = {"RENDER_SETTINGS", "RENDER_BOUNDSFLAG", "RENDER_CHANNELS",
                                    "RENDER_SRATE",    "RENDER_STARTPOS",   "RENDER_ENDPOS",
                                    "RENDER_TAILFLAG", "RENDER_TAILMS",     "RENDER_ADDTOPROJ",
                                    "RENDER_DITHER",   "PROJECT_SRATE",     "PROJECT_SRATE_USE"};
constexpr const char* kTexts[] = {"RECORD_PATH", "RENDER_FILE", "RENDER_PATTERN", "RENDER_FORMAT",
                                  "RENDER_FORMAT2"};
constexpr const char* kKeys[] = {"BWF:Description",
                                 "BWF:OriginationDate",
                                 "BWF:OriginationTime",
                                 "BWF:Originator",
                                 "BWF:OriginatorReference",
                                 "IXML:PROJECT",
                                 "IXML:SCENE",
                                 "IXML:NOTE",
                                 "IXML:USER",
                                 "IXML:CIRCLED",
                                 "IXML:TAPE",
                                 "IXML:FILE_UID",
                                 "IXML:USER:Description",
                                 "IXML:USER:Designer",
                                 "IXML:USER:Library",
                                 "IXML:USER:Manufacturer",
                                 "IXML:USER:Show",
                                 "IXML:USER:URL"};

std::vector<ReaProject*> bareTabs() {
    std::vector<ReaProject*> out;
    for (int i = 0; ReaProject* p = HOST(EnumProjects)(i, nullptr, 0); ++i)
        out.push_back(p);
    return out;
}

// The export's host calls, made directly.
void bareExport() {
    static std::vector<char> chunk(262144);
    static std::vector<char> text(4096);
    HOST(GetSetMediaTrackInfo)(HOST(GetTrack)(nullptr, 0), "P_RAZOREDITS_EXT", nullptr);
    HOST(Undo_BeginBlock)();
    HOST(PreventUIRefresh)(1);
    const double cursor = HOST(GetCursorPosition)();
    ReaProject* source = HOST(EnumProjects)(-1, nullptr, 0);
    const double offset = HOST(GetProjectTimeOffset)(source, false);
    for (int i = 0;; ++i) {
        MediaTrack* t = HOST(GetTrack)(nullptr, i);
        if (!t) break;
        HOST(GetSetMediaTrackInfo)(t, "P_RAZOREDITS_EXT", nullptr);
    }
    HOST(Main_OnCommandEx)(41383, 0, source);
    bareTabs();
    HOST(Main_OnCommandEx)(40859, 0, source);
    ReaProject* target = bareTabs().back();
    HOST(SelectProjectInstance)(source);
    double numbers[12];
    for (int i = 0; i < 12; ++i)
        numbers[i] = HOST(GetSetProjectInfo)(source, kNumbers[i], 0.0, false);
    std::vector<std::string> texts;
    for (const char* t : kTexts) {
        HOST(GetSetProjectInfo_String)(source, t, text.data(), false);
        texts.push_back(text.data());
    }
    for (const char* k : kKeys) {
        std::snprintf(text.data(), text.size(), "%s", k);
        HOST(GetSetProjectInfo_String)(source, "RENDER_METADATA", text.data(), false);
    }
    HOST(SelectProjectInstance)(target);
    for (int i = 0; i < 12; ++i)
        HOST(GetSetProjectInfo)(target, kNumbers[i], numbers[i] + (i == 0 ? 512 : 0), true);
    for (int i = 0; i < 5; ++i)
        HOST(GetSetProjectInfo_String)
    (target, kTexts[i], texts[static_cast<size_t>(i)].data(), true);
    MediaTrack* from = HOST(GetMasterTrack)(source);
    MediaTrack* to = HOST(GetMasterTrack)(target);
    HOST(GetTrackStateChunk)(from, chunk.data(), static_cast<int>(chunk.size()), false);
    HOST(SetTrackStateChunk)(to, chunk.data(), true);
    HOST(SetMediaTrackInfo_Value)(to, "I_NCHAN", 2);
    const int n = HOST(CountTracks)(source);
    for (int i = 0; i < n; ++i) {
        MediaTrack* t = HOST(GetTrack)(source, i);
        HOST(GetTrackStateChunk)(t, chunk.data(), static_cast<int>(chunk.size()), false);
        HOST(InsertTrackAtIndex)(i, false);
        HOST(SetTrackStateChunk)
        (HOST(GetTrack)(target, i), g_bareChunks[static_cast<size_t>(i)].c_str(), true);
    }
    HOST(SNM_SetDoubleConfigVar)("projtimeoffs", offset + g_start);
    HOST(UpdateTimeline)();
    HOST(SetEditCurPos)(0.0, true, true);
    HOST(SetOnlyTrackSelected)(HOST(GetTrack)(target, g_firstTrack));
    HOST(Main_OnCommandEx)(42398, 0, target);
    for (int i = HOST(CountTracks)(target) - 1; i >= 0; --i) {
        MediaTrack* t = HOST(GetTrack)(target, i);
        if (HOST(CountTrackMediaItems)(t) > 0) continue;
        const char* a =
            static_cast<const char*>(HOST(GetSetMediaTrackInfo)(t, "P_RAZOREDITS_EXT", nullptr));
        if (!a || !*a) HOST(DeleteTrack)(t);
    }
    HOST(AddProjectMarker)(target, false, 0.0, 0.0, "=START", 1);
    HOST(AddProjectMarker)(target, false, g_end - g_start, 0.0, "=END", 2);
    HOST(Main_SaveProject)(target, false);
    bareTabs();
    HOST(SelectProjectInstance)(target);
    HOST(Main_OnCommandEx)(40860, 0, target);
    HOST(SelectProjectInstance)(source);
    (void)cursor;
    HOST(PreventUIRefresh)(-1);
    HOST(Undo_EndBlock)("KZW Export Razor Edit to New Project", -1);
}

// The timers of one tick: the bare export in place of the plug-in's deferred one.
struct BareTimer {
    sim::Host& h;
    std::vector<TimerFn> saved;
    BareTimer(sim::Host& host) : h(host) {
        saved.swap(h.timers);
        h.timers.push_back(&bareExport);
    }
    ~BareTimer() {
        h.timers.swap(saved);
    }
};

std::vector<std::string> names(sim::Host& h) {
    std::vector<std::string> out;
    for (const sim::Call& c : h.calls)
        if (c.name != "GetExtState" && c.name != "SetExtState" && c.name != "plugin_register")
            out.push_back(c.name);
    h.calls.clear();
    h.commandRuns.clear();
    return out;
}

// The floor must make the calls the plug-in makes, or the ratio means nothing.
void checkFloor(sim::Host& h) {
    static bool checked = false;
    if (checked) return;
    checked = true;
    arm(h);
    h.logCalls = true;
    h.calls.clear();
    h.tick();
    const auto plugin = names(h);
    {
        BareTimer bare(h);
        h.tick();
    }
    const auto floor = names(h);
    h.logCalls = false;
    for (size_t i = 0; i < std::max(plugin.size(), floor.size()); ++i) {
        const std::string a = i < plugin.size() ? plugin[i] : "(none)";
        const std::string b = i < floor.size() ? floor[i] : "(none)";
        if (a != b) {
            std::fprintf(stderr, "floor call %zu differs: %s vs %s (%zu vs %zu calls)\n", i,
                         a.c_str(), b.c_str(), plugin.size(), floor.size());
            std::abort();
        }
    }
    if (h.project().tracks.size() != kTracks || h.model->projects.size() != 1) std::abort();
}

void BM_ExportToNewTab(benchmark::State& state) {
    sim::Host& h = project();
    checkFloor(h);
    for (auto _ : state) {
        state.PauseTiming();
        arm(h);
        state.ResumeTiming();
        h.tick();
    }
    if (!h.failures.empty()) {
        std::fprintf(stderr, "sim: %s\n", h.failures.front().c_str());
        std::abort();
    }
}

void BM_FloorExportToNewTab(benchmark::State& state) {
    sim::Host& h = project();
    checkFloor(h);
    BareTimer bare(h);
    for (auto _ : state)
        h.tick();
    if (!h.failures.empty()) std::abort();
}

BENCHMARK(BM_ExportToNewTab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorExportToNewTab)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
