#include "modules/kit/change_count.hpp"

#include "reaper/api.hpp"

namespace modules::kit {
namespace {

// Constant-initialised, so gates constructed during static initialisation may link in.
CountGate* g_gates = nullptr;

} // namespace

CountGate::CountGate() : next_(g_gates) {
    g_gates = this;
}

int32_t CountGate::count() {
    return reaper::GetProjectStateChangeCount(nullptr);
}

void CountGate::passOver(int32_t before, int32_t after) {
    if (before == after) return;
    for (CountGate* g = g_gates; g; g = g->next_)
        if (g->seen_ == before) g->seen_ = after;
}

} // namespace modules::kit
