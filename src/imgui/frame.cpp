#include "imgui/frame.hpp"

#include "actions.hpp"
#include "imgui/theme.hpp"
#include "reaper/api.hpp"

namespace imgui {

namespace {
constexpr double kFontSize = 48.0;

// The window is closed from here on: its loop stops and its handles go. ReaImGui collects
// the context itself once nobody uses it, so it is never destroyed here.
void forget(Window& w) {
    reaper::plugin_register("-timer", reinterpret_cast<void*>(w.loop));
    w.ctx = nullptr;
    w.font = nullptr;
}

void closeWork(Window& w, Closed why) {
    if (w.close) w.close(w, why);
}

// A context ReaImGui destroyed (an error in a frame, or one left unused) must not be
// handed back to it.
bool alive(const Window& w) {
    return ValidatePtr(w.ctx, "ImGui_Context*");
}

void forgetLost(Window& w) {
    forget(w);
    closeWork(w, Closed::ContextLost);
}

int windowFlags(const Window& w) {
    int flags = 0;
    if (w.noCollapse) flags |= WindowFlags_NoCollapse;
    if (w.noResize) flags |= WindowFlags_NoResize;
    return flags;
}

void setSize(const Window& w) {
    int cond = Cond_Appearing;
    SetNextWindowSize(w.ctx, w.width, w.height, &cond);
}
} // namespace

void start(Window& w) {
    if (!ready) {
        reaper::ShowMessageBox(kMissingText, "Vostrel", 0);
        return;
    }
    if (w.ctx) {
        if (alive(w)) {
            SetNextWindowFocus(w.ctx);
            return;
        }
        // Lost since its last frame: open it anew below.
        forgetLost(w);
    }
    if (w.prepare && !w.prepare(w)) return;
    Context* ctx = CreateContext(w.contextLabel, nullptr);
    if (!ctx) {
        closeWork(w, Closed::NotOpened);
        return;
    }
    w.ctx = ctx;
    if (w.withFont) {
        w.font = CreateFont("sans-serif", nullptr);
        if (w.font) Attach(ctx, w.font);
    }
    reaper::plugin_register("timer", reinterpret_cast<void*>(w.loop));
}

void frame(Window& w) noexcept {
    if (!w.ctx) return;
    if (!alive(w)) {
        actions::guard(w.contextLabel, [&] { forgetLost(w); });
        return;
    }
    PushedTheme theme;
    if (w.focusEveryFrame) {
        setSize(w);
        SetNextWindowFocus(w.ctx);
        theme = pushTheme(w.ctx);
    } else {
        theme = pushTheme(w.ctx);
        setSize(w);
    }
    bool open = true;
    int flags = windowFlags(w);
    if (Begin(w.ctx, w.title, &open, &flags)) {
        if (w.font) PushFont(w.ctx, w.font, kFontSize);
        // A body that throws still gets its End and the theme's pops.
        if (w.body) actions::guard(w.contextLabel, [&] { w.body(w, &open); });
        if (w.font) PopFont(w.ctx);
        End(w.ctx);
    }
    popTheme(w.ctx, theme);
    if (open) return;
    forget(w);
    actions::guard(w.contextLabel, [&] { closeWork(w, Closed::ByWindow); });
}

} // namespace imgui
