// Points the test executable's own host API table at the sim, so the frame's functions can be
// called directly (the executable links the frame library).
#pragma once
#include "host.hpp"
#include "reaper/api.hpp"

namespace sim {
inline bool bindInProcess(Host& h) {
    reaper_plugin_info_t rec = h.infoRecord();
    return reaper::init(&rec);
}
} // namespace sim
