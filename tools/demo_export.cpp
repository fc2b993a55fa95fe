// The export to a new project: the options window opened on the host's ReaImGui stand-in,
// "End with New Project Selected" ticked and OK clicked, and the razor areas of the source
// arriving in a new tab from time 0, with its markers and its subproject file.
#include "demo.hpp"

#include "arrangement.hpp"
#include "imgui/standin.hpp"
#include "project.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace demo {
namespace {

constexpr const char* kWindow = "Export Razor Edit or Selected Items to New Project";

void boxes(sim::imgui::StandIn& ui) {
    for (const auto& w : ui.drawn(kWindow))
        if (w.kind == "checkbox")
            std::printf("   [%s] %s\n", w.value == "true" ? "x" : " ", w.label.c_str());
}

} // namespace

void exportRazor(sim::Host& host) {
    char dir[] = "/tmp/vostrel-demo-XXXXXX";
    if (!mkdtemp(dir)) return;
    host.model->tabs.saveFolder = dir;
    sim::imgui::StandIn& ui = sim::imgui::of(host);
    sim::Project& source = host.project();
    sim::Track& dialog = source.addTrack("Dialog");
    dialog.addItem(1.0, 4.0, "line 1");
    dialog.addItem(6.0, 3.0, "line 2");
    sim::Track& music = source.addTrack("Music");
    music.addItem(0.0, 12.0, "bed");
    source.addTrack("FX");
    dialog.setRazor("2 7 \"\" 0 1");
    music.setRazor("3 8 \"\" 0 1");
    source.sortItems();
    host.tick();
    std::printf("-- the source tab, razor areas 2-7 s on Dialog and 3-8 s on Music\n%s",
                sim::arrangement(source).c_str());

    host.runAction("VX_EXPORTRAZOR");
    host.tick(2);
    std::printf("-- \"%s\" opened:\n", kWindow);
    boxes(ui);
    ui.input(kWindow).click("End with New Project Selected");
    host.tick(3);
    std::printf("-- ticked \"End with New Project Selected\" (\"Close New Project\" goes off):\n");
    boxes(ui);
    ui.input(kWindow).click("OK");
    host.tick(4); // the click, the close, the export one tick later
    sim::Project& fresh = *host.model->projects.back();
    std::printf("-- OK: the new tab, in front (%s), the areas from time 0, the empty FX track "
                "removed\n%s",
                host.model->current == &fresh ? "current" : "not current",
                sim::arrangement(fresh).c_str());
    for (const auto& m : fresh.settings.markers)
        std::printf("   marker %d \"%s\" at %.3f s\n", m.index, m.name.c_str(), m.position);
    const std::string prox = fresh.tab.path + "-PROX";
    std::printf("   saved as %s; subproject %s %s\n", fresh.tab.path.c_str(), prox.c_str(),
                std::filesystem::exists(prox) ? "written" : "missing");
    std::printf("-- the source tab, untouched\n%s", sim::arrangement(source).c_str());

    // Leave one empty tab for the sections that follow.
    sim::closeTab(*host.model, fresh);
    host.model->current = &source;
    while (!source.tracks.empty())
        host.model->kill(source.tracks.back().get());
    source.undo.clear();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    host.model->tabs.saveFolder.clear();
}

} // namespace demo
