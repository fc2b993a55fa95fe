// The simulated host's ReaImGui (API "0.10"), drawn by real Dear ImGui.
//
// The host serves it through plugin_getapi("ImGui__getapi") and ("ImGui__geterr"). It keeps
// ReaImGui's rules itself before anything reaches Dear ImGui: a frame per host timer cycle,
// Begin that closes a collapsed window itself, errors that destroy the context, contexts and
// loose fonts collected after two unused cycles. Tests script the input of the coming frames
// and read what each frame drew.
#pragma once
#include "host.hpp"

#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct ImGuiContext;
struct ImDrawData;
struct ImFontAtlas;

namespace sim::imgui {

// The key codes the "Key_*" enums give. Dear ImGui 1.86 has no key enum of its own for most of
// these, so the stand-in keeps the layout of Dear ImGui's later named keys (from 512 up).
namespace key {
constexpr int Tab = 512, LeftArrow = 513, RightArrow = 514, UpArrow = 515, DownArrow = 516;
constexpr int Backspace = 523, Space = 524, Enter = 525, Escape = 526, LeftShift = 528;
constexpr int Num0 = 536;    // Key_0 .. Key_9: Num0 + digit
constexpr int Keypad0 = 600; // Key_Keypad0 .. Key_Keypad9: Keypad0 + digit
constexpr int KeypadEnter = 615;
} // namespace key

// One widget (or window) as a frame drew it.
struct Widget {
    std::string window; // the window's title (a child: "parent/child")
    std::string kind;   // "window", "text", "button", "smallbutton", "radio", "checkbox",
                        // "selectable", "child", "inputtext", "inputint", "tooltip"
    std::string label;  // as given, "##" part included
    unsigned id = 0;    // Dear ImGui's ID (0 for text)
    std::string path;   // window title, pushed IDs and label, joined by '/'
    std::string value;  // text, input contents, "true"/"false", number; window: "open"/"collapsed"
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // screen rectangle
};

// What the user does in one coming frame of a context.
struct InputFrame {
    std::set<int> keys; // pressed in this frame (released in the next unless held)
    std::set<int> hold; // from this frame on, down until released
    std::set<int> release;
    std::string text;        // characters typed
    std::string pressOn;     // mouse goes down on this widget (label or path)
    bool mouseUp = false;    // mouse released
    std::string hoverOn;     // mouse over this widget, no button
    std::string closeWindow; // the close button of this window is clicked
    std::string collapseWindow, expandWindow;
};

class Context;
class Font;

// A script of input for one context, one frame per entry; each host timer cycle in which the
// context draws takes the first entry.
class Input {
  public:
    explicit Input(std::deque<InputFrame>& q) : q_(q) {}
    Input& press(int key); // down for one frame (a key digit also types its character)
    Input& press(std::initializer_list<int> keys); // all down in the same frame
    Input& hold(int key);                          // down until release()
    Input& release(int key);
    // A click is a press in one frame and the release in the next: the widget reports it in
    // the second frame, as under a real mouse. A target is a widget's label (or the part before
    // "##") or its path ("Window/pushed id/label") in the context's last frame; a window's
    // title aims at an empty spot of that window.
    Input& click(const std::string& target);
    Input& doubleClick(const std::string& target);
    Input& hover(const std::string& target);
    Input& type(const std::string& text); // into the input that has the keyboard
    Input& typeInto(const std::string& target, const std::string& text); // click, then type
    Input& close(const std::string& window);
    Input& collapse(const std::string& window);
    Input& expand(const std::string& window);
    Input& idle(int frames = 1);

  private:
    InputFrame& fresh();
    std::deque<InputFrame>& q_;
};

class StandIn {
  public:
    explicit StandIn(Host& host);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // ---- what the host serves (set before the plug-in binds)
    bool installed = true;              // false: plugin_getapi knows neither entry point
    std::set<std::string> withheld;     // "ImGui__getapi", "ImGui__geterr", function or enum names
    void* entryPoint(const char* name); // what plugin_getapi answers for a ReaImGui name

    // ---- errors: every ReaImGui error is kept here (and in geterr's text); a test that
    // provokes errors on purpose turns failOnError off, otherwise each one fails the test.
    bool failOnError = true;
    std::vector<std::string> errors;
    std::string lastError;

    // ---- the ReaImGui calls made, in order ("Begin", "\"Enter Timecode\", open, null")
    bool logCalls = true;
    std::vector<Call> calls;
    std::vector<std::string> callNames() const;

    // ---- contexts
    std::vector<Context*> contexts() const;          // alive ones, in creation order
    Context* find(const std::string& labelOrWindow); // by context label or a window it drew
    void destroy(Context* c);                        // as ReaImGui's collection does
    bool alive(const void* ctx) const;
    int fontCount() const; // fonts alive

    // ---- scripted input for the context with this label or that drew this window
    Input input(const std::string& labelOrWindow);
    size_t queued(const std::string& labelOrWindow);

    // ---- what the last finished frame drew (all contexts, or those of one window)
    std::vector<Widget> drawn(const std::string& window = {}) const;
    // The one widget (not window) of the last frames a label, its visible part or a path
    // names; more than one fails the test.
    const Widget* widget(const std::string& target, const std::string& window = {});
    // The last finished frame's draw data of the context with this label or window, valid
    // until that context's next frame (null when none).
    const ImDrawData* drawData(const std::string& labelOrWindow);
    // That frame as a PNG (the rasteriser's writePng, with the context made current); false
    // when there is no such frame or the file cannot be written.
    bool writePng(const std::string& labelOrWindow, const std::string& path);
    int framesEnded = 0;

    // ---- the host's timer cycle: ends every frame begun in it and collects what is unused
    void endCycle();

    // Fails the test for every context whose frame holds stacks open (after an action or a
    // tick, when every push must have found its pop).
    void checkBalance();

    // Screen the contexts draw on.
    float displayW = 1280, displayH = 800;

    // ---- for the function table (api.cpp)
    Host& host;
    std::vector<std::unique_ptr<Context>> all_; // never freed before the stand-in: a stale
                                                // pointer can never name a new context
    std::vector<std::unique_ptr<Font>> fonts_;
    Context* current_ = nullptr;
    std::vector<ImGuiContext*> broken_;
    void error(Context* c, const std::string& text); // records, destroys c (when given)
    void unmodelled(const std::string& what);        // fails the test: not reproduced here
    void abandon(); // after an assertion inside Dear ImGui: current_ is given up
};

// The font atlas every context shares, built as RGBA32; draw commands name it as their
// texture (ImDrawCmd::TextureId is this atlas), so a picture of the draw data finds its pixels.
ImFontAtlas& fontAtlas();

// The host's stand-in (every Host has one).
StandIn& of(Host& h);

} // namespace sim::imgui
