// The render export through the built plug-in: REAPER's render command in the simulated host
// writes a real WAV file, the fake Pro Tools service on the plug-in's fixed port imports and
// spots it; the project's render settings are compared before and after.
#include "sim_test.hpp"

#include "audio_file.hpp"
#include "export_support.hpp"
#include "fake_protools.hpp"
#include "imgui/context.hpp"
#include "imgui/standin.hpp"
#include "project.hpp"
#include "support.hpp"

#include <filesystem>
#include <gmock/gmock.h>

namespace {

using fakept::Answer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kTitle = "Render to Pro Tools";
constexpr const char* kConnectFailed =
    "Could not connect to Pro Tools.\nMake sure Pro Tools is running with a session open.";
constexpr const char* kRenderFailed = "Render failed \xE2\x80\x94 no output file found.";
constexpr const char* kSuccess = "Rendered selection imported successfully to Pro Tools!";
constexpr const char* kSpotIssues =
    "Rendered file created but spotting may have had issues.\nCheck Pro Tools.";

// Everything the export may touch of a project's render settings, as one comparable value.
struct Settings {
    // Both maps are compared whole, so a render key that the export adds and leaves behind fails
    // the comparison just as a changed value does.
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> texts;
    double selStart = 0, selEnd = 0;
    // One entry for each track, in project order. Adding a track changes the vector, so a snapshot
    // has to be taken after the test has built its tracks.
    std::vector<int> solo;
    // The doubles are compared exactly, without a tolerance: a setting has to come back as the
    // same value, not as one recomputed close to it.
    bool operator==(const Settings&) const = default;
};

// Fixture that joins the simulated host to the fake service. A test builds tracks and items,
// starts an export, then compares three things: the message box, the render runs the host
// recorded, and the requests and clips the fake holds.
class RenderExport : public sim::SimTest {
  protected:
    std::unique_ptr<fakept::FakeProTools> fake;
    sim::ScratchDir scratch;
    std::string dir; // the output folder the export renders into

    // The fake listens and the project is filled in before the plug-in is loaded. The fatal
    // assertions matter here: googletest skips the test body when SetUp fails fatally, so no test
    // goes on without a service or a loaded plug-in.
    void SetUp() override {
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok()) << "loopback port 31416 is taken";
        // These two unselected tracks are the session each test starts from. Placement cases
        // either replace them or pick one by index, so their order counts.
        fake->withModel([](fakept::Model& m) {
            m.tracks = {bridgetest::ptTrack("Dialog", "t-1"), bridgetest::ptTrack("Music", "t-2")};
        });
        // The rate at which timecodes are counted. With 30 frames to the second, 2.5 s ends on
        // frame 15, so the positions used in these tests fall on whole frames.
        host.setFrameRate(30, false);
        host.project().render.projectPath = scratch.path("Project");
        // The path is only put together here. The folder has to come into being during the export,
        // which is how the case with an unusable project path can fail.
        dir = scratch.path("Project") + "/ptexport_temp";
        // The user's own render settings, which every way out must leave as they were.
        auto& r = host.project().settings;
        // Some of these differ from what an export renders with: the bounds flag is 1 here, but
        // the recorded run shows 4. Leaving out the restore therefore shows up in the comparison.
        r.numbers = {{"RENDER_SETTINGS", 1}, {"RENDER_BOUNDSFLAG", 1}, {"RENDER_CHANNELS", 2},
                     {"RENDER_SRATE", 0},    {"RENDER_STARTPOS", 2},   {"RENDER_ENDPOS", 9},
                     {"RENDER_TAILFLAG", 0}, {"RENDER_TAILMS", 1000},  {"RENDER_ADDTOPROJ", 1},
                     {"RENDER_DITHER", 3}};
        r.texts = {{"RENDER_FILE", "/home/user/renders"},
                   {"RENDER_PATTERN", "$project-$track"},
                   {"RENDER_FORMAT", "l3pm"},
                   {"RENDER_FORMAT2", "evaw\x10"}};
        host.project().timeSelection = {1.0, 3.0};
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
        host.tick();
    }

