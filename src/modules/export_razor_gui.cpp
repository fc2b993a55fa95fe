// The options window of the export to a new project, on the shared tool-window frame: its
// options loaded from and saved to ExtState, and the export started one tick after OK.
#include "actions.hpp"
#include "imgui/frame.hpp"
#include "imgui/theme.hpp"
#include "modules/export_razor.hpp"
#include "modules/handlers.hpp"
#include "modules/kit/option_text.hpp"
#include "modules/kit/text.hpp"
#include "modules/kit/undo.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace modules::export_razor::gui {

ExportRazorOptions prefs;
// Snapshot of prefs taken when the dialog is confirmed. The export runs on a later timer tick, and
// reopening the window in between makes loadPrefs reset prefs, so the timer reads this copy
// instead.
ExportRazorOptions deferred_prefs;

namespace {

constexpr int kHeader = imgui::rgba(0x7BC0C0FF);
constexpr int kDisabledCheck = imgui::rgba(0x50505080);
constexpr int kDisabledFrame = imgui::rgba(0x2A2A2AFF);
constexpr int kMinChannels = 2;
constexpr int kMaxChannels = 64;
constexpr size_t kOptionTextSize = 256;

// Set by confirm, cleared by prepare and closed. It tells closed whether the window went away
// because the options were accepted or because they were dismissed.
bool g_confirmed = false;

// The position in fields is the stored format: the nth number of the text belongs to the nth flag,
// so loadPrefs and savePrefs must list the same flags in the same order. A missing or empty key
// leaves the flags at the defaults loadPrefs has just set.
void loadTicks(const char* key, std::uint8_t* const (&fields)[5]) {
    const char* v = reaper::GetExtState(kSection, key);
    if (!v || !*v) return;
    bool ticks[5];
    kit::readOptionText(v, ticks);
    for (int k = 0; k < 5; ++k)
        *fields[k] = ticks[k] ? 1 : 0;
}

bool saveTicks(const char* key, const std::uint8_t* const (&fields)[5]) {
    // Widened from bytes to the 32-bit integers handed to formatOptionText; a text that does not
    // fit is never written, so the previously stored value survives.
    const std::int32_t v[5] = {fields[0][0], fields[1][0], fields[2][0], fields[3][0],
                               fields[4][0]};
    char text[kOptionTextSize];
    if (!kit::formatOptionText(text, sizeof text, v)) return false;
    reaper::SetExtState(kSection, key, text, true);
    return true;
}

// Takes a long long so that a number too large for int is limited before it is narrowed: 100
// becomes 64, and 0 or -3 becomes 2.
int clampChannels(long long v) {
    return static_cast<int>(std::clamp<long long>(v, kMinChannels, kMaxChannels));
}

void tooltip(imgui::Context* ctx, const char* tip, bool disabled = false) {
    // ImGui reports a disabled item as not hovered unless this flag is given, so without it the
    // greyed-out boxes would show no tip.
    int flags = imgui::HoveredFlags_AllowWhenDisabled;
    if (imgui::IsItemHovered(ctx, disabled ? &flags : nullptr)) imgui::SetTooltip(ctx, tip);
}

// A tick box for a one-byte flag; true when this click turned it on.
bool tick(imgui::Context* ctx, const char* label, std::uint8_t& flag, const char* tip) {
    bool v = flag != 0;
    const bool changed = imgui::Checkbox(ctx, label, &v);
    tooltip(ctx, tip);
    // Turning a box off also returns false, so callers can clear a conflicting option only when
    // this one has just been switched on.
    if (!changed) return false;
    flag = v ? 1 : 0;
    return v;
}

// A tick box drawn disabled when `enabled` is false; its flag keeps its value then.
void tickIf(imgui::Context* ctx, bool enabled, const char* label, std::uint8_t& flag,
            const char* tip) {
    if (enabled) {
        tick(ctx, label, flag, tip);
        return;
    }
    bool disabled = true;
    imgui::BeginDisabled(ctx, &disabled);
    imgui::PushStyleColor(ctx, imgui::Col_CheckMark, kDisabledCheck);
    imgui::PushStyleColor(ctx, imgui::Col_FrameBg, kDisabledFrame);
    // The checkbox works on a local copy that is thrown away, which is what keeps the flag
    // unchanged while the box is disabled.
    bool v = flag != 0;
    imgui::Checkbox(ctx, label, &v);
    // Must equal the number of PushStyleColor calls above, or the greyed colours would leak into
    // the widgets drawn later.
    int two = 2;
    imgui::PopStyleColor(ctx, &two);
    imgui::EndDisabled(ctx);
    tooltip(ctx, tip, true);
}

void gap(imgui::Context* ctx) {
    imgui::SameLine(ctx, nullptr, nullptr);
    imgui::Dummy(ctx, 20, 0);
    imgui::SameLine(ctx, nullptr, nullptr);
}

// Only records the decision and closes the window; the export starts from closed, once the frame
// reports the closing. The snapshot is taken whether or not the options could be stored.
void confirm(bool* open) {
    savePrefs();
    deferred_prefs = prefs;
    g_confirmed = true;
    *open = false;
}

void body(imgui::Window& w, bool* open) {
    imgui::Context* ctx = w.ctx;
    ExportRazorOptions& o = prefs;

    imgui::BeginGroup(ctx);
    imgui::heading(ctx, "Copy Options", kHeader);
    imgui::Spacing(ctx);
    tick(ctx, "Copy Track Info", o.copy_track_info,
         "Copy track names, colors, channels, plugins, and envelopes to new project");
    tick(ctx, "Copy Master Track", o.copy_master_track,
         "Copy master track plugins and envelopes to new project");
    tick(ctx, "Copy Render Metadata", o.copy_render_metadata,
         "Copy BWF, iXML, and Soundminer metadata to new project");
    tick(ctx, "Copy Video Track", o.copy_video_track,
         "Copy video track items (track name must match Video Track Name below)");
    tick(ctx, "Preserve Relative Position", o.preserve_relative_position,
         "Items will be pasted at same timeline position as in source project");
    imgui::EndGroup(ctx);

    gap(ctx);
    imgui::BeginGroup(ctx);
    imgui::heading(ctx, "Subproject Options", kHeader);
    imgui::Spacing(ctx);
    // This box and the next exclude each other: switching one on clears the other, since a closed
    // project tab cannot stay selected. Both may be off, because switching one off leaves the
    // other alone.
    if (tick(ctx, "End with New Project Selected", o.end_with_new_project_selected,
             "After export, the new project tab will be selected"))
        o.close_new_project = 0;
    if (tick(ctx, "Close New Project", o.close_new_project,
             "After export, the new project tab will be closed"))
        o.end_with_new_project_selected = 0;
    tick(ctx, "Render as Subproject", o.render_as_subproject,
         "Render the new project as RPP-PROX instead of regular RPP");
    // Import depends on Render, and Replace depends on both. Switching Render off greys out the
    // two boxes without clearing them, so their ticks return when it is switched on again; the
    // export therefore can receive import_subproject set while render_as_subproject is 0.
    tickIf(ctx, o.render_as_subproject != 0, "Import Subproject to Timeline", o.import_subproject,
           "Import the rendered subproject back to original project");
    tickIf(ctx, o.render_as_subproject != 0 && o.import_subproject != 0, "Replace Selection",
           o.replace_selection, "Remove original items and replace with imported subproject");
    imgui::EndGroup(ctx);

    imgui::Spacing(ctx);
    imgui::Separator(ctx);
    imgui::Spacing(ctx);
    imgui::Spacing(ctx);

    imgui::BeginGroup(ctx);
    imgui::heading(ctx, "Video Track Name", imgui::kGrey);
    imgui::PushItemWidth(ctx, 150);
    imgui::InputText(ctx, "##VideoTrackName", o.video_track_name, sizeof o.video_track_name,
                     nullptr, nullptr);
    imgui::PopItemWidth(ctx);
    tooltip(ctx, "Name of video track to copy (case-insensitive)");
    imgui::EndGroup(ctx);
    gap(ctx);
    imgui::BeginGroup(ctx);
    imgui::heading(ctx, "Master Channels", imgui::kGrey);
    imgui::PushItemWidth(ctx, 100);
    // InputInt edits a copy, and only a changed value is written back, after clamping, so typing
    // 200 stores 64.
    int channels = o.master_channels;
    if (imgui::InputInt(ctx, "##MasterChannels", &channels, nullptr, nullptr, nullptr))
        o.master_channels = clampChannels(channels);
    imgui::PopItemWidth(ctx);
    tooltip(ctx, "Number of channels for master track in new project (2-64)");
    imgui::EndGroup(ctx);

    imgui::Spacing(ctx);
    imgui::Spacing(ctx);
    imgui::heading(ctx, "Metadata Description", imgui::kGrey);
    imgui::PushItemWidth(ctx, -1);
    imgui::InputText(ctx, "##MetadataDescription", o.metadata_description,
                     sizeof o.metadata_description, nullptr, nullptr);
    imgui::PopItemWidth(ctx);
    tooltip(ctx, "Optional - replaces BWF/iXML description in render metadata of new project");

    imgui::Spacing(ctx);
    imgui::Spacing(ctx);
    imgui::Separator(ctx);
    imgui::Spacing(ctx);
    imgui::Spacing(ctx);
    const auto [ok, cancel] = imgui::okCancelButtons(ctx);

    // Cancel and Escape are tested first, so they win if both kinds of input arrive in the same
    // frame. Edits made to prefs are then not stored, and the next opening reloads them.
    if (cancel || imgui::IsKeyPressed(ctx, imgui::Key_Escape, nullptr)) {
        *open = false;
    } else if (ok || imgui::IsKeyPressed(ctx, imgui::Key_Enter, nullptr)) {
        confirm(open);
    }
}

// Every opening starts from the stored options, not from what was left in prefs, and with no
// confirmation pending.
bool prepare(imgui::Window&) {
    loadPrefs();
    g_confirmed = false;
    return true;
}

void closed(imgui::Window&, imgui::Closed why) {
    // Any other reason for closing starts no export, even after a confirmation. The timer moves
    // the export out of the window's own closing callback.
    if (why != imgui::Closed::ByWindow || !g_confirmed) return;
    g_confirmed = false;
    reaper::plugin_register("timer", reinterpret_cast<void*>(&deferredExportTimer));
}

imgui::Window g_window{.contextLabel = "Export Razor Edit",
                       .title = "Export Razor Edit or Selected Items to New Project",
                       .width = 680,
                       .height = 480,
                       .noCollapse = true,
                       .prepare = &prepare,
                       .body = &body,
                       .close = &closed,
                       .loop = &loop};

// Some track of the current project has razor edits, or some item is selected.
bool somethingToExport() {
    return razor_edits::hasRazorEdits() || reaper::CountSelectedMediaItems(nullptr) > 0;
}

} // namespace

