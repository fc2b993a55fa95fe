// The recreate export ("VX_EXPORTTOPROTOLS") through the built plug-in in the simulated host,
// against the fake Pro Tools service on the plug-in's fixed port ("port31416"): new tracks,
// clips at their timecodes, renders, the volume fold and the automation, and every way out.
#include "sim_test.hpp"

#include "export_support.hpp"
#include "fake_protools.hpp"
#include "fns.hpp"
#include "project.hpp"
#include "support.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using bridgetest::bodiesOf;
using bridgetest::itemOf;
using bridgetest::wav;
using fakept::Answer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

constexpr const char* kTitle = "Export to Pro Tools";
// Shown only when no connection could be made at all. Once an export is under way, failures go to
// the console and no message box appears.
constexpr const char* kConnectFailed =
    "Could not connect to Pro Tools.\nMake sure Pro Tools is running with a session open.";

// Fixture for the whole export. Each test builds a REAPER project in the simulated host, starts
// the action with run(), then compares three results: the fake's model, the raw request bodies and
// the host's console text. Scratch files and the fake belong to the test object, so no state
// passes from one test to the next through them.
class Export : public sim::SimTest {
  protected:
    std::unique_ptr<fakept::FakeProTools> fake;
    sim::ScratchDir dir;
    std::string audioFiles; // the session's "Audio Files" folder

    // The fake has to be listening and filled before the plug-in is loaded and run. The ASSERT
    // lines stop a test here instead of letting it run against a port that another process holds.
    void SetUp() override {
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok()) << "loopback port 31416 is taken";
        // Only the session folder is made here. audioFiles is just the path below it at which
        // renders are expected.
        std::filesystem::create_directories(dir.path("Session"));
        audioFiles = dir.path("Session/Audio Files");
        fake->withModel([&](fakept::Model& m) {
            // A track that is already in the session shifts the new ones: the first track an
            // export creates is m.tracks[1], with the id "new-1".
            m.tracks = {bridgetest::ptTrack("Existing", "t-1")};
            m.sessionPath = dir.path("Session/Demo.ptx");
            // The session starts at one second, not at zero, so that a wrong offset shows. Clips
            // are spotted at absolute timecodes, while automation counts samples from this start:
            // project time 2 s becomes sample 48000.
            m.sessionInfo = "SESSION NAME:\tDemo\nSESSION START TIMECODE:\t00:00:01:00\n";
        });
        // The folder that renders fall back to when the session path gives none.
        host.project().render.projectPath = dir.path("Project");
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
    }
    // Returns a copy taken inside withModel, so checks work on a snapshot. Keep the result in a
    // local variable before holding references into it, as the volume tests do with their points.
    fakept::Model session() {
        fakept::Model copy;
        fake->withModel([&](fakept::Model& m) { copy = m; });
        return copy;
    }
    // True means that the action was handled, not that the export worked: it is also true with
    // nothing selected or with Pro Tools unreachable. Tests have to look at the console, the
    // message boxes or the model for the outcome.
    bool run() {
        return host.runAction("VX_EXPORTTOPROTOLS");
    }
    // Render settings a user had, to see them come back whole.
    void userRenderSettings() {
        auto& r = host.project().settings;
        const char* names[] = {"RENDER_SETTINGS", "RENDER_BOUNDSFLAG", "RENDER_CHANNELS",
                               "RENDER_SRATE",    "RENDER_STARTPOS",   "RENDER_ENDPOS",
                               "RENDER_TAILFLAG", "RENDER_TAILMS",     "RENDER_ADDTOPROJ",
                               "RENDER_DITHER"};
        // Every setting gets its own value, from 4.25 for the first to 13.25 for the tenth, so
        // that a setting put back under the wrong name is noticed as well as one not put back.
        double v = 3.25;
        for (const char* n : names)
            r.numbers[n] = v += 1.0;
        r.texts["RENDER_FILE"] = "/user/renders";
        r.texts["RENDER_PATTERN"] = "$project-$track";
        r.texts["RENDER_FORMAT"] = "lcalf";
        r.texts["RENDER_FORMAT2"] = "";
        // Lies apart from the items of the tests that call this, which end at 12 s at the latest,
        // so a time selection left over from a render can't pass for the user's.
        host.project().timeSelection = {20.0, 30.0};
    }
};

