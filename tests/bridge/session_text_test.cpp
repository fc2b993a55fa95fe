// The session-info text: header values, track blocks, edit-list rows, fades, the media file
// map and the join onto listed tracks. Fade lengths go through REAPER's time strings, so the
// host table points at the sim.
#include "sim_test.hpp"

#include "inprocess.hpp"
#include "modules/protools/reaper_timecode.hpp"
#include "modules/protools/session_text.hpp"
#include "modules/protools/session_time.hpp"
#include "support.hpp"

#include <gmock/gmock.h>

namespace {

using namespace modules::protools;
using modules::protools::import_::MediaFileMap;
using types::Item;
using types::Track;

// The result is a string of its own, so callers keep it in a named local. Handing the call
// straight to parse would leave the session pointing into a temporary that is gone by the next
// statement.
std::string readFixture(const std::string& name) {
    return bridgetest::readFile(sim::fixturePath(name));
}

// Binds the sim as the host before each test and gives the tests one arena to parse into.
// Sessions, file maps and track lists are locals of the test bodies, so they are gone before the
// fixture and its arena are.
class SessionText : public sim::SimTest {
  protected:
    // A monotonic resource hands memory back only when it is destroyed, so repeated parses in a
    // case loop just add to it for the length of one test.
    std::pmr::monotonic_buffer_resource arena;
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on to compute
        // fade lengths without a bound host.
        ASSERT_TRUE(sim::bindInProcess(host));
    }
    // Parses any text, whole or partial. The result depends on two lifetimes: that of the text
    // passed in and that of the arena.
    session::ParsedSession parse(std::string_view text) {
        return session::parseSessionText(text, &arena);
    }
    // The parse keeps slices of its text, so the text must outlive what it returns.
    SessionInfo header(std::string_view lines) {
        // The rest of the parsed session dies with this statement and only the header values leave
        // it. The rows of HeaderValues are string literals, so the start timecode still has its
        // text afterwards.
        return parse(lines).info;
    }
};

// Each row sets one value and expects the defaults for the rest: 30 fps non-drop, 48000 Hz, 4/4
// and a start of one hour. A value that can't be read, such as a rate of -5 or "6 / 8" with
// blanks, leaves the default, but an empty start timecode stays empty. "Non-Drop Frame" contains
// the words "Drop Frame", so finding those alone must not set the flag. A SAMPLE RATE line after
// the first TRACK NAME no longer counts as header.
TEST_F(SessionText, HeaderValues) {
    struct Case {
        const char* text;
        double rate, sampleRate;
        bool drop;
        int num, den;
        const char* start;
    } cases[] = {
        {"TIMECODE FORMAT:\t29.97 Drop Frame\n", 29.97, 48000, true, 4, 4, "01:00:00:00"},
        {"TIMECODE FORMAT:\t29.97 Non-Drop Frame\n", 29.97, 48000, false, 4, 4, "01:00:00:00"},
        {"TIMECODE FORMAT:\t25 Frame\n", 25, 48000, false, 4, 4, "01:00:00:00"},
        {"TIMECODE FORMAT:\tFrame 25 fps\n", 30, 48000, false, 4, 4, "01:00:00:00"},
        {"SAMPLE RATE:\t96000.000000\n", 30, 96000, false, 4, 4, "01:00:00:00"},
        {"sample rate:\t96000.000000\n", 30, 48000, false, 4, 4, "01:00:00:00"}, // value empty
        {"SAMPLE RATE:\t-5\n", 30, 48000, false, 4, 4, "01:00:00:00"},
        {"TIME SIGNATURE:\t6/8\n", 30, 48000, false, 6, 8, "01:00:00:00"},
        {"TIME SIGNATURE:\t6 / 8\n", 30, 48000, false, 4, 4, "01:00:00:00"},
        {"TIME SIGNATURE:\t6/8\nTIMECODE TIME SIGNATURE: 7\n", 30, 48000, false, 6, 8,
         "01:00:00:00"},
        {"TIMECODE TIME SIGNATURE:\t3/4\n", 30, 48000, false, 3, 4, "01:00:00:00"},
        {"SESSION START TIMECODE:\t00:59:58:00\r\n", 30, 48000, false, 4, 4, "00:59:58:00"},
        {"SESSION START TIMECODE:\t\n", 30, 48000, false, 4, 4, ""},
        {"TRACK NAME:\tA\nSAMPLE RATE:\t44100\n", 30, 48000, false, 4, 4, "01:00:00:00"},
    };
    for (const Case& c : cases) {
        // The header text itself names the failing row, since the checks below are the same for
        // each one.
        SCOPED_TRACE(c.text);
        const SessionInfo info = header(c.text);
        EXPECT_DOUBLE_EQ(info.frame_rate, c.rate);
        EXPECT_DOUBLE_EQ(info.sample_rate, c.sampleRate);
        EXPECT_EQ(info.drop_frame, c.drop);
        EXPECT_EQ(info.time_signature_numerator, c.num);
        EXPECT_EQ(info.time_signature_denominator, c.den);
        EXPECT_EQ(info.start_timecode, c.start);
    }
}

