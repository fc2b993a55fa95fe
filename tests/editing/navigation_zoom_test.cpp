// Smart horizontal zoom and folder cycling through the built plug-in.
#include "arrange_view.hpp"
#include "case_name.hpp"
#include "editing.hpp"

#include <functional>
#include <gmock/gmock.h>
#include <optional>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using editing::Editing;

// ---- smart zoom

struct ZoomCase {
    const char* name;
    std::function<void(sim::Project&)> build;
    const char* action;
    int value;                    // the action's value (the mousewheel's direction)
    int command;                  // the host zoom command that runs
    std::optional<double> centre; // where the cursor sat while it ran; none: not moved
};

void razorOnSecondTrack(sim::Project& p) {
    p.addTrack("A").addItem(2, 1).selected = true;
    p.addTrack("B").setRazor("9 11 \"\" 0 1,6 7 \"\" 0 1");
    p.addTrack("C").setRazor("5 6 \"\" 0 1");
}
void threeSelectedItems(sim::Project& p) {
    p.addTrack("A").addItem(7, 1).selected = true;
    sim::Track& b = p.addTrack("B");
    b.addItem(1, 1);
    b.addItem(9, 1).selected = true;
    p.addTrack("C").addItem(4.5, 1).selected = true;
}

const ZoomCase kZooms[] = {
    {"TimeSelectionStart",
     [](sim::Project& p) {
         p.timeSelection = {12, 20};
         razorOnSecondTrack(p);
     },
     "VX_ZOOMIN", 63, 1012, 12},
    {"FirstRazorEditStart", razorOnSecondTrack, "VX_ZOOMOUT", 63, 1011, 9},
    {"EarliestSelectedItem", threeSelectedItems, "VX_ZOOMIN", 63, 1012, 4.5},
    {"NothingSelected", [](sim::Project& p) { p.addTrack("A").addItem(7, 1); }, "VX_ZOOMIN", 63,
     1012, std::nullopt},
    {"UnreadableRazorTextCentresOnTheEmptyTimeSelection",
     [](sim::Project& p) { p.addTrack("A").setRazor("a b \"\" 0 1"); }, "VX_ZOOMOUT", 63, 1011,
     0.0},
    {"Playing",
     [](sim::Project& p) {
         p.timeSelection = {12, 20};
         p.playState = 1;
         p.playPosition = 30;
     },
     "VX_ZOOMIN", 63, 1012, std::nullopt},
    {"Paused",
     [](sim::Project& p) {
         threeSelectedItems(p);
         p.playState = 2;
     },
     "VX_ZOOMOUT", 63, 1011, std::nullopt},
    {"Recording",
     [](sim::Project& p) {
         threeSelectedItems(p);
         p.playState = 5;
     },
     "VX_ZOOMIN", 63, 1012, std::nullopt},
    {"MouseAt64ZoomsIn", threeSelectedItems, "VX_ZOOMMOUSE", 64, 1012, 4.5},
    {"MouseAt63ZoomsOut", threeSelectedItems, "VX_ZOOMMOUSE", 63, 1011, 4.5},
    {"MouseAt127ZoomsIn", threeSelectedItems, "VX_ZOOMMOUSE", 127, 1012, 4.5},
    {"ReversedAt64ZoomsOut", threeSelectedItems, "VX_ZOOMMOUSErev", 64, 1011, 4.5},
    {"ReversedAt63ZoomsIn", threeSelectedItems, "VX_ZOOMMOUSErev", 63, 1012, 4.5},
    {"ReversedAt0ZoomsIn", threeSelectedItems, "VX_ZOOMMOUSErev", 0, 1012, 4.5},
};

