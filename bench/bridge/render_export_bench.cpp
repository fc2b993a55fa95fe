// The render export against REAPER's render command alone, in one run: the same selected
// items, the same temporary render settings, the same WAV written by the simulated host; the
// export adds its settings snapshot, the file probe and three Pro Tools requests (a new track,
// the import, the spot) to the fake on a loopback port.
#include "fake_protools.hpp"
#include "host.hpp"
#include "inprocess.hpp"
#include "modules/protools/ptsl_send.hpp"
#include "modules/protools/render_export.hpp"
#include "project.hpp"
#include "ptsl.h"
#include "ptsl_commands.hpp"
#include "reaper/api.hpp"
#include "testing.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory_resource>
#include <string>
#include <variant>

namespace {

namespace fs = std::filesystem;

struct RenderSetup {
    sim::Host host;
    fakept::FakeProTools fake{
        fakept::Options{.maxLifetime = std::chrono::seconds(3600), .record = false}};
    fs::path dir;

    RenderSetup() {
        host.logCalls = false;
        host.captureStderr = false;
        dir = fs::temp_directory_path() / ("vostrel-bench-render-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        host.project().render.projectPath = dir.string();
        // Eight mono items over ten seconds on two tracks.
        for (int t = 0; t < 2; ++t) {
            sim::Track& track = host.project().addTrack("T" + std::to_string(t));
            for (int i = 0; i < 4; ++i) {
                sim::Item& it = track.addItem(i * 2.5, 2.0);
                sim::Source* s = &host.model->addSource();
                s->channels = 1;
                s->length = 10;
                s->attached = true;
                it.addTake("T", s);
                host.project().select(it.selected, true);
            }
        }
        sim::bindInProcess(host);
        ptsl::testing::setPort(fake.port());
        ptsl_connect();
    }
    ~RenderSetup() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Each run starts from an empty output folder, so both write the same first name.
    void clean() {
        std::error_code ec;
        fs::remove_all(dir / "ptexport_temp", ec);
        host.messageBoxes.clear();
        host.console.clear();
        host.model->renders.runs.clear();
        fake.withModel([](fakept::Model& m) {
            m.tracks.clear();
            m.clips.clear();
            m.spots.clear();
        });
    }
};

RenderSetup& setup() {
    static auto* s = new RenderSetup();
    return *s;
}

void BM_RenderExport(benchmark::State& state) {
    RenderSetup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        s.clean();
        state.ResumeTiming();
        modules::protools::export_::renderSelectedWithOptions({});
    }
    if (s.host.model->renders.runs.size() != 1 || s.host.messageBoxes.size() != 1 ||
        s.host.messageBoxes[0].text != "Rendered selection imported successfully to Pro Tools!")
        state.SkipWithError("the export did not go through");
}

// The floor: the same temporary settings written and the render command run, nothing else.
void BM_RenderCommandAlone(benchmark::State& state) {
    RenderSetup& s = setup();
    const std::string out = (s.dir / "ptexport_temp").string();
    for (auto _ : state) {
        state.PauseTiming();
        s.clean();
        state.ResumeTiming();
        reaper::RecursiveCreateDirectory(out.c_str(), 0);
        reaper::GetSetProjectInfo(nullptr, "RENDER_SETTINGS", 262176, true);
        reaper::GetSetProjectInfo(nullptr, "RENDER_BOUNDSFLAG", 4, true);
        reaper::GetSetProjectInfo(nullptr, "RENDER_CHANNELS", 1, true);
        reaper::GetSetProjectInfo(nullptr, "RENDER_TAILFLAG", 17, true);
        reaper::GetSetProjectInfo(nullptr, "RENDER_TAILMS", 4000, true);
        reaper::GetSetProjectInfo(nullptr, "RENDER_ADDTOPROJ", 0, true);
        char file[4096];
        std::snprintf(file, sizeof file, "%s", out.c_str());
        reaper::GetSetProjectInfo_String(nullptr, "RENDER_FILE", file, true);
        char pattern[] = "SelectedItems_RENDER_00";
        reaper::GetSetProjectInfo_String(nullptr, "RENDER_PATTERN", pattern, true);
        char format[] = {'e', 'v', 'a', 'w', 24, 0};
        reaper::GetSetProjectInfo_String(nullptr, "RENDER_FORMAT", format, true);
        char none[] = "";
        reaper::GetSetProjectInfo_String(nullptr, "RENDER_FORMAT2", none, true);
        reaper::Main_OnCommand(41824, 0);
    }
    if (s.host.model->renders.runs.size() != 1 || s.host.model->renders.runs[0].path.empty())
        state.SkipWithError("the render wrote nothing");
}

// The Pro Tools part alone: the connection every export opens and its three requests with
// the bodies it sends, bare (the fake still opens the file the import names).
void BM_ProToolsRoundTripsAlone(benchmark::State& state) {
    RenderSetup& s = setup();
    s.clean();
    modules::protools::export_::renderSelectedWithOptions({}); // a file for the import to open
    const std::string file = (s.dir / "ptexport_temp" / "SelectedItems_RENDER_00.wav").string();
    const std::string create =
        R"({"number_of_tracks":1,"track_name":"Rendered Selection","track_format":"TFormat_Mono",)"
        R"("track_type":"TType_Audio","track_timebase":"TTimebase_Samples"})";
    const std::string import =
        R"({"file_list":[")" + file + R"("],"audio_operations":"AOperations_AddAudio"})";
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        s.fake.withModel([](fakept::Model& m) {
            m.tracks.clear();
            m.clips.clear();
            m.spots.clear();
        });
        state.ResumeTiming();
        std::pmr::monotonic_buffer_resource arena;
        ok = ok && ptsl_connect() == 0;
        ok = ok && std::holds_alternative<ptsl::RawReply>(ptsl::sendRaw(
                       arena, static_cast<int32_t>(ptsl::Command::CreateNewTracks), create));
        const auto imported = ptsl::sendRaw(
            arena, static_cast<int32_t>(ptsl::Command::ImportAudioToClipList), import);
        ok = ok && std::holds_alternative<ptsl::RawReply>(imported);
        std::string clip;
        if (const auto* r = std::get_if<ptsl::RawReply>(&imported)) {
            const auto at = r->bytes.find("\"clip_id_list\":[\"");
            if (at != std::string_view::npos) {
                const auto from = at + 16;
                clip = std::string(r->bytes.substr(from, r->bytes.find('"', from) - from));
            }
        }
        const std::string spot =
            R"({"src_clips":[")" + clip +
            R"("],"dst_track_id":"new-1","dst_location_data":{"location_type":)"
            R"("SLType_Start","location":{"location":"00:00:00:00",)"
            R"("time_type":"TLType_TimeCode"}}})";
        ok = ok && std::holds_alternative<ptsl::RawReply>(ptsl::sendRaw(
                       arena, static_cast<int32_t>(ptsl::Command::SpotClipsByID), spot));
    }
    if (!ok) state.SkipWithError("a request failed");
}

BENCHMARK(BM_RenderExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderCommandAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProToolsRoundTripsAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
