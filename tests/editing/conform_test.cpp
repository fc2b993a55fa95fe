// CONFORM insert and remove time, through the built plug-in: over the time selection on all
// or the selected tracks, or over each track's own razor areas.
#include "case_name.hpp"
#include "editing.hpp"

#include <cstdio>
#include <gmock/gmock.h>

using ::testing::ElementsAreArray;

namespace {

using editing::area;
using editing::Editing;

// Given to area(), this makes the razor area belong to an envelope lane instead of the track. Such
// an area moves no items.
constexpr const char* kEnvelope = "{0A1B2C3D-0000-4000-8000-0123456789AB}";

struct It {
    double pos, len;
    const char* label;
    bool locked = false;
};
// The razor text is handed to the track as it stands, which lets a row spell out an odd area by
// hand, such as one ending before it starts. An empty text means none is set.
struct TrackSetup {
    std::vector<It> items{};
    std::string razor{};
    bool selected = false;
};
// Entries of want line up with tracks by index, and tracks that should stay untouched are listed
// too. An item reads "label start-end", and each split adds an apostrophe to the label of the
// right-hand part.
struct ConformCase {
    const char* name;
    const char* action;
    double ts, te; // the time selection; equal for none
    std::vector<TrackSetup> tracks;
    std::vector<std::string> want; // each track's items after, in position order
};

constexpr const char* kInsert = "VX_CONFORMinsert";
constexpr const char* kRemove = "VX_CONFORMremove";
// The selected-only actions heed track selection when there is a time selection. With razor areas
// alone, the areas decide which tracks change.
constexpr const char* kInsertSel = "VX_CONFORMinsertSELECTED";
constexpr const char* kRemoveSel = "VX_CONFORMremoveSELECTED";

// Inserting 10-12 splits b (9-11) at 10: the left part stays and b' lands at 12-13, while a moves
// from 15 to 17. Removing 10-12 cuts "across" (9-13) at both ends, drops the middle and pulls the
// last second to 10-11, hence its two apostrophes. An item starting inside the range loses its
// head: "tail" at 11-14 keeps 12-14, which ends up at 10-12. Locked items are neither moved, split
// nor deleted. An item that only touches the range's start with its end stays whole.
const ConformCase kCases[] = {
    // ---- the time selection, all tracks
    {"InsertPushesLaterItemsAndSplitsTheOneAcrossTheStart",
     kInsert,
     10,
     12,
     {{{{15, 1, "a"}, {9, 2, "b"}, {5, 3, "c"}}}, {{{11, 1, "d"}}}},
     {"c 5-8, b 9-10, b' 12-13, a 17-18", "d 13-14"}},
    {"InsertLeavesAnItemEndingAtTheStartAndMovesOneStartingThere",
     kInsert,
     10,
     12,
     {{{{8, 2, "before"}, {10, 1, "at"}}}},
     {"before 8-10, at 12-13"}},
    {"RemoveDeletesInsideSplitsAcrossAndPullsLater",
     kRemove,
     10,
     12,
     {{{{8, 2, "endsAtStart"}, {10.5, 1, "inside"}, {12, 1, "startsAtEnd"}}},
      {{{9, 4, "across"}, {15, 1, "later"}}}},
     {"endsAtStart 8-10, startsAtEnd 10-11", "across 9-10, across'' 10-11, later 13-14"}},
    {"RemoveTrimsAnItemStartingInsideAndEndingAfter",
     kRemove,
     10,
     12,
     {{{{11, 3, "tail"}, {10, 2, "exact"}}}},
     {"tail' 10-12"}},
    {"LockedItemsStayInBothDirections",
     kInsert,
     10,
     12,
     {{{{15, 1, "locked", true}, {13, 1, "free"}, {9, 2, "lockedAcross", true}}}},
     {"lockedAcross 9-11, free 15-16, locked 15-16"}},
    {"LockedItemsStayWhenRemoving",
     kRemove,
     10,
     12,
     {{{{15, 1, "locked", true},
        {13, 1, "free"},
        {9, 2, "lockedAcross", true},
        {10.5, 1, "lockedInside", true}}}},
     {"lockedAcross 9-11, lockedInside 10.5-11.5, free 11-12, locked 15-16"}},
    {"AtTimeZeroInsert", kInsert, 0, 2, {{{{0, 1, "first"}, {3, 1, "b"}}}}, {"first 2-3, b 5-6"}},
    {"AtTimeZeroRemove",
     kRemove,
     0,
     2,
     {{{{0, 1, "first"}, {1, 2, "b"}, {4, 1, "c"}}}},
     {"b' 0-1, c 2-3"}},
    {"NoItems", kInsert, 1, 2, {{}, {}}, {"", ""}},
    {"NoTracks", kRemove, 1, 2, {}, {}},
    // ---- selected tracks
    {"SelectedOnlyActsOnTheSelectedTracks",
     kInsertSel,
     10,
     12,
     {{{{15, 1, "a"}}}, {{{15, 1, "b"}}, "", true}},
     {"a 15-16", "b 17-18"}},
    {"SelectedOnlyRemove",
     kRemoveSel,
     10,
     12,
     {{{{15, 1, "a"}}, "", true}, {{{15, 1, "b"}}}},
     {"a 13-14", "b 15-16"}},
    {"SelectedOnlyWithNoSelectedTracksChangesNothing",
     kRemoveSel,
     10,
     12,
     {{{{15, 1, "a"}}}, {{{11, 1, "b"}}}},
     {"a 15-16", "b 11-12"}},
    {"TheTimeSelectionWinsOverRazorEdits",
     kInsert,
     10,
     12,
     {{{{15, 1, "a"}}, area(1, 5)}},
     {"a 17-18"}},
    // ---- razor areas, each on its own track
    {"RazorAreaOnOneTrackInserts",
     kInsert,
     0,
     0,
     {{{{5, 1, "a"}}}, {{{3, 2, "x"}, {7, 1, "y"}}, area(4, 6)}},
     {"a 5-6", "x 3-4, x' 6-7, y 9-10"}},
    {"RazorAreaOnOneTrackRemoves",
     kRemove,
     0,
     0,
     {{{{5, 1, "a"}}}, {{{3, 2, "x"}, {7, 1, "y"}}, area(4, 6)}},
     {"a 5-6", "x 3-4, y 5-6"}},
    {"RazorIgnoresTheSelectedOnlyFlag",
     kRemoveSel,
     0,
     0,
     {{{{5, 1, "a"}}, "", true}, {{{3, 2, "x"}, {7, 1, "y"}}, area(4, 6)}},
     {"a 5-6", "x 3-4, y 5-6"}},
    {"AZeroLengthTimeSelectionIsNone",
     kRemove,
     5,
     5,
     {{{{3, 2, "x"}, {7, 1, "y"}}, area(4, 6)}},
     {"x 3-4, y 5-6"}},
    {"RazorAreasOnSeveralTracks",
     kRemove,
     0,
     0,
     {{{{1, 1, "a"}, {4, 1, "b"}}, area(2, 3)}, {{{4, 1, "c"}}}, {{{4, 1, "d"}}, area(0, 1)}},
     {"a 1-2, b 3-4", "c 4-5", "d 3-4"}},
    // A drag over the media lane and an envelope lane stores both; the time goes once.
    {"AnEnvelopeLaneAreaBesideTheTrackAreaCountsOnce",
     kRemove,
     0,
     0,
     {{{{3, 2, "x"}, {7, 1, "y"}}, area(4, 6) + "," + area(4, 6, kEnvelope)}},
     {"x 3-4, y 5-6"}},
    {"AnEnvelopeLaneAreaAloneMovesNothing",
     kInsert,
     0,
     0,
     {{{{3, 2, "x"}, {7, 1, "y"}}, area(4, 6, kEnvelope)}},
     {"x 3-5, y 7-8"}},
    // Several areas on one track, written earliest first, act latest first.
    {"TwoAreasOnOneTrackRemoveExactlyTheirMaterial",
     kRemove,
     0,
     0,
     {{{{0.5, 1, "a"}, {3, 1, "b"}, {5.5, 1, "c"}, {8, 1, "d"}}, area(1, 2) + "," + area(5, 6)}},
     {"a 0.5-1, b 2-3, c' 4-4.5, d 6-7"}},
    {"TwoAreasOnOneTrackInsertBeforeTheirMaterial",
     kInsert,
     0,
     0,
     {{{{0.5, 1, "a"}, {3, 1, "b"}, {5.5, 1, "c"}, {8, 1, "d"}}, area(5, 6) + "," + area(1, 2)}},
     {"a 0.5-1, a' 2-2.5, b 4-5, c 7.5-8.5, d 10-11"}},
    {"AnAreaEndingBeforeItStartsIsSkipped",
     kInsert,
     0,
     0,
     {{{{3, 2, "x"}, {7, 1, "y"}}, "6 4 \"\" 0 1"}},
     {"x 3-5, y 7-8"}},
    {"NoTimeSelectionAndNoRazorEditsChangeNothing", kRemove, 0, 0, {{{{3, 2, "x"}}}}, {"x 3-5"}},
};

// Ten significant digits print 12.0 as "12" and hide tiny rounding errors, so the expected texts
// stay readable. Exact equality is tested separately in ConformEdges.
std::string fmt(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

// The items are taken in stored order without sorting, so a track that the action left out of
// order fails the comparison as well.
std::string itemsOf(const sim::Track& t) {
    std::string out;
    for (const auto& it : t.items)
        out +=
            (out.empty() ? "" : ", ") + it->label + " " + fmt(it->position) + "-" + fmt(it->end());
    return out;
}

class Conform : public Editing, public ::testing::WithParamInterface<ConformCase> {};

TEST_P(Conform, ChangesTheItems) {
    const ConformCase& c = GetParam();
    std::vector<sim::Track*> tracks;
    for (const TrackSetup& s : c.tracks) {
        sim::Track& t = addTrack();
        for (const It& i : s.items)
            t.addItem(i.pos, i.len, i.label).lock = i.locked ? 1 : 0;
        if (!s.razor.empty()) t.setRazor(s.razor);
        t.selected = s.selected;
        tracks.push_back(&t);
    }
    project().timeSelection = {c.ts, c.te};
    // Rows may list items in any order, such as 15, 9, 5. They are sorted here so that the action
    // starts from a track in position order.
    project().sortItems();
    // The state is rendered before the action runs, so a failure message can show both sides.
    const std::string before = view();
    host.runAction(c.action);
    std::vector<std::string> got;
    for (auto* t : tracks)
        got.push_back(itemsOf(*t));
    EXPECT_THAT(got, ElementsAreArray(c.want)) << before << view();
    // One undo point is expected even where nothing changes, as with no tracks or no range. The
    // check must be fatal because undo[0] is read next.
    ASSERT_EQ(project().undo.size(), 1u) << "one undo point";
    const bool insert = std::string(c.action).find("insert") != std::string::npos;
    EXPECT_EQ(project().undo[0].name, insert ? "CONFORM Insert Time" : "CONFORM Remove Time");
    // In REAPER's undo calls, -1 stands for every kind of project state.
    EXPECT_EQ(project().undo[0].flags, -1);
    // Only items move: the time selection and the razor texts stay as they were.
    EXPECT_EQ(project().timeSelection.start, c.ts);
    EXPECT_EQ(project().timeSelection.end, c.te);
    for (size_t i = 0; i < tracks.size(); ++i)
        EXPECT_EQ(*tracks[i]->razor, c.tracks[i].razor);
}

// Each row runs as its own test with a fresh fixture, which is what lets the test expect exactly
// one undo point.
INSTANTIATE_TEST_SUITE_P(Cases, Conform, ::testing::ValuesIn(kCases), cases::ByName());

class ConformEdges : public Editing {};

TEST_F(ConformEdges, PartsMeetExactlyAtAwkwardEdges) {
    // 0.1 and 0.3 have no exact binary form: the part after the range must start exactly
    // where the part before it ends, and a moved item exactly where a split part lands.
    sim::Track& t = addTrack();
    t.addItem(0, 1, "a");
    project().timeSelection = {0.1, 0.3};
    host.runAction(kRemove);
    ASSERT_EQ(t.items.size(), 2u) << view();
    // These comparisons are exact on purpose. Working out an edge twice by different sums can
    // leave it one rounding step off, and even that would be a gap or an overlap between the
    // parts.
    EXPECT_EQ(t.items[1]->position, t.items[0]->end());
    EXPECT_EQ(t.items[1]->position, 0.1);

    sim::Track& u = addTrack();
    u.addItem(0, 0.1, "before");
    u.addItem(0.1, 1, "at");
    sim::Track& w = addTrack();
    w.addItem(0, 1, "across");
    project().sortItems();
    host.runAction(kInsert);
    // "at" is moved whole and "across" is split at 0.1, two different paths that must both arrive
    // at exactly 0.3.
    EXPECT_EQ(u.items[1]->position, 0.3) << view();
    EXPECT_EQ(w.items[1]->position, 0.3);
    EXPECT_EQ(u.items[0]->end(), 0.1) << "untouched";
}

// The 99 items starting at 101 to 199 vanish, and those at 100 and 200 each keep a half: 3000 - 99
// = 2901. The two halves then meet at 100.5.
TEST_F(ConformEdges, ALongTrackLosesAndDuplicatesNothing) {
    // 3,000 touching one-second items: removing 100.5-200.5 leaves 2,901 touching items;
    // inserting the same time afterwards opens exactly one 100 s gap.
    sim::Track& t = addTrack();
    for (int i = 0; i < 3000; ++i)
        t.addItem(i, 1, std::to_string(i));
    project().timeSelection = {100.5, 200.5};
    host.runAction(kRemove);
    ASSERT_EQ(t.items.size(), 2901u);
    EXPECT_EQ(t.items.front()->position, 0.0);
    int gaps = 0;
    // Comparing with != is sound here because all edges are multiples of 0.5, which doubles hold
    // exactly.
    for (size_t i = 1; i < t.items.size(); ++i)
        gaps += t.items[i]->position != t.items[i - 1]->end();
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(t.items.back()->end(), 2900.0);

    // The first action left the time selection at 100.5-200.5, so this insert opens the same range
    // again.
    host.runAction(kInsert);
    ASSERT_EQ(t.items.size(), 2901u) << "the pieces already meet at 100.5: no split";
    std::vector<double> jumps;
    for (size_t i = 1; i < t.items.size(); ++i)
        if (t.items[i]->position != t.items[i - 1]->end())
            jumps.push_back(t.items[i]->position - t.items[i - 1]->end());
    // One jump of exactly 100 s shows that everything after 100.5 moved by the same amount and
    // nothing before it moved.
    EXPECT_THAT(jumps, ElementsAreArray({100.0}));
    EXPECT_EQ(t.items.back()->end(), 3000.0);
    EXPECT_EQ(project().undo.size(), 2u);
}

// Tracks 0, 3, 6 and so on are selected. The selected-only insert of 1-3 takes their item from 5
// to 7 and leaves the others at 5.
TEST_F(ConformEdges, EveryTrackOfAManyTrackProject) {
    std::vector<sim::Track*> tracks;
    for (int i = 0; i < 300; ++i) {
        tracks.push_back(&addTrack());
        tracks.back()->addItem(5, 1, "a");
        tracks.back()->selected = i % 3 == 0;
    }
    project().timeSelection = {1, 3};
    host.runAction(kInsertSel);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(tracks[i]->items[0]->position, i % 3 == 0 ? 7.0 : 5.0) << i;
    // The remove covers all tracks over the same two seconds, so selected ones return to 5 and the
    // rest drop to 3.
    host.runAction(kRemove);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(tracks[i]->items[0]->position, i % 3 == 0 ? 5.0 : 3.0) << i;
}

} // namespace