TEST_F(SessionText, FixtureSession) {
    // This has to come before the parse, which works out the fade lengths through the host. The
    // crossfade from 3:20 to 4:05 is 4.2 - 3.8 = 0.4 s at 25 fps, but at 30 fps it would come out
    // as 0.5 s.
    host.setFrameRate(25, false);
    const std::string text = readFixture("sessions/basic.txt");
    const session::ParsedSession s = parse(text);
    EXPECT_EQ(s.info.frame_rate, 25.0);
    EXPECT_FALSE(s.info.drop_frame);
    // Five blocks for four names: the parse keeps both "Footsteps" blocks in text order and leaves
    // the choice between them to the join.
    ASSERT_EQ(s.tracks.size(), 5u);
    EXPECT_EQ(s.tracks[0].name, "Dialog");
    EXPECT_EQ(s.tracks[1].name, "Music");
    EXPECT_EQ(s.tracks[2].name, "FX Folder");
    EXPECT_EQ(s.tracks[3].name, "Footsteps");
    EXPECT_EQ(s.tracks[4].name, "Footsteps");

    // plug-ins: parentheses cut, empty pieces dropped
    EXPECT_THAT(s.tracks[0].plugins, testing::ElementsAre("EQ3 7-Band", "Channel Strip (mono)"));
    EXPECT_TRUE(s.tracks[1].plugins.empty());
    EXPECT_TRUE(s.tracks[2].plugins.empty());
    EXPECT_TRUE(s.tracks[2].items.empty());

    // dialog: fade-in, crossfade and fade-out rows became fades
    const auto& dialog = s.tracks[0].items;
    ASSERT_EQ(dialog.size(), 2u);
    const Item& d1 = dialog[0];
    const Item& d2 = dialog[1];
    EXPECT_EQ(d1.name, "Dialog_01");
    EXPECT_EQ(d1.start_timecode, "01:00:00:00.00"); // taken over from the fade-in row
    EXPECT_DOUBLE_EQ(*d1.position, 0.0);
    EXPECT_NEAR(*d1.fade_in_length, 0.4, 1e-9);
    // Shape 0 marks a plain fade-in or fade-out and shape 2 a crossfade, on both clips that the
    // crossfade touches.
    EXPECT_EQ(*d1.fade_in_shape, 0);
    // One crossfade row feeds two clips: its end becomes the end of the first, its start the start
    // of the second, and its 0.4 s the fade-out of one and the fade-in of the other. The first
    // clip's end now reads 4.2 s while its length stays 3.6, so position plus length doesn't give
    // the end timecode here.
    EXPECT_EQ(d1.end_timecode, "01:00:04:05.00"); // the crossfade's end
    EXPECT_NEAR(*d1.fade_out_length, 0.4, 1e-9);
    EXPECT_EQ(*d1.fade_out_shape, 2);
    EXPECT_NEAR(*d1.length, 3.6, 1e-9); // length itself unchanged
    EXPECT_EQ(d2.start_timecode, "01:00:03:20.00");
    // 3 seconds and 20 frames at 25 fps are 3.8 s, counted from a session start of 01:00:00:00.
    EXPECT_NEAR(*d2.position, 3.8, 1e-9);
    EXPECT_EQ(*d2.fade_in_shape, 2);
    EXPECT_EQ(d2.end_timecode, "01:00:08:00.00");
    EXPECT_NEAR(*d2.fade_out_length, 0.4, 1e-9);
    EXPECT_EQ(*d2.fade_out_shape, 0);
    EXPECT_TRUE(*d2.muted);
    EXPECT_FALSE(*d1.muted);
    EXPECT_EQ(*d2.event, 4);

    // stereo: two channel rows sharing event 1
    ASSERT_EQ(s.tracks[1].items.size(), 2u);
    EXPECT_EQ(*s.tracks[1].items[0].event, 1);
    EXPECT_EQ(*s.tracks[1].items[1].event, 1);
    EXPECT_NEAR(*s.tracks[1].items[0].position, 2.0, 1e-9);
    EXPECT_NEAR(*s.tracks[1].items[0].length, 10.0, 1e-9);

    // the marker rows after the last track are no clips
    ASSERT_EQ(s.tracks[4].items.size(), 1u);
    EXPECT_EQ(s.tracks[4].items[0].name, "Steps_03");
}

