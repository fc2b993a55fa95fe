// SWS's two configuration-variable functions, for the actions that read or write REAPER's
// settings through them. REAPER does not promise to load SWS before this extension, so an
// entry that was null at start-up is asked of the host's lookup once more, at its first use
// here; what that finds stays in the host API table. Null means SWS is not there.
#pragma once
#include "reaper/api.hpp"

namespace modules::kit {

reaper::fn::SNM_GetDoubleConfigVar swsGetDouble();
reaper::fn::SNM_SetDoubleConfigVar swsSetDouble();

} // namespace modules::kit
