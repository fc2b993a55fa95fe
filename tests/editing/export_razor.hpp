// Fixture for the export to a new project: the options stored as the window keeps them, the
// window opened and confirmed through the ReaImGui stand-in, and the tabs read back.
#pragma once
#include "editing.hpp"
#include "imgui/context.hpp"
#include "imgui/standin.hpp"

#include <string>

namespace editing {

inline constexpr const char* kExportWindow = "Export Razor Edit or Selected Items to New Project";
inline constexpr const char* kExportSection = "KZW Export";

// The stored option texts: "Copy" is track info, master, metadata, video, preserve position;
// "Subproject" is end selected, close, render, import, replace.
struct ExportOptions {
    std::string copy = "1,1,1,1,0";
    std::string subproject = "1,0,0,0,0"; // the new tab in front, saved as a plain project
    std::string pix = "PIX";
    std::string channels = "2";
    std::string description; // typed into the window
};

class ExportTest : public Editing {
  protected:
    sim::ScratchDir dir;
    void SetUp() override {
        Editing::SetUp();
        host.model->tabs.saveFolder = dir.path("");
    }
    sim::imgui::StandIn& ui() {
        return sim::imgui::of(host);
    }
    bool windowOpen() {
        const sim::imgui::Context* c = ui().find(kExportWindow);
        return c && c->unusedCycles == 0;
    }
    void store(const ExportOptions& o) {
        host.setExt(kExportSection, "Copy", o.copy);
        host.setExt(kExportSection, "Subproject", o.subproject);
        host.setExt(kExportSection, "PIX", o.pix);
        host.setExt(kExportSection, "Channels", o.channels, false);
    }
    void open() {
        host.runAction("VX_EXPORTRAZOR");
        host.tick();
    }
    // Runs the queued input; one more frame shows the result (or runs the deferred export).
    void settle() {
        while (ui().queued(kExportWindow) > 0 && windowOpen())
            host.tick();
        host.tick();
    }
    sim::imgui::Input input() {
        return ui().input(kExportWindow);
    }
    // Opens the window, runs the script of input, clicks OK unless the script closed it, and
    // lets the deferred export run.
    template <typename Script> void confirmWith(Script&& script, bool clickOk = true) {
        open();
        sim::imgui::Input in = input();
        script(in);
        if (clickOk) in.click("OK");
        settle(); // the deferred export
        host.tick();
    }
    void exportWith(const ExportOptions& o) {
        store(o);
        confirmWith([&](sim::imgui::Input& in) {
            if (!o.description.empty()) in.typeInto("##MetadataDescription", o.description);
        });
    }
    sim::Project& tab(size_t i) {
        return *host.model->projects.at(i);
    }
    size_t tabCount() const {
        return host.model->projects.size();
    }
};

} // namespace editing