TEST_F(SessionText, DropFrameSession) {
    const std::string text = readFixture("sessions/drop_frame.txt");
    const session::ParsedSession s = parse(text);
    EXPECT_TRUE(s.info.drop_frame);
    EXPECT_DOUBLE_EQ(s.info.frame_rate, 29.97);
    // The semicolon before the frames is kept as written; the start timecode is stored as text and
    // not rewritten in a common form.
    EXPECT_EQ(s.info.start_timecode, "00:59:58;00");
    ASSERT_EQ(s.tracks.size(), 1u);
    const auto& items = s.tracks[0].items;
    ASSERT_EQ(items.size(), 2u);
    // counted in drop-frame frames from the session start: 00:59:58;00 to 01:00:00;02 is
    // 62 frames (frames 0 and 1 of minute 60 are skipped), 01:00:59;29 to 01:01:00;02 is 1
    const double frame = 1001.0 / 30000.0;
    // The exact frame length of 1001/30000 s matters. Using 1/29.97 instead would put the second
    // clip about 0.00006 s off after 1859 frames, far outside the tolerance of 1e-9.
    EXPECT_NEAR(*items[0].position, 0.0, 1e-9);
    // Two seconds of 30 frame numbers each make 60, and frames 0 and 1 before ;02 make 62.
    // Drop-frame counting leaves those two numbers in place in minutes divisible by ten, and 01:00
    // is one.
    EXPECT_NEAR(*items[0].length, 62 * frame, 1e-9);
    // Minute 01 does drop its first two numbers, so ;29 is followed directly by ;02 and the clip
    // is one frame long.
    EXPECT_NEAR(*items[1].length, 1 * frame, 1e-9);
    EXPECT_NEAR(*items[1].position, (61 * 30 + 29) * frame, 1e-9); // 61 s and 29 frames on
}

