// The options window of the export to a new project through the built plug-in, drawn on the
// host's ReaImGui stand-in and driven by scripted clicks, typing and keys: what it loads from
// ExtState, what each box stores, the boxes that exclude or disable each other, the channel
// clamp, and how Enter, Escape and the close box end it.
#include "export_razor.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

namespace key = sim::imgui::key;
using editing::kExportSection;
using editing::kExportWindow;

// A box's place in this list is its place in the string boxes() returns, and the tests cut that
// string by number: substr(5, 2) is the End and Close pair, substr(7) is Render, Import and
// Replace. Moving an entry changes the meaning of all the expected strings below.
constexpr const char* kBoxes[] = {
    "Copy Track Info",   "Copy Master Track",          "Copy Render Metadata",
    "Copy Video Track",  "Preserve Relative Position", "End with New Project Selected",
    "Close New Project", "Render as Subproject",       "Import Subproject to Timeline",
    "Replace Selection"};

// Looks at the options from both sides: boxes() and channelsShown() read the widgets as drawn,
// stored() reads what was written to ExtState. A test usually opens the window, queues input, lets
// it settle, then compares one side or both.
class ExportWindow : public editing::ExportTest {
  protected:
    // The ten boxes as drawn, "1" on, "0" off, in window order.
    std::string boxes() {
        std::string out;
        for (const char* b : kBoxes) {
            const sim::imgui::Widget* w = ui().widget(b, kExportWindow);
            // A box that was not drawn gives "?", so the string keeps its ten places and a failure
            // still shows which box is absent.
            out += !w ? "?" : w->value == "true" ? "1" : "0";
        }
        return out;
    }
    std::string stored(const char* key) {
        const std::string* v = host.ext(kExportSection, key);
        // "(none)" keeps a key that was never written apart from one written with no text; the
        // cancel test depends on that difference.
        return v ? *v : "(none)";
    }
    std::string channelsShown() {
        const sim::imgui::Widget* w = ui().widget("##MasterChannels", kExportWindow);
        return w ? w->value : "?";
    }
};

TEST_F(ExportWindow, OpensWithItsTitleSizeAndTheDefaults) {
    open();
    ASSERT_TRUE(windowOpen());
    // The first five digits are the Copy options and the last five the Subproject options. By
    // default the four content boxes are on and Preserve is off (11110), then Close and Render are
    // on with End, Import and Replace off (01100).
    EXPECT_EQ(boxes(), "1111001100");
    EXPECT_EQ(channelsShown(), "2");
    EXPECT_EQ(ui().widget("##VideoTrackName", kExportWindow)->value, "PIX");
    EXPECT_EQ(ui().widget("##MetadataDescription", kExportWindow)->value, "");
    std::vector<std::string> sizes, begins;
    for (const auto& c : ui().calls) {
        if (c.name == "SetNextWindowSize") sizes.push_back(c.args);
        if (c.name == "Begin") begins.push_back(c.args);
    }
    ASSERT_FALSE(sizes.empty());
    EXPECT_THAT(sizes.back(), HasSubstr("680, 480"));
    ASSERT_FALSE(begins.empty());
    EXPECT_THAT(begins.back(), HasSubstr(kExportWindow));
    host.runAction("VX_EXPORTRAZOR"); // open: focused, not opened twice
    host.tick();
    // One context means the second run of the action built no second window.
    EXPECT_EQ(ui().contexts().size(), 1u);
}

