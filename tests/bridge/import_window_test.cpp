// The Import/Update Tracks window through the built plug-in: drawn on the host's ReaImGui
// stand-in, driven by scripted clicks and keys, against the fake Pro Tools service on the
// plug-in's fixed port.
#include "sim_test.hpp"

#include "fake_protools.hpp"
#include "imgui/context.hpp"
#include "imgui/standin.hpp"
#include "project.hpp"
#include "support.hpp"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace key = sim::imgui::key;

constexpr const char* kImportTitle = "Import Tracks from Pro Tools";
constexpr const char* kUpdateTitle = "Update Tracks from Pro Tools";
constexpr const char* kConnectFailed =
    "Could not connect to Pro Tools.\nMake sure Pro Tools is running with a session open.";

// Gives each test a fake holding the basic session, a host at 25 fps and a loaded plug-in that has
// had one tick. Tests then work in a fixed rhythm: open() runs an action and draws a frame,
// ui().input() queues events without running them, play() ticks until they are used up, and
// rows(), box() and bodiesOf() read what was drawn or sent.
class ImportWindow : public sim::SimTest {
  protected:
    std::unique_ptr<fakept::FakeProTools> fake;

    void SetUp() override {
        fake.reset();
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok()) << "loopback port 31416 is taken";
        fake->withModel([](fakept::Model& m) { bridgetest::basicSession(m); });
        host.setFrameRate(25, false);
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
        host.tick(); // the one-shot timer that binds ReaImGui
    }
    sim::imgui::StandIn& ui() {
        return sim::imgui::of(host);
    }
    void open(const char* action) {
        host.runAction(action);
        host.tick();
    }
    // A context that still exists but went unused in the latest cycle counts as closed, so finding
    // it is not enough.
    bool isOpen(const char* window) {
        const sim::imgui::Context* c = ui().find(window);
        return c && c->unusedCycles == 0;
    }
    // Plays the queued input, then one more frame shows the result.
    void play(const char* window) {
        // Input may close the window while later events, such as a key release, are still queued;
        // without the isOpen() test those could keep the loop running forever.
        while (ui().queued(window) > 0 && isOpen(window))
            host.tick();
        host.tick();
    }
    // Keeps the drawing order and skips widgets of other kinds, so a ticked row reads
    // "Dialog=true" and the checkboxes never mix in.
    std::vector<std::string> rows(const char* window) {
        std::vector<std::string> out;
        for (const auto& w : ui().drawn(window))
            if (w.kind == "selectable") out.push_back(w.label + "=" + w.value);
        return out;
    }
    std::string box(const char* name) {
        const sim::imgui::Widget* w = ui().widget(name);
        // "(none)" equals neither "true" nor "false", so a direct comparison fails when the box
        // was not drawn at all.
        return w ? w->value : "(none)";
    }
    std::vector<std::string> bodiesOf(int command) {
        return bridgetest::bodiesOf(*fake, command);
    }
    const std::string* stored() {
        return host.ext("PTImport", "Options");
    }
};

