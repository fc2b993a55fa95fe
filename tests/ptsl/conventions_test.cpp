// The bridge's shared rules: reading replies, escaping body values, the console log and the
// connect-first box. Pure logic is called directly; host calls go to a recorder or the sim.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fake_protools.hpp"
#include "host.hpp"
#include "inprocess.hpp"
#include "memory.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/json_escape.hpp"
#include "modules/protools/reply.hpp"
#include "reaper/api.hpp"
#include "support.hpp"
#include "testing.hpp"

namespace {

using fakept::Answer;
namespace pt = modules::protools::protools;
namespace reply = modules::protools::reply;
using ptsltest::RecordingMemory;

// ---- reading a reply

// A record of every kind of field, with defaults that show whether a field was touched.
struct Record {
    std::optional<std::string_view> name = "default";
    std::optional<bool> flag;
    std::optional<double> number;
    std::optional<int64_t> count;
    std::optional<std::string_view> inner;
    std::vector<std::string_view> list;
    bool listPresent = false;
};

reply::Read readRecord(std::pmr::memory_resource& arena, std::string_view text, Record* r) {
    return reply::read(arena, text,
                       {
                           reply::text("name", &r->name),
                           reply::boolean("flag", &r->flag),
                           reply::number("number", &r->number),
                           reply::integer("count", &r->count),
                           reply::object("sub",
                                         [r](const reply::Value& v) {
                                             return reply::readObject(
                                                 v, {reply::text("a", &r->inner)});
                                         }),
                           reply::array(
                               "list",
                               [r](const reply::Value& v) {
                                   std::string_view s;
                                   if (!v.text(&s)) return false;
                                   r->list.push_back(s);
                                   return true;
                               },
                               &r->listPresent),
                       });
}

TEST(ReplyReader, ReadsEveryKindAndSkipsUnknownMembers) {
    RecordingMemory arena;
    Record r;
    ASSERT_EQ(readRecord(arena,
                         R"({"zz":{"name":1,"deep":[[{}]]},"name":"Kick \"In\"","flag":true,)"
                         R"("number":-2.5e1,"count":9007199254740993,"sub":{"a":"x","b":[1]},)"
                         R"("list":["p","q"],"zz":null,"other":[1,"2",null,false]})",
                         &r),
              reply::Read::Ok);
    EXPECT_EQ(r.name, "Kick \"In\"");
    EXPECT_EQ(r.flag, true);
    EXPECT_EQ(r.number, -25.0);
    EXPECT_EQ(r.count, 9007199254740993);
    EXPECT_EQ(r.inner, "x");
    EXPECT_EQ(r.list, (std::vector<std::string_view>{"p", "q"}));
    EXPECT_TRUE(r.listPresent);
    // Texts are decoded copies in the operation's arena.
    EXPECT_TRUE(arena.owns(r.name->data(), r.name->size()));
    EXPECT_TRUE(arena.owns(r.list[1].data(), 1));
}

TEST(ReplyReader, NullAndAbsentKeepTheDefault) {
    RecordingMemory arena;
    for (const char* text : {"{}", R"({"name":null,"flag":null,"sub":null,"list":null})"}) {
        Record r;
        ASSERT_EQ(readRecord(arena, text, &r), reply::Read::Ok) << text;
        EXPECT_EQ(r.name, "default") << text;
        EXPECT_FALSE(r.flag) << text;
        EXPECT_FALSE(r.inner) << text;
        EXPECT_FALSE(r.listPresent) << text;
    }
    Record r;
    ASSERT_EQ(readRecord(arena, R"({"list":[]})", &r), reply::Read::Ok);
    EXPECT_TRUE(r.listPresent);
    EXPECT_TRUE(r.list.empty());
}

