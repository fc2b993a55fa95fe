// The razor-edit actions (move, expand, split, stretch markers, select) and the two razor
// links, through the built plug-in.
#include "case_name.hpp"
#include "editing.hpp"
#include "reaper/api.hpp"

#include <gmock/gmock.h>

#include <utility>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {

using editing::Editing;

using Span = std::pair<double, double>; // position, length

// Items come in the order of the track's list, so comparisons with the result check the order of
// the parts as well as their bounds.
std::vector<Span> spans(const sim::Track& t) {
    std::vector<Span> out;
    for (const auto& it : t.items)
        out.emplace_back(it->position, it->length);
    return out;
}

// Reads the active take, so the item needs one: callers add a take first. Positions count from the
// item's start, not from the project's.
std::vector<double> markers(const sim::Item& item) {
    std::vector<double> out;
    for (const auto& m : item.active()->stretchMarkers)
        out.push_back(m.pos);
    return out;
}

// A razor text lists areas separated by commas, each as start, end, a quoted part, top and bottom.
// An empty quoted part means an area on the track itself; a filled one names an envelope. So 1 2
// "" 0 1 covers the track from 1 to 2 at full height.
class Razor : public Editing {
  protected:
    // The tracks come back in project order. The pointers belong to the current host's project, so
    // a test that calls freshHost has to ask for new ones.
    std::vector<sim::Track*> tracks(int n) {
        std::vector<sim::Track*> t;
        for (int i = 0; i < n; ++i)
            t.push_back(&addTrack("T" + std::to_string(i + 1)));
        return t;
    }
    // Reads the model directly and not through the plug-in's functions, so it adds nothing to the
    // call log.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& t : project().tracks)
            out.push_back(*t->razor);
        return out;
    }
    // Fails the test unless there is exactly one undo point. When there is none it returns an
    // empty point, so the caller can still read its fields after the failure.
    const sim::UndoPoint& onlyUndo() {
        EXPECT_EQ(project().undo.size(), 1u);
        // Static because the function returns a reference, which has to outlive the call.
        static const sim::UndoPoint none;
        return project().undo.empty() ? none : project().undo.back();
    }
};

// ---- moves and expansions

TEST_F(Razor, MoveUpTakesEachTracksTextFromTheTrackBelow) {
    auto t = tracks(3);
    // One track-level and one envelope area, to show that the whole text moves and not just the
    // track-level part.
    t[1]->setRazor("1 2 \"\" 0 1,3 4 \"{ENV}\" 0 0.5");
    clearLogs();
    host.runAction("VX_RAZORUPONETRACK");
    EXPECT_THAT(texts(), ElementsAre("1 2 \"\" 0 1,3 4 \"{ENV}\" 0 0.5", "", ""));
    EXPECT_EQ(onlyUndo().name, "Move Razor Edits Up");
    EXPECT_TRUE(onlyUndo().stateChange);

    // Track 0 now has areas: a second move would push them out of the project.
    host.runAction("VX_RAZORUPONETRACK");
    EXPECT_THAT(texts(), ElementsAre("1 2 \"\" 0 1,3 4 \"{ENV}\" 0 0.5", "", ""));
    // A refused move leaves no undo point.
    EXPECT_EQ(project().undo.size(), 1u);
}

TEST_F(Razor, MoveDownTakesEachTracksTextFromTheTrackAbove) {
    auto t = tracks(3);
    t[0]->setRazor("1 2 \"\" 0 1");
    t[1]->setRazor("5 6 \"\" 0 1");
    host.runAction("VX_RAZORDOWNONETRACK");
    // Each track has to receive its neighbour's old text. Writing from the top down without
    // reading ahead would put 1 2 on the second track and then pass that same text on to the
    // third, losing 5 6.
    EXPECT_THAT(texts(), ElementsAre("", "1 2 \"\" 0 1", "5 6 \"\" 0 1"));
    EXPECT_EQ(onlyUndo().name, "Move Razor Edits Down");
    EXPECT_TRUE(onlyUndo().stateChange);
    host.runAction("VX_RAZORDOWNONETRACK"); // the last track has areas now
    EXPECT_THAT(texts(), ElementsAre("", "1 2 \"\" 0 1", "5 6 \"\" 0 1"));
    EXPECT_EQ(project().undo.size(), 1u);
}

TEST_F(Razor, MovesWithAHostThatAnswersNullForNoAreas) {
    // A null text must move as the empty text, not leave the old areas behind.
    host.model->razorNullWhenEmpty = true;
    auto t = tracks(3);
    t[0]->setRazor("1 2 \"\" 0 1");
    host.runAction("VX_RAZORDOWNONETRACK");
    EXPECT_THAT(texts(), ElementsAre("", "1 2 \"\" 0 1", ""));
    // Moving back up, the second track takes the null answer of the third, and has to end up empty
    // instead of keeping 1 2.
    host.runAction("VX_RAZORUPONETRACK");
    EXPECT_THAT(texts(), ElementsAre("1 2 \"\" 0 1", "", ""));
}

