// The export to a new project of razor areas on 100 of 500 tracks (20,000 items), each tab
// saved and closed again, set against its floor in the same run: a timer that makes the very
// same host calls directly, in the same order (checked name for name before timing), with the
// chunks already cut free of their items. The ratio is the plug-in's own cost over the host
// work it must do.
#include "floor.hpp"
#include "host.hpp"
#include "imgui/standin.hpp"
#include "project.hpp"
#include "reaper/api.hpp"
#include "track_chunk.hpp"

#include <algorithm>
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

// Each member lists itself for binding when g is constructed, but its pointer stays null until
// loadedHost runs the binders. Nothing may be called through g before project() has been called.
struct Fns {
    HOST_FN(EnumProjects, enumProjects);
    HOST_FN(GetTrack, track);
    HOST_FN(GetSetMediaTrackInfo, trackInfo);
    HOST_FN(Undo_BeginBlock, begin);
    HOST_FN(Undo_EndBlock, end);
    HOST_FN(PreventUIRefresh, refresh);
    HOST_FN(GetCursorPosition, cursor);
    HOST_FN(GetProjectTimeOffset, timeOffset);
    HOST_FN(Main_OnCommandEx, command);
    HOST_FN(SelectProjectInstance, select);
    HOST_FN(GetSetProjectInfo, info);
    HOST_FN(GetSetProjectInfo_String, infoText);
    HOST_FN(GetMasterTrack, master);
    HOST_FN(GetTrackStateChunk, chunk);
    HOST_FN(SetTrackStateChunk, setChunk);
    HOST_FN(SetMediaTrackInfo_Value, setTrackValue);
    HOST_FN(CountTracks, countTracks);
    HOST_FN(InsertTrackAtIndex, insertTrack);
    HOST_FN(SNM_SetDoubleConfigVar, setConfig);
    HOST_FN(UpdateTimeline, timeline);
    HOST_FN(SetEditCurPos, setCursor);
    HOST_FN(SetOnlyTrackSelected, selectOnly);
    HOST_FN(CountTrackMediaItems, countItems);
    HOST_FN(DeleteTrack, deleteTrack);
    HOST_FN(AddProjectMarker, addMarker);
    HOST_FN(Main_SaveProject, save);
} g;

// Indexed by the track's position in the source project, the order in which bareExport inserts the
// copies.
std::vector<std::string> g_bareChunks; // each source track's chunk without its items
int g_firstTrack = 0;
// The span over all razor areas: the first starts at 10.0, and the one on track index 495 runs
// from 59.5 to 65.5.
double g_start = 0.0, g_end = 0.0;

sim::Host& project() {
    return bench::loadedHost([](sim::Host& h) {
        // A writable array, since mkdtemp replaces the X characters in place.
        char dir[] = "/tmp/vostrel-bench-XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        h.model->tabs.saveFolder = dir;
        sim::Project& p = h.project();
        bool first = true;
        for (int i = 0; i < kTracks; ++i) {
            sim::Track& t = p.addTrack("Track " + std::to_string(i + 1));
            t.nchan = 4;
            // Items last 2.5 s and start every 3 s up to 117, so each razor area has items under
            // it. The first area, 10 to 16, touches those at 9, 12 and 15.
            for (int j = 0; j < kItemsPerTrack; ++j)
                t.addItem(j * 3.0, 2.5);
            if (i % kRazorEvery == 0) {
                const double s = 10.0 + i * 0.1;
                char text[128];
                std::snprintf(text, sizeof text, "%g %g \"\" 0 1", s, s + 6.0);
                t.setRazor(text);
                // Starts grow with i, so the first area has the earliest one.
                if (first) g_firstTrack = i, g_start = s;
                first = false;
                g_end = std::max(g_end, s + 6.0);
            }
        }
        p.sortItems();
        for (const auto& t : p.tracks) {
            std::string c = sim::trackChunk(*t);
            // Cuts the chunk at its first item and closes the track block again with ">". This
            // relies on the track having an item: without one the whole chunk would be kept and
            // the bracket doubled.
            c = c.substr(0, c.find("<ITEM")) + ">\n";
            g_bareChunks.push_back(c);
        }
        // Copy track info and the master, the render settings; saved and closed again.
        h.setExt("KZW Export", "Copy", "1,1,1,0,0");
        h.setExt("KZW Export", "Subproject", "0,1,0,0,0");
        h.setExt("KZW Export", "PIX", "PIX");
        h.setExt("KZW Export", "Channels", "2", false);
    });
}