TEST_F(ImportWindow, OpensWithTheSessionsTracksWithoutFolders) {
    // This name carries non-ASCII letters, quotes and a backslash, which must come through the
    // JSON answer and into the row label unchanged.
    fake->withModel(
        [](fakept::Model& m) { m.tracks.push_back(bridgetest::ptTrack("Grüße \"A\\B\"", "t-9")); });
    // Drops the calls recorded while loading and binding, so the list checked below starts with
    // the opening of the window.
    ui().calls.clear();
    open("VX_IMPORTPROTOOLS");
    ASSERT_TRUE(isOpen(kImportTitle));
    // Command 3 is the track list request; ElementsAre with one body also proves it was sent just
    // once.
    EXPECT_THAT(bodiesOf(3), ElementsAre(R"({"track_filter_list":[{"filter":"TLFilter_All"}]})"));
    // Footsteps is inside the folder but no folder itself; the master carries no audio.
    EXPECT_THAT(rows(kImportTitle),
                ElementsAre("Dialog=true", "Music=true", "Footsteps=true", "Grüße \"A\\B\"=true"));
    std::vector<std::string> seen;
    for (const auto& c : ui().calls)
        if (c.name == "CreateContext" || c.name == "SetNextWindowSize" || c.name == "Begin" ||
            c.name == "CreateFont" || c.name == "BeginChild")
            seen.push_back(c.name + "(" + c.args + ")");
    // Five names are watched but four calls expected: CreateFont must not occur, and the others
    // come once each in this order.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "CreateContext(\"Import from Pro Tools\", null)");
    EXPECT_EQ(seen[1], "SetNextWindowSize(700, 500, 8)");
    EXPECT_EQ(seen[2], "Begin(\"Import Tracks from Pro Tools\", true, 32)");
    EXPECT_THAT(seen[3], testing::StartsWith("BeginChild(\"TrackList\", "));
    EXPECT_THAT(seen[3], testing::EndsWith(", 250, 1, null)"));
    EXPECT_THAT(host.messageBoxes, IsEmpty());

    // The second action only focuses it: the list is not fetched again, the mode stays.
    host.runAction("VX_UPDATEPROTOOLS");
    host.tick();
    EXPECT_EQ(bodiesOf(3).size(), 1u);
    EXPECT_TRUE(isOpen(kImportTitle));
    // The window has to close first, since an action run while it is open would keep the import
    // mode.
    ui().input(kImportTitle).press(key::Escape);
    play(kImportTitle);
    EXPECT_FALSE(isOpen(kImportTitle));

    open("VX_UPDATEPROTOOLS");
    EXPECT_TRUE(isOpen(kUpdateTitle));
    EXPECT_NE(ui().find("Update Tracks from Pro Tools"), nullptr);
}

TEST_F(ImportWindow, FailuresBeforeOpeningShowTheirBoxAndNoWindow) {
    struct Case {
        const char* name;
        std::function<void(fakept::FakeProTools&)> arrange;
        const char* text;
    } cases[] = {
        {"unreachable", [](fakept::FakeProTools& f) { f.setListening(fakept::Listening::Refuse); },
         kConnectFailed},
        {"list refused",
         [](fakept::FakeProTools& f) {
             // Here the connection works and just the list request fails, which must give a
             // different text from the unreachable service.
             f.script(3, fakept::Answer::failed(fakept::errorJson({"no session"})));
         },
         "Failed to get track list from Pro Tools."},
        {"only folders",
         [](fakept::FakeProTools& f) {
             f.withModel([](fakept::Model& m) {
                 m.tracks = {bridgetest::ptTrack("F1", "f-1", "TT_BasicFolder"),
                             bridgetest::ptTrack("F2", "f-2", "TT_RoutingFolder"),
                             bridgetest::ptTrack("Master", "m", "TT_Master")};
             });
         },
         "No importable tracks found in Pro Tools session."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.reset();
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok());
        fake->withModel([](fakept::Model& m) { bridgetest::basicSession(m); });
        // Runs after the basic session is in place, so a case can replace its tracks or break the
        // service without being overwritten.
        c.arrange(*fake);
        host.messageBoxes.clear();
        open("VX_IMPORTPROTOOLS");
        EXPECT_FALSE(isOpen(kImportTitle));
        // Stricter than isOpen(), which would also be false for a context that was created but not
        // drawn.
        EXPECT_THAT(ui().contexts(), IsEmpty());
        ASSERT_EQ(host.messageBoxes.size(), 1u);
        EXPECT_EQ(host.messageBoxes[0].text, c.text);
        EXPECT_EQ(host.messageBoxes[0].title, "Import from Pro Tools");
    }
    // After every failure the window opens normally again.
    fake.reset();
    // The last case left a model without importable tracks, so the window could not open against
    // the old fake.
    fake = bridgetest::fakeOnPluginPort();
    ASSERT_TRUE(fake->ok());
    fake->withModel([](fakept::Model& m) { bridgetest::basicSession(m); });
    open("VX_IMPORTPROTOOLS");
    EXPECT_TRUE(isOpen(kImportTitle));
}

