// The three import actions through the built plug-in in the simulated host, against the fake
// Pro Tools service serving a fixture session on the plug-in's fixed port ("port31416").
#include "sim_test.hpp"

#include "fake_protools.hpp"
#include "fns.hpp"
#include "project.hpp"
#include "support.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>

namespace {

using fakept::Answer;

constexpr const char* kConnectFailed =
    "Could not connect to Pro Tools.\nMake sure Pro Tools is running with a session open.";

using bridgetest::ptTrack;

// Each test gets a fresh host and a fake service holding the basic session. Tests change that
// session through withModel() or script() before running an action, then compare the built tracks,
// the console, the message boxes and the requests.
class Import : public sim::SimTest {
  protected:
    std::unique_ptr<fakept::FakeProTools> fake;
    std::string audio = sim::fixturePath("audio");

    void SetUp() override {
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok()) << "loopback port 31416 is taken";
        fake->withModel([](fakept::Model& m) {
            bridgetest::basicSession(m);
            // Six digits in mixed case, beside the eight-digit colour of the first track, so both
            // forms are read in one import.
            m.tracks[1].color = "#1a2B3c";
        });
        // The session names a third plug-in that is not in this list, which gives the import one
        // to skip.
        host.model->installedFx = {{"VST3", "EQ3 7-Band"}, {"VST3", "Pro-Q"}};
        // The basic session runs at 25 fps too; another rate here would bring up the mismatch box
        // and upset the message box counts.
        host.setFrameRate(25, false);
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
        // Loading makes host calls of its own. Clearing them leaves the import's calls for the
        // tests that search this list.
        host.calls.clear();
    }
    // The pointers belong to the project and dangle once its tracks are cleared, so a test that
    // imports repeatedly must call this again after each run.
    std::vector<sim::Track*> tracks() {
        std::vector<sim::Track*> out;
        for (auto& t : host.project().tracks)
            out.push_back(t.get());
        return out;
    }
    std::vector<std::string> bodiesOf(int command) {
        return bridgetest::bodiesOf(*fake, command);
    }
    std::string file(const char* name) {
        return audio + "/" + name + ".wav";
    }
};

