// The Export to Pro Tools window through the built plug-in: drawn on the host's ReaImGui
// stand-in, driven by scripted clicks and keys, against the fake Pro Tools service on the
// plug-in's fixed port.
#include "sim_test.hpp"

#include "export_support.hpp"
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

// The same text labels the ImGui context, names the window and heads the message boxes, so
// lookups, scripted input and box checks share this one constant.
constexpr const char* kTitle = "Export to Pro Tools";
constexpr const char* kConnectFailed =
    "Could not connect to Pro Tools.\nMake sure Pro Tools is running with a session open.";

// Tests open the window, queue clicks and keys on ui().input(kTitle), call play() to run the
// frames that consume them, then read widgets or the stored settings. Queued input has no effect
// until frames run, so a check made before play() still sees the old state.
class ExportWindow : public sim::SimTest {
  protected:
    std::unique_ptr<fakept::FakeProTools> fake;

    // The order matters: the fake service must hold the port before the plug-in loads, and the
    // tick must follow the load, because the window cannot be drawn until ReaImGui is bound. A
    // failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        fake = bridgetest::fakeOnPluginPort();
        ASSERT_TRUE(fake->ok()) << "loopback port 31416 is taken";
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
        host.tick(); // the one-shot timer that binds ReaImGui
    }
    sim::imgui::StandIn& ui() {
        return sim::imgui::of(host);
    }
    // The tick after the action draws a frame, so widgets can be read as soon as this returns.
    void open() {
        host.runAction("VX_EXPORTTOPROTOOLS");
        host.tick();
    }
    // Finding the context is not enough, since it can outlast the window. One that went a cycle
    // without being used counts as closed.
    bool isOpen() {
        const sim::imgui::Context* c = ui().find(kTitle);
        return c && c->unusedCycles == 0;
    }
    // Input may close the window while later steps are still queued; the isOpen() check then ends
    // the loop, which would otherwise wait on a queue nobody drains. The extra tick draws a frame
    // after the last step, so its effect can be read.
    void play() {
        while (ui().queued(kTitle) > 0 && isOpen())
            host.tick();
        host.tick();
    }
    // "(none)" tells a widget that was not found from one that is off or empty.
    std::string value(const char* widget) {
        const sim::imgui::Widget* w = ui().widget(widget);
        return w ? w->value : "(none)";
    }
    // Which radio button of a group is on, by its label.
    std::string chosen(std::initializer_list<const char*> labels) {
        // Labels that are on are joined with "|". With two buttons on at once the result equals no
        // single label, and with none on it is empty, so a comparison with one label also proves
        // the choice is exclusive.
        std::string out;
        for (const char* l : labels)
            if (value(l) == "true") out += (out.empty() ? "" : "|") + std::string(l);
        return out;
    }
    std::string mode() {
        return chosen({"Recreate Selected Items", "Render Selected Together"});
    }
    std::string placement() {
        return chosen({"New Tracks", "Selected Track (Timecode Match)",
                       "Selected Track (Edit Cursor)", "Match REAPER Track Names"});
    }
    // One digit per box in the order volume, send renders, pan: "110" means the first two are on.
    // A box that was not found also gives 0.
    std::string flags() {
        std::string out;
        for (const char* b : {"Volume Automation", "Send Renders", "Pan Automation (coming soon)"})
            out += value(b) == "true" ? '1' : '0';
        return out;
    }
    // The widgets one frame drew between BeginDisabled and EndDisabled, by label.
    std::vector<std::string> disabled() {
        // Dropping the earlier calls leaves just the frame drawn by the next tick, so each
        // checkbox is listed once and in drawing order.
        ui().calls.clear();
        host.tick();
        std::vector<std::string> out;
        bool in = false;
        // A BeginDisabled call counts whatever its arguments are. The label is cut from the
        // arguments at the first comma and keeps its quotes, which is why the expected lists
        // contain escaped quotes; a label with a comma in it would be cut short.
        for (const auto& c : ui().calls) {
            if (c.name == "BeginDisabled") in = true;
            if (c.name == "EndDisabled") in = false;
            if (in && c.name == "Checkbox") out.push_back(c.args.substr(0, c.args.find(',')));
        }
        return out;
    }
    const std::string* stored(const char* key) {
        return host.ext("PTExport", key);
    }
    // Three words are special; anything else is taken as the label of a widget to click, so a
    // misspelt "Escape" would become a click. The window may be gone on return, but its settings
    // can still be read with stored().
    void closeBy(const char* how) {
        sim::imgui::Input in = ui().input(kTitle);
        if (how == std::string("Escape"))
            in.press(key::Escape);
        else if (how == std::string("close box"))
            in.close(kTitle);
        else if (how == std::string("Enter"))
            in.press(key::Enter);
        else
            in.click(how);
        play();
    }
};