    // The tests rely on the item being selected as well as added, since they start the export
    // right after this call. One channel is the default, so a test has to ask for stereo.
    sim::Item& item(sim::Track& t, double pos, double len, int channels = 1) {
        return bridgetest::itemOf(host, t, pos, len, "", channels);
    }
    // Copies the values out of the host, so a snapshot taken before an export is not changed by
    // it.
    Settings settings() {
        Settings s;
        s.numbers = host.project().settings.numbers;
        s.texts = host.project().settings.texts;
        s.selStart = host.project().timeSelection.start;
        s.selEnd = host.project().timeSelection.end;
        for (const auto& t : host.project().tracks)
            s.solo.push_back(t->solo);
        return s;
    }
    std::vector<std::string> bodiesOf(int command) {
        return bridgetest::bodiesOf(*fake, command);
    }
    // The model is copied inside the callback and returned by value, so a test can look through it
    // without holding on to the fake's own state.
    fakept::Model model() {
        fakept::Model copy;
        fake->withModel([&](fakept::Model& m) { copy = m; });
        return copy;
    }
    // Counts the boxes since the list was last cleared, so a test that exports twice has to clear
    // host.messageBoxes in between. EXPECT does not stop the function, hence the early return:
    // back() on an empty vector would be undefined.
    std::string boxText() {
        EXPECT_EQ(host.messageBoxes.size(), 1u);
        if (host.messageBoxes.empty()) return "(none)";
        EXPECT_EQ(host.messageBoxes.back().title, kTitle);
        return host.messageBoxes.back().text;
    }
    // Expected positions go through the host's own formatter, so they follow the frame rate set in
    // SetUp instead of being spelled out as text.
    std::string timecode(double seconds) {
        return host.formatTimecode(seconds);
    }
    std::vector<std::string> session() {
        return bridgetest::spottedClips(model());
    }
    // The line of the one rendered clip on a Pro Tools track at a REAPER position.
    std::string clip(const std::string& track, double at,
                     const std::string& file = "SelectedItems_RENDER_00.wav") {
        // Has to match the text of bridgetest::spottedClips character for character, as the tests
        // compare whole lines. For "Music" at 10.0 the line is "Music @ ", the timecode of 10 s, "
        // <- " and the full path of the file.
        return track + " @ " + timecode(at) + " <- " + dir + "/" + file;
    }
};

