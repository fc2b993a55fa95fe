// The Export to Pro Tools window: recreate or render together, the track placement and the
// options, on the shared tool-window frame. The chosen export runs once the window has closed.
#include "modules/protools/export_gui.hpp"
#include "imgui/frame.hpp"
#include "imgui/theme.hpp"
#include "modules/handlers.hpp"
#include "modules/kit/option_text.hpp"
#include "modules/kit/text.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/export.hpp"
#include "modules/protools/render_export.hpp"
#include "reaper/api.hpp"

#include <cstring>

namespace modules::protools::export_gui {

// Shared by the whole window: prepare reloads it from REAPER's stored state, the controls in body
// write straight into it, and close saves it.
ExportPrefs prefs;
bool run = false;

namespace {

constexpr const char* kTitle = "Export to Pro Tools";
constexpr const char* kSection = "PTExport";

// Starts from the defaults, so a field that is missing or out of range keeps its default; a stored
// placement of 7, for instance, leaves 0. The six numbers are read by position and must stay in
// the order savePrefs writes them. With no stored Options it returns before looking at RenderName.
void loadPrefs() {
    prefs = ExportPrefs{};
    const char* options = reaper::GetExtState(kSection, "Options");
    if (!options || !*options) return;
    const auto f = kit::readOptionFields<6>(options);
    if (f[0] && (*f[0] == 0 || *f[0] == 1)) prefs.mode = *f[0];
    if (f[1] && *f[1] >= 0 && *f[1] <= 3) prefs.placement = *f[1];
    bool* flags[4] = {&prefs.volume_automation, &prefs.send_renders, &prefs.pan_automation,
                      &prefs.custom_name};
    for (int k = 0; k < 4; ++k)
        if (f[2 + k]) *flags[k] = *f[2 + k] != 0;
    const char* name = reaper::GetExtState(kSection, "RenderName");
    if (name && *name) {
        std::memset(prefs.name, 0, sizeof prefs.name);
        // strncpy adds no terminator when the source fills the count, so the zeroed buffer and the
        // count of size minus one keep the last byte NUL. At most 255 bytes of the name survive.
        std::strncpy(prefs.name, name, sizeof prefs.name - 1);
    }
}

// The last argument of SetExtState makes the value persist across REAPER sessions. If the numbers
// cannot be formatted into text, the earlier Options stay as they were, while the name is still
// stored.
void savePrefs(const ExportPrefs& p) {
    char text[96];
    const std::array<int32_t, 6> v{p.mode,         p.placement,      p.volume_automation,
                                   p.send_renders, p.pan_automation, p.custom_name};
    if (kit::formatOptionFields(text, sizeof text, v))
        reaper::SetExtState(kSection, "Options", text, true);
    reaper::SetExtState(kSection, "RenderName", p.name, true);
}

bool prepare(imgui::Window&) {
    loadPrefs();
    run = false;
    return true;
}

// BeginDisabled and EndDisabled must pair up, so both test the same flag. A disabled box still
// shows its stored value but cannot change it.
void checkbox(imgui::Context* ctx, const char* label, bool* v, bool enabled) {
    if (!enabled) imgui::BeginDisabled(ctx, nullptr);
    imgui::Checkbox(ctx, label, v);
    if (!enabled) imgui::EndDisabled(ctx);
}

// ImGui reports a disabled item as not hovered unless this flag is given. The test concerns the
// item drawn last, so call it directly after the checkbox whose tooltip it decides.
bool hoveredEvenDisabled(imgui::Context* ctx) {
    int flags = imgui::HoveredFlags_AllowWhenDisabled;
    return imgui::IsItemHovered(ctx, &flags);
}

// Choices take effect in prefs at once, so Cancel stops the export but does not bring back the
// earlier options: close saves them either way.
void body(imgui::Window& w, bool* open) {
    imgui::Context* ctx = w.ctx;
    imgui::heading(ctx, "Export Mode", imgui::kHeading);
    imgui::Spacing(ctx);
    int mode = prefs.mode != 0 ? 1 : 0;
    if (imgui::RadioButtonEx(ctx, "Recreate Selected Items", &mode, 0)) prefs.mode = 0;
    if (imgui::RadioButtonEx(ctx, "Render Selected Together", &mode, 1)) prefs.mode = 1;

    imgui::Spacing(ctx);
    // With a custom name in use, the labelled checkbox gives way to a bare one with the text field
    // beside it. Text after ## serves ImGui as an ID and is not displayed.
    if (prefs.mode == 1 && prefs.custom_name) {
        imgui::Checkbox(ctx, "##custom_name_toggle", &prefs.custom_name);
        imgui::SameLine(ctx, nullptr, nullptr);
        double aw = 0, ah = 0;
        imgui::GetContentRegionAvail(ctx, &aw, &ah);
        imgui::PushItemWidth(ctx, aw);
        imgui::InputText(ctx, "##render_name", prefs.name, sizeof prefs.name, nullptr, nullptr);
        imgui::PopItemWidth(ctx);
    } else {
        checkbox(ctx, "Custom Filename", &prefs.custom_name, prefs.mode == 1);
    }

    imgui::Spacing(ctx);
    imgui::Separator(ctx);
    imgui::Spacing(ctx);
    imgui::heading(ctx, "Track Placement", imgui::kHeading);
    imgui::Spacing(ctx);
    // The rows stand in display order, which differs from the numeric order. The values are what
    // gets stored and handed to the export, so rows can move but values must not be renumbered.
    static const struct {
        const char* label;
        int value;
    } kPlacements[] = {{"New Tracks", 0},
                       {"Selected Track (Timecode Match)", 1},
                       {"Selected Track (Edit Cursor)", 3},
                       {"Match REAPER Track Names", 2}};
    int placement = prefs.placement;
    for (const auto& p : kPlacements)
        if (imgui::RadioButtonEx(ctx, p.label, &placement, p.value)) prefs.placement = p.value;

    imgui::Spacing(ctx);
    imgui::Separator(ctx);
    imgui::Spacing(ctx);
    if (prefs.mode == 1)
        imgui::heading(ctx, "Include (Recreate mode only)", imgui::kGrey);
    else
        imgui::heading(ctx, "Include", imgui::kHeading);
    imgui::Spacing(ctx);

    checkbox(ctx, "Volume Automation", &prefs.volume_automation,
             prefs.mode == 0 && prefs.placement == 0);
    if (hoveredEvenDisabled(ctx) && prefs.placement != 0 && prefs.mode == 0)
        imgui::SetTooltip(ctx, "Volume automation can only be written to new tracks.\n"
                               "SetTrackControlBreakpoints replaces all existing automation.");
    checkbox(ctx, "Send Renders", &prefs.send_renders, prefs.mode != 1);
    checkbox(ctx, "Pan Automation (coming soon)", &prefs.pan_automation, false);
    if (hoveredEvenDisabled(ctx)) imgui::SetTooltip(ctx, "Not yet implemented");

    imgui::Spacing(ctx);
    imgui::Separator(ctx);
    imgui::Spacing(ctx);
    auto [ok, cancel] = imgui::okCancelButtons(ctx);
    // Enter counts as OK and Escape as Cancel. If both arrive in one frame, OK wins because it is
    // tested first below.
    ok = imgui::IsKeyPressed(ctx, imgui::Key_Enter, nullptr) || ok;
    cancel = imgui::IsKeyPressed(ctx, imgui::Key_Escape, nullptr) || cancel;
    if (ok) {
        run = true;
        *open = false;
    } else if (cancel) {
        *open = false;
    }
}

// A window that never opened returns before saving. An export needs both run and a close by the
// window itself, so an OK followed by any other reason saves the options and stops there.
void close(imgui::Window&, imgui::Closed why) {
    if (why == imgui::Closed::NotOpened) return;
    // The export works from this copy, so it does not depend on the shared prefs, which prepare
    // overwrites when the window opens again.
    const ExportPrefs kept = prefs;
    const bool wasRun = run && why == imgui::Closed::ByWindow;
    savePrefs(kept);
    run = false;
    if (!wasRun) return;
    if (reaper::CountSelectedMediaItems(nullptr) == 0) {
        reaper::ShowMessageBox("No items selected.", kTitle, 0);
        return;
    }
    if (!protools::connect(kTitle)) return;
    if (kept.mode == 1) {
        export_::RenderOptions options;
        options.placement = static_cast<uint8_t>(kept.placement);
        // customName returns a view into kept.name, so kept has to outlive the render call below.
        // A name such as ".wav" gives nothing, the same as having no custom name.
        if (kept.custom_name) options.custom_name = customName(kept.name);
        export_::renderSelectedWithOptions(options);
    } else {
        export_::exportSelectedWithOptions(kept.placement, kept.volume_automation);
    }
}

imgui::Window g_window{.contextLabel = "Export to Pro Tools",
                       .title = "Export to Pro Tools",
                       .width = 340,
                       .height = 570,
                       .noCollapse = true,
                       .noResize = true,
                       .prepare = &prepare,
                       .body = &body,
                       .close = &close,
                       .loop = &loop};

} // namespace

// The buffer must be NUL-terminated and must outlive the result, which points into it. Matching is
// case-sensitive and one ending goes at most: "mix.wav.aif" gives "mix.wav", while "mix.Wav" stays
// whole.
std::optional<std::string_view> customName(const char* buffer) {
    std::string_view name(buffer);
    if (name.empty()) return std::nullopt;
    static constexpr std::string_view kEndings[] = {".wav", ".WAV",  ".aif",
                                                    ".AIF", ".aiff", ".AIFF"};
    for (const std::string_view e : kEndings)
        if (name.ends_with(e)) {
            name.remove_suffix(e.size());
            break;
        }
    if (name.empty()) return std::nullopt;
    return name;
}

void start() {
    imgui::start(g_window);
}

void loop() {
    imgui::frame(g_window);
}

} // namespace modules::protools::export_gui