TEST_F(ExportWindow, LoadsWhatExtStateHolds) {
    struct Case {
        const char *copy, *subproject, *pix, *channels;
        std::string boxes, shownChannels, shownPix;
    };
    // 150 characters, of which the window is expected to keep the first 99. The table holds only a
    // pointer into this string, so it has to outlive the loop.
    const std::string longPix(150, 'v');
    // The last row shows how one field is read. " 1" and "+1" count as off, "1.0" as on because
    // the digit before the point is enough, 99999999999 as off because it does not fit, and 7 as
    // on, like the other positive numbers: 00101. A list that ends early leaves its remaining
    // boxes off, as "1,0" gives 10000, and a sixth field is ignored. Channel texts "0" and "abc"
    // give 2, and "100" gives 64.
    const Case cases[] = {
        {"1,0", "", "", "", "1000001100", "2", "PIX"},
        {"", "x,1,0,5,-1", "Video", "12", "1111001011", "12", "Video"},
        {"0,0,0,0,0", "1,0,1,1,1", "pix", "abc", "0000010111", "2", "pix"},
        {"1,1,1,1,1,1", "0,0,0,0,0", longPix.c_str(), "0", "1111100000", "2",
         longPix.substr(0, 99)},
        {" 1,+1,1.0,99999999999,7", "", "", "100", "0000101100", "64", "PIX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.copy) + " | " + c.subproject + " | " + c.channels);
        host.setExt(kExportSection, "Copy", c.copy);
        host.setExt(kExportSection, "Subproject", c.subproject);
        host.setExt(kExportSection, "PIX", c.pix);
        host.setExt(kExportSection, "Channels", c.channels, false);
        open();
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(channelsShown(), c.shownChannels);
        EXPECT_EQ(ui().widget("##VideoTrackName", kExportWindow)->value, c.shownPix);
        // Escape leaves without storing, so the next row starts from the values it sets itself.
        input().press(key::Escape);
        settle();
        // Fatal, because opening on top of a window that is still there would only focus it and
        // the next row would read old widgets.
        ASSERT_FALSE(windowOpen());
    }
}

TEST_F(ExportWindow, EachBoxIsStoredWhereItBelongs) {
    struct Case {
        const char* box;
        const char* copy;
        const char* subproject;
    };
    // Each row clicks one box, starting from the defaults "1,1,1,1,0" and "0,1,1,0,0", so one
    // digit differs from them. The End row differs in two, "1,0" in place of "0,1", because
    // switching End on switches Close off.
    const Case cases[] = {
        {"Copy Track Info", "0,1,1,1,0", "0,1,1,0,0"},
        {"Copy Master Track", "1,0,1,1,0", "0,1,1,0,0"},
        {"Copy Render Metadata", "1,1,0,1,0", "0,1,1,0,0"},
        {"Copy Video Track", "1,1,1,0,0", "0,1,1,0,0"},
        {"Preserve Relative Position", "1,1,1,1,1", "0,1,1,0,0"},
        {"End with New Project Selected", "1,1,1,1,0", "1,0,1,0,0"},
        {"Close New Project", "1,1,1,1,0", "0,0,1,0,0"},
        {"Render as Subproject", "1,1,1,1,0", "0,1,0,0,0"},
        {"Import Subproject to Timeline", "1,1,1,1,0", "0,1,1,1,0"},
        {"Replace Selection", "1,1,1,1,0", "0,1,1,0,0"}, // disabled: import is off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Without this, the click stored by the previous row would be the starting point of the
        // next.
        host.extState.clear();
        open();
        input().click(c.box).click("OK");
        settle();
        EXPECT_FALSE(windowOpen());
        EXPECT_EQ(stored("Copy"), c.copy);
        EXPECT_EQ(stored("Subproject"), c.subproject);
        EXPECT_EQ(stored("PIX"), "PIX");
        EXPECT_EQ(stored("Channels"), "2");
        host.tick(); // the deferred export: nothing to export
        // Exactly one box shows that OK started the export once. The list is then emptied so that
        // the next row counts from zero.
        ASSERT_EQ(host.messageBoxes.size(), 1u);
        host.messageBoxes.clear();
    }
    // Reads the entries left by the last row; the map is keyed by section and key together.
    const auto& channels = host.extState.at({kExportSection, "Channels"});
    EXPECT_FALSE(channels.persist) << "kept only until REAPER quits";
    EXPECT_TRUE(host.extState.at({kExportSection, "Copy"}).persist);
}

// The pair goes 01, 10, 01, 00. Switching one on clears the other, but switching one off leaves
// the other alone, so unlike radio buttons both can be off.
TEST_F(ExportWindow, EndSelectedAndCloseExcludeEachOtherAndCanBothBeOff) {
    open();
    EXPECT_EQ(boxes().substr(5, 2), "01");
    input().click("End with New Project Selected");
    settle();
    EXPECT_EQ(boxes().substr(5, 2), "10");
    input().click("Close New Project");
    settle();
    EXPECT_EQ(boxes().substr(5, 2), "01");
    input().click("Close New Project");
    settle();
    EXPECT_EQ(boxes().substr(5, 2), "00");
}

TEST_F(ExportWindow, ImportAndReplaceAreDisabledWithoutTheirPrerequisitesAndKeepTheirValues) {
    // Render is off while Import and Replace are stored as on, a state in which both have a value
    // but neither can be used.
    host.setExt(kExportSection, "Subproject", "0,1,0,1,1");
    open();
    EXPECT_EQ(boxes().substr(7), "011");
    // Both drawn between BeginDisabled and EndDisabled, in their dimmed colours.
    ui().calls.clear();
    // The log was just emptied, so it now holds only what this tick draws.
    host.tick();
    std::vector<std::string> around;
    bool in = false;
    for (const auto& c : ui().calls) {
        // Collects the calls from each BeginDisabled up to and including its EndDisabled. Two
        // checkboxes and two BeginDisabled calls together show that each box has a disabled block
        // of its own.
        if (c.name == "BeginDisabled") in = true;
        if (in) around.push_back(c.name);
        if (c.name == "EndDisabled") in = false;
    }
    EXPECT_EQ(std::count(around.begin(), around.end(), "Checkbox"), 2);
    EXPECT_EQ(std::count(around.begin(), around.end(), "BeginDisabled"), 2);
    input().click("Import Subproject to Timeline").click("Replace Selection");
    settle();
    EXPECT_EQ(boxes().substr(7), "011") << "disabled boxes do not change";
    input().click("Render as Subproject");
    settle();
    EXPECT_EQ(boxes().substr(7), "111") << "their old values come back";
    // Import depends on Render, and Replace on Import. With Import off, Replace is disabled again
    // but keeps its "1", which gives 101, and the click on it further down changes nothing.
    input().click("Import Subproject to Timeline");
    settle();
    EXPECT_EQ(boxes().substr(7), "101") << "replace is disabled again, still on";
    input().click("Replace Selection");
    settle();
    EXPECT_EQ(boxes().substr(7), "101");
}

TEST_F(ExportWindow, MasterChannelsAreClampedAsTyped) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{"0", "2"}, Case{"100", "64"}, Case{"8", "8"}}) {
        SCOPED_TRACE(c.typed);
        // Brings the field back to its default "2", so the three Backspaces below are more than
        // enough to empty it.
        host.extState.clear();
        open();
        sim::imgui::Input in = input();
        // typeInto adds to the text already there, so typing nothing only puts the keyboard in the
        // field. The old number has to be deleted by key before the new one is typed.
        in.typeInto("##MasterChannels", "");
        for (int i = 0; i < 3; ++i)
            in.press(key::Backspace);
        in.type(c.typed);
        in.click(kExportWindow); // the field lets go of the keyboard
        settle();
        // Checked before OK as well as after: the clamp already shows in the field, and what is
        // stored is the same number.
        EXPECT_EQ(channelsShown(), c.shown);
        input().click("OK");
        settle();
        EXPECT_EQ(stored("Channels"), c.shown);
        // Lets the export that OK deferred run now, so its message does not turn up during the
        // next case.
        host.tick();
        host.messageBoxes.clear();
    }
}