TEST_F(Razor, MovesAndExpansionsNeedTwoTracks) {
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        freshHost();
        auto t = tracks(n);
        // With a single track any move would push the area out of the project, so the text has to
        // stay and no undo point may appear.
        if (n) t[0]->setRazor("1 2 \"\" 0 1");
        for (const char* id : {"VX_RAZORUPONETRACK", "VX_RAZORDOWNONETRACK", "VX_EXPANDRAZORUP",
                               "VX_EXPANDRAZORDOWN"})
            host.runAction(id);
        EXPECT_THAT(project().undo, IsEmpty());
        if (n) {
            EXPECT_EQ(*t[0]->razor, "1 2 \"\" 0 1");
        }
    }
}

TEST_F(Razor, ExpansionsCopyToTheNeighbourOnceAndNotOnwards) {
    // The copied text goes in front of the neighbour's own, joined by a comma. Each copy uses the
    // text from before the action: in the second row the first track gets 1 2 from the second, but
    // not the 2 3 that the second track receives in the same run.
    struct {
        const char* id;
        std::vector<std::string> before, after;
        const char* undo;
    } cases[] = {
        {"VX_EXPANDRAZORUP",
         {"", "", "2 3 \"\" 0 1"},
         {"", "2 3 \"\" 0 1", "2 3 \"\" 0 1"},
         "Expand Razor Edits Up"},
        {"VX_EXPANDRAZORUP",
         {"9 10 \"\" 0 1", "1 2 \"\" 0 1", "2 3 \"{E}\" 0 1"},
         {"1 2 \"\" 0 1,9 10 \"\" 0 1", "2 3 \"{E}\" 0 1,1 2 \"\" 0 1", "2 3 \"{E}\" 0 1"},
         "Expand Razor Edits Up"},
        {"VX_EXPANDRAZORDOWN",
         {"2 3 \"\" 0 1", "", ""},
         {"2 3 \"\" 0 1", "2 3 \"\" 0 1", ""},
         "Expand Razor Edits Down"},
        {"VX_EXPANDRAZORDOWN",
         {"1 2 \"\" 0 1", "5 6 \"\" 0 1", "7 8 \"\" 0 1"},
         {"1 2 \"\" 0 1", "1 2 \"\" 0 1,5 6 \"\" 0 1", "5 6 \"\" 0 1,7 8 \"\" 0 1"},
         "Expand Razor Edits Down"},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the action and its starting texts identify a failing one.
        SCOPED_TRACE(c.id + (" " + c.before[0] + "|" + c.before[1] + "|" + c.before[2]));
        freshHost();
        auto t = tracks(3);
        for (int i = 0; i < 3; ++i)
            t[i]->setRazor(c.before[i]);
        host.runAction(c.id);
        EXPECT_THAT(texts(), ElementsAreArray(c.after));
        EXPECT_EQ(onlyUndo().name, c.undo);
        EXPECT_TRUE(onlyUndo().stateChange);
    }
}

TEST_F(Razor, ExpansionOfTextsTooLongToCopyChangesNothing) {
    auto t = tracks(2);
    std::string big;
    // Each round adds 11 characters, so 546 rounds give 6006, and 6005 remain once the last comma
    // is dropped.
    while (big.size() < 6000)
        big += "1 2 \"\" 0 1,";
    big.pop_back();
    t[0]->setRazor(big);
    t[1]->setRazor("5 6 \"\" 0 1");
    host.runAction("VX_EXPANDRAZORUP");   // onto a text too long to join
    host.runAction("VX_EXPANDRAZORDOWN"); // from a text too long to read
    // Compared as a plain truth value, so a failure does not print thousands of characters.
    EXPECT_TRUE(*t[0]->razor == big) << "the long text was changed";
    EXPECT_EQ(*t[1]->razor, "5 6 \"\" 0 1");
}

// ---- split at the razor edges

struct SplitCase {
    const char* name;
    std::vector<Span> items; // on the track with the area
    std::string razor;
    // In the order of the track's item list, which need not be sorted by length when two parts
    // start at the same time.
    std::vector<Span> want;
};

