// The Go To Timecode window on the host's ReaImGui stand-in: a timecode typed by keys, and the
// edit cursor moving there on Enter.
#include "demo.hpp"

#include "arrangement.hpp"
#include "imgui/context.hpp"
#include "imgui/standin.hpp"
#include "project.hpp"

#include <cstdio>
#include <string>

namespace demo {
namespace {

namespace key = sim::imgui::key;
constexpr const char* kWindow = "Enter Timecode";

std::string fields(sim::imgui::StandIn& ui) {
    std::string out;
    for (const auto& w : ui.drawn(kWindow))
        if (w.kind == "smallbutton") out += (out.empty() ? "" : ":") + w.label;
    return out;
}

// Presses each key in its own frame and draws until the window has taken them all.
void press(sim::Host& host, const char* what, std::initializer_list<int> keys) {
    sim::imgui::StandIn& ui = sim::imgui::of(host);
    sim::imgui::Input in = ui.input(kWindow);
    for (int k : keys)
        in.press(k);
    while (ui.queued(kWindow) > 0)
        host.tick();
    host.tick();
    std::printf("   %-34s fields %s   edit cursor %.3f s\n", what, fields(ui).c_str(),
                host.project().cursor);
}

} // namespace

void timecodeWindows(sim::Host& host) {
    sim::imgui::StandIn& ui = sim::imgui::of(host);
    sim::Project& p = host.project();
    p.addTrack("Reel 1").addItem(3600.0, 3600.0, "reel 1");
    p.cursor = 3600.0;
    host.tick();
    std::printf("%s", sim::arrangement(host).c_str());
    host.runAction("VX_GoToTimecode");
    host.tick();
    std::printf("-- Go To Timecode (window \"%s\"), edit cursor at %.3f s\n", kWindow,
                host.project().cursor);
    std::printf("   %-34s fields %s\n", "opened:", fields(ui).c_str());
    press(host,
          "typed 1 2 3 (fills from the right):", {key::Num0 + 1, key::Num0 + 2, key::Num0 + 3});
    press(host, "right arrow twice, keypad 4 5:",
          {key::RightArrow, key::RightArrow, key::Keypad0 + 4, key::Keypad0 + 5});
    ui.input(kWindow).press(key::Enter);
    host.tick(2);
    const sim::imgui::Context* c = ui.find(kWindow);
    std::printf("   %-34s window %s, edit cursor %.3f s (01:45:01:23 at 30 fps)\n",
                "Enter:", c && c->unusedCycles == 0 ? "still open" : "closed",
                host.project().cursor);
    std::printf("%s", sim::arrangement(host).c_str());

    // Leave the project empty for the sections that follow.
    host.model->kill(p.tracks.back().get());
    p.cursor = 0;
}

} // namespace demo