TEST_F(SessionText, RowFieldsAndFormats) {
    // No session header stands above it, so the rows are read with the defaults: 30 fps, 48000 Hz,
    // 4/4 and a start of one hour.
    const std::string head =
        "TRACK NAME:\tT\nCHANNEL \tEVENT \tCLIP NAME \tSTART \tEND \tDUR \tSTATE\n";
    // The time format decides how a position is counted. Timecode and minutes:seconds are taken
    // from the session start, so 0:30.500 gives 30.5 - 3600, while 48000 samples give 1.0 with
    // nothing subtracted. Two bars of 4/4 give 4.0 s, half a second a beat. Times in other forms
    // or empty give 0 and the row is still kept. A row needs seven fields and a channel number
    // right at its start, and only the exact word "Muted" mutes.
    struct Case {
        const char* row;
        bool kept;
        const char* name;
        double position, length;
        bool hasTimecodes;
        bool muted;
    } cases[] = {
        {"1\t1\tA\t01:00:01:00\t01:00:02:15\t0\tUnmuted", true, "A", 1.0, 1.5, true, false},
        {"1\t1\tA\t0:30.500\t1:00.000\t0\tMuted", true, "A", 30.5 - 3600, 29.5, false, true},
        {"1\t1\tA\t48000\t96000\t0\tmuted", true, "A", 1.0, 1.0, false, false},
        {"1\t1\tA\t1|1|000\t3|1|000\t0\tUnmuted", true, "A", 0.0, 4.0, false, false},
        {"1\t1\tA\t12+04\t13+00\t0\tMu", true, "A", 0.0, 0.0, false, false},
        {"1\t1\tA\t\t\t0\tMuted", true, "A", 0.0, 0.0, false, true},
        {"1\t1\tA\t01:00:01:00\t01:00:02:00\t0", false, "", 0, 0, false, false}, // 6 fields
        {" 1\t1\tA\t01:00:01:00\t01:00:02:00\t0\tUnmuted", false, "", 0, 0, false, false},
        {"\t1\tA\t01:00:01:00\t01:00:02:00\t0\tUnmuted", false, "", 0, 0, false, false},
        {"1\t1\t B \t01:00:01:00\t01:00:02:00\t0\tMuted\textra", true, "B", 1.0, 1.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string text = head + c.row + "\n";
        const session::ParsedSession s = parse(text);
        ASSERT_EQ(s.tracks.size(), 1u);
        ASSERT_EQ(s.tracks[0].items.size(), c.kept ? 1u : 0u);
        // A dropped row leaves no item to look at, so the checks below would index an empty list.
        if (!c.kept) continue;
        const Item& it = s.tracks[0].items[0];
        EXPECT_EQ(it.name, c.name);
        EXPECT_NEAR(*it.position, c.position, 1e-9);
        EXPECT_NEAR(*it.length, c.length, 1e-9);
        // Only hours:minutes:seconds:frames times are stored as timecodes; the other formats leave
        // nothing but seconds. The fade handling relies on that difference when it measures a fade
        // row.
        EXPECT_EQ(it.start_timecode.has_value(), c.hasTimecodes);
        EXPECT_EQ(*it.muted, c.muted);
    }
}

// Exports made with user timestamps carry a TIMESTAMP column before STATE; each edit list's
// header says where STATE stands, the last header field standing in when none is named so.
TEST_F(SessionText, StateColumnFollowsTheHeader) {
    const std::string seven = "CHANNEL\tEVENT\tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tSTATE\n";
    const std::string eight =
        "CHANNEL \tEVENT   \tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tTIMESTAMP  \tSTATE   \n";
    // No field here is called STATE, so the eighth and last one, STATUS, is read in its place.
    const std::string unnamed = "CHANNEL\tEVENT\tCLIP NAME\tSTART\tEND\tDUR\tSTAMP\tSTATUS\n";
    // The first six fields, shared by nearly all rows; each case adds what follows the duration.
    // Seven fields are enough to keep a row even under an eight-field header, and a missing or
    // empty STATE then reads as not muted.
    const std::string tc = "1\t1\tA\t01:00:01:00\t01:00:02:00\t00:00:01:00";
    struct Case {
        std::string header, row;
        bool kept, muted;
    } cases[] = {
        {seven, tc + "\tMuted", true, true},
        {seven, tc + "\tUnmuted", true, false},
        {eight, tc + "\t00:00:00:00\tMuted", true, true},
        {eight, tc + "\t\tMuted", true, true},
        {eight, tc + "\t   \tMuted\r", true, true},
        {eight, tc + "\t01:00:00:00\tUnmuted", true, false},
        {eight, tc + "\tMuted\t", true, false}, // the 7th field is the timestamp here
        {eight, tc + "\tMuted", true, false},   // no STATE field at all
        {"CHANNEL\tEVENT\tCLIP NAME\tSTART\tEND\tDUR\tSTATE\tTIMESTAMP\n", tc + "\tMuted\t", true,
         true},
        {unnamed, tc + "\t00:00:00:00\tMuted", true, true},
        {unnamed, tc + "\tMuted", true, false},
        {eight, "1\t1\tA\t01:00:01:00\t01:00:02:00\tMuted", false, false}, // 6 fields
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header + c.row);
        const std::string text = "TRACK NAME:\tT\n" + c.header + c.row + "\n";
        const session::ParsedSession s = parse(text);
        ASSERT_EQ(s.tracks.size(), 1u);
        ASSERT_EQ(s.tracks[0].items.size(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        const Item& it = s.tracks[0].items[0];
        EXPECT_EQ(*it.muted, c.muted);
        EXPECT_EQ(it.name, "A");
        // Position and length must come out the same whether or not a timestamp column stands in
        // the row, so only the place of STATE may move with the header.
        EXPECT_NEAR(*it.position, 1.0, 1e-9);
        EXPECT_NEAR(*it.length, 1.0, 1e-9);
    }

    // each edit list is read by its own header
    const std::string two = "TRACK NAME:\tA\n" + eight + tc + "\t\tMuted\n\n" + "TRACK NAME:\tB\n" +
                            seven + tc + "\tMuted\n";
    // The eight-field list comes first on purpose: if its STATE place carried over to track B, the
    // seven-field row there would have no such field and would read as unmuted.
    const session::ParsedSession s = parse(two);
    ASSERT_EQ(s.tracks.size(), 2u);
    ASSERT_EQ(s.tracks[0].items.size(), 1u);
    ASSERT_EQ(s.tracks[1].items.size(), 1u);
    EXPECT_TRUE(*s.tracks[0].items[0].muted);
    EXPECT_TRUE(*s.tracks[1].items[0].muted);
}

TEST_F(SessionText, UserTimestampsSession) {
    host.setFrameRate(25, false);
    const std::string text = readFixture("sessions/user_timestamps.txt");
    const session::ParsedSession s = parse(text);
    EXPECT_EQ(s.info.frame_rate, 25.0);
    ASSERT_EQ(s.tracks.size(), 3u);
    struct Expect {
        const char* name;
        double position, length;
        bool muted;
    };
    // One inner list per track of the fixture, in text order. The loop below runs over this table,
    // so its length has to agree with the track count asserted above.
    const std::vector<std::vector<Expect>> expected = {
        {{"Dialog_01", 0.0, 2.0, true}, {"Dialog_02", 3.0, 2.0, false}},
        {{"Music_Stem.L", 1.0, 5.0, true}, {"Music_Stem.R", 1.0, 5.0, true}},
        {{"Steps_01", 2.0, 1.0, true}, {"Steps_02", 4.0, 1.0, false}},
    };
    for (size_t t = 0; t < expected.size(); ++t) {
        const auto& items = s.tracks[t].items;
        ASSERT_EQ(items.size(), expected[t].size()) << s.tracks[t].name;
        for (size_t i = 0; i < items.size(); ++i) {
            const Expect& e = expected[t][i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(items[i].name, e.name);
            EXPECT_NEAR(*items[i].position, e.position, 1e-9); // the timestamp moves nothing
            EXPECT_NEAR(*items[i].length, e.length, 1e-9);
            EXPECT_EQ(*items[i].muted, e.muted);
        }
    }
    EXPECT_EQ(s.tracks[0].name, "Dialog");
    // the fade-out row after Dialog_02 became its fade and is gone
    EXPECT_NEAR(*s.tracks[0].items[1].fade_out_length, 0.4, 1e-9);
    EXPECT_EQ(s.tracks[0].items[1].end_timecode, "01:00:05:00.00");
}

TEST_F(SessionText, BlocksEditListsAndPluginLines) {
    // Covers how a block is put together: "(Stereo)" is cut from the track name, the empty plug-in
    // piece between two tabs is skipped, and further PLUG-INS lines add to the list instead of
    // replacing it.
    const char* text = "TRACK NAME:\tKick (Stereo)\n"
                       "PLUG-INS:\tA\t\tB (mono)\n"
                       "PLUG-INS:\tC\n"
                       "CHANNEL\tEVENT\tCLIP NAME\tSTART\tEND\tDUR\tSTATE\n"
                       "1\tx\tK1\t01:00:00:00\t01:00:01:00\t0\tUnmuted\n"
                       "PLUG-INS:\tD\n" // inside the edit list, not a row: still read
                       "\n"
                       "1\t2\tNotARow\t01:00:00:00\t01:00:01:00\t0\tUnmuted\n"
                       "TRACK NAME:\tOdd)\n"
                       "TRACK NAME:\tx\n";
    const session::ParsedSession s = parse(text);
    ASSERT_EQ(s.tracks.size(), 3u);
    EXPECT_EQ(s.tracks[0].name, "Kick");
    EXPECT_THAT(s.tracks[0].plugins, testing::ElementsAre("A", "B", "C", "D"));
    // The blank line ends the edit list, so the well-formed row after it is not taken as a clip.
    ASSERT_EQ(s.tracks[0].items.size(), 1u);
    EXPECT_FALSE(s.tracks[0].items[0].event.has_value()); // unreadable EVENT
    // A closing parenthesis with no opening one is part of the name and is not cut.
    EXPECT_EQ(s.tracks[1].name, "Odd)");
    EXPECT_EQ(s.tracks[2].name, "x");
}

// Edit-list rows before any TRACK NAME have no track to go to and are passed over, while the
// header values around them are still read.
TEST_F(SessionText, NoTrackNameGivesNoTracks) {
    const session::ParsedSession s =
        parse("SAMPLE RATE:\t44100\nCHANNEL\tEVENT\n1\t1\ta\tb\tc\td\te\n");
    EXPECT_TRUE(s.tracks.empty());
    EXPECT_EQ(s.info.sample_rate, 44100.0);
}

TEST_F(SessionText, StartOffsetFollowsTheSessionStart) {
    const std::string rows = "TRACK NAME:\tT\nCHANNEL\tEVENT\n"
                             "1\t1\tA\t01:00:10:00\t01:00:11:00\t0\tUnmuted\n";
    // The clip starts at 01:00:10:00, which is 20 s after 00:59:50:00. With an empty or unreadable
    // start the offset falls back to one hour, giving 10 s. That hour is counted at the session's
    // own rate: in 29.97 drop-frame it holds 107892 frames, and 107892 * 1001 / 30000 = 3599.9964
    // s, not 3600.
    struct Case {
        const char* header;
        double position;
    } cases[] = {
        {"SESSION START TIMECODE:\t00:59:50:00\n", 20.0},
        {"SESSION START TIMECODE:\t\n", 10.0},
        {"SESSION START TIMECODE:\tgarbage\n", 10.0},
        {"TIMECODE FORMAT:\t29.97 Drop Frame\nSESSION START TIMECODE:\t\n",
         session::timecodeToSeconds(1, 0, 10, 0, true, 29.97) - 3599.9964},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // The header goes in front because header lines are read only up to the first TRACK NAME.
        const std::string text = std::string(c.header) + rows;
        const session::ParsedSession s = parse(text);
        ASSERT_EQ(s.tracks.at(0).items.size(), 1u);
        EXPECT_NEAR(*s.tracks[0].items[0].position, c.position, 1e-9);
    }
}

// The text is read once from left to right, each escape consumed as a pair. Two backslashes and an
// n therefore give one backslash and an n, not a line break. An unknown escape keeps its
// backslash, and so does a lone one at the end.
TEST_F(SessionText, UnescapeOnceMore) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\nb", "a\nb"}, {"a\\tb\\r", "a\tb\r"}, {"q\\\"q", "q\"q"}, {"b\\\\n", "b\\n"},
        {"x\\x", "x\\x"},  {"end\\", "end\\"},     {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(session::unescapeSessionText(c.in, &arena), c.out) << c.in;
}

// Builds clip rows by hand so that applyFades can be tested without the parser. Each entry is a
// name and a start and end timecode, where a null start means the row has no timecodes.
std::pmr::vector<Item>
rowsOf(std::pmr::memory_resource* arena,
       std::initializer_list<std::pair<const char*, std::pair<const char*, const char*>>> rows) {
    std::pmr::vector<Item> out(arena);
    for (const auto& [name, tc] : rows) {
        Item it;
        it.name = std::string_view(name);
        // Only the start is tested, so a row with a start must have an end too; a string_view
        // can't be made from a null pointer.
        if (tc.first) {
            it.start_timecode = std::string_view(tc.first);
            it.end_timecode = std::string_view(tc.second);
        }
        // The position and length are the same for each row and don't follow from the timecodes,
        // so a fade length taken from the wrong source shows up.
        it.position = 1.0;
        it.length = 2.0;
        out.push_back(it);
    }
    return out;
}

TEST_F(SessionText, FadeRowsAtTheEdges) {
    // Takes the rows by value because applyFades changes the list in place and removes the fade
    // rows. A copied pmr vector uses the default memory resource, not the arena of the original.
    auto applied = [](std::pmr::vector<Item> rows) {
        session::applyFades(rows);
        return rows;
    };
    auto first = rowsOf(&arena, {{"(fade in)", {"01:00:00:00", "01:00:00:15"}},
                                 {"A", {"01:00:00:15", "01:00:02:00"}},
                                 {"(fade in)", {"01:00:03:00", "01:00:03:10"}}});
    auto r = applied(first);
    // Only the clip is left: the first fade row was merged into it, and the last one was removed
    // because no clip follows it.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].start_timecode, "01:00:00:00");
    // 15 frames at the sim's 30 fps, measured between the row's timecodes and not taken from its
    // length of 2.0.
    EXPECT_NEAR(*r[0].fade_in_length, 0.5, 1e-9);

    auto outFirst = rowsOf(&arena, {{"(fade out)", {nullptr, nullptr}}, {"A", {nullptr, nullptr}}});
    r = applied(outFirst);
    // A fade-out belongs to the clip before it. Here there is none, so the row goes and "A" gets
    // no fade.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(r[0].fade_out_length.has_value());

    auto capitals = rowsOf(&arena, {{"(Fade In)", {nullptr, nullptr}}, {"A", {nullptr, nullptr}}});
    // Fade rows are known by their exact lower-case names, so "(Fade In)" stays in the list as an
    // ordinary clip.
    EXPECT_EQ(applied(capitals).size(), 2u);

    // without timecodes the row's length is the fade's length; without either it is 0
    auto byLength = rowsOf(&arena, {{"(fade in)", {nullptr, nullptr}}, {"A", {nullptr, nullptr}}});
    byLength[0].length.reset();
    r = applied(byLength);
    EXPECT_EQ(*r[0].fade_in_length, 0.0);

    // two fade-ins in a row: the second passes the first's start on, with its own length
    auto twice = rowsOf(&arena, {{"(fade in)", {"01:00:00:00", "01:00:00:15"}},
                                 {"(fade in)", {"01:00:01:00", "01:00:01:10"}},
                                 {"A", {"01:00:01:10", "01:00:03:00"}}});
    // The start handed on stretches the second row to 40 frames, or 1.333 s at 30 fps; its own
    // timecodes alone would give 10 frames, or 0.333 s.
    r = applied(twice);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].start_timecode, "01:00:00:00");
    // length of the second row measured from the start it received: 01:00:00:00 to 01:00:01:10
    EXPECT_NEAR(*r[0].fade_in_length, 1.0 + 10.0 / 30.0, 1e-9);
    EXPECT_TRUE(applied(std::pmr::vector<Item>(&arena)).empty());
}