// An item is cut at an edge that lies strictly inside it. Item {1, 4} runs from 1 to 5; with the
// area 2 to 4, the cut at 2 leaves {1, 1} and {2, 3}, and the cut at 4 turns the latter into {2,
// 2} and {4, 1}. An item that merely touches the area is left whole. An area with an infinite or
// NaN bound is skipped, and the areas after it still count: 7 to 8 cuts {6, 4} into three.
const SplitCase kSplitCases[] = {
    {"WhollyInsideIsNotSplit", {{2.5, 1}}, "2 4 \"\" 0 1", {{2.5, 1}}},
    {"EqualToTheAreaIsNotSplit", {{2, 2}}, "2 4 \"\" 0 1", {{2, 2}}},
    {"CrossingTheStartIsSplitOnce", {{1, 2}}, "2 4 \"\" 0 1", {{1, 1}, {2, 1}}},
    {"CrossingTheEndIsSplitOnce", {{3, 2}}, "2 4 \"\" 0 1", {{3, 1}, {4, 1}}},
    {"CoveringTheAreaBecomesThree", {{1, 4}}, "2 4 \"\" 0 1", {{1, 1}, {2, 2}, {4, 1}}},
    {"EndingAtTheStartIsUntouched", {{0, 2}}, "2 4 \"\" 0 1", {{0, 2}}},
    {"StartingAtTheEndIsUntouched", {{4, 2}}, "2 4 \"\" 0 1", {{4, 2}}},
    {"ItemAtTimeZero", {{0, 5}}, "0 3 \"\" 0 1", {{0, 3}, {3, 2}}},
    {"ZeroLengthItem", {{3, 0}}, "2 4 \"\" 0 1", {{3, 0}}},
    {"EnvelopeAreaSplitsNothing", {{1, 4}}, "2 4 \"{ENV}\" 0 1", {{1, 4}}},
    {"MediaAndEnvelopeLaneTogetherSplitOnce",
     {{1, 4}},
     "2 4 \"\" 0 1,2 4 \"{ENV}\" 0 1",
     {{1, 1}, {2, 2}, {4, 1}}},
    {"TwoAreasOnOneItem",
     {{0, 10}},
     "2 3 \"\" 0 1,5 7 \"\" 0 1",
     {{0, 2}, {2, 1}, {3, 2}, {5, 2}, {7, 3}}},
    {"SameAreaTwiceSplitsOnce", {{1, 4}}, "2 4 \"\" 0 1,2 4 \"\" 0 1", {{1, 1}, {2, 2}, {4, 1}}},
    // Each item's right-hand part is put into the list before the later item: a walk by index
    // up to the count taken first would never reach the second item.
    {"EveryOverlappingItemIsSplit",
     {{0, 3}, {5, 3}},
     "1 6 \"\" 0 1",
     {{0, 1}, {1, 2}, {5, 1}, {6, 2}}},
    {"ManyItemsAcrossOneArea",
     {{0, 1.5}, {1.5, 1}, {2.5, 1}, {3.5, 2}},
     "1 4 \"\" 0 1",
     {{0, 1}, {1, 0.5}, {1.5, 1}, {2.5, 1}, {3.5, 0.5}, {4, 1.5}}},
    {"OverlappingItemsOnOneTrack",
     {{0, 10}, {1, 3}},
     "2 5 \"\" 0 1",
     {{0, 2}, {1, 1}, {2, 3}, {2, 2}, {5, 5}}},
    {"UnreadableTextSplitsNothing", {{1, 4}}, "two 4 \"\" 0 1", {{1, 4}}},
    {"NonFiniteAreaSkippedAlone",
     {{1, 4}, {6, 4}},
     "inf 3 \"\" 0 1,2 nan \"\" 0 1,1e999 2 \"\" 0 1,7 8 \"\" 0 1",
     {{1, 4}, {6, 1}, {7, 1}, {8, 2}}},
};

