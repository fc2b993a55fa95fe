// Handlers whose modules are not built yet: each does nothing, so its action is listed and
// runs but has no effect. A module moves its handlers out of here when it lands.
#include "modules/handlers.hpp"

namespace modules::protools::export_ { // module protools::export
void exportSelected() {}
void renderSelected() {}
} // namespace modules::protools::export_

namespace modules::protools::export_gui { // module protools::export_gui
void start() {}
} // namespace modules::protools::export_gui

namespace modules::protools::import_gui { // module protools::import_gui
void startImport() {}
void startUpdate() {}
} // namespace modules::protools::import_gui
