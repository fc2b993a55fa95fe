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

} // namespace imgui