class RazorSplit : public Razor, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(RazorSplit, SplitsEachOverlappingItemAtTheEdgesOnce) {
    const SplitCase& c = GetParam();
    auto t = tracks(2);
    for (const Span& s : c.items)
        t[0]->addItem(s.first, s.second).addTake();
    t[1]->addItem(1, 4).addTake(); // another track without areas
    t[0]->setRazor(c.razor);
    clearLogs();
    host.runAction("VX_RAZORSPLIT");
    // The text from view() is added to the message on failure.
    EXPECT_THAT(spans(*t[0]), ElementsAreArray(c.want)) << view();
    EXPECT_THAT(spans(*t[1]), ElementsAre(Pair(1, 4)));
    EXPECT_EQ(onlyUndo().name, "Split Items at Razor Edits");
    // All bits are set, so the undo point covers every kind of project state, items included.
    EXPECT_EQ(onlyUndo().flags, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RazorSplit, ::testing::ValuesIn(kSplitCases), cases::ByName());

TEST_F(Razor, SplitWithoutRazorEditsMakesNoUndoPoint) {
    auto t = tracks(2);
    t[0]->addItem(1, 4);
    host.runAction("VX_RAZORSPLIT");
    EXPECT_THAT(project().undo, IsEmpty());
    EXPECT_THAT(callsTo("SplitMediaItem"), IsEmpty());
    EXPECT_EQ(t[0]->items.size(), 1u);

    // Replaces the host and its project, so the track pointers above are not used past this point.
    freshHost(); // an empty project
    host.runAction("VX_RAZORSPLIT");
    EXPECT_THAT(project().undo, IsEmpty());
}

TEST_F(Razor, SplitActsOnEveryTrackWithAreasAndOnLockedItems) {
    auto t = tracks(3);
    t[0]->addItem(0, 4);
    // A lock does not keep an item from being split.
    t[1]->addItem(0, 4).lock = 1;
    t[2]->addItem(0, 4);
    t[0]->setRazor("1 2 \"\" 0 1");
    // The area ends at 5, past the item's end at 4, so only the cut at 3 takes effect.
    t[1]->setRazor("3 5 \"\" 0 1");
    host.runAction("VX_RAZORSPLIT");
    EXPECT_THAT(spans(*t[0]), ElementsAre(Pair(0, 1), Pair(1, 1), Pair(2, 2)));
    EXPECT_THAT(spans(*t[1]), ElementsAre(Pair(0, 3), Pair(3, 1)));
    EXPECT_THAT(spans(*t[2]), ElementsAre(Pair(0, 4)));
    // Each split position is asked once for the item it falls in, never for a part twice.
    EXPECT_EQ(callsTo("SplitMediaItem").size(), 4u);
}

std::vector<std::pair<MediaItem*, double>> g_splitsAsked;

TEST_F(Razor, SplitWhereTheHostSplitsNothingAsksOncePerEdge) {
    // A host whose splits all yield null: the end is asked of the item itself, once.
    host.impls["SplitMediaItem"] = reinterpret_cast<void*>(
        static_cast<reaper::fn::SplitMediaItem>([](MediaItem* item, double pos) -> MediaItem* {
            g_splitsAsked.emplace_back(item, pos);
            return nullptr;
        }));
    freshHost();
    // The list outlives a test, so it is emptied before the action runs; earlier entries would
    // break the exact comparison.
    g_splitsAsked.clear();
    auto t = tracks(1);
    sim::Item& a = t[0]->addItem(0, 10);
    sim::Item& b = t[0]->addItem(12, 2);
    t[0]->setRazor("2 4 \"\" 0 1,11 13 \"\" 0 1");
    host.runAction("VX_RAZORSPLIT");
    // After a successful cut the end edge belongs to the new right-hand part. Here there is none,
    // so both edges go to the original item. The edge at 11 is asked of the second item although
    // that item starts at 12. Neither item is asked about the area it doesn't overlap.
    EXPECT_THAT(g_splitsAsked, ElementsAre(Pair(a.handle(), 2), Pair(a.handle(), 4),
                                           Pair(b.handle(), 11), Pair(b.handle(), 13)));
    EXPECT_THAT(spans(*t[0]), ElementsAre(Pair(0, 10), Pair(12, 2)));
    EXPECT_EQ(onlyUndo().name, "Split Items at Razor Edits");
}

TEST_F(Razor, SplitKeepsTheEnvelopeAreasAndTheSelection) {
    auto t = tracks(1);
    sim::Item& item = t[0]->addItem(0, 6);
    // Both the original and the parts cut from it have to be selected at the end.
    item.selected = true;
    t[0]->setRazor("2 4 \"\" 0 1,1 5 \"{ENV}\" 0 1");
    host.runAction("VX_RAZORSPLIT");
    EXPECT_EQ(*t[0]->razor, "2 4 \"\" 0 1,1 5 \"{ENV}\" 0 1");
    // Had the envelope area counted, the edges 1, 2, 4 and 5 would have made five parts.
    ASSERT_EQ(t[0]->items.size(), 3u);
    for (const auto& it : t[0]->items)
        EXPECT_TRUE(it->selected);
}

// ---- stretch markers at the razor edges

struct MarkerCase {
    const char* name;
    Span item;
    std::string razor;
    // Edge time minus the item's position, in the order in which the take holds the markers.
    std::vector<double> want; // marker positions from the item's start
};

// A marker goes where an edge falls within the item, bounds included: item {1, 4} with the area 2
// to 4 gets 2 - 1 = 1 and 4 - 1 = 3, and item {2, 2} gets 0 and 2 at its very ends. The item has
// to overlap the area first, though: {0, 2} ends where the area starts and gets no marker, even
// though that edge equals its end. A zero-length item at the area's start gets one at 0.
const MarkerCase kMarkerCases[] = {
    {"CoveringGetsBoth", {1, 4}, "2 4 \"\" 0 1", {1, 3}},
    {"CrossingTheStart", {1, 2}, "2 4 \"\" 0 1", {1}},
    {"CrossingTheEnd", {3, 2}, "2 4 \"\" 0 1", {1}},
    {"WhollyInsideGetsNone", {2.5, 1}, "2 4 \"\" 0 1", {}},
    {"EdgesOnTheItemsBoundsCount", {2, 2}, "2 4 \"\" 0 1", {0, 2}},
    {"ItemEndingAtTheStartIsNoOverlap", {0, 2}, "2 4 \"\" 0 1", {}},
    {"EnvelopeAreaMarksNothing", {1, 4}, "2 4 \"{ENV}\" 0 1", {}},
    {"TwoAreas", {0, 10}, "2 3 \"\" 0 1,5 7 \"\" 0 1", {2, 3, 5, 7}},
    {"ZeroLengthItemOnTheStart", {2, 0}, "2 4 \"\" 0 1", {0}},
};

class RazorMarkers : public Razor, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(RazorMarkers, AddsAMarkerAtEachEdgeWithinTheItem) {
    const MarkerCase& c = GetParam();
    auto t = tracks(1);
    sim::Item& item = t[0]->addItem(c.item.first, c.item.second);
    // Stretch markers belong to a take, so without one the item would be skipped.
    item.addTake();
    t[0]->setRazor(c.razor);
    host.runAction("VX_ADDSTRETCH2RAZOR");
    EXPECT_THAT(markers(item), ElementsAreArray(c.want));
    // The edges are marked and the item is not cut.
    EXPECT_EQ(t[0]->items.size(), 1u);
    EXPECT_EQ(onlyUndo().name, "Add Stretch Markers at Razor Edits");
    EXPECT_EQ(onlyUndo().flags, -1);
    for (const std::string& args : callsTo("SetTakeStretchMarker"))
        EXPECT_THAT(args, ::testing::HasSubstr(", -1, ")) << "index -1 adds";
}

INSTANTIATE_TEST_SUITE_P(Cases, RazorMarkers, ::testing::ValuesIn(kMarkerCases), cases::ByName());

TEST_F(Razor, StretchMarkersSkipItemsWithoutATakeAndNeedRazorEdits) {
    auto t = tracks(1);
    t[0]->addItem(1, 4); // no take
    host.runAction("VX_ADDSTRETCH2RAZOR");
    // Without areas the action stops before its undo block.
    EXPECT_THAT(project().undo, IsEmpty());
    t[0]->setRazor("2 4 \"\" 0 1");
    host.runAction("VX_ADDSTRETCH2RAZOR");
    EXPECT_THAT(callsTo("SetTakeStretchMarker"), IsEmpty());
    // Areas alone are enough for the undo point, even when no marker could be added.
    EXPECT_EQ(onlyUndo().name, "Add Stretch Markers at Razor Edits");
}

// ---- select items in razor edits

TEST_F(Razor, SelectChoosesTheOverlappingItemsOfTrackLevelAreasOnly) {
    auto t = tracks(3);
    // Against the area 2 to 4, this item lies within it, the next starts exactly at its end, and
    // the third runs from 1 to 2.5 and so overlaps by half a second.
    sim::Item& inside = t[0]->addItem(2.5, 1);
    sim::Item& touching = t[0]->addItem(4, 1);
    sim::Item& crossing = t[0]->addItem(1, 1.5);
    sim::Item& underEnvelope = t[1]->addItem(2, 1);
    sim::Item& elsewhere = t[2]->addItem(0, 1);
    // Selected beforehand, so that the action has to clear them; the two items expected to be
    // selected start out unselected.
    touching.selected = elsewhere.selected = underEnvelope.selected = true;
    t[0]->setRazor("2 4 \"\" 0 1");
    // Covers the whole item on this track, so only the envelope name keeps the item from being
    // selected.
    t[1]->setRazor("1 4 \"{ENV}\" 0 1");
    clearLogs();
    host.runAction("VX_RAZORSELECT");
    EXPECT_TRUE(inside.selected);
    EXPECT_TRUE(crossing.selected);
    EXPECT_FALSE(touching.selected);
    EXPECT_FALSE(underEnvelope.selected) << "envelope areas select nothing";
    EXPECT_FALSE(elsewhere.selected) << "tracks without areas are deselected too";
    EXPECT_THAT(project().undo, IsEmpty());
    // The view is redrawn once for the whole action, not once per item.
    EXPECT_EQ(callsTo("UpdateArrange").size(), 1u);
    EXPECT_EQ(host.uiRefreshDepth, 0);
}

TEST_F(Razor, SelectWithoutRazorEditsKeepsTheSelection) {
    auto t = tracks(1);
    sim::Item& item = t[0]->addItem(0, 1);
    item.selected = true;
    host.runAction("VX_RAZORSELECT");
    EXPECT_TRUE(item.selected);
    // With no areas in the project the action stops before it touches any item; clearing first and
    // selecting after would lose the user's selection.
    EXPECT_THAT(callsTo("SetMediaItemSelected"), IsEmpty());
}

// ---- the two links

class RazorLinks : public Razor, public ::testing::WithParamInterface<sim::CountMode> {
  protected:
    void SetUp() override {
        Razor::SetUp();
        // Set after the base set-up, which prepares the host whose model receives the mode.
        host.model->countMode = GetParam();
    }
    void freshHost() {
        Razor::freshHost();
        host.model->countMode = GetParam();
    }
    // The action is a toggle, so this expects the link to be off beforehand. The log is cleared so
    // that later checks see the calls made by ticks and not those made by switching on.
    void on(const char* id) {
        host.runAction(id);
        ASSERT_EQ(host.toggleState(id), 1);
        clearLogs();
    }
    // The very next tick reads the change count and does nothing else: the routine's own
    // changes did not wake it.
    void quietNextTick() {
        clearLogs();
        host.tick();
        // One read for each registered timer and no other call: the exact comparison also catches
        // a timer that reads the count twice.
        std::vector<std::string> want(static_cast<size_t>(host.timers.size()),
                                      "GetProjectStateChangeCount");
        EXPECT_EQ(host.callNames(), want);
    }
    // Ticks until a tick reads only the change count; fails past a few.
    void settle() {
        // One link's writes raise the count that another link watches, so a few more rounds are
        // allowed before all of them find nothing new.
        for (int i = 0; i < 6; ++i) {
            clearLogs();
            host.tick();
            bool quiet = true;
            for (const auto& c : host.calls)
                quiet &= c.name == "GetProjectStateChangeCount";
            if (quiet) return;
        }
        ADD_FAILURE() << "the links keep waking each other";
    }
    // A folder: parent (depth 1), two children (the last closing it), then a top-level track.
    std::vector<sim::Track*> folder() {
        // A depth of 1 opens a folder and -1 closes it after that track, so the last track lies
        // outside.
        std::vector<sim::Track*> t;
        t.push_back(&project().addTrack("Parent", 1));
        t.push_back(&project().addTrack("Child 1", 0));
        t.push_back(&project().addTrack("Child 2", -1));
        t.push_back(&project().addTrack("After", 0));
        return t;
    }
};

TEST_P(RazorLinks, FolderParentsAreasGoToItsChildren) {
    auto t = folder();
    // This text is replaced by the parent's and not joined with it, unlike in the expand actions.
    t[1]->setRazor("8 9 \"\" 0 1");
    t[3]->setRazor("5 6 \"\" 0 1");
    on("VX_LINKRAZOR2FOLDER");
    // Set while the link is on; the change raises the count, which makes the next tick do the
    // work.
    t[0]->setRazor("1 2 \"\" 0 1,3 4 \"{ENV}\" 0 1");
    host.tick();
    EXPECT_THAT(texts(),
                ElementsAre("1 2 \"\" 0 1,3 4 \"{ENV}\" 0 1", "1 2 \"\" 0 1,3 4 \"{ENV}\" 0 1",
                            "1 2 \"\" 0 1,3 4 \"{ENV}\" 0 1", "5 6 \"\" 0 1"));
    EXPECT_THAT(project().undo, IsEmpty());
    quietNextTick();
}

TEST_P(RazorLinks, NestedFoldersHandTheOuterAreasOn) {
    // Deep closes Inner and Sibling closes Outer, so Sibling is a direct child of Outer and After
    // is outside both.
    auto& outer = project().addTrack("Outer", 1);
    auto& inner = project().addTrack("Inner", 1);
    auto& deep = project().addTrack("Deep", -1);
    auto& sibling = project().addTrack("Sibling", -1);
    auto& after = project().addTrack("After", 0);
    // Inner is a parent with areas of its own. Its text has to be replaced before it is handed to
    // Deep; otherwise Deep would get 7 8.
    inner.setRazor("7 8 \"\" 0 1");
    outer.setRazor("1 2 \"\" 0 1");
    on("VX_LINKRAZOR2FOLDER");
    // The areas were set before the link was switched on, so a change is reported here to wake it.
    project().changed();
    host.tick();
    for (sim::Track* t : {&inner, &deep, &sibling})
        EXPECT_EQ(*t->razor, "1 2 \"\" 0 1") << t->name;
    EXPECT_EQ(*after.razor, "");
}

TEST_P(RazorLinks, FolderWithoutAreasOrNoFolderChangesNothing) {
    auto t = folder();
    t[1]->setRazor("8 9 \"\" 0 1");
    t[3]->setRazor("5 6 \"\" 0 1"); // a top-level track, no folder
    on("VX_LINKRAZOR2FOLDER");
    project().changed();
    host.tick();
    EXPECT_THAT(texts(), ElementsAre("", "8 9 \"\" 0 1", "", "5 6 \"\" 0 1"));
    // An empty parent doesn't clear its children: no text is written at all.
    EXPECT_THAT(callsTo("GetSetMediaTrackInfo_String"), IsEmpty());
}

TEST_P(RazorLinks, FolderParentsLongTextReachesTheChildrenWhole) {
    auto t = folder();
    std::string big;
    // Each area has its own numbers, so a text cut short, repeated or put together in the wrong
    // order would not compare equal.
    for (int i = 0; big.size() < 12000; ++i)
        big += (big.empty() ? "" : ",") + std::to_string(i) + " " + std::to_string(i + 1) +
               " \"\" 0 1";
    on("VX_LINKRAZOR2FOLDER");
    t[0]->setRazor(big);
    host.tick();
    EXPECT_EQ(*t[1]->razor, big);
    EXPECT_EQ(*t[2]->razor, big);
}

TEST_P(RazorLinks, ItemSelectionFollowsTheAreasAfterAChange) {
    auto t = tracks(2);
    sim::Item& a = t[0]->addItem(1, 2);
    sim::Item& b = t[1]->addItem(5, 1);
    b.selected = true;
    on("VX_LINKRAZORITEMS");
    host.tick(); // count 0, as at load: nothing
    EXPECT_TRUE(b.selected);
    EXPECT_EQ(host.callNames(), std::vector<std::string>{"GetProjectStateChangeCount"});

    // The area 2 to 4 overlaps the first item, which runs from 1 to 3; the second track has no
    // area, so its item loses its selection.
    t[0]->setRazor("2 4 \"\" 0 1");
    host.tick();
    EXPECT_TRUE(a.selected);
    EXPECT_FALSE(b.selected);
    EXPECT_THAT(project().undo, IsEmpty());
    quietNextTick();

    // Areas that differ from the selection without a change of the count: nothing happens.
    t[0]->razor = std::make_unique<std::string>("");
    // The text is replaced directly in the model, so the count stays put. The second item runs
    // from 5 to 6, within this area, so a routine that ran anyway would swap the two selections
    // and be noticed.
    t[1]->razor = std::make_unique<std::string>("4 6 \"\" 0 1");
    host.tick(2);
    EXPECT_TRUE(a.selected);
    EXPECT_FALSE(b.selected);
}

TEST_P(RazorLinks, ItemSelectionWithoutAreasIsLeftAlone) {
    auto t = tracks(1);
    sim::Item& a = t[0]->addItem(1, 2);
    a.selected = true;
    on("VX_LINKRAZORITEMS");
    // Reports a change, so that the routine does run and the missing areas are what stops it.
    project().changed();
    host.tick();
    EXPECT_TRUE(a.selected);
    EXPECT_THAT(callsTo("SetMediaItemSelected"), IsEmpty());
}

TEST_P(RazorLinks, OffTheRoutinesDoNothing) {
    auto t = folder();
    sim::Item& item = t[1]->addItem(0, 5);
    t[0]->setRazor("1 2 \"\" 0 1");
    host.tick(3);
    EXPECT_EQ(*t[1]->razor, "");
    EXPECT_FALSE(item.selected);
    // With the links off, not even the change count is read.
    EXPECT_THAT(host.calls, IsEmpty());
}

TEST_P(RazorLinks, BothLinksAndTheTimeSelectionLinkTogether) {
    auto t = folder();
    sim::Item& child = t[1]->addItem(1, 2);
    sim::Item& after = t[3]->addItem(1, 2);
    after.selected = true;
    // All four toggles are on at once, so that each sees the changes the others make.
    for (const char* id :
         {"VX_LINKRAZOR2FOLDER", "VX_LINKRAZORITEMS", "VX_LINKRAZOR2TIMESEL", "VX_AUTOSPLITRAZOR"})
        on(id);
    t[0]->setRazor("2 4 \"\" 0 1");
    // More than one tick, because the item selection depends on the area that the folder link
    // first has to copy to the child.
    host.tick(3);
    // The folder link copied the area to the children, the item link then selected by it.
    EXPECT_EQ(*t[1]->razor, "2 4 \"\" 0 1");
    EXPECT_TRUE(child.selected) << view();
    EXPECT_FALSE(after.selected);
    EXPECT_EQ(project().timeSelection.start, 2.0);
    EXPECT_EQ(project().timeSelection.end, 4.0);
    // The child's item runs from 1 to 3, so a cut at the edge 2 would have left two parts.
    EXPECT_EQ(t[1]->items.size(), 1u) << "the auto-split toggle splits nothing";
    EXPECT_THAT(project().undo, IsEmpty());
    settle();
}

TEST_P(RazorLinks, CountsSurviveSwitchingOffAndOn) {
    auto t = folder();
    on("VX_LINKRAZOR2FOLDER");
    on("VX_LINKRAZORITEMS");
    t[0]->setRazor("1 2 \"\" 0 1");
    host.tick();
    // Both links have seen the latest count before they are switched off.
    settle();
    // Run twice, each toggle goes off and then on again.
    for (const char* id : {"VX_LINKRAZOR2FOLDER", "VX_LINKRAZORITEMS"}) {
        host.runAction(id);
        host.runAction(id);
    }
    clearLogs();
    host.tick();
    // One read per link and nothing more: each still holds the count it last acted on. A link that
    // forgot it would do its work again here.
    EXPECT_EQ(host.callNames(), (std::vector<std::string>{"GetProjectStateChangeCount",
                                                          "GetProjectStateChangeCount"}));
}

// The links decide by the change count whether to act, so each test above runs under both of the
// model's ways of counting.
INSTANTIATE_TEST_SUITE_P(CountModes, RazorLinks,
                         ::testing::Values(sim::CountMode::Net, sim::CountMode::EveryChange),
                         [](const auto& info) {
                             return std::string(info.param == sim::CountMode::Net ? "Net"
                                                                                  : "EveryChange");
                         });

} // namespace