TEST_F(ExportWindow, EnterConfirmsEscapeAndTheCloseBoxCancel) {
    struct Case {
        const char* how;
        bool saved;
    };
    for (const Case& c : {Case{"Enter", true}, Case{"Escape", false}, Case{"close box", false},
                          Case{"Cancel", false}}) {
        SCOPED_TRACE(c.how);
        host.extState.clear();
        host.messageBoxes.clear();
        open();
        sim::imgui::Input in = input();
        // Changes one option first, so that a saved window ("0,1,1,1,0") can be told from the
        // defaults and from nothing written.
        in.click("Copy Track Info");
        const std::string how = c.how;
        if (how == "Enter") in.press(key::Enter);
        if (how == "Escape") in.press(key::Escape);
        if (how == "close box") in.close(kExportWindow);
        if (how == "Cancel") in.click("Cancel");
        // Ticks only until the queued input is used up or the window is gone. One tick more could
        // already run the deferred export, and the check that no message has appeared yet would be
        // lost.
        while (ui().queued(kExportWindow) > 0 && windowOpen())
            host.tick();
        EXPECT_EQ(stored("Copy"), c.saved ? "0,1,1,1,0" : "(none)");
        EXPECT_THAT(host.messageBoxes, IsEmpty()) << "nothing before the next tick";
        host.tick();
        EXPECT_FALSE(windowOpen());
        EXPECT_EQ(host.messageBoxes.size(), c.saved ? 1u : 0u) << "Nothing Selected!";
        if (c.saved) {
            EXPECT_EQ(host.messageBoxes[0].text, "Nothing Selected!");
        }
        // Neither way of leaving runs a REAPER command, since nothing is selected to export.
        EXPECT_THAT(commands(), IsEmpty());
    }
}

