// The export's parts called directly (the frame linked in, the client on a fake of the test's
// own port): the clip transfer, render names and folders, the settings snapshot, track names,
// and the driver's four placements.
#include "inprocess_fake.hpp"

#include "export_support.hpp"
#include "modules/protools/export.hpp"
#include "modules/protools/render.hpp"
#include "modules/protools/types.hpp"
#include "reaper/api.hpp"
#include "support.hpp"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

namespace {

using bridgetest::bodiesOf;
using bridgetest::itemOf;
using bridgetest::wav;
using fakept::Answer;
using modules::protools::types::Item;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
namespace render = modules::protools::render;
namespace export_ = modules::protools::export_;

// Sends one item to a session that holds the single track t-1. A transfer takes two requests: 123
// imports the file and returns clip ids, 124 spots those clips on the track. Tests script either
// reply to stop the transfer at that step.
class ClipTransfer : public bridgetest::InProcessFake {
  protected:
    sim::ScratchDir dir;
    std::string file;
    void SetUp() override {
        // Has to run first: it sets up the fake that withModel uses below.
        InProcessFake::SetUp();
        file = wav(dir, "clip.wav", 1.0);
        fake->withModel(
            [](fakept::Model& m) { m.tracks = {bridgetest::ptTrack("Dialog", "t-1")}; });
    }
    // An item that can be sent as it is. Tests remove or change one field to reach one branch;
    // position stays unset because the timecode already places the item.
    Item item(std::optional<double> rate = std::nullopt) {
        Item it;
        it.file_path = file;
        it.start_timecode = "00:00:02:00";
        it.sample_rate = rate;
        return it;
    }
};

// rate is the item's own sample rate, if known, and reference is the rate it is compared with.
struct OperationCase {
    const char* name;
    std::optional<double> rate;
    double reference;
    const char* operation;
};

class Operation : public ClipTransfer, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(Operation, ConvertsOnlyAWholeHertzAway) {
    const auto& c = GetParam();
    // A converted file may have any rate; an added one must have the session's.
    fake->withModel([&](fakept::Model& m) { m.sampleRate = 48000; });
    EXPECT_TRUE(item(c.rate).sendToProTools(arena, "t-1", c.reference));
    // at(0) throws when no import was sent, so a missing request fails the test too.
    EXPECT_THAT(bodiesOf(*fake, 123).at(0),
                HasSubstr(std::string(R"("audio_operations":")") + c.operation + "\"}"));
}

// The limit is inclusive: 47999 is exactly 1 Hz from 48000 and converts, while 48000.5 is half a
// hertz away and is added as it is. An absent, zero or negative rate counts as unknown. Those
// cases use 44100 as the reference, so a plain difference, 44100 for the zero rate, would ask for
// conversion and fail them.
INSTANTIATE_TEST_SUITE_P(
    Rates, Operation,
    ::testing::Values(OperationCase{"Other", 44100.0, 48000.0, "AOperations_ConvertAudio"},
                      OperationCase{"ExactlyOneAway", 47999.0, 48000.0, "AOperations_ConvertAudio"},
                      OperationCase{"HalfAway", 48000.5, 48000.0, "AOperations_AddAudio"},
                      OperationCase{"Absent", std::nullopt, 44100.0, "AOperations_AddAudio"},
                      OperationCase{"Zero", 0.0, 44100.0, "AOperations_AddAudio"},
                      OperationCase{"Negative", -48000.0, 44100.0, "AOperations_AddAudio"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipTransfer, SpotsAtThePositionsTimecodeWithoutOne) {
    Item it = item();
    // Without a timecode the position is the fallback, turned into text by the host's own
    // formatter; the expected value comes from the same formatter.
    it.start_timecode.reset();
    it.position = 5.0;
    EXPECT_TRUE(it.sendToProTools(arena, "t-1", 48000));
    fake->withModel([&](fakept::Model& m) {
        ASSERT_EQ(m.spots.size(), 1u);
        EXPECT_EQ(m.spots[0].timecode, host.formatTimecode(5.0));
        EXPECT_EQ(m.spots[0].trackId, "t-1");
    });
}

// Both checks come before the first request, so a refused item leaves no clip behind in the
// session.
TEST_F(ClipTransfer, NothingSentWithoutPathOrPosition) {
    Item noPath = item();
    noPath.file_path.reset();
    EXPECT_FALSE(noPath.sendToProTools(arena, "t-1", 48000));
    Item nowhere = item();
    nowhere.start_timecode.reset();
    EXPECT_FALSE(nowhere.sendToProTools(arena, "t-1", 48000));
    EXPECT_EQ(host.console,
              "!SHOW:Export: Item has no file path\n!SHOW:Export: Item has no position\n");
    EXPECT_THAT(bodiesOf(*fake, 123), IsEmpty());
}

// Replies of ImportAudioToClipList and what becomes of them.
struct ReplyCase {
    const char* name;
    std::string reply;
    std::string line;  // expected in the console
    std::string clips; // the clip array sent, or "" when nothing is spotted
};

class ImportReply : public ClipTransfer, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ImportReply, GivesTheClipsToSpot) {
    const auto& c = GetParam();
    fake->script(123, Answer::completed(c.reply));
    // The clip ids in these replies are made up and not in the fake's session, so the spot request
    // gets a scripted reply as well.
    fake->script(124, Answer::completed(""));
    // Success is expected exactly when the reply yields clips to spot.
    EXPECT_EQ(item().sendToProTools(arena, "t-1", 48000), !c.clips.empty());
    EXPECT_THAT(host.console, HasSubstr(c.line));
    const auto spots = bodiesOf(*fake, 124);
    if (c.clips.empty())
        EXPECT_THAT(spots, IsEmpty());
    else
        EXPECT_THAT(spots, ElementsAre(HasSubstr(R"({"src_clips":)" + c.clips + ",")));
}

// An empty, absent or null list is a readable reply without clips. A repeated list, an id that is
// not text, or anything after the closing brace makes the whole reply unreadable, which gives a
// different line. With several entries the ids are joined in reply order, and members the reader
// does not know are skipped.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ImportReply,
    ::testing::Values(
        ReplyCase{"EmptyList", R"({"file_list":[]})", "No clip IDs returned for '", ""},
        ReplyCase{"NoList", R"({"other":1})", "No clip IDs returned for '", ""},
        ReplyCase{"NullList", R"({"file_list":null})", "No clip IDs returned for '", ""},
        ReplyCase{"TwoLists", R"({"file_list":[],"file_list":[]})",
                  "!SHOW:Export: Could not parse import response\n", ""},
        ReplyCase{"IdNotText",
                  R"({"file_list":[{"destination_file_list":[{"clip_id_list":[7]}]}]})",
                  "!SHOW:Export: Could not parse import response\n", ""},
        ReplyCase{"Trailing", R"({"file_list":[]} x)",
                  "!SHOW:Export: Could not parse import response\n", ""},
        ReplyCase{"TwoEntries",
                  R"({"file_list":[{"destination_file_list":[{"clip_id_list":["a"]}]},)"
                  R"({"x":{"y":1},"destination_file_list":[{"clip_id_list":["b"]}]}]})",
                  "ImportAudioToClipList response: ", R"(["a","b"])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipTransfer, LongReplyIsLoggedCutButReadWhole) {
    // 600 bytes of padding push the clip id past the 500 bytes that are logged. Spotting z then
    // shows that only the log line is cut, not the text that is parsed.
    const std::string pad(600, 'x');
    const std::string reply =
        R"({"pad":")" + pad +
        R"(","file_list":[{"destination_file_list":[{"clip_id_list":["z"]}]}]})";
    fake->script(123, Answer::completed(reply));
    fake->script(124, Answer::completed(""));
    EXPECT_TRUE(item().sendToProTools(arena, "t-1", 48000));
    EXPECT_THAT(host.console, HasSubstr("!SHOW:Export: ImportAudioToClipList response: " +
                                        reply.substr(0, 500) + "\n"));
    EXPECT_THAT(bodiesOf(*fake, 124).at(0), HasSubstr(R"(["z"])"));
}

