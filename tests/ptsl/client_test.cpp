// The client end to end: the real library against the fake service on its own loopback port.
// Each test runs in its own process (the session slot is process-wide).
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>
#include <simdjson.h>

#include <climits>
#include <future>
#include <thread>

#include "fake_protools.hpp"
#include "ptsl.h"
#include "support.hpp"
#include "testing.hpp"

namespace {

using fakept::Answer;
using ptsltest::Sent;
using ptsltest::StderrCapture;
using Cmds = std::vector<int64_t>;

constexpr std::string_view kEditSelection = R"({"location_type":"TLType_TimeCode"})";
constexpr std::string_view kRegistration =
    R"({"company_name":"Vostrel","application_name":"Brellin"})";

class Client : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fake.ok());
        ptsl::testing::setPort(fake.port());
    }
    void TearDown() override {
        for (const auto& r : fake.requests())
            EXPECT_TRUE(r.problems.empty()) << "request " << r.seq << ": " << r.problems.front();
        EXPECT_EQ(ptsl::testing::liveBuffers(), 0u);
    }
    static Sent send(int32_t command, std::string_view body) {
        return ptsltest::sendWith(ptsl_send, ptsl_free, command, body);
    }
    std::string couldNotConnect() const {
        return "could not connect to 127.0.0.1:" + std::to_string(fake.port());
    }
    fakept::FakeProTools fake;
};

// ---- arguments, checked before anything connects

TEST_F(Client, InvalidArgumentsFailWithoutConnecting) {
    struct Case {
        int32_t command;
        std::string body;
        std::string stderrText;
    } cases[] = {
        {60, "{}", "ptsl_send: unknown command_id 60\n"},
        {160, "{}", "ptsl_send: unknown command_id 160\n"},
        {-1, "{}", "ptsl_send: unknown command_id -1\n"},
        {INT32_MIN, "{}", "ptsl_send: unknown command_id -2147483648\n"},
        {60, "\xff", "ptsl_send: unknown command_id 60\n"}, // the command is checked first
        {3, "{\"a\":\"\xff\"}", ""},                        // not UTF-8 at all
        {3, "\xc0\xaf", ""},                                // overlong encoding
        {3, "\xed\xa0\x80", ""},                            // surrogate half
        {3, "{\"a\":\"\xe2\x82", ""},                       // cut in the middle of a sequence
    };
    for (const Case& c : cases) {
        StderrCapture err;
        const Sent s = send(c.command, c.body);
        EXPECT_TRUE(s.null) << c.command;
        EXPECT_EQ(s.len, 0u);
        EXPECT_EQ(s.isError, 1u);
        EXPECT_EQ(err.text(), c.stderrText);
    }
    EXPECT_EQ(fake.acceptedConnections(), 0);
}

TEST_F(Client, NullArgumentsTouchNothing) {
    StderrCapture err;
    size_t len = 5;
    uint32_t flag = 7;
    const uint8_t body[] = "{}";
    EXPECT_EQ(ptsl_send(3, body, 2, nullptr, &flag), nullptr);
    EXPECT_EQ(flag, 7u);
    EXPECT_EQ(ptsl_send(3, body, 2, &len, nullptr), nullptr);
    EXPECT_EQ(len, 5u);
    EXPECT_EQ(ptsl_send(3, nullptr, 4, &len, &flag), nullptr);
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(fake.acceptedConnections(), 0);

    // A null body of length 0 is the empty body.
    uint8_t* p = ptsl_send(43, nullptr, 0, &len, &flag);
    ASSERT_NE(p, nullptr);
    ptsl_free(p, len);
    EXPECT_EQ(fake.requests().back().body, "");
}

TEST_F(Client, FreeReleasesOnlyWhatSendHandedOut) {
    size_t len = 0;
    uint32_t flag = 0;
    uint8_t* p = ptsl_send(43, reinterpret_cast<const uint8_t*>("{}"), 2, &len, &flag);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(ptsl::testing::liveBuffers(), 1u);
    uint8_t foreign[4] = {};
    ptsl_free(nullptr, len); // null: nothing
    ptsl_free(p, 0);         // length 0: nothing
    ptsl_free(p, len + 1);   // not the length it came with: not freed
    ptsl_free(foreign, 4);   // never handed out: left alone
    EXPECT_EQ(ptsl::testing::liveBuffers(), 1u);
    ptsl_free(p, len);
    EXPECT_EQ(ptsl::testing::liveBuffers(), 0u);
    ptsl_free(p, len); // a second free does no harm
    EXPECT_EQ(ptsl::testing::liveBuffers(), 0u);
}

