// An import of a session exported with user timestamps, through the built plug-in against the
// fake Pro Tools service: the TIMESTAMP column before STATE moves nothing and mutes what the
// STATE column mutes.
#include "sim_test.hpp"

#include "fake_protools.hpp"
#include "project.hpp"
#include "support.hpp"

#include <cstdlib>

namespace {

// Adds nothing to sim::SimTest: the fake service is built in the test body, not in a SetUp, so it
// lives no longer than that body.
class ImportUserTimestamps : public sim::SimTest {};

TEST_F(ImportUserTimestamps, MutedClipsArriveMuted) {
    auto fake = bridgetest::fakeOnPluginPort();
    ASSERT_TRUE(fake->ok()) << "loopback port 31416 is taken";
    const std::string audio = sim::fixturePath("audio");
    fake->withModel([&](fakept::Model& m) {
        for (const char* name : {"Dialog", "Music", "Footsteps"}) {
            fakept::Track t;
            t.name = name;
            t.id = std::string("id-") + name;
            t.type = "TT_Audio";
            m.tracks.push_back(t);
        }
        m.sessionInfo = bridgetest::readFile(sim::fixturePath("sessions/user_timestamps.txt"));
        for (const char* f : {"Dialog_01", "Dialog_02", "Music_Stem", "Steps_01", "Steps_02"})
            m.files.push_back(audio + "/" + f + ".wav");
    });
    host.setFrameRate(25, false);
    // Comes before load(), so the plug-in finds no USER in its environment from its first call on.
    unsetenv("USER");
    ASSERT_EQ(host.load(), 1);
    EXPECT_TRUE(host.runAction("VX_IMPORTPTTRACKS"));

    struct Expect {
        const char* file;
        double position;
        int mute;
    };
    // The outer index is the track, in the order the names were added to the model; the inner one
    // is the item on it. Positions are in seconds, so 3600.0 is one hour.
    const std::vector<std::vector<Expect>> expected = {
        {{"Dialog_01", 3600.0, 1}, {"Dialog_02", 3603.0, 0}},
        {{"Music_Stem", 3601.0, 1}}, // both channel rows share one event
        {{"Steps_01", 3602.0, 1}, {"Steps_02", 3604.0, 0}},
    };
    const auto& tracks = host.project().tracks;
    // Both size checks assert rather than expect, because the loops index tracks and items by the
    // sizes of this table.
    ASSERT_EQ(tracks.size(), expected.size());
    for (size_t t = 0; t < expected.size(); ++t) {
        SCOPED_TRACE(tracks[t]->name);
        ASSERT_EQ(tracks[t]->items.size(), expected[t].size());
        for (size_t i = 0; i < expected[t].size(); ++i) {
            const sim::Item& item = *tracks[t]->items[i];
            const Expect& e = expected[t][i];
            ASSERT_NE(item.active(), nullptr);
            ASSERT_NE(item.active()->source, nullptr);
            EXPECT_EQ(item.active()->source->file, audio + "/" + e.file + ".wav");
            // A frame lasts 0.04 s at 25 fps, so this tolerance absorbs rounding but fails on a
            // shift of even one frame.
            EXPECT_NEAR(item.position, e.position, 1e-9);
            EXPECT_EQ(item.mute, e.mute) << e.file;
        }
    }
}

} // namespace
