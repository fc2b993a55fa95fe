// The import's items from the audio files Pro Tools lists, through the built plug-in in the
// simulated host against the fake service on the plug-in's fixed port ("port31416"), with the
// host handing out null or offline sources for files that are not there.
#include "sim_test.hpp"

#include "audio_file.hpp"
#include "fake_protools.hpp"
#include "project.hpp"
#include "support.hpp"

#include <cstdlib>
#include <gmock/gmock.h>

namespace {

using sim::audio::Type;

class ImportMedia : public sim::SimTest, public testing::WithParamInterface<bool> {
  protected:
    std::unique_ptr<fakept::FakeProTools> fake;
    sim::ScratchDir scratch;

    void SetUp() override {
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok()) << "loopback port 31416 is taken";
        host.model->missingMediaOffline = GetParam();
        host.setFrameRate(25, false);
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
    }
    // One Pro Tools track holding one clip a second, each named after its file's stem.
    void session(const std::vector<std::string>& clips, const std::vector<std::string>& files) {
        std::string text = "TRACK NAME:\tTakes\n"
                           "CHANNEL\tEVENT\tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tSTATE\n";
        for (size_t i = 0; i < clips.size(); ++i)
            text += "1\t" + std::to_string(i + 1) + "\t" + clips[i] + "\t01:00:0" +
                    std::to_string(i) + ":00\t01:00:0" + std::to_string(i + 1) +
                    ":00\t00:00:01:00\tUnmuted\n";
        fake->withModel([&](fakept::Model& m) {
            fakept::Track t;
            t.name = "Takes";
            t.id = "t-1";
            m.tracks = {t};
            m.sessionInfo = text;
            m.files = files;
        });
    }
};

TEST_P(ImportMedia, ItemsOnlyForFilesThatHoldAudio) {
    const std::string bwf = scratch.path("Take_Bwf.wav"), aiff = scratch.path("Take_Aiff.aif"),
                      wav = sim::fixturePath("audio/Dialog_01.wav"),
                      gone = scratch.path("Take_Gone.wav"), empty = scratch.path("Take_Empty.wav"),
                      notAudio = sim::fixturePath("audio/not_audio.wav");
    ASSERT_TRUE(sim::audio::writeSilence(bwf, {Type::Bwf, 48000, 2, 1.5, 24}));
    ASSERT_TRUE(sim::audio::writeSilence(aiff, {Type::Aiff, 44100, 1, 0.75, 16}));
    ASSERT_TRUE(sim::audio::writeSilence(empty, {Type::Wav, 48000, 2, 0.0, 24}));
    session({"Take_Bwf", "Take_Gone", "Dialog_01", "not_audio", "Take_Aiff", "Take_Empty"},
            {bwf, gone, wav, notAudio, aiff, empty});

    EXPECT_TRUE(host.runAction("VX_IMPORTPTTRACKS"));
    ASSERT_EQ(host.project().tracks.size(), 1u);
    const sim::Track& t = *host.project().tracks[0];
    struct Want {
        std::string file;
        double position, seconds;
        int channels, rate;
    } want[] = {
        {bwf, 3600, 1.5, 2, 48000}, {wav, 3602, 0.05, 1, 48000}, {aiff, 3604, 0.75, 1, 44100}};
    ASSERT_EQ(t.items.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].file);
        const sim::Item& it = *t.items[i];
        EXPECT_NEAR(it.position, want[i].position, 1e-9);
        EXPECT_NEAR(it.length, 1.0, 1e-9); // the clip's length, not the file's
        ASSERT_NE(it.active(), nullptr);
        const sim::Source* s = it.active()->source;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->file, want[i].file);
        EXPECT_DOUBLE_EQ(s->length, want[i].seconds);
        EXPECT_EQ(s->channels, want[i].channels);
        EXPECT_EQ(s->sampleRate, want[i].rate);
    }
    // The missing file, the text file and the file without audio are skipped alike whatever
    // the host hands out for them; every source made for them is freed (the sim checks).
    EXPECT_THAT(host.console, testing::HasSubstr("!SHOW:Imported 1 tracks. 0 plugins (0 skipped). "
                                                 "3 items (3 skipped).\n"));
    int made = 0, freed = 0;
    for (const auto& s : host.model->sources) {
        ++made;
        freed += s->destroyed;
        EXPECT_TRUE(s->attached || s->destroyed) << s->file;
    }
    EXPECT_EQ(made, GetParam() ? 5 : 4); // only a missing file comes back offline
    EXPECT_EQ(freed, GetParam() ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(MissingFiles, ImportMedia, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "GiveOfflineSources" : "GiveNull";
                         });

} // namespace