TEST_F(RenderExport, ThreeMonoItemsBecomeOneMonoClipOnANewTrack) {
    sim::Track& a = host.project().addTrack("Dialog");
    // The items are added out of time order: 4 to 5 s, then 2.5 to 3.5 s, then 6 to 8 s on another
    // track. The clip's position must come from the earliest start, not from the first item found.
    item(a, 4.0, 1.0);
    item(a, 2.5, 1.0);
    item(host.project().addTrack("Music"), 6.0, 2.0);
    const Settings before = settings();
    host.messageBoxes.clear();
    ASSERT_TRUE(host.runAction("VX_RENDERTOPROTOOLS"));

    EXPECT_EQ(boxText(), kSuccess);
    EXPECT_EQ(settings(), before);
    const std::string file = dir + "/SelectedItems_RENDER_00.wav";
    // ASSERT rather than EXPECT, because the next line takes a reference to the first run.
    ASSERT_EQ(host.model->renders.runs.size(), 1u);
    const sim::RenderRun& run = host.model->renders.runs[0];
    EXPECT_EQ(run.path, file);
    EXPECT_EQ(run.channels, 1);
    EXPECT_EQ(run.bitsPerSample, 24);
    EXPECT_EQ(run.bounds, 4);
    // The selected items span 2.5 s to 8 s, and the 4 s tail is rendered too.
    EXPECT_NEAR(run.seconds, 5.5 + 4.0, 1e-3);
    EXPECT_TRUE(std::filesystem::exists(file));

    // The whole body is compared, so the field order and the default track name are fixed too. The
    // mono format has to agree with the single channel of the render.
    EXPECT_THAT(bodiesOf(72),
                ElementsAre(R"({"number_of_tracks":1,"track_name":"Rendered Selection",)"
                            R"("track_format":"TFormat_Mono","track_type":"TType_Audio",)"
                            R"("track_timebase":"TTimebase_Samples"})"));
    EXPECT_THAT(session(), ElementsAre(clip("Rendered Selection", 2.5)));
    // The file is added as it is, without conversion. A render at a rate other than the project's
    // asks for AOperations_ConvertAudio instead.
    EXPECT_THAT(bodiesOf(123), ElementsAre(R"({"file_list":[")" + file +
                                           R"("],"audio_operations":"AOperations_AddAudio"})"));
    const fakept::Model m = model();
    ASSERT_EQ(m.clips.size(), 1u);
    EXPECT_EQ(m.clips[0].channels, 1);

    // The console tells the story in order.
    const std::string c = host.console;
    // The sample count follows from the rendered length: 9.5 s at 48000 per second is 456000, with
    // 0.5 added before the cast to round to nearest. The last entry stops before the id, so the id
    // itself is not fixed.
    const std::vector<std::string> lines = {
        "!SHOW:Render: checking mono...\n",
        "!SHOW:Render: output dir = " + dir + "\n",
        "!SHOW:Render: name = SelectedItems_RENDER_00\n",
        "!SHOW:Render: Rendering comp to " + file + "\n",
        "!SHOW:Render: Comp rendered: " + file + " (1 ch, " +
            std::to_string(int64_t(9.5 * 48000 + 0.5)) + " samples)\n",
        "!SHOW:Render: Placing at TC " + timecode(2.5) + " (pos=2.500s)\n",
        "!SHOW:Render: target track id=",
    };
    size_t at = 0;
    for (const auto& l : lines) {
        // Each search starts where the previous match ended, which is what checks the order. When
        // a line is missing the position stays put, so the lines after it are still looked for and
        // one gap does not report them all as lost.
        const size_t found = c.find(l, at);
        EXPECT_NE(found, std::string::npos) << l << "\nin:\n" << c;
        if (found != std::string::npos) at = found + l.size();
    }

    // A second run takes the next free number.
    host.messageBoxes.clear();
    // The first run's file is still in the folder, so number 00 is taken.
    ASSERT_TRUE(host.runAction("VX_RENDERTOPROTOOLS"));
    EXPECT_EQ(boxText(), kSuccess);
    EXPECT_EQ(host.model->renders.runs.back().path, dir + "/SelectedItems_RENDER_01.wav");
    EXPECT_EQ(settings(), before);
}

TEST_F(RenderExport, OneStereoItemMakesAStereoRenderAndTrack) {
    sim::Track& a = host.project().addTrack("A");
    // The stereo item stands between two mono ones, so a check of just the first or the last item
    // would wrongly choose mono.
    item(a, 1.0, 1.0, 1);
    item(a, 3.0, 1.0, 2);
    item(a, 5.0, 1.0, 1);
    // An item without an active take or a source does not count against mono.
    sim::Track& b = host.project().addTrack("B");
    host.project().select(b.addItem(0.5, 1.0).selected, true);
    host.project().select(b.addItem(0.7, 1.0).addTake("empty").item->selected, true);
    ASSERT_TRUE(host.runAction("VX_RENDERTOPROTOOLS"));
    EXPECT_EQ(boxText(), kSuccess);
    ASSERT_EQ(host.model->renders.runs.size(), 1u);
    EXPECT_EQ(host.model->renders.runs[0].channels, 2);
    // at(0) throws when no creation request was sent, and googletest reports that as a failure;
    // indexing an empty vector would be undefined.
    EXPECT_THAT(bodiesOf(72).at(0), HasSubstr(R"("track_format":"TFormat_Stereo")"));
    // The item without a take begins at 0.5 s and still sets the clip's position: such items are
    // passed over for the channel count but not for the time span.
    EXPECT_THAT(session(), ElementsAre(clip("Rendered Selection", 0.5)));
}

