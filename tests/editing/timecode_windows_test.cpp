// The two timecode windows through the built plug-in, drawn on the host's ReaImGui stand-in
// and driven by scripted keys and clicks.
#include "editing.hpp"
#include "imgui/context.hpp"
#include "imgui/standin.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace key = sim::imgui::key;

constexpr const char* kGoTo = "Enter Timecode";
constexpr const char* kSpot = "Spot Items to Timecode";
// Cursor positions in these tests are in seconds, so hours and minutes are written as multiples
// and frames as fractions: 5 frames at 30 fps are 5 / 30.0.
constexpr double kHour = 3600.0;

// A widget of a window's timecode frame by its path below the frame.
std::string inFrame(const char* window, const char* path) {
    // The rest of the path follows the IDs the body pushes, then the widget's label: the minute
    // button showing 05 is "Enter Timecode/##timecode_frame/minute/05". A field's path therefore
    // changes with its digits.
    return std::string(window) + "/##timecode_frame/" + path;
}

class Windows : public editing::Editing {
  protected:
    sim::imgui::StandIn& ui() {
        return sim::imgui::of(host);
    }
    // Opens a window by its action and draws its first frame.
    void open(const char* action) {
        // Callers read fields() or isOpen() straight after this, and both look at what a frame
        // drew, so the action alone is not enough. On an open window the action just focuses it
        // and starts nothing anew, so tests that loop close the window first.
        host.runAction(action);
        host.tick();
    }
    // The window drew in the last host timer cycle.
    bool isOpen(const char* window) {
        const sim::imgui::Context* c = ui().find(window);
        // A title without a context gives null and counts as closed. So does a context that still
        // exists but was not used in the last cycle.
        return c && c->unusedCycles == 0;
    }
    // The four field buttons of the last frame, as "HH:MM:SS:FF".
    std::string fields(const char* window) {
        std::string out;
        // The rfind is a prefix test on the widget's window path, needed because both windows can
        // draw in the same frame. The kind test leaves out the colons, which are Text widgets, and
        // the radio button. A window that did not draw gives an empty string.
        for (const auto& w : ui().drawn())
            if (w.kind == "smallbutton" && w.window.rfind(window, 0) == 0)
                out += (out.empty() ? "" : ":") + w.label;
        return out;
    }
    // One key a frame: digits (main row), 'k' + digit (keypad), '<' '>' arrows, 'T' Tab,
    // 'B' Backspace, 'E' Enter, 'K' keypad Enter, 'X' Escape, 'S' / 's' hold and release the
    // left Shift, 'D' a double click on the window; then the frames are drawn and one more
    // shows the result.
    void keys(const char* window, const std::string& script) {
        sim::imgui::Input in = ui().input(window);
        for (size_t i = 0; i < script.size(); ++i) {
            const char c = script[i];
            switch (c) {
            case 'k':
                // 'k' takes the next character as well, so "k5" is one key, Keypad0 + 5. at()
                // throws if the script ends right after the 'k'.
                in.press(key::Keypad0 + (script.at(++i) - '0'));
                break;
            case '<':
                in.press(key::LeftArrow);
                break;
            case '>':
                in.press(key::RightArrow);
                break;
            case 'T':
                in.press(key::Tab);
                break;
            case 'B':
                in.press(key::Backspace);
                break;
            case 'E':
                in.press(key::Enter);
                break;
            case 'K':
                in.press(key::KeypadEnter);
                break;
            case 'X':
                in.press(key::Escape);
                break;
            case 'S':
                in.hold(key::LeftShift);
                break;
            case 's':
                in.release(key::LeftShift);
                break;
            case 'D':
                // Aimed at the second colon, which is no button: the double click reaches the
                // window without also clicking a field, which would change the selection by
                // itself.
                in.doubleClick(inFrame(window, "##sep2/:"));
                break;
            default:
                // ASSERT_TRUE needs a function that returns void, and it leaves just this helper.
                // The calling test is marked as failed but carries on after keys().
                ASSERT_TRUE(c >= '0' && c <= '9') << "no key " << c;
                in.press(key::Num0 + (c - '0'));
            }
        }
        // The presses above were only queued; the ticks play them. A script may close the window
        // before its queue is empty, and keys left over for a closed window must not keep the loop
        // running.
        while (ui().queued(window) > 0 && isOpen(window))
            host.tick();
        // The body draws its buttons before it reads the keys, in the order expectedBody() lists,
        // so the last key's effect is first seen one frame later.
        host.tick();
    }
    // The ReaImGui calls of one frame's body (between Begin's font push and its pop), the
    // font handle left out.
    std::vector<std::string> bodyCalls() {
        ui().calls.clear();
        host.tick();
        std::vector<std::string> out;
        bool in = false;
        for (const auto& c : ui().calls) {
            // The size, 48, tells the font push that starts the body from the other one around the
            // radio button. The push itself is skipped, and the PopFont that pairs with it is
            // dropped at the end to match.
            if (c.name == "PushFont" && c.args.ends_with(", 48")) {
                in = true;
                continue;
            }
            if (!in) continue;
            // An exact match, so the EndChild of the timecode frame does not stop the list. With
            // two windows open this would end after the first one's body.
            if (c.name == "End") break;
            out.push_back(c.name + "(" + (c.name.find("Font") != std::string::npos ? "" : c.args) +
                          ")");
        }
        if (!out.empty() && out.back() == "PopFont()") out.pop_back();
        return out;
    }
    std::vector<double> moves() {
        std::vector<double> out;
        // The logged arguments start with the time; std::stod reads that number and ignores
        // whatever follows it.
        for (const auto& a : callsTo("SetEditCurPos"))
            out.push_back(std::stod(a));
        return out;
    }
};

