// The two timecode windows ("Go To Timecode", "Spot Items to Timecode"): the typed-timecode
// editor they share, the keys it takes, and the move (and spot) it ends with.
#pragma once
#include "imgui/binding.hpp"

#include <cstdint>
#include <optional>

namespace modules::timecode {

// One window's editor: hours, minutes, seconds and frames as two digits each.
struct TimecodeEntry {
    int32_t field = 0;             // 0 none (the whole timecode takes digits), 1 hours .. 4 frames
    char digits[8] = {};           // '0'..'9' in timecode order; 0 = not typed
    char text[12] = "00:00:00:00"; // what the fields show
    char field_text[3] = "00";     // the field being drawn
};

// Where each of the eight digits sits in the text.
inline constexpr int kDigitAt[8] = {0, 1, 3, 4, 6, 7, 9, 10};

extern TimecodeEntry goto_tc;
extern TimecodeEntry spot_tc;

// ---- the editor itself (no host calls)

void reset(TimecodeEntry& e);
void clearDigits(TimecodeEntry& e);
// Copies every typed digit into the text at its place.
void applyDigits(TimecodeEntry& e);
// Shifts ch ('0'..'9') in from the right of the whole timecode or of the selected field.
void enterDigit(TimecodeEntry& e, char ch);
void previousField(TimecodeEntry& e);
void nextField(TimecodeEntry& e);
// A click on the button of field index (1..4).
void clickField(TimecodeEntry& e, int index);
// text is "HH:MM:SS:FF" exactly (';' also taken as a separator, as drop-frame texts may use).
bool fitsFields(const char* text);
// field in 0..4, every digit 0 or '0'..'9', the text in the four-field shape.
bool isValid(const TimecodeEntry& e);

// ---- through the host's mode-5 time strings

// The host's text for position; one that does not fit the four two-digit fields (a sign, a
// hundred hours or more, frame labels past 99) shows as 00:00:00:00.
void setTextFromPosition(TimecodeEntry& e, double position);
// What a window's editor is when it opens: no field, no digits, the edit cursor's text.
void openEntry(TimecodeEntry& e, double& curpos);
// The cursor moved since curpos: show it and drop the typed digits; else keep the digits shown.
void followCursor(TimecodeEntry& e, double& curpos);
// Drops the digits; with no field selected, shows the cursor's hours only.
void backspace(TimecodeEntry& e);
// The position the text names: never negative; nothing when the host's reading is not finite.
std::optional<double> typedPosition(const TimecodeEntry& e);

// The keys of one frame, as the window reads them (main-row and keypad keys merged).
struct Keys {
    bool enter = false; // Enter or keypad Enter
    bool escape = false;
    bool left = false;
    bool right = false;
    bool doubleClick = false; // left mouse button, anywhere in the window
    bool tab = false;
    bool digit[10] = {};
    bool backspace = false;
};

// Acts on one frame's keys in the window's order. Enter moves the edit cursor to the typed
// timecode (and, with spot, the selected items to it). False: the window closes.
bool applyKeys(TimecodeEntry& e, const Keys& keys, bool spot);

// ---- the windows

// The edit-cursor position each window's text was last taken from.
extern double goto_curpos;
extern double spot_curpos;
// The spot window's "Sync Point" choice, kept for the life of the process. Nothing reads it:
// Enter spots the items the same way whichever its state.
extern bool syncpoint;

// One frame of a window's body: the four fields, in the spot window the "Sync Point" button,
// then the keys. Writes *open false to close the window.
void drawTimecodeFrame(imgui::Context* ctx, imgui::Font* font, TimecodeEntry& e, double& curpos,
                       bool* open, bool spot);
// The button of field index (1..4), labelled with field_text.
void drawTCField(imgui::Context* ctx, TimecodeEntry& e, const char* label, const char* field_text,
                 int index);

// The windows' loops (host timers).
void goToLoop();
void spotLoop();

} // namespace modules::timecode
