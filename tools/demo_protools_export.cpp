// The recreate export: the demo project's selected items sent to the fake Pro Tools service
// on loopback port 31416, then the fake's session listed as Pro Tools shows it.
#include "demo.hpp"

#include "../tests/protools/demo.hpp" // the fake service's demo session
#include "arrangement.hpp"
#include "envelopes.hpp"
#include "fake_protools.hpp"
#include "project.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace demo {
namespace {

// Adds a selected item whose single take plays a new source of the same length. Length and channel
// count come from the caller, not from the file, and the take is named after the file without
// folder or extension: ".../Dialog_01.wav" gives "Dialog_01". The returned item lets the caller
// adjust it further.
sim::Item& fileItem(sim::Host& host, sim::Track& track, double pos, double len,
                    const std::string& file, int channels) {
    sim::Source& src = host.model->addSource(file);
    src.channels = channels;
    src.length = len;
    src.attached = true;
    sim::Item& it = track.addItem(pos, len);
    it.selected = true;
    it.addTake(std::filesystem::path(file).stem().string(), &src);
    return it;
}

} // namespace

void protoolsExport(sim::Host& host) {
    auto fake = fakept::startDemoService(std::chrono::seconds(30));
    if (!fake) {
        std::printf("loopback port 31416 is taken: skipping the export\n");
        return;
    }
    namespace fs = std::filesystem;
    // The process id in the name keeps the folders of two simultaneous runs apart.
    const fs::path session =
        fs::temp_directory_path() / ("vostrel-demo-" + std::to_string(::getpid()));
    fs::create_directories(session);
    fake->withModel([&](fakept::Model& m) {
        m.sessionPath = (session / "Demo.ptx").string();
        m.sessionInfo = "SESSION NAME:\tDemo\nSESSION START TIMECODE:\t00:00:00:00\n";
    });
    // Assigning a new model destroys the previous one, so references into the old project end
    // here; project and tracks are fetched afterwards.
    host.model = std::make_unique<sim::Model>(&host); // a small project of its own
    host.setFrameRate(30, false);
    host.timecode.offset = 0.0;
    host.project().render.projectPath = (session / "project").string();
    const std::string audio = std::string(VOSTREL_FIXTURES_DIR) + "/audio/";
    sim::Track& dialog = host.project().addTrack("Dialog");
    sim::Track& music = host.project().addTrack("Music");
    fileItem(host, dialog, 1.0, 1.0, audio + "Dialog_01.wav", 1);
    fileItem(host, dialog, 3.0, 1.0, audio + "Dialog_02.wav", 1).active()->pitch = 2.0;
    fileItem(host, music, 0.0, 2.0, audio + "Music_Stem.wav", 2);
    // The level goes from 1.0 at 0 s to 0.5 at 2 s, just where the first Dialog item ends. The
    // second, starting at 3 s, lies wholly after the last point.
    sim::trackEnvelope(dialog, "Volume")
        .add(0.0, sim::scaleToEnvelope(1, 1.0))
        .add(2.0, sim::scaleToEnvelope(1, 0.5));
    std::printf("REAPER project: Dialog (two items, the second pitched up: it is rendered first, "
                "and a volume envelope), Music (one stereo item); all selected\n%s",
                sim::arrangement(host).c_str());
    host.runAction("VX_EXPORTTOPROTOLS");
    printConsole(host);

    std::printf("\nPro Tools session after the export:\n");
    fake->withModel([&](fakept::Model& m) { std::fputs(fakept::listSession(m).c_str(), stdout); });
    std::error_code ec;
    // With the error code overload, a failed removal does not throw, and the demo carries on.
    fs::remove_all(session, ec);
}

} // namespace demo
