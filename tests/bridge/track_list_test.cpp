// The Pro Tools track list: filters, fallbacks and flags, read from the fake service on a
// loopback port of the test's own, through the frame linked into this executable.
#include "inprocess_fake.hpp"

#include "modules/protools/track_list.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <variant>

namespace {

using fakept::Answer;
using modules::protools::import_::getTrackList;
using modules::protools::import_::TrackList;
using modules::protools::import_::TrackListError;
namespace import_ = modules::protools::import_;

// A test scripts the fake's answer to command 3, or fills its model, and then calls getTrackList.
// The results are checked together with what reached the host's console, because the log lines are
// part of the behaviour under test.
class TrackListTest : public bridgetest::InProcessFake {
  protected:
    // The answer has to be scripted before the call that consumes it. The list is built on the
    // fixture's arena, so it must not be kept beyond the test.
    std::variant<TrackList, TrackListError> listWith(const std::string& reply,
                                                     bool selectedOnly = false) {
        fake->script(3, Answer::completed(reply));
        return getTrackList(arena, selectedOnly);
    }
    // A failed read is reported with EXPECT, since gtest's ASSERT works only in functions
    // returning void. The empty list returned in that case lets the caller go on, so a test that
    // indexes the result should check its size first.
    TrackList tracksOf(const std::string& reply) {
        auto r = listWith(reply);
        EXPECT_TRUE(std::holds_alternative<TrackList>(r));
        return std::holds_alternative<TrackList>(r) ? std::move(std::get<TrackList>(r))
                                                    : TrackList(&arena);
    }
};

TEST_F(TrackListTest, BodiesAndLogLines) {
    // The comparison of bodies further down uses these same constants, so it can't notice a change
    // in them. The fixed lengths do.
    EXPECT_EQ(import_::kTrackListSelectedBody.size(), 54u);
    EXPECT_EQ(import_::kTrackListAllBody.size(), 49u);
    const std::string reply =
        R"({"track_list":[{"name":"A","type":"TT_Audio"},{"name":"M","type":"TT_Master"}]})";
    auto all = listWith(reply, false);
    auto selected = listWith(reply, true);
    ASSERT_TRUE(std::holds_alternative<TrackList>(all));
    EXPECT_EQ(std::get<TrackList>(all).size(), 1u);
    std::vector<std::string> bodies;
    // Requests under other command numbers are left out, so only the two list requests are
    // compared, in the order they were sent.
    for (const auto& r : fake->requests())
        if (r.command == 3) bodies.push_back(r.body);
    EXPECT_THAT(bodies, testing::ElementsAre(std::string(import_::kTrackListAllBody),
                                             std::string(import_::kTrackListSelectedBody)));
    // The byte count is that of the whole reply, but the track count is taken after filtering: two
    // entries arrive and "1 tracks" is logged because the master is dropped. Both calls log the
    // same text, whichever tracks were asked for.
    const std::string line = "!SHOW:PTSL: GetTrackList response (" + std::to_string(reply.size()) +
                             " bytes): " + reply + "\n!SHOW:PTSL: GetTrackList returned 1 tracks\n";
    EXPECT_EQ(host.console, line + line);
}

// Five of the seventeen entries survive. A missing type drops the entry, as "TT_Unknown" does,
// while an empty type string keeps it. The type inside "track_attributes" is used when the entry
// has none of its own, and it can drop a track as well. A missing name becomes "(unnamed)", but an
// empty one stays empty.
TEST_F(TrackListTest, FiltersKindsWithoutAudio) {
    const TrackList t = tracksOf(R"({"track_list":[
        {"name":"Audio","type":"TT_Audio"},
        {"name":"Master","type":"TT_Master"},
        {"name":"V","type":"TT_Vca"},
        {"name":"Mk","type":"TT_Markers"},
        {"name":"T","type":"TT_Tempo"},
        {"name":"Me","type":"TT_Meter"},
        {"name":"K","type":"TT_KeySignature"},
        {"name":"C","type":"TT_ChordSymbols"},
        {"name":"H","type":"TT_Heat"},
        {"name":"L","type":"TT_CompLane"},
        {"name":"U","type":"TT_Unknown"},
        {"name":"NoType"},
        {"name":"Empty","type":""},
        {"name":"ByAttribute","track_attributes":{"type":"TT_Audio"}},
        {"name":"MasterByAttribute","track_attributes":{"type":"TT_Master"}},
        {"type":"TT_BasicFolder","id":"F1"},
        {"name":"","type":"TT_Aux"}]})");
    std::vector<std::string> names;
    for (const auto& tr : t)
        names.emplace_back(tr.name);
    EXPECT_THAT(names, testing::ElementsAre("Audio", "Empty", "ByAttribute", "(unnamed)", ""));
    EXPECT_TRUE(*t[3].folder);
    EXPECT_EQ(t[3].id, "F1");
    EXPECT_FALSE(*t[0].folder);
}

