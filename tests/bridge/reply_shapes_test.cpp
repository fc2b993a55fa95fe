// The import actions of the built plug-in against replies shaped as Pro Tools sends them: track
// lists whose entries carry their kind, format, flags and folder beside the name or inside
// "track_attributes", and the session text escaped twice inside its reply. On the plug-in's
// fixed port ("port31416").
#include "sim_test.hpp"

#include "fake_protools.hpp"
#include "project.hpp"
#include "support.hpp"

#include <cstdlib>
#include <gmock/gmock.h>

namespace {

using fakept::TrackShape;

// What the import made of one track, in a form that compares whole.
struct Built {
    std::string name;
    double nchan, mute, folderDepth;
    size_t items;
    bool operator==(const Built&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Built& b) {
    return o << "{" << b.name << " nchan " << b.nchan << " mute " << b.mute << " depth "
             << b.folderDepth << " items " << b.items << "}";
}

class ReplyShapes : public sim::SimTest {
  protected:
    std::unique_ptr<fakept::FakeProTools> fake;

    void SetUp() override {
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok()) << "loopback port 31416 is taken";
        fake->withModel([](fakept::Model& m) {
            bridgetest::basicSession(m);
            m.tracks[2].muted = true;
        });
        host.setFrameRate(25, false);
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
    }
    void shapeTracks(const std::vector<TrackShape>& shapes) {
        fake->withModel([&](fakept::Model& m) {
            for (size_t i = 0; i < m.tracks.size(); ++i)
                m.tracks[i].shape = shapes[i % shapes.size()];
        });
    }
    // The tracks an import appends after those already there.
    std::vector<Built> importWith(const char* action) {
        const size_t before = host.project().tracks.size();
        EXPECT_TRUE(host.runAction(action));
        std::vector<Built> out;
        const auto& tracks = host.project().tracks;
        for (size_t i = before; i < tracks.size(); ++i) {
            const sim::Track& t = *tracks[i];
            out.push_back({t.name, t.nchan, t.mute, t.folderDepth, t.items.size()});
        }
        return out;
    }
};

TEST_F(ReplyShapes, TrackListReadsAlikeWithAndWithoutAttributes) {
    // Channel counts are left out here (the host may coerce them); they are compared between
    // the shapes below, and the stereo flag itself is checked in the track-list tests.
    const std::vector<Built> all = {{"Dialog", 0, 0, 0, 2},
                                    {"Music", 0, 0, 0, 1},
                                    {"FX Folder", 0, 1, 1, 0},
                                    {"Footsteps", 0, 1, -1, 1}};
    const std::vector<Built> selected = {{"Dialog", 0, 0, 0, 2}, {"Footsteps", 0, 1, 0, 1}};
    auto withoutChannels = [](std::vector<Built> b) {
        for (Built& t : b)
            t.nchan = 0;
        return b;
    };
    struct Case {
        const char* name;
        std::vector<TrackShape> shapes;
    } cases[] = {
        {"flat", {TrackShape::Flat}},
        {"attributes", {TrackShape::Attributes}},
        {"mixed", {TrackShape::Attributes, TrackShape::Flat}},
    };
    std::vector<Built> flatAll, flatSelected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shapeTracks(c.shapes);
        const std::vector<Built> a = importWith("VX_IMPORTPTTRACKS");
        const std::vector<Built> s = importWith("VX_IMPORTPTSELECTEDTRACKS");
        EXPECT_EQ(withoutChannels(a), all);
        EXPECT_EQ(withoutChannels(s), selected);
        if (flatAll.empty()) {
            flatAll = a;
            flatSelected = s;
        }
        EXPECT_EQ(a, flatAll);
        EXPECT_EQ(s, flatSelected);
    }
}

// Quotes, backslashes, returns and a literal backslash-n in the text come back as they were:
// the track still joins its session-text block by name.
TEST_F(ReplyShapes, SessionTextIsUnescapedTwice) {
    const std::string odd = "Dialog \\new \"A\" \\\\ \\";
    fake->withModel([&](fakept::Model& m) {
        m.tracks[0].name = odd;
        const std::string from = "TRACK NAME:\tDialog (Mono)";
        m.sessionInfo.replace(m.sessionInfo.find(from), from.size(),
                              "TRACK NAME:\t" + odd + " (Mono)");
    });
    const auto built = importWith("VX_IMPORTPTTRACKS");
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(built[0].name, odd);
    EXPECT_EQ(built[0].items, 2u);
}

} // namespace
