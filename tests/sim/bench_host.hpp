// The host a benchmark measures in: the plug-in loaded once and its first tick run (ReaImGui
// bound), with the call log and the standard-error capture off so they cost nothing. Never
// freed: the benchmark's functions may reach it until the process ends.
#pragma once
#include "host.hpp"

#include <cstdlib>

namespace sim {

inline Host* loadedBenchHost() {
    unsetenv("USER"); // no developer actions
    auto* h = new Host;
    h->logCalls = false;
    h->captureStderr = false;
    if (h->load() != 1) std::abort();
    h->tick();
    return h;
}

} // namespace sim