TEST_F(ClipTransfer, PathIsEscapedInTheBodyAndPlainInTheLog) {
    Item it = item();
    // The path is /a"b\c.wav. In the JSON body the quote and the backslash each gain a backslash;
    // the log line shows the path unescaped. The file need not exist, since the reply is scripted.
    it.file_path = "/a\"b\\c.wav";
    fake->script(123, Answer::completed(R"({"file_list":[]})"));
    EXPECT_FALSE(it.sendToProTools(arena, "t-1", 48000));
    EXPECT_EQ(bodiesOf(*fake, 123).at(0),
              R"({"file_list":["/a\"b\\c.wav"],"audio_operations":"AOperations_AddAudio"})");
    EXPECT_THAT(host.console, HasSubstr("Export: No clip IDs returned for '/a\"b\\c.wav'\n"));
}

// The two steps are not one transaction: when spotting fails the transfer reports failure, but the
// import before it is not undone.
TEST_F(ClipTransfer, SpotFailureLeavesTheClipImported) {
    fake->script(124, Answer::failed(fakept::errorJson({"track is gone"})));
    EXPECT_FALSE(item().sendToProTools(arena, "t-1", 48000));
    EXPECT_THAT(host.console, HasSubstr("!SHOW:Export: SpotClipsById failed: track is gone\n"));
    fake->withModel([](fakept::Model& m) { EXPECT_EQ(m.clips.size(), 1u); });
}

