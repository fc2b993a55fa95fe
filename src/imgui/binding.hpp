#pragma once

namespace imgui {

// The binding's own copy of the host's plugin_getapi, set at start-up.
extern void* (*plugin_getapi)(const char* name);

// One-shot timer armed at start-up: binds ReaImGui on the host's first timer call.
void deferredInit();

} // namespace imgui
