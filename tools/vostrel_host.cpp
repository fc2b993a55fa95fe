// vostrel-host: loads the built plug-in into the simulated REAPER host and prints what REAPER
// would show. --list prints the registered actions; --demo (the default) runs the demo;
// --screenshot DIR writes a picture of each tool window into DIR.
#include "demo.hpp"
#include "host.hpp"

#include <cstdio>
#include <cstring>

namespace demo {

void printActions(const sim::Host& host) {
    std::printf("%-7s %-32s %-6s %s\n", "command", "id", "toggle", "name");
    for (const sim::CustomAction& a : host.actions) {
        const int state = const_cast<sim::Host&>(host).toggleState(a.command);
        const char* shown = state < 0 ? "" : state ? "[x]" : "[ ]";
        std::printf("%-7d %-32s %-6s %s\n", a.command, a.id.c_str(), shown, a.name.c_str());
    }
    std::printf("%zu actions registered\n", host.actions.size());
}

} // namespace demo

int main(int argc, char** argv) {
    bool list = false;
    const char* screenshotDir = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--list"))
            list = true;
        else if (!std::strcmp(argv[i], "--demo"))
            list = false;
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            screenshotDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: vostrel-host [--list|--demo|--screenshot DIR]\n");
            return 2;
        }
    }
    sim::Host host;
    host.setExt("Vostrel", "VX_HOVERMODE", "on"); // a toggle saved by an earlier session
    const int loaded = host.load();
    std::fputs(host.stderrText.c_str(), stderr);
    std::printf("ReaperPluginEntry returned %d\n", loaded);
    if (loaded != 1) return 1;
    host.tick(); // REAPER's first timer call
    int status = 0;
    if (screenshotDir) {
        status = demo::screenshots(host, screenshotDir);
    } else if (list) {
        demo::printActions(host);
    } else {
        std::printf("%zu actions registered (run with --list to see them)\n", host.actions.size());
        std::printf("VX_HOVERMODE restored from ExtState: %s\n",
                    host.toggleState("VX_HOVERMODE") == 1 ? "on" : "off");
        host.runAction("VX_LINKPLAYEDIT");
        std::printf("VX_LINKPLAYEDIT turned on: toggle %d, saved \"%s\", %zu timer(s) running\n",
                    host.toggleState("VX_LINKPLAYEDIT"),
                    host.ext("Vostrel", "VX_LINKPLAYEDIT")->c_str(), host.timers.size());
        host.runAction("VX_LINKPLAYEDIT");
        for (const demo::Section& s : demo::sections()) {
            std::printf("\n== %s\n", s.name);
            s.run(host);
        }
    }
    for (const std::string& f : host.failures)
        std::fprintf(stderr, "sim: %s\n", f.c_str());
    return host.failures.empty() ? status : 1;
}