TEST_F(RenderExport, OnlyMonoWhenEveryItemWithASourceIsMono) {
    sim::Track& b = host.project().addTrack("B");
    host.project().select(b.addItem(0.5, 1.0).selected, true); // no take at all
    item(b, 2.0, 1.0, 1);
    ASSERT_TRUE(host.runAction("VX_RENDERTOPROTOOLS"));
    ASSERT_EQ(host.model->renders.runs.size(), 1u);
    EXPECT_EQ(host.model->renders.runs[0].channels, 1);
    EXPECT_THAT(bodiesOf(72).at(0), HasSubstr(R"("track_format":"TFormat_Mono")"));
}

// The four placements through the window's OK, against one Pro Tools session.
struct PlacementCase {
    const char* name;
    // Goes into the second field of the stored Options text: 0 new track, 1 first selected track,
    // 2 track matched by name, 3 edit cursor.
    int placement;
    // Run after SetUp has filled the session, so it may change the two default tracks or replace
    // the list; doing nothing keeps them.
    std::function<void(fakept::Model&)> session;
    const char* reaperTrack; // the first selected item's track ("" unnamed)
    // A track name in the ordinary cases, but a track id in the folder case, where it is compared
    // with the request's dst_track_id because no clip line exists.
    std::string expectTrack; // the Pro Tools track the clip lands on
    // The name asked for in the request. It can differ from expectTrack: when "Music" is already
    // taken, the clip lands on "Music.1".
    std::string createdName; // "" when no track is created
    double at;               // the clip's position in REAPER seconds
    bool folder = false;     // the target is a folder, which takes no clips in Pro Tools
};

// WithParamInterface adds the parameter to a fixture that already has a test base class;
// TestWithParam would bring in a second one.
class Placements : public RenderExport, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placements, TheClipLandsWhereThePlacementSays) {
    const PlacementCase& c = GetParam();
    fake->withModel([&](fakept::Model& m) {
        // Set for each case, not just the edit cursor one. That case must place the clip at 10 s,
        // while the others must ignore this value and use the items' 4 s.
        m.inTime = "00:00:10:00";
        c.session(m);
    });
    // Two tracks come first so that the items' track is the third, which gives an unnamed one the
    // name "Track3".
    host.project().addTrack("Other");
    host.project().addTrack("Also");
    sim::Track& t = host.project().addTrack(c.reaperTrack);
    // The earlier of the two items gives the expected 4.0; the one at 6 s must not move the clip.
    item(t, 4.0, 1.0);
    item(t, 6.0, 1.0);
    // Stored before the action runs, so that the window opens with this placement already chosen.
    host.setExt("PTExport", "Options", "1," + std::to_string(c.placement) + ",1,1,0,0");
    host.runAction("VX_EXPORTTOPROTOOLS");
    // The window has to be drawn once before its OK button can be clicked; the ticks after the
    // click let the host handle it and run the export.
    host.tick();
    sim::imgui::of(host).input("Export to Pro Tools").click("OK");
    host.tick(4);
    EXPECT_EQ(boxText(), c.folder ? kSpotIssues : kSuccess);
    const auto created = bodiesOf(72);
    if (c.createdName.empty()) {
        EXPECT_THAT(created, IsEmpty());
    } else {
        ASSERT_EQ(created.size(), 1u);
        // The quotes around the name make this a match of the whole name, so a request for
        // "Music.1" would not pass for "Music".
        EXPECT_THAT(created[0], HasSubstr("\"track_name\":\"" + c.createdName + "\""));
    }
    if (c.folder) {
        // Sent there all the same: the spot names the folder and Pro Tools refuses it.
        ASSERT_EQ(bodiesOf(124).size(), 1u);
        EXPECT_THAT(bodiesOf(124)[0], HasSubstr("\"dst_track_id\":\"" + c.expectTrack + "\""));
        EXPECT_THAT(session(), IsEmpty());
    } else {
        EXPECT_THAT(session(), ElementsAre(clip(c.expectTrack, c.at)));
    }
}

