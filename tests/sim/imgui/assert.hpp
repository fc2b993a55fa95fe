// Dear ImGui's configuration for the stand-in (named by IMGUI_USER_CONFIG): an assertion in
// its inline code goes where the assertions of its library go (renamed at link time), so a
// test fails instead of the process aborting.
#pragma once

extern "C" [[noreturn]] void vostrel_imgui_assert_fail(const char* expr, const char* file,
                                                       unsigned line, const char* function);

#define IM_ASSERT(_EXPR)                                                                           \
    ((_EXPR) ? (void)0 : vostrel_imgui_assert_fail(#_EXPR, __FILE__, __LINE__, __func__))