// ---- names and folders

class Naming : public sim::SimTest {
  protected:
    modules::protools::protools::Arena arena;
    sim::ScratchDir dir;
    void SetUp() override {
        // These tests call the code directly against the simulated host; no Pro Tools service
        // takes part.
        ASSERT_TRUE(sim::bindInProcess(host));
    }
    // Only the file's existence matters to the name search, so one byte will do.
    void touch(const std::string& name) {
        std::ofstream(dir.path(name)) << "x";
    }
};

TEST_F(Naming, NextAvailableNameCountsFromTheStoredNumber) {
    render::NameCounters counters(&arena);
    const std::string d = dir.path("");
    // Cuts the trailing separator off the folder path. The view points into d, so d has to outlive
    // it.
    const std::string_view folder(d.data(), d.size() - 1);
    EXPECT_EQ(render::nextAvailableName(arena, "SelectedItems", "_RENDER_", folder, counters),
              "SelectedItems_RENDER_00");
    // The counter holds the next number to try: 00 was handed out, so 1 is stored.
    EXPECT_EQ(counters.at("SelectedItems"), 1);
    // The stored counter, not the lowest free number.
    EXPECT_EQ(render::nextAvailableName(arena, "SelectedItems", "_RENDER_", folder, counters),
              "SelectedItems_RENDER_01");
    // With no counter stored for b the search starts at 00, finds both files and settles on 02.
    touch("b_RENDER_00.wav");
    touch("b_RENDER_01.wav");
    EXPECT_EQ(render::nextAvailableName(arena, "b", "_RENDER_", folder, counters), "b_RENDER_02");
    // 999 lies past the last number that is tried, so the base name comes back without separator
    // or number.
    counters["c"] = 999;
    EXPECT_EQ(render::nextAvailableName(arena, "c", "_RENDER_", folder, counters), "c");
    // Numbers are padded to at least two digits: 5 becomes 05, while 100 keeps its three.
    counters["d"] = 5;
    EXPECT_EQ(render::nextAvailableName(arena, "d", "_", folder, counters), "d_05");
    counters["e"] = 100;
    EXPECT_EQ(render::nextAvailableName(arena, "e", "_", folder, counters), "e_100");
    touch("f_998.wav");
    // The one number left to try is taken and 999 is never tried, so this also ends in the bare
    // name.
    counters["f"] = 998;
    EXPECT_EQ(render::nextAvailableName(arena, "f", "_", folder, counters), "f"); // all taken
}

// text is a name as found in the project, and safe is the file name expected from it.
struct SafeCase {
    const char* name;
    std::string text;
    std::string safe;
};

class SafeBase : public Naming, public ::testing::WithParamInterface<SafeCase> {};

TEST_P(SafeBase, StaysOneFileNameInItsFolder) {
    EXPECT_EQ(render::safeBaseName(arena, GetParam().text), GetParam().safe);
}

