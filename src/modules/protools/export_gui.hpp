// The Export to Pro Tools window's options and the name rule its render mode applies.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace modules::protools::export_gui {

struct ExportPrefs {
    int32_t mode = 0;      // 0 recreate, 1 render together
    int32_t placement = 0; // 0 to 3
    bool volume_automation = true;
    bool send_renders = true;
    bool pan_automation = false;
    bool custom_name = false;
    char name[256] = {};
};

extern ExportPrefs prefs;
extern bool run; // OK or Enter, read and cleared by the close work

// The custom file name the name text gives: one ".wav", ".WAV", ".aif", ".AIF", ".aiff" or
// ".AIFF" ending dropped; nothing when that leaves no text.
std::optional<std::string_view> customName(const char* buffer);

void loop();

} // namespace modules::protools::export_gui
