// The fake service itself: its wire codec, its strict header checks and its faults, seen
// through a raw gRPC client that shares nothing with the product's schema.
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "audio_file.hpp"
#include "fake_protools.hpp"
#include "model.hpp"
#include "wire.hpp"

namespace {

using fakept::Answer;
using fakept::FakeProTools;
using fakept::wire::putBytes;
using fakept::wire::putTag;
using fakept::wire::putVarint;

// Wire type 0 marks a varint. Field 3 with 2025 becomes 18 e9 0f: the tag is 3 * 8 + 0, then come
// the low seven bits with the continuation bit set, then 15.
std::string varintField(int field, uint64_t v) {
    std::string s;
    putTag(s, field, 0);
    putVarint(s, v);
    return s;
}

// A request as the client should send it.
std::string request(int64_t command, std::string_view session, std::string_view body) {
    std::string h;
    // Zero and empty values are left out, as a proto3 writer would do; sent explicitly, the fake
    // would report them. The revision, field 6, is 0 and so is never written here.
    if (command) h += varintField(2, static_cast<uint64_t>(command));
    h += varintField(3, 2025);
    if (!session.empty()) putBytes(h, 4, session);
    h += varintField(5, 10);
    std::string r;
    putBytes(r, 1, h);
    if (!body.empty()) putBytes(r, 2, body);
    return r;
}

// A client that sends bytes exactly as given, so tests can send messages a generated stub would
// not produce. The channel is declared before the stub because the stub is constructed from it.
struct RawClient {
    explicit RawClient(int port)
        : channel(grpc::CreateChannel("127.0.0.1:" + std::to_string(port),
                                      grpc::InsecureChannelCredentials())),
          stub(channel) {}

    grpc::Status call(const std::string& bytes, std::string* out,
                      const std::string& method = fakept::kMethod) {
        grpc::ClientContext ctx;
        grpc::Slice slice(bytes);
        grpc::ByteBuffer in(&slice, 1), resp;
        std::promise<grpc::Status> done;
        stub.UnaryCall(&ctx, method, grpc::StubOptions(), &in, &resp,
                       [&](grpc::Status s) { done.set_value(s); });
        // Blocks until the callback has delivered the status, which keeps the context and both
        // buffers alive for as long as gRPC uses them. There is no deadline, so a held call waits
        // here until it is released.
        grpc::Status s = done.get_future().get();
        std::vector<grpc::Slice> slices;
        // Cleared even when the call fails, so a caller never sees the previous answer's bytes.
        out->clear();
        if (s.ok() && resp.Dump(&slices).ok())
            for (auto& sl : slices)
                out->append(reinterpret_cast<const char*>(sl.begin()), sl.size());
        return s;
    }