TEST(ReplyReader, UnreadableReplies) {
    const char* cases[] = {
        R"({"name":"a","name":"b"})",   // repeated member
        R"({"name":null,"name":null})", // repeated, even as null
        R"({"sub":{"a":"x","a":"y"}})", // repeated inside a nested object
        R"({"flag":"true"})",           // text where a boolean is expected
        R"({"name":5})",                // number where a text is expected
        R"({"number":"5"})",
        R"({"count":1.5})",                 // not an integer
        R"({"count":9223372036854775808})", // beyond 64 signed bits
        R"({"sub":[]})",                    // anything but an object where one is expected
        R"({"sub":"x"})",
        R"({"list":{}})",
        R"({"list":[1]})",     // element of the wrong type
        R"({"number":1e400})", // not finite
        R"([])",
        R"("text")",
        "null",
        "", // top level not an object
        R"({} {})",
        R"({}x)",
        R"({"name":"a")",      // something after, or cut short
        "{\"name\":\"\xff\"}", // not UTF-8
    };
    RecordingMemory arena;
    for (const char* text : cases) {
        Record r;
        EXPECT_EQ(readRecord(arena, text, &r), reply::Read::Unreadable) << text;
    }
    Record none;
    EXPECT_EQ(readRecord(arena, std::string_view(), &none), reply::Read::Unreadable);
    // Repeats of skipped members are fine.
    Record r;
    EXPECT_EQ(readRecord(arena, R"({"x":1,"x":2,"name":"n"})", &r), reply::Read::Ok);
}

TEST(ReplyReader, DeepNestingIsUnreadableNotACrash) {
    std::string deep = R"({"x":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
    RecordingMemory arena;
    Record r;
    EXPECT_EQ(readRecord(arena, deep, &r), reply::Read::Unreadable);
}

TEST(ReplyReader, NoArenaMemoryIsOutOfMemory) {
    ptsltest::NoMemory none;
    Record r;
    EXPECT_EQ(readRecord(none, R"({"name":"needs room"})", &r), reply::Read::OutOfMemory);
}

// ---- escaping body values

TEST(JsonEscape, EscapesExactlyWhatJsonRequires) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Kick In", "Kick In"},
        {"/Users/me/Audio Files/a.wav", "/Users/me/Audio Files/a.wav"},
        {"caf\xc3\xa9 \xf0\x9f\x8e\xb5", "caf\xc3\xa9 \xf0\x9f\x8e\xb5"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\Audio\\x", "C:\\\\Audio\\\\x"},
        {"a\nb\rc\td\be\ff", "a\\nb\\rc\\td\\be\\ff"},
        {std::string("\x00\x01\x1f\x7f", 4), "\\u0000\\u0001\\u001f\x7f"},
        {"", ""},
    };
    RecordingMemory arena;
    for (const Case& c : cases) {
        EXPECT_EQ(modules::protools::json_escape::escapedLength(c.in), c.out.size()) << c.out;
        EXPECT_EQ(modules::protools::json_escape::escape(arena, c.in), c.out);
    }
}

TEST(JsonEscape, EveryByteRoundTripsThroughAJsonReader) {
    std::string all;
    for (int c = 1; c < 0x80; ++c)
        all += static_cast<char>(c);
    all += std::string("\0 \xc3\xa9\xe2\x82\xac", 7);
    RecordingMemory arena;
    const std::string body =
        "{\"name\":\"" + std::string(modules::protools::json_escape::escape(arena, all)) + "\"}";
    const auto parsed = nlohmann::json::parse(body);
    EXPECT_EQ(parsed.at("name").get<std::string>(), all);
}

// ---- the console log

std::vector<std::string>* g_lines = nullptr;
void recordLine(const char* msg) {
    g_lines->push_back(msg);
}

class ConsoleLog : public ::testing::Test {
  protected:
    void SetUp() override {
        g_lines = &lines;
        saved = reaper::ShowConsoleMsg;
        reaper::ShowConsoleMsg = &recordLine;
    }
    void TearDown() override {
        reaper::ShowConsoleMsg = saved;
        g_lines = nullptr;
    }
    std::vector<std::string> lines;
    reaper::fn::ShowConsoleMsg saved = nullptr;
};

TEST_F(ConsoleLog, LinesUpToTheLimitAreShownLongerOnesDropped) {
    struct Case {
        std::size_t messageBytes;
        bool shown;
    } cases[] = {{0, true}, {1, true}, {4087, true}, {4088, false}, {4089, false}, {100000, false}};
    for (const Case& c : cases) {
        lines.clear();
        const std::string msg(c.messageBytes, 'm');
        pt::log(msg);
        ASSERT_EQ(lines.size(), c.shown ? 1u : 0u) << c.messageBytes;
        if (c.shown) {
            EXPECT_EQ(lines[0], "!SHOW:" + msg + "\n");
        }
    }
}

