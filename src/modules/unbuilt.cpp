// Handlers whose modules are not built yet: each does nothing, so its action is listed and
// runs but has no effect. A module moves its handlers out of here when it lands.
#include "modules/handlers.hpp"