TEST_F(ExportWindow, FirstUseOpensWithTheDefaults) {
    ui().calls.clear();
    open();
    ASSERT_TRUE(isOpen());
    std::vector<std::string> seen;
    // CreateFont is in the filter though absent from the expected list, so creating a font on
    // opening would fail the test.
    for (const auto& c : ui().calls)
        if (c.name == "CreateContext" || c.name == "SetNextWindowSize" || c.name == "Begin" ||
            c.name == "CreateFont")
            seen.push_back(c.name + "(" + c.args + ")");
    EXPECT_THAT(seen, ElementsAre("CreateContext(\"Export to Pro Tools\", null)",
                                  "SetNextWindowSize(340, 570, 8)",
                                  "Begin(\"Export to Pro Tools\", true, 34)"));
    EXPECT_EQ(mode(), "Recreate Selected Items");
    EXPECT_EQ(placement(), "New Tracks");
    EXPECT_EQ(flags(), "110");
    EXPECT_EQ(value("Custom Filename"), "false");
    EXPECT_EQ(ui().widget("##render_name"), nullptr);
    EXPECT_EQ(value("Include"), "Include");
    // Recreate mode with new tracks: only the custom name and pan automation are disabled.
    EXPECT_THAT(disabled(), ElementsAre("\"Custom Filename\"", "\"Pan Automation (coming soon)\""));
}