TEST_F(Import, AllTracksBuildsTheSession) {
    host.project().addTrack("Existing");
    EXPECT_TRUE(host.runAction("VX_IMPORTPTTRACKS"));
    const auto t = tracks();
    ASSERT_EQ(t.size(), 5u); // appended after the existing track
    EXPECT_EQ(t[0]->name, "Existing");
    EXPECT_THAT((std::vector<std::string>{t[1]->name, t[2]->name, t[3]->name, t[4]->name}),
                testing::ElementsAre("Dialog", "Music", "FX Folder", "Footsteps"));

    // colours: "#ff808080" reads as 80 80 80, "#1a2B3c" as 1a 2b 3c
    EXPECT_EQ(t[1]->customColor, 0x808080 | 0x1000000);
    // Red goes into the lowest byte: 1a, 2b and 3c give 0x3c2b1a, and the bit 0x1000000, which
    // tells REAPER that the custom colour is in use, makes it 0x13c2b1a.
    EXPECT_EQ(t[2]->customColor, (0x1a | 0x2b << 8 | 0x3c << 16) | 0x1000000);
    // channels, mutes, folders
    // A mono track asks for one channel; REAPER keeps two, its fewest.
    EXPECT_TRUE(std::any_of(host.calls.begin(), host.calls.end(), [&](const sim::Call& c) {
        return c.args == sim::argsOf(t[1]->handle(), "I_NCHAN", 1.0);
    }));
    EXPECT_EQ(t[1]->nchan, 2);
    EXPECT_EQ(t[2]->nchan, 2);
    EXPECT_EQ(t[4]->mute, 1); // inactive in Pro Tools
    EXPECT_EQ(t[1]->mute, 0);
    // A depth of 1 opens a folder and -1 on its last child closes it. Without the closing value,
    // tracks appended later would fall into the folder.
    EXPECT_EQ(t[3]->folderDepth, 1);
    EXPECT_EQ(t[4]->folderDepth, -1);
    EXPECT_EQ(t[1]->folderDepth, 0);
    // plug-ins: one found, one not installed
    EXPECT_THAT(t[1]->fx, testing::ElementsAre("VST3: EQ3 7-Band"));
    EXPECT_THAT(t[4]->fx, testing::ElementsAre("VST3: Pro-Q"));

    // Dialog: the fade rows became fades, the clips are placed by their timecodes at 25 fps
    ASSERT_EQ(t[1]->items.size(), 2u);
    const sim::Item& d1 = *t[1]->items[0];
    const sim::Item& d2 = *t[1]->items[1];
    // 01:00:00:00 is 3600 s, so items keep the session's timecode instead of starting at zero.
    EXPECT_NEAR(d1.position, 3600.0, 1e-9);
    // The first clip ends at 3604.2 and the second starts at 3603.8. The 0.4 s they share is the
    // crossfade, which is why the first fade-out and the second fade-in both have shape 2 while
    // the outer fades have shape 0.
    EXPECT_NEAR(d1.length, 4.2, 1e-9);
    EXPECT_NEAR(d1.fadeIn, 0.4, 1e-9);
    EXPECT_EQ(d1.fadeInShape, 0);
    EXPECT_NEAR(d1.fadeOut, 0.4, 1e-9);
    EXPECT_EQ(d1.fadeOutShape, 2);
    EXPECT_EQ(d1.mute, 0);
    EXPECT_EQ(d1.loopSrc, 0);
    ASSERT_NE(d1.active(), nullptr);
    ASSERT_NE(d1.active()->source, nullptr);
    EXPECT_EQ(d1.active()->source->file, file("Dialog_01"));
    EXPECT_EQ(d1.active()->startOffs, 0.0);
    EXPECT_NEAR(d2.position, 3603.8, 1e-9);
    EXPECT_NEAR(d2.length, 4.2, 1e-9);
    EXPECT_EQ(d2.fadeInShape, 2);
    EXPECT_EQ(d2.fadeOutShape, 0);
    EXPECT_EQ(d2.mute, 1);
    // Music: the two channel rows share an event, so one item, found by its file stem
    ASSERT_EQ(t[2]->items.size(), 1u);
    EXPECT_EQ(t[2]->items[0]->active()->source->file, file("Music_Stem"));
    EXPECT_EQ(t[2]->items[0]->active()->source->channels, 2);
    EXPECT_TRUE(t[3]->items.empty());
    // Footsteps: the second block of that name
    ASSERT_EQ(t[4]->items.size(), 1u);
    EXPECT_NEAR(t[4]->items[0]->position, 3609.0, 1e-9);
    EXPECT_EQ(t[4]->items[0]->active()->source->file, file("Steps_03"));

    // the session and the project both run at 25 fps: no warning
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_THAT(host.console,
                testing::HasSubstr("!SHOW:PTSL: GetTrackList returned 4 tracks\n"
                                   "!SHOW:PT Import: Loaded 12 file entries from session\n"
                                   "!SHOW:Imported 4 tracks. 2 plugins (1 skipped). "
                                   "4 items (0 skipped).\n"));
    // peaks are built once, with refresh held off around the whole build; no undo point
    ASSERT_EQ(host.commandRuns.size(), 1u);
    // The command must run after the items exist and before the refresh holds are released: a
    // depth of 2 means that two nested holds were still open when it ran.
    EXPECT_EQ(host.commandRuns[0].command, 40047);
    EXPECT_EQ(host.commandRuns[0].flag, -1);
    EXPECT_EQ(host.commandRuns[0].uiRefreshDepth, 2);
    EXPECT_TRUE(host.project().undo.empty());

    // the requests: registration, track list, session text, the two file lists
    EXPECT_THAT(fake->commands(), testing::ElementsAre(70, 3, 30, 16, 16));
    const auto info = bodiesOf(30);
    // The body is compared byte for byte, line breaks included, so reordering the fields or
    // changing the layout fails here even if the JSON means the same.
    EXPECT_EQ(
        info[0],
        "{\"include_track_edls\":true,\"include_plugin_list\":true,\"show_sub_frames\":true,\n"
        "\"include_user_timestamps\":true,\"location_type\":\"TLType_TimeCode\",\n"
        "\"fade_handling_type\":\"FHType_ShowCrossfades\",\"track_list_type\":\"AllTracks\",\n"
        "\"text_as_file_format\":\"UTF8\",\"output_type\":\"ESI_String\"}");
    EXPECT_THAT(bodiesOf(16), testing::ElementsAre(R"({"file_filters":["OnTimeline_Files"]})",
                                                   R"({"file_filters":["Video_Files"]})"));
    // The message after << is evaluated just when the check fails, so front() is not called on an
    // empty list.
    for (const auto& r : fake->requests())
        EXPECT_TRUE(r.problems.empty()) << r.problems.front();
}