// ---- connecting and registering

TEST_F(Client, FirstSendConnectsAndRegistersByItself) {
    StderrCapture err;
    const Sent s = send(131, kEditSelection);
    ASSERT_FALSE(s.null);
    EXPECT_EQ(s.isError, 0u);
    EXPECT_EQ(s.text, R"({"in_time":"01:00:00:00","out_time":"01:00:00:00"})");
    EXPECT_EQ(s.len, s.text.size());

    const Sent again = send(131, kEditSelection);
    EXPECT_FALSE(again.null);
    EXPECT_EQ(err.text(), "");

    const auto log = fake.requests();
    ASSERT_EQ(fake.commands(), (Cmds{70, 131, 131}));
    EXPECT_EQ(log[0].body, kRegistration);
    EXPECT_FALSE(log[0].header->session_id) << "registration carries no session id";
    EXPECT_EQ(log[1].body, kEditSelection);
    EXPECT_TRUE(log[1].header->session_id);
    EXPECT_EQ(log[0].connection, log[2].connection);
    EXPECT_EQ(fake.acceptedConnections(), 1);
}

TEST_F(Client, EveryConnectOpensANewConnectionAndReplacesTheSession) {
    ASSERT_EQ(ptsl_connect(), 0);
    ASSERT_EQ(ptsl_connect(), 0);
    ASSERT_FALSE(send(131, kEditSelection).null);
    const auto log = fake.requests();
    ASSERT_EQ(fake.commands(), (Cmds{70, 70, 131}));
    EXPECT_NE(log[0].connection, log[1].connection);
    EXPECT_EQ(log[2].connection, log[1].connection) << "the newest session is used";
    EXPECT_EQ(fake.acceptedConnections(), 2);
}

TEST_F(Client, RegistrationOutcomes) {
    struct Case {
        const char* name;
        Answer answer;
        int32_t result;
        std::string stderrText; // after "ptsl_connect: "
    } cases[] = {
        {"refused, no error text", Answer::failed(""), -1, "RegisterConnection failed: {}"},
        {"refused with errors", Answer::failed(R"({"errors":[]})"), -1,
         R"(RegisterConnection failed: {"errors":[]})"},
        {"refused, no header", Answer::noHeader("", R"({"session_id":"x"})"), -1,
         "RegisterConnection failed: {}"},
        {"empty body", Answer::completed(""), 0, ""},
        {"id is a number", Answer::completed(R"({"session_id":5})"), 0, ""},
        {"id is null", Answer::completed(R"({"session_id":null})"), 0, ""},
        {"not an object", Answer::completed(R"(["session_id"])"), 0, ""},
        {"bad response status", Answer::completed(R"({"session_id":"B"})", 6), 0, ""},
        {"call fails", Answer::callStatus(grpc::PERMISSION_DENIED, "no"), -1,
         "PERMISSION_DENIED: no"},
    };
    for (Case& c : cases) {
        fake.script(70, c.answer);
        StderrCapture err;
        EXPECT_EQ(ptsl_connect(), c.result) << c.name;
        EXPECT_EQ(err.text(), c.stderrText.empty() ? "" : "ptsl_connect: " + c.stderrText + "\n")
            << c.name;
    }
    // The last good registration (id "B") is the stored session; the fake checks that later
    // requests carry it.
    const Sent s = send(43, "{}");
    EXPECT_FALSE(s.null);
    EXPECT_EQ(fake.requests().back().header->session_id.value_or(""), "B");
}

TEST_F(Client, RegistrationReplyThatIsNotJsonFailsTheConnect) {
    const std::string text = "session_id=7";
    simdjson::dom::parser parser;
    const auto expected =
        simdjson::error_message(parser.parse(simdjson::padded_string(text)).error());
    fake.script(70, Answer::completed(text));
    StderrCapture err;
    EXPECT_EQ(ptsl_connect(), -1);
    EXPECT_EQ(err.text(), std::string("ptsl_connect: registration reply: ") + expected + "\n");
}

