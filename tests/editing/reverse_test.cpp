// Reverse fades with item and the positional reverse through the built plug-in: the fade
// swap, the three ranges (time selection, razor edits, the span of the selected items), the
// commands each runs and the undo points.
#include "case_name.hpp"
#include "editing.hpp"

#include <gmock/gmock.h>

namespace {

using editing::area;
using editing::Editing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kEnvelopeGuid = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";

class Reverse : public Editing {
  protected:
    // An item with one take, so the take reverse has something to flip.
    sim::Item& item(sim::Track& t, double pos, double len, const char* label = "",
                    bool selected = false) {
        sim::Item& it = t.addItem(pos, len, label);
        it.addTake(label);
        it.selected = selected;
        return it;
    }
    static bool reversed(const sim::Item& it) {
        return it.active() && it.active()->reversed;
    }
    void setTimeSelection(double s, double e) {
        project().timeSelection = {s, e};
    }
};

// ---- the fade swap, seen through "Item: Reverse Fades with Item" on one selected item

struct Fades {
    double in, out, inAuto, outAuto, inDir, outDir, inShape, outShape;
};
struct SwapCase {
    const char* name;
    Fades before, want;
};

const SwapCase kSwapCases[] = {
    {"LengthsShapesAndCurvatureTradePlaces",
     {0.1, 0.4, -1, -1, 0.5, -0.5, 1, 2},
     {0.4, 0.1, -1, -1, -0.5, 0.5, 2, 1}},
    {"AutomaticLengthsTradePlaces", {0, 0, 0.2, 0.3, 0, 0, 0, 0}, {0, 0, 0.3, 0.2, 0, 0, 0, 0}},
    // -1 is REAPER's "no automatic fade": it moves across as -1, never as a fade of 0.
    {"NoAutomaticFadeStaysNone", {0, 0, -1, 0.25, 0, 0, 0, 0}, {0, 0, 0.25, -1, 0, 0, 0, 0}},
    {"ZeroAutomaticLengthStaysZero", {0, 0, 0, -1, 0, 0, 0, 0}, {0, 0, -1, 0, 0, 0, 0, 0}},
    {"NegativeLengthsBecomeZero", {-0.2, 0.3, -0.5, 0.1, 0, 0, 0, 0}, {0.3, 0, 0.1, 0, 0, 0, 0, 0}},
    {"CurvatureIsNotClamped", {0, 0, -1, -1, 3, -7, 0, 0}, {0, 0, -1, -1, -7, 3, 0, 0}},
    {"ShapesAreWrittenAsWholeNumbers", {0, 0, -1, -1, 0, 0, 2.9, 1.2}, {0, 0, -1, -1, 0, 0, 1, 2}},
    {"AShapeNoIntHoldsIsWrittenAsTheFirstShape",
     {0, 0, -1, -1, 0, 0, 1e300, 3},
     {0, 0, -1, -1, 0, 0, 3, 0}},
};

class SwapFades : public Reverse, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapFades, TradesFadeInAndFadeOut) {
    const SwapCase& c = GetParam();
    sim::Item& it = item(addTrack("T"), 1, 2, "a", true);
    // Set as a test sets fields: shapes arrive as they are, so the truncation is the plug-in's.
    it.fadeIn = c.before.in;
    it.fadeOut = c.before.out;
    it.fadeInAuto = c.before.inAuto;
    it.fadeOutAuto = c.before.outAuto;
    it.fadeInDir = c.before.inDir;
    it.fadeOutDir = c.before.outDir;
    it.fadeInShape = c.before.inShape;
    it.fadeOutShape = c.before.outShape;
    host.runAction("VX_REVERSE01");
    SCOPED_TRACE(view());
    EXPECT_EQ(it.fadeIn, c.want.in);
    EXPECT_EQ(it.fadeOut, c.want.out);
    EXPECT_EQ(it.fadeInAuto, c.want.inAuto);
    EXPECT_EQ(it.fadeOutAuto, c.want.outAuto);
    EXPECT_EQ(it.fadeInDir, c.want.inDir);
    EXPECT_EQ(it.fadeOutDir, c.want.outDir);
    EXPECT_EQ(it.fadeInShape, c.want.inShape);
    EXPECT_EQ(it.fadeOutShape, c.want.outShape);
    EXPECT_EQ(it.position, 1.0);
    EXPECT_EQ(it.length, 2.0);
    EXPECT_TRUE(reversed(it));
}