TEST_F(Import, PluginNamesAreTriedWithEachPrefix) {
    host.runAction("VX_IMPORTPTTRACKS");
    std::vector<std::string> tried;
    // Cutting at the first quote drops the track handle, which differs from run to run. The bare
    // name goes first, then VST3:, VST: and AU:, and the search stops at the first hit: an
    // installed plug-in costs one call, the one not installed costs four.
    for (const auto& c : host.calls)
        if (c.name == "TrackFX_AddByName") tried.push_back(c.args.substr(c.args.find('"')));
    EXPECT_THAT(tried, testing::ElementsAre(
                           "\"EQ3 7-Band\", false, -1", "\"Channel Strip (mono)\", false, -1",
                           "\"VST3:Channel Strip (mono)\", false, -1",
                           "\"VST:Channel Strip (mono)\", false, -1",
                           "\"AU:Channel Strip (mono)\", false, -1", "\"Pro-Q\", false, -1"));
}

TEST_F(Import, PrefixedPluginNamesMustFitTheirBuffer) {
    // 512 bytes with the NUL: "VST3:" and a 506-byte name still fit, a 507-byte one does not,
    // and a plug-in that cannot be tried with every prefix is not counted at all.
    struct Case {
        size_t length;
        size_t tried;
        const char* summary;
    } cases[] = {
        {506, 4, "0 plugins (1 skipped)"},
        {507, 1, "0 plugins (0 skipped)"},
        {511, 1, "0 plugins (0 skipped)"},
        {512, 0, "0 plugins (0 skipped)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string name(c.length, 'p');
        fake->withModel([&](fakept::Model& m) {
            m.sessionInfo = "TRACK NAME:\tDialog\nPLUG-INS:\t" + name + "\n";
        });
        host.calls.clear();
        host.console.clear();
        host.runAction("VX_IMPORTPTTRACKS");
        std::vector<std::string> tried;
        for (const auto& call : host.calls)
            if (call.name == "TrackFX_AddByName") tried.push_back(call.args);
        // This must be fatal: it keeps the index below within the four prefixes.
        ASSERT_EQ(tried.size(), c.tried);
        const char* prefixes[] = {"\"", "\"VST3:", "\"VST:", "\"AU:"};
        for (size_t i = 0; i < tried.size(); ++i)
            EXPECT_THAT(tried[i], testing::HasSubstr(prefixes[i] + name + "\", false, -1"));
        EXPECT_THAT(host.console, testing::HasSubstr(c.summary));
    }
}

TEST_F(Import, SelectedTracksOnly) {
    // The basic session has the dialog and footsteps tracks selected; the music track and the
    // folder are left out.
    EXPECT_TRUE(host.runAction("VX_IMPORTPTSELECTEDTRACKS"));
    const auto t = tracks();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->name, "Dialog");
    EXPECT_EQ(t[1]->name, "Footsteps");
    EXPECT_EQ(t[1]->folderDepth, 0); // its folder is not imported
    EXPECT_THAT(bodiesOf(30).at(0),
                testing::HasSubstr("\"track_list_type\":\"SelectedTracksOnly\",\n"));
    EXPECT_EQ(bodiesOf(3).at(0), R"({"track_filter_list":[{"filter":"TLFilter_Selected"}]})");
}

