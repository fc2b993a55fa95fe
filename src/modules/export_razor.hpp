// Export of the razor-edit contents (or the selected items) into a new project tab: the
// options the window edits, the window, and the export itself.
#pragma once
#include <cstdint>

namespace modules::export_razor {

struct ExportRazorOptions {
    std::int32_t master_channels = 2;
    std::uint8_t render_as_subproject = 1;
    std::uint8_t import_subproject = 0;
    std::uint8_t replace_selection = 0;
    std::uint8_t end_with_new_project_selected = 0;
    std::uint8_t close_new_project = 1;
    std::uint8_t copy_track_info = 1;
    std::uint8_t copy_master_track = 1;
    std::uint8_t copy_render_metadata = 1;
    std::uint8_t copy_video_track = 1;
    std::uint8_t preserve_relative_position = 0;
    std::uint8_t set_time_offset = 1;
    char video_track_name[100] = "PIX";
    char metadata_description[512] = {};
};

namespace logic {
// Runs inside the caller's undo block and refresh guard.
void exportRazorEditsMain(ExportRazorOptions options);
} // namespace logic

namespace gui {
inline constexpr const char* kSection = "KZW Export";
extern ExportRazorOptions prefs;
extern ExportRazorOptions deferred_prefs;

// Resets prefs to the defaults and loads what ExtState holds.
void loadPrefs();
// Stores prefs in ExtState; false when a text did not fit (the keys after it are not stored).
bool savePrefs();

void start();
void loop();
void deferredExportTimer();
} // namespace gui

} // namespace modules::export_razor