// A field that is empty, missing or not a plain number keeps its default, and the defaults are
// 1,1,1,0,0. So "x,,1" gives 11100, and " 0,1,1,1, 1" gives 11110 because the leading spaces spoil
// the first and last fields.
TEST_F(ImportWindow, StoredOptionsAreReadFieldByField) {
    // Other edges in the table: "+0" is not read as zero, so the second box stays on; 7 counts as
    // on; a sixth field is ignored.
    struct {
        const char* stored; // null: nothing stored
        const char* boxes;  // Audio Files, Plugins, Track Color, Match Session Info, Update
    } cases[] = {
        {nullptr, "11100"},       {"", "11100"},
        {"0,1,1,1,1", "01111"},   {"x,,1", "11100"},
        {"0,0,0", "00000"},       {"1,1,1,0,7", "11101"},
        {"-1,+0,1,x,1", "11101"}, {"1,1,1,1,1,0", "11111"},
        {" 0,1,1,1, 1", "11110"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // The previous round stored its flags on closing, so without the erase the null case would
        // read those instead of finding nothing.
        host.extState.erase({"PTImport", "Options"});
        if (c.stored) host.setExt("PTImport", "Options", c.stored);
        open("VX_IMPORTPROTOOLS");
        ASSERT_TRUE(isOpen(kImportTitle));
        std::string got;
        for (const char* b : {"Audio Files", "Plugins", "Track Color", "Match Session Info",
                              "Update Existing Tracks"})
            got += box(b) == "true" ? '1' : '0';
        EXPECT_EQ(got, c.boxes);
        // The automation boxes are not among the stored fields and stay off whatever the string
        // holds.
        for (const char* b : {"Volume Automation", "Pan Automation", "Send Automation"})
            EXPECT_EQ(box(b), "false");
        ui().input(kImportTitle).close(kImportTitle);
        play(kImportTitle);
        // Must stop the test on failure: with the window still open, the next action would not
        // read the new options.
        ASSERT_FALSE(isOpen(kImportTitle));
        // Closing writes back exactly the five flags it showed.
        ASSERT_NE(stored(), nullptr);
        // Turns "11101" into "1,1,1,0,1", so a stored 7 comes back as 1 and a sixth field is
        // dropped.
        std::string want;
        for (size_t i = 0; i < 5; ++i)
            want += std::string(i ? "," : "") + c.boxes[i];
        EXPECT_EQ(*stored(), want);
    }
}

TEST_F(ImportWindow, RowsTickByClickShiftClickAndSelectAll) {
    // Six rows leave room for a range with untouched rows on both sides, here T1 and T6 around T2
    // to T5.
    fake->withModel([](fakept::Model& m) {
        m.tracks.clear();
        for (int i = 1; i <= 6; ++i)
            m.tracks.push_back(
                bridgetest::ptTrack("T" + std::to_string(i), "t" + std::to_string(i)));
    });
    open("VX_IMPORTPROTOOLS");
    ASSERT_TRUE(isOpen(kImportTitle));
    EXPECT_EQ(box("Select All##tracks"), "true");

    // Shift before any click: only that row.
    ui().input(kImportTitle).hold(key::LeftShift).click("T3").release(key::LeftShift);
    play(kImportTitle);
    EXPECT_THAT(rows(kImportTitle),
                ElementsAre("T1=true", "T2=true", "T3=false", "T4=true", "T5=true", "T6=true"));
    EXPECT_EQ(box("Select All##tracks"), "false");

    // Row 2, then Shift on row 5: rows 2 to 5 take row 5's new state.
    ui().input(kImportTitle).click("T2").hold(key::LeftShift).click("T5").release(key::LeftShift);
    play(kImportTitle);
    EXPECT_THAT(rows(kImportTitle),
                ElementsAre("T1=true", "T2=false", "T3=false", "T4=false", "T5=false", "T6=true"));
    // Backwards from the last click: Shift on row 1 after row 5.
    ui().input(kImportTitle).hold(key::LeftShift).click("T1").release(key::LeftShift);
    play(kImportTitle);
    EXPECT_THAT(rows(kImportTitle),
                ElementsAre("T1=false", "T2=false", "T3=false", "T4=false", "T5=false", "T6=true"));

    // With just T6 ticked the box shows false, so the first click ticks all rows and the second
    // clears them.
    ui().input(kImportTitle).click("Select All##tracks");
    play(kImportTitle);
    EXPECT_THAT(rows(kImportTitle),
                ElementsAre("T1=true", "T2=true", "T3=true", "T4=true", "T5=true", "T6=true"));
    ui().input(kImportTitle).click("Select All##tracks");
    play(kImportTitle);
    EXPECT_THAT(rows(kImportTitle), ElementsAre("T1=false", "T2=false", "T3=false", "T4=false",
                                                "T5=false", "T6=false"));
    EXPECT_EQ(box("Select All##tracks"), "false");

    // The ticks last only while the window is open.
    ui().input(kImportTitle).press(key::Escape);
    play(kImportTitle);
    open("VX_IMPORTPROTOOLS");
    EXPECT_EQ(box("Select All##tracks"), "true");
    // Command 30 serves these tests as the sign of an import: ticking, closing and reopening must
    // send none.
    EXPECT_EQ(bodiesOf(30).size(), 0u);
}

TEST_F(ImportWindow, TheHoverTipAndTheDisabledAutomationBoxes) {
    open("VX_IMPORTPROTOOLS");
    ui().input(kImportTitle).hover("Match Session Info");
    play(kImportTitle);
    const sim::imgui::Widget* tip = ui().widget("Match timeline position and framerate to Pro "
                                                "Tools session");
    EXPECT_NE(tip, nullptr);
    // Clicking a disabled box changes nothing.
    ui().input(kImportTitle).click("Volume Automation");
    play(kImportTitle);
    EXPECT_EQ(box("Volume Automation"), "false");
    // The enabled box is the counterpart: the same kind of click does change it, and its 0 is the
    // second field of the stored string below.
    ui().input(kImportTitle).click("Plugins");
    play(kImportTitle);
    EXPECT_EQ(box("Plugins"), "false");
    // Cancel drops the import but still saves the options.
    ui().input(kImportTitle).click("Cancel");
    play(kImportTitle);
    EXPECT_FALSE(isOpen(kImportTitle));
    ASSERT_NE(stored(), nullptr);
    EXPECT_EQ(*stored(), "1,0,1,0,0");
    EXPECT_TRUE(host.extState.at({"PTImport", "Options"}).persist);
}

TEST_F(ImportWindow, OkRunsTheImportOfItsModeWhateverIsTicked) {
    // The folder is not offered as a row, yet the import mode creates "FX Folder" as a track. The
    // update mode takes the tracks the fake reports for the selected filter, here Dialog and
    // Footsteps.
    struct {
        const char* action;
        const char* window;
        std::function<void(sim::imgui::Input&)> confirm;
        std::vector<std::string> tracks; // REAPER tracks after the import
        const char* filter;
    } cases[] = {
        {"VX_IMPORTPROTOOLS",
         kImportTitle,
         [](sim::imgui::Input& in) { in.click("OK"); },
         {"Dialog", "Music", "FX Folder", "Footsteps"},
         "TLFilter_All"},
        {"VX_UPDATEPROTOOLS",
         kUpdateTitle,
         [](sim::imgui::Input& in) { in.press(key::Enter); },
         {"Dialog", "Footsteps"},
         "TLFilter_Selected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Leaves the project empty, so the names compared below come from this case alone.
        host.project().tracks.clear();
        open(c.action);
        ASSERT_TRUE(isOpen(c.window));
        ui().input(c.window).click("Dialog"); // unticked: the import does not read the ticks
        play(c.window);
        sim::imgui::Input in = ui().input(c.window);
        c.confirm(in);
        // Queued input sends nothing until a tick, so this count separates the requests made for
        // opening the window from those made by confirming it.
        const size_t before = fake->requests().size();
        play(c.window);
        EXPECT_FALSE(isOpen(c.window));
        std::vector<std::string> names;
        for (const auto& t : host.project().tracks)
            names.push_back(t->name);
        EXPECT_EQ(names, c.tracks);
        // It fetched the list again, with its own filter.
        const auto all = fake->requests();
        ASSERT_GT(all.size(), before);
        bool listed = false;
        // Starting at 0 would also find the list request of the opening window, which already uses
        // TLFilter_All, and the import case would pass without a second fetch.
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].command == 3)
                listed = listed || all[i].body.find(c.filter) != std::string::npos;
        EXPECT_TRUE(listed);
        EXPECT_EQ(*stored(), "1,1,1,0,0");
    }
}

