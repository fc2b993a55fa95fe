// A host function as the plug-in gets it: looked up by its name in the host's table and cast to
// its type in the API header. Tests and benchmarks call the sim through it.
#pragma once
#include "host.hpp"
#include "reaper/api.hpp"

#define SIM_FN(host, name) reinterpret_cast<reaper::fn::name>((host).impls.at(#name))