// In ../.. each pair of dots becomes two underscores and the slash one more, five in all; a single
// dot is kept. The dollar sign goes because REAPER reads it as the start of a wildcard in render
// patterns. The control case passes its length, 5, since the text holds a zero byte that would
// otherwise end it. In the long case the two-byte character would straddle byte 200, so it is
// dropped whole, leaving 199 bytes and no broken UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, SafeBase,
    ::testing::Values(SafeCase{"Plain", "Take 1 (final)", "Take 1 (final)"},
                      SafeCase{"Separators", "a/b\\c", "a_b_c"},
                      SafeCase{"Parent", "../..", "_____"},
                      SafeCase{"SingleDotsKept", "v1.2.take", "v1.2.take"},
                      SafeCase{"Wildcards", "$track-$item", "_track-_item"},
                      SafeCase{"Control", std::string("a\0b\nc", 5), "a_b_c"},
                      SafeCase{"Empty", "", "unknown"},
                      SafeCase{"NonAscii", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
                      SafeCase{"LongCutOnACharacter", std::string(199, 'a') + "\xC3\xA9xyz",
                               std::string(199, 'a')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Naming, FallbackFolderIsMadeUnderTheProject) {
    // Neither P nor Q exists yet, so the parent folders have to be created as well.
    host.project().render.projectPath = dir.path("P/Q");
    EXPECT_EQ(render::fallbackOutputDir(arena), dir.path("P/Q") + "/ptexport_temp");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("P/Q/ptexport_temp")));
    host.project().render.projectPath = "";
    // An empty project path leaves only the subfolder name under the root. The simulated host
    // refuses to create it, and the path is returned all the same.
    EXPECT_EQ(render::fallbackOutputDir(arena), "/ptexport_temp");
    EXPECT_THAT(host.model->renders.refusedDirectories, ElementsAre("/ptexport_temp"));
}

TEST_F(Naming, TrackNameOrItsNumber) {
    host.project().addTrack("First");
    host.project().addTrack("");
    // A name that does not fit the 256-byte buffer is replaced by the track's number, not cut
    // short. The number counts from one: index 2 gives Track3.
    host.project().addTrack(std::string(300, 'n')); // longer than the name buffer
    char buf[256];
    EXPECT_EQ(modules::protools::utilities::getTrackName(host.project().track(0)->handle(), buf),
              "First");
    EXPECT_EQ(modules::protools::utilities::getTrackName(host.project().track(1)->handle(), buf),
              "Track2");
    EXPECT_EQ(modules::protools::utilities::getTrackName(host.project().track(2)->handle(), buf),
              "Track3");
}

TEST_F(Naming, SnapshotPutsEverythingBackWhole) {
    sim::Track& a = host.project().addTrack("A");
    sim::Track& b = host.project().addTrack("B");
    a.solo = 1;
    // r refers to the live settings, which the code under test reads and writes; before, taken
    // further down, is a copy and keeps the original values for comparison.
    auto& r = host.project().settings;
    r.numbers["RENDER_TAILMS"] = 1234;
    r.numbers["RENDER_SRATE"] = 96000;
    r.texts["RENDER_FILE"] = "/renders/" + std::string(5000, 'p'); // past any fixed buffer
    r.texts["RENDER_PATTERN"] = "$track";
    r.texts["RENDER_FORMAT"] = ""; // an empty format comes back empty
    host.project().timeSelection = {3.0, 7.5};
    const sim::ProjectSettings before = r;
    const render::RenderSettingsSnapshot snap = render::saveRenderSettings(arena);
    // Wipes the numbers and overwrites the texts, so each value found after the restore must have
    // come from the snapshot.
    r.numbers.clear();
    r.texts.clear();
    for (const auto& [k, v] : before.texts)
        r.texts[k] = "changed";
    a.solo = 0;
    b.solo = 2;
    host.project().timeSelection = {0.0, 1.0};
    render::restoreRenderSettings(snap);
    for (const auto& [k, v] : before.numbers)
        EXPECT_EQ(r.numbers.at(k), v) << k;
    // These were never set. The snapshot reads them as 0 and the restore writes that 0 back, so
    // the keys exist afterwards.
    for (const char* k : {"RENDER_SETTINGS", "RENDER_DITHER"})
        EXPECT_EQ(r.numbers.at(k), 0.0) << k;
    EXPECT_EQ(r.texts.at("RENDER_FILE"), before.texts.at("RENDER_FILE"));
    EXPECT_EQ(r.texts.at("RENDER_PATTERN"), "$track");
    EXPECT_EQ(r.texts.at("RENDER_FORMAT"), "");
    // Never set either: a missing text is saved as empty and written back as empty.
    EXPECT_EQ(r.texts.at("RENDER_FORMAT2"), "");
    // Solo is put back for each track by value: A from 0 to 1, and B, soloed in between, to 0.
    EXPECT_EQ(a.solo, 1);
    EXPECT_EQ(b.solo, 0);
    EXPECT_EQ(host.project().timeSelection.start, 3.0);
    EXPECT_EQ(host.project().timeSelection.end, 7.5);
}

// ---- the driver's placements