INSTANTIATE_TEST_SUITE_P(Cases, SwapFades, ::testing::ValuesIn(kSwapCases), cases::ByName());

// ---- Reverse Fades with Item

TEST_F(Reverse, FadesWithItemSwapsEverySelectedItemThenReversesTheirTakesInOneUndoPoint) {
    sim::Track& t = addTrack("T");
    sim::Item& a = item(t, 0, 1, "a", true);
    sim::Item& b = item(addTrack("U"), 2, 1, "b", true);
    sim::Item& idle = item(t, 4, 1, "idle");
    for (sim::Item* it : {&a, &b, &idle}) {
        it->fadeIn = 0.1;
        it->fadeOut = 0.3;
    }
    host.runAction("VX_REVERSE01");
    SCOPED_TRACE(view());
    EXPECT_THAT(commands(), ElementsAre(41051));
    const sim::CommandRun& r = *run(41051);
    EXPECT_EQ(r.undoDepth, 1) << "the take reverse belongs to the action's undo point";
    ASSERT_EQ(r.selectedItems.size(), 2u);
    for (const auto& snap : r.selectedItems) {
        EXPECT_EQ(snap.fadeIn, 0.3) << "fades are swapped before the takes are reversed";
        EXPECT_EQ(snap.fadeOut, 0.1);
    }
    EXPECT_TRUE(reversed(a));
    EXPECT_TRUE(reversed(b));
    EXPECT_FALSE(reversed(idle));
    EXPECT_EQ(idle.fadeIn, 0.1);
    EXPECT_EQ(a.position, 0.0) << "positions stay";
    EXPECT_EQ(b.position, 2.0);
    ASSERT_EQ(project().undo.size(), 1u);
    EXPECT_EQ(project().undo[0].name, "Reverse Fades with Item");
    EXPECT_EQ(project().undo[0].flags, -1);
}

TEST_F(Reverse, WithNothingToActOnNeitherActionChangesAnything) {
    sim::Item& it = item(addTrack("T"), 1, 2, "a");
    it.fadeIn = 0.5;
    for (const char* id : {"VX_REVERSE01", "VX_REVERSE"}) {
        SCOPED_TRACE(id);
        clearLogs();
        const int count = project().changeCount;
        host.runAction(id);
        EXPECT_THAT(commands(), IsEmpty());
        EXPECT_THAT(callsTo("Undo_BeginBlock"), IsEmpty());
        EXPECT_THAT(callsTo("SetMediaItemInfo_Value"), IsEmpty());
        EXPECT_EQ(project().changeCount, count);
    }
    EXPECT_THAT(project().undo, IsEmpty());
    EXPECT_EQ(it.fadeIn, 0.5);
    EXPECT_FALSE(reversed(it));
}

// ---- Positional reverse over the span of the selected items