// Three selected items on two tracks are expected as three clips. The unselected fourth must leave
// no trace, neither in the clip lines nor in the count.
TEST_F(Export, NewTracksGetEveryClipAtItsTimecode) {
    sim::Track& a = host.project().addTrack("Dialog");
    sim::Track& b = host.project().addTrack("Music");
    itemOf(host, a, 2.0, 1.0, wav(dir, "dlg1.wav", 1.0));
    itemOf(host, a, 5.0, 2.0, wav(dir, "dlg2.wav", 2.0));
    // The channel count is given twice: once for the file on disk and once for the source as the
    // host reports it. The two should agree.
    itemOf(host, b, 3.0, 4.0, wav(dir, "music.wav", 4.0, 2), 2);
    sim::Item& unselected = itemOf(host, b, 9.0, 1.0, wav(dir, "other.wav", 1.0));
    unselected.selected = false;

    EXPECT_TRUE(run());
    const fakept::Model m = session();
    // The existing track and the two new ones; the indexes below rely on this count, hence the
    // ASSERT.
    ASSERT_EQ(m.tracks.size(), 3u);
    EXPECT_EQ(m.tracks[1].name, "Dialog");
    EXPECT_EQ(m.tracks[1].format, "TF_Mono");
    EXPECT_EQ(m.tracks[2].name, "Music");
    EXPECT_EQ(m.tracks[2].format, "TF_Stereo"); // a stereo source makes the track stereo
    // Both sides are built as text lines of track, timecode and file. The expected side reads the
    // selection after the run, so the items must still be selected by then. The order of spotting
    // is left open.
    EXPECT_THAT(bridgetest::spottedClips(m),
                UnorderedElementsAreArray(bridgetest::expectedClips(host)));
    EXPECT_THAT(host.console, HasSubstr("Export complete: 3 clips placed, 0 failed.\n"));
    EXPECT_THAT(host.model->renders.runs, IsEmpty()); // nothing needed rendering
    EXPECT_THAT(m.volume, IsEmpty());                 // no volume envelopes
    EXPECT_THAT(host.console, HasSubstr("Export: No volume envelopes on 'Dialog'\n"));
    EXPECT_TRUE(host.messageBoxes.empty());

    // The bodies, byte for byte.
    const std::string dlg1 = dir.path("dlg1.wav");
    // These comparisons are of text, so the order of keys and the spacing count too. The request
    // says "TFormat_Mono" where the fake's model says "TF_Mono".
    EXPECT_EQ(bodiesOf(*fake, 72).front(),
              R"({"number_of_tracks":1,"track_name":"Dialog","track_format":"TFormat_Mono",)"
              R"("track_type":"TType_Audio","track_timebase":"TTimebase_Samples"})");
    // The path is put in without JSON escaping, which works only while the scratch path holds no
    // quote or backslash. Awkward names have their own test further down.
    EXPECT_EQ(bodiesOf(*fake, 123).front(),
              R"({"file_list":[")" + dlg1 + R"("],"audio_operations":"AOperations_AddAudio"})");
    // The ids come from the fake's earlier answers, which shows that the create and import replies
    // are carried into the spot request. The item's position of 2.0 s becomes 00:00:02:00.
    EXPECT_EQ(bodiesOf(*fake, 124).front(),
              R"({"src_clips":["clip-1"],"dst_track_id":"new-1","dst_location_data":)"
              R"({"location_type":"SLType_Start","location":{"location":"00:00:02:00",)"
              R"("time_type":"TLType_TimeCode"}}})");
    EXPECT_THAT(host.console, HasSubstr("!SHOW:Export: Created PT track 'Dialog' id=new-1\n"));
    EXPECT_THAT(host.console,
                HasSubstr("!SHOW:Export: SpotClipsById: " + bodiesOf(*fake, 124).front() + "\n"));
}

// The item exists but is deselected. The empty request list proves that the selection is checked
// before Pro Tools is contacted at all.
TEST_F(Export, NothingSelectedAsksNothingOfProTools) {
    sim::Track& a = host.project().addTrack("Dialog");
    itemOf(host, a, 2.0, 1.0, wav(dir, "dlg1.wav", 1.0)).selected = false;
    EXPECT_TRUE(run());
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, "No items selected.");
    EXPECT_EQ(host.messageBoxes[0].title, kTitle);
    EXPECT_THAT(fake->requests(), IsEmpty());
}

TEST_F(Export, ProToolsNotRunning) {
    sim::Track& a = host.project().addTrack("Dialog");
    itemOf(host, a, 2.0, 1.0, wav(dir, "dlg1.wav", 1.0));
    // The fake already listens since SetUp, so refusal has to be switched on before the action
    // runs.
    fake->setListening(fakept::Listening::Refuse);
    EXPECT_TRUE(run());
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, kConnectFailed);
    EXPECT_EQ(host.messageBoxes[0].title, kTitle);
}

