// Cursor matching through the built plug-in in the simulated host, over real loopback gRPC to
// the fake Pro Tools service on the plug-in's fixed port (these tests hold "port31416").
#include "sim_test.hpp"

#include "fake_protools.hpp"
#include "project.hpp"
#include "support.hpp"

#include <cstdlib>
#include <gmock/gmock.h>

namespace {

using fakept::Answer;

constexpr const char* kEditSelectionBody = R"({"location_type":"TLType_TimeCode"})";
constexpr const char* kNoCursor = "Could not get Pro Tools cursor position.";
constexpr const char* kConnectFailed =
    "Could not connect to Pro Tools.\nMake sure Pro Tools is running with a session open.";

// Each test gets its own fake service and a freshly loaded plug-in. A test runs an action by its
// id, then checks the requests the fake recorded, the host calls, the console text and the message
// boxes.
class CursorMatch : public sim::SimTest {
  protected:
    std::unique_ptr<fakept::FakeProTools> fake;
    void SetUp() override {
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok()) << "loopback port 31416 is taken";
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
        // Drops the calls made while loading, so cursorWrites sees only those of the actions.
        host.calls.clear();
    }
    // A reference into the simulated project: tests set the cursor through it and read back what
    // the action left there.
    double& cursor() {
        return host.project().cursor;
    }
    void setInTime(const std::string& tc) {
        fake->withModel([&](fakept::Model& m) { m.inTime = tc; });
    }
    std::vector<std::string> bodiesOf(int command) {
        return bridgetest::bodiesOf(*fake, command);
    }
    // The argument text of each SetEditCurPos call in call order; empty means the action never
    // tried to move the cursor, which reading the position alone could not show.
    std::vector<std::string> cursorWrites() {
        std::vector<std::string> out;
        for (const auto& c : host.calls)
            if (c.name == "SetEditCurPos") out.push_back(c.args);
        return out;
    }
};

TEST_F(CursorMatch, ReaperCursorGoesToTheProToolsSelectionStart) {
    // At 30 frames a second, 01:00:10:00 is 3600 + 10 = 3610 s, and frame 15 is 15 / 30 = 0.5 s.
    // The digits after the dot are hundredths of a frame, so .50 adds 0.5 / 30 s.
    struct Case {
        const char* inTime;
        double position;
    } cases[] = {
        {"01:00:10:00", 3610.0},
        {"01:00:10:00.50", 3610.0 + 0.5 / 30.0}, // sub-frames: half a frame later
        {"00:00:00:15", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inTime);
        setInTime(c.inTime);
        host.calls.clear();
        // Differs from every expected position, so an action that does nothing fails the case.
        cursor() = 1.0;
        EXPECT_TRUE(host.runAction("VX_MATCHTIMELINEREAPER"));
        EXPECT_NEAR(cursor(), c.position, 1e-9);
        // the view follows, playback is not moved
        ASSERT_EQ(cursorWrites().size(), 1u);
        EXPECT_THAT(cursorWrites()[0], testing::EndsWith(", true, false"));
        EXPECT_TRUE(host.messageBoxes.empty());
    }
    EXPECT_THAT(bodiesOf(131), testing::Each(std::string(kEditSelectionBody)));
    // Pins the constant itself: two braces, a colon, a 15-byte quoted key and a 17-byte quoted
    // value make 35.
    EXPECT_EQ(std::string(kEditSelectionBody).size(), 35u);
    for (const auto& r : fake->requests())
        EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    // every action connects anew: registration, then the request
    EXPECT_THAT(fake->commands(), testing::ElementsAre(70, 131, 70, 131, 70, 131));
}

TEST_F(CursorMatch, ReaperCursorStaysWhenProToolsGivesNoStart) {
    // The cursor stays put in every case; box tells whether the user hears of it. A start text of
    // 128 bytes is the one case that ends silently.
    struct Case {
        const char* name;
        Answer answer;
        bool box;
    } cases[] = {
        {"null", Answer::completed(R"({"in_time":null,"out_time":"01:00:00:00"})"), true},
        {"empty", Answer::completed(R"({"in_time":""})"), true},
        {"absent", Answer::completed(R"({"out_time":"01:00:00:00"})"), true},
        {"repeated", Answer::completed(R"({"in_time":"01:00:00:00","in_time":"01:00:00:00"})"),
         true},
        {"wrong type", Answer::completed(R"({"in_time":3600})"), true},
        {"not json", Answer::completed(R"(in_time)"), true},
        {"128 bytes", Answer::completed(R"({"in_time":")" + std::string(128, '1') + R"("})"),
         false},
        {"dropped twice", Answer::drop(), true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messageBoxes.clear();
        host.calls.clear();
        // A dropped call is sent once more, so both tries have to be scripted to fail; after a
        // single drop the second try would get an answer.
        const int times = std::string(c.name) == "dropped twice" ? 2 : 1;
        fake->script(131, c.answer, times);
        cursor() = 7.0;
        EXPECT_TRUE(host.runAction("VX_MATCHTIMELINEREAPER"));
        // Exact comparison is right here, because the position must not have been written at all.
        EXPECT_EQ(cursor(), 7.0);
        EXPECT_TRUE(cursorWrites().empty());
        if (c.box) {
            ASSERT_EQ(host.messageBoxes.size(), 1u);
            EXPECT_EQ(host.messageBoxes[0].text, kNoCursor);
            EXPECT_EQ(host.messageBoxes[0].title, "Match Cursor to Pro Tools");
            EXPECT_EQ(host.messageBoxes[0].type, 0);
        } else {
            EXPECT_TRUE(host.messageBoxes.empty());
        }
    }
    EXPECT_EQ(host.console, ""); // none of these is logged
}

TEST_F(CursorMatch, ProToolsErrorIsLoggedAndShown) {
    // Two errors in one reply: only the first reaches the console, and the box shows the general
    // text instead of either.
    fake->script(131, Answer::failed(fakept::errorJson({"No session open", "second"})));
    cursor() = 2.0;
    host.runAction("VX_MATCHTIMELINEREAPER");
    EXPECT_EQ(host.console, "!SHOW:PTSL: GetEditSelection PT error: No session open\n");
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, kNoCursor);
    EXPECT_EQ(cursor(), 2.0);
    // an error reply is a result: it is never sent again
    EXPECT_THAT(fake->commands(), testing::ElementsAre(70, 131));
}

