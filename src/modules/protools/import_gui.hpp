// The Import/Update Tracks window's state: one instance for both modes, alive while the
// window is open.
#pragma once
#include "modules/protools/conventions.hpp"
#include "modules/protools/types.hpp"

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <vector>

namespace modules::protools::import_gui {

struct TrackRow {
    std::string_view name; // into pt_tracks
    bool ticked = true;
};
using Rows = std::pmr::vector<TrackRow>;

struct ImportPrefs {
    Rows* rows = nullptr; // in the arena; null while the window is closed
    bool audio_files = true;
    bool plugins = true;
    bool track_color = true;
    bool match_session_info = false;
    bool volume_automation = false;
    bool pan_automation = false;
    bool send_automation = false;
    bool update_existing = false;
};

// The track list and the rows live here, from the preparation until the window closes.
extern std::optional<protools::Arena> arena;
extern bool update_mode;
extern bool do_import;
extern std::pmr::vector<types::Track>* pt_tracks;
extern int32_t last_shift_clicked;
extern ImportPrefs prefs;

void startWindow(bool update);
void loop();
void freeArena();

} // namespace modules::protools::import_gui