// A value beside the name wins over the one in "track_attributes": track a is unmuted although its
// attributes say muted. Null reads as false, and "MonoStereoish" counts as stereo, so the format
// need not match a known word exactly. The two state flags have different words for off:
// "TAState_None" means not inactive in c, yet the same word for is_selected in b reads as
// selected. Unknown members are passed over.
TEST_F(TrackListTest, FlagsAndAttributeFallbacks) {
    const TrackList t = tracksOf(R"({"track_list":[
        {"name":"a","type":"TT_Audio","is_muted":false,"track_attributes":{"is_muted":true}},
        {"name":"b","type":"TT_Audio","track_attributes":{"is_muted":true,"format":"TF_Stereo",
         "is_inactive":"SetExplicitly","is_selected":"TAState_None","parent_folder_id":"F9"}},
        {"name":"c","type":"TT_Audio","is_muted":null,"format":"MonoStereoish","is_inactive":"TAState_None",
         "is_selected":"None","parent_folder_id":"F1","color":"#ff112233","id":"t-3"},
        {"name":"d","type":"TT_RoutingFolder","is_inactive":"TAState_Unknown","is_selected":""},
        {"name":"e","type":"TT_Audio","is_inactive":"None","unknown":{"x":[1,2]}}]})");
    ASSERT_EQ(t.size(), 5u);
    struct Want {
        bool stereo, muted, inactive, selected, folder;
        const char* parent;
    } want[] = {
        {false, false, false, false, false, ""},  {true, true, true, true, false, "F9"},
        {true, false, false, false, false, "F1"}, {false, false, false, false, true, ""},
        {false, false, false, false, false, ""},
    };
    // Rows of want match tracks by index, which the size check above makes valid.
    for (size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(t[i].name);
        EXPECT_EQ(*t[i].stereo, want[i].stereo);
        EXPECT_EQ(*t[i].muted, want[i].muted);
        EXPECT_EQ(*t[i].inactive, want[i].inactive);
        EXPECT_EQ(*t[i].selected, want[i].selected);
        EXPECT_EQ(*t[i].folder, want[i].folder);
        EXPECT_EQ(t[i].parent_folder_id, want[i].parent);
        // Listing tracks leaves plug-ins and items empty.
        EXPECT_TRUE(t[i].plugins.empty());
        EXPECT_TRUE(t[i].items.empty());
    }
    EXPECT_EQ(t[2].color, "#ff112233");
    EXPECT_EQ(t[2].id, "t-3");
}

// Pro Tools puts an entry's kind, format, flags and folder beside its name or inside
// "track_attributes"; the records come out the same either way.
TEST_F(TrackListTest, FakeSessionReadsAlikeInBothShapes) {
    auto ptTrack = [](std::string name, std::string type, std::string format, bool muted,
                      bool inactive, bool selected, std::string parent) {
        fakept::Track t;
        t.name = std::move(name);
        // The id is made from t.name because the parameter has already been moved from. It also
        // gives folder F the id "id-F", which Mx names as its parent.
        t.id = "id-" + t.name;
        t.type = std::move(type);
        t.format = std::move(format);
        t.muted = muted;
        t.inactive = inactive;
        t.selected = selected;
        t.parentFolderId = std::move(parent);
        return t;
    };
    struct Want {
        const char* name;
        bool stereo, muted, inactive, selected, folder;
        const char* parent;
    };
    // The master is missing here although the model marks it selected: the kind filter applies to
    // a selected-only listing too, which leaves just Dx.
    const std::vector<Want> want = {
        {"Dx", false, true, false, true, false, ""},
        {"Mx", true, false, true, false, false, "id-F"},
        {"F", false, false, false, false, true, ""},
    };
    for (const auto shape : {fakept::TrackShape::Flat, fakept::TrackShape::Attributes}) {
        SCOPED_TRACE(shape == fakept::TrackShape::Flat ? "flat" : "attributes");
        // No answer is scripted in this test, so the fake replies from its model. The whole track
        // list is replaced for each shape, and nothing carries over from the previous round.
        fake->withModel([&](fakept::Model& m) {
            m.tracks = {ptTrack("Dx", "TT_Audio", "TF_Mono", true, false, true, ""),
                        ptTrack("Mx", "TT_Audio", "TF_Stereo", false, true, false, "id-F"),
                        ptTrack("Master", "TT_Master", "TF_Stereo", false, false, true, ""),
                        ptTrack("F", "TT_BasicFolder", "TF_Mono", false, false, false, "")};
            for (auto& t : m.tracks)
                t.shape = shape;
        });
        for (bool selectedOnly : {false, true}) {
            auto listed = getTrackList(arena, selectedOnly);
            ASSERT_TRUE(std::holds_alternative<TrackList>(listed));
            const TrackList& t = std::get<TrackList>(listed);
            std::vector<Want> expected;
            for (const Want& w : want)
                if (!selectedOnly || w.selected) expected.push_back(w);
            ASSERT_EQ(t.size(), expected.size()) << selectedOnly;
            for (size_t i = 0; i < t.size(); ++i) {
                SCOPED_TRACE(expected[i].name);
                EXPECT_EQ(t[i].name, expected[i].name);
                EXPECT_EQ(t[i].id, "id-" + std::string(expected[i].name));
                EXPECT_EQ(t[i].color, "#ff808080");
                EXPECT_EQ(*t[i].stereo, expected[i].stereo);
                EXPECT_EQ(*t[i].muted, expected[i].muted);
                EXPECT_EQ(*t[i].inactive, expected[i].inactive);
                EXPECT_EQ(*t[i].selected, expected[i].selected);
                EXPECT_EQ(*t[i].folder, expected[i].folder);
                EXPECT_EQ(t[i].parent_folder_id, expected[i].parent);
            }
        }
    }
}