class SmartZoom : public Editing, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(SmartZoom, CentresOnTheSelectionAndPutsTheCursorBack) {
    const ZoomCase& c = GetParam();
    c.build(project());
    project().cursor = 3;
    clearLogs();
    host.runAction(c.action, c.value);
    EXPECT_THAT(commands(), ElementsAre(c.command)) << view();
    EXPECT_EQ(project().cursor, 3);
    EXPECT_THAT(project().undo, IsEmpty());
    const sim::CommandRun* zoom = run(c.command);
    ASSERT_NE(zoom, nullptr);
    if (c.centre) {
        EXPECT_EQ(zoom->cursor, *c.centre);
        const std::string at = ::testing::PrintToString(*c.centre);
        EXPECT_THAT(callsTo("SetEditCurPos"), ElementsAre(at + ", true, true", "3, false, false"));
    } else {
        EXPECT_EQ(zoom->cursor, 3);
        EXPECT_THAT(callsTo("SetEditCurPos"), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SmartZoom, ::testing::ValuesIn(kZooms), cases::ByName());

TEST_F(Editing, SmartZoomLeavesTheViewOnTheCentre) {
    addTrack("A").addItem(0, 30);
    project().timeSelection = {12, 20};
    project().cursor = 3;
    sim::View& v = host.model->view; // 0 to 10 s at 100 pixels a second
    host.runAction("VX_ZOOMIN");
    // The view went to 12 (centred on it), zoomed in around it, and stayed there when the
    // cursor went back to 3.
    EXPECT_EQ(v.pixelsPerSecond, 200);
    EXPECT_TRUE(sim::inView(v, 12)) << v.start << " to " << sim::viewEnd(v);
    EXPECT_FALSE(sim::inView(v, 3));
    EXPECT_DOUBLE_EQ(v.start, 12 - 2.5);
    EXPECT_EQ(project().cursor, 3);

    host.runAction("VX_ZOOMOUT");
    EXPECT_EQ(v.pixelsPerSecond, 100);
    EXPECT_DOUBLE_EQ(v.start, 12 - 2.5 * 2); // 12 kept where it was on screen
}

TEST_F(Editing, SmartZoomWhilePlayingZoomsAroundThePlayPosition) {
    addTrack("A").addItem(0, 30).selected = true;
    project().playState = 1;
    project().playPosition = 5;
    project().cursor = 1;
    host.runAction("VX_ZOOMIN");
    EXPECT_EQ(host.model->view.pixelsPerSecond, 200);
    EXPECT_DOUBLE_EQ(host.model->view.start, 2.5); // 5 s kept 500 pixels in
    EXPECT_EQ(project().cursor, 1);
    EXPECT_EQ(project().playPosition, 5);
}

// ---- folder cycling

class FolderCycle : public Editing {
  protected:
    // F1 holds a and b; F2 holds c and its own folder S, which holds s; T is on its own.
    void SetUp() override {
        Editing::SetUp();
        f1 = &project().addTrack("F1", 1);
        a = &project().addTrack("a");
        b = &project().addTrack("b", -1);
        f2 = &project().addTrack("F2", 1);
        c = &project().addTrack("c");
        s = &project().addTrack("S", 1);
        s1 = &project().addTrack("s", -2);
        t = &project().addTrack("T");
    }
    void press() {
        clearLogs();
        host.runAction("VX_CYCLEFOLDERSIZE");
        EXPECT_THAT(project().undo, IsEmpty());
    }
    std::vector<std::string> selected() {
        std::vector<std::string> out;
        for (const sim::Track* tr : project().selectedTracks())
            out.push_back(tr->name);
        return out;
    }
    sim::Track *f1, *a, *b, *f2, *c, *s, *s1, *t;
};

TEST_F(FolderCycle, CollapsesThenOpensTheFoldersOfTheSelection) {
    a->selected = true;
    b->selected = true; // the same folder twice: collected once
    a->showInTcp = 0;
    press();
    EXPECT_EQ(f1->folderCompact, 2);
    EXPECT_EQ(a->showInTcp, 1);
    EXPECT_EQ(b->showInTcp, 1);
    EXPECT_THAT(selected(), ElementsAre("F1", "a", "b"));
    EXPECT_THAT(callsTo("TrackList_AdjustWindows"), ElementsAre("false"));
    EXPECT_EQ(f2->folderCompact, 0);
    EXPECT_EQ(callsTo("SetMediaTrackInfo_Value").size(), 3u); // F1 and its two children

    press(); // the host hides the children of a fully collapsed folder: open it
    EXPECT_EQ(f1->folderCompact, 0);
    press();
    EXPECT_EQ(f1->folderCompact, 2);
}

TEST_F(FolderCycle, StaysCollapsedWhenTheHostShowsTheChildren) {
    f1->selected = true;
    f1->folderCompact = 2;
    host.model->collapsedChildrenVisible = true;
    press();
    EXPECT_EQ(f1->folderCompact, 2);
    EXPECT_THAT(callsTo("IsTrackVisible").size(), 2u); // a and b, both visible

    a->showInTcp = 0; // one hidden child is enough
    press();
    EXPECT_EQ(f1->folderCompact, 0);
    EXPECT_EQ(a->showInTcp, 1);
}

TEST_F(FolderCycle, TheFirstFolderFoundDecidesForAll) {
    struct {
        const char* name;
        double firstState, otherState;
        double want;
    } cases[] = {
        {"NormalCollapsesAll", 0, 2, 2},
        {"SmallCollapsesAll", 1, 0, 2},
        {"CollapsedOpensAll", 2, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        f1->folderCompact = k.firstState;
        f2->folderCompact = k.otherState;
        for (sim::Track* tr : {f1, a, b, f2, c, s, s1, t})
            tr->selected = false;
        b->selected = true; // F1 first
        c->selected = true; // then F2
        t->selected = true; // not in a folder: ignored
        press();
        EXPECT_EQ(f1->folderCompact, k.want);
        EXPECT_EQ(f2->folderCompact, k.want);
        EXPECT_EQ(s->folderCompact, 0); // a subfolder is not collected through its parent
        EXPECT_THAT(selected(), ElementsAre("F1", "b", "F2", "c", "T"));
    }
}

TEST_F(FolderCycle, ATrackInASubfolderCollectsTheSubfolder) {
    s1->selected = true;
    press();
    EXPECT_EQ(s->folderCompact, 2);
    EXPECT_EQ(f2->folderCompact, 0);
    EXPECT_THAT(selected(), ElementsAre("S", "s"));

    for (sim::Track* tr : {s, s1})
        tr->selected = false;
    f2->selected = true; // F2's children: c, S and s
    c->showInTcp = 0;
    s1->showInTcp = 0;
    t->showInTcp = 0; // not F2's: left as it is
    press();
    EXPECT_EQ(f2->folderCompact, 2);
    EXPECT_EQ(c->showInTcp, 1);
    EXPECT_EQ(s1->showInTcp, 1);
    EXPECT_EQ(t->showInTcp, 0);
}

TEST_F(FolderCycle, NothingHappensWithoutAFolder) {
    press();
    t->selected = true;
    press();
    EXPECT_THAT(callsTo("SetMediaTrackInfo_Value"), IsEmpty());
    EXPECT_THAT(callsTo("SetTrackSelected"), IsEmpty());
    EXPECT_THAT(callsTo("TrackList_AdjustWindows"), IsEmpty());
    EXPECT_THAT(selected(), ElementsAre("T"));
}

TEST_F(FolderCycle, EveryFolderOfALargeSelectionIsCycled) {
    // 300 folders of one child each, every child selected: none is left out.
    std::vector<sim::Track*> folders;
    for (int i = 0; i < 300; ++i) {
        folders.push_back(&project().addTrack("G" + std::to_string(i), 1));
        project().addTrack("g" + std::to_string(i), -1).selected = true;
    }
    press();
    for (const sim::Track* g : folders)
        ASSERT_EQ(g->folderCompact, 2) << g->name;
    EXPECT_EQ(f1->folderCompact, 0);
}

} // namespace
