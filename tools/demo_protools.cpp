// The Pro Tools bridge against the fake scripting service on loopback port 31416.
#include "demo.hpp"

#include "../tests/protools/demo.hpp" // the fake service's demo session
#include "fake_protools.hpp"
#include "inprocess.hpp"
#include "modules/protools/protools.hpp"
#include "modules/protools/track_list.hpp"
#include "project.hpp"
#include "ptsl.h"

#include <cstdio>
#include <variant>

namespace demo {
namespace {

void printConsole(sim::Host& host) {
    std::fputs(host.console.c_str(), stdout);
    host.console.clear();
    for (const auto& box : host.messageBoxes)
        std::printf("[box \"%s\"] %s\n", box.title.c_str(), box.text.c_str());
    host.messageBoxes.clear();
}

} // namespace

void protoolsBridge(sim::Host& host) {
    auto fake = fakept::startDemoService(std::chrono::seconds(30));
    if (!fake) {
        std::printf("loopback port 31416 is taken: skipping the Pro Tools part\n");
        return;
    }
    fake->withModel([](fakept::Model& m) { m.inTime = "01:00:10:15"; });
    std::printf("Pro Tools edit selection starts at 01:00:10:15 (30 fps)\n");

    host.project().cursor = 2.0;
    host.runAction("VX_MATCHTIMELINEREAPER");
    printConsole(host);
    std::printf("Pro Tools: Match REAPER Cursor to Pro Tools -> edit cursor at %.3f s\n",
                host.project().cursor);

    host.project().cursor = 42.0 + 0.5 / 30.0;
    host.runAction("VX_MATCHTIMELINEPROTOOLS");
    printConsole(host);
    std::string inTime;
    fake->withModel([&](fakept::Model& m) { inTime = m.inTime; });
    std::printf("Pro Tools: Match Pro Tools Cursor to REAPER -> Pro Tools selection at %s\n",
                inTime.c_str());

    // The track list, read by this runner's own copy of the bridge through the same host.
    if (!sim::bindInProcess(host) || ptsl_connect() != 0) return;
    modules::protools::protools::Arena arena;
    auto tracks = modules::protools::import_::getTrackList(arena, false);
    printConsole(host);
    if (auto* list = std::get_if<modules::protools::import_::TrackList>(&tracks)) {
        std::printf("Pro Tools tracks:\n");
        for (const auto& t : *list)
            std::printf("  %-10.*s id %-5.*s %s%s%s\n", static_cast<int>(t.name.size()),
                        t.name.data(), static_cast<int>(t.id.size()), t.id.data(),
                        *t.stereo ? "stereo" : "mono", *t.muted ? ", muted" : "",
                        *t.selected ? ", selected" : "");
    }
    std::printf("requests the service saw:");
    for (int64_t c : fake->commands()) std::printf(" %lld", static_cast<long long>(c));
    std::printf("\n");
}

} // namespace demo