// What makes an item go through REAPER's renderer first.
struct RenderCase {
    // Becomes the suffix of the test name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    // A plain function pointer: the lambdas in the list can't capture anything and reach the track
    // through the item.
    void (*set)(sim::Item&);
    bool renders;
};

class RenderNeed : public Export, public ::testing::WithParamInterface<RenderCase> {};

// Runs one item through the export for each case. Without rendering the source file itself must
// arrive; with rendering the clip is the new file, and all that the render changed in the project
// must be back afterwards.
TEST_P(RenderNeed, OnlyProcessedItemsAreRendered) {
    sim::Track& a = host.project().addTrack("Dialog");
    const std::string file = wav(dir, "take.wav", 10.0);
    sim::Item& it = itemOf(host, a, 2.0, 10.0, file);
    GetParam().set(it);
    userRenderSettings();
    // A copy, taken after the user's settings are in place and before the run can touch them.
    const auto before = host.project().settings;
    EXPECT_TRUE(run());

    const fakept::Model m = session();
    ASSERT_EQ(m.clips.size(), 1u);
    EXPECT_THAT(host.console, HasSubstr("Export complete: 1 clips placed, 0 failed."));
    if (!GetParam().renders) {
        EXPECT_THAT(host.model->renders.runs, IsEmpty());
        EXPECT_EQ(m.clips[0].file, file);
        return;
    }
    ASSERT_EQ(host.model->renders.runs.size(), 1u);
    const sim::RenderRun& r = host.model->renders.runs[0];
    // The name is the source's file name without extension, then "_RENDERED_" and a two-digit
    // number, in the session's own audio folder.
    EXPECT_EQ(r.path, audioFiles + "/take_RENDERED_00.wav");
    EXPECT_EQ(r.bounds, 2);
    EXPECT_EQ(r.bitsPerSample, 24);
    EXPECT_EQ(r.channels, 1);
    EXPECT_EQ(r.sampleRate, 48000);
    EXPECT_THAT(r.soloed, ElementsAre("Dialog"));
    EXPECT_THAT(r.soloValues, ElementsAre(2.0)); // solo in place
    // The item's 10 s plus 4 s make 14 s, and 14 × 48000 gives the 672000 samples in the console
    // line below. The clip in Pro Tools keeps this extra length.
    EXPECT_DOUBLE_EQ(r.seconds, 14.0);           // the item and four seconds after it
    EXPECT_EQ(m.clips[0].file, r.path);
    EXPECT_DOUBLE_EQ(m.clips[0].seconds, 14.0);
    EXPECT_THAT(host.console, HasSubstr("Export: 1 item(s) need rendering\n"));
    EXPECT_THAT(host.console, HasSubstr("Render: " + r.path + " (1 ch, 672000 samples)\n"));
    // The user's settings, time selection and solo states are back.
    EXPECT_EQ(host.project().settings.numbers, before.numbers);
    EXPECT_EQ(host.project().settings.texts, before.texts);
    EXPECT_EQ(host.project().timeSelection.start, 20.0);
    EXPECT_EQ(host.project().timeSelection.end, 30.0);
    // The track was soloed with 2.0 during the render and wasn't soloed before, so it has to
    // return to 0.
    EXPECT_EQ(a.solo, 0.0);
}