// Takes the track by value and hands back the changed copy, so it can be used inside a braced
// track list.
fakept::Track selected(fakept::Track t) {
    t.selected = true;
    return t;
}

// Each case's name becomes part of its test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Four, Placements,
    ::testing::Values(
        PlacementCase{"NewTrack", 0, [](fakept::Model&) {}, "Dialog", "Rendered Selection",
                      "Rendered Selection", 4.0},
        PlacementCase{"FirstSelectedEvenAFolder", 1,
                      [](fakept::Model& m) {
                          // Track A is first in the list but not selected, and B is selected but
                          // comes after the folder. Only taking the first selected track, whatever
                          // its type, leads to "f".
                          m.tracks = {bridgetest::ptTrack("A", "a"),
                                      selected(bridgetest::ptTrack("F", "f", "TT_BasicFolder")),
                                      selected(bridgetest::ptTrack("B", "b"))};
                      },
                      "Dialog", "f", "", 4.0, true},
        PlacementCase{"NoneSelected", 1, [](fakept::Model&) {}, "Dialog", "Rendered Selection",
                      "Rendered Selection", 4.0},
        PlacementCase{"EditCursor", 3, [](fakept::Model& m) { m.tracks[1].selected = true; },
                      "Dialog", "Music", "", 10.0},
        PlacementCase{"MatchedByName", 2, [](fakept::Model&) {}, "Music", "Music", "", 4.0},
        PlacementCase{"CaseAndFoldersDoNotMatch", 2,
                      [](fakept::Model& m) {
                          // Neither track may match: one differs in case, the other is a folder.
                          // The export therefore asks for a new "Music", and since the folder
                          // holds that name the new track becomes "Music.1".
                          m.tracks = {bridgetest::ptTrack("music", "x"),
                                      bridgetest::ptTrack("Music", "f", "TT_BasicFolder")};
                      },
                      "Music", "Music.1", "Music", 4.0}, // Pro Tools keeps names unique
        PlacementCase{"UnnamedTrackNumberThree", 2, [](fakept::Model&) {}, "", "Track3", "Track3",
                      4.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderExport, EveryFailureLeavesTheRenderSettingsAsTheyWere) {
    struct Case {
        const char* name;
        // Runs after the loop has put the defaults back, so a case can override the project path
        // or the options without affecting the next one.
        std::function<void(sim::Host&, fakept::FakeProTools&)> arrange;
        const char* box;
        // Counts the command, not its result: a render that writes no file is still recorded as a
        // run.
        bool rendered;             // the render command ran
        // Shows how far the export got before it stopped. A dropped track creation appears as 72
        // twice because the request is tried again, so that case scripts two drops to make the
        // second try fail too.
        std::vector<int64_t> sent; // the export's requests after connecting, in order
    } cases[] = {
        {"render writes nothing",
         [](sim::Host& h, fakept::FakeProTools&) {
             h.model->renders.outcome = sim::RenderWorld::Outcome::Nothing;
         },
         kRenderFailed,
         true,
         {}},
        {"edit cursor unknown",
         [](sim::Host& h, fakept::FakeProTools& f) {
             // Replaces the default options with placement 3, the one that asks for the cursor.
             // The failed answer ends the export before a track is created or the file is
             // imported.
             h.setExt("PTExport", "Options", "1,3,1,1,0,0");
             f.script(131, Answer::failed(fakept::errorJson({"no selection"})));
         },
         "Could not get Pro Tools edit cursor position.",
         true,
         {131}},
        {"track creation refused",
         [](sim::Host&, fakept::FakeProTools& f) {
             f.script(72, Answer::failed(fakept::errorJson({"disk full"})));
         },
         "Failed to resolve target track in Pro Tools.",
         true,
         {72}},
        {"creation without an id",
         [](sim::Host&, fakept::FakeProTools& f) {
             // The request itself completes here. An empty id list has to be treated like a
             // refusal, since there is no track to spot to.
             f.script(72, Answer::completed(R"({"created_track_ids":[]})"));
         },
         "Failed to resolve target track in Pro Tools.",
         true,
         {72}},
        {"output folder cannot be made",
         [](sim::Host& h, fakept::FakeProTools&) {
             h.project().render.projectPath = "/nonexistent/Project";
         },
         kRenderFailed,
         true,
         {}},
        {"Pro Tools gone after the render",
         [](sim::Host&, fakept::FakeProTools& f) { f.script(72, Answer::drop(), 2); },
         "Failed to resolve target track in Pro Tools.",
         true,
         {72, 72}},
        {"import refused",
         [](sim::Host&, fakept::FakeProTools& f) {
             // With the import refused there is no clip to place, so 124 must not follow.
             f.script(123, Answer::failed(fakept::errorJson({"bad file"})));
         },
         kSpotIssues,
         true,
         {72, 123}},
        {"spot refused",
         [](sim::Host&, fakept::FakeProTools& f) {
             f.script(124, Answer::failed(fakept::errorJson({"no track"})));
         },
         kSpotIssues,
         true,
         {72, 123, 124}},
    };
    sim::Track& a = host.project().addTrack("A");
    // A value other than zero, so a solo state that is cleared and not put back differs from the
    // snapshot.
    a.solo = 2;
    item(a, 1.0, 1.0);
    // Taken once for all the cases, so a setting lost in one case cannot become the accepted state
    // of the next.
    const Settings before = settings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the list of runs and returns the outcome to its default; otherwise the first
        // case's missing output would carry over to the rest.
        host.model->renders = {};
        host.project().render.projectPath = scratch.path("Project");
        host.extState.clear();
        host.setExt("PTExport", "Options", "1,0,1,1,0,0");
        host.messageBoxes.clear();
        // The fake is shared by all the cases and not reset, so a scripted answer has to be used
        // up within its own case or it would answer a later one.
        c.arrange(host, *fake);
        // The fake's request list keeps growing, so the case's own requests are those from this
        // index on. Requests with command 70 are filtered out below, which keeps connecting out of
        // the expected lists.
        const size_t seen = fake->requests().size();
        host.runAction("VX_EXPORTTOPROTOOLS");
        host.tick();
        sim::imgui::of(host).input("Export to Pro Tools").click("OK");
        host.tick(4);
        EXPECT_EQ(boxText(), c.box);
        EXPECT_EQ(settings(), before);
        EXPECT_EQ(host.model->renders.runs.size(), c.rendered ? 1u : 0u);
        std::vector<int64_t> sent;
        const auto all = fake->requests();
        for (size_t i = seen; i < all.size(); ++i)
            if (all[i].command != 70) sent.push_back(all[i].command);
        EXPECT_EQ(sent, c.sent);
    }
    // The render that wrote nothing says so on the console, with the first path it looked at.
    EXPECT_THAT(host.console, HasSubstr("!SHOW:Render: Comp render file not found: " + dir +
                                        "/SelectedItems_RENDER_00.wav\n"));
}