void loadPrefs() {
    // The reset comes first because each key below only overwrites what it holds. The metadata
    // description has no key, so it is empty after every load.
    prefs = ExportRazorOptions{};
    ExportRazorOptions& o = prefs;
    loadTicks("Copy", {&o.copy_track_info, &o.copy_master_track, &o.copy_render_metadata,
                       &o.copy_video_track, &o.preserve_relative_position});
    loadTicks("Subproject", {&o.end_with_new_project_selected, &o.close_new_project,
                             &o.render_as_subproject, &o.import_subproject, &o.replace_selection});
    // At most 99 characters are taken from a stored name, which leaves room for the terminator in
    // the 100-byte buffer.
    if (const char* pix = reaper::GetExtState(kSection, "PIX"); pix && *pix)
        kit::intoBuffer(o.video_track_name,
                        std::string_view(pix, strnlen(pix, sizeof o.video_track_name - 1)));
    if (const char* ch = reaper::GetExtState(kSection, "Channels"); ch && *ch) {
        const std::string_view v(ch);
        long long n = 0;
        // The whole text has to be a number: "8" gives 8 and "100" gives 64, while "8x" stops
        // before the end and falls back to 2, as does a number too large for long long.
        const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
        o.master_channels =
            r.ec == std::errc() && r.ptr == v.data() + v.size() ? clampChannels(n) : kMinChannels;
    }
}

