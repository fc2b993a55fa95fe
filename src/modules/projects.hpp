// Project-level actions: saving every modified tab, half-speed playback, the Escape-key style
// smart clear, closing all projects with the current one last. The handlers are declared in
// handlers.hpp.
#pragma once
#include "modules/handlers.hpp"

namespace modules::projects {

// The host timer that half-speed playback registers: once playback has stopped it puts the
// saved play rate back and unregisters itself. Calls only the host, so nothing can throw.
void halfSpeedTimer() noexcept;

} // namespace modules::projects