TEST_F(ExportWindow, StoredOptionsAreReadFieldByField) {
    // The fields are mode, placement, volume, send renders, pan and custom name. In "1,7,x,0" the
    // 7 is out of range and x is no number, so placement and volume keep their defaults while the
    // 0 turns send renders off: "100". Placement numbers do not follow the button order: 2 is the
    // name match and 3 the edit cursor. A seventh field is ignored.
    struct {
        const char* options; // null: nothing stored
        const char* mode;
        const char* placement;
        const char* flags;  // volume, send renders, pan
        const char* custom; // the custom-name box
    } cases[] = {
        {nullptr, "Recreate Selected Items", "New Tracks", "110", "false"},
        {"1", "Render Selected Together", "New Tracks", "110", "false"},
        {"1,7,x,0", "Render Selected Together", "New Tracks", "100", "false"},
        {"2,3,0,0,1,1", "Recreate Selected Items", "Selected Track (Edit Cursor)", "001", "true"},
        {"0,2,0,1,0,0,1", "Recreate Selected Items", "Match REAPER Track Names", "010", "false"},
        {"-1,-1,,,,", "Recreate Selected Items", "New Tracks", "110", "false"},
        {"1,1,5,-3,0,0", "Render Selected Together", "Selected Track (Timecode Match)", "110",
         "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options ? c.options : "(none)");
        // Closing the window in the previous pass saved its options, so they are erased to make
        // the null case start with nothing stored.
        host.extState.erase({"PTExport", "Options"});
        if (c.options) host.setExt("PTExport", "Options", c.options);
        open();
        ASSERT_TRUE(isOpen());
        EXPECT_EQ(mode(), c.mode);
        EXPECT_EQ(placement(), c.placement);
        EXPECT_EQ(flags(), c.flags);
        // With render mode and a custom name the box is drawn under another label, so the label to
        // read depends on both expected values.
        const bool renderWithName =
            std::string(c.mode) == "Render Selected Together" && std::string(c.custom) == "true";
        EXPECT_EQ(value(renderWithName ? "##custom_name_toggle" : "Custom Filename"), c.custom);
        closeBy("Cancel");
        ASSERT_FALSE(isOpen());
    }
}

TEST_F(ExportWindow, TheNameIsLoadedOnlyWithStoredOptions) {
    host.setExt("PTExport", "RenderName", "Stem Mix");
    // Empty options count as none stored: the window opens with the defaults and without the name,
    // and closing it then overwrites "Stem Mix" with an empty name.
    host.setExt("PTExport", "Options", "");
    open();
    closeBy("Escape");
    ASSERT_NE(stored("RenderName"), nullptr);
    EXPECT_EQ(*stored("RenderName"), "");
    EXPECT_EQ(*stored("Options"), "0,0,1,1,0,0");

    host.setExt("PTExport", "RenderName", "Stem Mix");
    host.setExt("PTExport", "Options", "1,0,1,1,0,1");
    open();
    EXPECT_EQ(value("##render_name"), "Stem Mix");
    closeBy("Escape");
    EXPECT_EQ(*stored("RenderName"), "Stem Mix");
}

TEST_F(ExportWindow, ChoicesAreSavedHoweverTheWindowCloses) {
    for (const char* how : {"Escape", "close box", "Cancel", "OK", "Enter"}) {
        SCOPED_TRACE(how);
        host.extState.clear();
        host.messageBoxes.clear();
        open();
        ASSERT_TRUE(isOpen());
        // Render mode has to be clicked first: in recreate mode the custom name box is disabled
        // and the click on it would be lost.
        ui().input(kTitle)
            .click("Render Selected Together")
            .click("Selected Track (Edit Cursor)")
            .click("Custom Filename");
        play();
        // A click beside the field ends the edit (Escape inside it would undo the typing).
        ui().input(kTitle).typeInto("##render_name", "Take 7").click(kTitle);
        play();
        EXPECT_EQ(value("##render_name"), "Take 7");
        closeBy(how);
        EXPECT_FALSE(isOpen());
        ASSERT_NE(stored("Options"), nullptr);
        // Mode 1 is render, placement 3 the edit cursor, then volume and send renders on, pan off
        // and custom name on.
        EXPECT_EQ(*stored("Options"), "1,3,1,1,0,1");
        EXPECT_EQ(*stored("RenderName"), "Take 7");
        EXPECT_TRUE(host.extState.at({"PTExport", "Options"}).persist);
        EXPECT_TRUE(host.extState.at({"PTExport", "RenderName"}).persist);
        // OK and Enter go on to the export, which finds nothing selected; nothing is sent.
        const bool runs = how == std::string("OK") || how == std::string("Enter");
        if (runs) {
            ASSERT_EQ(host.messageBoxes.size(), 1u);
            EXPECT_EQ(host.messageBoxes[0].text, "No items selected.");
            EXPECT_EQ(host.messageBoxes[0].title, kTitle);
        } else {
            EXPECT_THAT(host.messageBoxes, IsEmpty());
        }
        EXPECT_THAT(fake->requests(), IsEmpty());
    }
}

TEST_F(ExportWindow, WhatIsDisabledFollowsModeAndPlacement) {
    // Recreate mode with placement 1, the timecode match: the volume box is disabled because the
    // target is not a new track, yet its stored value is on.
    host.setExt("PTExport", "Options", "0,1,1,1,0,0");
    open();
    EXPECT_THAT(disabled(), ElementsAre("\"Custom Filename\"", "\"Volume Automation\"",
                                        "\"Pan Automation (coming soon)\""));
    ui().input(kTitle).hover("Volume Automation");
    play();
    // A tooltip's text is recorded as a widget, so it is looked up by the full text, line break
    // included.
    EXPECT_NE(ui().widget("Volume automation can only be written to new tracks.\n"
                          "SetTrackControlBreakpoints replaces all existing automation."),
              nullptr);
    // A disabled box does not change when clicked, and keeps its stored value.
    ui().input(kTitle).click("Volume Automation");
    play();
    EXPECT_EQ(value("Volume Automation"), "true");
    ui().input(kTitle).hover("Pan Automation (coming soon)");
    play();
    EXPECT_NE(ui().widget("Not yet implemented"), nullptr);

    ui().input(kTitle).click("Render Selected Together");
    play();
    EXPECT_EQ(value("Include (Recreate mode only)"), "Include (Recreate mode only)");
    EXPECT_THAT(disabled(), ElementsAre("\"Volume Automation\"", "\"Send Renders\"",
                                        "\"Pan Automation (coming soon)\""));
    // In render mode the volume tip stays away.
    ui().input(kTitle).hover("Volume Automation");
    play();
    EXPECT_EQ(ui().widget("Volume automation can only be written to new tracks.\n"
                          "SetTrackControlBreakpoints replaces all existing automation."),
              nullptr);
    // Going back to new tracks does not enable the volume box, as render mode alone disables it.
    // The name field appears once the custom name is on.
    ui().input(kTitle).click("New Tracks").click("Custom Filename");
    play();
    EXPECT_NE(ui().widget("##render_name"), nullptr);
    EXPECT_THAT(disabled(), ElementsAre("\"Volume Automation\"", "\"Send Renders\"",
                                        "\"Pan Automation (coming soon)\""));
    ui().input(kTitle).click("##custom_name_toggle");
    play();
    EXPECT_EQ(ui().widget("##render_name"), nullptr);
    EXPECT_EQ(value("Custom Filename"), "false");
    closeBy("Escape");
}

TEST_F(ExportWindow, OkWithoutPtConnectionShowsTheWindowsBox) {
    // With an item selected the export does not end at the "No items selected." box and gets as
    // far as the connection.
    sim::Item& item = host.project().addTrack("A").addItem(1.0, 2.0);
    host.project().select(item.selected, true);
    fake->setListening(fakept::Listening::Refuse);
    open();
    closeBy("OK");
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, kConnectFailed);
    EXPECT_EQ(host.messageBoxes[0].title, kTitle);
}

