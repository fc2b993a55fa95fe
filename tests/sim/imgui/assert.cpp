// Where Dear ImGui's assertions land: its library's (assert's failure routine renamed to this)
// and those of its headers' inline code (IM_ASSERT of assert.hpp). Archived with the library,
// so whatever links Dear ImGui gets it.
#include "assert.hpp"
#include "guard.hpp"

#include <cstdio>
#include <cstdlib>

namespace {
sim::imgui::AssertGuard* g_guard = nullptr;
}

extern "C" [[noreturn]] void vostrel_imgui_assert_fail(const char* expr, const char* file,
                                                       unsigned line, const char* function) {
    // No object may live across the jump: the text goes through a plain buffer.
    char what[1024];
    std::snprintf(what, sizeof what, "Dear ImGui assertion in %s (%s:%u): %s", function, file, line,
                  expr);
    if (sim::imgui::AssertGuard* g = g_guard) {
        g->report(g->owner, what);
        std::longjmp(g->buf, 1);
    }
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

namespace sim::imgui {

AssertGuard::AssertGuard(Report r, void* o) : report(r), owner(o), outer(g_guard) {
    g_guard = this;
}

AssertGuard::~AssertGuard() {
    g_guard = outer;
}

} // namespace sim::imgui
