// The ReaImGui table: the functions and enum values the tool windows use, fetched once from
// the ReaImGui extension for its API version "0.10", and the flag that says they are usable.
#pragma once

namespace imgui {

// ReaImGui's own handle types: only passed back to it, never looked into.
struct Context;
struct Font;

// Function-pointer type of each entry, e.g. imgui::fn::Begin.
namespace fn {
#define X(name, ret, params) using name = ret(*) params noexcept;
#include "imgui/functions.def"
#undef X
using GetApi = void* (*)(const char* version, const char* name) noexcept;
using GetErr = const char* (*)() noexcept;
using EnumAccessor = int (*)() noexcept;
} // namespace fn

// One entry per function, null until bound (and null where ReaImGui lacks it).
#define X(name, ret, params) extern fn::name name;
#include "imgui/functions.def"
#undef X

// One int per enum value, 0 until bound (and 0 where ReaImGui lacks it).
#define X(name) extern int name;
#include "imgui/enums.def"
#undef X

// The binding's own copy of the host's plugin_getapi, set at start-up.
extern void* (*plugin_getapi)(const char* name);
// ReaImGui's entry points, kept once found.
extern fn::GetApi getapi;
extern fn::GetErr geterr;

// True once every one of the functions was found; the windows use them unchecked after that.
extern bool ready;

// One-shot timer armed at start-up: binds ReaImGui on the host's first timer call.
void deferredInit() noexcept;

} // namespace imgui
