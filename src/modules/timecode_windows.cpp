// The two timecode windows on the shared tool-window frame: what each supplies to it, and the
// body both draw.
#include "imgui/frame.hpp"
#include "imgui/theme.hpp"
#include "modules/handlers.hpp"
#include "modules/timecode.hpp"

#include <cstring>

namespace modules::timecode {
namespace {

constexpr int kClear = imgui::rgba(0x00000000);
constexpr int kFrameBg = imgui::rgba(0x383838FF);
constexpr double kSmallFontSize = 16.0;

void goToBody(imgui::Window& w, bool* open) {
    drawTimecodeFrame(w.ctx, w.font, goto_tc, goto_curpos, open, false);
}
void spotBody(imgui::Window& w, bool* open) {
    drawTimecodeFrame(w.ctx, w.font, spot_tc, spot_curpos, open, true);
}
bool prepareGoTo(imgui::Window&) {
    openEntry(goto_tc, goto_curpos);
    return true;
}
bool prepareSpot(imgui::Window&) {
    openEntry(spot_tc, spot_curpos);
    return true;
}

// prepare fills goto_tc and goto_curpos, and body works on that same pair, so this window's typing
// never mixes with the spot window's. The loop named here passes this same object back to
// imgui::frame.
imgui::Window g_goto{.contextLabel = "Go To Timecode",
                     .title = "Enter Timecode",
                     .width = 420,
                     .height = 120,
                     .withFont = true,
                     .focusEveryFrame = true,
                     .prepare = &prepareGoTo,
                     .body = &goToBody,
                     .loop = &goToLoop};
imgui::Window g_spot{.contextLabel = "Spot to Timecode",
                     .title = "Spot Items to Timecode",
                     .width = 420,
                     .height = 140,
                     .withFont = true,
                     .focusEveryFrame = true,
                     .prepare = &prepareSpot,
                     .body = &spotBody,
                     .loop = &spotLoop};

// ImGui starts a new line after each item; the SameLine calls on both sides keep the colon and the
// next field's button in one row.
void separator(imgui::Context* ctx, const char* id) {
    imgui::SameLine(ctx, nullptr, nullptr);
    imgui::PushID(ctx, id);
    imgui::Text(ctx, ":");
    imgui::PopID(ctx);
    imgui::SameLine(ctx, nullptr, nullptr);
}

// The null leaves the repeat option at ReaImGui's default, so a key held down is reported again
// and again.
bool pressed(imgui::Context* ctx, int key) {
    return imgui::IsKeyPressed(ctx, key, nullptr);
}

Keys readKeys(imgui::Context* ctx) {
    // Both tables are indexed by the digit itself, so their order matters. They hold addresses,
    // not values: the tables are set up once, but every call reads the key codes as they are then.
    static const int* const kMainRow[10] = {
        &imgui::Key_0, &imgui::Key_1, &imgui::Key_2, &imgui::Key_3, &imgui::Key_4,
        &imgui::Key_5, &imgui::Key_6, &imgui::Key_7, &imgui::Key_8, &imgui::Key_9,
    };
    static const int* const kKeypad[10] = {
        &imgui::Key_Keypad0, &imgui::Key_Keypad1, &imgui::Key_Keypad2, &imgui::Key_Keypad3,
        &imgui::Key_Keypad4, &imgui::Key_Keypad5, &imgui::Key_Keypad6, &imgui::Key_Keypad7,
        &imgui::Key_Keypad8, &imgui::Key_Keypad9,
    };
    Keys k;
    k.enter = pressed(ctx, imgui::Key_Enter) || pressed(ctx, imgui::Key_KeypadEnter);
    k.escape = pressed(ctx, imgui::Key_Escape);
    k.left = pressed(ctx, imgui::Key_LeftArrow);
    k.right = pressed(ctx, imgui::Key_RightArrow);
    k.doubleClick = imgui::IsMouseDoubleClicked(ctx, 0);
    k.tab = pressed(ctx, imgui::Key_Tab);
    for (int d = 0; d < 10; ++d)
        k.digit[d] = pressed(ctx, *kMainRow[d]) || pressed(ctx, *kKeypad[d]);
    k.backspace = pressed(ctx, imgui::Key_Backspace);
    return k;
}

} // namespace

double goto_curpos = 0.0;
double spot_curpos = 0.0;
bool syncpoint = false;

void drawTCField(imgui::Context* ctx, TimecodeEntry& e, const char* label, const char* field_text,
                 int index) {
    // ImGui derives a button's identity from its text, and two fields may both read 00. The label
    // keeps them distinct, and keeps a field's identity steady while its number changes.
    imgui::PushID(ctx, label);
    // Both colours are pushed and popped inside this branch, so the style stack stays balanced
    // even when the click changes e.field.
    if (e.field == index) {
        imgui::PushStyleColor(ctx, imgui::Col_Button, imgui::kAccent);
        imgui::PushStyleColor(ctx, imgui::Col_ButtonHovered, imgui::kAccent);
        if (imgui::SmallButton(ctx, field_text)) clickField(e, index);
        int two = 2;
        imgui::PopStyleColor(ctx, &two);
    } else if (imgui::SmallButton(ctx, field_text)) {
        clickField(e, index);
    }
    imgui::PopID(ctx);
}

void drawTimecodeFrame(imgui::Context* ctx, imgui::Font* font, TimecodeEntry& e, double& curpos,
                       bool* open, bool spot) {
    // Must come before the drawing, so that the fields show a cursor moved elsewhere in the
    // project. Keys are applied after the drawing, so what they change appears in the next frame.
    followCursor(e, curpos);

    imgui::PushStyleColor(ctx, imgui::Col_Button, kClear);
    imgui::PushStyleColor(ctx, imgui::Col_ButtonHovered, kClear);
    imgui::PushStyleColor(ctx, imgui::Col_FrameBg, kFrameBg);
    // The accent border marks that the whole timecode takes digits. A clear colour is pushed
    // otherwise, so that four colours are on the stack in either case.
    imgui::PushStyleColor(ctx, imgui::Col_Border, e.field == 0 ? imgui::kAccent : kClear);
    // ReaImGui wants EndChild whatever BeginChild returned.
    imgui::BeginChild(ctx, "##timecode_frame", nullptr, nullptr, nullptr, nullptr);

    static const char* const kLabels[4] = {"hour", "minute", "second", "frame"};
    static const char* const kSeparators[3] = {"##sep1", "##sep2", "##sep3"};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) separator(ctx, kSeparators[i - 1]);
        // Each field starts three characters after the last: for i = 2 the copy begins at index 6,
        // which is 45 in 01:23:45:10.
        std::memcpy(e.field_text, e.text + 3 * i, 2);
        e.field_text[2] = '\0';
        drawTCField(ctx, e, kLabels[i], e.field_text, i + 1);
    }

    if (spot) {
        double one = 1.0;
        imgui::PushStyleVar(ctx, imgui::StyleVar_FramePadding, 1.0, &one);
        if (font) imgui::PushFont(ctx, font, kSmallFontSize);
        // Keeps keyboard navigation off this button, as the arrow keys are used to step between
        // the timecode fields.
        imgui::PushItemFlag(ctx, imgui::ItemFlags_NoNav, true);
        // RadioButton only reports the click and draws the state it is given, so the flag is
        // flipped here.
        if (imgui::RadioButton(ctx, "Sync Point", syncpoint)) syncpoint = !syncpoint;
        imgui::PopItemFlag(ctx);
        if (font) imgui::PopFont(ctx);
        imgui::PopStyleVar(ctx, nullptr);
    }

    imgui::EndChild(ctx);
    // A null count pops one colour; with the three below, this matches the four pushed at the top.
    imgui::PopStyleColor(ctx, nullptr);
    int three = 3;
    imgui::PopStyleColor(ctx, &three);

    // Only ever writes false, so a close already requested through open is not undone here.
    if (!applyKeys(e, readKeys(ctx), spot)) *open = false;
}

void goToLoop() {
    imgui::frame(g_goto);
}
void spotLoop() {
    imgui::frame(g_spot);
}

void goToTimecode() {
    imgui::start(g_goto);
}
void spotToTimecode() {
    imgui::start(g_spot);
}

} // namespace modules::timecode
