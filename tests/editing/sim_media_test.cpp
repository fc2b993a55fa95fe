// The simulated host's media sources and track FX, called as the plug-in calls them: sources
// must report what the files really hold, and FX names must find what REAPER would find.
#include "audio_file.hpp"
#include "editing.hpp"
#include "project.hpp"
#include "reaper/api.hpp"
#include "sim_test.hpp"

#include <cmath>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using sim::audio::Type;

// The media tests write real files to a scratch folder, open them through the host and compare
// what the source reports with what was written. The FX tests fill the model's catalogue or
// browser selection, add by name to a track, and check both the returned index and the resulting
// chain, since either could be right without the other.
class SimMedia : public sim::SimTest {
  protected:
    sim::ScratchDir scratch;
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
    // string and no error.
    std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(SimMedia, SourcesReportWhatTheFileHolds) {
    struct Case {
        const char* name;
        Type type;
        int rate, channels, bits;
        double seconds;
    } cases[] = {
        {"wav.wav", Type::Wav, 44100, 2, 16, 0.5},
        {"bwf.wav", Type::Bwf, 48000, 1, 24, 1.25},
        {"mono.aif", Type::Aiff, 96000, 1, 24, 0.1},
        {"surround.aiff", Type::Aiff, 48000, 6, 32, 0.02},
        {"empty.wav", Type::Wav, 48000, 2, 24, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.path(c.name);
        ASSERT_TRUE(
            sim::audio::writeSilence(path, {c.type, c.rate, c.channels, c.seconds, c.bits}));
        PCM_source* s = HOST(PCM_Source_CreateFromFile)(path.c_str());
        ASSERT_NE(s, nullptr);
        // Starts as true so that the check below proves the host wrote it; the length is in
        // seconds, not quarter notes.
        bool qn = true;
        EXPECT_DOUBLE_EQ(HOST(GetMediaSourceLength)(s, &qn), c.seconds);
        EXPECT_FALSE(qn);
        EXPECT_EQ(HOST(GetMediaSourceNumChannels)(s), c.channels);
        EXPECT_EQ(HOST(GetMediaSourceSampleRate)(s), c.rate);
        // The handle is the model's own source object, which gives access to the bit depth that
        // none of the calls above return.
        EXPECT_EQ(reinterpret_cast<sim::Source*>(s)->bitsPerSample, c.bits);
        char name[4096];
        HOST(GetMediaSourceFileName)(s, name, sizeof name);
        EXPECT_EQ(name, path);
        // A source that is not placed on a take has to be destroyed by whoever created it, or the
        // host's balance check reports it.
        HOST(PCM_Source_Destroy)(s);
    }
    // A committed fixture, written by another tool: 2400 mono frames at 48 kHz.
    PCM_source* s =
        HOST(PCM_Source_CreateFromFile)(sim::fixturePath("audio/Dialog_01.wav").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(HOST(GetMediaSourceLength)(s, nullptr), 0.05);
    EXPECT_EQ(HOST(GetMediaSourceNumChannels)(s), 1);
    HOST(PCM_Source_Destroy)(s);
    EXPECT_TRUE(takeFailures().empty());
}

TEST_F(SimMedia, WriterMakesTheNamedFormatAndRefusesOthers) {
    const std::string bwf = scratch.path("a.wav"), wav = scratch.path("b.wav"),
                      aiff = scratch.path("c.aif");
    ASSERT_TRUE(sim::audio::writeSilence(bwf, {Type::Bwf, 48000, 2, 0.01, 24}));
    ASSERT_TRUE(sim::audio::writeSilence(wav, {Type::Wav, 48000, 2, 0.01, 24}));
    ASSERT_TRUE(sim::audio::writeSilence(aiff, {Type::Aiff, 48000, 2, 0.01, 24}));
    EXPECT_EQ(bytesOf(bwf).substr(0, 4), "RIFF");
    // The "bext" chunk tells the broadcast format from a plain WAV; both begin with the same RIFF
    // tag.
    EXPECT_NE(bytesOf(bwf).find("bext"), std::string::npos);
    EXPECT_EQ(bytesOf(wav).find("bext"), std::string::npos);
    EXPECT_EQ(bytesOf(aiff).substr(0, 4), "FORM");
    EXPECT_EQ(bytesOf(aiff).substr(8, 4), "AIFF");
    // 0.01 s at 48 kHz, two channels of three bytes, all silent
    const std::string data = bytesOf(wav).substr(bytesOf(wav).size() - 480 * 6);
    // The samples come last in the file, so its final 480 * 6 = 2880 bytes are the audio. 24-bit
    // silence is all zero bytes.
    EXPECT_EQ(data, std::string(480 * 6, '\0'));
    const auto header = sim::audio::readHeader(aiff);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frames, 480);

    struct Bad {
        const char* why;
        sim::audio::Silence spec;
    } bad[] = {
        {"no rate", {Type::Wav, 0, 2, 1.0, 24}},
        {"no channels", {Type::Aiff, 48000, 0, 1.0, 24}},
        {"20 bits", {Type::Wav, 48000, 2, 1.0, 20}},
        {"negative length", {Type::Bwf, 48000, 2, -1.0, 24}},
        {"length not a number", {Type::Wav, 48000, 2, std::nan(""), 24}},
        {"infinite length", {Type::Wav, 48000, 2, INFINITY, 24}},
    };
    // The cases share one path, so a refused write must leave no file at all; one left behind
    // would also fail the cases after it.
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        const std::string path = scratch.path("bad.wav");
        EXPECT_FALSE(sim::audio::writeSilence(path, b.spec));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // The writer creates no folders, so a path through missing ones is refused.
    EXPECT_FALSE(sim::audio::writeSilence(scratch.path("no/such/folder.wav"), {}));
}

TEST_F(SimMedia, FilesThatAreNotAudioOrMissing) {
    const std::string notAudio = sim::fixturePath("audio/not_audio.wav");
    const std::string missing = scratch.path("gone.wav");
    // The setting changes the answer for a missing file only: null, or a source marked offline
    // that keeps its path but has no length, channels or rate. A file that exists but isn't audio,
    // a folder and an empty path give null in both modes.
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline sources" : "null sources");
        host.model->missingMediaOffline = offline;
        EXPECT_EQ(HOST(PCM_Source_CreateFromFile)(notAudio.c_str()), nullptr);
        EXPECT_EQ(HOST(PCM_Source_CreateFromFile)(scratch.path("").c_str()), nullptr) << "a folder";
        EXPECT_EQ(HOST(PCM_Source_CreateFromFile)(""), nullptr);
        PCM_source* s = HOST(PCM_Source_CreateFromFile)(missing.c_str());
        if (!offline) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(reinterpret_cast<sim::Source*>(s)->offline);
        EXPECT_EQ(HOST(GetMediaSourceLength)(s, nullptr), 0.0);
        EXPECT_EQ(HOST(GetMediaSourceNumChannels)(s), 0);
        EXPECT_EQ(HOST(GetMediaSourceSampleRate)(s), 0);
        char name[4096];
        HOST(GetMediaSourceFileName)(s, name, sizeof name);
        EXPECT_EQ(name, missing);
        // an offline source is the plug-in's to place or free like any other
        host.tick(); // the balance checks run after every tick
        // The offline source is left undestroyed on purpose, so the report must name its path.
        // Contains lets other failures stand beside it, and taking them empties the list.
        EXPECT_THAT(takeFailures(), testing::Contains(HasSubstr("neither placed on a take nor "
                                                                "destroyed: " +
                                                                missing)));
    }
}

TEST_F(SimMedia, FxNamesFindTheirTypes) {
    // The order matters: a request without a prefix takes the first entry whose name matches, here
    // the VST one.
    host.model->installedFx = {{"VST", "Comp"}, {"VST3", "Comp"},  {"AU", "Comp"},
                               {"JS", "Comp"},  {"DX", "Comp"},    {"CLAP", "Comp"},
                               {"LV2", "Comp"}, {"VST3", "Only3"}, {"AU", "Verb"}};
    struct Case {
        const char* request;
        const char* added; // null: -1
    } cases[] = {
        {"Comp", "VST: Comp"}, // no prefix: every type, the catalogue's first
        {"cOMP", "VST: Comp"},
        {"VST3:Comp", "VST3: Comp"},
        {"VST3: Comp", "VST3: Comp"},
        {"VST2:Comp", "VST: Comp"},
        {"VST:Comp", "VST: Comp"},
        {"VST:Only3", "VST3: Only3"}, // "VST:" is either version
        {"VST2:Only3", nullptr},
        {"AU:Comp", "AU: Comp"},
        {"JS:Comp", "JS: Comp"},
        {"DX:Comp", "DX: Comp"},
        {"CLAP:Comp", "CLAP: Comp"},
        {"LV2:Comp", "LV2: Comp"},
        {"AU:Only3", nullptr},
        {"Verb", "AU: Verb"},
        {"CLAP:Verb", nullptr},
        {"XX:Comp", nullptr}, // not a prefix: part of the name
        {"Missing", nullptr},
        {"VST3:", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // A new track for each case makes 0 the index of the one effect added, and no case sees
        // the chain of another.
        sim::Track& t = host.project().addTrack();
        const int before = host.project().changeCount;
        const int at = HOST(TrackFX_AddByName)(t.handle(), c.request, false, -1);
        if (c.added) {
            EXPECT_EQ(at, 0);
            EXPECT_THAT(t.fx, ElementsAre(c.added));
            // An effect added counts as exactly one project change; a name that finds nothing must
            // leave the count alone.
            EXPECT_EQ(host.project().changeCount, before + 1);
        } else {
            EXPECT_EQ(at, -1);
            EXPECT_TRUE(t.fx.empty());
            EXPECT_EQ(host.project().changeCount, before);
        }
    }
    EXPECT_TRUE(takeFailures().empty());
}

// The last argument picks the mode: 0 looks up, a positive value looks up and adds if absent, -1
// adds at the end, and -1000 - n inserts at position n. The calls build on one chain, so each
// expected index depends on the calls before it.
TEST_F(SimMedia, FxInstantiateLooksUpAddsOrInserts) {
    host.model->installedFx = {{"VST3", "Comp"}, {"VST", "Comp"}, {"AU", "Verb"}};
    sim::Track& t = host.project().addTrack();
    auto add = HOST(TrackFX_AddByName);
    EXPECT_EQ(add(t.handle(), "Comp", false, 0), -1); // look-up only
    EXPECT_TRUE(t.fx.empty());
    EXPECT_EQ(add(t.handle(), "VST2:Comp", false, 1), 0);
    // The catalogue's first match is the VST3 one, but the chain is searched first, so the VST
    // effect already there is found and nothing is added.
    EXPECT_EQ(add(t.handle(), "Comp", false, 1), 0) << "present in the chain under any type";
    EXPECT_EQ(add(t.handle(), "VST3:Comp", false, 0), -1);
    EXPECT_EQ(add(t.handle(), "VST3:Comp", false, 2), 1); // any positive value adds if absent
    EXPECT_EQ(add(t.handle(), "Verb", false, -1), 2);
    EXPECT_EQ(add(t.handle(), "Verb", false, -1), 3); // negative: always a new one
    // Inserting at 0 moves the existing effects up by one, so positions returned earlier no longer
    // hold.
    EXPECT_EQ(add(t.handle(), "VST3:Comp", false, -1000), 0);
    // Position 2 is counted in the chain as it now stands, which puts the new effect before the
    // second VST3 one.
    EXPECT_EQ(add(t.handle(), "Verb", false, -1002), 2);
    // Position 100 is past the six effects present, so the new one becomes index 6.
    EXPECT_EQ(add(t.handle(), "Verb", false, -1100), 6); // past the end: appended
    EXPECT_THAT(t.fx, ElementsAre("VST3: Comp", "VST: Comp", "AU: Verb", "VST3: Comp", "AU: Verb",
                                  "AU: Verb", "AU: Verb"));
    EXPECT_EQ(add(t.handle(), "au:verb", false, 0), -1) << "the prefix is matched as written";
    // The name, unlike the prefix, matches in any case, and the first of several equal effects is
    // returned.
    EXPECT_EQ(add(t.handle(), "VERB", false, 0), 2);
    EXPECT_TRUE(takeFailures().empty());
}

// A number after "FXADD:" limits how many of the selected effects are added, and a larger one
// takes them all. With "e" the selection must have exactly that size, so "3e" works on three and
// "2e" adds nothing. Zero, a missing number before "e" or another trailing letter is refused. The
// result is the index of the first effect added.
TEST_F(SimMedia, FxAddFromTheBrowserSelection) {
    const std::vector<sim::Model::InstalledFx> selected = {
        {"VST3", "A"}, {"JS", "B"}, {"CLAP", "C"}};
    struct Case {
        const char* request;
        bool browserOpen;
        int instantiate;
        int result;
        std::vector<std::string> chain; // after, starting from "AU: X"
    } cases[] = {
        {"FXADD:", true, -1, 1, {"AU: X", "VST3: A", "JS: B", "CLAP: C"}},
        {"FXADD:2", true, -1, 1, {"AU: X", "VST3: A", "JS: B"}},
        {"FXADD:9", true, -1, 1, {"AU: X", "VST3: A", "JS: B", "CLAP: C"}},
        {"FXADD:3e", true, -1, 1, {"AU: X", "VST3: A", "JS: B", "CLAP: C"}},
        {"FXADD:2e", true, -1, -1, {"AU: X"}},
        {"FXADD:1", true, -1000, 0, {"VST3: A", "AU: X"}},
        {"FXADD:0", true, -1, -1, {"AU: X"}},
        {"FXADD:e", true, -1, -1, {"AU: X"}},
        {"FXADD:2x", true, -1, -1, {"AU: X"}},
        {"FXADD:", false, -1, -1, {"AU: X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.request) + (c.browserOpen ? "" : " browser closed"));
        // An unset optional means that the browser is closed. It is reset for each case because
        // the host is shared and would keep the last case's selection.
        host.model->fxBrowser.reset();
        if (c.browserOpen) host.model->fxBrowser = selected;
        sim::Track& t = host.project().addTrack();
        // The effect already present shows where the new ones go: behind it with -1, so the first
        // is at 1, and before it with -1000, so the first is at 0.
        t.fx = {"AU: X"};
        EXPECT_EQ(HOST(TrackFX_AddByName)(t.handle(), c.request, false, c.instantiate), c.result);
        EXPECT_EQ(t.fx, c.chain);
    }
    // An open browser with nothing selected is a different state from a closed one, but gives the
    // same -1.
    host.model->fxBrowser = std::vector<sim::Model::InstalledFx>{};
    sim::Track& t = host.project().addTrack();
    EXPECT_EQ(HOST(TrackFX_AddByName)(t.handle(), "FXADD:", false, -1), -1) << "nothing selected";
    EXPECT_TRUE(takeFailures().empty());
}

} // namespace