TEST_F(Reverse, SelectedItemsAreMirroredInsideTheirSpanBeforeTheUndoBlock) {
    sim::Track& t = addTrack("T");
    sim::Item& first = item(t, 0, 1, "first", true);
    sim::Item& second = item(t, 3, 2, "second", true);
    sim::Item& between = item(t, 1.5, 1, "between"); // in the span, not selected
    first.fadeIn = 0.2;
    second.fadeOut = 0.4;
    host.runAction("VX_REVERSE");
    SCOPED_TRACE(view());
    EXPECT_EQ(first.position, 4.0);
    EXPECT_EQ(first.length, 1.0);
    EXPECT_EQ(second.position, 0.0);
    EXPECT_EQ(second.length, 2.0);
    EXPECT_EQ(between.position, 1.5);
    EXPECT_EQ(first.fadeIn, 0.0);
    EXPECT_EQ(first.fadeOut, 0.2);
    EXPECT_EQ(second.fadeIn, 0.4);
    EXPECT_TRUE(reversed(first));
    EXPECT_TRUE(reversed(second));
    EXPECT_FALSE(reversed(between));

    EXPECT_THAT(commands(), ElementsAre(41051));
    const sim::CommandRun& r = *run(41051);
    EXPECT_EQ(r.undoDepth, 1);
    ASSERT_EQ(r.selectedItems.size(), 2u);
    EXPECT_EQ(r.selectedItems[0].position, 4.0) << "the takes are reversed after the mirror";
    EXPECT_EQ(r.selectedItems[1].position, 0.0);
    ASSERT_EQ(project().undo.size(), 1u);
    EXPECT_EQ(project().undo[0].name, "Reverse Fades with Item");
    // The moves come before the block opens (they are not part of its undo point).
    int lastMove = -1, begin = -1;
    for (int i = 0; i < static_cast<int>(host.calls.size()); ++i) {
        const auto& c = host.calls[i];
        if (c.name == "SetMediaItemInfo_Value" && c.args.find("D_POSITION") != std::string::npos)
            lastMove = i;
        if (c.name == "Undo_BeginBlock" && begin < 0) begin = i;
    }
    EXPECT_GE(lastMove, 0);
    EXPECT_LT(lastMove, begin);
}

TEST_F(Reverse, SelectedItemsOnSeveralTracksShareOneSpan) {
    sim::Item& a = item(addTrack("A"), 2, 1, "a", true); // 2-3
    sim::Item& b = item(addTrack("B"), 5, 3, "b", true); // 5-8: span 2-8
    sim::Item& c = item(addTrack("C"), 4, 4, "c", true); // 4-8, ends with the span
    host.runAction("VX_REVERSE");
    SCOPED_TRACE(view());
    EXPECT_EQ(a.position, 7.0);
    EXPECT_EQ(b.position, 2.0);
    EXPECT_EQ(c.position, 2.0);
}

TEST_F(Reverse, ReversingTheSelectedItemsTwiceRestoresThem) {
    sim::Track& t = addTrack("T");
    sim::Item& a = item(t, 1, 1, "a", true);
    sim::Item& b = item(t, 2.5, 3, "b", true);
    a.fadeIn = 0.1;
    a.fadeOutAuto = 0.05;
    b.fadeOut = 0.7;
    b.fadeInShape = 3;
    host.runAction("VX_REVERSE");
    EXPECT_NE(a.position, 1.0);
    host.runAction("VX_REVERSE");
    SCOPED_TRACE(view());
    EXPECT_EQ(a.position, 1.0);
    EXPECT_EQ(b.position, 2.5);
    EXPECT_EQ(a.fadeIn, 0.1);
    EXPECT_EQ(a.fadeOutAuto, 0.05);
    EXPECT_EQ(a.fadeInAuto, -1.0);
    EXPECT_EQ(b.fadeOut, 0.7);
    EXPECT_EQ(b.fadeInShape, 3.0);
    EXPECT_FALSE(reversed(a));
    EXPECT_FALSE(reversed(b));
    EXPECT_EQ(project().undo.size(), 2u);
}

// ---- Positional reverse over a time selection or a razor-edit area: one item against the
// range 2-6 s, with fade-in 0.25 s and fade-out 0.5 s. The two ranges give the same parts.

struct Part {
    double pos, end, fadeIn, fadeOut;
    bool selected, reversed;
};
struct RangeCase {
    const char* name;
    double pos, len;
    std::vector<Part> want; // the track's items afterwards, in position order
};