class Placement : public bridgetest::InProcessFake {
  protected:
    sim::ScratchDir dir;
    void SetUp() override {
        InProcessFake::SetUp();
        fake->withModel([&](fakept::Model& m) {
            // List order matters, because selected tracks are paired in this order. PT B and PT C
            // are the two usable targets, and PT A can be reached only by name.
            m.tracks = {bridgetest::ptTrack("PT A", "p-1"),
                        bridgetest::ptTrack("Folder", "f-1", "TT_BasicFolder"),
                        bridgetest::ptTrack("PT B", "p-2"), bridgetest::ptTrack("PT C", "p-3")};
            m.tracks[1].selected = true; // a folder: never a target
            m.tracks[2].selected = m.tracks[3].selected = true;
            // A session that starts at zero makes project seconds and session timecode agree, so
            // an item at 1 s is expected at 00:00:01:00.
            m.sessionInfo = "SESSION START TIMECODE:\t00:00:00:00\n";
            // The edit cursor for the tests that place by it: 10 s.
            m.inTime = "00:00:10:00";
        });
    }
    // One track with a one-second item on a file of its own, such as A1.wav for A at 1 s. The
    // volume point gives each track automation that could be sent, so a test that expects none
    // proves it was held back.
    sim::Track& track(const std::string& name, double pos) {
        sim::Track& t = host.project().addTrack(name);
        itemOf(host, t, pos, 1.0, wav(dir, name + std::to_string(int(pos)) + ".wav", 1.0));
        sim::trackEnvelope(t, "Volume").add(0.0, 0.5);
        return t;
    }
    // Copies the session inside the callback, so the checks can work on it after the callback has
    // returned.
    fakept::Model session() {
        fakept::Model copy;
        fake->withModel([&](fakept::Model& m) { copy = m; });
        return copy;
    }
};

TEST_F(Placement, NewTracksWithoutVolumeSendNoAutomation) {
    track("A", 1);
    export_::exportSelectedWithOptions(0, false);
    // The track has a volume point, but the false flag keeps it from being sent.
    EXPECT_THAT(bodiesOf(*fake, 150), IsEmpty());
    EXPECT_EQ(session().spots.size(), 1u);
    EXPECT_THAT(bodiesOf(*fake, 72), ElementsAre(HasSubstr(R"("track_name":"A")")));
}

// Three tracks meet two usable targets: A goes to PT B, B to PT C, and C, left without a partner,
// gets a new track. The selected folder is passed over.
TEST_F(Placement, SelectedTracksInListOrderThenNewOnes) {
    track("A", 1);
    track("B", 2);
    track("C", 3);
    export_::exportSelectedWithOptions(1, true);
    const fakept::Model m = session();
    EXPECT_THAT(bridgetest::spottedClips(m),
                ElementsAre(HasSubstr("PT B @ 00:00:01:00"), HasSubstr("PT C @ 00:00:02:00"),
                            HasSubstr("C @ 00:00:03:00")));
    EXPECT_THAT(bodiesOf(*fake, 72), ElementsAre(HasSubstr(R"("track_name":"C")")));
    // The new track C receives no automation either, although volume was asked for.
    EXPECT_THAT(bodiesOf(*fake, 150), IsEmpty()); // never automation on matched tracks
    EXPECT_THAT(host.console, HasSubstr("Export: Using selected PT track 'PT B' for 'A'\n"));
    EXPECT_THAT(host.console, HasSubstr("Export: Using selected PT track 'PT C' for 'B'\n"));
}

// One pair is kept per track name: the first A is paired with PT B, then the second A with PT C,
// so both clips land on PT C.
TEST_F(Placement, SameNamedTracksGoToThePairOfTheLater) {
    track("A", 1);
    track("A", 2);
    export_::exportSelectedWithOptions(1, true);
    EXPECT_THAT(bridgetest::spottedClips(session()),
                ElementsAre(HasSubstr("PT C @ 00:00:01:00"), HasSubstr("PT C @ 00:00:02:00")));
}

TEST_F(Placement, NoSelectedProToolsTrackMeansNewTracks) {
    // The folder stays selected on purpose: a selected folder alone must count as no selection.
    fake->withModel([](fakept::Model& m) {
        for (auto& t : m.tracks)
            if (t.type != "TT_BasicFolder") t.selected = false;
    });
    track("A", 1);
    export_::exportSelectedWithOptions(1, true);
    EXPECT_THAT(host.console,
                HasSubstr("Export: No selected PT tracks found, will create new tracks\n"));
    EXPECT_THAT(bridgetest::spottedClips(session()), ElementsAre(HasSubstr("A @ 00:00:01:00")));
}

