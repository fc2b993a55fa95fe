/*
 * Defines the ReaImGui function pointers and enum values, then fills them by name through the
 * host's plugin_getapi. Each .def list is expanded twice here, to define the variables and to look
 * them up, so the two stay in step. With plugin_getapi unset when deferredInit runs, nothing binds
 * and ready stays false.
 */
#include "imgui/binding.hpp"

#include "reaper/api.hpp"

namespace imgui {

#define X(name, ret, params) fn::name name = nullptr;
#include "imgui/functions.def"
#undef X

#define X(name) int name = 0;
#include "imgui/enums.def"
#undef X

void* (*plugin_getapi)(const char* name) = nullptr;
fn::GetApi getapi = nullptr;
fn::GetErr geterr = nullptr;
bool ready = false;

namespace {
constexpr const char* kVersion = "0.10";
}

void deferredInit() noexcept {
    // Comes first so that the early returns below also end the timer: there is one attempt, with
    // no retry.
    reaper::plugin_register("-timer", reinterpret_cast<void*>(&deferredInit));
    if (!plugin_getapi) return;
    auto* api = reinterpret_cast<fn::GetApi>(plugin_getapi("ImGui__getapi"));
    if (!api) return;
    auto* err = reinterpret_cast<fn::GetErr>(plugin_getapi("ImGui__geterr"));
    if (!err) return;
    getapi = api;
    geterr = err;

    // One null function makes this false for good, though the rest are still looked up.
    bool all = true;
#define X(name, ret, params)                                                                       \
    name = reinterpret_cast<fn::name>(getapi(kVersion, #name));                                    \
    all = all && name;
#include "imgui/functions.def"
#undef X

// Each accessor is called once and its int kept; a missing one leaves all unchanged.
#define X(name)                                                                                    \
    if (auto* get = reinterpret_cast<fn::EnumAccessor>(getapi(kVersion, #name)))                   \
        name = get();                                                                              \
    else                                                                                           \
        name = 0;
#include "imgui/enums.def"
#undef X

    // A partial ReaImGui would leave the windows calling through null entries mid-frame.
    ready = all;
}

} // namespace imgui