TEST_F(ImportWindow, ClosingWithoutOkImportsNothing) {
    for (const char* how : {"close box", "Escape", "Cancel"}) {
        SCOPED_TRACE(how);
        open("VX_IMPORTPROTOOLS");
        ASSERT_TRUE(isOpen(kImportTitle));
        sim::imgui::Input in = ui().input(kImportTitle);
        // One side has to be a std::string, as comparing two const char* would compare addresses,
        // not text.
        if (how == std::string("close box"))
            in.close(kImportTitle);
        else if (how == std::string("Escape"))
            in.press(key::Escape);
        else
            in.click("Cancel");
        play(kImportTitle);
        EXPECT_FALSE(isOpen(kImportTitle));
        // Checked on both ends: no import request reached the service, and the project below
        // gained no track.
        EXPECT_THAT(bodiesOf(30), IsEmpty());
        EXPECT_TRUE(host.project().tracks.empty());
        EXPECT_EQ(*stored(), "1,1,1,0,0");
    }
}

TEST_F(ImportWindow, ConnectionLostBeforeOkShowsTheImportsBox) {
    for (const char* action : {"VX_IMPORTPROTOOLS", "VX_UPDATEPROTOOLS"}) {
        SCOPED_TRACE(action);
        // The round before left its fake refusing connections, so the next one needs a new fake.
        // The reset comes first because the assignment would otherwise build the new fake while
        // the old one still held the fixed port.
        fake.reset();
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok());
        fake->withModel([](fakept::Model& m) { bridgetest::basicSession(m); });
        const bool update = action == std::string("VX_UPDATEPROTOOLS");
        const char* window = update ? kUpdateTitle : kImportTitle;
        open(action);
        ASSERT_TRUE(isOpen(window));
        // Set after the window has opened, so the track list is already there and the failure hits
        // the connection made on OK.
        fake->setListening(fakept::Listening::Refuse);
        host.messageBoxes.clear();
        ui().input(window).click("OK");
        play(window);
        EXPECT_FALSE(isOpen(window));
        ASSERT_EQ(host.messageBoxes.size(), 1u);
        EXPECT_EQ(host.messageBoxes[0].text, kConnectFailed);
        // The text equals that of a failure before opening; the title tells them apart, since that
        // one says "Import from Pro Tools".
        EXPECT_EQ(host.messageBoxes[0].title,
                  update ? "Import Selected PT Tracks" : "Import Pro Tools Tracks");
        EXPECT_TRUE(host.project().tracks.empty());
    }
}

} // namespace

namespace {

// A context ReaImGui destroyed (an error, or left unused) is forgotten with its track list; the
// action opens the window anew, fetching the list again, and nothing is imported.
TEST_F(ImportWindow, ALostContextIsForgottenAndTheWindowOpensAgain) {
    open("VX_IMPORTPROTOOLS");
    ASSERT_TRUE(isOpen(kImportTitle));
    ui().destroy(ui().find(kImportTitle));
    host.tick(2);
    EXPECT_THAT(bodiesOf(30), IsEmpty());
    // Uses the other action on purpose: a window still remembered as open would keep the import
    // title, while a new one shows the update title.
    open("VX_UPDATEPROTOOLS");
    EXPECT_TRUE(isOpen(kUpdateTitle));
    // One request from the first opening and one from this, so the old list was not reused.
    EXPECT_EQ(bodiesOf(3).size(), 2u);
    EXPECT_THAT(rows(kUpdateTitle), ElementsAre("Dialog=true", "Music=true", "Footsteps=true"));
}

} // namespace
