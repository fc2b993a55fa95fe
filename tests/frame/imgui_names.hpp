// The names the plug-in asks ReaImGui for, in the order it asks them.
#pragma once
#include <iterator>

namespace imgui_names {

// clang-format off
inline const char* const kFunctions[] = {
    "CreateContext", "Attach", "ValidatePtr", "Begin", "End", "SetNextWindowSize",
    "SetNextWindowFocus", "SameLine", "Spacing", "Separator", "Dummy", "BeginGroup",
    "EndGroup", "GetContentRegionAvail", "GetCursorPosX", "GetCursorPosY", "SetCursorPosX",
    "SetCursorPosY", "PushItemWidth", "PopItemWidth", "Text", "Button", "SmallButton",
    "RadioButton", "RadioButtonEx", "Checkbox", "Selectable", "BeginChild", "EndChild",
    "InputText", "InputInt", "PushStyleColor", "PopStyleColor", "PushStyleVar",
    "PopStyleVar", "CreateFont", "PushFont", "PopFont", "BeginDisabled", "EndDisabled",
    "PushID", "PopID", "IsKeyPressed", "IsKeyDown", "IsMouseDoubleClicked", "IsItemHovered",
    "SetTooltip", "PushItemFlag", "PopItemFlag",
};
// Each entry is one string literal, and two literals with no comma between them would join into
// one name. The count in the assertion below catches that: the 57 are 18 Col_, 5 StyleVar_, 2
// WindowFlags_, 1 Cond_, 28 Key_ and 3 others, and one lost comma would give 56 and stop the
// build. A new name therefore needs its count raised in the same change. The count says nothing of
// order, so two swapped names still compile. The digits stand twice, as Key_0 to Key_9 and as
// Key_Keypad0 to Key_Keypad9, because the two rows are separate keys.
inline const char* const kEnums[] = {
    "Col_WindowBg", "Col_TitleBg", "Col_TitleBgActive", "Col_Border", "Col_Text",
    "Col_TextDisabled", "Col_FrameBg", "Col_FrameBgHovered", "Col_FrameBgActive",
    "Col_CheckMark", "Col_Button", "Col_ButtonHovered", "Col_ButtonActive", "Col_Separator",
    "Col_NavCursor", "Col_Header", "Col_HeaderHovered", "Col_HeaderActive",
    "StyleVar_WindowRounding", "StyleVar_FrameRounding", "StyleVar_WindowPadding",
    "StyleVar_FramePadding", "StyleVar_ItemSpacing", "WindowFlags_NoCollapse",
    "WindowFlags_NoResize", "Cond_Appearing", "Key_Enter", "Key_KeypadEnter", "Key_Escape",
    "Key_LeftArrow", "Key_RightArrow", "Key_Tab", "Key_Backspace", "Key_LeftShift", "Key_0",
    "Key_1", "Key_2", "Key_3", "Key_4", "Key_5", "Key_6", "Key_7", "Key_8", "Key_9",
    "Key_Keypad0", "Key_Keypad1", "Key_Keypad2", "Key_Keypad3", "Key_Keypad4",
    "Key_Keypad5", "Key_Keypad6", "Key_Keypad7", "Key_Keypad8", "Key_Keypad9",
    "SelectableFlags_NoAutoClosePopups", "HoveredFlags_AllowWhenDisabled",
    "ItemFlags_NoNav",
};
// clang-format on
static_assert(std::size(kFunctions) == 49 && std::size(kEnums) == 57);

} // namespace imgui_names