TEST_F(Placement, NamesMatchOnlyTracksThatAreNotFolders) {
    track("PT A", 1);
    // Shares its name with the session's folder track. That is no match, so a new track is
    // requested, and the fake names it Folder.1 because Folder is taken.
    track("Folder", 2);
    export_::exportSelectedWithOptions(2, true);
    const fakept::Model m = session();
    EXPECT_THAT(host.console, HasSubstr("Export: Matched PT track 'PT A'\n"));
    EXPECT_THAT(bodiesOf(*fake, 72), ElementsAre(HasSubstr(R"("track_name":"Folder")")));
    EXPECT_THAT(bridgetest::spottedClips(m),
                ElementsAre("PT A @ 00:00:01:00 <- " + dir.path("PT A1.wav"),
                            "Folder.1 @ 00:00:02:00 <- " + dir.path("Folder2.wav")));
}

// One offset moves all items and keeps their distances: 10 - 4 = 6 s, so the items at 4 s and 6 s
// land at 10 s and 12 s.
TEST_F(Placement, EditCursorMovesTheEarliestItemThere) {
    track("A", 4);
    track("B", 6);
    export_::exportSelectedWithOptions(3, true);
    EXPECT_THAT(
        host.console,
        HasSubstr("Export: Edit cursor offset = 6.000s (target=10.000s, earliest=4.000s)\n"));
    EXPECT_THAT(bridgetest::spottedClips(session()),
                ElementsAre(HasSubstr("PT B @ 00:00:10:00"), HasSubstr("PT C @ 00:00:12:00")));
}

TEST_F(Placement, TinyOffsetKeepsTheItemsTimecodes) {
    // The cursor half a tenth of a millisecond after the item, whose own timecode shows one
    // hundredth of a frame less: moved, it would read as the cursor's.
    fake->withModel([](fakept::Model& m) { m.inTime = "00:00:04:00.49"; });
    host.project().addTrack("A");
    // 0.00005 s is 0.0015 of a frame, which puts the item at 4 s plus 0.4885 of a frame. Cut to
    // hundredths that reads .48, while the cursor reads .49. Such a small offset is reported as
    // 0.000 and not applied, so .48 is expected.
    const double pos = 4.0 + 0.49 / 30.0 - 0.00005;
    itemOf(host, *host.project().track(0), pos, 1.0, wav(dir, "a.wav", 1.0));
    export_::exportSelectedWithOptions(3, true);
    EXPECT_THAT(host.console, HasSubstr("Export: Edit cursor offset = 0.000s"));
    EXPECT_THAT(bodiesOf(*fake, 124).at(0), HasSubstr(R"("location":"00:00:04:00.48")"));
}

// The early ways out after the fold put the envelopes back too.
TEST_F(Placement, NoEditCursorFromProToolsRestoresTheEnvelopes) {
    sim::Track& a = track("A", 4);
    sim::Item& it = *a.items[0];
    sim::Envelope& take = sim::takeEnvelope(*it.active(), "Volume");
    take.add(0.0, sim::scaleToEnvelope(1, 0.25));
    sim::Envelope& pre = sim::trackEnvelope(a, "Volume (Pre-FX)");
    pre.add(1.0, sim::scaleToEnvelope(1, 0.7)).add(9.0, sim::scaleToEnvelope(1, 0.9));
    // The chunks hold the full state of both envelopes; comparing them as text catches a changed
    // point value, shape or flag alike.
    const std::string takeBefore = take.chunk(), preBefore = pre.chunk();
    // Fails the cursor request, which comes only after the take and pre-FX envelopes have been
    // folded into the track volume.
    fake->script(131, Answer::failed(fakept::errorJson({"no selection"})));
    export_::exportSelectedWithOptions(3, true);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, "Could not get Pro Tools edit cursor position.");
    EXPECT_EQ(take.chunk(), takeBefore);
    EXPECT_EQ(pre.chunk(), preBefore);
    // The export stopped before the first import, so the session is unchanged.
    EXPECT_THAT(bodiesOf(*fake, 123), IsEmpty());
}

