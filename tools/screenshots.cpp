// Pictures of the tool windows: each one opened on a small project, drawn for a few frames on
// the host's ReaImGui stand-in and written as a PNG of the window alone.
#include "demo.hpp"

#include "../tests/protools/demo.hpp" // the fake service's demo session

#include "imgui/context.hpp"
#include "imgui/standin.hpp"
#include "project.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace demo {
namespace {

// The action that opens each tool window; a new window adds its line here.
constexpr const char* kWindowActions[] = {
    "VX_GoToTimecode",   "VX_SpotToTimecode", "VX_EXPORTRAZOR", "VX_EXPORTTOPROTOOLS",
    "VX_IMPORTPROTOOLS", // opens on the demo session's track list
};

// A window's context label as a file name: "Go To Timecode" -> "go_to_timecode.png".
std::string fileName(const std::string& name) {
    std::string out;
    for (char ch : name)
        if (std::isalnum(static_cast<unsigned char>(ch)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        else if (!out.empty() && out.back() != '_')
            out += '_';
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out + ".png";
}

void demoProject(sim::Host& host) {
    sim::Project& p = host.project();
    sim::Track& dialog = p.addTrack("Dialog");
    dialog.addItem(3600.0, 4.0, "take 1").selected = true;
    dialog.addItem(3605.0, 3.0, "take 2");
    p.addTrack("Music").addItem(3600.0, 12.0, "bed");
    p.sortItems();
    p.cursor = 3600.0 + 10.5; // 01:00:10:15 at 30 fps
    host.tick();
}

} // namespace

int screenshots(sim::Host& host, const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    demoProject(host);
    // The import window lists the tracks of a running Pro Tools session before it opens.
    auto fake = fakept::startDemoService(std::chrono::seconds(30));
    if (!fake) std::fprintf(stderr, "vostrel-host: loopback port 31416 is taken\n");
    sim::imgui::StandIn& ui = sim::imgui::of(host);
    int failed = 0;
    for (const char* id : kWindowActions) {
        const std::vector<sim::imgui::Context*> before = ui.contexts();
        host.runAction(id);
        host.tick(3); // a new window shows from its second frame
        sim::imgui::Context* opened = nullptr;
        for (sim::imgui::Context* c : ui.contexts())
            if (std::find(before.begin(), before.end(), c) == before.end()) opened = c;
        const std::string path =
            opened ? (std::filesystem::path(dir) / fileName(opened->label)).string() : "";
        if (opened && ui.writePng(opened->label, path, true)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "vostrel-host: no picture of the window %s opens\n", id);
            ++failed;
        }
        if (opened) {
            ui.input(opened->label).press(sim::imgui::key::Escape);
            host.tick(3);
        }
    }
    return failed == 0 ? 0 : 1;
}

} // namespace demo
