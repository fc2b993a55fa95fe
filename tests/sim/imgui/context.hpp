// The stand-in's own state of a context: what ReaImGui checks before Dear ImGui sees a call.
#pragma once
#include "standin.hpp"

#include <utility>

struct ImGuiWindow;

namespace sim::imgui {

// The sizes Dear ImGui's own font is rasterized at (the first is the default); a pushed size
// takes the nearest one at or above it, scaled.
constexpr float kFontSizes[] = {13.0f, 20.0f, 32.0f, 48.0f};

// Depths of the stacks Dear ImGui keeps for the whole context.
struct Depths {
    int color = 0, var = 0, font = 0, group = 0, disabled = 0, itemFlag = 0;
    bool operator==(const Depths&) const = default;
};

// A window or child between its Begin and End (the bottom one is the frame's own).
struct Scope {
    bool child = false;
    std::string title;             // the path prefix of its widgets
    Depths atBegin;                // must be the same again at its End
    int ids = 0, itemWidths = 0;   // pushed inside it
    std::vector<std::string> path; // the ID path: title, then pushed IDs
    std::vector<float> fontScales; // the window's font scale before each PushFont
};

class Font {
  public:
    std::string family;
    int flags = 0;
    bool alive = true;
    std::set<Context*> attached;
    int unusedCycles = 0;
    bool used = false;
};

class Context {
  public:
    std::string label;
    ImGuiContext* imgui = nullptr;
    bool alive = true;
    bool inFrame = false;
    bool used = false; // in this host timer cycle
    int unusedCycles = 0;
    int configFlags = 0;

    // the frame's stacks
    Depths depths;
    std::vector<Scope> scopes;
    std::set<std::pair<const void*, unsigned>> ids; // window and ID seen in this frame

    // records
    std::vector<Widget> widgets;     // this frame
    std::vector<Widget> lastWidgets; // the last finished frame
    bool haveDrawData = false;

    // input
    std::deque<InputFrame> queue;
    InputFrame now;                 // the frame being drawn
    std::set<int> held;             // keys down across frames
    std::set<int> down, downBefore; // keys down in this frame and the one before
    std::map<int, float> downFor;   // seconds each key has been down
    float mouseX = -1, mouseY = -1;
    bool mouseDown = false;
};

} // namespace sim::imgui