    std::shared_ptr<grpc::Channel> channel;
    grpc::GenericStub stub;
};

TEST(FakeWire, DecodesEveryHeaderFieldAndFlagsOddities) {
    std::string h = varintField(2, 131) + varintField(3, 2025);
    putBytes(h, 4, "S-1");
    h += varintField(5, 10);
    std::string r;
    putBytes(r, 1, h);
    putBytes(r, 2, R"({"a":1})");
    const auto ok = fakept::wire::decodeRequest(r);
    ASSERT_TRUE(ok.header);
    EXPECT_EQ(ok.header->command, 131);
    EXPECT_EQ(ok.header->session_id, "S-1");
    EXPECT_EQ(ok.header->version, 2025);
    EXPECT_EQ(ok.header->version_minor, 10);
    // The revision was not written, and the decoder must report it as absent, not as 0; the header
    // checks depend on that difference.
    EXPECT_FALSE(ok.header->version_revision);
    EXPECT_EQ(ok.body, R"({"a":1})");
    EXPECT_TRUE(ok.problems.empty());

    // Each case damages the good message or builds a bad one. The repeated part is the whole
    // header field: h is 13 bytes long, so its tag and length take one byte each and h.size() + 2
    // covers all 15.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"repeated field", r + r.substr(0, h.size() + 2)},
        {"unknown field", r + varintField(9, 1)},
        {"truncated", r.substr(0, r.size() - 1)},
        {"header field of wrong wire type",
         [] {
             // 0x12 is field 2 with wire type 2, a length-delimited value, and 0x01 is its length.
             // The explicit count of 3 fixes how many bytes are taken.
             std::string bad;
             putBytes(bad, 1, std::string("\x12\x01x", 3)); // command as a string
             return bad;
         }()},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(fakept::wire::decodeRequest(c.bytes).problems.empty()) << c.name;
}

// A length prefix grows with its value: 16383 still fits in two varint bytes, 16384 needs three.
// The last two sizes are 4 MiB, gRPC's default receive limit, and one byte more.
TEST(FakeWire, SizedReplyHasExactlyThatManyBytes) {
    for (std::size_t n : {64u, 200u, 16384u, 4194304u, 4194305u})
        EXPECT_EQ(Answer::ofSize(n).raw.size(), n);
}

// The model's answer to one command, as the JSON body it sends.
nlohmann::json modelAnswer(int command, fakept::Model& m, std::string body = "{}") {
    // Calls the handler directly, with no server and no header checks. at() throws for a command
    // that has no handler, which fails the test.
    fakept::Request r;
    r.command = command;
    r.body = std::move(body);
    const Answer a = fakept::defaultHandlers().at(command)(r, m);
    EXPECT_EQ(a.status, 3);
    return nlohmann::json::parse(a.body);
}

// Pro Tools escapes the session text once more inside its JSON string; the model keeps it plain.
TEST(FakeModel, SessionTextIsServedEscapedTwice) {
    fakept::Model m;
    // Parsing in modelAnswer removes the outer JSON escaping, so the expected text shows the inner
    // one: a tab becomes a backslash and t, and a backslash becomes two. The UTF-8 letter and the
    // 0x01 byte come through the inner step unchanged.
    m.sessionInfo = "A:\tB\r\nC \"q\" \\n \\ \xc3\xa9\x01";
    EXPECT_EQ(modelAnswer(30, m).at("session_info"),
              "A:\\tB\\r\\nC \\\"q\\\" \\\\n \\\\ \xc3\xa9\x01");
    m.sessionInfo.clear();
    EXPECT_EQ(modelAnswer(30, m).at("session_info"), "");
}

TEST(FakeModel, TrackListEntriesWithAndWithoutAttributes) {
    fakept::Model m;
    fakept::Track t;
    t.name = "Kick";
    t.id = "t-1";
    t.format = "TF_Stereo";
    t.muted = t.selected = true;
    t.parentFolderId = "f-1";
    // Two equal tracks that differ only in shape, so any difference between the entries comes from
    // the shape alone.
    m.tracks = {t, t};
    m.tracks[1].shape = fakept::TrackShape::Attributes;
    // These members move as a block: merged beside the name in the flat entry, placed under
    // track_attributes in the nested one. Muted is a JSON boolean, while selected and inactive are
    // words.
    const nlohmann::json own = {
        {"type", "TT_Audio"},    {"format", "TF_Stereo"},          {"is_muted", true},
        {"is_inactive", "None"}, {"is_selected", "SetExplicitly"}, {"parent_folder_id", "f-1"}};
    const nlohmann::json named = {{"name", "Kick"}, {"id", "t-1"}, {"color", "#ff808080"}};
    nlohmann::json flat = named;
    flat.update(own);
    nlohmann::json nested = named;
    nested["track_attributes"] = own;
    const nlohmann::json list =
        modelAnswer(3, m, R"({"track_filter_list":[{"filter":"TLFilter_All"}]})");
    EXPECT_EQ(list, (nlohmann::json{{"track_list", {flat, nested}}}));
}

TEST(FakeService, AnswersFromTheModelAndChecksSessionIds) {
    FakeProTools fake;
    ASSERT_TRUE(fake.ok());
    RawClient c(fake.port());
    std::string out;
    ASSERT_TRUE(c.call(request(70, "", R"({"company_name":"x"})"), &out).ok());
    // Completed status and a session id in the body.
    EXPECT_NE(out.find("\x18\x03"), std::string::npos);
    EXPECT_NE(out.find("fake-session-"), std::string::npos);
    const auto reg = fake.requests().at(0);
    EXPECT_EQ(reg.command, 70);
    EXPECT_TRUE(reg.problems.empty());
    // "fake-session-" has 13 characters, so 14 takes in the prefix and one character of the number
    // after it.
    const std::string sid = out.substr(out.find("fake-session-"), 14);

    ASSERT_TRUE(c.call(request(131, sid, R"({"location_type":"TLType_TimeCode"})"), &out).ok());
    EXPECT_NE(out.find("in_time"), std::string::npos);
    // The RPC itself succeeds; the refusal is inside the response message.
    ASSERT_TRUE(c.call(request(131, "wrong", "{}"), &out).ok());
    // 0x18 is the tag of field 3 as a varint, and 4 is the status Answer::failed sends by default.
    EXPECT_NE(out.find("\x18\x04"), std::string::npos) << "a wrong session id is refused";

    const auto log = fake.requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[1].problems.empty());
    EXPECT_FALSE(log[2].problems.empty());
    EXPECT_GT(log[0].connection, 0);
    // The refused request is logged under the same connection, so it was the id that failed and
    // not a missing registration.
    EXPECT_EQ(log[0].connection, log[2].connection);
    EXPECT_EQ(log[0].method, fakept::kMethod);
}