TEST_F(Client, EmptySessionIdTravelsAsAnAbsentField) {
    fake.script(70, Answer::completed("{}"));
    ASSERT_FALSE(send(3, R"({"track_filter_list":[{"filter":"TLFilter_All"}]})").null);
    EXPECT_FALSE(fake.requests().at(1).header->session_id);
}

TEST_F(Client, FailedConnectLeavesTheOlderSessionInPlace) {
    ASSERT_EQ(ptsl_connect(), 0);
    fake.setListening(fakept::Listening::Refuse);
    {
        StderrCapture err;
        EXPECT_EQ(ptsl_connect(), -1);
        EXPECT_EQ(err.text(), "ptsl_connect: " + couldNotConnect() + "\n");
    }
    StderrCapture err;
    const Sent s = send(131, kEditSelection);
    EXPECT_FALSE(s.null);
    EXPECT_EQ(s.isError, 0u);
    EXPECT_EQ(err.text(), "");
    const auto log = fake.requests();
    ASSERT_EQ(fake.commands(), (Cmds{70, 131}));
    EXPECT_EQ(log[1].connection, log[0].connection);
}

TEST_F(Client, NothingListeningFailsOnceWithOneLine) {
    for (auto mode : {fakept::Listening::Refuse, fakept::Listening::AcceptAndClose}) {
        fake.setListening(mode);
        const int before = fake.acceptedConnections();
        {
            StderrCapture err;
            const Sent s = send(131, kEditSelection);
            EXPECT_TRUE(s.null);
            EXPECT_EQ(s.len, 0u);
            EXPECT_EQ(s.isError, 1u);
            EXPECT_EQ(err.text(), "ptsl_send: transport error: " + couldNotConnect() + "\n");
        }
        StderrCapture err;
        EXPECT_EQ(ptsl_connect(), -1);
        EXPECT_EQ(err.text(), "ptsl_connect: " + couldNotConnect() + "\n");
        // One connection attempt per call: the failed lazy connect is not repeated.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (mode == fakept::Listening::AcceptAndClose) {
            EXPECT_EQ(fake.acceptedConnections() - before, 2);
        }
    }
    EXPECT_TRUE(fake.requests().empty());
}

// ---- replies: everything the service answers is a result, never resent

TEST_F(Client, EveryTaskStatus) {
    const std::string body = R"({"b":1})", error = R"({"errors":[{"command_error_message":"m"}]})";
    struct Case {
        std::optional<int64_t> status;
        bool filled; // both texts filled, else both empty
        std::string text;
        uint32_t isError;
    } cases[] = {
        {0, true, error, 1},
        {1, true, error, 1},
        {2, true, error, 1},
        {3, true, body, 0},
        {4, true, error, 1},
        {5, true, error, 1},
        {6, true, body, 0},
        {7, true, error, 1},
        {8, true, error, 1},
        {1000, true, error, 1},
        {-1, true, error, 1},
        {std::nullopt, true, error, 1},
        {3, false, "{}", 0},
        {6, false, "{}", 0},
        {4, false, "{}", 1},
        {2, false, "{}", 1},
        {std::nullopt, false, "{}", 1},
    };
    ASSERT_EQ(ptsl_connect(), 0);
    StderrCapture err;
    std::size_t expectRequests = 1;
    for (const Case& c : cases) {
        Answer a = Answer::completed(c.filled ? body : "");
        a.status = c.status;
        a.error = c.filled ? error : "";
        fake.script(131, a);
        const Sent s = send(131, kEditSelection);
        const std::string label = c.status ? std::to_string(*c.status) : "no header";
        ASSERT_FALSE(s.null) << label;
        EXPECT_EQ(s.text, c.text) << label;
        EXPECT_EQ(s.len, c.text.size()) << label;
        EXPECT_EQ(s.isError, c.isError) << label;
        EXPECT_EQ(fake.requests().size(), ++expectRequests) << label << ": never resent";
    }
    // A completed reply that carries only an error text is an empty body.
    fake.script(131, Answer::failed(error, 3));
    EXPECT_EQ(send(131, kEditSelection).text, "{}");
    EXPECT_EQ(err.text(), "");
}