// The two rate cases enclose the tolerance: a deviation of 0.0000005 still counts as unchanged,
// one of 0.000002 forces a render. In the last case the effect sits on the track and not on the
// take, yet the item is rendered all the same.
INSTANTIATE_TEST_SUITE_P(
    Takes, RenderNeed,
    ::testing::Values(
        RenderCase{"Plain", [](sim::Item&) {}, false},
        RenderCase{"RateWithinTolerance", [](sim::Item& it) { it.active()->playRate = 1.0000005; },
                   false},
        RenderCase{"RateChanged", [](sim::Item& it) { it.active()->playRate = 1.000002; }, true},
        RenderCase{"Pitch", [](sim::Item& it) { it.active()->pitch = -2.0; }, true},
        RenderCase{"StretchMarker",
                   [](sim::Item& it) {
                       it.active()->stretchMarkers.push_back({1.0, 1.0});
                   },
                   true},
        RenderCase{"TakeFx", [](sim::Item& it) { it.active()->fx.push_back("VST3: EQ"); }, true},
        RenderCase{"TrackFx", [](sim::Item& it) { it.track->fx.push_back("VST3: Comp"); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// When a render leaves no file, the clip isn't lost: the untouched source is sent instead, without
// the pitch change. The render settings must be restored on this path too.
TEST_F(Export, RenderWithoutFileSendsTheSource) {
    sim::Track& a = host.project().addTrack("Dialog");
    const std::string file = wav(dir, "take.wav", 2.0);
    itemOf(host, a, 2.0, 2.0, file).active()->pitch = 1.0;
    userRenderSettings();
    const auto before = host.project().settings;
    host.model->renders.outcome = sim::RenderWorld::Outcome::Nothing;
    EXPECT_TRUE(run());
    EXPECT_THAT(host.console, HasSubstr("Render: Failed to find rendered file: " + audioFiles +
                                        "/take_RENDERED_00.wav\n"));
    const fakept::Model m = session();
    ASSERT_EQ(m.clips.size(), 1u);
    EXPECT_EQ(m.clips[0].file, file);
    EXPECT_EQ(host.project().settings.numbers, before.numbers);
    EXPECT_EQ(host.project().settings.texts, before.texts);
}

// The host writes the file only under a name with "-001" added. The export must find it there and
// import that path, not the one it asked for.
TEST_F(Export, RenderFoundUnderItsAlternativeName) {
    sim::Track& a = host.project().addTrack("Dialog");
    itemOf(host, a, 2.0, 2.0, wav(dir, "take.wav", 2.0)).active()->pitch = 1.0;
    host.model->renders.outcome = sim::RenderWorld::Outcome::OnlyAlternative;
    EXPECT_TRUE(run());
    const fakept::Model m = session();
    ASSERT_EQ(m.clips.size(), 1u);
    EXPECT_EQ(m.clips[0].file, audioFiles + "/take_RENDERED_00-001.wav");
}

// Both items play the same file, so a name made from the source alone would be the same twice and
// the second render would land on the first. The number moves from 00 to 01.
TEST_F(Export, TwoRendersOfOneSourceGetTwoNames) {
    sim::Track& a = host.project().addTrack("Dialog");
    const std::string file = wav(dir, "take.wav", 2.0);
    itemOf(host, a, 2.0, 1.0, file).active()->pitch = 1.0;
    itemOf(host, a, 6.0, 1.0, file).active()->pitch = 1.0;
    EXPECT_TRUE(run());
    ASSERT_EQ(host.model->renders.runs.size(), 2u);
    EXPECT_EQ(host.model->renders.runs[0].path, audioFiles + "/take_RENDERED_00.wav");
    EXPECT_EQ(host.model->renders.runs[1].path, audioFiles + "/take_RENDERED_01.wav");
}

// Where renders go when Pro Tools names no usable session folder.
struct FolderCase {
    const char* name;
    std::optional<std::string> sessionPath; // nullopt: Pro Tools answers with an error
};

class RenderFolder : public Export, public ::testing::WithParamInterface<FolderCase> {};

// The pitch change forces a render, so that a folder is needed. A bare file name, an empty path
// and an error reply must all lead to "ptexport_temp" below the project folder, and exactly that
// one directory is created.
TEST_P(RenderFolder, FallsBackToTheProjectFolder) {
    sim::Track& a = host.project().addTrack("Dialog");
    itemOf(host, a, 2.0, 1.0, wav(dir, "take.wav", 1.0)).active()->pitch = 1.0;
    if (GetParam().sessionPath)
        fake->withModel([&](fakept::Model& m) { m.sessionPath = *GetParam().sessionPath; });
    else
        fake->script(43, Answer::failed(fakept::errorJson({"no session"})));
    EXPECT_TRUE(run());
    ASSERT_EQ(host.model->renders.runs.size(), 1u);
    EXPECT_EQ(host.model->renders.runs[0].path,
              dir.path("Project") + "/ptexport_temp/take_RENDERED_00.wav");
    EXPECT_THAT(host.model->renders.createdDirectories,
                ElementsAre(dir.path("Project") + "/ptexport_temp"));
}

INSTANTIATE_TEST_SUITE_P(Sessions, RenderFolder,
                         ::testing::Values(FolderCase{"NoSeparator", "Demo.ptx"},
                                           FolderCase{"Empty", ""},
                                           FolderCase{"ErrorReply", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// With neither a session folder nor a project path, the fallback shrinks to "/ptexport_temp" at
// the root of the disk. The simulated host refuses to create it and records the attempt.
TEST_F(Export, EmptyProjectPathCreatesNothingOutsideTheSandbox) {
    host.project().render.projectPath = "";
    fake->withModel([&](fakept::Model& m) { m.sessionPath = "Demo.ptx"; });
    sim::Track& a = host.project().addTrack("Dialog");
    const std::string file = wav(dir, "take.wav", 1.0);
    itemOf(host, a, 2.0, 1.0, file).active()->pitch = 1.0;
    EXPECT_TRUE(run());
    EXPECT_THAT(host.model->renders.refusedDirectories, ElementsAre("/ptexport_temp"));
    ASSERT_EQ(host.model->renders.runs.size(), 1u);
    EXPECT_EQ(host.model->renders.runs[0].path, ""); // no such folder: no file
    EXPECT_EQ(session().clips.at(0).file, file);     // so the source goes
}

// Envelope times are moved to the session start at 1 s. Of the three times 0, 1 and 2 s the first
// lies before the start and is dropped; 1 s becomes sample 0 and 2 s becomes sample 48000.
TEST_F(Export, VolumeEnvelopeBecomesBreakpointsFromTheSessionStart) {
    sim::Track& a = host.project().addTrack("Dialog");
    itemOf(host, a, 2.0, 1.0, wav(dir, "dlg1.wav", 1.0));
    sim::Envelope& vol = sim::trackEnvelope(a, "Volume");
    // Volume envelopes here hold values in scaling mode 1, not plain gains, so each gain is
    // converted on the way in and back again on the way out.
    vol.add(0.0, sim::scaleToEnvelope(1, 0.5)).add(2.0, sim::scaleToEnvelope(1, 1.0));
    EXPECT_TRUE(run());
    const fakept::Model m = session();
    ASSERT_EQ(m.volume.count("new-1"), 1u);
    const auto& points = m.volume.at("new-1");
    ASSERT_EQ(points.size(), 2u); // the time before the session start (1 s) is left out
    EXPECT_EQ(points[0].samples, 0);
    EXPECT_EQ(points[1].samples, 48000);
    EXPECT_NEAR(points[1].db, 0.0, 1e-6);
    // Halfway between 0.5 at 0 s and 1.0 at 2 s, as the envelope evaluates at 1 s.
    const double mid = sim::scaleFromEnvelope(1, vol.evaluate(1.0));
    // The expected value is interpolated by the envelope and only then turned into a gain.
    // Averaging the gains to 0.75 would assume that the curve is straight in gain, which the
    // scaling doesn't promise.
    EXPECT_NEAR(points[0].db, 20 * std::log10(mid), 1e-5);
    EXPECT_THAT(host.console,
                HasSubstr("Export: Volume on 'Dialog': vol=2 pts, prefx=0 pts, total times=3\n"));
    EXPECT_THAT(host.console, HasSubstr("Export: Volume automation sent successfully\n"));
    // The first value is checked only up to its minus sign, since its size was compared above. The
    // second text ends with the closing brackets, so it also proves that no further breakpoint
    // follows.
    const std::string body = bodiesOf(*fake, 150).at(0);
    EXPECT_THAT(body, HasSubstr(R"({"track_id":"new-1","control_id":{"section":"TSId_MainOut",)"
                                R"("control_type":"TCType_Volume"},"breakpoints":[{"time":)"
                                R"({"location":"0","time_type":"TLType_Samples"},"value":-)"));
    EXPECT_THAT(body, HasSubstr(R"({"time":{"location":"48000","time_type":"TLType_Samples"},)"
                                R"("value":0.000000}]})"));
}

// An effect on the track means that the item is rendered, and in that case no breakpoint request
// may go out, although the track has a volume envelope with two points.
TEST_F(Export, TrackWithFxGetsNoAutomation) {
    sim::Track& a = host.project().addTrack("Dialog");
    a.fx.push_back("VST3: Comp");
    itemOf(host, a, 2.0, 1.0, wav(dir, "dlg1.wav", 1.0));
    sim::trackEnvelope(a, "Volume").add(0.0, 0.5).add(2.0, 1.0);
    EXPECT_TRUE(run());
    EXPECT_THAT(bodiesOf(*fake, 150), IsEmpty());
    EXPECT_EQ(host.model->renders.runs.size(), 1u);
}

// The take volume goes to Pro Tools folded into the track's automation, and the project's
// envelopes come back exactly as they were.
TEST_F(Export, TakeVolumeIsFoldedForProToolsAndPutBack) {
    sim::Track& a = host.project().addTrack("Dialog");
    sim::Item& it = itemOf(host, a, 2.0, 2.0, wav(dir, "dlg1.wav", 2.0));
    // Take envelope times count from the item's start, so 0 to 2 s here is 2 to 4 s in the
    // project. Gain 0.5 is about -6.02 dB, while the track's own volume stays at unity throughout.
    sim::Envelope& take = sim::takeEnvelope(*it.active(), "Volume");
    take.add(0.0, sim::scaleToEnvelope(1, 0.5)).add(2.0, sim::scaleToEnvelope(1, 0.5));
    sim::Envelope& vol = sim::trackEnvelope(a, "Volume");
    vol.add(0.0, sim::scaleToEnvelope(1, 1.0)).add(8.0, sim::scaleToEnvelope(1, 1.0));
    // Whole chunks are kept as text, so that any difference in the envelopes after the run shows,
    // not just a changed value at a few times.
    const std::string takeBefore = take.chunk(), volBefore = vol.chunk();
    EXPECT_TRUE(run());

    const fakept::Model m = session();
    ASSERT_EQ(m.volume.count("new-1"), 1u);
    std::string seen;
    // Both start as false, so a missing breakpoint at either sample fails the test too. If several
    // points share sample 48000, the last one decides.
    bool halfAtTheItem = false, unityBefore = false;
    // Sample 0 is project time 1 s, before the item, where the take's gain must not show yet. The
    // text collected on the way is printed only if a check fails.
    for (const auto& p : m.volume.at("new-1")) {
        seen += std::to_string(p.samples) + ":" + std::to_string(p.db) + " ";
        if (p.samples == 48000) // the item's start (2 s), one second after the session start
            halfAtTheItem = std::fabs(p.db - 20 * std::log10(0.5)) < 1e-3;
        if (p.samples == 0) unityBefore = std::fabs(p.db) < 1e-6;
    }
    EXPECT_TRUE(halfAtTheItem) << "the take's -6 dB reached Pro Tools: " << seen;
    EXPECT_TRUE(unityBefore) << seen;

    EXPECT_EQ(take.chunk(), takeBefore);
    EXPECT_EQ(vol.chunk(), volBefore);
    // The pre-FX envelope the fold had to make stays, at unity.
    sim::Envelope* pre = a.envelopes.byName("Volume (Pre-FX)");
    ASSERT_NE(pre, nullptr);
    // One time before the item, two inside it and one after its end at 4 s, so that no part of the
    // fold is left behind in the envelope.
    for (double t : {0.0, 2.5, 3.0, 10.0})
        EXPECT_NEAR(sim::scaleFromEnvelope(1, pre->evaluate(t)), 1.0, 1e-9) << t;
    EXPECT_TRUE(it.selected);
}

// A failure of one request concerns one track or clip: logged, counted, and the export goes
// on; the project's envelopes come back all the same.
struct FailureCase {
    const char* name;
    int command;
    Answer answer;
    // How many requests get the scripted answer. Dropped connections need two: in the
    // "ImportTransport" case two drops cost only one of the two clips, because the request is
    // tried a second time.
    int times;
    std::string line;
    const char* summary;
};

class RequestFailure : public Export, public ::testing::WithParamInterface<FailureCase> {};

// The second item shows whether the export goes on after the failure. The take envelope on the
// first gives the export something to fold, so that putting it back is tested on every failing
// path.
TEST_P(RequestFailure, IsLoggedAndCounted) {
    const FailureCase& c = GetParam();
    sim::Track& a = host.project().addTrack("Dialog");
    sim::Item& it = itemOf(host, a, 2.0, 1.0, wav(dir, "dlg1.wav", 1.0));
    itemOf(host, a, 4.0, 1.0, wav(dir, "dlg2.wav", 1.0));
    sim::Envelope& take = sim::takeEnvelope(*it.active(), "Volume");
    take.add(0.0, sim::scaleToEnvelope(1, 0.25));
    const std::string takeBefore = take.chunk();
    fake->script(c.command, c.answer, c.times);
    EXPECT_TRUE(run());
    EXPECT_THAT(host.console, HasSubstr("!SHOW:" + c.line + "\n"));
    EXPECT_THAT(host.console, HasSubstr(c.summary));
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(take.chunk(), takeBefore);
}

// The message "boom" has to reappear in the console lines expected below, which shows that the
// service's own text is passed on.
const std::string kBoom = fakept::errorJson({"boom"});

// What is counted are clips, not requests. A failed track takes both of its clips with it, a
// failed import or spot only one, and failed automation or session info none. If an error reply
// carries no message, as in "SpotError", its raw body is logged.
INSTANTIATE_TEST_SUITE_P(
    Commands, RequestFailure,
    ::testing::Values(
        FailureCase{"CreateError", 72, Answer::failed(kBoom), 1,
                    "Export: CreateNewTracks failed for 'Dialog': boom",
                    "Export complete: 0 clips placed, 2 failed."},
        FailureCase{"CreateTransport", 72, Answer::drop(), 2,
                    "Export: CreateNewTracks transport error for 'Dialog': error.SendFailed",
                    "Export complete: 0 clips placed, 2 failed."},
        FailureCase{"CreateUnreadable", 72, Answer::completed(R"({"created_track_ids":[1]})"), 1,
                    "Export: Could not parse CreateNewTracks response for 'Dialog'",
                    "Export complete: 0 clips placed, 2 failed."},
        FailureCase{"CreateNoId", 72, Answer::completed(R"({"created_track_ids":[]})"), 1,
                    "Export: No track ID returned for 'Dialog'",
                    "Export complete: 0 clips placed, 2 failed."},
        FailureCase{"ImportError", 123, Answer::failed(kBoom), 1,
                    "Export: ImportAudioToClipList failed: boom",
                    "Export complete: 1 clips placed, 1 failed."},
        FailureCase{"ImportTransport", 123, Answer::drop(), 2,
                    "Export: ImportAudioToClipList transport error: error.SendFailed",
                    "Export complete: 1 clips placed, 1 failed."},
        FailureCase{"SpotError", 124, Answer::failed(R"({"errors":[]})"), 1,
                    R"(Export: SpotClipsById failed: {"errors":[]})",
                    "Export complete: 1 clips placed, 1 failed."},
        FailureCase{"AutomationError", 150, Answer::failed(kBoom), 1,
                    "Export: SetTrackControlBreakpoints failed: boom",
                    "Export complete: 2 clips placed, 0 failed."},
        FailureCase{"SessionInfoError", 30, Answer::failed(kBoom), 1,
                    "Export: ExportSessionInfoAsText failed, using default start TC",
                    "Export complete: 2 clips placed, 0 failed."},
        FailureCase{"SessionInfoTransport", 30, Answer::drop(), 2,
                    "Export: ExportSessionInfoAsText error: error.SendFailed",
                    "Export complete: 2 clips placed, 0 failed."}),
    [](const auto& info) { return std::string(info.param.name); });

// One clip is placed. The second on "Dialog" fails at its import, and since "Music" can't be
// created its two clips fail as well, which makes three. The failed breakpoint request is logged
// but not counted.
TEST_F(Export, ProToolsQuittingMidwayCountsTheRestAsFailed) {
    sim::Track& a = host.project().addTrack("Dialog");
    sim::Track& b = host.project().addTrack("Music");
    sim::Item& first = itemOf(host, a, 2.0, 1.0, wav(dir, "dlg1.wav", 1.0));
    itemOf(host, a, 4.0, 1.0, wav(dir, "dlg2.wav", 1.0));
    itemOf(host, b, 1.0, 1.0, wav(dir, "m1.wav", 1.0));
    itemOf(host, b, 3.0, 1.0, wav(dir, "m2.wav", 1.0));
    sim::Envelope& take = sim::takeEnvelope(*first.active(), "Volume");
    take.add(0.0, sim::scaleToEnvelope(1, 0.5));
    const std::string takeBefore = take.chunk();
    // Once the first clip is spotted, nothing answers any more.
    std::atomic<bool> gone{false};
    fakept::FakeProTools* f = fake.get();
    // The first spot request still succeeds; the drops it triggers apply to what follows. The
    // exchange on the flag makes sure that they are scripted only once, and 1000 is far more than
    // the requests that remain.
    fake->onRequest([&gone, f](const fakept::Request& r) {
        if (r.command == 124 && !gone.exchange(true))
            f->script(fakept::kAnyCommand, Answer::drop(), 1000);
    });
    EXPECT_TRUE(run());
    // The text stops after "error." because the exact kind of transport error is left open here.
    EXPECT_THAT(host.console, HasSubstr("Export: ImportAudioToClipList transport error: error."));
    EXPECT_THAT(host.console,
                HasSubstr("Export: CreateNewTracks transport error for 'Music': error."));
    EXPECT_THAT(host.console,
                HasSubstr("Export: SetTrackControlBreakpoints transport error: error."));
    EXPECT_THAT(host.console, HasSubstr("Export complete: 1 clips placed, 3 failed.\n"));
    EXPECT_EQ(session().spots.size(), 1u);
    EXPECT_EQ(take.chunk(), takeBefore);
    EXPECT_TRUE(host.messageBoxes.empty());
}

// itemOf only registers the path, so no file is ever written. The path is sent all the same, the
// refusal comes from the service, and nothing is spotted for the clip.
TEST_F(Export, MissingFileIsRefusedByProTools) {
    sim::Track& a = host.project().addTrack("Dialog");
    itemOf(host, a, 2.0, 1.0, dir.path("gone.wav"));
    EXPECT_TRUE(run());
    EXPECT_THAT(host.console, HasSubstr("Export: ImportAudioToClipList failed: could not open "
                                        "audio file: " +
                                        dir.path("gone.wav") + "\n"));
    EXPECT_THAT(host.console, HasSubstr("Export complete: 0 clips placed, 1 failed."));
    EXPECT_THAT(session().spots, IsEmpty());
}

// The first line has the wrong case and must be passed over, or the start would be 9 s. The second
// is accepted despite its leading tab and space, and the carriage return at its end must not get
// into the timecode.
TEST_F(Export, SessionStartFoundInIndentedLineOnly) {
    fake->withModel([](fakept::Model& m) {
        m.sessionInfo =
            "session start timecode: 00:00:09:00\n\t SESSION START TIMECODE:\t00:00:02:00\r\n";
    });
    sim::Track& a = host.project().addTrack("Dialog");
    itemOf(host, a, 2.0, 1.0, wav(dir, "dlg1.wav", 1.0));
    sim::trackEnvelope(a, "Volume").add(4.0, 1.0);
    EXPECT_TRUE(run());
    EXPECT_THAT(host.console, HasSubstr("Export: PT session start TC = '00:00:02:00'\n"));
    EXPECT_THAT(
        host.console,
        HasSubstr("Export: Auto offset \xE2\x80\x94 PT start '00:00:02:00' = REAPER pos 2.000s\n"));
    const fakept::Model m = session();
    const auto& points = m.volume.at("new-1");
    ASSERT_EQ(points.size(), 2u);
    // The point at 4 s lies 2 s after the session start. The other point is the one at the start
    // itself.
    EXPECT_EQ(points[1].samples, 2 * 48000);
}

// Quotes, backslashes, "$", separators and non-ASCII text in names and paths.
TEST_F(Export, NamesAndPathsArriveIntact) {
    const std::string name = "Vo\"x\\ $1/\xC3\xA9t\xC3\xA9";
    sim::Track& a = host.project().addTrack(name);
    // The folder must exist before wav() can write into it.
    std::filesystem::create_directories(dir.path("a \"q\" \\b $c"));
    const std::string file = wav(dir, "a \"q\" \\b $c/t\xC3\xA9.wav", 1.0);
    itemOf(host, a, 2.0, 1.0, file);
    EXPECT_TRUE(run());
    const fakept::Model m = session();
    ASSERT_NE(bridgetest::ptTrackNamed(m, name), nullptr);
    ASSERT_EQ(m.clips.size(), 1u);
    EXPECT_EQ(m.clips[0].file, file);
    // Parsing runs without exceptions, so broken JSON comes back as a discarded value and the body
    // is printed. This covers all three requests that carry a name or a path.
    for (int command : {72, 123, 124})
        for (const std::string& body : bodiesOf(*fake, command))
            EXPECT_FALSE(nlohmann::json::parse(body, nullptr, false).is_discarded()) << body;
    EXPECT_THAT(bodiesOf(*fake, 72).at(0), HasSubstr(R"("track_name":"Vo\"x\\ $1/)"));
}

// Backslashes are ordinary characters in a file name here. The six characters of "..\..$" each
// become an underscore and only the x is kept, so the name can't lead out of the folder, and
// REAPER finds no "$" wildcard in it.
TEST_F(Export, RenderNamesStayInTheirFolder) {
    sim::Track& a = host.project().addTrack("Dialog");
    std::filesystem::create_directories(dir.path("src"));
    const std::string file = wav(dir, "src/..\\..$x.wav", 1.0);
    itemOf(host, a, 2.0, 1.0, file).active()->pitch = 1.0;
    EXPECT_TRUE(run());
    ASSERT_EQ(host.model->renders.runs.size(), 1u);
    EXPECT_EQ(host.model->renders.runs[0].path, audioFiles + "/______x_RENDERED_00.wav");
}

} // namespace
