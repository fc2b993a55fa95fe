// The Import/Update Tracks window: the Pro Tools track list with tick boxes beside the import
// options, on the shared tool-window frame. Its OK runs the import the two plain actions run.
#include "modules/protools/import_gui.hpp"
#include "imgui/frame.hpp"
#include "imgui/theme.hpp"
#include "modules/handlers.hpp"
#include "modules/kit/option_text.hpp"
#include "modules/kit/text.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/import.hpp"
#include "modules/protools/track_list.hpp"
#include "reaper/api.hpp"

#include <new>
#include <optional>
#include <variant>

namespace modules::protools::import_gui {

std::optional<protools::Arena> arena;
bool update_mode = false;
// Set by body on OK or Enter and consumed by close, which resets it so that one confirmation
// starts one import.
bool do_import = false;
std::pmr::vector<types::Track>* pt_tracks = nullptr;
// Index of the row clicked last, with or without Shift; -1 until the first click.
int32_t last_shift_clicked = -1;
ImportPrefs prefs;

namespace {

constexpr const char* kTitle = "Import from Pro Tools";
constexpr const char* kSection = "PTImport";
constexpr const char* kKey = "Options";

// The mode the start action asked for, taken over by the preparation.
bool g_requested_update = false;

// prefs outlives the window, so values left from the last opening are cleared here. The three
// automation flags have no stored field, so loadOptions leaves them off.
void resetOptions() {
    prefs.audio_files = prefs.plugins = prefs.track_color = true;
    prefs.match_session_info = prefs.volume_automation = prefs.pan_automation =
        prefs.send_automation = prefs.update_existing = false;
}

// Defaults come first, so a missing or empty stored text leaves them standing; a single field
// without a value falls back to the same default through value_or.
void loadOptions() {
    resetOptions();
    const char* stored = reaper::GetExtState(kSection, kKey);
    if (!stored || !*stored) return;
    const auto f = kit::readOptionFields<5>(stored);
    // The first three are on unless stored as 0; the last two only when stored non-zero.
    prefs.audio_files = f[0].value_or(1) != 0;
    prefs.plugins = f[1].value_or(1) != 0;
    prefs.track_color = f[2].value_or(1) != 0;
    prefs.match_session_info = f[3].value_or(0) != 0;
    prefs.update_existing = f[4].value_or(0) != 0;
}

void saveOptions() {
    char text[64];
    // A field is known only by its position, so this order must match the indexes in loadOptions.
    // A new option belongs at the end, or texts already stored would be read into the wrong flags.
    const std::array<int32_t, 5> v{prefs.audio_files, prefs.plugins, prefs.track_color,
                                   prefs.match_session_info, prefs.update_existing};
    if (kit::formatOptionFields(text, sizeof text, v))
        reaper::SetExtState(kSection, kKey, text, true);
}

bool prepare(imgui::Window& w);
void body(imgui::Window& w, bool* open);
void close(imgui::Window& w, imgui::Closed why);

imgui::Window g_window{.contextLabel = "Import from Pro Tools",
                       .title = "Import Tracks from Pro Tools",
                       .width = 700,
                       .height = 500,
                       .noCollapse = true,
                       .prepare = &prepare,
                       .body = &body,
                       .close = &close,
                       .loop = &loop};

// NoList means getTrackList gave something other than a list; NoRows means the list yielded no
// row, for example because it holds folders only.
enum class Prepared { Ok, NoList, NoRows };

// The track list and the rows into the arena. Everything held here lives in the arena, so
// it is all gone before the caller may release it.
Prepared fillFromTrackList() {
    auto listed = import_::getTrackList(*arena, false);
    auto* tracks = std::get_if<import_::TrackList>(&listed);
    if (!tracks) return Prepared::NoList;
    std::pmr::vector<TrackRow> built(&*arena);
    for (const auto& t : *tracks) {
        if (t.folder.value_or(false)) continue;
        try {
            built.push_back({t.name.empty() ? std::string_view("(unnamed)") : t.name, true});
        } catch (const std::bad_alloc&) {
            // that row is left out
        }
    }
    if (built.empty()) return Prepared::NoRows;
    try {
        prefs.rows = new (arena->allocate(sizeof(Rows), alignof(Rows))) Rows(&*arena);
        prefs.rows->reserve(built.size());
        prefs.rows->assign(built.begin(), built.end());
        // The row names refer to the track list, so it is moved into the arena beside the rows and
        // lasts as long as they do. Neither object is ever deleted; their memory goes back when
        // freeArena resets the arena.
        pt_tracks = new (arena->allocate(sizeof(import_::TrackList), alignof(import_::TrackList)))
            import_::TrackList(std::move(*tracks), &*arena);
    } catch (const std::bad_alloc&) {
        // Rows must not be shown without the track list their names refer to, so running out of
        // memory leaves an empty list; the result is still Ok and the window opens.
        if (prefs.rows) prefs.rows->clear();
    }
    return Prepared::Ok;
}

// Connects before anything is allocated. On the failure paths freeArena runs only after
// fillFromTrackList has returned, when its locals in the arena are already destroyed.
bool prepare(imgui::Window&) {
    if (!protools::connect(kTitle)) return false;
    if (!arena) arena.emplace();
    switch (fillFromTrackList()) {
    case Prepared::NoList:
        reaper::ShowMessageBox("Failed to get track list from Pro Tools.", kTitle, 0);
        freeArena();
        return false;
    case Prepared::NoRows:
        reaper::ShowMessageBox("No importable tracks found in Pro Tools session.", kTitle, 0);
        freeArena();
        return false;
    case Prepared::Ok:
        break;
    }
    update_mode = g_requested_update;
    loadOptions();
    do_import = false;
    last_shift_clicked = -1;
    return true;
}

// Clicking row 2 and then row 5 with left Shift held gives rows 2 to 5 the state row 5 just took;
// min and max make the upward direction work the same way. Every click moves the starting point
// for the next range.
void clickRow(Rows& rows, int32_t i, bool ticked) {
    rows[i].ticked = ticked;
    if (last_shift_clicked >= 0 && imgui::IsKeyDown(g_window.ctx, imgui::Key_LeftShift)) {
        const int32_t from = std::min(last_shift_clicked, i), to = std::max(last_shift_clicked, i);
        for (int32_t k = from; k <= to && k < static_cast<int32_t>(rows.size()); ++k)
            rows[k].ticked = ticked;
    }
    last_shift_clicked = i;
}

void trackColumn(imgui::Context* ctx, double column) {
    imgui::heading(ctx, "Available Tracks", imgui::kHeading);
    imgui::Spacing(ctx);
    // Stands in when prefs.rows is null, so the code below needs no null checks.
    Rows empty;
    Rows& rows = prefs.rows ? *prefs.rows : empty;
    // Worked out anew each frame, so unticking one row also clears Select All; an empty list shows
    // it unticked.
    bool all = !rows.empty();
    for (const auto& r : rows)
        all = all && r.ticked;
    if (imgui::Checkbox(ctx, "Select All##tracks", &all))
        for (auto& r : rows)
            r.ticked = all;
    imgui::Spacing(ctx);
    imgui::PushStyleColor(ctx, imgui::Col_Header, imgui::rgba(0x383838FF));
    imgui::PushStyleColor(ctx, imgui::Col_HeaderHovered, imgui::rgba(0x6A6A6AFF));
    imgui::PushStyleColor(ctx, imgui::Col_HeaderActive, imgui::kOkButton);
    double w = column, h = 250.0;
    int border = 1;
    if (imgui::BeginChild(ctx, "TrackList", &w, &h, &border, nullptr)) {
        for (int32_t i = 0; i < static_cast<int32_t>(rows.size()); ++i) {
            char label[256];
            if (!kit::intoBuffer(label, rows[i].name)) continue;
            // A copy, because Selectable may write to it; clickRow sets the row itself so that a
            // Shift range gets the same new state.
            bool ticked = rows[i].ticked;
            int flags = imgui::SelectableFlags_NoAutoClosePopups;
            if (imgui::Selectable(ctx, label, &ticked, &flags, nullptr, nullptr))
                clickRow(rows, i, !rows[i].ticked);
        }
    }
    // ReaImGui pairs every BeginChild with an EndChild, visible or not.
    imgui::EndChild(ctx);
    int three = 3;
    imgui::PopStyleColor(ctx, &three);
}

void body(imgui::Window& w, bool* open) {
    imgui::Context* ctx = w.ctx;
    double width = 0, height = 0;
    imgui::GetContentRegionAvail(ctx, &width, &height);
    // Kept before the left group is drawn, because the cursor ends up below that group and the
    // right column has to start at this height.
    const double top = imgui::GetCursorPosY(ctx);
    // A content width of 700 gives (700 - 12) * 0.5 = 344 for each column.
    const double column = (width - 12) * 0.5;

    imgui::BeginGroup(ctx);
    imgui::PushItemWidth(ctx, column);
    imgui::heading(ctx, "Import Options", imgui::kHeading);
    imgui::Spacing(ctx);
    imgui::Checkbox(ctx, "Audio Files", &prefs.audio_files);
    imgui::Checkbox(ctx, "Plugins", &prefs.plugins);
    imgui::Checkbox(ctx, "Track Color", &prefs.track_color);
    imgui::Spacing(ctx);
    imgui::heading(ctx, "Session Settings", imgui::kHeading);
    imgui::Checkbox(ctx, "Match Session Info", &prefs.match_session_info);
    if (imgui::IsItemHovered(ctx, nullptr))
        imgui::SetTooltip(ctx, "Match timeline position and framerate to Pro Tools session");
    imgui::Spacing(ctx);
    imgui::heading(ctx, "Automation (not yet)", imgui::kGrey);
    imgui::BeginDisabled(ctx, nullptr);
    imgui::Checkbox(ctx, "Volume Automation", &prefs.volume_automation);
    imgui::Checkbox(ctx, "Pan Automation", &prefs.pan_automation);
    imgui::Checkbox(ctx, "Send Automation", &prefs.send_automation);
    imgui::EndDisabled(ctx);
    imgui::Spacing(ctx);
    imgui::Checkbox(ctx, "Update Existing Tracks", &prefs.update_existing);
    imgui::PopItemWidth(ctx);
    imgui::EndGroup(ctx);

    imgui::SetCursorPosX(ctx, column + 12);
    imgui::SetCursorPosY(ctx, top);
    imgui::BeginGroup(ctx);
    imgui::PushItemWidth(ctx, column);
    trackColumn(ctx, column);
    imgui::PopItemWidth(ctx);
    imgui::EndGroup(ctx);

    imgui::Spacing(ctx);
    imgui::Separator(ctx);
    imgui::Spacing(ctx);
    const auto [ok, cancel] = imgui::okCancelButtons(ctx);
    if (cancel) *open = false;
    if (imgui::IsKeyPressed(ctx, imgui::Key_Escape, nullptr)) *open = false;
    // Enter counts as OK; Cancel and Escape only close the window and leave do_import false.
    if (ok || imgui::IsKeyPressed(ctx, imgui::Key_Enter, nullptr)) {
        do_import = true;
        *open = false;
    }
}

// The decision is copied into run before do_import is cleared. The arena is freed before the
// import starts, so nothing after freeArena may touch the rows or pt_tracks.
void close(imgui::Window&, imgui::Closed why) {
    if (why == imgui::Closed::ByWindow) saveOptions();
    const bool run = do_import && why == imgui::Closed::ByWindow;
    do_import = false;
    freeArena();
    if (!run) return;
    // The window may have stood open for long since prepare connected, so the connection is asked
    // for again.
    if (!protools::connect(update_mode ? "Import Selected PT Tracks" : "Import Pro Tools Tracks"))
        return;
    import_::importTracksWithFilter(update_mode, -1.0, -1.0);
}

} // namespace

void freeArena() {
    // The pointers are cleared along with the arena because both point into it; a repeated call
    // finds nothing left to release.
    prefs.rows = nullptr;
    pt_tracks = nullptr;
    arena.reset();
}

void startWindow(bool update) {
    // The label and title name the mode; an open window keeps its own until it closes.
    const bool open =
        g_window.ctx && imgui::ready && imgui::ValidatePtr(g_window.ctx, "ImGui_Context*");
    // Calling startUpdate while the import window is open therefore leaves its mode, label and
    // title alone; start is still called for it.
    if (!open) {
        g_requested_update = update;
        g_window.contextLabel = update ? "Update Tracks from Pro Tools" : "Import from Pro Tools";
        g_window.title = update ? "Update Tracks from Pro Tools" : "Import Tracks from Pro Tools";
    }
    imgui::start(g_window);
}

void startImport() {
    startWindow(false);
}

void startUpdate() {
    startWindow(true);
}

void loop() {
    imgui::frame(g_window);
}

} // namespace modules::protools::import_gui