// A plain test without the sim, since the map works on path strings alone. Each file is entered
// under its full path and its base name, and an exact key is tried before a looser match on the
// name.
TEST(MediaFileMap, KeysAndLookupOrder) {
    std::pmr::monotonic_buffer_resource arena;
    MediaFileMap map(&arena);
    // The order matters: the second Kick.wav takes over the shared base name, while both full
    // paths remain as keys.
    for (const char* p : {"/a/Kick.wav", "/b/Kick.wav", "/s/Audio Files/Audio 1_01.wav",
                          "/s/Audio Files/Vox.wav", "C:\\x\\y.wav", "/odd/"})
        map.putFile(p);
    EXPECT_EQ(map.lookup("Kick.wav"), "/b/Kick.wav"); // listed last wins
    EXPECT_EQ(map.lookup("/a/Kick.wav"), "/a/Kick.wav");
    // Backslashes count as separators too, so a Windows path also gets a base name.
    EXPECT_EQ(map.lookup("y.wav"), "C:\\x\\y.wav");
    EXPECT_EQ(map.lookup(""), "/odd/");
    struct Case {
        const char* clip;
        const char* path; // null: none
    } cases[] = {
        {"Vox.wav.L", "/s/Audio Files/Vox.wav"},
        {"Audio 1_01", "/s/Audio Files/Audio 1_01.wav"},
        {"Audio 1_01-02", "/s/Audio Files/Audio 1_01.wav"},
        {"Au", "/s/Audio Files/Audio 1_01.wav"},
        {"Kick", "/b/Kick.wav"}, // stem walk: the first key, which now holds the later file
        {"Vox.l", "/s/Audio Files/Vox.wav"}, // not by suffix, by stem
        {"Snare", nullptr},
    };
    // A clip name rarely equals a file name, so a channel suffix such as ".L" is cut and then
    // stems are compared by how they begin. That works both ways: "Audio 1_01-02" goes on past the
    // stem "Audio 1_01", and "Au" stops short of it. "Snare" finds nothing even though the map
    // holds an empty base name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const auto found = map.lookup(c.clip);
        if (c.path)
            EXPECT_EQ(found, c.path);
        else
            EXPECT_FALSE(found.has_value());
    }
    // Six files with two keys each make 12, less one because both Kick.wav files share a base
    // name.
    EXPECT_EQ(map.size(), 11u); // /odd/ has base name "" and itself
}

