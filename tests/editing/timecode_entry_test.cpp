// The timecode windows' editor: key sequences into the four fields, following the edit cursor,
// and the move that Enter makes, through the host's mode-5 time strings (host table pointed
// at the sim).
#include "inprocess.hpp"
#include "modules/timecode.hpp"
#include "project.hpp"
#include "sim_test.hpp"

#include <cmath>
#include <cstring>
#include <gmock/gmock.h>
#include <limits>
#include <string>
#include <vector>

namespace tc = modules::timecode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Entry : public sim::SimTest {
  protected:
    tc::TimecodeEntry e;
    double curpos = 0.0;
    bool open = true;

    void SetUp() override {
        ASSERT_TRUE(sim::bindInProcess(host));
    }
    // What a window does when it opens, with the edit cursor at cursor.
    void openAt(double cursor) {
        host.project().cursor = cursor;
        curpos = -1.0;
        tc::openEntry(e, curpos);
        ASSERT_EQ(curpos, cursor);
        open = true;
        host.calls.clear();
        host.commandRuns.clear();
    }
    // Frames of keys, one character each: digits, '<' '>' arrows, 'T' Tab, 'B' Backspace,
    // 'D' double click, 'E' Enter, 'X' Escape; "[...]" presses its keys in one frame. Each
    // frame first follows the cursor, as the window does; nothing runs after the window closed.
    void keys(const std::string& script, bool spot = false) {
        for (size_t i = 0; i < script.size() && open; ++i) {
            tc::Keys k;
            if (script[i] == '[') {
                for (++i; i < script.size() && script[i] != ']'; ++i)
                    press(k, script[i]);
            } else {
                press(k, script[i]);
            }
            tc::followCursor(e, curpos);
            open = tc::applyKeys(e, k, spot);
            ASSERT_TRUE(tc::isValid(e)) << "after frame " << i << " of " << script;
        }
    }
    static void press(tc::Keys& k, char c) {
        switch (c) {
        case '<':
            k.left = true;
            break;
        case '>':
            k.right = true;
            break;
        case 'T':
            k.tab = true;
            break;
        case 'B':
            k.backspace = true;
            break;
        case 'D':
            k.doubleClick = true;
            break;
        case 'E':
            k.enter = true;
            break;
        case 'X':
            k.escape = true;
            break;
        default:
            ASSERT_TRUE(c >= '0' && c <= '9') << "no key " << c;
            k.digit[c - '0'] = true;
        }
    }
    // The positions the plug-in passed to SetEditCurPos.
    std::vector<double> moves() const {
        std::vector<double> out;
        for (const auto& c : host.calls)
            if (c.name == "SetEditCurPos") out.push_back(std::stod(c.args));
        return out;
    }
    std::string typed() const {
        std::string d;
        for (const char c : e.digits)
            d += c ? c : '.';
        return d;
    }
};

constexpr double kHour = 3600.0;
// 02:15:10:05 at 30 fps.
constexpr double kCursor = 2 * kHour + 15 * 60 + 10 + 5 / 30.0;

TEST_F(Entry, OpensOnTheCursorsTimecodeWithNoFieldSelected) {
    openAt(kHour);
    EXPECT_STREQ(e.text, "01:00:00:00");
    EXPECT_EQ(e.field, 0);
    EXPECT_EQ(typed(), "........");
}