TEST_F(Client, ErrorRepliesAreNeverResent) {
    for (const std::string& e :
         {std::string(), fakept::errorJson({"Track not found"}),
          fakept::errorJson({"a", std::nullopt, "c"}), std::string(R"({"errors":null})")}) {
        fake.script(131, Answer::failed(e));
        const Sent s = send(131, kEditSelection);
        ASSERT_FALSE(s.null);
        EXPECT_EQ(s.isError, 1u);
        EXPECT_EQ(s.text, e.empty() ? "{}" : e);
    }
    EXPECT_EQ(fake.commands(), (Cmds{70, 131, 131, 131, 131}));
}

// ---- transport failures: one reconnect and resend

struct Fault {
    const char* name;
    Answer answer;
};

std::vector<Fault> transportFaults() {
    return {
        {"connection dropped", Answer::drop()},
        {"call unavailable", Answer::callStatus(grpc::UNAVAILABLE, "gone")},
        {"call internal", Answer::callStatus(grpc::INTERNAL, "boom")},
        {"undecodable reply", Answer::rawBytes("\xff\xff\xff")},
        {"reply over 4 MiB", Answer::ofSize(4194305)},
    };
}

TEST_F(Client, OneTransportFailureIsRepairedByReconnectAndResend) {
    for (const Fault& f : transportFaults()) {
        const std::size_t before = fake.requests().size();
        fake.script(131, f.answer);
        StderrCapture err;
        const Sent s = send(131, kEditSelection);
        ASSERT_FALSE(s.null) << f.name;
        EXPECT_EQ(s.isError, 0u) << f.name;
        EXPECT_EQ(s.text, R"({"in_time":"01:00:00:00","out_time":"01:00:00:00"})") << f.name;
        EXPECT_EQ(err.text(), "") << f.name << ": a repaired failure is not reported";

        const auto log = fake.requests();
        ASSERT_EQ(log.size(), before + (before == 0 ? 4 : 3)) << f.name;
        const auto n = log.size();
        EXPECT_EQ(log[n - 3].command, 131) << f.name;
        EXPECT_EQ(log[n - 2].command, 70) << f.name;
        EXPECT_EQ(log[n - 1].command, 131) << f.name;
        EXPECT_EQ(log[n - 1].body, log[n - 3].body) << f.name;
        EXPECT_NE(log[n - 2].connection, log[n - 3].connection) << f.name << ": a new connection";
        EXPECT_EQ(log[n - 1].connection, log[n - 2].connection) << f.name;
    }
}

TEST_F(Client, TwoTransportFailuresReportOnlyTheSecond) {
    fake.script(131, Answer::callStatus(grpc::INTERNAL, "first"));
    fake.script(131, Answer::callStatus(grpc::DATA_LOSS, "second\nline"));
    {
        StderrCapture err;
        const Sent s = send(131, kEditSelection);
        EXPECT_TRUE(s.null);
        EXPECT_EQ(s.len, 0u);
        EXPECT_EQ(s.isError, 1u);
        EXPECT_EQ(err.text(), "ptsl_send: transport error: DATA_LOSS: second line\n");
    }
    EXPECT_EQ(fake.commands(), (Cmds{70, 131, 70, 131}));
    // The slot is empty afterwards: the next send registers first.
    EXPECT_FALSE(send(131, kEditSelection).null);
    EXPECT_EQ(fake.commands(), (Cmds{70, 131, 70, 131, 70, 131}));
}

TEST_F(Client, FailedReconnectIsReportedAndNotRetried) {
    ASSERT_EQ(ptsl_connect(), 0);
    fake.script(131, Answer::drop());
    fake.script(70, Answer::failed(""));
    StderrCapture err;
    EXPECT_TRUE(send(131, kEditSelection).null);
    EXPECT_EQ(err.text(), "ptsl_send: transport error: RegisterConnection failed: {}\n");
    EXPECT_EQ(fake.commands(), (Cmds{70, 131, 70}));
}

TEST_F(Client, ReplySizeLimit) {
    ASSERT_EQ(ptsl_connect(), 0);
    {
        fake.script(131, Answer::ofSize(4194304));
        StderrCapture err;
        const Sent s = send(131, kEditSelection);
        ASSERT_FALSE(s.null) << "a reply of exactly 4 MiB is accepted";
        EXPECT_EQ(s.isError, 0u);
        EXPECT_GT(s.len, 4194304u - 16);
        EXPECT_EQ(s.text.substr(0, 8), R"({"pad":")");
        EXPECT_EQ(s.text.substr(s.len - 2), R"("})");
        EXPECT_EQ(err.text(), "");
        EXPECT_EQ(fake.commands(), (Cmds{70, 131}));
    }
    fake.script(131, Answer::ofSize(4194305), 2);
    StderrCapture err;
    EXPECT_TRUE(send(131, kEditSelection).null);
    const std::string line = err.text();
    const std::string prefix = "ptsl_send: transport error: RESOURCE_EXHAUSTED: ";
    EXPECT_EQ(line.substr(0, prefix.size()), prefix);
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_EQ(fake.commands(), (Cmds{70, 131, 131, 70, 131}));
}