TEST_F(ConsoleLog, MessagesGoInByteForByte) {
    pt::log("PTSL: a \"quoted\"\nsecond line \\ caf\xc3\xa9");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "!SHOW:PTSL: a \"quoted\"\nsecond line \\ caf\xc3\xa9\n");
}

TEST_F(ConsoleLog, PatternArguments) {
    pt::logFmt<"PTSL: GetEditSelection PT error: {}">(std::string_view("No session"));
    pt::logFmt<"Export: PT edit cursor = '{}' → {}s">(std::string_view("01:00:02:15"), 3602.5);
    pt::logFmt<"Export: SpotClipsById transport error: {}">(ptsl::SendError::SendFailed);
    pt::logFmt<"Export: SpotClipsById transport error: {}">(ptsl::SendError::OutOfMemory);
    pt::logFmt<"Export: Using selected PT track '{}' for '{}'">(std::string_view("Dx"),
                                                                std::string_view("Dialog"));
    pt::logFmt<"n={} m={} k={}">(0, -12, INT64_MAX);
    pt::logFmt<"d={} {} {} {}">(1.0005, -0.5, 0.0, 1e20);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "!SHOW:PTSL: GetEditSelection PT error: No session\n",
                         "!SHOW:Export: PT edit cursor = '01:00:02:15' → 3602.500s\n",
                         "!SHOW:Export: SpotClipsById transport error: error.SendFailed\n",
                         "!SHOW:Export: SpotClipsById transport error: error.OutOfMemory\n",
                         "!SHOW:Export: Using selected PT track 'Dx' for 'Dialog'\n",
                         "!SHOW:n=0 m=-12 k=9223372036854775807\n",
                         "!SHOW:d=1.000 -0.500 0.000 100000000000000000000.000\n",
                     }));
}

TEST_F(ConsoleLog, PatternLinesKeepTheSameLimit) {
    // "!SHOW:" + "Render: Matched PT track '" + name + "'" + "\n" = 34 bytes + name.
    for (std::size_t n : {4060u, 4061u}) {
        lines.clear();
        pt::logFmt<"Render: Matched PT track '{}'">(std::string_view(std::string(n, 't')));
        EXPECT_EQ(lines.size(), n == 4060 ? 1u : 0u) << n;
        if (!lines.empty()) {
            EXPECT_EQ(lines[0].size(), 4094u);
        }
    }
}

TEST(ErrorText, MessageOrTheWholeReply) {
    RecordingMemory arena;
    EXPECT_EQ(pt::errorText(R"({"errors":[{"command_error_message":"Busy"}]})", arena), "Busy");
    EXPECT_EQ(pt::errorText(R"({"errors":[]})", arena), R"({"errors":[]})");
    EXPECT_EQ(pt::errorText("{}", arena), "{}");
}

// ---- across the host boundary, in the simulated host

class HostBoundary : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim::bindInProcess(host));
        ptsl::testing::setPort(fake.port());
    }
    sim::Host host;
    fakept::FakeProTools fake;
};

TEST_F(HostBoundary, ConnectFailureShowsOneBoxTitledAfterTheOperation) {
    fake.setListening(fakept::Listening::Refuse);
    const char* titles[] = {"Import Pro Tools Tracks",   "Import Selected PT Tracks",
                            "Import PT Selection",       "Match Cursor to REAPER",
                            "Match Cursor to Pro Tools", "Import from Pro Tools",
                            "Export to Pro Tools",       "Render to Pro Tools"};
    for (const char* title : titles) {
        host.messageBoxes.clear();
        ptsltest::StderrCapture err;
        EXPECT_FALSE(pt::connect(title));
        ASSERT_EQ(host.messageBoxes.size(), 1u) << title;
        EXPECT_EQ(
            host.messageBoxes[0].text,
            "Could not connect to Pro Tools.\nMake sure Pro Tools is running with a session open.");
        EXPECT_EQ(host.messageBoxes[0].title, title);
        EXPECT_EQ(host.messageBoxes[0].type, 0);
        EXPECT_EQ(err.text(), "ptsl_connect: could not connect to 127.0.0.1:" +
                                  std::to_string(fake.port()) + "\n");
    }
    EXPECT_EQ(host.console, "") << "a failed connect writes nothing to the console";
}