TEST_F(Windows, GoToOpensOnTheCursorWithTheWholeTimecodeOutlined) {
    project().cursor = kHour;
    open("VX_GoToTimecode");
    EXPECT_TRUE(isOpen(kGoTo));
    EXPECT_EQ(fields(kGoTo), "01:00:00:00");
    EXPECT_THAT(project().undo, IsEmpty());
}

// What the body draws and reads, in order; with selected (1..4) that field's button is lit and
// the frame not outlined.
std::vector<std::string> expectedBody(int selected, bool spot, const char* shown) {
    const char* const labels[] = {"hour", "minute", "second", "frame"};
    std::vector<std::string> want = {
        "PushStyleColor(21, 00000000)",
        "PushStyleColor(22, 00000000)",
        "PushStyleColor(7, 383838FF)",
        selected == 0 ? "PushStyleColor(5, 5BA3A3FF)" : "PushStyleColor(5, 00000000)",
        "BeginChild(\"##timecode_frame\", null, null, null, null)",
    };
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            want.push_back("SameLine(null, null)");
            want.push_back("PushID(\"##sep" + std::to_string(i) + "\")");
            want.push_back("Text(\":\")");
            want.push_back("PopID()");
            want.push_back("SameLine(null, null)");
        }
        want.push_back(std::string("PushID(\"") + labels[i] + "\")");
        // A field and its colon take three characters, so field i starts at 3 * i: in
        // "02:15:10:05" the seconds (i = 2) start at 6 and give "10".
        const std::string button = "SmallButton(\"" + std::string(shown + 3 * i, 2) + "\")";
        if (selected == i + 1) {
            want.push_back("PushStyleColor(21, 5BA3A3FF)");
            want.push_back("PushStyleColor(22, 5BA3A3FF)");
            want.push_back(button);
            want.push_back("PopStyleColor(2)");
        } else {
            want.push_back(button);
        }
        want.push_back("PopID()");
    }
    // Drawn before EndChild, so the button belongs to the child frame and inFrame() reaches it
    // with the same prefix as the fields.
    if (spot)
        for (const char* c : {"PushStyleVar(11, 1, 1)", "PushFont()", "PushItemFlag(8, true)",
                              "RadioButton(\"Sync Point\", false)", "PopItemFlag()", "PopFont()",
                              "PopStyleVar(null)"})
            want.push_back(c);
    // The two pops take off one colour and then three, which balances the four pushed before
    // BeginChild. The order of the key reads matters as well: it decides what happens when several
    // keys arrive in one frame, which KeysOfOneFrameActInTheWindowsOrder checks by result.
    for (const char* c :
         {"EndChild()", "PopStyleColor(null)", "PopStyleColor(3)", "IsKeyPressed(525, null)",
          "IsKeyPressed(615, null)", "IsKeyPressed(526, null)", "IsKeyPressed(513, null)",
          "IsKeyPressed(514, null)", "IsMouseDoubleClicked(0)", "IsKeyPressed(512, null)"})
        want.push_back(c);
    // Main row and keypad are asked for one digit before the next digit's turn. That is why 3 and
    // 1 pressed together are entered as 13.
    for (int d = 0; d < 10; ++d) {
        want.push_back("IsKeyPressed(" + std::to_string(key::Num0 + d) + ", null)");
        want.push_back("IsKeyPressed(" + std::to_string(key::Keypad0 + d) + ", null)");
    }
    want.push_back("IsKeyPressed(523, null)");
    return want;
}