// The envelopes are folded before the items are gathered, so an export that finds nothing to send
// still has to undo the fold.
TEST_F(Placement, NothingExportableRestoresTheEnvelopes) {
    sim::Track& a = host.project().addTrack("A");
    sim::Item& it = itemOf(host, a, 1.0, 1.0, wav(dir, "a.wav", 1.0));
    sim::Envelope& take = sim::takeEnvelope(*it.active(), "Volume");
    take.add(0.0, sim::scaleToEnvelope(1, 0.25));
    const std::string takeBefore = take.chunk();
    it.active()->source->file = ""; // no file name: nothing to send
    export_::exportSelectedWithOptions(0, true);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, "No exportable items found.");
    EXPECT_EQ(take.chunk(), takeBefore);
}

TEST_F(Placement, BreakpointBodyShowsAtMost300Bytes) {
    sim::Track& a = track("A", 1);
    sim::Envelope& vol = *a.envelopes.byName("Volume");
    // 39 points at 0.1 s steps join the one that track() placed at 0 s, which makes the 40 named
    // in the log line.
    for (int k = 1; k < 40; ++k)
        vol.add(k * 0.1, 0.5 + k * 0.01);
    export_::exportSelectedWithOptions(0, true);
    const std::string body = bodiesOf(*fake, 150).at(0);
    // Without a body longer than the cut, the check below would pass even if nothing were cut.
    ASSERT_GT(body.size(), 300u);
    EXPECT_THAT(host.console, HasSubstr("Export: SetTrackControlBreakpoints (40 points): " +
                                        body.substr(0, 300) + "\n"));
}

TEST(BreakpointBody, ValuesWithSixDecimalsAndEscapedId) {
    // Declared before the vector that allocates from it, so it is destroyed after it.
    modules::protools::protools::Arena arena;
    std::pmr::vector<modules::protools::types::AutomationBreakpoint> points(&arena);
    points.push_back({0, -6.0206f});
    points.push_back({48000, 0.0f});
    points.push_back({96000, -96.0f});
    // Sample positions are sent as quoted text and levels as bare numbers with six decimals, so
    // zero is written 0.000000. The quote in the id is escaped.
    EXPECT_EQ(export_::breakpointsBody(arena, "id\"1", points),
              R"({"track_id":"id\"1","control_id":{"section":"TSId_MainOut","control_type":)"
              R"("TCType_Volume"},"breakpoints":[{"time":{"location":"0","time_type":)"
              R"("TLType_Samples"},"value":-6.020600},{"time":{"location":"48000","time_type":)"
              R"("TLType_Samples"},"value":0.000000},{"time":{"location":"96000","time_type":)"
              R"("TLType_Samples"},"value":-96.000000}]})");
}

} // namespace

namespace {

TEST_F(Placement, SilenceFloorsOnlyAtZeroAndSharedTimesTwice) {
    sim::Track& a = host.project().addTrack("A");
    itemOf(host, a, 5.0, 1.0, wav(dir, "a.wav", 1.0));
    // Volume at 0 and 1 s, pre-FX at 0 s again: the shared time is gathered twice.
    sim::trackEnvelope(a, "Volume")
        .add(0.0, sim::scaleToEnvelope(1, 0.0))
        .add(1.0, sim::scaleToEnvelope(1, 1e-6));
    sim::trackEnvelope(a, "Volume (Pre-FX)").add(0.0, sim::scaleToEnvelope(1, 1.0));
    export_::exportSelectedWithOptions(0, true);
    const fakept::Model m = session();
    // new-1 is the id the fake gives to the first track created.
    ASSERT_EQ(m.volume.count("new-1"), 1u);
    const auto& points = m.volume.at("new-1");
    // Two volume times and one pre-FX time make three points; equal times are not merged. At both
    // entries for 0 s the volume gain is 0, so the pre-FX gain of 1 cannot lift them off the
    // floor.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].samples, 0);
    EXPECT_EQ(points[1].samples, 0);
    EXPECT_EQ(points[0].db, -96.0); // gain 0: the floor
    EXPECT_EQ(points[1].db, -96.0);
    // 1 s at 48000 samples a second. The points are sent although the item itself only starts at 5
    // s.
    EXPECT_EQ(points[2].samples, 48000);
    EXPECT_NEAR(points[2].db, -120.0, 1e-3); // a small gain is not floored
    EXPECT_THAT(host.console,
                HasSubstr("Export: Volume on 'A': vol=2 pts, prefx=1 pts, total times=3\n"));
}

} // namespace