TEST_F(TrackListTest, EmptyListsAndFailures) {
    // A null, missing or empty list is a success with no tracks, and it still logs its count.
    for (const char* reply : {R"({"track_list":null})", R"({})", R"({"track_list":[]})"}) {
        SCOPED_TRACE(reply);
        // The console gathers text across calls, so it is emptied for each reply to keep an
        // earlier line from satisfying a check.
        host.console.clear();
        EXPECT_TRUE(tracksOf(reply).empty());
        EXPECT_THAT(host.console,
                    testing::EndsWith("!SHOW:PTSL: GetTrackList returned 0 tracks\n"));
    }
    // One misfit spoils the whole reply, and no partial list comes back. The first two entries
    // have no type and would be filtered out anyway, yet a flag of the wrong kind in them still
    // fails the read. A repeated "track_list" key and text after the closing brace are refused as
    // well.
    for (const char* reply :
         {R"({"track_list":[{"name":"a","is_muted":"yes"}]})",
          R"({"track_list":[{"name":"a","is_selected":true}]})", R"({"track_list":[1]})",
          R"({"track_list":{}})", R"({"track_list":[],"track_list":[]})", R"([])", R"({} x)"}) {
        SCOPED_TRACE(reply);
        host.console.clear();
        auto r = listWith(reply);
        ASSERT_TRUE(std::holds_alternative<TrackListError>(r));
        EXPECT_EQ(std::get<TrackListError>(r), TrackListError::Unreadable);
        // the response line only; no count
        EXPECT_EQ(host.console.find("returned"), std::string::npos);
        EXPECT_NE(host.console.find("GetTrackList response"), std::string::npos);
    }
    // When the service itself reports an error, its message is logged in place of the response
    // line.
    host.console.clear();
    fake->script(3, Answer::failed(fakept::errorJson({"busy"})));
    auto r = getTrackList(arena, false);
    ASSERT_TRUE(std::holds_alternative<TrackListError>(r));
    EXPECT_EQ(std::get<TrackListError>(r), TrackListError::SendFailed);
    EXPECT_EQ(host.console, "!SHOW:PTSL: GetTrackList failed: busy\n");

    host.console.clear();
    // Two drops are scripted, so a second attempt would fail like the first.
    fake->script(3, Answer::drop(), 2);
    {
        // The capture ends with this block, before its text is read below.
        sim::StderrScope capture(host);
        r = getTrackList(arena, false);
    }
    EXPECT_EQ(std::get<TrackListError>(r), TrackListError::SendFailed);
    EXPECT_EQ(host.console, ""); // the caller shows its own box
    EXPECT_THAT(host.stderrText, testing::StartsWith("ptsl_send: transport error: "));
    // A single newline means the failure is reported once, not once for each attempt.
    EXPECT_EQ(std::count(host.stderrText.begin(), host.stderrText.end(), '\n'), 1);
}

// An entry takes about 39 bytes, so 10,000 bytes hold some 250 tracks. The log stops after 500
// bytes but still names the full size, and the cut must not reach the parser: the list keeps all
// the tracks.
TEST_F(TrackListTest, LongReplyLogsItsFirst500Bytes) {
    std::string reply = R"({"track_list":[)";
    for (int i = 0; reply.size() < 10000; ++i)
        reply += (i ? "," : "") + std::string(R"({"name":"Track )") + std::to_string(i) +
                 R"(","type":"TT_Audio"})";
    reply += "]}";
    const TrackList t = tracksOf(reply);
    EXPECT_GT(t.size(), 100u);
    const std::string first = "!SHOW:PTSL: GetTrackList response (" + std::to_string(reply.size()) +
                              " bytes): " + reply.substr(0, 500) + "\n";
    EXPECT_EQ(host.console.substr(0, first.size()), first);
}

} // namespace