TEST_F(RenderExport, NothingSelectedOrNoProToolsStopsBeforeRendering) {
    host.messageBoxes.clear();
    ASSERT_TRUE(host.runAction("VX_RENDERTOPROTOOLS"));
    EXPECT_EQ(boxText(), "No items selected.");
    // Not even a connection was tried: the selection is checked before Pro Tools is contacted.
    EXPECT_THAT(fake->requests(), IsEmpty());

    item(host.project().addTrack("A"), 1.0, 1.0);
    fake->setListening(fakept::Listening::Refuse);
    host.messageBoxes.clear();
    ASSERT_TRUE(host.runAction("VX_RENDERTOPROTOOLS"));
    EXPECT_EQ(boxText(), kConnectFailed);
    // The connection is checked before the render, so a missing Pro Tools leaves no run and no
    // file behind.
    EXPECT_THAT(host.model->renders.runs, IsEmpty());
}

TEST_F(RenderExport, TheAlternativeFileIsFoundWhenTheFirstIsMissing) {
    item(host.project().addTrack("A"), 1.0, 1.0);
    // The host writes just the name with "-001" before the ending, so the export has to look for a
    // second name after the first one is not there.
    host.model->renders.outcome = sim::RenderWorld::Outcome::OnlyAlternative;
    ASSERT_TRUE(host.runAction("VX_RENDERTOPROTOOLS"));
    EXPECT_EQ(boxText(), kSuccess);
    EXPECT_THAT(session(),
                ElementsAre(clip("Rendered Selection", 1.0, "SelectedItems_RENDER_00-001.wav")));
}

