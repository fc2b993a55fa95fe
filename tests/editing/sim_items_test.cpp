// The simulated host's item splits, stretch markers, clipboard and item commands, called as
// the plug-in calls them.
#include "project.hpp"
#include "reaper/api.hpp"
#include "sim_test.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <utility>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {

// Expands to a call through the host's table and needs a member called host in scope. A name must
// match its entry in reaper::fn, because the type for the cast is taken from there.
#define HOST(name) reinterpret_cast<reaper::fn::name>(host.impls.at(#name))

// Each test builds tracks and items on the model, calls a host function or runs a command by
// number, and compares positions, selection and markers. References to items stay usable after a
// split because the track holds its items by pointer, and the left part remains the original
// object.
class SimItems : public sim::SimTest {
  protected:
    sim::Project& p() {
        return host.project();
    }
    // Pairs of start and length, not start and end, in the order the track holds the items.
    std::vector<std::pair<double, double>> spans(const sim::Track& t) {
        std::vector<std::pair<double, double>> out;
        for (const auto& it : t.items)
            out.emplace_back(it->position, it->length);
        return out;
    }
    void command(int n) {
        HOST(Main_OnCommand)(n, 0);
    }
    // Positions only, counted from the start of the item; the source positions are checked
    // separately where they matter.
    std::vector<double> markers(const sim::Take& t) {
        std::vector<double> out;
        for (const auto& m : t.stretchMarkers)
            out.push_back(m.pos);
        return out;
    }
};

TEST_F(SimItems, SplitPutsTheRightPartInPositionOrder) {
    sim::Track& t = p().addTrack();
    sim::Item& big = t.addItem(0, 10);
    sim::Item& small = t.addItem(1, 3);
    // The right part starts at 5 and the small item at 1, so its place is index 2. Putting it
    // straight after the item it was split from would give index 1 and break the position order
    // that lookups by index rely on.
    MediaItem* right = HOST(SplitMediaItem)(big.handle(), 5);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(t.items[0].get(), &big);
    EXPECT_EQ(t.items[1].get(), &small);
    EXPECT_EQ(t.items[2]->handle(), right) << "after the item starting at 1, not before it";
    EXPECT_EQ(HOST(GetTrackMediaItem)(t.handle(), 2), right);
    EXPECT_EQ(HOST(CountTrackMediaItems)(t.handle()), 3);
}

TEST_F(SimItems, SplitDividesTheStretchMarkers) {
    sim::Track& t = p().addTrack();
    sim::Item& it = t.addItem(1, 4);
    sim::Take& take = it.addTake();
    take.stretchMarkers = {{0.5, 0.5}, {2, 2}, {3.5, 3.5}};
    MediaItem* right = HOST(SplitMediaItem)(it.handle(), 3); // 2 s into the item
    ASSERT_NE(right, nullptr);
    // The marker exactly on the split point stays with the left part. The one at 3.5 goes to the
    // right part and is counted from its new start: 3.5 - 2 = 1.5.
    EXPECT_THAT(markers(take), ElementsAre(0.5, 2));
    EXPECT_THAT(markers(*t.items[1]->active()), ElementsAre(1.5));
}

// Index -1 adds a marker; any other index moves an existing one. The result is the marker's index
// after sorting, so adding 1 after 2 returns 0 and pushes the earlier marker up. Indexes kept from
// before a call can therefore be stale.
TEST_F(SimItems, StretchMarkersAddInPositionOrder) {
    sim::Track& t = p().addTrack();
    sim::Item& it = t.addItem(0, 4);
    sim::Take& take = it.addTake();
    auto set = HOST(SetTakeStretchMarker);
    const int count = p().changeCount;
    EXPECT_EQ(set(take.handle(), -1, 2, nullptr), 0);
    EXPECT_EQ(set(take.handle(), -1, 1, nullptr), 0);
    const double src = 3.5;
    EXPECT_EQ(set(take.handle(), -1, 3, &src), 2);
    EXPECT_THAT(markers(take), ElementsAre(1, 2, 3));
    EXPECT_EQ(take.stretchMarkers[0].srcPos, 1.0) << "no source position: its own";
    EXPECT_EQ(take.stretchMarkers[2].srcPos, 3.5);
    EXPECT_EQ(set(take.handle(), 5, 1, nullptr), -1) << "no such marker";
    // Marker 0 moves from 1 to 2.5, past the one at 2, so its index becomes 1.
    EXPECT_EQ(set(take.handle(), 0, 2.5, nullptr), 1) << "an existing one moves";
    EXPECT_THAT(markers(take), ElementsAre(2, 2.5, 3));
    EXPECT_EQ(HOST(GetTakeNumStretchMarkers)(take.handle()), 3);
    EXPECT_GT(p().changeCount, count);
    EXPECT_THAT(host.failures, IsEmpty());

    set(take.handle(), -1, std::numeric_limits<double>::infinity(), nullptr);
    // A position that is not finite is recorded as a failure and adds no marker. The list is then
    // emptied, as this failure was expected.
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_THAT(host.failures[0], HasSubstr("not finite"));
    host.failures.clear();
    EXPECT_EQ(take.stretchMarkers.size(), 3u);
}

