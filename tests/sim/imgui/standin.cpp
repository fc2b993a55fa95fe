/*
 * Keeps the state behind the simulated ReaImGui: the contexts and fonts with their lifetimes, the
 * errors raised, and the scripted input and drawn widgets of each context. An Input appends frames
 * to a context's queue through the reference that input() hands out. At the end of a host timer
 * cycle endCycle() first finishes open frames, then ages the contexts, then the loose fonts.
 * Errors and collection both go through destroy(), which marks a context dead but leaves it in
 * all_, so alive() can still compare an old pointer.
 */
#include "standin.hpp"

#include "context.hpp"
#include "frame.hpp"
#include "raster.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace sim::imgui {

ImFontAtlas& fontAtlas() {
    // Built once and shared (never freed: contexts may outlive any one host).
    static ImFontAtlas* atlas = [] {
        auto* a = new ImFontAtlas();
        for (float size : kFontSizes) {
            ImFontConfig cfg;
            cfg.SizePixels = size;
            a->AddFontDefault(&cfg);
        }
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Called for its side effect: it builds the atlas on first use. The pixels stay with the
        // atlas, so the local pointer may go.
        a->GetTexDataAsRGBA32(&pixels, &w, &h);
        a->TexID = a; // a draw command's texture is the atlas itself
        return a;
    }();
    return *atlas;
}

StandIn& of(Host& h) {
    return *h.imgui;
}

StandIn::StandIn(Host& h) : host(h) {}

StandIn::~StandIn() {
    for (auto& c : all_)
        if (c->imgui) ImGui::DestroyContext(c->imgui);
    // abandon() has set imgui to null in the contexts these came from, so the loop above skips
    // them and nothing is destroyed twice.
    for (ImGuiContext* b : broken_) {
        UI_GUARD(*this, );
        ImGui::DestroyContext(b);
    }
}

std::vector<std::string> StandIn::callNames() const {
    std::vector<std::string> out;
    for (const Call& c : calls)
        out.push_back(c.name);
    return out;
}

std::vector<Context*> StandIn::contexts() const {
    std::vector<Context*> out;
    for (const auto& c : all_)
        if (c->alive) out.push_back(c.get());
    return out;
}

Context* StandIn::find(const std::string& labelOrWindow) {
    // The first match in creation order wins. The frame still being drawn is searched too, so a
    // window is found before its first frame has ended.
    for (Context* c : contexts()) {
        if (c->label == labelOrWindow) return c;
        for (const std::vector<Widget>* ws : {&c->lastWidgets, &c->widgets})
            for (const Widget& w : *ws)
                if (w.kind == "window" && w.label == labelOrWindow) return c;
    }
    return nullptr;
}

bool StandIn::alive(const void* ctx) const {
    for (const auto& c : all_)
        if (c.get() == ctx) return c->alive;
    return false;
}

int StandIn::fontCount() const {
    return static_cast<int>(
        std::count_if(fonts_.begin(), fonts_.end(), [](const auto& f) { return f->alive; }));
}

void StandIn::destroy(Context* c) {
    if (!c || !c->alive) return;
    // Cleared before Dear ImGui is called: should abandon() run during DestroyContext, its own
    // destroy(c) returns at once. abandon() works on current_, which is why c is put there first.
    c->alive = false;
    c->inFrame = false;
    c->haveDrawData = false;
    c->queue.clear();
    if (c->imgui) {
        current_ = c;
        UI_GUARD(*this, );
        ImGui::DestroyContext(c->imgui);
    }
    c->imgui = nullptr;
    if (current_ == c) current_ = nullptr;
    for (auto& f : fonts_)
        if (f->attached.erase(c) && f->attached.empty()) f->alive = false;
}

void StandIn::abandon() {
    Context* c = current_;
    if (!c) return;
    // Its Dear ImGui state is broken mid-call: not touched again until the stand-in goes.
    broken_.push_back(c->imgui);
    c->imgui = nullptr;
    ImGui::SetCurrentContext(nullptr);
    destroy(c);
}

void StandIn::error(Context* c, const std::string& text) {
    lastError = text;
    errors.push_back(text);
    if (failOnError) host.fail("ReaImGui error: " + text);
    destroy(c);
}

void StandIn::unmodelled(const std::string& what) {
    host.fail("the ReaImGui stand-in does not reproduce " + what);
}

Input StandIn::input(const std::string& labelOrWindow) {
    // The returned Input holds a reference, so a failed lookup needs a queue that outlives the
    // call. It is emptied each time to drop what an earlier failed lookup collected.
    static std::deque<InputFrame> nowhere;
    Context* c = find(labelOrWindow);
    if (!c) {
        host.fail("no ReaImGui context or window named \"" + labelOrWindow + "\" for input");
        nowhere.clear();
        return Input(nowhere);
    }
    return Input(c->queue);
}

size_t StandIn::queued(const std::string& labelOrWindow) {
    Context* c = find(labelOrWindow);
    return c ? c->queue.size() : 0;
}

