// Frames of a context: starting one on the first call of a cycle, ending it after the cycle,
// and what each widget call records.
#pragma once
#include "context.hpp"
#include "guard.hpp"

namespace sim::imgui {

// An assertion's report: it fails the test of the stand-in's host.
void failTest(void* standIn, const char* what);

// Opens a guarded stretch of a function: after an assertion the context being drawn
// (s.current_) is given up and the function returns `fallback`.
#define UI_GUARD(s, fallback)                                                                      \
    ::sim::imgui::AssertGuard guard_(&::sim::imgui::failTest, &(s));                               \
    if (setjmp(guard_.buf)) {                                                                      \
        (s).abandon();                                                                             \
        return fallback;                                                                           \
    }

// Makes the Dear ImGui context of a new context (leaves the current one as it was).
void initContext(Context& c);

// The context a call names, with its frame begun (unless `frame` is false) and made
// current; null (after the error) when the pointer names no living context.
Context* enter(StandIn& s, Context* ctx, const char* fn, bool frame = true);
void endFrame(StandIn& s, Context& c);

// The open-stack report of a context ("" when balanced).
std::string openStacks(const Context& c);

// Before a widget: fails the test when its ID was already used in this window this frame.
unsigned checkId(StandIn& s, Context& c, const char* label);
// After a widget: its record in this frame's list.
void record(Context& c, const char* kind, const char* label, unsigned id, std::string value);

// The key codes the enums give; false for anything else.
bool knownKey(int k);
bool keyPressed(const Context& c, int k, bool repeat);

bool matches(const Widget& w, const std::string& target);

} // namespace sim::imgui
