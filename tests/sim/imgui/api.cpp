// The functions and enums ReaImGui "0.10" hands out, with their C signatures, mapped onto
// Dear ImGui 1.86. Each checks ReaImGui's rules first, so Dear ImGui is only called when the
// call is valid.
#include "fns.hpp"
#include "frame.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace sim::imgui {
namespace {

StandIn& S() {
    return of(Host::current());
}

// The call log's text of an optional argument.
template <typename T> std::string opt(const T* p) {
    // Keeps a missing argument apart from a given one in the log. 17 digits are enough to tell two
    // different doubles apart.
    if (!p) return "null";
    std::ostringstream os;
    os.precision(17);
    argOut(os, *p);
    return os.str();
}
// Colours are logged as eight digits in RRGGBBAA order; the cast makes a negative int print as its
// bit pattern.
std::string hex(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", static_cast<unsigned>(v));
    return b;
}

// __func__ expands inside the calling function, so the log entry carries the API function's own
// name.
#define LOGUI(s, ...)                                                                              \
    do {                                                                                           \
        if ((s).logCalls) (s).calls.push_back({__func__, argsOf(__VA_ARGS__)});                    \
    } while (0)

// The opening of a function on a context: logs, resolves the context (beginning its frame),
// and returns `fallback` when it is not a living one.
#define ENTER(fallback, ...)                                                                       \
    StandIn& s = S();                                                                              \
    if (s.logCalls) s.calls.push_back({__func__, argsOf(__VA_ARGS__)});                            \
    UI_GUARD(s, fallback);                                                                         \
    Context* const c = enter(s, ctx, __func__);                                                    \
    if (!c) return fallback

// An error in a call on context c: recorded, c destroyed, the call answers `fallback`.
#define FAIL(fallback, text)                                                                       \
    do {                                                                                           \
        s.error(c, std::string(__func__) + ": " + (text));                                         \
        return fallback;                                                                           \
    } while (0)

// Numbers Dear ImGui would take and spread through its layout: a non-finite one is a fault of
// the caller, reported and not passed on.
bool finite(StandIn& s, const char* fn, std::initializer_list<double> vs) {
    // Stops at the first bad value. The failure goes to the host and not through FAIL, so the
    // context is not destroyed; callers return before reaching Dear ImGui.
    for (double v : vs)
        if (!std::isfinite(v)) {
            s.host.fail(std::string("ReaImGui ") + fn + " given a non-finite number");
            return false;
        }
    return true;
}

bool validUtf8(const char* t) {
    const auto* p = reinterpret_cast<const unsigned char*>(t);
    while (*p) {
        // The lead byte gives the number of continuation bytes. For C3 A9, C3 >> 5 is 6, so one
        // follows, and A9 >> 6 is 2, which fits. A stray continuation byte such as A9 matches no
        // lead pattern and gives -1.
        int n = *p < 0x80 ? 0 : (*p >> 5) == 6 ? 1 : (*p >> 4) == 14 ? 2 : (*p >> 3) == 30 ? 3 : -1;
        if (n < 0) return false;
        ++p;
        // A text cut off inside a character stops here: its terminator shifted by 6 is 0 and not
        // 2, so nothing past the end is read.
        for (; n > 0; --n, ++p)
            if ((*p >> 6) != 2) return false;
    }
    return true;
}

void checkText(StandIn& s, const char* fn, const char* t) {
    // Recorded as a test failure, but the call goes on with the text.
    if (!validUtf8(t)) s.host.fail(std::string("ReaImGui ") + fn + " given text that is not UTF-8");
}

const char* b(bool v) {
    return v ? "true" : "false";
}

Scope& top(Context* c) {
    // Needs a non-empty list. The bottom scope is not a window begun by the plug-in, which is why
    // End and EndChild refuse to go below two.
    return c->scopes.back();
}

// Which of Dear ImGui's style variables take two values.
bool isPair(int idx) {
    // PushStyleVar compares this with whether a second value was given, because Dear ImGui asserts
    // when the overload used does not fit the variable.
    switch (idx) {
    case ImGuiStyleVar_WindowPadding:
    case ImGuiStyleVar_WindowMinSize:
    case ImGuiStyleVar_WindowTitleAlign:
    case ImGuiStyleVar_FramePadding:
    case ImGuiStyleVar_ItemSpacing:
    case ImGuiStyleVar_ItemInnerSpacing:
    case ImGuiStyleVar_CellPadding:
    case ImGuiStyleVar_ButtonTextAlign:
    case ImGuiStyleVar_SelectableTextAlign:
        return true;
    default:
        return false;
    }
}

// Flags Dear ImGui sets on windows by itself; a caller passing one is refused.
constexpr int kInternalWindowFlags = ImGuiWindowFlags_NavFlattened | ImGuiWindowFlags_ChildWindow |
                                     ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_Popup |
                                     ImGuiWindowFlags_Modal | ImGuiWindowFlags_ChildMenu;
// Bits 0 to 20 are accepted, apart from bit 17.
constexpr int kWindowFlags = ((1 << 21) - 1) & ~(1 << 17);

bool validWindowFlags(int f) {
    return (f & ~kWindowFlags) == 0 && (f & kInternalWindowFlags) == 0;
}

// Ends the window or child on top after its stacks were compared; the error text, or "".
std::string closeScope(Context* c) {
    // Only compares; popScope() does the removal. The first mismatch found is the one named.
    const Scope& sc = top(c);
    const Depths& d = c->depths;
    const Depths& a = sc.atBegin;
    // IDs are counted per scope, so the balance is zero. The other counts run across the whole
    // context and are compared with their values at Begin: with 3 colours pushed outside and 1
    // left over inside, 4 against 3 is a mismatch.
    if (sc.ids) return "PushID/PopID mismatch";
    if (d.color != a.color) return "PushStyleColor/PopStyleColor mismatch";
    if (d.var != a.var) return "PushStyleVar/PopStyleVar mismatch";
    if (d.font != a.font) return "PushFont/PopFont mismatch";
    if (d.group != a.group) return "BeginGroup/EndGroup mismatch";
    if (d.disabled != a.disabled) return "BeginDisabled/EndDisabled mismatch";
    if (d.itemFlag != a.itemFlag) return "PushItemFlag/PopItemFlag mismatch";
    return "";
}

void popScope(StandIn& s, Context* c) {
    // Leftover item widths fail the test but do not end the context as the mismatches in
    // closeScope() do; the scope is popped either way.
    if (top(c).itemWidths)
        s.host.fail("ReaImGui PushItemWidth left without PopItemWidth in \"" + top(c).title + "\"");
    c->scopes.pop_back();
}

// The record of a window or child just begun (the current window): its own rectangle, its
// title as the window and the path of its widgets.
void recordWindow(Context* c, const char* kind, const char* label, const std::string& title,
                  std::string value) {
    // Must run between Dear ImGui's begin and end, while the window is still the current one.
    // record() appends the widget and the lines below overwrite its place and names, so nothing
    // may be recorded in between.
    record(*c, kind, label, ImGui::GetCurrentWindow()->ID, std::move(value));
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    Widget& w = c->widgets.back();
    w.window = title;
    w.path = title;
    w.x0 = pos.x;
    w.y0 = pos.y;
    w.x1 = pos.x + size.x;
    w.y1 = pos.y + size.y;
}

// ---- contexts and resources

Context* CreateContext(const char* label, int* config_flags) noexcept {
    StandIn& s = S();
    LOGUI(s, label, opt(config_flags));
    // Bits 0 to 5 and the two named flags.
    constexpr int known = ((1 << 6) - 1) | ImGuiConfigFlags_IsSRGB | ImGuiConfigFlags_IsTouchScreen;
    if (!label) {
        // There is no context yet to destroy, so the error is recorded against null.
        s.error(nullptr, "CreateContext: expected a label");
        return nullptr;
    }
    if (config_flags && (*config_flags & ~known)) {
        s.error(nullptr, "CreateContext: invalid config flags");
        return nullptr;
    }
    auto& c = s.all_.emplace_back(std::make_unique<Context>());
    c->label = label;
    c->configFlags = config_flags ? *config_flags : 0;
    c->used = true;
    s.current_ = c.get();
    UI_GUARD(s, nullptr);
    initContext(*c);
    return c.get();
}

Font* fontOf(StandIn& s, const void* p) {
    // Compares addresses without reading through p, so a stale or foreign pointer can be asked
    // about. A font that is no longer alive answers null like an unknown one.
    for (auto& f : s.fonts_)
        if (f.get() == p) return f->alive ? f.get() : nullptr;
    return nullptr;
}

void Attach(Context* ctx, void* resource) noexcept {
    // Resources are tied to a context outside its frames: no frame begins here.
    StandIn& s = S();
    LOGUI(s, resource);
    Context* const c = enter(s, ctx, __func__, false);
    if (!c) return;
    Font* f = fontOf(s, resource);
    // The empty first argument turns the return inside FAIL into a bare one, as a void function
    // needs.
    if (!f) FAIL(, "expected a valid ImGui_Resource*");
    // PushFont looks the context up in this set and refuses a font that is not attached to it.
    f->attached.insert(c);
    f->used = true;
}

bool ValidatePtr(void* pointer, const char* type) noexcept {
    StandIn& s = S();
    LOGUI(s, pointer, type);
    if (!type) return false;
    // Skips ENTER, since asking about a dead pointer is a valid question: it begins no frame and
    // raises no error. An unknown type name answers false.
    const bool context = s.alive(pointer), font = fontOf(s, pointer) != nullptr;
    if (!std::strcmp(type, "ImGui_Context*")) return context;
    if (!std::strcmp(type, "ImGui_Font*")) return font;
    if (!std::strcmp(type, "ImGui_Resource*")) return context || font;
    return false;
}

Font* CreateFont(const char* family, int* flags) noexcept {
    StandIn& s = S();
    LOGUI(s, family, opt(flags));
    if (!family) {
        s.error(nullptr, "CreateFont: expected a family name");
        return nullptr;
    }
    if (flags && (*flags & ~3)) { // bold, italic
        s.error(nullptr, "CreateFont: invalid font flags");
        return nullptr;
    }
    auto& f = s.fonts_.emplace_back(std::make_unique<Font>());
    f->family = family;
    f->flags = flags ? *flags : 0;
    f->used = true;
    return f.get();
}

// ---- windows

bool Begin(Context* ctx, const char* name, bool* p_open, int* flags) noexcept {
    ENTER(false, name, opt(p_open), opt(flags));
    if (!name) FAIL(false, "expected a window name");
    const int f = flags ? *flags : 0;
    if (!validWindowFlags(f)) FAIL(false, "invalid window flags");
    // Scripted input for this frame. Each request names a window and is cleared when that window
    // begins, so it takes effect once.
    InputFrame& in = c->now;
    if (in.collapseWindow == name) {
        in.collapseWindow.clear();
        // Dear ImGui offers no collapse control on such a window, so a script that asks for it is
        // a mistake in the test.
        if (f & (ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoTitleBar))
            s.host.fail(std::string("scripted collapse of window \"") + name +
                        "\", which cannot collapse");
        else
            ImGui::SetNextWindowCollapsed(true);
    }
    if (in.expandWindow == name) {
        in.expandWindow.clear();
        // Has to come before ImGui::Begin, because the setting applies to the next window begun.
        ImGui::SetNextWindowCollapsed(false);
    }
    Scope sc;
    sc.title = name;
    // Taken before anything inside the window runs: End compares the stacks with these depths.
    sc.atBegin = c->depths;
    sc.path = {name};
    c->scopes.push_back(std::move(sc));
    const bool visible = ImGui::Begin(name, p_open, f);
    // Recorded before the early End below, while a collapsed window is still the current one.
    recordWindow(c, "window", name, name, visible ? "open" : "collapsed");
    // Done after ImGui::Begin, which may write p_open itself. The caller sees false there as it
    // would after a real click.
    if (in.closeWindow == name) {
        in.closeWindow.clear();
        if (!p_open)
            s.host.fail(std::string("scripted close of window \"") + name +
                        "\", which has no close button");
        else
            *p_open = false; // what its close button does
    }
    if (!visible) {
        // ReaImGui closes a window that shows nothing itself.
        ImGui::End();
        // After a false result the scope is already gone, so the caller must not call End: it
        // would find too few scopes or act on the window outside.
        c->scopes.pop_back();
    }
    return visible;
}

void End(Context* ctx) noexcept {
    ENTER();
    // With one window open there are two scopes and End passes; a second End finds one and is
    // refused.
    if (c->scopes.size() < 2) FAIL(, "Calling End() too many times!");
    if (top(c).child) FAIL(, "Must call EndChild() and not End()!");
    // The stacks are compared before Dear ImGui ends the window, so that its own assertions are
    // not reached. On a mismatch the scope stays, as the context is destroyed anyway.
    if (const std::string e = closeScope(c); !e.empty()) FAIL(, e);
    popScope(s, c);
    ImGui::End();
}

bool BeginChild(Context* ctx, const char* str_id, double* size_w, double* size_h, int* child_flags,
                int* window_flags) noexcept {
    ENTER(false, str_id, opt(size_w), opt(size_h), opt(child_flags), opt(window_flags));
    if (!str_id) FAIL(false, "expected an id");
    const double w = size_w ? *size_w : 0.0, h = size_h ? *size_h : 0.0;
    const int cf = child_flags ? *child_flags : 0, wf = window_flags ? *window_flags : 0;
    if (!validWindowFlags(wf)) FAIL(false, "invalid window flags");
    if (cf & ~1) {
        s.unmodelled("child flags other than a border");
        return false;
    }
    if (!finite(s, __func__, {w, h})) return false;
    Scope sc;
    sc.child = true;
    // A child "list" in window "Main" is titled "Main/list". Its path holds the two names as
    // separate entries and includes IDs pushed around the child.
    sc.title = top(c).title + "/" + str_id;
    sc.atBegin = c->depths;
    sc.path = top(c).path;
    sc.path.push_back(str_id);
    // Copied first, because sc is moved from on the next line and the title is needed after the
    // child has begun.
    const std::string title = sc.title;
    c->scopes.push_back(std::move(sc));
    const bool visible = ImGui::BeginChild(str_id, ImVec2(float(w), float(h)), cf & 1, wf);
    recordWindow(c, "child", str_id, title, b(visible));
    return visible;
}

void EndChild(Context* ctx) noexcept {
    ENTER();
    if (c->scopes.size() < 2) FAIL(, "Calling EndChild() too many times!");
    // The child mark on the scope keeps the two kinds of end apart, since both pop the same list.
    if (!top(c).child) FAIL(, "Must call End() and not EndChild()!");
    if (const std::string e = closeScope(c); !e.empty()) FAIL(, e);
    popScope(s, c);
    ImGui::EndChild();
}

bool validCond(const int* cond) {
    // Null and 0 both leave the condition at its default. The comparisons are for equality, so a
    // combination of two conditions is refused.
    return !cond || *cond == 0 || *cond == ImGuiCond_Always || *cond == ImGuiCond_Once ||
           *cond == ImGuiCond_FirstUseEver || *cond == ImGuiCond_Appearing;
}

void SetNextWindowSize(Context* ctx, double w, double h, int* cond) noexcept {
    ENTER(, w, h, opt(cond));
    if (!validCond(cond)) FAIL(, "invalid condition");
    if (!finite(s, __func__, {w, h})) return;
    ImGui::SetNextWindowSize(ImVec2(float(w), float(h)), cond ? *cond : 0);
}

void SetNextWindowFocus(Context* ctx) noexcept {
    ENTER();
    ImGui::SetNextWindowFocus();
}

// ---- layout

void SameLine(Context* ctx, double* offset_from_start_x, double* spacing) noexcept {
    ENTER(, opt(offset_from_start_x), opt(spacing));
    const double o = offset_from_start_x ? *offset_from_start_x : 0.0;
    // A negative spacing makes Dear ImGui use the spacing of the style, so -1 stands for a missing
    // argument.
    const double sp = spacing ? *spacing : -1.0;
    if (!finite(s, __func__, {o, sp})) return;
    ImGui::SameLine(float(o), float(sp));
}

void Spacing(Context* ctx) noexcept {
    ENTER();
    ImGui::Spacing();
}

void Separator(Context* ctx) noexcept {
    ENTER();
    ImGui::Separator();
}

void Dummy(Context* ctx, double w, double h) noexcept {
    ENTER(, w, h);
    if (!finite(s, __func__, {w, h})) return;
    ImGui::Dummy(ImVec2(float(w), float(h)));
}

void BeginGroup(Context* ctx) noexcept {
    ENTER();
    ++c->depths.group;
    ImGui::BeginGroup();
}

void EndGroup(Context* ctx) noexcept {
    ENTER();
    // Compared with the depth at Begin and not with 0. If a group is open when a child begins, the
    // child starts at 1, and EndGroup inside it is refused at 1 because that group belongs to the
    // parent.
    if (c->depths.group <= top(c).atBegin.group) FAIL(, "Calling EndGroup() too many times!");
    --c->depths.group;
    ImGui::EndGroup();
}

void GetContentRegionAvail(Context* ctx, double* x, double* y) noexcept {
    ENTER();
    // Unlike most pointers in this API these two are required, as they carry the result.
    if (!x || !y) FAIL(, "expected two outputs");
    const ImVec2 a = ImGui::GetContentRegionAvail();
    *x = a.x;
    *y = a.y;
}

double GetCursorPosX(Context* ctx) noexcept {
    ENTER(0.0);
    return ImGui::GetCursorPosX();
}

double GetCursorPosY(Context* ctx) noexcept {
    ENTER(0.0);
    return ImGui::GetCursorPosY();
}

void SetCursorPosX(Context* ctx, double local) noexcept {
    ENTER(, local);
    if (!finite(s, __func__, {local})) return;
    ImGui::SetCursorPosX(float(local));
}

void SetCursorPosY(Context* ctx, double local) noexcept {
    ENTER(, local);
    if (!finite(s, __func__, {local})) return;
    ImGui::SetCursorPosY(float(local));
}

void PushItemWidth(Context* ctx, double width) noexcept {
    ENTER(, width);
    if (!finite(s, __func__, {width})) return;
    // Counted on the scope, since Dear ImGui keeps its item width stack per window. A refused
    // width returns before this line, so the count matches the widths that were pushed.
    ++top(c).itemWidths;
    ImGui::PushItemWidth(float(width));
}

void PopItemWidth(Context* ctx) noexcept {
    ENTER();
    if (top(c).itemWidths <= 0) FAIL(, "Calling PopItemWidth() too many times!");
    --top(c).itemWidths;
    ImGui::PopItemWidth();
}

// ---- widgets

void Text(Context* ctx, const char* text) noexcept {
    ENTER(, text);
    if (!text) FAIL(, "expected a text");
    checkText(s, __func__, text);
    // Unformatted, so a percent sign in the text is shown as it is.
    ImGui::TextUnformatted(text);
    // Text has no ID of its own, hence the 0.
    record(*c, "text", text, 0, text);
}

// Widgets with a label: the label checked, the ID checked for clashes.
#define LABELLED(fallback)                                                                         \
    if (!label) FAIL(fallback, "expected a label");                                                \
    checkText(s, __func__, label);                                                                 \
    const unsigned id = checkId(s, *c, label)

bool Button(Context* ctx, const char* label, double* size_w, double* size_h) noexcept {
    ENTER(false, label, opt(size_w), opt(size_h));
    // Declares id for the record below. It relies on s and c from ENTER, so it has to follow that
    // macro.
    LABELLED(false);
    const double w = size_w ? *size_w : 0.0, h = size_h ? *size_h : 0.0;
    if (!finite(s, __func__, {w, h})) return false;
    const bool pressed = ImGui::Button(label, ImVec2(float(w), float(h)));
    record(*c, "button", label, id, b(pressed));
    return pressed;
}

bool SmallButton(Context* ctx, const char* label) noexcept {
    ENTER(false, label);
    LABELLED(false);
    const bool pressed = ImGui::SmallButton(label);
    record(*c, "smallbutton", label, id, b(pressed));
    return pressed;
}

bool RadioButton(Context* ctx, const char* label, bool active) noexcept {
    ENTER(false, label, active);
    LABELLED(false);
    const bool pressed = ImGui::RadioButton(label, active);
    // Records the state passed in, so a click shows in the result now and in the record once the
    // caller passes the new state.
    record(*c, "radio", label, id, b(active));
    return pressed;
}

bool RadioButtonEx(Context* ctx, const char* label, int* v, int v_button) noexcept {
    ENTER(false, label, opt(v), v_button);
    LABELLED(false);
    if (!v) FAIL(false, "expected a value");
    const bool pressed = ImGui::RadioButton(label, v, v_button);
    // Compared after the call, which writes v_button into v on a click. With v at 0 and v_button
    // at 2, a click leaves 2 and records "true" in the same frame.
    record(*c, "radio", label, id, b(*v == v_button));
    return pressed;
}

bool Checkbox(Context* ctx, const char* label, bool* v) noexcept {
    ENTER(false, label, opt(v));
    LABELLED(false);
    if (!v) FAIL(false, "expected a value");
    const bool pressed = ImGui::Checkbox(label, v);
    // Read after the call, so a click records the toggled state.
    record(*c, "checkbox", label, id, b(*v));
    return pressed;
}

bool Selectable(Context* ctx, const char* label, bool* p_selected, int* flags, double* size_w,
                double* size_h) noexcept {
    ENTER(false, label, opt(p_selected), opt(flags), opt(size_w), opt(size_h));
    LABELLED(false);
    const double w = size_w ? *size_w : 0.0, h = size_h ? *size_h : 0.0;
    const int f = flags ? *flags : 0;
    // Bits 0 to 4 are accepted.
    if (f & ~((1 << 5) - 1)) FAIL(false, "invalid selectable flags");
    if (!finite(s, __func__, {w, h})) return false;
    // Works on a local copy because the caller may pass no state. Dear ImGui flips it on a click,
    // and it is written back when there is somewhere to write.
    bool selected = p_selected ? *p_selected : false;
    const bool pressed = ImGui::Selectable(label, &selected, f, ImVec2(float(w), float(h)));
    if (p_selected) *p_selected = selected;
    record(*c, "selectable", label, id, b(selected));
    return pressed;
}

bool InputText(Context* ctx, const char* label, char* buf, int buf_sz, int* flags,
               void* callback) noexcept {
    // The log shows the buffer as far as it may be read.
    const std::string shown =
        buf && buf_sz > 0 ? std::string(buf, strnlen(buf, static_cast<size_t>(buf_sz))) : "null";
    // Logged before the buffer is checked, so even a refused call shows what it was given.
    ENTER(false, label, shown, buf_sz, opt(flags), callback);
    LABELLED(false);
    if (!buf || buf_sz <= 0) FAIL(false, "expected a buffer");
    // Dear ImGui reads the buffer as a C string, so without a terminator inside buf_sz it would
    // run past the end.
    if (!std::memchr(buf, 0, static_cast<size_t>(buf_sz)))
        FAIL(false, "the buffer holds no terminated text");
    const int f = flags ? *flags : 0;
    constexpr int callbacks =
        ImGuiInputTextFlags_CallbackCompletion | ImGuiInputTextFlags_CallbackHistory |
        ImGuiInputTextFlags_CallbackAlways | ImGuiInputTextFlags_CallbackCharFilter |
        ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackEdit;
    // Bits 0 to 19 are accepted; the callback flags among them are turned away next.
    if (f & ~((1 << 20) - 1)) FAIL(false, "invalid input text flags");
    if (callback || (f & callbacks)) {
        s.unmodelled("InputText callbacks");
        return false;
    }
    // Edits go straight into the caller's buffer within buf_sz, so the record below holds the new
    // text.
    const bool changed = ImGui::InputText(label, buf, static_cast<size_t>(buf_sz), f);
    record(*c, "inputtext", label, id, buf);
    return changed;
}

bool InputInt(Context* ctx, const char* label, int* v, int* step, int* step_fast,
              int* flags) noexcept {
    ENTER(false, label, opt(v), opt(step), opt(step_fast), opt(flags));
    LABELLED(false);
    if (!v) FAIL(false, "expected a value");
    const int f = flags ? *flags : 0;
    if (f & ~((1 << 20) - 1)) FAIL(false, "invalid input text flags");
    // A missing step counts as 1 and a missing fast step as 100, Dear ImGui's own defaults. A step
    // of 0 or less draws no buttons.
    const int st = step ? *step : 1;
    // The widget's place for the mouse is its text field, left of the step buttons.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float buttons = st > 0 ? 2 * (ImGui::GetFrameHeight() + style.ItemInnerSpacing.x) : 0;
    // Each button is a square of the frame height plus the inner spacing. With an item width of
    // 200, a height of 19 and a spacing of 4, the buttons take 2 * 23 = 46 and the field keeps
    // 154.
    const float fieldW = std::max(1.0f, ImGui::CalcItemWidth() - buttons);
    const bool changed = ImGui::InputInt(label, v, st, step_fast ? *step_fast : 100, f);
    record(*c, "inputint", label, id, std::to_string(*v));
    Widget& w = c->widgets.back();
    // Narrows the recorded rectangle to the field, so a scripted click aimed at its middle lands
    // in the text and not on a step button.
    w.x1 = w.x0 + fieldW;
    w.y1 = w.y0 + ImGui::GetFrameHeight();
    return changed;
}

// ---- style

void PushStyleColor(Context* ctx, int idx, int col_rgba) noexcept {
    ENTER(, idx, hex(col_rgba));
    if (idx < 0 || idx >= ImGuiCol_COUNT) FAIL(, "invalid colour index");
    const auto u = static_cast<unsigned>(col_rgba);
    // Red is the top byte and alpha the lowest: 0xFF8000FF gives red 1, green 128 / 255 or about
    // 0.5, blue 0 and alpha 1. The shift binds tighter than the mask.
    const ImVec4 col((u >> 24 & 0xFF) / 255.0f, (u >> 16 & 0xFF) / 255.0f, (u >> 8 & 0xFF) / 255.0f,
                     (u & 0xFF) / 255.0f);
    ++c->depths.color;
    ImGui::PushStyleColor(idx, col);
}

void PopStyleColor(Context* ctx, int* count) noexcept {
    ENTER(, opt(count));
    // A missing count pops one; a count of 0 pops none.
    const int n = count ? *count : 1;
    if (n < 0) FAIL(, "invalid count");
    // Checked against the count of the whole context. Popping a colour pushed outside the current
    // window passes here and is caught as a mismatch when that window ends.
    if (n > c->depths.color) FAIL(, "Calling PopStyleColor() too many times!");
    c->depths.color -= n;
    ImGui::PopStyleColor(n);
}

void PushStyleVar(Context* ctx, int idx, double val1, double* val2) noexcept {
    ENTER(, idx, val1, opt(val2));
    if (idx < 0 || idx >= ImGuiStyleVar_COUNT) FAIL(, "invalid style variable");
    // Refuses both cases: a second value for a single variable and a missing one for a pair.
    if (isPair(idx) != (val2 != nullptr))
        FAIL(, isPair(idx) ? "this variable takes two values" : "this variable takes one value");
    // The 0.0 merely fills the place of a missing second value. Returning before the count goes up
    // keeps it equal to what Dear ImGui holds.
    if (!finite(s, __func__, {val1, val2 ? *val2 : 0.0})) return;
    ++c->depths.var;
    if (val2)
        ImGui::PushStyleVar(idx, ImVec2(float(val1), float(*val2)));
    else
        ImGui::PushStyleVar(idx, float(val1));
}

void PopStyleVar(Context* ctx, int* count) noexcept {
    ENTER(, opt(count));
    const int n = count ? *count : 1;
    if (n < 0) FAIL(, "invalid count");
    // Keeps Dear ImGui from being asked to pop more than this context pushed.
    if (n > c->depths.var) FAIL(, "Calling PopStyleVar() too many times!");
    c->depths.var -= n;
    ImGui::PopStyleVar(n);
}

void PushFont(Context* ctx, Font* font, double size) noexcept {
    ENTER(, font, size);
    if (font) {
        // The pointer is matched against the known fonts before anything is read through it. A
        // null font skips these checks.
        Font* f = fontOf(s, font);
        if (!f) FAIL(, "expected a valid ImGui_Font*");
        if (!f->attached.count(c)) FAIL(, "the font is not attached to the context");
        f->used = true;
    }
    if (!std::isfinite(size) || size < 0) FAIL(, "invalid font size");
    // Dear ImGui 1.86 has no size per push: the nearest rasterized size, scaled per window.
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    // The scale belongs to the window, so the old one is saved on the scope for PopFont to
    // restore.
    top(c).fontScales.push_back(w->FontWindowScale);
    ++c->depths.font;
    ImFont* face = ImGui::GetFont();
    if (size > 0) {
        const ImVector<ImFont*>& faces = fontAtlas().Fonts;
        // Takes the first face at least as large as asked, or the last one if none is, so it
        // relies on the atlas being non-empty and sorted by rising size. With faces of 13, 18 and
        // 26, a size of 15 uses 18 scaled by 15 / 18. The family of the font plays no part.
        face = faces.back();
        for (ImFont* f : faces)
            if (f->FontSize >= size) {
                face = f;
                break;
            }
    }
    ImGui::PushFont(face);
    // A size of 0 keeps the current face and scale, yet still counts as a push that needs its
    // PopFont.
    ImGui::SetWindowFontScale(size > 0 ? float(size) / face->FontSize : w->FontWindowScale);
}

void PopFont(Context* ctx) noexcept {
    ENTER();
    if (c->depths.font <= 0) FAIL(, "Calling PopFont() too many times!");
    // The depth can be above 0 here because of a font pushed outside the window. Its saved scale
    // lies on the outer scope, so popping it inside is refused.
    if (top(c).fontScales.empty()) FAIL(, "PushFont/PopFont mismatch");
    --c->depths.font;
    ImGui::PopFont();
    ImGui::SetWindowFontScale(top(c).fontScales.back());
    top(c).fontScales.pop_back();
}

void BeginDisabled(Context* ctx, bool* disabled) noexcept {
    ENTER(, opt(disabled));
    ++c->depths.disabled;
    // A missing argument means disabled. Passing false still counts, so it needs its EndDisabled
    // too.
    ImGui::BeginDisabled(disabled ? *disabled : true);
}

void EndDisabled(Context* ctx) noexcept {
    ENTER();
    if (c->depths.disabled <= 0) FAIL(, "Calling EndDisabled() too many times!");
    --c->depths.disabled;
    ImGui::EndDisabled();
}

void PushID(Context* ctx, const char* str_id) noexcept {
    ENTER(, str_id);
    if (!str_id) FAIL(, "expected an id");
    ++top(c).ids;
    // The path grows along with the ID count, so PopID removes the name pushed here and cannot
    // reach the window's own name at the start.
    top(c).path.push_back(str_id);
    ImGui::PushID(str_id);
}

void PopID(Context* ctx) noexcept {
    ENTER();
    if (top(c).ids <= 0) FAIL(, "Calling PopID() too many times!");
    --top(c).ids;
    top(c).path.pop_back();
    ImGui::PopID();
}

void PushItemFlag(Context* ctx, int option, bool enabled) noexcept {
    ENTER(, option, enabled);
    constexpr int known = ImGuiItemFlags_NoTabStop | ImGuiItemFlags_ButtonRepeat |
                          ImGuiItemFlags_NoNav | ImGuiItemFlags_NoNavDefaultFocus |
                          ImGuiItemFlags_SelectableDontClosePopup;
    // Combinations of the known flags pass; 0 and unknown bits do not.
    if (option == 0 || (option & ~known)) FAIL(, "invalid item flag");
    ++c->depths.itemFlag;
    ImGui::PushItemFlag(option, enabled);
}

void PopItemFlag(Context* ctx) noexcept {
    ENTER();
    if (c->depths.itemFlag <= 0) FAIL(, "Calling PopItemFlag() too many times!");
    --c->depths.itemFlag;
    ImGui::PopItemFlag();
}

// ---- input and items

bool IsKeyPressed(Context* ctx, int key, bool* repeat) noexcept {
    ENTER(false, key, opt(repeat));
    if (!knownKey(key)) FAIL(false, "invalid key");
    // Answered by the sim's own key handling on the context and not by Dear ImGui. Repeat is on
    // unless the caller turns it off.
    return keyPressed(*c, key, repeat ? *repeat : true);
}

bool IsKeyDown(Context* ctx, int key) noexcept {
    ENTER(false, key);
    if (!knownKey(key)) FAIL(false, "invalid key");
    // Reads the set of held keys on the context, so a key stays down for as long as it is in
    // there.
    return c->down.count(key) > 0;
}

bool IsMouseDoubleClicked(Context* ctx, int button) noexcept {
    ENTER(false, button);
    if (button < 0 || button >= ImGuiMouseButton_COUNT) FAIL(false, "invalid mouse button");
    return ImGui::IsMouseDoubleClicked(button);
}

bool IsItemHovered(Context* ctx, int* flags) noexcept {
    ENTER(false, opt(flags));
    const int f = flags ? *flags : 0;
    // Bits 0 to 11 are accepted.
    if (f & ~((1 << 12) - 1)) FAIL(false, "invalid hovered flags");
    // Refers to the last item submitted, so the call has to follow its widget before another is
    // drawn.
    return ImGui::IsItemHovered(f);
}

void SetTooltip(Context* ctx, const char* text) noexcept {
    ENTER(, text);
    if (!text) FAIL(, "expected a text");
    checkText(s, __func__, text);
    // The text goes in as an argument, since SetTooltip would read a percent sign in it as a
    // format.
    ImGui::SetTooltip("%s", text);
    record(*c, "tooltip", text, 0, text);
}

// ---- the tables getapi serves

struct Entry {
    // Functions and enums share this shape, as getapi hands out both as untyped pointers.
    const char* name;
    void* fn;
};

// The looked-up name is the C++ function's own name, so renaming a function here changes what the
// plug-in can find.
#define FN(name)                                                                                   \
    { #name, reinterpret_cast < void*>(&name) }
// A function is reachable for the plug-in only if it is listed here, and the count asserted below
// has to follow.
const Entry kFunctions[] = {FN(CreateContext),
                            FN(Attach),
                            FN(ValidatePtr),
                            FN(Begin),
                            FN(End),
                            FN(SetNextWindowSize),
                            FN(SetNextWindowFocus),
                            FN(SameLine),
                            FN(Spacing),
                            FN(Separator),
                            FN(Dummy),
                            FN(BeginGroup),
                            FN(EndGroup),
                            FN(GetContentRegionAvail),
                            FN(GetCursorPosX),
                            FN(GetCursorPosY),
                            FN(SetCursorPosX),
                            FN(SetCursorPosY),
                            FN(PushItemWidth),
                            FN(PopItemWidth),
                            FN(Text),
                            FN(Button),
                            FN(SmallButton),
                            FN(RadioButton),
                            FN(RadioButtonEx),
                            FN(Checkbox),
                            FN(Selectable),
                            FN(BeginChild),
                            FN(EndChild),
                            FN(InputText),
                            FN(InputInt),
                            FN(PushStyleColor),
                            FN(PopStyleColor),
                            FN(PushStyleVar),
                            FN(PopStyleVar),
                            FN(CreateFont),
                            FN(PushFont),
                            FN(PopFont),
                            FN(BeginDisabled),
                            FN(EndDisabled),
                            FN(PushID),
                            FN(PopID),
                            FN(IsKeyPressed),
                            FN(IsKeyDown),
                            FN(IsMouseDoubleClicked),
                            FN(IsItemHovered),
                            FN(SetTooltip),
                            FN(PushItemFlag),
                            FN(PopItemFlag)};
#undef FN

// An enum is served as a function without arguments that returns its value: the caller looks up
// "Col_Text", casts the pointer and calls it to get the number.
template <int V> int enumValue() noexcept {
    return V;
}
#define EN(name, value)                                                                            \
    { #name, reinterpret_cast < void*>(&enumValue <value>) }
// Dear ImGui 1.86's values; where 1.86 names a thing differently its own constant stands in.
const Entry kEnums[] = {
    EN(Col_WindowBg, ImGuiCol_WindowBg),
    EN(Col_TitleBg, ImGuiCol_TitleBg),
    EN(Col_TitleBgActive, ImGuiCol_TitleBgActive),
    EN(Col_Border, ImGuiCol_Border),
    EN(Col_Text, ImGuiCol_Text),
    EN(Col_TextDisabled, ImGuiCol_TextDisabled),
    EN(Col_FrameBg, ImGuiCol_FrameBg),
    EN(Col_FrameBgHovered, ImGuiCol_FrameBgHovered),
    EN(Col_FrameBgActive, ImGuiCol_FrameBgActive),
    EN(Col_CheckMark, ImGuiCol_CheckMark),
    EN(Col_Button, ImGuiCol_Button),
    EN(Col_ButtonHovered, ImGuiCol_ButtonHovered),
    EN(Col_ButtonActive, ImGuiCol_ButtonActive),
    EN(Col_Separator, ImGuiCol_Separator),
    EN(Col_NavCursor, ImGuiCol_NavHighlight),
    EN(Col_Header, ImGuiCol_Header),
    EN(Col_HeaderHovered, ImGuiCol_HeaderHovered),
    EN(Col_HeaderActive, ImGuiCol_HeaderActive),
    EN(StyleVar_WindowRounding, ImGuiStyleVar_WindowRounding),
    EN(StyleVar_FrameRounding, ImGuiStyleVar_FrameRounding),
    EN(StyleVar_WindowPadding, ImGuiStyleVar_WindowPadding),
    EN(StyleVar_FramePadding, ImGuiStyleVar_FramePadding),
    EN(StyleVar_ItemSpacing, ImGuiStyleVar_ItemSpacing),
    EN(WindowFlags_NoCollapse, ImGuiWindowFlags_NoCollapse),
    EN(WindowFlags_NoResize, ImGuiWindowFlags_NoResize),
    EN(Cond_Appearing, ImGuiCond_Appearing),
    EN(Key_Enter, key::Enter),
    EN(Key_KeypadEnter, key::KeypadEnter),
    EN(Key_Escape, key::Escape),
    EN(Key_LeftArrow, key::LeftArrow),
    EN(Key_RightArrow, key::RightArrow),
    EN(Key_Tab, key::Tab),
    EN(Key_Backspace, key::Backspace),
    EN(Key_LeftShift, key::LeftShift),
    EN(Key_0, key::Num0 + 0),
    EN(Key_1, key::Num0 + 1),
    EN(Key_2, key::Num0 + 2),
    EN(Key_3, key::Num0 + 3),
    EN(Key_4, key::Num0 + 4),
    EN(Key_5, key::Num0 + 5),
    EN(Key_6, key::Num0 + 6),
    EN(Key_7, key::Num0 + 7),
    EN(Key_8, key::Num0 + 8),
    EN(Key_9, key::Num0 + 9),
    EN(Key_Keypad0, key::Keypad0 + 0),
    EN(Key_Keypad1, key::Keypad0 + 1),
    EN(Key_Keypad2, key::Keypad0 + 2),
    EN(Key_Keypad3, key::Keypad0 + 3),
    EN(Key_Keypad4, key::Keypad0 + 4),
    EN(Key_Keypad5, key::Keypad0 + 5),
    EN(Key_Keypad6, key::Keypad0 + 6),
    EN(Key_Keypad7, key::Keypad0 + 7),
    EN(Key_Keypad8, key::Keypad0 + 8),
    EN(Key_Keypad9, key::Keypad0 + 9),
    EN(SelectableFlags_NoAutoClosePopups, ImGuiSelectableFlags_DontClosePopups),
    EN(HoveredFlags_AllowWhenDisabled, ImGuiHoveredFlags_AllowWhenDisabled),
    EN(ItemFlags_NoNav, ImGuiItemFlags_NoNav),
};
#undef EN
// Stops the build when an entry is added or dropped without these counts being updated.
static_assert(std::size(kFunctions) == 49 && std::size(kEnums) == 57);

void* getapi(const char* version, const char* name) noexcept {
    StandIn& s = S();
    LOGUI(s, version, name);
    // The version must match exactly. A withheld or unknown name is answered with null and
    // recorded as no error, so the caller has to check for it.
    if (!version || !name || std::strcmp(version, "0.10") || s.withheld.count(name)) return nullptr;
    for (const Entry& e : kFunctions)
        if (!std::strcmp(e.name, name)) return e.fn;
    for (const Entry& e : kEnums)
        if (!std::strcmp(e.name, name)) return e.fn;
    return nullptr;
}

const char* geterr() noexcept {
    StandIn& s = S();
    LOGUI(s);
    // Null means no error so far. The pointer leads into lastError and holds until that string
    // changes.
    return s.lastError.empty() ? nullptr : s.lastError.c_str();
}

} // namespace

void* StandIn::entryPoint(const char* name) {
    // With installed off both names answer null, as if ReaImGui were absent. The withheld set is
    // the one getapi consults, so it can hide an entry point as well as a single function.
    if (!installed || !name || withheld.count(name)) return nullptr;
    if (!std::strcmp(name, "ImGui__getapi")) return reinterpret_cast<void*>(&getapi);
    if (!std::strcmp(name, "ImGui__geterr")) return reinterpret_cast<void*>(&geterr);
    return nullptr;
}

} // namespace sim::imgui