std::vector<Widget> StandIn::drawn(const std::string& window) const {
    std::vector<Widget> out;
    // A child counts as part of its window: "W" takes "W/child" but not "W2", because the slash
    // has to follow.
    for (Context* c : contexts())
        for (const Widget& w : c->lastWidgets)
            if (window.empty() || w.window == window ||
                (w.window.size() > window.size() && w.window.starts_with(window + "/")))
                out.push_back(w);
    return out;
}

bool matches(const Widget& w, const std::string& target) {
    if (w.path == target || w.label == target) return true;
    const size_t hash = w.label.find("##");
    return hash != std::string::npos && w.label.substr(0, hash) == target;
}

const Widget* StandIn::widget(const std::string& target, const std::string& window) {
    const Widget* found = nullptr;
    for (Context* c : contexts())
        for (const Widget& w : c->lastWidgets)
            if ((window.empty() || w.window == window) && w.kind != "window" &&
                matches(w, target)) {
                if (found) {
                    host.fail("more than one widget matches \"" + target + "\"");
                    return found;
                }
                found = &w;
            }
    return found;
}

const ImDrawData* StandIn::drawData(const std::string& labelOrWindow) {
    Context* c = find(labelOrWindow);
    if (!c || !c->haveDrawData) return nullptr;
    // GetDrawData() answers for the current context, so c is made current for the call and the
    // previous one put back.
    ImGuiContext* before = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(c->imgui);
    const ImDrawData* d = ImGui::GetDrawData();
    ImGui::SetCurrentContext(before);
    return d;
}

bool StandIn::writePng(const std::string& labelOrWindow, const std::string& path) {
    Context* c = find(labelOrWindow);
    if (!c || !c->haveDrawData) return false;
    ImGuiContext* before = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(c->imgui);
    const bool written = sim::imgui::writePng(ImGui::GetDrawData(), path);
    ImGui::SetCurrentContext(before);
    return written;
}

void StandIn::endCycle() {
    for (Context* c : contexts())
        if (c->inFrame) endFrame(*this, *c);
    // The list is taken anew, since endFrame() may have destroyed a context. It is a copy, so
    // destroy() can run inside the loop. A context used in one cycle and then left alone counts 0,
    // 1, 2 and goes at 2.
    for (Context* c : contexts()) {
        c->unusedCycles = c->used ? 0 : c->unusedCycles + 1;
        c->used = false;
        if (c->unusedCycles >= 2) destroy(c);
    }
    for (auto& f : fonts_) {
        if (!f->alive || !f->attached.empty()) continue;
        f->unusedCycles = f->used ? 0 : f->unusedCycles + 1;
        f->used = false;
        if (f->unusedCycles >= 2) f->alive = false;
    }
}

void StandIn::checkBalance() {
    for (Context* c : contexts())
        if (c->inFrame) {
            std::string open = openStacks(*c);
            for (const Scope& sc : c->scopes)
                if (sc.itemWidths)
                    open += (open.empty() ? "" : "; ") + std::string("Missing PopItemWidth()");
            if (!open.empty())
                host.fail("ReaImGui stacks left open in \"" + c->label + "\": " + open);
        }
}

// ---- the input script

InputFrame& Input::fresh() {
    return q_.emplace_back();
}

Input& Input::press(int k) {
    // The braces select the initializer_list overload; press(k) would call itself without end.
    return press({k});
}
Input& Input::press(std::initializer_list<int> keys) {
    // A key pressed again in the next frame needs a frame with it up in between.
    for (int k : keys)
        if (!q_.empty() && q_.back().keys.count(k)) {
            // One empty frame is enough for all the keys: pressing 1 twice queues 1, nothing, 1.
            fresh();
            break;
        }
    fresh().keys.insert(keys.begin(), keys.end());
    return *this;
}
Input& Input::hold(int k) {
    fresh().hold.insert(k);
    return *this;
}
Input& Input::release(int k) {
    fresh().release.insert(k);
    return *this;
}
Input& Input::click(const std::string& target) {
    fresh().pressOn = target;
    fresh().mouseUp = true;
    return *this;
}
Input& Input::doubleClick(const std::string& target) {
    return click(target).click(target);
}
Input& Input::hover(const std::string& target) {
    fresh().hoverOn = target;
    return *this;
}
Input& Input::type(const std::string& text) {
    fresh().text = text;
    return *this;
}
Input& Input::typeInto(const std::string& target, const std::string& text) {
    click(target);
    // click() has queued two frames, so the text arrives with the release of the mouse.
    q_.back().text = text;
    return *this;
}
Input& Input::close(const std::string& window) {
    fresh().closeWindow = window;
    return *this;
}
Input& Input::collapse(const std::string& window) {
    fresh().collapseWindow = window;
    return *this;
}
Input& Input::expand(const std::string& window) {
    fresh().expandWindow = window;
    return *this;
}
Input& Input::idle(int frames) {
    for (int i = 0; i < frames; ++i)
        fresh();
    return *this;
}

} // namespace sim::imgui
