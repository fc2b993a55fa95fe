// The colours and spacing every tool window draws with.
#pragma once
#include "imgui/binding.hpp"

namespace imgui {

// What one pushTheme pushed, so that its pop takes back exactly that much.
struct PushedTheme {
    int colours = 0;
    int vars = 0;
};

PushedTheme pushTheme(Context* ctx) noexcept;
void popTheme(Context* ctx, PushedTheme pushed) noexcept;

// Colours as ReaImGui takes them: the RRGGBBAA bits in a signed int.
constexpr int rgba(unsigned v) {
    return static_cast<int>(v);
}
inline constexpr int kAccent = rgba(0x5BA3A3FF);
inline constexpr int kHeading = kAccent;
inline constexpr int kGrey = rgba(0x8A8A8AFF); // labels, and headings of what is unavailable
inline constexpr int kOkButton = rgba(0x3D8888FF);
inline constexpr int kOkButtonHovered = rgba(0x4DA5A5FF);
inline constexpr int kOkButtonActive = rgba(0x2D7070FF);

// One line of text in the given colour.
void heading(Context* ctx, const char* text, int colour);

// The OK and Cancel buttons a tool window ends with, centred in the row: which was clicked.
// Each window decides itself what Enter and Escape mean.
struct OkCancel {
    bool ok = false;
    bool cancel = false;
};
OkCancel okCancelButtons(Context* ctx);

} // namespace imgui