// OK in recreate mode hands the placement and the volume flag to the recreate export.
TEST_F(ExportWindow, OkInRecreateModeRunsTheRecreateExport) {
    sim::ScratchDir scratch;
    host.project().render.projectPath = scratch.path("P");
    fake->withModel([](fakept::Model& m) { m.tracks.clear(); });
    for (const bool volume : {true, false}) {
        SCOPED_TRACE(volume);
        host.project().tracks.clear();
        sim::Track& t = host.project().addTrack("Vox");
        bridgetest::itemOf(host, t, 1.0, 2.0, bridgetest::wav(scratch, "vox.wav", 2.0));
        // The envelope is there in both passes, so the missing automation request in the second
        // one is due to the flag and not to a lack of points.
        sim::trackEnvelope(t, "Volume").add(0.0, 0.5).add(2.0, 1.0);
        host.setExt("PTExport", "Options", volume ? "0,0,1,1,0,0" : "0,0,0,1,0,0");
        // The fake keeps the requests of both passes; counting from here leaves out those of the
        // first.
        const size_t before = fake->requests().size();
        open();
        closeBy("OK");
        std::vector<int64_t> sent;
        const auto all = fake->requests();
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].command == 72 || all[i].command == 123 || all[i].command == 124 ||
                all[i].command == 150)
                sent.push_back(all[i].command);
        // A new track for the REAPER track, its clip imported and spotted; with the volume
        // flag, the track's automation as well.
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(sent[0], 72);
        EXPECT_EQ(sent[1], 123);
        EXPECT_EQ(sent[2], 124);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 150), volume ? 1 : 0);
        EXPECT_THAT(host.console, testing::HasSubstr("Export complete: 1 clips placed, 0 failed."));
        // Otherwise the first pass's summary would satisfy the check in the second.
        host.console.clear();
    }
}

TEST_F(ExportWindow, WhileOpenTheActionOnlyFocusesIt) {
    open();
    ui().input(kTitle).click("Render Selected Together");
    play();
    // These stored options say recreate mode, unlike the choice just clicked, so a reload would
    // show up in mode().
    host.setExt("PTExport", "Options", "0,2,0,0,0,0");
    ui().calls.clear();
    open();
    EXPECT_EQ(mode(), "Render Selected Together") << "the options are not loaded again";
    std::vector<std::string> names = ui().callNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "SetNextWindowFocus"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "CreateContext"), 0);
    closeBy("Escape");
}

} // namespace

namespace {

// A context ReaImGui destroyed still leaves the choices saved, and runs no export.
TEST_F(ExportWindow, ALostContextSavesTheChoicesAndExportsNothing) {
    // The selected item gives an export something to do, so one that ran by mistake would leave a
    // request or a box behind.
    sim::Item& item = host.project().addTrack("A").addItem(1.0, 2.0);
    host.project().select(item.selected, true);
    open();
    ui().input(kTitle).click("Render Selected Together");
    play();
    ui().destroy(ui().find(kTitle));
    // The context is destroyed from outside, so the plug-in needs frames of its own to notice the
    // loss and save.
    host.tick(2);
    ASSERT_NE(stored("Options"), nullptr);
    EXPECT_EQ(*stored("Options"), "1,0,1,1,0,0");
    EXPECT_THAT(host.messageBoxes, IsEmpty());
    EXPECT_THAT(fake->requests(), IsEmpty());
    open();
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(mode(), "Render Selected Together");
}

} // namespace