TEST_F(SessionText, JoinOntoListedTracks) {
    host.setFrameRate(25, false);
    const std::string text = readFixture("sessions/basic.txt");
    const session::ParsedSession s = parse(text);
    MediaFileMap files(&arena);
    // Dialog_02 is left out on purpose, to show what becomes of a clip whose media isn't listed.
    for (const char* p : {"/pt/Audio Files/Dialog_01.wav", "/pt/Audio Files/Music_Stem.wav",
                          "/pt/Audio Files/Steps_03.wav"})
        files.putFile(p);
    std::pmr::vector<Track> listed(&arena);
    // The listed tracks carry only names, which is what the join goes by. "Unknown" has no block
    // in the text and must come through with no items.
    for (const char* name : {"Dialog", "Music", "Footsteps", "Unknown"}) {
        Track t(&arena);
        t.name = name;
        listed.push_back(std::move(t));
    }
    // The two -1 values set no time range, so clips are taken wherever they lie.
    session::joinSessionTracks(listed, s.tracks, files, -1, -1);
    ASSERT_EQ(listed[0].items.size(), 1u); // Dialog_02 has no file
    EXPECT_EQ(listed[0].items[0].file_path, "/pt/Audio Files/Dialog_01.wav");
    EXPECT_THAT(listed[0].plugins, testing::ElementsAre("EQ3 7-Band", "Channel Strip (mono)"));
    // both channel rows share event 1: only the first reaches REAPER
    ASSERT_EQ(listed[1].items.size(), 1u);
    // The clip name has a channel suffix but the file is Music_Stem.wav, so it is found through
    // the looser name match.
    EXPECT_EQ(listed[1].items[0].name, "Music_Stem.L");
    // the second "Footsteps" block wins
    ASSERT_EQ(listed[2].items.size(), 1u);
    EXPECT_EQ(listed[2].items[0].name, "Steps_03");
    // Plug-ins come from the same block as the clips, so a repeated name doesn't mix two blocks.
    EXPECT_THAT(listed[2].plugins, testing::ElementsAre("Pro-Q"));
    EXPECT_TRUE(listed[3].items.empty());
}

