// The caller-side wrapper and the error text, through the real client and the fake service.
#include <gtest/gtest.h>

#include "fake_protools.hpp"
#include "memory.hpp"
#include "modules/protools/ptsl_send.hpp"
#include "support.hpp"
#include "testing.hpp"

namespace {

using fakept::Answer;
using ptsltest::NoMemory;
using ptsltest::RecordingMemory;
using ptsltest::StderrCapture;

// Each test gets its own fake service, and the client is pointed at that service's port before the
// body runs. The buffer count in TearDown covers every test here, so a path that returns an error
// without freeing the library's buffer fails too.
class Wrapper : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fake.ok());
        ptsl::testing::setPort(fake.port());
    }
    void TearDown() override {
        EXPECT_EQ(ptsl::testing::liveBuffers(), 0u) << "a library buffer was not freed";
    }
    fakept::FakeProTools fake;
};

// Runs once with a completed answer and once with a failed one. Both must come back as a RawReply,
// since an error reported by the service is still a reply; is_error tells them apart.
TEST_F(Wrapper, CopiesTheReplyIntoTheCallersMemory) {
    for (bool error : {false, true}) {
        const std::string text =
            error ? fakept::errorJson({"No session"}) : R"({"session_path":"/s"})";
        fake.script(43, error ? Answer::failed(text) : Answer::completed(text));
        RecordingMemory memory;
        auto result = ptsl::sendRaw(memory, 43, "{}");
        ASSERT_TRUE(std::holds_alternative<ptsl::RawReply>(result)) << error;
        const auto& reply = std::get<ptsl::RawReply>(result);
        EXPECT_EQ(reply.bytes, text);
        EXPECT_EQ(reply.is_error, error);
        // One block of exactly the text's size, with bytes pointing at its start, shows a single
        // copy without terminator or spare room. The reply is therefore readable only while memory
        // lives.
        ASSERT_EQ(memory.blocks.size(), 1u);
        EXPECT_EQ(memory.blocks[0].size, text.size());
        EXPECT_EQ(memory.blocks[0].align, 1u);
        EXPECT_EQ(memory.blocks[0].p, reply.bytes.data());
    }
}

// Three failures that leave the caller without a reply. All give SendFailed and must not touch the
// caller's resource, which an empty block list proves because RecordingMemory keeps a block listed
// even after it is deallocated.
TEST_F(Wrapper, FailuresTakeNoMemory) {
    struct Case {
        const char* name;
        int32_t command;
        std::string body;
        bool listening;
    } cases[] = {
        {"unknown command", 60, "{}", true},
        {"body not UTF-8", 43, "\xff", true},
        {"nothing listening", 43, "{}", false},
    };
    for (const Case& c : cases) {
        fake.setListening(c.listening ? fakept::Listening::Serve : fakept::Listening::Refuse);
        RecordingMemory memory;
        StderrCapture err;
        auto result = ptsl::sendRaw(memory, c.command, c.body);
        ASSERT_TRUE(std::holds_alternative<ptsl::SendError>(result)) << c.name;
        EXPECT_EQ(std::get<ptsl::SendError>(result), ptsl::SendError::SendFailed) << c.name;
        EXPECT_TRUE(memory.blocks.empty()) << c.name;
        // Expected silence per case: the unknown command gives false, so something must be
        // printed; the bad body gives true, so nothing may be; the refused connection gives false
        // again.
        EXPECT_EQ(err.text().empty(), c.command != 60 && c.listening) << c.name;
    }
}

// The resource throws bad_alloc when asked for room for the copy, at a point where the library
// already holds a reply buffer. sendRaw must turn that into OutOfMemory rather than let it escape,
// and TearDown then checks that the buffer was released.
TEST_F(Wrapper, NoRoomForTheCopyIsOutOfMemoryAndFreesTheLibraryBuffer) {
    NoMemory memory;
    auto result = ptsl::sendRaw(memory, 43, "{}");
    ASSERT_TRUE(std::holds_alternative<ptsl::SendError>(result));
    EXPECT_EQ(std::get<ptsl::SendError>(result), ptsl::SendError::OutOfMemory);
    EXPECT_EQ(ptsl::name(ptsl::SendError::OutOfMemory), "OutOfMemory");
    EXPECT_EQ(ptsl::name(ptsl::SendError::SendFailed), "SendFailed");
}

// ---- the error text

struct MessageCase {
    const char* name;
    std::string text;
    // nullopt means no usable message; an empty string is a message that is present but blank.
    std::optional<std::string> message;
};