TEST_F(Import, SelectionKeepsOnlyOverlappingClips) {
    // The range is compared with clip positions counted from the session start.
    fake->withModel([](fakept::Model& m) {
        // From the session start the dialog clips cover 0 to 4.2 s and 3.8 to 8 s, so both meet
        // the range of 3 to 5 s. Compared with absolute timecodes, which begin at one hour, no
        // clip would match.
        m.inTime = "00:00:03:00";
        m.outTime = "00:00:05:00";
    });
    EXPECT_TRUE(host.runAction("VX_IMPORTPTSELECTION"));
    const auto t = tracks();
    // A track is created even when none of its clips overlaps the range; it just stays empty.
    ASSERT_EQ(t.size(), 2u);
    ASSERT_EQ(t[0]->items.size(), 2u); // both dialog clips reach into 3..5 s
    EXPECT_TRUE(t[1]->items.empty());  // Steps_03 at 9 s does not
    // The selection, command 131, is read before the track list, so a bad range ends the import
    // before any track data is requested.
    EXPECT_THAT(fake->commands(), testing::ElementsAre(70, 131, 3, 30, 16, 16));
}

TEST_F(Import, SelectionProblems) {
    // The answers replace the reply to command 131. A null box means that the import ends without
    // a message; in all cases no track may be created.
    struct Case {
        const char* name;
        Answer answer;
        const char* box;
    } cases[] = {
        {"zero length", Answer::completed(R"({"in_time":"01:00:00:00","out_time":"01:00:00:00"})"),
         "Make a time selection in Pro Tools first."},
        {"backwards", Answer::completed(R"({"in_time":"01:00:01:00","out_time":"01:00:00:00"})"),
         "Make a time selection in Pro Tools first."},
        {"out null", Answer::completed(R"({"in_time":"01:00:00:00","out_time":null})"),
         "Could not read time selection from Pro Tools."},
        {"in empty", Answer::completed(R"({"in_time":"","out_time":"01:00:00:00"})"),
         "Could not read time selection from Pro Tools."},
        {"unreadable", Answer::completed(R"({"in_time":1})"),
         "Could not parse selection from Pro Tools."},
        {"error", Answer::failed(fakept::errorJson({"nope"})),
         "Could not read selection from Pro Tools."},
        {"too long",
         Answer::completed(R"({"in_time":")" + std::string(128, '0') +
                           R"(","out_time":"01:00:00:00"})"),
         nullptr},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messageBoxes.clear();
        fake->script(131, c.answer);
        host.runAction("VX_IMPORTPTSELECTION");
        if (c.box) {
            ASSERT_EQ(host.messageBoxes.size(), 1u);
            EXPECT_EQ(host.messageBoxes[0].text, c.box);
            EXPECT_EQ(host.messageBoxes[0].title, "Import PT Selection");
        } else {
            EXPECT_TRUE(host.messageBoxes.empty());
        }
        EXPECT_TRUE(host.project().tracks.empty());
    }
    // The console is not cleared between the cases, so the line logged by the error case can still
    // be found after the loop.
    EXPECT_THAT(host.console, testing::HasSubstr("!SHOW:PTSL: GetEditSelection PT error: nope\n"));
    EXPECT_EQ(bodiesOf(3).size(), 0u); // the track list is never asked for
}