// A file left in the folder by an earlier export is never sent for this render's output.
TEST_F(RenderExport, AnOldFileUnderTheNameIsNotTakenForTheRender) {
    struct {
        const char* name;
        bool oldName, oldAlternative; // files already there before the render
        sim::RenderWorld::Outcome outcome;
        const char* sent; // the file spotted, or nullptr for the failure box
    } cases[] = {
        {"the render writes beside the old file", true, false, sim::RenderWorld::Outcome::Write,
         "Take2-001.wav"},
        {"the render writes nothing", true, false, sim::RenderWorld::Outcome::Nothing, nullptr},
        {"both names old, nothing written", true, true, sim::RenderWorld::Outcome::Nothing,
         nullptr},
        {"an old alternative, the name written", false, true, sim::RenderWorld::Outcome::Write,
         "Take2.wav"},
    };
    item(host.project().addTrack("A"), 1.0, 1.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so the two flags alone decide which old files exist.
        // On a folder that does not exist remove_all simply removes nothing.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The old files are real audio files, so finding one under the expected name, or being
        // able to open it, does not prove that this render wrote it.
        const sim::audio::Silence old{sim::audio::Type::Wav, 48000, 1, 0.5, 24};
        if (c.oldName) {
            ASSERT_TRUE(sim::audio::writeSilence(dir + "/Take2.wav", old));
        }
        if (c.oldAlternative) {
            ASSERT_TRUE(sim::audio::writeSilence(dir + "/Take2-001.wav", old));
        }
        host.messageBoxes.clear();
        // Import requests add up over the cases, so each case is measured against the count before
        // it: one more on success, none on failure.
        const size_t sentBefore = bodiesOf(123).size();
        host.model->renders.outcome = c.outcome;
        // The last field switches the custom name on; without it RenderName would be ignored and
        // the file would get a numbered name.
        host.setExt("PTExport", "Options", "1,0,1,1,0,1");
        host.setExt("PTExport", "RenderName", "Take2");
        host.runAction("VX_EXPORTTOPROTOOLS");
        host.tick();
        sim::imgui::of(host).input("Export to Pro Tools").click("OK");
        host.tick(4);
        if (!c.sent) {
            EXPECT_EQ(boxText(), kRenderFailed);
            EXPECT_EQ(bodiesOf(123).size(), sentBefore);
            continue;
        }
        EXPECT_EQ(boxText(), kSuccess);
        ASSERT_EQ(bodiesOf(123).size(), sentBefore + 1);
        EXPECT_THAT(bodiesOf(123).back(), HasSubstr(dir + "/" + c.sent));
    }
}

