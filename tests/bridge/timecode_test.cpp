// Timecode conversions: the session arithmetic on its own, and the REAPER-relative
// conversions through the sim's mode-5 time strings.
#include "sim_test.hpp"

#include "inprocess.hpp"
#include "modules/protools/reaper_timecode.hpp"
#include "modules/protools/session_time.hpp"

#include <cmath>
#include <limits>

namespace {

using namespace modules::protools;
using session::PositionFormat;

// Colons and semicolons separate alike, blanks around a piece and a lone underscore between digits
// are passed over, and whatever follows the fourth piece or a point in the frames is dropped. So
// "01:02:03:04:05" and "01:02:03:04.75" both read as 1, 2, 3, 4. Fewer than four pieces, an empty
// piece or one too large for 32 bits makes the whole text invalid.
TEST(ParseTimecodeString, ReadsPiecesAndRejectsWhatIsNotANumber) {
    struct Case {
        const char* text;
        bool valid;
        int h, m, s, f;
    } cases[] = {
        {"01:02:03:04", true, 1, 2, 3, 4},
        {"01;00;00;00", true, 1, 0, 0, 0},
        {"01:00:00;29", true, 1, 0, 0, 29},
        {"01:02:03:04:05", true, 1, 2, 3, 4},
        {"01:02:03:04.75", true, 1, 2, 3, 4},
        {" 01 :\t02: 03 : 04 ", true, 1, 2, 3, 4},
        {"00:75:00:40", true, 0, 75, 0, 40}, // no range is enforced
        {"-1:+2:0:0", true, -1, 2, 0, 0},
        {"1_0:00:00:00", true, 10, 0, 0, 0},
        {"1:2:3", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
        {"0a:00:00:00", false, 0, 0, 0, 0},
        {"00:0b:00:00", false, 0, 0, 0, 0},
        {"00:00:0c:00", false, 0, 0, 0, 0},
        {"00:00:00:", false, 0, 0, 0, 0},
        {"00:00:00:x5", false, 0, 0, 0, 0},
        {"_1:00:00:00", false, 0, 0, 0, 0},
        {"1__0:00:00:00", false, 0, 0, 0, 0},
        {"99999999999:00:00:00", false, 0, 0, 0, 0}, // overflows 32 bits
        {"2147483647:00:00:00", true, 2147483647, 0, 0, 0},
    };
    // The fields are compared for rejected texts too. "1:2:3" has three readable numbers but must
    // come back as four zeros, so a caller never gets a half-filled result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const session::ParsedTimecode tc = session::parseTimecodeString(c.text);
        EXPECT_EQ(tc.valid, c.valid);
        EXPECT_EQ(tc.hours, c.h);
        EXPECT_EQ(tc.minutes, c.m);
        EXPECT_EQ(tc.seconds, c.s);
        EXPECT_EQ(tc.frames, c.f);
    }
}

// The quick reading the row reader tries first: it takes only texts whose position format is
// timecode, and leaves everything else (a blank, a sign, a fourth separator) to the full one.
TEST(ReadPlainTimecode, TakesOnlyThePlainShape) {
    // A piece may have one to nine digits. Nine digits reach at most 999,999,999, which fits a
    // 32-bit int, so no overflow test is needed for this shape. Ten digits are refused even where
    // the value would fit, as with 1234567890. After the frames a point and any run of digits may
    // follow, even an empty one, and it doesn't change the frame number.
    struct Case {
        const char* text;
        bool plain;
        int h, m, s, f;
    } cases[] = {
        {"01:02:03:04", true, 1, 2, 3, 4},
        {"01:00:00:00.00", true, 1, 0, 0, 0},
        {"00:59:58;29.50", true, 0, 59, 58, 29},
        {"01;00;00;29", true, 1, 0, 0, 29},
        {"1:2:3:4", true, 1, 2, 3, 4},
        {"001:00:00:015", true, 1, 0, 0, 15},
        {"123456789:0:0:0", true, 123456789, 0, 0, 0},
        {"01:00:00:00.", true, 1, 0, 0, 0},
        {"1234567890:0:0:0", false, 0, 0, 0, 0},
        {"01:00:00:00.5:3", false, 0, 0, 0, 0}, // four colons: minutes and seconds
        {"01:02:03:04:05", false, 0, 0, 0, 0},
        {"01:00:00:00.0a", false, 0, 0, 0, 0},
        {"01:00:00:00.00.00", false, 0, 0, 0, 0},
        {" 01:00:00:00", false, 0, 0, 0, 0},
        {"01:00:00:00 ", false, 0, 0, 0, 0},
        {"01:00:00", false, 0, 0, 0, 0},
        {"01:00:00:", false, 0, 0, 0, 0},
        {"-1:00:00:00", false, 0, 0, 0, 0},
        {"1_0:00:00:00", false, 0, 0, 0, 0},
        {"0:30.500", false, 0, 0, 0, 0},
        {"1|1|000", false, 0, 0, 0, 0},
        {"12+04", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        session::ParsedTimecode tc;
        // A wrong answer ends the test here, because the field checks below mean something only
        // for a text that was taken.
        ASSERT_EQ(session::readPlainTimecode(c.text, tc), c.plain);
        // What tc holds after a refusal is left open, so callers must not rely on it.
        if (!c.plain) continue;
        EXPECT_TRUE(tc.valid);
        EXPECT_EQ(tc.hours, c.h);
        EXPECT_EQ(tc.minutes, c.m);
        EXPECT_EQ(tc.seconds, c.s);
        EXPECT_EQ(tc.frames, c.f);
    }
}

TEST(TimecodeToSeconds, DropFrameOnlyAtNtscThirty) {
    struct Case {
        int h, m, s, f;
        bool drop;
        double rate, seconds;
    } cases[] = {
        {1, 0, 0, 0, true, 29.97, 3599.9964},
        {0, 10, 0, 0, true, 29.97, 599.9994},
        {0, 1, 0, 2, true, 29.97, 1800 * 1001.0 / 30000.0},
        {1, 0, 0, 0, false, 29.97, 3600.0},
        {0, 0, 1, 15, false, 29.97, 1.0 + 15 / 29.97},
        {1, 0, 0, 0, true, 30.0, 3600.0},
        {0, 0, 0, 12, true, 25.0, 0.48},
        {0, 0, 0, 12, false, 23.976, 12 / 23.976},
        {0, 0, 2, 30, false, 60.0, 2.5},
        {-1, 0, 0, 0, false, 30.0, -3600.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s << ":" << c.f << " @"
                                        << c.rate << (c.drop ? " DF" : ""));
        // The tolerance has to stay well below 0.0006 s, the distance between the drop-frame and
        // the plain reading of ten minutes (599.9994 against 600). A looser one would let the two
        // be confused.
        EXPECT_NEAR(session::timecodeToSeconds(c.h, c.m, c.s, c.f, c.drop, c.rate), c.seconds,
                    1e-4);
    }
}

// INT32_MAX hours are about 7.7e12 seconds, far beyond 32 bits, so the sum has to be formed in a
// wider type. The check for a positive result catches a sum that wrapped round to a negative one.
TEST(TimecodeToSeconds, HugeHoursDoNotOverflow) {
    const double s = session::timecodeToSeconds(INT32_MAX, INT32_MAX, 0, 0, true, 29.97);
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_GT(s, 0.0);
    // Five frames at a rate of zero would be infinite if simply divided; the result has to stay
    // finite.
    EXPECT_TRUE(std::isfinite(session::timecodeToSeconds(1, 0, 0, 5, false, 0.0)));
}

// Bars and beats assume half a second per quarter note and 960 ticks to the quarter. "1|3|480" is
// two beats (1.0 s) plus half a beat (0.25 s), so 1.25 s. A 6/8 bar is six eighths of 0.25 s, so
// "2|1|000" is 1.5 s there and 2.0 s in 4/4. An unreadable number counts as zero while the rest
// still counts, which is why "x:30" gives 30 s. Feet and frames give 0 throughout.
TEST(PositionToSeconds, EveryFormat) {
    SessionInfo fourFour;
    SessionInfo sixEight;
    sixEight.time_signature_numerator = 6;
    sixEight.time_signature_denominator = 8;
    // A zero denominator must not reach a division: the bar still lasts 2.0 s, as in 4/4.
    SessionInfo zeroDenominator;
    zeroDenominator.time_signature_denominator = 0;
    SessionInfo df;
    df.frame_rate = 29.97;
    df.drop_frame = true;
    struct Case {
        const char* text;
        PositionFormat format;
        const SessionInfo* info;
        double seconds;
    } cases[] = {
        {"01:00:00:15", PositionFormat::timecode, &fourFour, 3600.5},
        {"01:00:00;00", PositionFormat::timecode, &df, 3599.9964},
        {"garbage", PositionFormat::timecode, &fourFour, 0.0},
        {"1:30.5", PositionFormat::min_sec, &fourFour, 90.5},
        {"1:30.500", PositionFormat::min_sec, &fourFour, 90.5},
        {"1:30", PositionFormat::min_sec, &fourFour, 90.0},
        {" 2 : 05 .25", PositionFormat::min_sec, &fourFour, 125.25},
        {"130", PositionFormat::min_sec, &fourFour, 0.0},
        {"x:30", PositionFormat::min_sec, &fourFour, 30.0},
        {"1:30.x", PositionFormat::min_sec, &fourFour, 90.0},
        {"1|1|000", PositionFormat::bars_beats, &fourFour, 0.0},
        {"2|1|000", PositionFormat::bars_beats, &fourFour, 2.0},
        {"1|3|480", PositionFormat::bars_beats, &fourFour, 1.25},
        {" 3 | 2 | 0 ", PositionFormat::bars_beats, &fourFour, 4.5},
        {"2|1|000", PositionFormat::bars_beats, &sixEight, 1.5},
        {"2|1", PositionFormat::bars_beats, &fourFour, 2.0},
        {"2", PositionFormat::bars_beats, &fourFour, 1.5}, // beats read as 0
        {"2|1|0", PositionFormat::bars_beats, &zeroDenominator, 2.0},
        {"48000", PositionFormat::samples, &fourFour, 1.0},
        {" 24000 ", PositionFormat::samples, &fourFour, 0.5},
        {"lots", PositionFormat::samples, &fourFour, 0.0},
        {"12+04", PositionFormat::feet_frames, &fourFour, 0.0},
        {"", PositionFormat::none, &fourFour, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(session::positionToSeconds(c.text, c.format, *c.info), c.seconds, 1e-4);
    }
}

// The tests above lean on these defaults. "48000" samples make 1.0 s, and frame 15 makes half a
// second, only because an untouched record says 48000 Hz and 30 fps.
TEST(SessionInfo, DefaultRecord) {
    const SessionInfo info;
    EXPECT_EQ(info.frame_rate, 30.0);
    EXPECT_EQ(info.start_timecode, "01:00:00:00");
    EXPECT_EQ(info.sample_rate, 48000.0);
    EXPECT_EQ(info.time_signature_numerator, 4);
    EXPECT_EQ(info.time_signature_denominator, 4);
    EXPECT_FALSE(info.drop_frame);
}

// REAPER-relative conversions, through the sim's time strings.
class ReaperTimecode : public sim::SimTest {
  protected:
    // The conversions call REAPER functions, so the sim has to be bound before a test body runs. A
    // failed ASSERT here makes gtest skip the body.
    void SetUp() override {
        ASSERT_TRUE(sim::bindInProcess(host));
    }
    // The text is copied into a string before buf goes out of scope.
    std::string toTc(double pos) {
        char buf[utilities::kTimecodeBufferSize];
        return std::string(utilities::reaperPosToTimecode(buf, pos));
    }
};

// The digits after the point are a whole number of hundredths, not a decimal fraction. ".5" is
// five hundredths (0.05 of a frame), ".50" is half a frame and ".150" is one and a half. A minus
// sign takes time off, and text that is no number adds nothing.
TEST_F(ReaperTimecode, SubFramesAddHundredthsOfAFrame) {
    const double frame = 1.0 / 30.0;
    struct Case {
        const char* text;
        double pos;
    } cases[] = {
        {"01:00:00:00", 3600.0},
        {"01:00:00:00.50", 3600.0 + 0.5 * frame},
        {"01:00:00:00.", 3600.0},
        {"01:00:00:00.5", 3600.0 + 0.05 * frame},
        {"01:00:00:00.150", 3600.0 + 1.5 * frame},
        {"01:00:00:10.-50", 3600.0 + 10 * frame - 0.5 * frame},
        {"00:00:01:00.xx", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(utilities::timecodeToReaperPos(c.text), c.pos, 1e-9);
    }
}

TEST_F(ReaperTimecode, PositionsBetweenFramesGetAPointAndHundredths) {
    for (double fps : {23.976, 24.0, 25.0, 29.97, 30.0, 50.0, 59.94, 60.0}) {
        for (bool drop : {false, true}) {
            host.setFrameRate(fps, drop);
            SCOPED_TRACE(testing::Message() << fps << (drop ? " DF" : ""));
            // a frame in the second hour
            char plain[utilities::kTimecodeBufferSize];
            // The position is turned back into text to get the reference, since the host may write
            // the same frame differently in drop-frame mode.
            const double onFrame = utilities::timecodeToReaperPos("01:02:03:04");
            const std::string text(utilities::reaperPosToTimecode(plain, onFrame));
            EXPECT_EQ(text.find('.'), std::string::npos) << text;
            EXPECT_NEAR(utilities::timecodeToReaperPos(text.c_str()), onFrame, 1e-9);
            // The frame length is asked of the host, so it follows the rate and the drop setting
            // just made.
            const double frame = reaper::parse_timestr_len("00:00:00:01", 0.0, 5);
            EXPECT_EQ(toTc(onFrame + 0.25 * frame), text + ".25");
            // Hundredths are written without a leading zero. ".5" therefore means 0.05 of a frame,
            // which is how the reader takes it.
            EXPECT_EQ(toTc(onFrame + 0.05 * frame), text + ".5");
            EXPECT_EQ(toTc(onFrame + 0.005 * frame), text); // below a hundredth
            // and the text round-trips to within a hundredth of a frame
            const double between = onFrame + 0.42 * frame;
            EXPECT_NEAR(utilities::timecodeToReaperPos(toTc(between).c_str()), between,
                        0.0101 * frame);
        }
    }
}

TEST_F(ReaperTimecode, NegativeAndLargeTimes) {
    const double frame = 1.0 / 30.0;
    EXPECT_EQ(toTc(-12.5), "-00:00:12:15");
    EXPECT_EQ(utilities::timecodeToReaperPos("-00:00:12:15"), -12.5);
    // Before zero REAPER's text lies after the position: no sub-frames, within a frame.
    EXPECT_EQ(toTc(-0.01), "-00:00:00:00");
    // Three days and some 2,777 hours: the hours must run on past 24 without wrapping.
    for (double pos : {86400.0 * 3 + 0.123, 1e7 + 0.5 * frame}) {
        SCOPED_TRACE(pos);
        const std::string tc = toTc(pos);
        EXPECT_NEAR(utilities::timecodeToReaperPos(tc.c_str()), pos, 0.0101 * frame) << tc;
    }
}

TEST_F(ReaperTimecode, FollowsTheProjectOffset) {
    host.timecode.offset = 3600.0; // project starts at 01:00:00:00
    EXPECT_EQ(toTc(0.0), "01:00:00:00");
    // The offset is added when writing and taken off when reading: 3601 s of timecode less 3600 s
    // is position 1.0.
    EXPECT_NEAR(utilities::timecodeToReaperPos("01:00:01:00"), 1.0, 1e-12);
}

// The return value alone can't tell unreadable text from a genuine zero.
TEST_F(ReaperTimecode, UnreadableTextIsTheHostsZero) {
    EXPECT_EQ(utilities::timecodeToReaperPos("not a time"), 0.0);
    EXPECT_EQ(utilities::timecodeToReaperPos(""), 0.0);
}

} // namespace