TEST(FakeService, StrictHeaderChecks) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no header",
         [] {
             std::string r;
             putBytes(r, 2, "{}");
             return r;
         }()},
        {"wrong version",
         [] {
             // Only the year departs from what the checks accept.
             std::string h = varintField(2, 70) + varintField(3, 2024) + varintField(5, 10);
             std::string r;
             putBytes(r, 1, h);
             return r;
         }()},
        {"explicit zero revision",
         [] {
             // The value 0 is the right revision; writing it out is what gets reported.
             std::string h =
                 varintField(2, 70) + varintField(3, 2025) + varintField(5, 10) + varintField(6, 0);
             std::string r;
             putBytes(r, 1, h);
             return r;
         }()},
        {"task id",
         [] {
             std::string h;
             putBytes(h, 1, "t");
             h += varintField(2, 70) + varintField(3, 2025) + varintField(5, 10);
             std::string r;
             putBytes(r, 1, h);
             return r;
         }()},
        {"before registration", request(3, "S", "{}")},
        {"command 60", request(60, "", "{}")},
    };
    FakeProTools fake;
    RawClient c(fake.port());
    // The cases run in order against one fake. The earlier registrations are all refused, so none
    // of them registers the connection, and the case before registration relies on that.
    for (const Case& k : cases) {
        std::string out;
        ASSERT_TRUE(c.call(k.bytes, &out).ok()) << k.name;
        EXPECT_NE(out.find("\x18\x04"), std::string::npos) << k.name << ": answered as failed";
        EXPECT_FALSE(fake.requests().back().problems.empty()) << k.name;
    }
    std::string out;
    // The generic service takes any path, so this arrives and is logged with a problem. The call's
    // own status is not looked at.
    c.call(request(70, "", "{}"), &out, "/ptsl.PTSL/Other");
    EXPECT_FALSE(fake.requests().back().problems.empty()) << "wrong method";
}

