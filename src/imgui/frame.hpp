// The tool-window frame: the life of a ReaImGui window from its start action to its close,
// shared by every tool window. A window is one Window record; its action handler calls
// imgui::start on it and its host timer (the record's loop) calls imgui::frame on it:
//
//   imgui::Window g_goto{.contextLabel = "Go To Timecode", .title = "Enter Timecode",
//                        .width = 420, .height = 120, .withFont = true,
//                        .focusEveryFrame = true, .prepare = &prepare, .body = &body,
//                        .loop = &goToLoop};
//   void goToTimecode() { imgui::start(g_goto); }
//   void goToLoop() { imgui::frame(g_goto); }
#pragma once
#include "imgui/binding.hpp"
#include "reaper/types.hpp"

namespace imgui {

// Why a window stopped being open, told to its close work.
enum class Closed {
    ByWindow,    // its open flag went false: the close box, or the body closed it
    ContextLost, // ReaImGui destroyed its context (an error, or left unused)
    NotOpened,   // its preparation ran, but CreateContext gave no context
};

struct Window {
    // What the window is. A window with two modes may change its label and title in its
    // preparation.
    const char* contextLabel = nullptr;
    const char* title = nullptr;
    double width = 0.0, height = 0.0; // applied each time the window appears
    bool noCollapse = false;          // WindowFlags_NoCollapse
    bool noResize = false;            // WindowFlags_NoResize
    bool withFont = false;            // "sans-serif" attached, pushed at 48 around the body
    // Focused on every frame, so it keeps the keyboard; such a window sets its size and
    // focus before the theme, the others push the theme first.
    bool focusEveryFrame = false;

    // What the window does; any may be null.
    // Before the context is made (state, saved options); false ends the start action there.
    bool (*prepare)(Window& w) = nullptr;
    // Between a Begin that returned true and its End; writes *open false to close.
    void (*body)(Window& w, bool* open) = nullptr;
    // After the window is forgotten (loop unregistered, handles cleared), whichever way it
    // stopped being open: free what the preparation took in every case, act on the user's
    // choice only when it closed ByWindow.
    void (*close)(Window& w, Closed why) = nullptr;
    // The window's own host timer, which calls imgui::frame on this record.
    TimerFn loop = nullptr;

    // Kept by the frame: null while the window is closed. font may be null while open.
    Context* ctx = nullptr;
    Font* font = nullptr;
};

// The start action: the box when ReaImGui is missing, focus when open, else open it.
void start(Window& w);
// One frame of the window, for its host timer.
void frame(Window& w) noexcept;

// The box every window shows when ReaImGui is not bound.
inline constexpr const char* kMissingText =
    "ReaImGui is required but not installed.\n\nInstall it via ReaPack:\nExtensions > ReaPack > "
    "Browse Packages > search 'ReaImGui'";

} // namespace imgui
