/*
 * Reads and writes option texts in one shared ExtState section, where a missing key reads as null
 * and therefore as off.
 */
#include "modules/kit/settings.hpp"

#include "reaper/api.hpp"

#include <cstring>

namespace modules::kit {

const char* setting(const char* key) {
    if (!reaper::HasExtState(kSection, key)) return nullptr;
    return reaper::GetExtState(kSection, key);
}

bool optionOn(const char* key) {
    // The match is case-sensitive: "On" is off.
    const char* v = setting(key);
    return v && std::strcmp(v, "on") == 0;
}

void storeSetting(const char* key, const char* value) {
    reaper::SetExtState(kSection, key, value, true);
}

} // namespace modules::kit