TEST(FakeService, InjectedFaults) {
    FakeProTools fake;
    RawClient c(fake.port());
    std::string out;
    // A script comes before the model, so this valid registration gets the fault instead of a
    // session id.
    fake.script(70, Answer::callStatus(grpc::INTERNAL, "boom"));
    grpc::Status s = c.call(request(70, "", "{}"), &out);
    EXPECT_EQ(s.error_code(), grpc::INTERNAL);
    EXPECT_EQ(s.error_message(), "boom");

    // There is no zero byte among these four, so building a string from the literal keeps them
    // all. They must come back unchanged, without a response being encoded around them.
    fake.script(fakept::kAnyCommand, Answer::rawBytes("\x0a\x02\x18\x07"));
    ASSERT_TRUE(c.call(request(70, "", "{}"), &out).ok());
    EXPECT_EQ(out, std::string("\x0a\x02\x18\x07"));

    fake.script(70, Answer::drop());
    s = c.call(request(70, "", "{}"), &out);
    EXPECT_EQ(s.error_code(), grpc::UNAVAILABLE);

    // A fresh channel: the dropped one may still be backing off before it reconnects, and
    // would then fail the call at once instead of reaching the fake.
    RawClient fresh(fake.port());
    fake.script(70, Answer::hold());
    std::string heldOut;
    // The call blocks until it is answered, so it runs on a thread of its own while this one waits
    // for the hold and then releases it.
    auto held =
        std::async(std::launch::async, [&] { return fresh.call(request(70, "", "{}"), &heldOut); });
    ASSERT_TRUE(fake.waitForHeld(1));
    // Still unanswered 100 ms after the service took it, which shows that the call is really being
    // held.
    EXPECT_EQ(held.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    fake.releaseHeld();
    EXPECT_TRUE(held.get().ok());
    // Releasing asks the model, so the late answer is an ordinary registration reply with a
    // session id.
    EXPECT_NE(heldOut.find("fake-session-"), std::string::npos);
}

TEST(FakeService, ListeningModes) {
    FakeProTools fake;
    const int port = fake.port();
    fake.setListening(fakept::Listening::Refuse);
    {
        RawClient c(port);
        std::string out;
        // With the listener closed the connection attempt itself fails, which gRPC reports as
        // UNAVAILABLE.
        EXPECT_EQ(c.call(request(70, "", "{}"), &out).error_code(), grpc::UNAVAILABLE);
    }
    fake.setListening(fakept::Listening::AcceptAndClose);
    {
        RawClient c(port);
        std::string out;
        EXPECT_EQ(c.call(request(70, "", "{}"), &out).error_code(), grpc::UNAVAILABLE);
        // At least one, not exactly one, because gRPC may try to connect again on its own.
        EXPECT_GE(fake.acceptedConnections(), 1);
    }
    fake.setListening(fakept::Listening::Serve);
    RawClient c(port);
    std::string out;
    EXPECT_TRUE(c.call(request(70, "", "{}"), &out).ok());
    // The port was picked by the kernel at the start; the reopened listener has to use the same
    // number, or clients that were given it would lose the service.
    EXPECT_EQ(fake.port(), port);
}

TEST(FakeService, StopsByItselfAfterItsLifetime) {
    fakept::Options o;
    o.maxLifetime = std::chrono::seconds(1);
    FakeProTools fake(o);
    ASSERT_TRUE(fake.ok());
    // Leaves room beyond the one second for the accept loop, which may sit in poll for up to 100
    // ms before it checks the deadline.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_FALSE(fake.ok());
}

} // namespace

// ---- the export commands: bodies checked strictly against the session model

