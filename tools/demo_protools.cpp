// The Pro Tools bridge against the fake scripting service on loopback port 31416.
#include "demo.hpp"

#include "../tests/protools/demo.hpp" // the fake service's demo session
#include "fake_protools.hpp"
#include "inprocess.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/track_list.hpp"
#include "project.hpp"
#include "ptsl.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "arrangement.hpp"

namespace demo {

// Prints what an action left in the console and in message boxes, then clears both, so that the
// next call shows only newer output. The console text goes through fputs, so a percent sign in it
// is printed as it stands.
void printConsole(sim::Host& host) {
    std::fputs(host.console.c_str(), stdout);
    host.console.clear();
    for (const auto& box : host.messageBoxes)
        std::printf("[box \"%s\"] %s\n", box.title.c_str(), box.text.c_str());
    host.messageBoxes.clear();
}

// Runs one cursor match in each direction, then reads the track list through this runner's own
// connection. The request list at the end is the service's own record, and it is skipped when that
// connection fails.
void protoolsBridge(sim::Host& host) {
    auto fake = fakept::startDemoService(std::chrono::seconds(30));
    if (!fake) {
        std::printf("loopback port 31416 is taken: skipping the Pro Tools part\n");
        return;
    }
    fake->withModel([](fakept::Model& m) { m.inTime = "01:00:10:15"; });
    std::printf("Pro Tools edit selection starts at 01:00:10:15 (30 fps)\n");

    // Starts away from the expected target, so that the printed position shows whether the action
    // moved the cursor.
    host.project().cursor = 2.0;
    host.runAction("VX_MATCHTIMELINEREAPER");
    printConsole(host);
    std::printf("Pro Tools: Match REAPER Cursor to Pro Tools -> edit cursor at %.3f s\n",
                host.project().cursor);

    // Half a frame past 42 s: at 30 fps this is frame 1260.5, so the printed timecode shows how a
    // cursor between two frames is resolved.
    host.project().cursor = 42.0 + 0.5 / 30.0;
    host.runAction("VX_MATCHTIMELINEPROTOOLS");
    printConsole(host);
    std::string inTime;
    fake->withModel([&](fakept::Model& m) { inTime = m.inTime; });
    std::printf("Pro Tools: Match Pro Tools Cursor to REAPER -> Pro Tools selection at %s\n",
                inTime.c_str());

    // The track list, read by this runner's own copy of the bridge through the same host.
    if (!sim::bindInProcess(host) || ptsl_connect() != 0) return;
    // Declared before the result, so it is destroyed after it.
    modules::protools::protools::Arena arena;
    auto tracks = modules::protools::import_::getTrackList(arena, false);
    printConsole(host);
    // Any other alternative of the variant prints no tracks. Names and ids are printed by explicit
    // length, so they need no terminating null.
    if (auto* list = std::get_if<modules::protools::import_::TrackList>(&tracks)) {
        std::printf("Pro Tools tracks:\n");
        for (const auto& t : *list)
            std::printf("  %-10.*s id %-5.*s %s%s%s\n", static_cast<int>(t.name.size()),
                        t.name.data(), static_cast<int>(t.id.size()), t.id.data(),
                        *t.stereo ? "stereo" : "mono", *t.muted ? ", muted" : "",
                        *t.selected ? ", selected" : "");
    }
    std::printf("requests the service saw:");
    for (int64_t c : fake->commands())
        std::printf(" %lld", static_cast<long long>(c));
    std::printf("\n");
}

// Shapes the fake session first, then matches the host's timing to it, and only then runs the
// import, which reports through the console and the arrangement listing.
void protoolsImport(sim::Host& host) {
    auto fake = fakept::startDemoService(std::chrono::seconds(30));
    if (!fake) {
        std::printf("loopback port 31416 is taken: skipping the import\n");
        return;
    }
    const std::string fixtures = VOSTREL_FIXTURES_DIR;
    std::ifstream in(fixtures + "/sessions/basic.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    fake->withModel([&](fakept::Model& m) {
        auto track = [](const char* name, const char* id, const char* type, const char* format) {
            fakept::Track t;
            t.name = name;
            t.id = id;
            t.type = type;
            t.format = format;
            return t;
        };
        // The lines below address these tracks by index, so the order matters: entry 3, Footsteps,
        // becomes a child of "f-1", the id of entry 2.
        m.tracks = {track("Dialog", "t-1", "TT_Audio", "TF_Mono"),
                    track("Music", "t-2", "TT_Audio", "TF_Stereo"),
                    track("FX Folder", "f-1", "TT_BasicFolder", "TF_Mono"),
                    track("Footsteps", "t-4", "TT_Audio", "TF_Mono")};
        m.tracks[0].color = "#ff3070c0";
        m.tracks[1].color = "#ffc07030";
        m.tracks[3].parentFolderId = "f-1";
        m.sessionInfo = text.str();
        // Drops the files the demo session came with, leaving just the four fixture recordings.
        m.files.clear();
        for (const char* f : {"Dialog_01", "Dialog_02", "Music_Stem", "Steps_03"})
            m.files.push_back(fixtures + "/audio/" + f + ".wav");
    });
    host.model->installedFx = {{"VST3", "EQ3 7-Band"}, {"VST3", "Pro-Q"}};
    host.setFrameRate(25, false);
    // An offset of 3600 s is one hour, so project time 0 reads 01:00:00:00.
    host.timecode.offset = 3600.0; // the project starts at 01:00:00:00 like the session
    std::printf(
        "Pro Tools session: 25 fps, 4 tracks (a folder with one child), fades and a muted clip\n");
    host.runAction("VX_IMPORTPTTRACKS");
    printConsole(host);
    std::printf("\n%s", sim::arrangement(host).c_str());
}

} // namespace demo