bool savePrefs() {
    const ExportRazorOptions& o = prefs;
    if (!saveTicks("Copy", {&o.copy_track_info, &o.copy_master_track, &o.copy_render_metadata,
                            &o.copy_video_track, &o.preserve_relative_position}))
        return false;
    if (!saveTicks("Subproject",
                   {&o.end_with_new_project_selected, &o.close_new_project, &o.render_as_subproject,
                    &o.import_subproject, &o.replace_selection}))
        return false;
    // The length scan is bounded by the buffer size, so it stays inside the field even when no
    // terminator is found.
    char pix[sizeof o.video_track_name];
    if (!kit::intoBuffer(
            pix, std::string_view(o.video_track_name, strnlen(o.video_track_name, sizeof pix))))
        return false;
    reaper::SetExtState(kSection, "PIX", pix, true);
    char channels[kOptionTextSize];
    // to_chars writes no terminator, so one byte is held back for the one added below.
    const auto r = std::to_chars(channels, channels + sizeof channels - 1, o.master_channels);
    if (r.ec != std::errc()) return false;
    *r.ptr = '\0';
    reaper::SetExtState(kSection, "Channels", channels, false);
    return true;
}

void start() {
    imgui::start(g_window);
}

void loop() {
    imgui::frame(g_window);
}

void deferredExportTimer() {
    // REAPER calls a registered timer again and again, so it is removed before anything else.
    // Doing it first also keeps the timer from firing again while the message box below is open.
    reaper::plugin_register("-timer", reinterpret_cast<void*>(&deferredExportTimer));
    actions::guard("VX_EXPORTRAZOR", [] {
        // Checked here rather than at OK, because the selection can change before the tick. It
        // precedes the undo block, so an empty selection leaves no undo point.
        if (!somethingToExport()) {
            reaper::ShowMessageBox("Nothing Selected!", "ERROR", 0);
            return;
        }
        const ExportRazorOptions options = deferred_prefs;
        kit::UndoBlock undo("KZW Export Razor Edit to New Project", -1);
        reaper::PreventUIRefresh(1);
        // Balances PreventUIRefresh(1) on every way out, including an exception; an unbalanced
        // count would leave the display frozen. Being declared after undo, it is destroyed first,
        // so refreshing resumes before the undo block ends.
        struct Refresh {
            ~Refresh() {
                reaper::PreventUIRefresh(-1);
            }
        } refresh;
        logic::exportRazorEditsMain(options);
    });
}

} // namespace modules::export_razor::gui