TEST_F(Import, FailuresBeforeBuildingChangeNothing) {
    // Failures of the track list carry the title of the action, those of the session text a shared
    // shorter one. When an error reply holds no message, its raw JSON is logged in place of one.
    // The oversized answer is 4,194,305 bytes, a single byte over the limit.
    struct Case {
        const char* name;
        int command;
        Answer answer;
        const char* box;
        const char* title;
        const char* log; // null: nothing logged
    } cases[] = {
        {"track list error", 3, Answer::failed(fakept::errorJson({"busy"})),
         "Failed to get track list from Pro Tools.", "Import Pro Tools Tracks",
         "!SHOW:PTSL: GetTrackList failed: busy\n"},
        {"track list unreadable", 3, Answer::completed("{\"track_list\":7}"),
         "Failed to get track list from Pro Tools.", "Import Pro Tools Tracks", nullptr},
        {"no importable tracks", 3,
         Answer::completed(R"({"track_list":[{"name":"M","type":"TT_Master"}]})"),
         "No importable tracks found in Pro Tools session.", "Import Pro Tools Tracks", nullptr},
        {"session error", 30, Answer::failed(fakept::errorJson({"no session"})),
         "Could not get session data from Pro Tools.", "Import Pro Tools",
         "!SHOW:PTSL: ExportSessionInfoAsText PT error: no session\n"},
        {"session error without message", 30, Answer::failed(R"({"errors":[]})"),
         "Could not get session data from Pro Tools.", "Import Pro Tools",
         "!SHOW:PTSL: ExportSessionInfoAsText PT error: {\"errors\":[]}\n"},
        {"no text", 30, Answer::completed(R"({"session_info":""})"),
         "Could not get session data from Pro Tools.", "Import Pro Tools",
         "!SHOW:PT Import: No session info text returned\n"},
        {"null text", 30, Answer::completed(R"({"session_info":null})"),
         "Could not get session data from Pro Tools.", "Import Pro Tools",
         "!SHOW:PT Import: No session info text returned\n"},
        {"text of another type", 30, Answer::completed(R"({"session_info":12})"),
         "Could not get session data from Pro Tools.", "Import Pro Tools",
         "!SHOW:PT Import: Failed to parse session info response\n"},
        {"session text over the reply limit", 30, Answer::ofSize(4 * 1024 * 1024 + 1),
         "Could not get session data from Pro Tools.", "Import Pro Tools",
         "!SHOW:PTSL: ExportSessionInfoAsText transport error: error.SendFailed\n"},
        {"session transport", 30, Answer::drop(), "Could not get session data from Pro Tools.",
         "Import Pro Tools",
         "!SHOW:PTSL: ExportSessionInfoAsText transport error: error.SendFailed\n"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messageBoxes.clear();
        host.console.clear();
        // The client sends once more after a failed exchange, so those answers come twice.
        const bool failsExchange =
            c.answer.kind == Answer::Kind::Drop || c.answer.kind == Answer::Kind::Raw;
        // If the bad answer were scripted once, the repeated request would get the normal reply
        // and the import would succeed.
        fake->script(c.command, c.answer, failsExchange ? 2 : 1);
        host.runAction("VX_IMPORTPTTRACKS");
        ASSERT_EQ(host.messageBoxes.size(), 1u);
        EXPECT_EQ(host.messageBoxes[0].text, c.box);
        EXPECT_EQ(host.messageBoxes[0].title, c.title);
        // For a null log the console is not compared with anything here; the check on "Imported"
        // below still applies.
        if (c.log) {
            EXPECT_THAT(host.console, testing::HasSubstr(c.log));
        }
        // The summary line is printed at the end of a build, so its absence, together with no
        // tracks and no peak command, shows that building never began.
        EXPECT_EQ(host.console.find("Imported"), std::string::npos);
        EXPECT_TRUE(host.project().tracks.empty());
        EXPECT_TRUE(host.commandRuns.empty());
    }
}

TEST_F(Import, EmptySelectionAndNoProTools) {
    fake->withModel([](fakept::Model& m) {
        for (auto& t : m.tracks)
            t.selected = false;
    });
    host.runAction("VX_IMPORTPTSELECTEDTRACKS");
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, "No tracks selected in Pro Tools.");
    EXPECT_EQ(host.messageBoxes[0].title, "Import Selected PT Tracks");

    fake->setListening(fakept::Listening::Refuse);
    for (const char* id :
         {"VX_IMPORTPTTRACKS", "VX_IMPORTPTSELECTEDTRACKS", "VX_IMPORTPTSELECTION"})
        host.runAction(id);
    // The list of boxes is not cleared after the first action, so the three refused ones add
    // entries 1 to 3 to the entry already there.
    ASSERT_EQ(host.messageBoxes.size(), 4u);
    EXPECT_EQ(host.messageBoxes[1].text, kConnectFailed);
    EXPECT_EQ(host.messageBoxes[1].title, "Import Pro Tools Tracks");
    EXPECT_EQ(host.messageBoxes[2].title, "Import Selected PT Tracks");
    EXPECT_EQ(host.messageBoxes[3].title, "Import PT Selection");
    EXPECT_TRUE(host.project().tracks.empty());
}