TEST_F(SessionText, JoinDropsRepeatedEventsAndKeepsOverlapsWhole) {
    // The rows are not in time order: event 3 at 19:15, which is 19.5 s at 30 fps, stands before
    // the clip at 12 s. The checks below rely on that.
    const char* text = "TRACK NAME:\tT\nCHANNEL\tEVENT\n"
                       "1\t1\tnofile\t01:00:01:00\t01:00:02:00\t0\tUnmuted\n"
                       "2\t1\tA\t01:00:01:00\t01:00:02:00\t0\tUnmuted\n"
                       "1\t2\tA\t01:00:05:00\t01:00:10:00\t0\tUnmuted\n"
                       "1\t3\tA\t01:00:19:15\t01:00:29:15\t0\tUnmuted\n"
                       "1\t0\tA\t01:00:12:00\t01:00:13:00\t0\tUnmuted\n"
                       "1\t0\tA\t01:00:14:00\t01:00:14:00\t0\tUnmuted\n";
    const session::ParsedSession s = parse(text);
    MediaFileMap files(&arena);
    files.putFile("/f/A.wav");
    std::pmr::vector<Track> listed(&arena);
    Track t(&arena);
    t.name = "T";
    listed.push_back(std::move(t));
    session::joinSessionTracks(listed, s.tracks, files, -1, -1);
    // event 1's first row has no file, so neither of its rows gets through; event 0 repeats
    // freely; a zero-length clip is dropped
    ASSERT_EQ(listed[0].items.size(), 3u);
    EXPECT_NEAR(*listed[0].items[0].position, 5.0, 1e-9);

    // Joins the same listed track again. Its items are replaced, not added to, or there would be
    // five of them, and the parsed session can be used a second time.
    session::joinSessionTracks(listed, s.tracks, files, 10.0, 20.0);
    ASSERT_EQ(listed[0].items.size(), 2u); // 5..10 ends exactly at the range start
    // The clip runs from 19.5 to 29.5 and only has to overlap the range of 10 to 20 to be kept. It
    // comes before the one at 12 s because the join keeps the order of the text and doesn't sort
    // by time.
    EXPECT_NEAR(*listed[0].items[0].position, 19.5, 1e-9);
    EXPECT_NEAR(*listed[0].items[0].length, 10.0, 1e-9); // kept whole
    EXPECT_NEAR(*listed[0].items[1].position, 12.0, 1e-9);
}