TEST_F(RenderExport, AProjectRateOfZeroComparesWithFortyEightThousand) {
    host.project().sampleRate = 0;
    // The project rate of 0 is taken as 48000. The render's 44100 differs from that, so the import
    // has to convert; the run below also shows that the user's render rate is kept.
    host.project().settings.numbers["RENDER_SRATE"] = 44100;
    item(host.project().addTrack("A"), 1.0, 1.0);
    ASSERT_TRUE(host.runAction("VX_RENDERTOPROTOOLS"));
    EXPECT_EQ(boxText(), kSuccess);
    ASSERT_EQ(bodiesOf(123).size(), 1u);
    EXPECT_THAT(bodiesOf(123)[0], HasSubstr("\"AOperations_ConvertAudio\""));
    EXPECT_EQ(host.model->renders.runs.at(0).sampleRate, 44100);
}

// The window's custom name: its ending dropped, kept as typed otherwise, but never a path
// out of the folder or a render wildcard.
TEST_F(RenderExport, CustomNamesLandInTheFolderUnderTheirName) {
    struct {
        const char* typed;
        std::string file; // in the output folder
        // Switches the name box on or off through the last field of Options.
        bool custom = true;
    } cases[] = {
        {"Ignored", "SelectedItems_RENDER_00.wav", false}, // the name box is off
        {".wav", "SelectedItems_RENDER_01.wav"},           // nothing left of it
        {"Take2.wav", "Take2.wav"},
        {"Take3.aiff", "Take3.wav"},
        {"Take2.Wav", "Take2.Wav.wav"},
        {"Mix \"final\" \\ v2", "Mix \"final\" _ v2.wav"},
        {"Grüße – ü", "Grüße – ü.wav"},
    };
    item(host.project().addTrack("A"), 1.0, 1.0);
    // The folder is not emptied between cases, so their order matters: the first writes number 00,
    // and the bare ".wav", which also falls back to a numbered name, gets 01. "Take2.Wav" keeps
    // its ending because the ending is matched by case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        host.messageBoxes.clear();
        host.setExt("PTExport", "Options", c.custom ? "1,0,1,1,0,1" : "1,0,1,1,0,0");
        host.setExt("PTExport", "RenderName", c.typed);
        host.runAction("VX_EXPORTTOPROTOOLS");
        host.tick();
        sim::imgui::of(host).input("Export to Pro Tools").click("OK");
        host.tick(4);
        EXPECT_EQ(boxText(), kSuccess);
        ASSERT_FALSE(host.model->renders.runs.empty());
        EXPECT_EQ(host.model->renders.runs.back().path, dir + "/" + c.file);
    }
    // Separators, ".." and "$" never take the render elsewhere.
    for (const char* typed : {"../../escape", "a/b", "$project", "..", "x/../../y"}) {
        SCOPED_TRACE(typed);
        host.messageBoxes.clear();
        // Options is not written again in this loop. The name box is still on from the last case
        // above, so that case has to keep custom true.
        host.setExt("PTExport", "RenderName", typed);
        host.runAction("VX_EXPORTTOPROTOOLS");
        host.tick();
        sim::imgui::of(host).input("Export to Pro Tools").click("OK");
        host.tick(4);
        EXPECT_EQ(boxText(), kSuccess);
        ASSERT_FALSE(host.model->renders.runs.empty());
        const std::filesystem::path written(host.model->renders.runs.back().path);
        // Compared as text, without resolving the path: a ".." left anywhere in the folder part
        // fails here even if it would lead back to the same place.
        EXPECT_EQ(written.parent_path().string(), dir);
        const std::string stem = written.filename().string();
        EXPECT_EQ(stem.find('/'), std::string::npos);
        EXPECT_EQ(stem.find('$'), std::string::npos);
        // Also rules out two dots that merely meet, as when a name ending in a dot is followed by
        // ".wav".
        EXPECT_EQ(stem.find(".."), std::string::npos);
    }
}

} // namespace
