// Handlers whose modules are not built yet: each does nothing, so its action is listed and
// runs but has no effect. A module moves its handlers out of here when it lands.
#include "modules/handlers.hpp"

namespace modules::export_razor::gui { // module export_razor::gui
void start() {}
} // namespace modules::export_razor::gui

namespace modules::items { // module items
void reverse() {}
void reverseFadesWithItem() {}
} // namespace modules::items

namespace modules::nudge { // module nudge
void decreaseBothFades() {}
void decreaseFadeIn() {}
void decreaseFadeOut() {}
void gridNudgeLeft() {}
void gridNudgeRight() {}
void increaseBothFades() {}
void increaseFadeIn() {}
void increaseFadeOut() {}
void nudgeFadeBothMouse() {}
void nudgeFadeInMouse() {}
void nudgeFadeOutMouse() {}
void nudgeMouse() {}
void quarterGridNudgeLeft() {}
void quarterGridNudgeRight() {}
} // namespace modules::nudge
