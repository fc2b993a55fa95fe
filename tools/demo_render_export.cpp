// The render export against the fake scripting service on loopback port 31416: the small
// project's selected items rendered into one file and spotted on a new Pro Tools track.
#include "demo.hpp"

#include "../tests/protools/demo.hpp" // the fake service's demo session
#include "fake_protools.hpp"
#include "project.hpp"

#include <cstdio>
#include <filesystem>

namespace demo {

void protoolsRenderExport(sim::Host& host) {
    auto fake = fakept::startDemoService(std::chrono::seconds(30));
    if (!fake) {
        std::printf("loopback port 31416 is taken: skipping the render export\n");
        return;
    }
    // The project lives in a folder of its own; the render goes to ptexport_temp in it.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("vostrel-demo-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    host.model = std::make_unique<sim::Model>(&host); // a small project of its own
    host.timecode.offset = 0.0;
    sim::Project& p = host.project();
    p.render.projectPath = dir.string();
    host.setFrameRate(30, false);
    sim::Track& vox = p.addTrack("Vox");
    for (double at : {2.0, 5.0}) {
        sim::Source& s = host.model->addSource();
        s.channels = 1;
        s.length = 30;
        s.attached = true;
        sim::Item& it = vox.addItem(at, 2.0);
        it.addTake("vox", &s);
        p.select(it.selected, true);
    }
    std::printf("REAPER: two mono items on \"Vox\" at 2 s and 5 s selected\n");
    host.console.clear();
    host.runAction("VX_RENDERTOPROTOOLS");
    printConsole(host);
    for (const auto& run : host.model->renders.runs)
        std::printf("REAPER rendered %s: %d ch, %d Hz, %d-bit, %.3f s (the tail included)\n",
                    std::filesystem::path(run.path).filename().c_str(), run.channels,
                    run.sampleRate, run.bitsPerSample, run.seconds);
    std::string listing;
    fake->withModel([&](fakept::Model& m) { listing = fakept::listSession(m); });
    std::printf("Pro Tools session:\n%s", listing.c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace demo