TEST_F(SimItems, SplitAtTimeSelectionSelectsTheMiddleParts) {
    sim::Track& t = p().addTrack();
    sim::Item& covering = t.addItem(0, 10);
    sim::Item& unselected = t.addItem(12, 4);
    sim::Track& u = p().addTrack();
    sim::Item& crossing = u.addItem(4, 6);
    covering.selected = crossing.selected = true;
    command(40061); // no time selection: nothing
    EXPECT_EQ(t.items.size(), 2u);
    p().timeSelection = {2, 5};
    command(40061);
    // The item from 0 to 10 holds both edges of the selection and falls into three. The one from 4
    // to 10 starts inside it, so it is cut only at 5, and its first part counts as the middle.
    EXPECT_THAT(spans(t), ElementsAre(Pair(0, 2), Pair(2, 3), Pair(5, 5), Pair(12, 4)));
    EXPECT_THAT(spans(u), ElementsAre(Pair(4, 1), Pair(5, 5)));
    std::vector<bool> sel;
    for (sim::Track* tr : {&t, &u})
        for (const auto& it : tr->items)
            sel.push_back(it->selected);
    // Four items of the first track, then two of the second: only the parts between 2 and 5 remain
    // selected.
    EXPECT_THAT(sel, ElementsAre(false, true, false, false, true, false));
    EXPECT_FALSE(unselected.selected);
}

TEST_F(SimItems, SplitAtTheCursorKeepsTheRightPartsSelected) {
    sim::Track& t = p().addTrack();
    sim::Item& a = t.addItem(0, 4);
    sim::Item& b = t.addItem(6, 2);
    sim::Item& c = t.addItem(3.5, 3); // holds the cursor but is not selected
    a.selected = b.selected = true;
    p().cursor = 3;
    command(40759);
    // The checks below go by index, so the new right part must first be at its place in position
    // order.
    p().sortItems();
    EXPECT_THAT(spans(t), ElementsAre(Pair(0, 3), Pair(3, 1), Pair(3.5, 3), Pair(6, 2)));
    EXPECT_FALSE(a.selected);
    EXPECT_TRUE(t.items[1]->selected);
    EXPECT_TRUE(b.selected) << "not split, left as it was";
    EXPECT_FALSE(c.selected);
}

// One item is split into three parts and healed back into one, next to an item that touches the
// end at 6 and shares the source but does not continue it. Touching and sharing a source are not
// enough to be joined.
TEST_F(SimItems, HealJoinsOnlyPartsThatPlayOn) {
    sim::Track& t = p().addTrack();
    sim::Source src;
    sim::Item& it = t.addItem(0, 6);
    // This marker lies in the third part, so it is recounted from each new start when split and
    // must come back at exactly 5 when healed.
    it.addTake("A", &src).stretchMarkers = {{5, 5}};
    it.fadeOut = 0.3;
    ASSERT_NE(sim::splitItem(it, 2), nullptr);
    // Index 1 is the right part of the first split, from 2 to 6, so this cuts at 4.
    ASSERT_NE(sim::splitItem(*t.items[1], 4), nullptr); // three parts of one take
    sim::Item& other = t.addItem(6, 1);
    other.addTake("B", &src); // plays another part of the source
    for (const auto& i : t.items)
        i->selected = true;
    command(40116);
    EXPECT_THAT(spans(t), ElementsAre(Pair(0, 6), Pair(6, 1)));
    // The original left part survives the join, so the reference still holds. Its end is now that
    // of the last part, and the fade-out has to be there again.
    EXPECT_EQ(it.fadeOut, 0.3);
    EXPECT_THAT(markers(*it.active()), ElementsAre(5));
}

