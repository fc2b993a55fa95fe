// The Pro Tools cursor as the exports read it (the start of the edit selection), from the fake
// service on a loopback port of the test's own, through the frame linked into this executable.
#include "inprocess_fake.hpp"

#include "modules/protools/cursor.hpp"

#include <gmock/gmock.h>

namespace {

using fakept::Answer;
using modules::protools::export_::getPTEditCursorPos;

using ExportCursor = bridgetest::InProcessFake;

TEST_F(ExportCursor, PositionOrALineSayingWhyNot) {
    struct Case {
        const char* name;
        Answer answer;
        int times;
        std::optional<double> position;
        const char* console;
    } cases[] = {
        {"start", Answer::completed(R"({"in_time":"00:00:02:15"})"), 1, 2.5,
         "!SHOW:Export: PT edit cursor = '00:00:02:15' \xE2\x86\x92 2.500s\n"},
        {"error", Answer::failed(fakept::errorJson({"No session"})), 1, std::nullopt,
         "!SHOW:Export: GetEditSelection error: No session\n"},
        {"error with an empty message", Answer::failed(fakept::errorJson({""})), 1, std::nullopt,
         "!SHOW:Export: GetEditSelection error: \n"},
        {"no answer", Answer::drop(), 2, std::nullopt,
         "!SHOW:Export: Could not get PT edit cursor position\n"},
        {"no start", Answer::completed(R"({"in_time":""})"), 1, std::nullopt, ""},
        {"unreadable", Answer::completed(R"({"in_time":5})"), 1, std::nullopt, ""},
        {"128 bytes", Answer::completed(R"({"in_time":")" + std::string(128, '1') + R"("})"), 1,
         std::nullopt, ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.console.clear();
        fake->script(131, c.answer, c.times);
        std::optional<double> got;
        {
            sim::StderrScope quiet(host); // the client's own line for the dropped call
            got = getPTEditCursorPos(arena);
        }
        ASSERT_EQ(got.has_value(), c.position.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.position, 1e-9);
        }
        EXPECT_EQ(host.console, c.console);
    }
    for (const auto& r : fake->requests()) {
        if (r.command == 131) {
            EXPECT_EQ(r.body, R"({"location_type":"TLType_TimeCode"})");
        }
    }
}

} // namespace