TEST_F(Windows, TheBodyDrawsTheFieldsAndReadsTheKeysInOrder) {
    // 7200 + 900 + 10 seconds and 5 frames at 30 fps, which reads 02:15:10:05. Four different
    // fields would show up a button drawn in the wrong place.
    project().cursor = 2 * kHour + 15 * 60 + 10 + 5 / 30.0;
    open("VX_GoToTimecode");
    EXPECT_EQ(bodyCalls(), expectedBody(0, false, "02:15:10:05"));
    keys(kGoTo, ">>");
    EXPECT_EQ(bodyCalls(), expectedBody(2, false, "02:15:10:05"));
    // Both windows log to the same call list and bodyCalls() stops at the first End, so the first
    // window has to be closed before the second one is looked at.
    keys(kGoTo, "X");
    open("VX_SpotToTimecode");
    EXPECT_EQ(bodyCalls(), expectedBody(0, true, "02:15:10:05"));
    // With no field selected the left arrow wraps round to the last one, so the frames button is
    // lit.
    keys(kSpot, "<");
    EXPECT_EQ(bodyCalls(), expectedBody(4, true, "02:15:10:05"));
}

TEST_F(Windows, EachWindowOpensWithItsContextTitleSizeAndFont) {
    struct {
        const char* action;
        const char* context;
        const char* begin;
        const char* size;
    } cases[] = {
        {"VX_GoToTimecode", "\"Go To Timecode\", null", "\"Enter Timecode\", true, 0",
         "420, 120, 8"},
        {"VX_SpotToTimecode", "\"Spot to Timecode\", null", "\"Spot Items to Timecode\", true, 0",
         "420, 140, 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ui().calls.clear();
        open(c.action);
        // Keeps the calls that set the window up, in the order they were made. The large font push
        // is cut down to its size, as its handle is not part of what is expected.
        std::vector<std::string> seen;
        for (const auto& call : ui().calls)
            if (call.name == "CreateContext" || call.name == "CreateFont" ||
                call.name == "SetNextWindowSize" || call.name == "Begin" ||
                (call.name == "PushFont" && call.args.ends_with(", 48")))
                seen.push_back(call.name + "(" + (call.name == "PushFont" ? "48" : call.args) +
                               ")");
        EXPECT_THAT(seen, ElementsAre("CreateContext(" + std::string(c.context) + ")",
                                      "CreateFont(\"sans-serif\", null)",
                                      "SetNextWindowSize(" + std::string(c.size) + ")",
                                      "Begin(" + std::string(c.begin) + ")", "PushFont(48)"));
        // Closed before the next row, so that one window at a time is logged. The std::string
        // makes this a comparison of text and not of pointers.
        keys(c.action == std::string("VX_GoToTimecode") ? kGoTo : kSpot, "X");
    }
}

// With no field selected, digits shift in from the right and leave the rest alone: at 01:00:00:00,
// "123" shows 01:00:01:23, and Enter moves the cursor to 3600 + 1 + 23/30 s. After ">>" they go to
// the minutes, so 5 and keypad 3 give 53 minutes, 3180 s. Without Enter the cursor stays where it
// was.
TEST_F(Windows, KeySequencesGiveTheseFieldsAndCursor) {
    struct {
        double cursor;
        const char* keys;
        const char* fields; // after the keys; "" when the window closed
        double cursorAfter;
    } cases[] = {
        {kHour, "123", "01:00:01:23", kHour},
        {kHour, "k1k2k3", "01:00:01:23", kHour},
        {kHour, "123E", "", kHour + 1 + 23 / 30.0},
        {kHour, "k1k2k3K", "", kHour + 1 + 23 / 30.0},
        {0, ">>53", "00:53:00:00", 0},
        {0, ">>5k3E", "", 53 * 60},
        {0, "TTTT29>1", "00:00:00:21", 0}, // Tab as the right arrow, back to no field
        {0, "<5", "00:00:00:05", 0},
        {0, "1<2", "00:00:00:12", 0},
        {0, ">7<2", "07:00:00:02", 0},
        {2 * kHour + 15 * 60 + 10 + 5 / 30.0, "B", "02:00:00:00",
         2 * kHour + 15 * 60 + 10 + 5 / 30.0},
        {2 * kHour + 15 * 60 + 10 + 5 / 30.0, "BE", "", 2 * kHour},
        {0, ">>5D1", "00:55:00:01", 0},
        // Shift changes nothing: digits still go in, Tab still moves on.
        {0, "S12Ts", "00:00:00:12", 0},
        {0, "ST5s", "05:00:00:00", 0},
        {kHour, "12X", "", kHour},
        {kHour, "E", "", kHour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        project().cursor = c.cursor;
        open("VX_GoToTimecode");
        ASSERT_TRUE(isOpen(kGoTo));
        clearLogs();
        keys(kGoTo, c.keys);
        EXPECT_EQ(isOpen(kGoTo), *c.fields != '\0');
        if (*c.fields) {
            EXPECT_EQ(fields(kGoTo), c.fields);
        }
        EXPECT_NEAR(project().cursor, c.cursorAfter, 1e-9);
        // Going to a timecode sets the cursor directly. Running a command is what sets the spot
        // window apart.
        EXPECT_THAT(host.commandRuns, IsEmpty());
        // A window left open would just be focused by the next row's open() and would not start
        // afresh from that row's cursor.
        if (isOpen(kGoTo)) keys(kGoTo, "X");
        ASSERT_FALSE(isOpen(kGoTo));
    }
    EXPECT_THAT(project().undo, IsEmpty());
}

TEST_F(Windows, SpotMovesTheCursorThenTheSelectedItemsAndCloses) {
    sim::Item& item = addTrack().addItem(1.0, 2.0);
    project().select(item.selected, true);
    open("VX_SpotToTimecode");
    ASSERT_TRUE(isOpen(kSpot));
    EXPECT_EQ(fields(kSpot), "00:00:00:00");
    clearLogs();
    // "1015" shifts in to 00:00:10:15, which is 10 + 15/30 = 10.5 s. The command's record holds
    // the cursor as it was when the command ran, so 10.5 there proves that the move came first; an
    // undo depth of 0 shows that no undo block was open around it.
    keys(kSpot, "1015E");
    EXPECT_FALSE(isOpen(kSpot));
    ASSERT_EQ(host.commandRuns.size(), 1u);
    const sim::CommandRun& r = host.commandRuns[0];
    EXPECT_EQ(r.command, 41205);
    EXPECT_NEAR(r.cursor, 10.5, 1e-9);
    ASSERT_EQ(r.selectedItems.size(), 1u);
    EXPECT_EQ(r.selectedItems[0].item, item.handle());
    EXPECT_EQ(r.undoDepth, 0);
    EXPECT_THAT(project().undo, IsEmpty());
}

TEST_F(Windows, KeysOfOneFrameActInTheWindowsOrder) {
    open("VX_GoToTimecode");
    // Digits in ascending order, whatever order they were pressed in.
    ui().input(kGoTo).press({key::Num0 + 3, key::Num0 + 1});
    host.tick(2);
    EXPECT_EQ(fields(kGoTo), "00:00:00:13");
    // A digit's main-row and keypad keys together enter it once.
    ui().input(kGoTo).press({key::Num0 + 5, key::Keypad0 + 5});
    host.tick(2);
    // The 5 shifts into 00:00:00:13 once. Counted for both keys, it would have given 00:00:13:55.
    EXPECT_EQ(fields(kGoTo), "00:00:01:35");
    // The arrows before the digits, Backspace after them.
    ui().input(kGoTo).press({key::RightArrow, key::Num0 + 7});
    host.tick(2);
    // The arrow selected the hours first, so the 7 landed there. Read the other way round, it
    // would have shifted in on the right as 00:00:13:57.
    EXPECT_EQ(fields(kGoTo), "07:00:01:35");
    ui().input(kGoTo).press({key::Num0 + 9, key::Backspace});
    host.tick(2);
    EXPECT_EQ(fields(kGoTo), "79:00:01:35") << "Backspace after the digit, which the text keeps";
    // Enter reads the timecode before the frame's digits.
    clearLogs();
    ui().input(kGoTo).press({key::Enter, key::Num0 + 2});
    host.tick(2);
    EXPECT_FALSE(isOpen(kGoTo));
    // The typed 35 frames are more than a second holds at 30 fps. They are not cut to 29 but
    // counted in full, as 35/30 s, and the 2 pressed along with Enter has no effect.
    EXPECT_THAT(moves(), ElementsAre(79 * kHour + 1 + 35 / 30.0));
}

TEST_F(Windows, SpotOnlyOnEnter) {
    sim::Item& item = addTrack().addItem(1.0, 2.0);
    project().select(item.selected, true);
    struct {
        const char* keys;
        std::vector<int> commands;
        double cursor;
    } cases[] = {
        {"12X", {}, 0.0},
        {"12K", {41205}, 12 / 30.0},
        {">5E", {41205}, 5 * kHour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // The rows that press Enter move the cursor, so it is put back for the next one.
        project().cursor = 0.0;
        open("VX_SpotToTimecode");
        clearLogs();
        keys(kSpot, c.keys);
        EXPECT_FALSE(isOpen(kSpot));
        EXPECT_EQ(commands(), c.commands);
        EXPECT_NEAR(project().cursor, c.cursor, 1e-9);
    }
}

TEST_F(Windows, SyncPointTogglesAndEnterSpotsTheSameWay) {
    open("VX_SpotToTimecode");
    const sim::imgui::Widget* radio = ui().widget(inFrame(kSpot, "Sync Point"));
    ASSERT_TRUE(radio);
    EXPECT_EQ(radio->value, "false");
    ui().input(kSpot).click(inFrame(kSpot, "Sync Point"));
    host.tick(3);
    // Looked up again, because the earlier pointer is to a widget of an earlier frame.
    radio = ui().widget(inFrame(kSpot, "Sync Point"));
    ASSERT_TRUE(radio);
    EXPECT_EQ(radio->value, "true");
    clearLogs();
    // Enter with nothing typed and no item selected still runs the command, the same one with the
    // sync point on.
    keys(kSpot, "E");
    EXPECT_THAT(commands(), ElementsAre(41205));
}

TEST_F(Windows, ClickingTheSelectedFieldDeselectsItAndForgetsTheDigits) {
    open("VX_GoToTimecode");
    keys(kGoTo, ">>5"); // minutes selected, one digit typed: 00:05:00:00
    // The path has to name the digits shown at that moment. The minutes read 05 after one typed
    // digit, so the button is "minute/05".
    ui().input(kGoTo).click(inFrame(kGoTo, "minute/05"));
    host.tick(3);
    keys(kGoTo, "7"); // no field: the digit shifts in alone
    EXPECT_EQ(fields(kGoTo), "00:05:00:07");
    // A click on a field that is not selected selects it, so 12 goes to the seconds and the frames
    // keep their 07.
    ui().input(kGoTo).click(inFrame(kGoTo, "second/00"));
    host.tick(3);
    keys(kGoTo, "12");
    EXPECT_EQ(fields(kGoTo), "00:05:12:07");
}

TEST_F(Windows, FollowsTheCursorWhileOpen) {
    open("VX_GoToTimecode");
    keys(kGoTo, "12");
    host.runAction("VX_GoToTimecode"); // while open: only focused
    project().cursor = 10.0;
    // The moved cursor replaces the typed 12 with 00:00:10:00 before the 3 goes in. The frames
    // read 03, so the earlier digits were dropped and not shifted along.
    keys(kGoTo, "3");
    EXPECT_EQ(fields(kGoTo), "00:00:10:03");
}

// A position between two frames shows the earlier one: 1.5 s at 25 fps is 37.5 frames, so
// 00:00:01:12. At 29.97 fps, 60.06 s is frame 1800, shown as 00:01:00:00, or as 00:01:00:02 with
// drop-frame, which skips two numbers each minute except every tenth. Ten minutes of drop-frame
// are thus 18000 - 2 * 9 = 17982 frames.
TEST_F(Windows, TheHostsFrameRateAndDropFrameDecideTheFields) {
    struct {
        double fps;
        bool drop;
        double cursor;
        const char* shown;
        const char* keys;
        double want;
    } cases[] = {
        {25, false, 1.5, "00:00:01:12", "124E", 1 + 24 / 25.0},
        {24, false, 0, "00:00:00:00", "1023E", 10 + 23 / 24.0},
        {29.97, false, 60.06, "00:01:00:00", "E", 60.06},
        {29.97, true, 60.06, "00:01:00:02", "100000E", 17982 * 1.001 / 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        host.setFrameRate(c.fps, c.drop);
        project().cursor = c.cursor;
        open("VX_GoToTimecode");
        EXPECT_EQ(fields(kGoTo), c.shown);
        keys(kGoTo, c.keys);
        EXPECT_NEAR(project().cursor, c.want, 1e-9);
    }
}

TEST_F(Windows, ARunWhileOpenOnlyFocusesAndAClosedWindowOpensAnew) {
    open("VX_GoToTimecode");
    ui().calls.clear();
    host.runAction("VX_GoToTimecode");
    // The exact list matters: the context is checked and focused, and no second one is created.
    EXPECT_THAT(ui().callNames(), ElementsAre("ValidatePtr", "SetNextWindowFocus"));
    host.tick();
    EXPECT_EQ(ui().contexts().size(), 1u);
    keys(kGoTo, "5");
    ui().input(kGoTo).close(kGoTo); // the close box, mid-edit
    host.tick(2);
    EXPECT_FALSE(isOpen(kGoTo));
    EXPECT_THAT(moves(), IsEmpty());
    project().cursor = 2.0;
    open("VX_GoToTimecode");
    EXPECT_EQ(fields(kGoTo), "00:00:02:00") << "the typed digits are gone";
    // Enter sets the cursor even when nothing was typed and it is already there, hence one logged
    // move to 2.0.
    keys(kGoTo, "E");
    EXPECT_THAT(moves(), ElementsAre(2.0));
}

TEST_F(Windows, BothWindowsOpenKeepTheirOwnFields) {
    open("VX_GoToTimecode");
    open("VX_SpotToTimecode");
    keys(kGoTo, "12");
    keys(kSpot, ">>3");
    EXPECT_EQ(fields(kGoTo), "00:00:00:12");
    EXPECT_EQ(fields(kSpot), "00:03:00:00");
    keys(kSpot, "E");
    EXPECT_FALSE(isOpen(kSpot));
    EXPECT_NEAR(project().cursor, 180.0, 1e-9);
    // The 12 typed here earlier is gone: the spot moved the cursor to 180 s, and this window
    // started again from 00:03:00:00.
    keys(kGoTo, "4");
    EXPECT_EQ(fields(kGoTo), "00:03:00:04") << "the go-to window follows the spot's move";
}

TEST_F(Windows, ACollapsedWindowReadsNoKeys) {
    project().cursor = kHour;
    open("VX_GoToTimecode");
    ui().input(kGoTo).collapse(kGoTo);
    host.tick();
    // Were these keys read, the 5 would change the frames and Enter would move the cursor and
    // close the window. The checks below rule out all three.
    keys(kGoTo, "5E");
    EXPECT_THAT(moves(), IsEmpty());
    ui().input(kGoTo).expand(kGoTo);
    host.tick(2);
    EXPECT_TRUE(isOpen(kGoTo));
    EXPECT_EQ(fields(kGoTo), "01:00:00:00");
}

TEST_F(Windows, AContextDestroyedUnderTheWindowIsForgottenAndOpensAgain) {
    for (const char* action : {"VX_GoToTimecode", "VX_SpotToTimecode"}) {
        SCOPED_TRACE(action);
        open(action);
        ASSERT_EQ(ui().contexts().size(), 1u);
        ui().destroy(ui().contexts()[0]);
        host.tick(2);
        // The window does not bring its context back by itself; it takes another run of the
        // action.
        EXPECT_THAT(ui().contexts(), IsEmpty());
        open(action);
        EXPECT_EQ(ui().contexts().size(), 1u);
        keys(action == std::string("VX_GoToTimecode") ? kGoTo : kSpot, "X");
    }
}

// Based on SimTest and not on Editing, because ReaImGui has to be marked as missing before the
// test itself loads the plug-in.
class WithoutReaImGui : public sim::SimTest {};

TEST_F(WithoutReaImGui, EachWindowShowsTheBox) {
    sim::imgui::of(host).installed = false;
    unsetenv("USER");
    // Loading succeeds without ReaImGui. The user hears of it when an action is run.
    ASSERT_EQ(host.load(), 1);
    host.tick();
    for (const char* action : {"VX_GoToTimecode", "VX_SpotToTimecode"}) {
        host.messageBoxes.clear();
        host.runAction(action);
        ASSERT_EQ(host.messageBoxes.size(), 1u) << action;
        EXPECT_EQ(host.messageBoxes[0].title, "Vostrel");
        EXPECT_EQ(host.messageBoxes[0].text.rfind("ReaImGui is required", 0), 0u);
    }
    EXPECT_THAT(host.project().undo, IsEmpty());
}

} // namespace