TEST_F(SimItems, HealLeavesUnselectedPartsApart) {
    sim::Track& t = p().addTrack();
    sim::Item& it = t.addItem(0, 4);
    it.addTake();
    ASSERT_NE(sim::splitItem(it, 2), nullptr);
    // Selection is set after the split, so the left part alone has it; a join needs both parts
    // selected.
    it.selected = true;
    command(40116);
    EXPECT_EQ(t.items.size(), 2u);
}

TEST_F(SimItems, MarkerCommandsActOnSelectedItemsThatHoldThePosition) {
    sim::Track& t = p().addTrack();
    sim::Item& a = t.addItem(0, 4);
    sim::Item& b = t.addItem(5, 2);
    sim::Item& unselected = t.addItem(1, 1);
    for (sim::Item* i : {&a, &b, &unselected})
        i->addTake();
    a.selected = b.selected = true;
    p().cursor = 4; // a's end counts
    command(41842);
    EXPECT_THAT(markers(*a.active()), ElementsAre(4));
    EXPECT_THAT(markers(*b.active()), IsEmpty());
    p().timeSelection = {3, 6};
    // A marker goes to each end of the time selection that an item holds. The item from 0 to 4
    // holds 3 but not 6; the one from 5 to 7 holds 6, which is 1 from its own start.
    command(41843);
    EXPECT_THAT(markers(*a.active()), ElementsAre(3, 4));
    EXPECT_THAT(markers(*b.active()), ElementsAre(1));
    EXPECT_THAT(markers(*unselected.active()), IsEmpty());
    command(41844);
    EXPECT_THAT(a.active()->stretchMarkers, IsEmpty());
    EXPECT_THAT(b.active()->stretchMarkers, IsEmpty());
}

// Clipboard entries are copied in directly, with a track offset and a time offset, so the paste is
// tested without a cut or copy before it. The source items belong to no track.
TEST_F(SimItems, PasteLaysTheClipboardAtTheCursorFromTheFirstSelectedTrack) {
    sim::Track& a = p().addTrack("A");
    sim::Track& b = p().addTrack("B");
    sim::Track& c = p().addTrack("C");
    sim::Item& old = a.addItem(0, 1);
    old.selected = true;
    sim::Item one;
    one.length = 2;
    one.label = "one";
    one.fadeIn = 0.25;
    sim::Item two;
    two.length = 1;
    two.label = "two";
    command(42398); // empty clipboard: nothing
    EXPECT_EQ(a.items.size() + b.items.size() + c.items.size(), 1u);
    host.model->clipboard.copy(one, 0, 0);
    host.model->clipboard.copy(two, 1, 1.5);
    host.model->clipboard.copy(two, 2, 0); // beyond the last track: dropped
    // The selected track decides where the paste begins; the selected item on the first track does
    // not.
    b.selected = true;
    p().cursor = 4;
    command(42398);
    ASSERT_EQ(b.items.size(), 1u);
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(b.items[0]->label, "one");
    EXPECT_EQ(b.items[0]->position, 4.0);
    EXPECT_EQ(b.items[0]->fadeIn, 0.25);
    EXPECT_EQ(c.items[0]->position, 5.5);
    EXPECT_TRUE(b.items[0]->selected);
    EXPECT_TRUE(c.items[0]->selected);
    // The pasted items replace the earlier selection.
    EXPECT_FALSE(old.selected);
    // The first item ends at 4 + 2 = 6 and the second at 5.5 + 1 = 6.5; the later end counts,
    // whatever the order of the entries.
    EXPECT_EQ(p().cursor, 6.5) << "the cursor moves to the end of what was pasted";
    EXPECT_EQ(HOST(GetMediaItemInfo_Value)(c.items[0]->handle(), "D_LENGTH"), 1.0);
}

} // namespace