TEST_F(HostBoundary, EachConnectRegistersAgainAndShowsNothing) {
    EXPECT_TRUE(pt::connect("Match Cursor to Pro Tools"));
    EXPECT_TRUE(pt::connect("Match Cursor to Pro Tools"));
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(fake.commands(), (std::vector<int64_t>{70, 70}));
}

// The one request helper: the reply, or the failure with exactly its own line.
TEST_F(HostBoundary, RequestWritesTheLineOfItsFailure) {
    using Failure = pt::Answer::Failure;
    struct Case {
        const char* name;
        Answer answer;
        int times;
        std::optional<Failure> failure;
        const char* line;
    } cases[] = {
        {"reply", Answer::completed(R"({"x":1})"), 1, std::nullopt, ""},
        {"error", Answer::failed(fakept::errorJson({"Busy", "later"})), 1, Failure::ProToolsError,
         "!SHOW:T: failed: Busy\n"},
        {"error without message", Answer::failed(R"({"errors":[{}]})"), 1, Failure::ProToolsError,
         "!SHOW:T: failed: {\"errors\":[{}]}\n"},
        {"empty message", Answer::failed(fakept::errorJson({""})), 1, Failure::ProToolsError,
         "!SHOW:T: failed: \n"},
        {"no answer", Answer::drop(), 2, Failure::SendFailed,
         "!SHOW:T: transport error: error.SendFailed\n"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.console.clear();
        fake.script(43, c.answer, c.times);
        RecordingMemory memory;
        ptsltest::StderrCapture err;
        const pt::Answer a =
            pt::request<"T: transport error: {}", "T: failed: {}">(memory, ptsl::Command(43), "{}");
        EXPECT_EQ(a.failure, c.failure);
        EXPECT_EQ(a.ok(), !c.failure);
        EXPECT_EQ(a.unanswered(), c.failure == Failure::SendFailed);
        EXPECT_EQ(a.reply, c.failure ? "" : R"({"x":1})");
        EXPECT_EQ(host.console, c.line);
    }
    // No room for the reply's copy: out of memory, with the send line.
    host.console.clear();
    ptsltest::NoMemory none;
    fake.script(43, Answer::completed("{}"));
    const pt::Answer a =
        pt::request<"T: transport error: {}", "T: failed: {}">(none, ptsl::Command(43), "{}");
    EXPECT_EQ(a.failure, Failure::OutOfMemory);
    EXPECT_TRUE(a.unanswered());
    EXPECT_EQ(host.console, "!SHOW:T: transport error: error.OutOfMemory\n");
}

TEST_F(HostBoundary, RequestLinesMayBeFixedOrNone) {
    RecordingMemory memory;
    ptsltest::StderrCapture err;
    const auto fixedSendLine = [&] {
        return pt::request<"T: no answer", "">(memory, ptsl::Command(43), "{}");
    };
    fake.script(43, Answer::drop(), 2);
    EXPECT_TRUE(fixedSendLine().unanswered());
    fake.script(43, Answer::failed(fakept::errorJson({"Busy"})));
    EXPECT_EQ(fixedSendLine().failure, pt::Answer::Failure::ProToolsError);
    fake.script(43, Answer::drop(), 2);
    const auto none = [&] { return pt::request<"", "">(memory, ptsl::Command(43), "{}"); };
    EXPECT_TRUE(none().unanswered());
    EXPECT_EQ(host.console, "!SHOW:T: no answer\n");
}

TEST_F(HostBoundary, LogLinesReachTheConsole) {
    pt::log(std::string_view()); // an empty view may carry no data
    pt::logFmt<"T: '{}'">(std::string_view());
    pt::log("PTSL: one");
    pt::logFmt<"Export: Matched PT track '{}'">(std::string_view("Bass"));
    pt::log(std::string(4088, 'x'));
    EXPECT_EQ(host.console,
              "!SHOW:\n!SHOW:T: ''\n!SHOW:PTSL: one\n!SHOW:Export: Matched PT track 'Bass'\n");
}

} // namespace