TEST_F(Import, ClipsWithoutUsableFilesAreSkipped) {
    // One file unreadable, one missing: counted as skipped; the source never leaks.
    fake->withModel([&](fakept::Model& m) {
        // The first file exists but holds no audio, and the music file does not exist. They fail
        // in different ways, yet both clips must end up in the same skipped count.
        m.files = {audio + "/not_audio.wav", audio + "/Dialog_02.wav", "/nowhere/Music_Stem.wav",
                   audio + "/Steps_03.wav"};
        m.sessionInfo = "TRACK NAME:\tDialog\nCHANNEL\tEVENT\n"
                        "1\t1\tnot_audio\t01:00:00:00\t01:00:01:00\t0\tUnmuted\n"
                        "1\t2\tDialog_02\t01:00:01:00\t01:00:02:00\t0\tUnmuted\n"
                        "1\t3\tDialog_02\t01:00:03:00\t01:00:03:01.50\t0\tUnmuted\n"
                        "TRACK NAME:\tMusic\nCHANNEL\tEVENT\n"
                        "1\t1\tMusic_Stem\t01:00:00:00\t01:00:01:00\t0\tUnmuted\n";
    });
    host.runAction("VX_IMPORTPTTRACKS");
    const auto t = tracks();
    // Tracks come from the track list, not from the text: four are made though the text has blocks
    // for only two.
    ASSERT_EQ(t.size(), 4u);
    ASSERT_EQ(t[0]->items.size(), 2u);
    // The duration column says 0, so the length must come from the two timecodes: 01:00:03:01.50
    // less 01:00:03:00 is 1.5 frames, or 0.06 s at 25 fps.
    EXPECT_NEAR(t[0]->items[1]->length, 1.5 / 25.0, 1e-9); // REAPER counts the sub-frames
    EXPECT_TRUE(t[1]->items.empty());
    EXPECT_THAT(host.console, testing::HasSubstr("!SHOW:Imported 4 tracks. 0 plugins (0 skipped). "
                                                 "2 items (2 skipped).\n"));
}

// One track block "Dialog" with the given edit-list rows (column header included).
std::string dialogSession(const std::string& header, const std::string& rows) {
    // The header is pasted in as it is, so a non-empty one has to end with its own line break;
    // otherwise the track line would run into it and the block would be lost.
    return "SESSION START TIMECODE:\t01:00:00:00\n" + header +
           "TRACK NAME:\tDialog\nCHANNEL\tEVENT\tCLIP NAME\tSTART TIME\tEND "
           "TIME\tDURATION\tSTATE\n" +
           rows;
}