TEST_F(Client, SentBodiesHaveNoSizeLimit) {
    std::string body = R"({"pad":")" + std::string(5 << 20, 'y') + R"("})";
    const Sent s = send(43, body);
    ASSERT_FALSE(s.null);
    EXPECT_EQ(fake.requests().back().body, body);
}

// ---- the session lock

TEST_F(Client, ABlockedCallHoldsTheLockSoOthersWait) {
    ASSERT_EQ(ptsl_connect(), 0);
    fake.script(131, Answer::hold());
    auto first = std::async(std::launch::async, [] { return send(131, kEditSelection); });
    ASSERT_TRUE(fake.waitForHeld(1));
    auto second = std::async(std::launch::async, [] { return send(43, "{}"); });
    auto third = std::async(std::launch::async, [] { return ptsl_connect(); });
    // Neither may reach the service while the first exchange is unanswered.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(third.wait_for(std::chrono::milliseconds(10)), std::future_status::timeout);
    EXPECT_EQ(fake.requests().size(), 2u);
    fake.releaseHeld();
    const Sent a = first.get();
    EXPECT_FALSE(a.null);
    EXPECT_EQ(a.isError, 0u);
    EXPECT_FALSE(second.get().null);
    EXPECT_EQ(third.get(), 0);
    const auto log = fake.requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1].command, 131);
    EXPECT_EQ(fake.acceptedConnections(), 2);
}

TEST_F(Client, ManyThreadsAreServedOneAtATime) {
    ASSERT_EQ(ptsl_connect(), 0);
    std::vector<std::future<Sent>> calls;
    for (int i = 0; i < 8; ++i)
        calls.push_back(std::async(std::launch::async, [i] {
            return send(131,
                        R"({"location_type":"TLType_TimeCode","n":)" + std::to_string(i) + "}");
        }));
    for (auto& c : calls)
        EXPECT_FALSE(c.get().null);
    EXPECT_EQ(fake.requests().size(), 9u);
}

// ---- the bytes on the wire, written out by hand from the field numbers

TEST_F(Client, RequestBytesMatchTheHandEncodedMessages) {
    fake.script(70, Answer::completed(R"({"session_id":"S-42"})"));
    const std::string tracks = R"({"track_filter_list":[{"filter":"TLFilter_All"}]})";
    ASSERT_FALSE(send(3, tracks).null);
    ASSERT_FALSE(send(0, "").null); // command 0 and an empty body both stay off the wire

    // No byte below is zero, so plain literals hold them.
    const std::string registration = std::string("\x0a\x07"     // header, 7 bytes
                                                 "\x10\x46"     // command 70
                                                 "\x18\xe9\x0f" // version 2025
                                                 "\x28\x0a"     // version_minor 10
                                                 "\x12\x37"     // body, 55 bytes
                                                 ) +
                                     std::string(kRegistration);
    const std::string trackList = std::string("\x0a\x0d"     // header, 13 bytes
                                              "\x10\x03"     // command 3
                                              "\x18\xe9\x0f" // version 2025
                                              "\x22\x04S-42" // session_id
                                              "\x28\x0a"     // version_minor 10
                                              "\x12\x31"     // body, 49 bytes
                                              ) +
                                  tracks;
    const std::string commandZero("\x0a\x0b"     // header, 11 bytes
                                  "\x18\xe9\x0f" // version 2025
                                  "\x22\x04S-42" // session_id
                                  "\x28\x0a"     // version_minor 10
    );
    const auto log = fake.requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].raw, registration);
    EXPECT_EQ(log[1].raw, trackList);
    EXPECT_EQ(log[2].raw, commandZero);
    for (const auto& r : log)
        EXPECT_EQ(r.method, "/ptsl.PTSL/SendGrpcRequest");
}

} // namespace
