/*
 * Hands out two host API table entries, filling one that is still null by a single late lookup.
 */
#include "modules/kit/sws.hpp"

namespace modules::kit {
namespace {

bool g_getterAsked = false;
bool g_setterAsked = false;

template <typename F> F lateEntry(F& entry, bool& asked, const char* name) {
    // Marked as asked before the lookup, so a failed one is not repeated on later calls.
    if (!entry && !asked) {
        asked = true;
        entry = reinterpret_cast<F>(reaper::lookupAgain(name));
    }
    return entry;
}

} // namespace

reaper::fn::SNM_GetDoubleConfigVar swsGetDouble() {
    return lateEntry(reaper::SNM_GetDoubleConfigVar, g_getterAsked, "SNM_GetDoubleConfigVar");
}

reaper::fn::SNM_SetDoubleConfigVar swsSetDouble() {
    return lateEntry(reaper::SNM_SetDoubleConfigVar, g_setterAsked, "SNM_SetDoubleConfigVar");
}

} // namespace modules::kit