// The message comes from the first entry alone, yet the whole text has to be well formed and well
// typed: a bare 7 as a later entry discards a good first message. Null counts as absent, a
// repeated message member gives nothing, and unknown members are skipped, even a repeated one such
// as z.
TEST(PtErrorMessage, Shapes) {
    const MessageCase cases[] = {
        {"empty object", "{}", std::nullopt},
        {"errors null", R"({"errors":null})", std::nullopt},
        {"errors empty", R"({"errors":[]})", std::nullopt},
        {"first has no message",
         R"({"errors":[{"command_error_type":"PT_X"},{"command_error_message":"later"}]})",
         std::nullopt},
        {"first message null",
         R"({"errors":[{"command_error_message":null},{"command_error_message":"later"}]})",
         std::nullopt},
        {"several messages",
         R"({"errors":[{"command_error_message":"one"},{"command_error_message":"two"}]})", "one"},
        {"empty message", R"({"errors":[{"command_error_message":""}]})", ""},
        {"type is a number", R"({"errors":[{"command_error_type":3,"command_error_message":"m"}]})",
         std::nullopt},
        {"message is a number", R"({"errors":[{"command_error_message":3}]})", std::nullopt},
        {"warning is a string", R"({"errors":[{"command_error_message":"m","is_warning":"true"}]})",
         std::nullopt},
        {"warning null, type null",
         R"({"errors":[{"command_error_message":"m","is_warning":null,"command_error_type":null}]})",
         "m"},
        {"errors twice", R"({"errors":[{"command_error_message":"a"}],"errors":[]})", std::nullopt},
        {"errors twice, both null", R"({"errors":null,"errors":null})", std::nullopt},
        {"message twice",
         R"({"errors":[{"command_error_message":"a","command_error_message":"b"}]})", std::nullopt},
        {"errors an object", R"({"errors":{"command_error_message":"a"}})", std::nullopt},
        {"errors a string", R"({"errors":"a"})", std::nullopt},
        {"entry not an object", R"({"errors":["a"]})", std::nullopt},
        {"later entry not an object", R"({"errors":[{"command_error_message":"a"},7]})",
         std::nullopt},
        {"later entry badly typed",
         R"({"errors":[{"command_error_message":"a"},{"is_warning":1}]})", std::nullopt},
        {"extra members anywhere",
         R"({"x":[1,{"y":null}],"errors":[{"z":{"q":[true]},"command_error_message":"m","z":1}],"x":2})",
         "m"},
        {"white space around", " \n{ \"errors\" : [ { \"command_error_message\" : \"m\" } ] }\t\n",
         "m"},
        {"text after the object", R"({"errors":[{"command_error_message":"m"}]} x)", std::nullopt},
        {"second object after", R"({"errors":[{"command_error_message":"m"}]}{})", std::nullopt},
        {"top level array", R"([{"errors":[]}])", std::nullopt},
        {"not JSON", "Pro Tools is busy", std::nullopt},
        {"empty text", "", std::nullopt},
        {"cut short", R"({"errors":[{"command_error_message":"m")", std::nullopt},
        {"bad UTF-8 in message", "{\"errors\":[{\"command_error_message\":\"\xc3\"}]}",
         std::nullopt},
    };
    for (const MessageCase& c : cases) {
        RecordingMemory scratch;
        const auto got = ptsl::PtError::message(c.text, scratch);
        ASSERT_EQ(got.has_value(), c.message.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(*got, *c.message) << c.name;
        }
    }
    // A default string_view has a null data pointer, unlike the empty text case above, which views
    // a real string.
    RecordingMemory scratch;
    EXPECT_FALSE(ptsl::PtError::message(std::string_view(), scratch)) << "a view without data";
}

TEST(PtErrorMessage, EscapesAreDecodedAndStayReadableWithTheReply) {
    RecordingMemory scratch;
    std::optional<std::string_view> got;
    {
        // In a raw literal the backslashes reach the JSON reader as written. It has to turn u00e9
        // into the bytes c3 a9 and join the surrogates ud83c and udfb5 into U+1F3B5, bytes f0 9f
        // 8e b5.
        std::string reply =
            R"({"errors":[{"command_error_message":"say \"no\"\nnow caf\u00e9 \ud83c\udfb5"}]})";
        got = ptsl::PtError::message(reply, scratch);
        reply.assign(reply.size(), '#'); // the reader's own memory is gone by now
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, "say \"no\"\nnow caf\xc3\xa9 \xf0\x9f\x8e\xb5");
    EXPECT_TRUE(scratch.owns(got->data(), got->size()))
        << "the message lives in the caller's scratch memory";
}

// read() fills in the whole list, where message() reports on the first entry. Members missing from
// an entry stay unset, so {} still counts and the size is 2. The list has the same distinction: []
// gives one that is present and empty, null gives none.
TEST(PtErrorMessage, ReadKeepsEveryEntry) {
    RecordingMemory arena;
    ptsl::PtError e;
    ASSERT_EQ(ptsl::PtError::read(R"({"errors":[{"command_error_type":"T","is_warning":true},{}]})",
                                  arena, &e),
              modules::protools::reply::Read::Ok);
    ASSERT_TRUE(e.errors);
    ASSERT_EQ(e.errors->size(), 2u);
    EXPECT_EQ((*e.errors)[0].command_error_type, "T");
    EXPECT_EQ((*e.errors)[0].is_warning, true);
    EXPECT_FALSE((*e.errors)[0].command_error_message);
    EXPECT_FALSE((*e.errors)[1].command_error_type);

    ptsl::PtError empty;
    ASSERT_EQ(ptsl::PtError::read(R"({"errors":[]})", arena, &empty),
              modules::protools::reply::Read::Ok);
    EXPECT_TRUE(empty.errors && empty.errors->empty()) << "an empty list is present";
    ptsl::PtError none;
    ASSERT_EQ(ptsl::PtError::read(R"({"errors":null})", arena, &none),
              modules::protools::reply::Read::Ok);
    EXPECT_FALSE(none.errors);
}

} // namespace
