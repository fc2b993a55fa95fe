// The way back from an assertion inside Dear ImGui to the code that called into it.
#pragma once
#include <csetjmp>

namespace sim::imgui {

// Innermost first. An assertion under a guard is reported to its owner and jumps back to the
// guard's setjmp; one under no guard prints itself and aborts.
struct AssertGuard {
    using Report = void (*)(void* owner, const char* what);
    AssertGuard(Report report, void* owner);
    ~AssertGuard();
    AssertGuard(const AssertGuard&) = delete;
    AssertGuard& operator=(const AssertGuard&) = delete;
    Report report;
    void* owner;
    std::jmp_buf buf;
    AssertGuard* outer;
};

} // namespace sim::imgui
