// Fades, trims and the sync point at the edit cursor or, in hover mode, under the mouse.
#include "editing.hpp"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using editing::Editing;

// One action and the commands that tell its two modes apart. The hover list holds only the
// action's own part; the tests add the commands that surround it.
struct Row {
    const char* id;
    std::vector<int> hover; // commands when an item is selected in hover mode
    std::vector<int> plain; // commands without hover mode
    const char* undo;
};

const Row kRows[] = {
    {"VX_FADEIN", {40509}, {40630, 40509}, "Item Fade"},
    {"VX_FADEOUT", {40510}, {40630, 40510}, "Item Fade"},
    {"VX_TRIMLEFT", {41305, 40511}, {40630, 40511}, "Item Trim"},
    {"VX_TRIMRIGHT", {41311, 40512}, {40631, 40512}, "Item Trim"},
    {"VX_ADDSYNCPOINT", {40541}, {40541}, "Set Sync Point"},
};

// Two items that touch at 2 s, with the edit cursor at 1 and the time selection from 3 to 5. The
// places differ, so the cursor recorded with a command tells which of them the action used.
class Hover : public Editing, public ::testing::WithParamInterface<Row> {
  protected:
    void SetUp() override {
        Editing::SetUp();
        track = &addTrack("T");
        left = &track->addItem(0, 2, "left");
        right = &track->addItem(2, 4, "right");
        project().cursor = 1.0;
        project().timeSelection = {3, 5};
    }
    void check(const std::vector<int>& want) {
        // Compares the whole list of commands, so one too many or a changed order fails as well.
        EXPECT_THAT(commands(), ElementsAreArray(want)) << view();
        ASSERT_EQ(project().undo.size(), 1u);
        EXPECT_EQ(project().undo[0].name, GetParam().undo);
        EXPECT_EQ(project().undo[0].flags, -1);
        for (const auto& r : host.commandRuns) {
            // Depth 1 means each command ran inside exactly one open undo block, which is why the
            // whole sequence leaves a single undo point.
            EXPECT_EQ(r.undoDepth, 1) << r.command << " runs inside the undo block";
            EXPECT_EQ(r.uiRefreshDepth, 1);
        }
    }
    sim::Track* track = nullptr;
    sim::Item* left = nullptr;
    sim::Item* right = nullptr;
};

TEST_P(Hover, WithoutHoverModeActsAtTheTimeSelection) {
    right->selected = true;
    host.runAction(GetParam().id);
    check(GetParam().plain);
    // The first plain command tells where the edit belongs: 40630 leads to the start of the time
    // selection (3), 40631 to its end (5). The sync point has neither and stays at the edit cursor
    // (1).
    const double at = GetParam().plain[0] == 40631 ? 5.0 : GetParam().plain[0] == 40630 ? 3.0 : 1.0;
    EXPECT_EQ(host.commandRuns.back().cursor, at) << "the edit command runs at the edge";
    EXPECT_THAT(callsTo("GetMousePosition"), ElementsAre());
}

TEST_P(Hover, HoverModeSelectsTheItemUnderTheMouseAndPutsTheCursorBack) {
    setOption("VX_HOVERMODE", true);
    // The wrong item is selected on purpose: the action has to drop it and take the one under the
    // mouse.
    left->selected = true;
    host.model->moveMouseTo(*track, 4.5); // over "right", which is not selected
    clearLogs();
    host.runAction(GetParam().id);

    // 40528 is expected only here, where the item under the mouse is not selected yet. 41229 and
    // 41239 enclose the sequence in every hover case.
    std::vector<int> want = {41229, 40528, 40514};
    want.insert(want.end(), GetParam().hover.begin(), GetParam().hover.end());
    want.push_back(41239);
    check(want);
    for (int c : GetParam().hover) {
        const sim::CommandRun* r = run(c);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->selectedItems.size(), 1u) << "the hovered item became the selection";
        EXPECT_EQ(r->selectedItems[0].item, right->handle());
        EXPECT_DOUBLE_EQ(r->cursor, 4.5) << "the edit acts at the mouse";
    }
    // The cursor returns to 1, where it was before the action, without scrolling to the mouse
    // position on the way out.
    EXPECT_THAT(callsTo("SetEditCurPos"), ElementsAre("1, true, false"));
    EXPECT_EQ(project().cursor, 1.0);
}