namespace {

TEST_F(Razor, AreasPastTheFirstFiveThousandBytesStillAct) {
    auto t = tracks(1);
    sim::Item& it = t[0]->addItem(100, 10);
    it.addTake();
    std::string text;
    // Envelope areas that all lie within the first second, far from the item at 100. They merely
    // push the one track-level area beyond the first 12000 bytes.
    for (int i = 0; text.size() < 12000; ++i)
        text += "0." + std::to_string(i) + " 0." + std::to_string(i) + "5 \"{ENV}\" 0 1,";
    text += "102 104 \"\" 0 1";
    t[0]->setRazor(text);
    host.runAction("VX_RAZORSPLIT");
    // The cuts at 102 and 104 show that the last area was read whole and not lost or cut off.
    EXPECT_THAT(spans(*t[0]), ElementsAre(Pair(100, 2), Pair(102, 2), Pair(104, 6)));
    project().undo.clear();
    host.runAction("VX_RAZORSELECT");
    // The outer parts touch the area at 102 and 104 without overlapping it, so just the middle one
    // is selected.
    for (const auto& item : t[0]->items)
        EXPECT_EQ(item->selected, item->position == 102) << item->position;
}

} // namespace

namespace {

TEST_F(Razor, AreasOnAFolderAndItsChildrenActOnEachTracksOwnItems) {
    sim::Track& parent = project().addTrack("Parent", 1);
    sim::Track& child = project().addTrack("Child", -1);
    sim::Item& onParent = parent.addItem(0, 6);
    // Runs from 1 to 3, across the parent's area but clear of the child's own, so nothing may
    // happen to it.
    sim::Item& underParentArea = child.addItem(1, 2);
    sim::Item& onChild = child.addItem(6, 4);
    parent.setRazor("2 4 \"\" 0 1");
    child.setRazor("7 8 \"\" 0 1");
    host.runAction("VX_RAZORSELECT");
    EXPECT_TRUE(onParent.selected);
    EXPECT_FALSE(underParentArea.selected) << "a parent's area is not its children's";
    EXPECT_TRUE(onChild.selected);
    host.runAction("VX_RAZORSPLIT");
    // The parent's item is cut by the parent's area alone; the child's edges at 7 and 8 don't
    // reach it.
    EXPECT_THAT(spans(parent), ElementsAre(Pair(0, 2), Pair(2, 2), Pair(4, 2)));
    // The first item stays whole although the parent's edge at 2 falls inside it.
    EXPECT_THAT(spans(child), ElementsAre(Pair(1, 2), Pair(6, 1), Pair(7, 1), Pair(8, 2)));
}

} // namespace

namespace {

TEST_F(Razor, MovesCarryTextsOfAnyLengthWhole) {
    auto t = tracks(2);
    std::string big;
    for (int i = 0; big.size() < 20000; ++i)
        big += (big.empty() ? "" : ",") + std::to_string(i) + " " + std::to_string(i + 1) +
               " \"\" 0 1";
    // Longer than the texts the expand actions leave alone: a move has no such limit and may not
    // shorten what it carries.
    t[1]->setRazor(big);
    host.runAction("VX_RAZORUPONETRACK");
    // Reports the size that arrived instead of printing both long texts.
    EXPECT_TRUE(*t[0]->razor == big) << t[0]->razor->size() << " bytes arrived";
    EXPECT_EQ(*t[1]->razor, "");
    // Back again, so both directions are checked with the same text.
    host.runAction("VX_RAZORDOWNONETRACK");
    EXPECT_TRUE(*t[1]->razor == big) << t[1]->razor->size() << " bytes arrived";
    EXPECT_EQ(*t[0]->razor, "");
}

} // namespace