TEST_F(Import, SameFrameRateShowsNoWarning) {
    // Rates are shown with two decimals, so 23.976 appears as 23.98, but they are not compared
    // that coarsely: 23.976 against 24 still warns. At 29.97 the drop setting must match as well.
    // At other rates the REAPER line ends in a space with no drop text, and that space is part of
    // the expected message.
    struct Case {
        const char* format; // the session's TIMECODE FORMAT
        double fps;         // the project's timecode
        bool drop;
        const char* shown; // the rates the box shows; null: no box
    } cases[] = {
        {"23.976 Frame", 23.976, false, nullptr},
        {"24 Frame", 24, false, nullptr},
        {"25 Frame", 25, false, nullptr},
        {"29.97 Non-Drop Frame", 29.97, false, nullptr},
        {"29.97 Drop Frame", 29.97, true, nullptr},
        {"30 Frame", 30, false, nullptr},
        {"25 Frame", 30, false, "25.00 (non-drop)\nREAPER framerate: 30.00 "},
        {"24 Frame", 25, false, "24.00 (non-drop)\nREAPER framerate: 25.00 "},
        {"23.976 Frame", 24, false, "23.98 (non-drop)\nREAPER framerate: 24.00 "},
        {"30 Frame", 23.976, false, "30.00 (non-drop)\nREAPER framerate: 23.98 "},
        {"29.97 Drop Frame", 29.97, false,
         "29.97 (drop frame)\nREAPER framerate: 29.97 (non-drop)"},
        {"29.97 Non-Drop Frame", 29.97, true,
         "29.97 (non-drop)\nREAPER framerate: 29.97 (drop frame)"},
        {"29.97 Drop Frame", 30, false, "29.97 (drop frame)\nREAPER framerate: 30.00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.format << " into " << c.fps << (c.drop ? " drop" : ""));
        fake->withModel([&](fakept::Model& m) {
            m.sessionInfo =
                dialogSession(std::string("TIMECODE FORMAT:\t") + c.format + "\n",
                              "1\t1\tDialog_01\t01:00:00:00\t01:00:01:00\t0\tUnmuted\n");
        });
        // This replaces the 25 fps from SetUp and has to come before the action, which compares
        // the project's rate with the session's.
        host.setFrameRate(c.fps, c.drop);
        host.messageBoxes.clear();
        host.console.clear();
        host.runAction("VX_IMPORTPTTRACKS");
        if (!c.shown) {
            // The index is evaluated only if the list is not empty, since GoogleTest builds the
            // message on failure.
            EXPECT_TRUE(host.messageBoxes.empty()) << host.messageBoxes[0].text;
        } else {
            ASSERT_EQ(host.messageBoxes.size(), 1u);
            EXPECT_EQ(host.messageBoxes[0].title, "Framerate Mismatch");
            EXPECT_EQ(host.messageBoxes[0].type, 0);
            // The whole text is compared, so the session's rate must come first and REAPER's
            // second.
            EXPECT_EQ(host.messageBoxes[0].text,
                      std::string("WARNING: Framerates do not match!\n\nPro Tools framerate: ") +
                          c.shown +
                          "\n\nPlease adjust REAPER session to match Pro Tools.\nFound in: "
                          "Project Settings > Video");
        }
        // a warning never stops the import
        EXPECT_THAT(host.console, testing::HasSubstr("Imported 4 tracks. 0 plugins (0 skipped). "
                                                     "1 items (0 skipped)."));
    }
}

// Adds three copies of one audio file whose stems begin alike: "Kick" is also the start of "Kick
// In" and "Kick Out", so matching by prefix alone could give a clip the wrong file.
class ImportFiles : public Import {
  protected:
    sim::ScratchDir dir;
    void SetUp() override {
        // The base must run first, as it starts the service and loads the plug-in. A fatal failure
        // in it ends just that call, so the copying below still runs before GoogleTest skips the
        // test.
        Import::SetUp();
        for (const char* name : {"Kick", "Kick In", "Kick Out"})
            std::filesystem::copy_file(file("Dialog_01"), kick(name));
    }
    std::string kick(const char* name) {
        return dir.path(std::string(name) + ".wav");
    }
    std::vector<std::string> sourcesOf(const sim::Track& t) {
        // An item without a take or source gives an empty string instead of being left out, so the
        // list stays in step with the items.
        std::vector<std::string> out;
        for (const auto& item : t.items)
            out.push_back(item->active() && item->active()->source ? item->active()->source->file
                                                                   : "");
        return out;
    }
};

TEST_F(ImportFiles, NestedStemsGiveEachClipItsFileInAnyOrder) {
    std::vector<std::string> files = {kick("Kick"), kick("Kick In"), kick("Kick Out")};
    // next_permutation steps upward and returns false after the last order, so all 3! = 6 orders
    // are visited only from a sorted start.
    std::sort(files.begin(), files.end());
    fake->withModel([&](fakept::Model& m) {
        // No file is called "Kick In-02". Both "Kick" and "Kick In" are prefixes of it, and the
        // longer stem must win, whatever the order of the file list.
        m.sessionInfo = dialogSession("", "1\t1\tKick Out\t01:00:00:00\t01:00:01:00\t0\tUnmuted\n"
                                          "1\t2\tKick\t01:00:01:00\t01:00:02:00\t0\tUnmuted\n"
                                          "1\t3\tKick In-02\t01:00:02:00\t01:00:03:00\t0\tUnmuted\n"
                                          "1\t4\tKick In\t01:00:03:00\t01:00:04:00\t0\tUnmuted\n");
    });
    int orders = 0;
    do {
        SCOPED_TRACE(files[0] + ", " + files[1] + ", " + files[2]);
        fake->withModel([&](fakept::Model& m) { m.files = files; });
        // Without this the tracks of the previous order would remain, and the count of four below
        // would fail.
        host.project().tracks.clear();
        host.console.clear();
        host.runAction("VX_IMPORTPTTRACKS");
        const auto t = tracks();
        ASSERT_EQ(t.size(), 4u);
        EXPECT_THAT(sourcesOf(*t[0]), testing::ElementsAre(kick("Kick Out"), kick("Kick"),
                                                           kick("Kick In"), kick("Kick In")));
        EXPECT_THAT(host.console, testing::HasSubstr("4 items (0 skipped)."));
        ++orders;
    } while (std::next_permutation(files.begin(), files.end()));
    EXPECT_EQ(orders, 6);
}

TEST_F(ImportFiles, UnusableClipsAreCountedAndNamed) {
    // A sample rate this small puts sample positions beyond any double.
    fake->withModel([&](fakept::Model& m) {
        m.files = {kick("Kick")};
        // Plain numbers are sample positions and are divided by the rate: 1e300 / 1e-10 exceeds
        // the largest double, about 1.8e308, and becomes infinite, while 1 / 1e-10 is a finite
        // 1e10. With both ends infinite the length is not a number. Timecode rows do not depend on
        // the sample rate, so the first clip is still placed.
        m.sessionInfo =
            dialogSession("SAMPLE RATE:\t1e-10\n",
                          "1\t1\tKick\t01:00:00:00\t01:00:01:00\t0\tUnmuted\n"
                          "1\t2\tSnare\t01:00:01:00\t01:00:02:00\t0\tUnmuted\n"
                          "1\t3\tKick far\t1e300\t2e300\t0\tUnmuted\n" // infinite start, no length
                          "1\t4\tKick long\t1\t1e300\t0\tUnmuted\n"    // infinite length
                          "1\t5\tKick back\t1e300\t1\t0\tUnmuted\n"); // infinite start, length -inf
    });
    host.runAction("VX_IMPORTPTTRACKS");
    const auto t = tracks();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_THAT(sourcesOf(*t[0]), testing::ElementsAre(kick("Kick")));
    // The messages follow the order of the rows, and each skipped clip is named once: one without
    // a file and three without usable numbers make the four in the summary.
    EXPECT_THAT(
        host.console,
        testing::HasSubstr(
            "!SHOW:PT Import: Skipped clip 'Snare': no audio file found\n"
            "!SHOW:PT Import: Skipped clip 'Kick far': position or length is not a finite number\n"
            "!SHOW:PT Import: Skipped clip 'Kick long': position or length is not a finite number\n"
            "!SHOW:PT Import: Skipped clip 'Kick back': position or length is not a finite number\n"
            "!SHOW:Imported 4 tracks. 0 plugins (0 skipped). 1 items (4 skipped).\n"));
}

TEST_F(ImportFiles, SelectionCountsOnlyTheClipsItCovers) {
    // 3..5 s from the session start: "Snare" at 0 s is outside and not counted; the numbers
    // of "Kick far" cannot be compared with the range, so it is counted.
    fake->withModel([&](fakept::Model& m) {
        m.files = {kick("Kick")};
        m.inTime = "00:00:03:00";
        m.outTime = "00:00:05:00";
        // The second and third rows start at 4 s and meet the range; the row at 8 s lies outside
        // and is dropped without being counted. That leaves one item placed and two clips skipped.
        m.sessionInfo = dialogSession("SAMPLE RATE:\t1e-10\n",
                                      "1\t1\tSnare\t01:00:00:00\t01:00:01:00\t0\tUnmuted\n"
                                      "1\t2\tSnare\t01:00:04:00\t01:00:06:00\t0\tUnmuted\n"
                                      "1\t3\tKick\t01:00:04:00\t01:00:06:00\t0\tUnmuted\n"
                                      "1\t4\tKick\t01:00:08:00\t01:00:09:00\t0\tUnmuted\n"
                                      "1\t5\tKick far\t1e300\t2e300\t0\tUnmuted\n");
    });
    host.runAction("VX_IMPORTPTSELECTION");
    const auto t = tracks();
    ASSERT_EQ(t.size(), 2u);
    ASSERT_EQ(t[0]->items.size(), 1u);
    // The item keeps its own timecode, 01:00:04:00 or 3604 s, and is not moved to the start of the
    // selection.
    EXPECT_NEAR(t[0]->items[0]->position, 3604.0, 1e-9);
    EXPECT_THAT(
        host.console,
        testing::HasSubstr(
            "!SHOW:PT Import: Skipped clip 'Snare': no audio file found\n"
            "!SHOW:PT Import: Skipped clip 'Kick far': position or length is not a finite number\n"
            "!SHOW:Imported 2 tracks. 0 plugins (0 skipped). 1 items (2 skipped).\n"));
}

} // namespace