// The hover-mode sequence that edits at the mouse: first command, cursor to the mouse, the
// action's own commands, last command.
std::vector<int> hoverEditAtTheMouse() {
    // GetParam() is static, so this free function can read the row of the running test; it has no
    // row outside one.
    std::vector<int> want = {41229, 40514};
    want.insert(want.end(), Hover::GetParam().hover.begin(), Hover::GetParam().hover.end());
    want.push_back(41239);
    return want;
}

TEST_P(Hover, HoverModeOverTheSelectedItemKeepsTheSelection) {
    setOption("VX_HOVERMODE", true);
    right->selected = true;
    host.model->moveMouseTo(*track, 3.0);
    clearLogs();
    host.runAction(GetParam().id);
    check(hoverEditAtTheMouse());
}

// With neither a hovered nor a selected item the action's own commands are left out, but the
// enclosing pair still runs and the cursor is still put back.
TEST_P(Hover, HoverModeWithNothingUnderTheMouseAndNothingSelected) {
    setOption("VX_HOVERMODE", true);
    host.model->moveMouseTo(*track, 8.0); // past both items
    clearLogs();
    host.runAction(GetParam().id);
    check({41229, 41239});
    EXPECT_THAT(callsTo("SetEditCurPos"), ElementsAre("1, true, false"));
}

// An empty spot under the mouse falls back to the selected item. The mouse still sets the place of
// the edit, so the sequence is the same as over a selected item.
TEST_P(Hover, HoverModeWithNothingUnderTheMouseActsOnTheSelection) {
    setOption("VX_HOVERMODE", true);
    left->selected = true;
    host.model->moveMouseTo(*track, 8.0);
    clearLogs();
    host.runAction(GetParam().id);
    check(hoverEditAtTheMouse());
}

TEST_P(Hover, ALockedItemUnderTheMouseIsNotPicked) {
    setOption("VX_HOVERMODE", true);
    right->lock = 1;
    host.model->moveMouseTo(*track, 4.0);
    clearLogs();
    host.runAction(GetParam().id);
    check({41229, 41239});
    // The third argument of GetItemFromPoint is whether locked items may be returned. It is false,
    // so the host itself passes over the locked item.
    EXPECT_THAT(callsTo("GetItemFromPoint"),
                ::testing::Each(::testing::HasSubstr(", false, null")));
}

// The stored text has to match exactly: another case, a trailing space or a "1" leaves the action
// in its plain mode.
TEST_P(Hover, OnlyExactlyOnIsHoverMode) {
    for (const char* stored : {"On", "on ", "1", ""}) {
        host.setExt("Vostrel", "VX_HOVERMODE", stored);
        right->selected = true;
        clearLogs();
        project().undo.clear();
        host.runAction(GetParam().id);
        check(GetParam().plain);
    }
}

// Skips the three characters of "VX_", so VX_FADEIN is listed as FADEIN.
INSTANTIATE_TEST_SUITE_P(Actions, Hover, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.id + 3); });

// What REAPER's commands then do, end to end, for the fade-in.
TEST_F(Editing, HoverFadeInEndsAtTheMouse) {
    sim::Track& t = addTrack("T");
    sim::Item& it = t.addItem(2, 4);
    setOption("VX_HOVERMODE", true);
    host.model->moveMouseTo(t, 3.0);
    host.runAction("VX_FADEIN");
    // The item starts at 2 and the mouse is at 3, so the fade lasts 1 s. The item was not selected
    // beforehand; hover mode picked it.
    EXPECT_DOUBLE_EQ(it.fadeIn, 1.0) << view();
}

TEST_F(Editing, FadeOutWithoutHoverModeStartsAtTheTimeSelectionStart) {
    sim::Track& t = addTrack("T");
    sim::Item& it = t.addItem(2, 4);
    it.selected = true;
    project().timeSelection = {3, 5};
    host.runAction("VX_FADEOUT");
    // The fade runs from the start of the time selection at 3 to the end of the item at 2 + 4 = 6.
    EXPECT_DOUBLE_EQ(it.fadeOut, 3.0) << view();
}

} // namespace
