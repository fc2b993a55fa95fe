// The extension's own ExtState section and the option reads every module shares.
#pragma once

namespace modules::kit {

// Every stored option and toggle lives in this one ExtState section.
inline constexpr const char* kSection = "Vostrel";

// The stored text of key, or null when there is none.
const char* setting(const char* key);

// The stored text of key is exactly "on".
bool optionOn(const char* key);

// Stores value under key, kept across restarts.
void storeSetting(const char* key, const char* value);

} // namespace modules::kit