TEST_F(ExportWindow, OptionsSurviveARestartButTheChannelsDoNot) {
    open();
    sim::imgui::Input in = input();
    // Two clicks change three boxes, because End also clears Close. That is why the reopened
    // window shows 11010 and 10100.
    in.click("Copy Render Metadata").click("End with New Project Selected");
    in.typeInto("##VideoTrackName", "X");
    in.typeInto("##MetadataDescription", "lost on reopening");
    // One Backspace removes the default "2"; without it the field would read "26".
    in.typeInto("##MasterChannels", "").press(key::Backspace).type("6");
    in.click("OK");
    settle();
    EXPECT_EQ(stored("PIX"), "PIXX");
    EXPECT_EQ(stored("Channels"), "6");
    // Only entries stored as persistent come through the restart. Channels is not one of them, so
    // the window falls back to 2, and the description has to be typed again.
    host.restart();
    ASSERT_EQ(host.load(), 1);
    host.tick();
    open();
    EXPECT_EQ(boxes(), "1101010100");
    EXPECT_EQ(ui().widget("##VideoTrackName", kExportWindow)->value, "PIXX");
    EXPECT_EQ(ui().widget("##MetadataDescription", kExportWindow)->value, "");
    EXPECT_EQ(channelsShown(), "2");
    // A host with nothing stored opens on the defaults.
    freshHost();
    open();
    EXPECT_EQ(boxes(), "1111001100");
}

TEST_F(ExportWindow, TooltipsShowWhileHoveredDisabledBoxesIncluded) {
    struct Case {
        const char* target;
        const char* tip;
    };
    const Case cases[] = {
        {"Copy Track Info",
         "Copy track names, colors, channels, plugins, and envelopes to new project"},
        {"Replace Selection", "Remove original items and replace with imported subproject"},
        {"##MasterChannels", "Number of channels for master track in new project (2-64)"},
    };
    // With the defaults Import is off, so Replace Selection is disabled here and its tooltip is
    // the one that tests hovering over a disabled box.
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        input().hover(c.target);
        settle();
        std::vector<std::string> tips;
        // A tooltip may be listed under the export window or outside it, so both lists are
        // gathered before looking for the text.
        for (const auto& w : ui().drawn(kExportWindow))
            if (w.kind == "tooltip") tips.push_back(w.value);
        for (const auto& w : ui().drawn())
            if (w.kind == "tooltip") tips.push_back(w.value);
        EXPECT_THAT(tips, ::testing::Contains(c.tip));
    }
}

} // namespace
