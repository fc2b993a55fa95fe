/*
 * Styles ReaImGui windows through the library's push and pop calls, and draws a coloured text line
 * and an OK/Cancel row. pushTheme walks two constant tables and counts each push. The caller keeps
 * that count and hands it to popTheme with the same context, so a theme that was pushed only in
 * part is still taken back exactly.
 */
#include "imgui/theme.hpp"

namespace imgui {

namespace {
struct Colour {
    // The address of the index, not its value, so pushTheme reads what the variable holds at the
    // time of the push.
    const int* idx;
    unsigned rgba;
};
struct Var {
    const int* idx;
    double first;
    double second;
    bool two;
};

const Colour kColours[] = {
    {&Col_WindowBg, 0x1E1E1EFF},      {&Col_TitleBg, 0x161616FF},
    {&Col_TitleBgActive, 0x222222FF}, {&Col_Border, 0x4040406A},
    {&Col_Text, 0xF5F5F5FF},          {&Col_TextDisabled, 0x606060FF},
    {&Col_FrameBg, 0x383838FF},       {&Col_FrameBgHovered, 0x484848FF},
    {&Col_FrameBgActive, 0x555555FF}, {&Col_CheckMark, 0x6BB8B8FF},
    {&Col_Button, 0x3C3C3CFF},        {&Col_ButtonHovered, 0x4E4E4EFF},
    {&Col_ButtonActive, 0x5BA3A3FF},  {&Col_Separator, 0x44444480},
    {&Col_NavCursor, 0x00000000},
};
const Var kVars[] = {
    {&StyleVar_WindowRounding, 8.0, 0.0, false}, {&StyleVar_FrameRounding, 4.0, 0.0, false},
    {&StyleVar_WindowPadding, 16.0, 14.0, true}, {&StyleVar_FramePadding, 8.0, 5.0, true},
    {&StyleVar_ItemSpacing, 10.0, 7.0, true},
};
} // namespace

PushedTheme pushTheme(Context* ctx) noexcept {
    PushedTheme pushed;
    // The counts are still zero here, so popTheme has nothing to pop.
    if (!PushStyleColor) return pushed;
    for (const Colour& c : kColours) {
        PushStyleColor(ctx, *c.idx, rgba(c.rgba));
        ++pushed.colours;
    }
    if (!PushStyleVar) return pushed;
    for (const Var& v : kVars) {
        double second = v.second;
        PushStyleVar(ctx, *v.idx, v.first, v.two ? &second : nullptr);
        ++pushed.vars;
    }
    return pushed;
}

void popTheme(Context* ctx, PushedTheme pushed) noexcept {
    if (pushed.vars > 0 && PopStyleVar) PopStyleVar(ctx, &pushed.vars);
    if (pushed.colours > 0 && PopStyleColor) PopStyleColor(ctx, &pushed.colours);
}

void heading(Context* ctx, const char* text, int colour) {
    PushStyleColor(ctx, Col_Text, colour);
    Text(ctx, text);
    PopStyleColor(ctx, nullptr);
}

OkCancel okCancelButtons(Context* ctx) {
    double width = 0, height = 0;
    GetContentRegionAvail(ctx, &width, &height);
    // With 400 available the row starts at x = 84.
    SetCursorPosX(ctx, (width - 232) * 0.5); // two buttons of 110 and the gap between them
    double bw = 110, bh = 32;
    PushStyleColor(ctx, Col_Button, kOkButton);
    PushStyleColor(ctx, Col_ButtonHovered, kOkButtonHovered);
    PushStyleColor(ctx, Col_ButtonActive, kOkButtonActive);
    OkCancel clicked;
    clicked.ok = Button(ctx, "OK", &bw, &bh);
    // The three OK colours come off before Cancel is drawn, which therefore gets the surrounding
    // button colours.
    int three = 3;
    PopStyleColor(ctx, &three);
    SameLine(ctx, nullptr, nullptr);
    clicked.cancel = Button(ctx, "Cancel", &bw, &bh);
    return clicked;
}

} // namespace imgui
