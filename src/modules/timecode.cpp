/*
 * Edits an eight-digit timecode and turns it into an edit-cursor position. Typed digits are kept
 * apart from the displayed text and laid over it, so places not yet typed go on showing what was
 * there. openEntry sets up an entry together with its curpos; after that, each frame calls
 * followCursor and then applyKeys on the same entry. Enter parses the text, not the digits.
 */
#include "modules/timecode.hpp"

#include "modules/kit/position.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <cstring>

namespace modules::timecode {
namespace {

constexpr int kTimeModeTimecode = 5;

} // namespace

TimecodeEntry goto_tc;
TimecodeEntry spot_tc;

void reset(TimecodeEntry& e) {
    e = TimecodeEntry{};
}

void clearDigits(TimecodeEntry& e) {
    std::memset(e.digits, 0, sizeof e.digits);
}

void applyDigits(TimecodeEntry& e) {
    for (int i = 0; i < 8; ++i)
        if (e.digits[i] != 0) e.text[kDigitAt[i]] = e.digits[i];
}

// Digits shift left and drop out at the front. With field 2 selected and the text 01:23:45:10,
// typing 4 fills only the right slot and shows 01:24:45:10, because the empty left slot leaves the
// old tens digit; typing 5 then gives 01:45:45:10.
void enterDigit(TimecodeEntry& e, char ch) {
    if (ch < '0' || ch > '9') return;
    if (e.field == 0) {
        std::memmove(e.digits, e.digits + 1, 7);
        e.digits[7] = ch;
    } else if (e.field >= 1 && e.field <= 4) {
        char* pair = e.digits + 2 * (e.field - 1);
        pair[0] = pair[1];
        pair[1] = ch;
    }
    applyDigits(e);
}

void previousField(TimecodeEntry& e) {
    e.field -= 1;
    // Arriving at 0 starts a fresh whole-timecode entry, while stepping left from 0 wraps to 4 and
    // keeps the digits.
    if (e.field == 0) clearDigits(e);
    if (e.field < 0) e.field = 4;
}

void nextField(TimecodeEntry& e) {
    e.field += 1;
    if (e.field >= 5) {
        e.field = 0;
        clearDigits(e);
    }
}

void clickField(TimecodeEntry& e, int index) {
    if (e.field == index) {
        e.field = 0;
        clearDigits(e);
    } else {
        e.field = index;
    }
}

bool fitsFields(const char* text) {
    for (int i = 0; i < 11; ++i) {
        const char c = text[i];
        const bool separator = i % 3 == 2;
        // A shorter text fails at its own terminator, which is neither digit nor separator, so the
        // loop stops there.
        if (separator ? c != ':' && c != ';' : c < '0' || c > '9') return false;
    }
    return text[11] == '\0';
}

bool isValid(const TimecodeEntry& e) {
    if (e.field < 0 || e.field > 4) return false;
    for (const char d : e.digits)
        if (d != 0 && (d < '0' || d > '9')) return false;
    return fitsFields(e.text);
}

void setTextFromPosition(TimecodeEntry& e, double position) {
    // Room for longer texts than the fields hold (a sign, three-digit hours or frames), so that
    // one is seen whole and refused rather than cut to a wrong timecode that happens to fit.
    char buf[64] = {};
    reaper::format_timestr_pos(position, buf, sizeof buf, kTimeModeTimecode);
    buf[sizeof buf - 1] = '\0';
    std::memcpy(e.text, fitsFields(buf) ? buf : "00:00:00:00", sizeof e.text);
}

void openEntry(TimecodeEntry& e, double& curpos) {
    reset(e);
    const double cursor = reaper::GetCursorPosition();
    setTextFromPosition(e, cursor);
    clearDigits(e);
    curpos = cursor;
}

void followCursor(TimecodeEntry& e, double& curpos) {
    const double cursor = reaper::GetCursorPosition();
    if (curpos != cursor) {
        curpos = cursor;
        setTextFromPosition(e, cursor);
        clearDigits(e);
    } else {
        applyDigits(e);
    }
}

void backspace(TimecodeEntry& e) {
    clearDigits(e);
    if (e.field != 0) return;
    setTextFromPosition(e, reaper::GetCursorPosition());
    // Eight characters from index 3 cover minutes to frames and leave the terminator: 01:23:45:10
    // becomes 01:00:00:00.
    std::memcpy(e.text + 3, "00:00:00", 8);
}

std::optional<double> typedPosition(const TimecodeEntry& e) {
    return kit::sanePosition(reaper::parse_timestr_pos(e.text, kTimeModeTimecode));
}

bool applyKeys(TimecodeEntry& e, const Keys& keys, bool spot) {
    bool open = true;
    // Handled first, so Enter takes the text as it stood before this frame's other keys.
    if (keys.enter) {
        // A host reading that is not finite moves nothing; the window closes all the same.
        if (const auto position = typedPosition(e)) {
            // The cursor must move before the command runs, since the items go to wherever the
            // cursor is.
            reaper::SetEditCurPos(*position, true, true);
            if (spot) reaper::Main_OnCommand(reaper::command::kMoveItemsToEditCursor, 0);
        }
        open = false;
    }
    if (keys.escape) open = false;
    if (keys.left) previousField(e);
    if (keys.right) nextField(e);
    if (keys.doubleClick) e.field = 0;
    if (keys.tab) nextField(e);
    for (int d = 0; d < 10; ++d)
        if (keys.digit[d]) enterDigit(e, static_cast<char>('0' + d));
    if (keys.backspace) backspace(e);
    return open;
}

} // namespace modules::timecode