TEST_F(SessionText, FrameRateCheck) {
    // The rates and the drop setting must both agree. At 29.97 only display mode 1 passes for
    // drop-frame and only mode 2 for non-drop, so modes 3 and 1 << 30 bring up the box even though
    // both rates read 29.97. Rates are shown with two decimals, so 23.976 appears as 23.98. The
    // REAPER line names drop-frame for mode 1 and ends in a bare blank for the other modes shown
    // here.
    struct Case {
        double rate;
        bool drop;
        int mode;
        const char* shown; // null: no box
    } cases[] = {
        {30.0, false, 0, nullptr},
        {29.97, true, 1, nullptr},
        {29.97, false, 2, nullptr},
        {29.97, false, 1, "29.97 (non-drop)\nREAPER framerate: 29.97 (drop frame)"},
        {25.0, false, 0, "25.00 (non-drop)\nREAPER framerate: 30.00 "},
        {23.976, false, 0, "23.98 (non-drop)\nREAPER framerate: 30.00 "},
        {30.0, true, 0, "30.00 (drop frame)\nREAPER framerate: 30.00 "},
        {29.97, false, 3, "29.97 (non-drop)\nREAPER framerate: 29.97 "},
        {29.97, false, 1 << 30, "29.97 (non-drop)\nREAPER framerate: 29.97 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " mode " << c.mode);
        // The host is shared by all rows, so a box left from the row before would spoil both the
        // empty check and the count of one.
        host.messageBoxes.clear();
        host.timecode.dropFrameDisplay = c.mode;
        host.timecode.fps = c.mode == 0 ? 30.0 : 29.97; // the rate the display mode stands for
        // The drop flag comes first here, the reverse of the order in Case. A bool and a double
        // convert to each other silently, so swapped arguments would still compile.
        utilities::validateFramerateMatch(c.drop, c.rate);
        if (!c.shown) {
            EXPECT_TRUE(host.messageBoxes.empty());
            continue;
        }
        ASSERT_EQ(host.messageBoxes.size(), 1u);
        const auto& box = host.messageBoxes[0];
        EXPECT_EQ(box.title, "Framerate Mismatch");
        EXPECT_EQ(box.type, 0);
        // The whole text is compared, blanks and line breaks included, so a change to the wording
        // of the warning has to be made here as well.
        EXPECT_EQ(box.text,
                  std::string("WARNING: Framerates do not match!\n\nPro Tools framerate: ") +
                      c.shown +
                      "\n\nPlease adjust REAPER session to match Pro Tools.\nFound in: "
                      "Project Settings > Video");
    }
}

} // namespace