TEST_F(Entry, KeySequencesGiveTheseFields) {
    struct {
        double cursor;
        const char* keys;
        const char* text;
        int field;
        const char* digits; // '.' = not typed
    } cases[] = {
        // The whole timecode fills from the right; the ninth digit drops the first.
        {kHour, "123", "01:00:01:23", 0, ".....123"},
        {0, "12345678", "12:34:56:78", 0, "12345678"},
        {0, "123456789", "23:45:67:89", 0, "23456789"},
        // A selected field takes two digits of its own.
        {kHour, ">>53", "01:53:00:00", 2, "..53...."},
        {kHour, ">>5", "01:05:00:00", 2, "...5...."},
        {0, ">>>>987", "00:00:00:87", 4, "......87"},
        {0, ">1234", "34:00:00:00", 1, "34......"},
        // Right from the frames field returns to no field and forgets the digits; the text
        // keeps what they wrote.
        {0, ">>>>9>", "00:00:00:09", 0, "........"},
        {0, ">>>>9>1", "00:00:00:01", 0, ".......1"},
        {0, "TTTTT", "00:00:00:00", 0, "........"},
        {0, "TT", "00:00:00:00", 2, "........"},
        // Left from no field goes to the frames and keeps the digits; left into no field
        // forgets them.
        {0, "<", "00:00:00:00", 4, "........"},
        {0, "1<2", "00:00:00:12", 4, "......12"},
        {0, ">7<", "07:00:00:00", 0, "........"},
        {0, ">7<2", "07:00:00:02", 0, ".......2"},
        {0, "<<<<<", "00:00:00:00", 0, "........"},
        {0, "<<<<<<", "00:00:00:00", 4, "........"},
        // A double click selects no field and keeps the digits, which then shift as one row.
        {0, ">>5D", "00:05:00:00", 0, "...5...."},
        {0, ">>5D1", "00:55:00:01", 0, "..5....1"},
        // Backspace with no field: the cursor's hours, the rest zero; in a field only the
        // digits go.
        {kCursor, "", "02:15:10:05", 0, "........"},
        {kCursor, "B", "02:00:00:00", 0, "........"},
        {kCursor, "99B", "02:00:00:00", 0, "........"},
        {kCursor, ">>7B", "02:17:10:05", 2, "........"},
        {kCursor, ">>7B3", "02:13:10:05", 2, "...3...."},
        // Several keys in one frame: the digits in ascending order, the fields before them,
        // Backspace last.
        {0, "[31]", "00:00:00:13", 0, "......13"},
        {0, "[>5]", "05:00:00:00", 1, ".5......"},
        {0, "[<>]", "00:00:00:00", 0, "........"},
        {0, "[T>]", "00:00:00:00", 2, "........"},
        {kCursor, "[9B]", "02:00:00:00", 0, "........"},
        {0, "12[D3]", "00:00:01:23", 0, ".....123"},
        // Escape closes; nothing after it runs.
        {0, "1X2", "00:00:00:01", 0, ".......1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        openAt(c.cursor);
        keys(c.keys);
        EXPECT_STREQ(e.text, c.text);
        EXPECT_EQ(e.field, c.field);
        EXPECT_EQ(typed(), c.digits);
        EXPECT_THAT(moves(), IsEmpty());
    }
}

TEST_F(Entry, EscapeClosesWithoutMovingTheCursor) {
    openAt(kCursor);
    keys("12X");
    EXPECT_FALSE(open);
    EXPECT_THAT(moves(), IsEmpty());
    EXPECT_EQ(host.project().cursor, kCursor);
}

TEST_F(Entry, EnterMovesTheCursorToTheTypedTimecodeAndCloses) {
    struct {
        double cursor;
        const char* keys;
        double want;
    } cases[] = {
        {kHour, "123E", kHour + 1 + 23 / 30.0},
        {0, ">>>>29E", 29 / 30.0},
        {0, ">>>>30E", 1.0},                                     // the host reads 30 frames as 1 s
        {0, "99999999E", 99 * kHour + 99 * 60 + 99 + 99 / 30.0}, // every field its largest
        {kCursor, "E", kCursor},                                 // unchanged: where it already is
        {kCursor, "BE", 2 * kHour},
        {0, "1[E2]", 1 / 30.0}, // Enter reads the text before the frame's digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        openAt(c.cursor);
        keys(c.keys);
        EXPECT_FALSE(open);
        ASSERT_EQ(moves().size(), 1u);
        EXPECT_NEAR(moves()[0], c.want, 1e-9);
        EXPECT_NEAR(host.project().cursor, c.want, 1e-9);
        EXPECT_THAT(host.commandRuns, IsEmpty()) << "the go-to window spots nothing";
        EXPECT_THAT(host.project().undo, IsEmpty());
    }
}

TEST_F(Entry, EnterInTheSpotWindowMovesTheSelectedItemsAfterTheCursor) {
    sim::Track& t = host.project().addTrack();
    sim::Item& item = t.addItem(1.0, 2.0);
    host.project().select(item.selected, true);
    openAt(kHour);
    keys("115E", true);
    ASSERT_EQ(host.commandRuns.size(), 1u);
    const sim::CommandRun& r = host.commandRuns[0];
    EXPECT_EQ(r.command, 41205);
    EXPECT_EQ(r.flag, 0);
    EXPECT_NEAR(r.cursor, kHour + 1 + 15 / 30.0, 1e-9) << "the cursor moved first";
    ASSERT_EQ(r.selectedItems.size(), 1u);
    EXPECT_EQ(r.selectedItems[0].item, item.handle());
    EXPECT_EQ(r.undoDepth, 0) << "the command makes its own undo point";
    EXPECT_THAT(host.project().undo, IsEmpty());
    EXPECT_FALSE(open);
}

TEST_F(Entry, FollowsTheCursorAndDropsTheDigitsWhenItMoves) {
    openAt(0);
    keys("12");
    EXPECT_STREQ(e.text, "00:00:00:12");
    host.project().cursor = 5.0;
    keys("3");
    EXPECT_STREQ(e.text, "00:00:05:03");
    EXPECT_EQ(typed(), ".......3");
    host.project().cursor = 5.0; // the same position again is no move
    keys("4");
    EXPECT_STREQ(e.text, "00:00:05:34");
}

TEST_F(Entry, FollowsTheFrameRateAndDropFrameOfTheHostsTimecode) {
    struct {
        double fps;
        bool drop;
        double cursor;
        const char* shown;
        const char* keys;
        double want;
    } cases[] = {
        {25, false, 1.5, "00:00:01:12", "E", 1.48},
        {25, false, 0, "00:00:00:00", "124E", 1 + 24 / 25.0},
        {24, false, 0, "00:00:00:00", "1023E", 10 + 23 / 24.0},
        {30, false, 59.999, "00:00:59:29", "E", 59 + 29 / 30.0},
        // 29.97 non-drop: a second of 30 frame labels lasts 1.001 s.
        {29.97, false, 0, "00:00:00:00", "10000E", 1800 * 1.001 / 30},
        // Drop frame skips the labels 00 and 01 of every minute but each tenth.
        {29.97, true, 0, "00:00:00:00", "10002E", 1800 * 1.001 / 30},
        {29.97, true, 0, "00:00:00:00", "100000E", 17982 * 1.001 / 30},
        {29.97, true, 1800 * 1.001 / 30, "00:01:00:02", "E", 1800 * 1.001 / 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + (c.drop ? " drop " : " ") + c.keys);
        host.setFrameRate(c.fps, c.drop);
        openAt(c.cursor);
        EXPECT_STREQ(e.text, c.shown);
        keys(c.keys);
        ASSERT_EQ(moves().size(), 1u);
        EXPECT_NEAR(moves()[0], c.want, 1e-9);
    }
}

TEST_F(Entry, AProjectOffsetShowsAndReadsBackAndNeverMovesBeforeTheStart) {
    host.timecode.offset = kHour;
    openAt(0);
    EXPECT_STREQ(e.text, "01:00:00:00");
    keys("E");
    EXPECT_THAT(moves(), ElementsAre(0.0));

    openAt(10);
    keys(">00E"); // 00:00:10:00 is an hour before the project start
    EXPECT_THAT(moves(), ElementsAre(0.0));
}

TEST_F(Entry, ACursorTextThatDoesNotFitTheFieldsShowsZeros) {
    struct {
        double offset, cursor;
    } cases[] = {
        {-10, 0},         // "-00:00:10:00": a sign
        {0, 100 * kHour}, // "100:00:00:00": three-digit hours
        {0, 1e300},
        {0, std::numeric_limits<double>::infinity()},
        {0, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        host.timecode.offset = c.offset;
        tc::reset(e);
        std::memcpy(e.text, "12:34:56:12", 12);
        tc::setTextFromPosition(e, c.cursor);
        EXPECT_STREQ(e.text, "00:00:00:00");
        EXPECT_TRUE(tc::isValid(e));
    }
}

double nanReading(const char*, int) {
    return std::numeric_limits<double>::quiet_NaN();
}
double infiniteReading(const char*, int) {
    return -std::numeric_limits<double>::infinity();
}

TEST_F(Entry, AReadingThatIsNotFiniteMovesNothingAndSpotsNothing) {
    for (auto* reading : {&nanReading, &infiniteReading}) {
        host.impls["parse_timestr_pos"] = reinterpret_cast<void*>(reading);
        ASSERT_TRUE(sim::bindInProcess(host));
        openAt(kHour);
        keys("5E", true);
        EXPECT_FALSE(open);
        EXPECT_THAT(moves(), IsEmpty());
        EXPECT_THAT(host.commandRuns, IsEmpty());
        EXPECT_EQ(host.project().cursor, kHour);
    }
}

TEST_F(Entry, FieldButtonsSelectAndDeselect) {
    openAt(0);
    keys("12");
    tc::clickField(e, 3); // another field: selected, the digits stay
    EXPECT_EQ(e.field, 3);
    EXPECT_EQ(typed(), "......12");
    tc::clickField(e, 3); // the selected one: no field, the digits forgotten
    EXPECT_EQ(e.field, 0);
    EXPECT_EQ(typed(), "........");
    EXPECT_STREQ(e.text, "00:00:00:12");
}

TEST_F(Entry, OnlyTheFourFieldShapeFits) {
    for (const char* t : {"00:00:00:00", "99:59:59:29", "01:00:00;00", "01;00;00;00"})
        EXPECT_TRUE(tc::fitsFields(t)) << t;
    for (const char* t : {"", "0:00:00:00", "-0:00:00:00", "100:00:00:0", "00:00:00:0",
                          "00:00:00:000", "0a:00:00:00", "00.00:00:00", "00:00:00:00 "})
        EXPECT_FALSE(tc::fitsFields(t)) << t;
}

} // namespace
