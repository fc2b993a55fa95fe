// Empty texts from Pro Tools (an empty error message, an empty track name, id, colour or
// format) through the Pro Tools actions of the built plug-in, on the plug-in's fixed port.
// An empty text may arrive as a view without data; the sanitizer build catches any copy of
// one through a null pointer.
#include "sim_test.hpp"

#include "fake_protools.hpp"
#include "project.hpp"
#include "support.hpp"

#include <cstdlib>
#include <gmock/gmock.h>

namespace {

using fakept::Answer;

class EmptyTexts : public sim::SimTest {
  protected:
    std::unique_ptr<fakept::FakeProTools> fake;
    void SetUp() override {
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok()) << "loopback port 31416 is taken";
        fake->withModel([](fakept::Model& m) {
            fakept::Track t;
            t.name = "Dialog";
            t.id = "t-1";
            t.selected = true;
            m.tracks = {t};
            m.sessionInfo = "TRACK NAME:\tDialog\n";
            m.inTime = "01:00:00:00";
            m.outTime = "01:00:01:00";
        });
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
    }
};

// An empty message is a message: the line ends right after the prefix.
TEST_F(EmptyTexts, EmptyErrorMessageEndsTheLine) {
    struct Case {
        const char* action;
        int command;
        const char* line;
    } cases[] = {
        {"VX_MATCHTIMELINEREAPER", 131, "!SHOW:PTSL: GetEditSelection PT error: \n"},
        {"VX_MATCHTIMELINEPROTOOLS", 81, "!SHOW:CursorMatch: PT error: \n"},
        {"VX_IMPORTPTSELECTION", 131, "!SHOW:PTSL: GetEditSelection PT error: \n"},
        {"VX_IMPORTPTTRACKS", 3, "!SHOW:PTSL: GetTrackList failed: \n"},
        {"VX_IMPORTPTTRACKS", 30, "!SHOW:PTSL: ExportSessionInfoAsText PT error: \n"},
        {"VX_IMPORTPTTRACKS", 16, "!SHOW:PTSL: GetFileLocation (audio) PT error: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.command));
        host.console.clear();
        fake->script(c.command, Answer::failed(fakept::errorJson({""})));
        EXPECT_TRUE(host.runAction(c.action));
        EXPECT_THAT(host.console, testing::HasSubstr(c.line));
    }
}

TEST_F(EmptyTexts, EmptyTrackTextsImportAsEmpty) {
    const std::string reply =
        R"({"track_list":[{"name":"","id":"","type":"TT_Audio","color":"","format":"",)"
        R"("is_inactive":"","is_selected":"","parent_folder_id":""},)"
        R"({"name":"","type":"TT_Audio","track_attributes":{"format":"","is_inactive":"",)"
        R"("is_selected":"","parent_folder_id":""}}]})";
    fake->script(3, Answer::completed(reply));
    fake->withModel([](fakept::Model& m) { m.sessionInfo = "TRACK NAME:\t\n"; });
    EXPECT_TRUE(host.runAction("VX_IMPORTPTTRACKS"));
    const auto& tracks = host.project().tracks;
    ASSERT_EQ(tracks.size(), 2u);
    for (const auto& t : tracks) {
        EXPECT_EQ(t->name, "");
        EXPECT_EQ(t->mute, 0);
        EXPECT_EQ(t->folderDepth, 0);
        EXPECT_EQ(t->customColor, 0);
    }
    EXPECT_THAT(host.console, testing::HasSubstr("!SHOW:PTSL: GetTrackList returned 2 tracks\n"));
    EXPECT_THAT(host.console, testing::HasSubstr("!SHOW:Imported 2 tracks."));
}

} // namespace