const RangeCase kRangeCases[] = {
    {"WhollyInsideMovesToTheMirroredPlace", 3, 1, {{4, 5, 0.5, 0.25, true, true}}},
    {"FillingTheRangeStays", 2, 4, {{2, 6, 0.5, 0.25, true, true}}},
    {"CrossingTheStartIsSplitThere",
     0,
     3,
     {{0, 2, 0.25, 0, false, false}, {5, 6, 0.5, 0, true, true}}},
    {"CrossingTheEndIsSplitThere",
     5,
     3,
     {{2, 3, 0, 0.25, true, true}, {6, 8, 0, 0.5, false, false}}},
    {"CoveringTheRangeIsSplitAtBothEdges",
     0,
     10,
     {{0, 2, 0.25, 0, false, false}, {2, 6, 0, 0, true, true}, {6, 10, 0, 0.5, false, false}}},
    {"EndingAtTheStartIsLeftAlone", 0, 2, {{0, 2, 0.25, 0.5, false, false}}},
    {"StartingAtTheEndIsLeftAlone", 6, 1, {{6, 7, 0.25, 0.5, false, false}}},
    {"OutsideIsLeftAlone", 8, 1, {{8, 9, 0.25, 0.5, false, false}}},
};

enum class Range { TimeSelection, Razor };
std::string rangeName(Range r) {
    return r == Range::TimeSelection ? "TimeSelection" : "Razor";
}

// The positional reverse over 2-6 s, as a time selection or as a track-level area of `t`.
class OverRange : public Reverse {
  protected:
    void reverseOver(Range range, sim::Track& t) {
        if (range == Range::TimeSelection)
            setTimeSelection(2, 6);
        else
            t.setRazor(area(2, 6));
        host.runAction("VX_REVERSE");
    }
};

class ReverseRange : public OverRange,
                     public ::testing::WithParamInterface<std::tuple<Range, RangeCase>> {};

