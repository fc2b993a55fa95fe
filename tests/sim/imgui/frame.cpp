/*
 * Runs one context's Dear ImGui frame from the first call that needs it to the end of the cycle.
 * `enter` checks the pointer and opens the frame, taking one scripted input off the context's
 * queue before `NewFrame` sees it. Around a widget, `checkId` goes first and `record` after,
 * filling the frame's widget list. `endFrame` refuses unbalanced stacks, renders, and hands that
 * list over as `lastWidgets`, which is where the next frame's mouse targets are looked up.
 * `s.current_` must name the context being drawn, because a caught assertion gives that one up.
 */
#include "frame.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

namespace sim::imgui {

// `standIn` is the owner pointer `UI_GUARD` passes to its guard, so it must point to a `StandIn`.
void failTest(void* standIn, const char* what) {
    static_cast<StandIn*>(standIn)->host.fail(what);
}

namespace {

// Hold times grow by this same step, which lets `keyPressed` find the previous frame's hold time
// by subtracting it.
constexpr float kFrameSeconds = 1.0f / 30.0f; // REAPER's timer runs about 30 times a second

// Keys Dear ImGui 1.86 reads itself (text editing, navigation), by our code; its KeysDown
// array is indexed by the code less 512.
struct Mapped {
    ImGuiKey imgui;
    // Must be at least 512, since the code less 512 is used as an array index.
    int code;
};
constexpr Mapped kMapped[] = {
    {ImGuiKey_Tab, key::Tab},
    {ImGuiKey_LeftArrow, key::LeftArrow},
    {ImGuiKey_RightArrow, key::RightArrow},
    {ImGuiKey_UpArrow, key::UpArrow},
    {ImGuiKey_DownArrow, key::DownArrow},
    {ImGuiKey_Backspace, key::Backspace},
    {ImGuiKey_Space, key::Space},
    {ImGuiKey_Enter, key::Enter},
    {ImGuiKey_Escape, key::Escape},
    {ImGuiKey_KeyPadEnter, key::KeypadEnter},
};

// The digit from either the number row or the keypad (`Keypad0 + 3` gives 3), or -1 for another
// key.
int digitOf(int k) {
    if (k >= key::Num0 && k <= key::Num0 + 9) return k - key::Num0;
    if (k >= key::Keypad0 && k <= key::Keypad0 + 9) return k - key::Keypad0;
    return -1;
}

// Dear ImGui's key repeat: how many repeats fall between two hold times.
int repeats(float t0, float t1) {
    constexpr float delay = 0.275f, rate = 0.050f;
    if (t1 == 0.0f) return 1;
    if (t0 >= t1) return 0;
    // -1 stands for "delay not over", so crossing the delay is itself a repeat: from 0.267 to
    // 0.300 s the counts go from -1 to 0, giving one; from 0.333 to 0.367 s both are 1, giving
    // none.
    const int c0 = t0 < delay ? -1 : static_cast<int>((t0 - delay) / rate);
    const int c1 = t1 < delay ? -1 : static_cast<int>((t1 - delay) / rate);
    return c1 - c0;
}

// The centre of the widget a script names in the context's last frame.
bool aim(StandIn& s, Context& c, const std::string& target) {
    const Widget* found = nullptr;
    // This frame's widgets are not drawn yet when input is applied, so positions come from the
    // frame before.
    for (const Widget& w : c.lastWidgets)
        if (w.kind != "window" && matches(w, target)) {
            if (found) {
                s.host.fail("more than one widget matches \"" + target + "\" for the mouse");
                break;
            }
            found = &w;
        }
    if (found) {
        c.mouseX = (found->x0 + found->x1) / 2;
        c.mouseY = (found->y0 + found->y1) / 2;
        return true;
    }
    // A window's title aims at the window itself: the middle of its lower edge, inside its
    // padding, away from its widgets.
    for (const Widget& w : c.lastWidgets)
        if (w.kind == "window" && w.label == target) {
            c.mouseX = (w.x0 + w.x1) / 2;
            c.mouseY = w.y1 - 3;
            return true;
        }
    // The mouse position is untouched here, and the false result keeps `applyInput` from changing
    // the button.
    s.host.fail("no widget \"" + target + "\" in the last frame of \"" + c.label +
                "\" for the mouse");
    return false;
}

void applyInput(StandIn& s, Context& c, ImGuiIO& io) {
    c.now = InputFrame{};
    if (!c.queue.empty()) {
        c.now = std::move(c.queue.front());
        c.queue.pop_front();
    }
    const InputFrame& in = c.now;
    // Holds go before releases, so a key named in both ends up released.
    for (int k : in.hold)
        c.held.insert(k);
    for (int k : in.release)
        c.held.erase(k);
    // Must be saved before `down` is rebuilt: the difference between the two sets is what makes a
    // key newly pressed.
    c.downBefore = c.down;
    c.down = c.held;
    // These keys are down for this frame only, while `held` lasts until a release. A key listed in
    // two frames running counts as kept down, not as pressed twice.
    c.down.insert(in.keys.begin(), in.keys.end());
    // Built apart because the old times are still being read; keys that went up drop out.
    std::map<int, float> downFor;
    for (int k : c.down)
        downFor[k] = c.downBefore.count(k) ? c.downFor[k] + kFrameSeconds : 0.0f;
    c.downFor = std::move(downFor);

    for (bool& d : io.KeysDown)
        d = false;
    for (const Mapped& m : kMapped)
        io.KeysDown[m.code - 512] = c.down.count(m.code) > 0;
    io.KeyShift = c.down.count(key::LeftShift) > 0;
    // A key that goes down types its character, as a keyboard does.
    for (int k : c.down)
        if (!c.downBefore.count(k)) {
            if (const int d = digitOf(k); d >= 0) io.AddInputCharacter('0' + d);
            if (k == key::Space) io.AddInputCharacter(' ');
        }
    if (!in.text.empty()) io.AddInputCharactersUTF8(in.text.c_str());

    // Later lines win: a successful hover moves the mouse and lifts the button even after a press,
    // and `mouseUp` lifts it wherever the mouse is. With none of them set, position and button
    // carry over from the frame before.
    if (!in.pressOn.empty() && aim(s, c, in.pressOn)) c.mouseDown = true;
    if (!in.hoverOn.empty() && aim(s, c, in.hoverOn)) c.mouseDown = false;
    if (in.mouseUp) c.mouseDown = false;
    io.MousePos = ImVec2(c.mouseX, c.mouseY);
    io.MouseDown[0] = c.mouseDown;
}

void beginFrame(StandIn& s, Context& c) {
    ImGui::SetCurrentContext(c.imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(s.displayW, s.displayH);
    io.DeltaTime = kFrameSeconds;
    // Has to come before `NewFrame`, which turns the IO state into this frame's clicks and key
    // presses.
    applyInput(s, c, io);
    ImGui::NewFrame();
    c.inFrame = true;
    // `NewFrame` invalidates the draw data of the previous `Render`.
    c.haveDrawData = false;
    c.depths = Depths{};
    // Element 0 is a base scope outside every window, so `scopes.back()` exists before the first
    // window opens.
    c.scopes.assign(1, Scope{});
    c.ids.clear();
    c.widgets.clear();
}

std::string count(const char* what, int n) {
    return std::string("Missing ") + what + "()" + (n > 1 ? " x" + std::to_string(n) : "");
}

} // namespace

bool knownKey(int k) {
    for (const Mapped& m : kMapped)
        if (m.code == k) return true;
    return k == key::LeftShift || digitOf(k) >= 0;
}

bool keyPressed(const Context& c, int k, bool repeat) {
    auto it = c.downFor.find(k);
    if (it == c.downFor.end()) return false;
    // An exact comparison works because `applyInput` stores a literal zero on the frame a key goes
    // down.
    if (it->second == 0.0f) return true;
    return repeat && repeats(it->second - kFrameSeconds, it->second) > 0;
}

void initContext(Context& c) {
    ImGuiContext* before = ImGui::GetCurrentContext();
    // An atlas passed in is not freed by Dear ImGui along with the context.
    c.imgui = ImGui::CreateContext(&fontAtlas());
    ImGui::SetCurrentContext(c.imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing of a test may land in the working folder
    io.LogFilename = nullptr;
    io.ConfigFlags = c.configFlags;
    for (const Mapped& m : kMapped)
        io.KeyMap[m.imgui] = m.code - 512;
    // Needed even when no context was current, as `CreateContext` would then leave the new one
    // current.
    ImGui::SetCurrentContext(before);
}

Context* enter(StandIn& s, Context* ctx, const char* fn, bool frame) {
    // Checked before `ctx` is dereferenced, since a script may pass a stale pointer.
    if (!s.alive(ctx)) {
        s.error(nullptr, std::string(fn) + ": expected a valid ImGui_Context*");
        return nullptr;
    }
    ctx->used = true;
    s.current_ = ctx;
    if (!frame) return ctx;
    if (!ctx->inFrame)
        beginFrame(s, *ctx);
    else
        ImGui::SetCurrentContext(ctx->imgui);
    return ctx;
}

std::string openStacks(const Context& c) {
    std::string out;
    auto add = [&](const std::string& what) { out += (out.empty() ? "" : "; ") + what; };
    // Innermost first, the order in which they must be closed, stopping before the base scope:
    // with three scopes it visits 2, then 1.
    for (size_t i = c.scopes.size(); i-- > 1;)
        add(std::string(c.scopes[i].child ? "Missing EndChild() of \"" : "Missing End() of \"") +
            c.scopes[i].title + "\"");
    const Depths& d = c.depths;
    const std::pair<const char*, int> stacks[] = {
        {"PopStyleColor", d.color},
        {"PopStyleVar", d.var},
        {"PopFont", d.font},
        {"EndGroup", d.group},
        {"EndDisabled", d.disabled},
        {"PopItemFlag", d.itemFlag},
        {"PopID", c.scopes.empty() ? 0 : c.scopes[0].ids}};
    for (const auto& [what, n] : stacks)
        if (n > 0) add(count(what, n));
    return out;
}

void endFrame(StandIn& s, Context& c) {
    for (const std::string* w : {&c.now.closeWindow, &c.now.collapseWindow, &c.now.expandWindow})
        if (!w->empty()) s.host.fail("scripted input for window \"" + *w + "\", not drawn");
    c.now = InputFrame{};
    // Comes before `Render`, which ends the Dear ImGui frame and would assert on a window left
    // open.
    if (const std::string open = openStacks(c); !open.empty()) {
        s.error(&c, "frame of \"" + c.label + "\" ended with " + open);
        return;
    }
    // Another context may have been entered last; without this an assertion in `Render` would give
    // up the wrong one.
    s.current_ = &c;
    // The empty fallback makes a plain `return`, so after an assertion the widget list is not
    // handed over and the frame is not counted.
    UI_GUARD(s, );
    ImGui::SetCurrentContext(c.imgui);
    ImGui::Render();
    c.lastWidgets = std::move(c.widgets);
    c.widgets.clear();
    c.inFrame = false;
    c.haveDrawData = true;
    ++s.framesEnded;
}

unsigned checkId(StandIn& s, Context& c, const char* label) {
    // GetID would keep an active widget of that ID alive before the widget itself runs.
    const ImGuiID id = ImGui::GetCurrentWindow()->GetIDNoKeepAlive(label);
    // Keyed by window as well as ID, so only a repeat within the same window counts as a
    // duplicate.
    if (!c.ids.insert({ImGui::GetCurrentWindow(), id}).second) {
        std::string path;
        for (const std::string& p : c.scopes.back().path)
            path += p + "/";
        s.host.fail("two widgets with one ID in window \"" + c.scopes.back().title +
                    "\" in one frame: " + path + label);
    }
    return id;
}

void record(Context& c, const char* kind, const char* label, unsigned id, std::string value) {
    Widget w;
    const Scope& sc = c.scopes.back();
    w.window = sc.title;
    w.kind = kind;
    w.label = label ? label : "";
    w.id = id;
    for (const std::string& p : sc.path)
        w.path += p + "/";
    w.path += w.label;
    w.value = std::move(value);
    // Reads the last submitted item, so `record` must run before another item is added. These are
    // screen coordinates, as `aim` needs for the mouse.
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    w.x0 = a.x;
    w.y0 = a.y;
    w.x1 = b.x;
    w.y1 = b.y;
    c.widgets.push_back(std::move(w));
}

} // namespace sim::imgui