// The window opened and confirmed: the export is due on the next tick.
void arm(sim::Host& h) {
    // Needed before each plug-in export. The floor does without it, as its timer runs the export
    // on any tick.
    h.runAction("VX_EXPORTRAZOR");
    h.tick();
    sim::imgui::of(h).input(kWindow).click("OK");
    h.tick(2);
}

// RENDER_SETTINGS must stay first, because bareExport treats index 0 differently. The loops there
// also count to a literal 12, so a new entry means changing them and the array of values.
constexpr const char* kNumbers[] = {"RENDER_SETTINGS", "RENDER_BOUNDSFLAG", "RENDER_CHANNELS",
                                    "RENDER_SRATE",    "RENDER_STARTPOS",   "RENDER_ENDPOS",
                                    "RENDER_TAILFLAG", "RENDER_TAILMS",     "RENDER_ADDTOPROJ",
                                    "RENDER_DITHER",   "PROJECT_SRATE",     "PROJECT_SRATE_USE"};
constexpr const char* kTexts[] = {"RECORD_PATH", "RENDER_FILE", "RENDER_PATTERN", "RENDER_FORMAT",
                                  "RENDER_FORMAT2"};
// These are only read from the source; bareExport doesn't write them to the target.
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

// Asks for tabs by index until the host returns null. Some callers ignore the list and want only
// the host calls it takes to build it.
std::vector<ReaProject*> bareTabs() {
    std::vector<ReaProject*> out;
    for (int i = 0; ReaProject* p = g.enumProjects(i, nullptr, 0); ++i)
        out.push_back(p);
    return out;
}

// The export's host calls, made directly.
void bareExport() {
    // Both buffers are allocated on the first run and reused, so later runs don't pay for them.
    static std::vector<char> chunk(262144);
    static std::vector<char> text(4096);
    g.trackInfo(g.track(nullptr, 0), "P_RAZOREDITS_EXT", nullptr);
    g.begin();
    g.refresh(1);
    g.cursor();
    ReaProject* source = g.enumProjects(-1, nullptr, 0);
    const double offset = g.timeOffset(source, false);
    // Ends on the first null track, so 500 tracks take 501 lookups.
    for (int i = 0;; ++i) {
        MediaTrack* t = g.track(nullptr, i);
        if (!t) break;
        g.trackInfo(t, "P_RAZOREDITS_EXT", nullptr);
    }
    g.command(41383, 0, source);
    bareTabs();
    g.command(40859, 0, source);
    // Takes the last tab as the new one, so the list must be read after the command that opens it.
    ReaProject* target = bareTabs().back();
    g.select(source);
    double numbers[12];
    for (int i = 0; i < 12; ++i)
        numbers[i] = g.info(source, kNumbers[i], 0.0, false);
    std::vector<std::string> texts;
    // Each text is copied out at once, because the next read overwrites the buffer.
    for (const char* t : kTexts) {
        g.infoText(source, t, text.data(), false);
        texts.push_back(text.data());
    }
    for (const char* k : kKeys) {
        // The buffer carries the key in and the answer out, so it has to be filled anew for each
        // key.
        std::snprintf(text.data(), text.size(), "%s", k);
        g.infoText(source, "RENDER_METADATA", text.data(), false);
    }
    g.select(target);
    // The values go over unchanged but for the first, which is raised by 512.
    for (int i = 0; i < 12; ++i)
        g.info(target, kNumbers[i], numbers[i] + (i == 0 ? 512 : 0), true);
    for (int i = 0; i < 5; ++i)
        g.infoText(target, kTexts[i], texts[static_cast<size_t>(i)].data(), true);
    MediaTrack* from = g.master(source);
    MediaTrack* to = g.master(target);
    g.chunk(from, chunk.data(), static_cast<int>(chunk.size()), false);
    g.setChunk(to, chunk.data(), true);
    // Comes after the chunk is set, which would otherwise overwrite the channel count with the
    // source's.
    g.setTrackValue(to, "I_NCHAN", 2);
    const int n = g.countTracks(source);
    for (int i = 0; i < n; ++i) {
        MediaTrack* t = g.track(source, i);
        // The chunk is fetched because that is host work, but the text set below comes from
        // g_bareChunks, so cutting out the items costs the floor nothing.
        g.chunk(t, chunk.data(), static_cast<int>(chunk.size()), false);
        // Inserts into the current project, which is why the target was selected above. Going up
        // from 0 keeps target and source indices equal.
        g.insertTrack(i, false);
        g.setChunk(g.track(target, i), g_bareChunks[static_cast<size_t>(i)].c_str(), true);
    }
    // The new project begins where the razor span began: with an offset of 0 in the source, its
    // time zero reads as 10.0.
    g.setConfig("projtimeoffs", offset + g_start);
    g.timeline();
    g.setCursor(0.0, true, true);
    // The source index still fits here, since all tracks have been copied and none deleted yet.
    g.selectOnly(g.track(target, g_firstTrack));
    g.command(42398, 0, target);
    // Goes from the last track to the first so that a deletion doesn't move those still to be
    // visited. A track stays if it has items or a razor area.
    for (int i = g.countTracks(target) - 1; i >= 0; --i) {
        MediaTrack* t = g.track(target, i);
        if (g.countItems(t) > 0) continue;
        const char* a = static_cast<const char*>(g.trackInfo(t, "P_RAZOREDITS_EXT", nullptr));
        if (!a || !*a) g.deleteTrack(t);
    }
    g.addMarker(target, false, 0.0, 0.0, "=START", 1);
    // Measured from the new start: 65.5 - 10.0 puts it at 55.5.
    g.addMarker(target, false, g_end - g_start, 0.0, "=END", 2);
    g.save(target, false);
    bareTabs();
    g.select(target);
    g.command(40860, 0, target);
    // Back to the source tab, so the next run starts from the same project.
    g.select(source);
    g.refresh(-1);
    g.end("KZW Export Razor Edit to New Project", -1);
}