// With the port refusing connections, each action fails before it sends a request. Both show the
// same text, and the title tells the direction. The client's own line goes to stderr, one per
// action, and the REAPER console stays empty.
TEST_F(CursorMatch, NoProToolsShowsTheConnectionBox) {
    fake->setListening(fakept::Listening::Refuse);
    for (const char* id : {"VX_MATCHTIMELINEREAPER", "VX_MATCHTIMELINEPROTOOLS"})
        host.runAction(id);
    ASSERT_EQ(host.messageBoxes.size(), 2u);
    EXPECT_EQ(host.messageBoxes[0].text, kConnectFailed);
    EXPECT_EQ(host.messageBoxes[0].title, "Match Cursor to Pro Tools");
    EXPECT_EQ(host.messageBoxes[1].text, kConnectFailed);
    EXPECT_EQ(host.messageBoxes[1].title, "Match Cursor to REAPER");
    EXPECT_EQ(host.console, "");
    EXPECT_EQ(host.stderrText, "ptsl_connect: could not connect to 127.0.0.1:31416\n"
                               "ptsl_connect: could not connect to 127.0.0.1:31416\n");
}

TEST_F(CursorMatch, ProToolsSelectionGoesToTheReaperCursor) {
    const double frame = 1.0 / 30.0;
    // 61 s and 10 frames read 00:01:01:10. The number after the dot counts hundredths of a frame
    // and has no leading zero, so a quarter of a frame gives .25 and 0.07 of a frame gives .7. A
    // whole frame has no dot.
    struct Case {
        double cursor;
        const char* tc;
    } cases[] = {
        {3600.0, "01:00:00:00"},
        {3600.0 + 0.25 * frame, "01:00:00:00.25"},
        {61.0 + 10 * frame + 0.07 * frame, "00:01:01:10.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tc);
        host.console.clear();
        cursor() = c.cursor;
        EXPECT_TRUE(host.runAction("VX_MATCHTIMELINEPROTOOLS"));
        const std::string tc = c.tc;
        // Requests pile up over the cases, so back() picks this one's. All five times are equal,
        // which makes the selection an empty one at the cursor, and both rolls are switched off.
        EXPECT_EQ(bodiesOf(81).back(),
                  R"({"play_start_marker_time":")" + tc + R"(","in_time":")" + tc +
                      R"(","out_time":")" + tc + R"(","pre_roll_start_time":")" + tc +
                      R"(","post_roll_stop_time":")" + tc +
                      R"(","pre_roll_enabled":"TB_False","post_roll_enabled":"TB_False",)"
                      R"("location_type":"TLType_TimeCode"})");
        EXPECT_EQ(host.console, "!SHOW:CursorMatch: sending TC '" + tc +
                                    "' to PT\n"
                                    "!SHOW:CursorMatch: success\n");
    }
    EXPECT_TRUE(host.messageBoxes.empty());
    for (const auto& r : fake->requests())
        EXPECT_TRUE(r.problems.empty()) << r.problems.front();
}

TEST_F(CursorMatch, ProToolsSelectionFailuresAreOnlyLogged) {
    cursor() = 3600.0;
    fake->script(81, Answer::failed(fakept::errorJson({"Selection locked"})));
    host.runAction("VX_MATCHTIMELINEPROTOOLS");
    // An error without a message has no text to quote, so the whole error JSON is logged in its
    // place.
    fake->script(81, Answer::failed(fakept::errorJson({std::nullopt})));
    host.runAction("VX_MATCHTIMELINEPROTOOLS");
    // Two drops use up the first try and the repeat; only then is the transport error logged,
    // once.
    fake->script(81, Answer::drop(), 2);
    host.runAction("VX_MATCHTIMELINEPROTOOLS");
    const std::string sent = "!SHOW:CursorMatch: sending TC '01:00:00:00' to PT\n";
    EXPECT_EQ(host.console, sent + "!SHOW:CursorMatch: PT error: Selection locked\n" + sent +
                                "!SHOW:CursorMatch: PT error: " +
                                fakept::errorJson({std::nullopt}) + "\n" + sent +
                                "!SHOW:PTSL: SetTimelineSelection transport error: "
                                "error.SendFailed\n");
    EXPECT_TRUE(host.messageBoxes.empty());
}

// The fake keeps the selection sent by the first action and returns it to the second. 3723.5 s,
// for example, travels as 01:02:03:15.
TEST_F(CursorMatch, RoundTripLandsWhereItStarted) {
    for (double start : {3723.5, 12.0 + 0.37 / 30.0, 0.0}) {
        SCOPED_TRACE(start);
        cursor() = start;
        host.runAction("VX_MATCHTIMELINEPROTOOLS");
        // Moves the cursor far away, so the second action has to bring it back.
        cursor() = 999.0;
        host.runAction("VX_MATCHTIMELINEREAPER");
        // Timecode carries hundredths of a frame, so one hundredth is the most a round trip may
        // lose.
        EXPECT_NEAR(cursor(), start, 0.01 / 30.0);
    }
}

} // namespace
