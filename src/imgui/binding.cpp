#include "imgui/binding.hpp"

#include "reaper/api.hpp"

namespace imgui {

void* (*plugin_getapi)(const char* name) = nullptr;

// The ReaImGui binding itself is not built yet; the timer only disarms itself.
void deferredInit() {
    reaper::plugin_register("-timer", reinterpret_cast<void*>(&deferredInit));
}

} // namespace imgui