// The names of the calls run makes, the ExtState reads and writes and the registrations left
// out: the floor keeps no options.
std::vector<std::string> names(sim::Host& h, void (*run)(sim::Host&)) {
    // The arguments are blanked, as handles differ between the two runs. That leaves each call as
    // its name and empty brackets, the form the filter below compares with.
    std::vector<std::string> out = bench::callsOf(h, run, [](const sim::Call&) { return ""; });
    std::erase_if(out, [](const std::string& c) {
        return c == "GetExtState()" || c == "SetExtState()" || c == "plugin_register()";
    });
    return out;
}

// The timers of one tick: the bare export in place of the plug-in's deferred one.
void bareTick(sim::Host& h) {
    // Lives for this one tick; the plug-in's own timers are put back on return.
    bench::BareTimer bare(h, &bareExport);
    h.tick();
}

// The floor must make the calls the plug-in makes, or the ratio means nothing.
void checkFloor(sim::Host& h) {
    if (!bench::firstCheck("export")) return;
    // Armed outside the logged part, so the plug-in's list holds the export tick alone.
    arm(h);
    const auto plugin = names(h, [](sim::Host& h) { h.tick(); });
    const auto floor = names(h, bareTick);
    bench::sameCalls("export", plugin, floor);
    // After both exports the source must still have its 500 tracks and be the only open project,
    // or later runs would start from a different state.
    if (h.project().tracks.size() != kTracks || h.model->projects.size() != 1) std::abort();
}

void BM_ExportToNewTab(benchmark::State& state) {
    sim::Host& h = project();
    checkFloor(h);
    for (auto _ : state) {
        state.PauseTiming();
        // Opening and confirming the window is kept off the clock; only the tick that exports is
        // timed.
        arm(h);
        state.ResumeTiming();
        h.tick();
    }
    bench::noHostFailures(h, "export");
}

void BM_FloorExportToNewTab(benchmark::State& state) {
    sim::Host& h = project();
    checkFloor(h);
    // Set up after checkFloor, which needs the plug-in's own timers in place.
    bench::BareTimer bare(h, &bareExport);
    for (auto _ : state)
        h.tick();
    bench::noHostFailures(h, "export floor");
}

BENCHMARK(BM_ExportToNewTab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorExportToNewTab)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
