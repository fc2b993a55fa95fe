// The render export against REAPER's render command alone, in one run: the same selected
// items, the same temporary render settings, the same WAV written by the simulated host; the
// export adds its settings snapshot, the file probe and three Pro Tools requests (a new track,
// the import, the spot) to the fake on a loopback port.
#include "fake_protools.hpp"
#include "host.hpp"
#include "inprocess.hpp"
#include "modules/protools/render_export.hpp"
#include "project.hpp"
#include "ptsl.h"
#include "reaper/api.hpp"
#include "testing.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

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
                host.model->sources.push_back(std::make_unique<sim::Source>());
                sim::Source* s = host.model->sources.back().get();
                s->channels = 1;
                s->length = 10;
                s->attached = true;
                host.model->add(s, sim::Kind::Source);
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

BENCHMARK(BM_RenderExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderCommandAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