namespace {

// One request body and whether the model must accept it. The name becomes part of the test's name,
// where gtest allows only letters, digits and underscores.
struct BodyCase {
    const char* name;
    int command;
    std::string body;
    bool accepted;
};

// A folder of this process's own: ctest runs the cases of this file side by side, and one
// rewriting a shared file while another reads it would fail the reader.
std::string scratchFile(const char* name) {
    // Created on the first call and removed by its destructor when the process exits normally, so
    // the files outlast the single tests that use them.
    static const struct Folder {
        std::string path;
        Folder() {
            char dir[] = "/tmp/vostrel-fake-XXXXXX";
            // mkdtemp replaces the X characters in place. If it fails, path stays empty and the
            // destructor removes nothing.
            if (mkdtemp(dir)) path = dir;
        }
        ~Folder() {
            // With an error code remove_all reports failure without throwing, which matters inside
            // a destructor.
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path + "/" + name;
}

// Written once per process, on first use, and then shared by the tests, which only read it.
std::string wavFile() {
    static const std::string path = [] {
        const std::string p = scratchFile("fake_export_clip.wav");
        sim::audio::Silence s;
        s.channels = 1;
        s.seconds = 0.25;
        sim::audio::writeSilence(p, s);
        return p;
    }();
    return path;
}

class ExportBodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ExportBodies, OnlyWellFormedRequestsChangeTheSession) {
    const BodyCase& c = GetParam();
    fakept::Model m;
    fakept::Track t;
    t.name = "A";
    t.id = "t-1";
    m.tracks = {t};
    // Gives the spotting cases a clip they can name; clip-9 and t-9 in the refused cases exist
    // nowhere in this model.
    m.clips.push_back({"clip-1", wavFile(), "AOperations_AddAudio", 1, 48000, 0.25});
    auto handlers = fakept::defaultHandlers();
    fakept::Request r;
    r.command = c.command;
    std::string body = c.body;
    // The real paths are known only at run time, so the case table carries placeholders that are
    // filled in here.
    if (const auto at = body.find("$WAV"); at != std::string::npos) body.replace(at, 4, wavFile());
    if (const auto at = body.find("$TXT"); at != std::string::npos) {
        // The name ends in .wav but the content is plain text, so the import has to look inside
        // the file to refuse it.
        const std::string text = scratchFile("fake_export_text.wav");
        std::ofstream(text) << "not audio at all";
        body.replace(at, 4, text);
    }
    r.body = body;
    // Taken after the setup, so it already counts the one track and the one clip.
    const fakept::Model before = m;
    const Answer a = handlers.at(c.command)(r, m);
    EXPECT_EQ(a.error.empty(), c.accepted) << a.error;
    if (!c.accepted) {
        // A refused request must leave nothing half done. Only the counts are compared, which
        // shows additions and removals but not changes inside an entry.
        EXPECT_EQ(m.tracks.size(), before.tracks.size());
        EXPECT_EQ(m.clips.size(), before.clips.size());
        EXPECT_EQ(m.spots.size(), before.spots.size());
        EXPECT_EQ(m.volume.size(), before.volume.size());
    }
}

// The shared end of the spotting bodies: it starts with the comma that follows dst_track_id and
// closes the whole request object.
const std::string kSpot =
    R"(,"dst_location_data":{"location_type":"SLType_Start","location":{"location":"00:00:01:00","time_type":"TLType_TimeCode"}}})";
// Also closes the request object, so it has to come last in a body, while kControl is a middle
// piece with no brace of its own for the request.
const std::string kCreate = R"("track_type":"TType_Audio","track_timebase":"TTimebase_Samples"})";
const std::string kControl =
    R"("control_id":{"section":"TSId_MainOut","control_type":"TCType_Volume"})";

// Commands 43, 72, 123, 124 and 150 each have one body that is accepted beside others that are
// refused. Types count as well as values: a track count of "1" in quotes is refused, and so is a
// breakpoint location given as the number 0 instead of "0".
INSTANTIATE_TEST_SUITE_P(
    Commands, ExportBodies,
    ::testing::Values(
        BodyCase{"PathGood", 43, "{}", true}, BodyCase{"PathWithMember", 43, R"({"x":1})", false},
        BodyCase{"CreateGood", 72,
                 R"({"number_of_tracks":1,"track_name":"B","track_format":"TFormat_Mono",)" +
                     kCreate,
                 true},
        BodyCase{"CreateExtraMember", 72,
                 R"({"x":0,"number_of_tracks":1,"track_name":"B","track_format":"TFormat_Mono",)" +
                     kCreate,
                 false},
        BodyCase{"CreateBadFormat", 72,
                 R"({"number_of_tracks":1,"track_name":"B","track_format":"Stereo",)" + kCreate,
                 false},
        BodyCase{"CreateCountAsText", 72,
                 R"({"number_of_tracks":"1","track_name":"B","track_format":"TFormat_Mono",)" +
                     kCreate,
                 false},
        BodyCase{"ImportGood", 123,
                 R"({"file_list":["$WAV"],"audio_operations":"AOperations_AddAudio"})", true},
        BodyCase{"ImportMissingFile", 123,
                 R"({"file_list":["/no/such.wav"],"audio_operations":"AOperations_AddAudio"})",
                 false},
        BodyCase{"ImportNotAudio", 123,
                 R"({"file_list":["$TXT"],"audio_operations":"AOperations_ConvertAudio"})", false},
        BodyCase{"ImportEmptyList", 123,
                 R"({"file_list":[],"audio_operations":"AOperations_AddAudio"})", false},
        BodyCase{"ImportBadOperation", 123, R"({"file_list":["$WAV"],"audio_operations":"Add"})",
                 false},
        BodyCase{"SpotGood", 124, R"({"src_clips":["clip-1"],"dst_track_id":"t-1")" + kSpot, true},
        BodyCase{"SpotUnknownClip", 124, R"({"src_clips":["clip-9"],"dst_track_id":"t-1")" + kSpot,
                 false},
        BodyCase{"SpotUnknownTrack", 124, R"({"src_clips":["clip-1"],"dst_track_id":"t-9")" + kSpot,
                 false},
        BodyCase{
            "SpotBadTimecode", 124,
            R"({"src_clips":["clip-1"],"dst_track_id":"t-1","dst_location_data":{"location_type":"SLType_Start","location":{"location":"1:2","time_type":"TLType_TimeCode"}}})",
            false},
        BodyCase{"SpotClipsNotArray", 124, R"({"src_clips":"clip-1","dst_track_id":"t-1")" + kSpot,
                 false},
        BodyCase{
            "PointsGood", 150,
            R"({"track_id":"t-1",)" + kControl +
                R"(,"breakpoints":[{"time":{"location":"0","time_type":"TLType_Samples"},"value":-6.0}]})",
            true},
        BodyCase{
            "PointsLocationNumber", 150,
            R"({"track_id":"t-1",)" + kControl +
                R"(,"breakpoints":[{"time":{"location":0,"time_type":"TLType_Samples"},"value":-6.0}]})",
            false},
        BodyCase{
            "PointsValueText", 150,
            R"({"track_id":"t-1",)" + kControl +
                R"(,"breakpoints":[{"time":{"location":"0","time_type":"TLType_Samples"},"value":"-6"}]})",
            false},
        BodyCase{"PointsUnknownTrack", 150,
                 R"({"track_id":"t-9",)" + kControl + R"(,"breakpoints":[]})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportModel, AddedFilesMustHaveTheSessionRate) {
    fakept::Model m;
    // The test file does not have this rate. Adding it as it is must fail, while the converting
    // operation may take it.
    m.sampleRate = 44100;
    auto handlers = fakept::defaultHandlers();
    fakept::Request r;
    r.body = R"({"file_list":[")" + wavFile() + R"("],"audio_operations":"AOperations_AddAudio"})";
    EXPECT_FALSE(handlers.at(123)(r, m).error.empty());
    r.body =
        R"({"file_list":[")" + wavFile() + R"("],"audio_operations":"AOperations_ConvertAudio"})";
    EXPECT_TRUE(handlers.at(123)(r, m).error.empty());
    // One clip after two requests shows that the refused import added nothing.
    ASSERT_EQ(m.clips.size(), 1u);
    EXPECT_EQ(m.clips[0].operation, "AOperations_ConvertAudio");
}

TEST(ExportModel, DuplicateTrackNamesAreNumbered) {
    fakept::Model m;
    auto handlers = fakept::defaultHandlers();
    fakept::Request r;
    // Asks for two tracks under one name: the first keeps "A" and the second becomes "A.1".
    r.body = R"({"number_of_tracks":2,"track_name":"A","track_format":"TFormat_Stereo",)" + kCreate;
    const Answer a = handlers.at(72)(r, m);
    // Compared as exact text, so the order of the ids and the absence of spaces count too.
    EXPECT_EQ(a.body, R"({"created_track_ids":["new-1","new-2"]})");
    ASSERT_EQ(m.tracks.size(), 2u);
    EXPECT_EQ(m.tracks[0].name, "A");
    EXPECT_EQ(m.tracks[1].name, "A.1");
    // The request says TFormat_Stereo but the model stores TF_Stereo, the spelling that track
    // lists use.
    EXPECT_EQ(m.tracks[1].format, "TF_Stereo");
}

} // namespace
