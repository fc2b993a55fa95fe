// The Extensions menu as REAPER shows it, an entry chosen from it, and the about box.
#include "demo.hpp"

#include <cstdio>

namespace demo {

void extensionsMenu(sim::Host& host) {
    std::printf("-- Extensions menu\n%s", host.menuText().c_str());
    host.chooseMenuItem({"Vostrel", "Link", "Item Selection to Razor Edit"});
    std::printf("-- chose Vostrel > Link > Item Selection to Razor Edit: check mark %s\n",
                host.toggleState("VX_LINKRAZORITEMS") == 1 ? "[x]" : "[ ]");
    host.chooseMenuItem({"Vostrel", "Link", "Item Selection to Razor Edit"}); // and off again
    host.chooseMenuItem({"Vostrel", "About Vostrel Extension"});
    if (!host.messageBoxes.empty()) {
        const sim::MessageBoxRecord& box = host.messageBoxes.back();
        std::printf("-- chose Vostrel > About Vostrel Extension: a box titled \"%s\"\n%s\n",
                    box.title.c_str(), box.text.c_str());
    }
}

} // namespace demo