TEST_P(ReverseRange, MirrorsThePartsInsideTheRange) {
    const auto& [range, c] = GetParam();
    sim::Track& t = addTrack("T");
    sim::Item& it = item(t, c.pos, c.len, "x", true);
    it.fadeIn = 0.25;
    it.fadeOut = 0.5;
    // Selected before, far from the range: it must come out unselected and untouched.
    sim::Item& bystander = item(addTrack("U"), 20, 1, "by", true);
    reverseOver(range, t);

    SCOPED_TRACE(view());
    ASSERT_EQ(t.items.size(), c.want.size());
    for (size_t i = 0; i < c.want.size(); ++i) {
        SCOPED_TRACE("part " + std::to_string(i + 1));
        const sim::Item& p = *t.items[i];
        const Part& w = c.want[i];
        EXPECT_DOUBLE_EQ(p.position, w.pos);
        EXPECT_DOUBLE_EQ(p.end(), w.end);
        EXPECT_EQ(p.fadeIn, w.fadeIn);
        EXPECT_EQ(p.fadeOut, w.fadeOut);
        EXPECT_EQ(p.selected, w.selected);
        EXPECT_EQ(reversed(p), w.reversed);
    }
    EXPECT_FALSE(bystander.selected);
    EXPECT_FALSE(reversed(bystander));
    EXPECT_EQ(bystander.position, 20.0);

    if (range == Range::TimeSelection)
        EXPECT_THAT(commands(), ElementsAre(40289, 40717, 40061, 41051));
    else
        EXPECT_THAT(commands(), ElementsAre(41051));
    // No undo block of the action's own: the host's commands make the undo points.
    EXPECT_THAT(callsTo("Undo_BeginBlock"), IsEmpty());
    EXPECT_THAT(project().undo, IsEmpty());
    const sim::CommandRun& r = *run(41051);
    EXPECT_EQ(r.undoDepth, 0);
    size_t selected = 0;
    for (const Part& w : c.want)
        selected += w.selected;
    ASSERT_EQ(r.selectedItems.size(), selected) << "the take reverse sees the mirrored parts";
    for (const auto& snap : r.selectedItems) {
        const sim::Item* p = reinterpret_cast<const sim::Item*>(snap.item);
        EXPECT_EQ(snap.position, p->position) << "mirrored before the take reverse";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReverseRange,
                         ::testing::Combine(::testing::Values(Range::TimeSelection, Range::Razor),
                                            ::testing::ValuesIn(kRangeCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Range, RangeCase>>& info) {
                             return rangeName(std::get<0>(info.param)) + "_" +
                                    cases::name(std::get<1>(info.param).name);
                         });

// Several overlapping items of one track: every part is chosen before the first split and
// mirrored once, however the splits renumber the track's items.
class ReverseRangeKind : public OverRange, public ::testing::WithParamInterface<Range> {};

TEST_P(ReverseRangeKind, EveryPartOfATrackIsMirroredOnce) {
    const Range range = GetParam();
    sim::Track& t = addTrack("T");
    item(t, 0, 3, "a", true);     // crosses the start: part 2-3
    item(t, 2.5, 2.5, "b", true); // inside: 2.5-5
    item(t, 4, 4, "c", true);     // crosses the end: part 4-6
    reverseOver(range, t);
    SCOPED_TRACE(view());
    EXPECT_THAT(editing::edges(t),
                ElementsAre(std::pair{0.0, 2.0}, std::pair{2.0, 4.0}, std::pair{3.0, 5.5},
                            std::pair{5.0, 6.0}, std::pair{6.0, 8.0}));
    for (const auto& p : t.items)
        EXPECT_EQ(reversed(*p), p->position >= 2 && p->end() <= 6) << p->label;
}

INSTANTIATE_TEST_SUITE_P(Ranges, ReverseRangeKind,
                         ::testing::Values(Range::TimeSelection, Range::Razor),
                         [](const ::testing::TestParamInfo<Range>& info) {
                             return rangeName(info.param);
                         });

// ---- the razor case

TEST_F(Reverse, AnEnvelopeAreaReversesNoItems) {
    sim::Track& t = addTrack("T");
    sim::Item& it = item(t, 3, 1, "x");
    sim::Item& before = item(addTrack("U"), 20, 1, "before", true);
    t.setRazor(area(2, 6, kEnvelopeGuid));
    host.runAction("VX_REVERSE");
    SCOPED_TRACE(view());
    EXPECT_EQ(it.position, 3.0);
    EXPECT_FALSE(reversed(it));
    EXPECT_FALSE(reversed(before)) << "an item chosen before is not reversed by the razor case";
    EXPECT_FALSE(before.selected);
    EXPECT_THAT(callsTo("SplitMediaItem"), IsEmpty());
    EXPECT_THAT(commands(), ElementsAre(41051));
    EXPECT_THAT(run(41051)->selectedItems, IsEmpty());
}

TEST_F(Reverse, TheSameTimesOnTheMediaAndAnEnvelopeLaneMirrorOnce) {
    sim::Track& t = addTrack("T");
    sim::Item& it = item(t, 3, 1, "x");
    it.fadeIn = 0.1;
    t.setRazor(area(2, 6) + "," + area(2, 6, kEnvelopeGuid));
    host.runAction("VX_REVERSE");
    SCOPED_TRACE(view());
    EXPECT_EQ(it.position, 4.0);
    EXPECT_EQ(it.fadeOut, 0.1);
    EXPECT_EQ(it.fadeIn, 0.0);
    EXPECT_TRUE(reversed(it));
}

TEST_F(Reverse, TwoAreasOnOneTrackEachMirrorTheirOwnParts) {
    sim::Track& t = addTrack("T");
    item(t, 0, 10, "long");
    item(t, 6, 1, "short"); // inside the second area: 6-7 goes to 7-8
    sim::Track& u = addTrack("U");
    sim::Item& other = item(u, 1.5, 1, "other"); // inside the same area on the next track
    t.setRazor(area(1, 3) + "," + area(5, 9));
    u.setRazor(area(1, 3));
    host.runAction("VX_REVERSE");
    SCOPED_TRACE(view());
    std::vector<std::tuple<double, double, bool>> got;
    for (const auto& p : t.items)
        got.emplace_back(p->position, p->end(), reversed(*p));
    EXPECT_THAT(got, ElementsAre(std::tuple{0.0, 1.0, false}, std::tuple{1.0, 3.0, true},
                                 std::tuple{3.0, 5.0, false}, std::tuple{5.0, 9.0, true},
                                 std::tuple{7.0, 8.0, true}, std::tuple{9.0, 10.0, false}));
    EXPECT_EQ(other.position, 1.5);
    EXPECT_TRUE(reversed(other));
    EXPECT_EQ(callsTo("SplitMediaItem").size(), 8u) << "each overlapping item split once per edge";
}

// ---- which range wins

TEST_F(Reverse, ATimeSelectionComesBeforeRazorEditsAndRazorEditsBeforeTheSelection) {
    sim::Track& t = addTrack("T");
    sim::Item& inRazor = item(t, 10, 1, "r");        // razor area 9-13
    sim::Item& selected = item(t, 20, 1, "s", true); // with 24-25: span 20-25
    sim::Item& selected2 = item(t, 24, 1, "s2", true);
    t.setRazor(area(9, 13));

    host.runAction("VX_REVERSE");
    SCOPED_TRACE(view());
    EXPECT_THAT(commands(), ElementsAre(41051)) << "razor edits, not the selected items";
    EXPECT_EQ(inRazor.position, 11.0);
    EXPECT_EQ(selected.position, 20.0);
    EXPECT_FALSE(reversed(selected));

    clearLogs();
    setTimeSelection(10, 12.5);
    host.runAction("VX_REVERSE");
    EXPECT_THAT(commands(), ElementsAre(40289, 40717, 40061, 41051));
    EXPECT_EQ(*t.razor, area(9, 13)) << "razor edits untouched";
    EXPECT_EQ(selected2.position, 24.0);
}

// With a host whose split leaves the pieces it made unselected (or splits nothing), the
// selected items keep their whole length: one starting before the range is not moved, yet
// its fades are swapped and its take reversed.
TEST_F(Reverse, InATimeSelectionASelectedItemStartingOutsideIsNotMovedButStillSwapped) {
    host.commandEffects.erase(40061); // the host splits nothing
    sim::Track& t = addTrack("T");
    sim::Item& early = item(t, 0, 3, "early");
    sim::Item& late = item(t, 5, 3, "late");
    early.fadeIn = 0.2;
    late.fadeIn = 0.2;
    setTimeSelection(2, 6);
    host.runAction("VX_REVERSE");
    SCOPED_TRACE(view());
    EXPECT_EQ(early.position, 0.0);
    EXPECT_EQ(early.fadeOut, 0.2);
    EXPECT_TRUE(reversed(early));
    EXPECT_EQ(late.position, 0.0) << "2 + 6 - 5 - 3";
    EXPECT_EQ(late.fadeOut, 0.2);
    EXPECT_TRUE(reversed(late));
}

// An item starting exactly at the end of the range is mirrored too (both ends count): with
// a host that still selects it, it moves to the range start minus its length.
TEST_F(Reverse, InATimeSelectionAnItemStartingAtTheEndMovesBeforeTheStart) {
    host.commandEffects[40717] = [](sim::Host&, ReaProject* proj, int) {
        for (sim::Item* it : reinterpret_cast<sim::Project*>(proj)->allItems())
            it->selected = true;
    };
    host.commandEffects.erase(40061);
    sim::Item& it = item(addTrack("T"), 6, 1, "at end");
    setTimeSelection(2, 6);
    host.runAction("VX_REVERSE");
    EXPECT_EQ(it.position, 1.0) << view();
}

} // namespace
