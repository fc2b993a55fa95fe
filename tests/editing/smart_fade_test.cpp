// Smart fade through the built plug-in.
#include "case_name.hpp"
#include "editing.hpp"

#include <gmock/gmock.h>

namespace {

using editing::Editing;

// A case needs to give only position and length: the item is then selected, has no manual fades,
// and its automatic fades are -1, meaning none.
struct ItemShape {
    double pos, len;
    bool selected = true;
    double fadeIn = 0, fadeOut = 0, fadeInAuto = -1, fadeOutAuto = -1;
};
// The automatic lengths default to -1 like those of ItemShape, so a case names them only where it
// sets them.
struct Want {
    double fadeIn, fadeOut;
    double fadeInAuto = -1, fadeOutAuto = -1;
};

struct FadeCase {
    const char* name;
    // F is stored as deffadelen, the default fade, and X as defsplitxfadelen, the crossfade
    // length; adjust is the option that lets existing fades be replaced.
    double F, X;
    bool adjust;
    std::vector<ItemShape> items; // one track
    std::vector<Want> want;
};

// A fade is capped at half the item: 0.05 s allows 0.025, not 0.042. An overlap sets both facing
// fades, so 0-2 and 1.7-3.7 give 0.3 each. A gap no longer than X gives X to the first item's
// fade-out only: 0.005 against 0.01 gives 0.01, and the second item's fade-in stays 0.042. The
// boundary cases use 0.0078125 and 0.015625 because binary doubles hold them exactly, so the gap
// really equals X or exceeds it.
const FadeCase kCases[] = {
    {"ShortItemGetsHalfItsLength", 0.042, 0.042, false, {{1, 0.05}}, {{0.025, 0.025}}},
    {"LoneItemGetsTheDefault", 0.042, 0.042, false, {{1, 2}}, {{0.042, 0.042}}},
    {"OverlapBecomesTheCrossfade",
     0.042,
     0.042,
     false,
     {{0, 2}, {1.7, 2}},
     {{0.042, 0.3}, {0.3, 0.042}}},
    {"SmallGapGetsTheCrossfadeLengthOnTheFirstItemOnly",
     0.042,
     0.01,
     false,
     {{0, 1}, {1.005, 1}},
     {{0.042, 0.01}, {0.042, 0.042}}},
    {"GapEqualToTheCrossfadeLength",
     0.042,
     0.0078125,
     false,
     {{0, 1}, {1.0078125, 1}},
     {{0.042, 0.0078125}, {0.042, 0.042}}},
    {"GapJustOverTheCrossfadeLength",
     0.042,
     0.0078125,
     false,
     {{0, 1}, {1.015625, 1}},
     {{0.042, 0.042}, {0.042, 0.042}}},
    {"LargeGapGetsTheDefault",
     0.042,
     0.01,
     false,
     {{0, 1}, {2, 1}},
     {{0.042, 0.042}, {0.042, 0.042}}},
    {"TouchingItemsGetTheCrossfadeLength",
     0.05,
     0.02,
     false,
     {{0, 1}, {1, 1}},
     {{0.05, 0.02}, {0.05, 0.05}}},
    {"UnselectedItemInBetweenIsNoNeighbour",
     0.042,
     0.042,
     false,
     {{0, 2}, {1.85, 0.1, false}, {1.9, 2}},
     {{0.042, 0.1}, {0, 0}, {0.1, 0.042}}},
    {"ManualFadeKeptWithTheOptionOff",
     0.042,
     0.042,
     false,
     {{1, 2, true, 0.5, 0.25}},
     {{0.5, 0.25}}},
    {"ManualFadeReplacedWithTheOptionOn",
     0.042,
     0.042,
     true,
     {{1, 2, true, 0.5, 0.25}},
     {{0.042, 0.042}}},
    {"AutomaticFadeBecomesManual",
     0.042,
     0.042,
     false,
     {{1, 2, true, 0, 0, 0.2, 0.3}},
     {{0.2, 0.3, 0, 0}}},
    {"AutomaticFadeBecomesManualThenAdjusted",
     0.042,
     0.042,
     true,
     {{1, 2, true, 0, 0, 0.2, 0.3}},
     {{0.042, 0.042, 0, 0}}},
    // An automatic length of -1 means none (REAPER's value for "no automatic fade"): it does
    // not wipe a manual fade and does not count as a fade.
    {"NoAutomaticFadeKeepsTheManualOne",
     0.042,
     0.042,
     false,
     {{1, 2, true, 0.5, 0, -1, -1}},
     {{0.5, 0.042, -1, -1}}},
    {"ZeroAutomaticFadeIsNoFade",
     0.042,
     0.042,
     false,
     {{1, 2, true, 0, 0, 0, 0}},
     {{0.042, 0.042, 0, 0}}},
    {"ShortItemCrossfadeDefaultIsHalfItsLength",
     0.042,
     0.5,
     false,
     {{0, 0.6}, {0.65, 2}},
     {{0.042, 0.3}, {0.042, 0.042}}},
};

class SmartFade : public Editing, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(SmartFade, SetsTheFades) {
    const FadeCase& c = GetParam();
    host.model->configVars["deffadelen"] = c.F;
    host.model->configVars["defsplitxfadelen"] = c.X;
    // Set for every case, also when false, so the result never depends on the option's starting
    // state.
    setOption("VX_SMARTFADEADJUST", c.adjust);
    sim::Track& t = addTrack("T");
    for (const ItemShape& s : c.items) {
        sim::Item& it = t.addItem(s.pos, s.len);
        it.selected = s.selected;
        it.fadeIn = s.fadeIn;
        it.fadeOut = s.fadeOut;
        it.fadeInAuto = s.fadeInAuto;
        it.fadeOutAuto = s.fadeOutAuto;
    }
    host.runAction("VX_SMARTFADE");
    // Results are matched with the case by index, so a changed item count must stop the test here.
    ASSERT_EQ(t.items.size(), c.want.size());
    for (size_t i = 0; i < c.want.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1) + view());
        const sim::Item& it = *t.items[i];
        // The fades need a tolerance since an overlap is a difference of doubles: 2 - 1.7 is not
        // exactly 0.3. The automatic lengths, positions and lengths are compared exactly.
        EXPECT_NEAR(it.fadeIn, c.want[i].fadeIn, 1e-12);
        EXPECT_NEAR(it.fadeOut, c.want[i].fadeOut, 1e-12);
        EXPECT_EQ(it.fadeInAuto, c.want[i].fadeInAuto);
        EXPECT_EQ(it.fadeOutAuto, c.want[i].fadeOutAuto);
        EXPECT_EQ(it.position, c.items[i].pos) << "positions never change";
        EXPECT_EQ(it.length, c.items[i].len);
    }
    // One undo point for the whole run, however many items the case has.
    ASSERT_EQ(project().undo.size(), 1u);
    EXPECT_EQ(project().undo[0].name, "Smart Fade");
    EXPECT_EQ(project().undo[0].flags, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmartFade, ::testing::ValuesIn(kCases), cases::ByName());

class SmartFadeTracks : public Editing {
  protected:
    // Adds a selected item one second long, so the position alone decides whether two of them
    // overlap, touch or stand apart.
    sim::Item& selected(sim::Track& t, double pos) {
        sim::Item& it = t.addItem(pos, 1);
        it.selected = true;
        return it;
    }
};

TEST_F(SmartFadeTracks, OnlySelectedTracksWhenThereAreAny) {
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    sim::Item& onA = selected(a, 0);
    sim::Item& onB = selected(b, 0);
    // Both items are selected, but only b is a selected track, so the item on a must keep its fade
    // of 0. After the deselection below, the same action reaches it.
    b.selected = true;
    host.runAction("VX_SMARTFADE");
    EXPECT_EQ(onA.fadeIn, 0.0) << view();
    EXPECT_EQ(onB.fadeIn, 0.01);
    b.selected = false;
    host.runAction("VX_SMARTFADE");
    EXPECT_EQ(onA.fadeIn, 0.01) << "all tracks without a track selection";
}

TEST_F(SmartFadeTracks, MissingConfigVariablesFallBackTo42ms) {
    // Removes both lengths. The result of 0.042 then differs from the 0.01 the test above gets
    // with the variables in place, so the fallback shows.
    host.model->configVars.clear();
    sim::Item& it = selected(addTrack(), 0);
    host.runAction("VX_SMARTFADE");
    EXPECT_EQ(it.fadeIn, 0.042);
    EXPECT_EQ(it.fadeOut, 0.042);
}

TEST_F(SmartFadeTracks, ConfigLengthsAreReadOnlyWhenTheyAreDoubles) {
    // Two touching items: F shows in the fade-ins and the last fade-out, X in the first
    // fade-out. A variable of any other size is not read through the pointer: 42 ms instead.
    enum Type { Double, Int, Float, LongDouble };
    // wantF and wantX are 0.042 wherever the matching variable is not a double, and the stored
    // value otherwise. Mixed cases show that each variable is judged on its own.
    struct {
        const char* name;
        Type fadeType, crossfadeType;
        double wantF, wantX;
    } cases[] = {
        {"BothDoubles", Double, Double, 0.05, 0.02},
        {"FadeLengthAnInt", Int, Double, 0.042, 0.02},
        {"CrossfadeLengthAFloat", Double, Float, 0.05, 0.042},
        {"BothLongerThanADouble", LongDouble, LongDouble, 0.042, 0.042},
    };
    // Stores a variable in the type asked for. The int is a fixed 25 and ignores v; the other
    // types hold v.
    auto hold = [&](const char* name, Type type, double v) {
        switch (type) {
        case Double:
            host.model->configVars[name] = v;
            break;
        case Int:
            host.model->setConfigVarOf<int>(name, 25);
            break;
        case Float:
            host.model->setConfigVarOf<float>(name, static_cast<float>(v));
            break;
        case LongDouble:
            host.model->setConfigVarOf<long double>(name, v);
            break;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own host, or the tracks and variables of the last one would still be
        // there. It must come before hold and addTrack, which work on the current host.
        freshHost();
        hold("deffadelen", c.fadeType, 0.05);
        hold("defsplitxfadelen", c.crossfadeType, 0.02);
        sim::Track& t = addTrack();
        sim::Item& a = selected(t, 0);
        // The items run 0-1 and 1-2, so the gap is 0 and a's fade-out takes X; b's fade-in keeps
        // F.
        sim::Item& b = selected(t, 1);
        host.runAction("VX_SMARTFADE");
        EXPECT_EQ(a.fadeIn, c.wantF);
        EXPECT_EQ(a.fadeOut, c.wantX);
        EXPECT_EQ(b.fadeIn, c.wantF);
        EXPECT_EQ(b.fadeOut, c.wantF);
    }
}

TEST_F(SmartFadeTracks, NoSelectionMakesAnEmptyUndoPoint) {
    addTrack().addItem(0, 1);
    host.runAction("VX_SMARTFADE");
    ASSERT_EQ(project().undo.size(), 1u);
    EXPECT_EQ(project().undo[0].name, "Smart Fade");
    // The point is made even so, but nothing may change between its begin and end.
    EXPECT_EQ(project().undo[0].changesInside, 0);
}

TEST_F(SmartFadeTracks, EverySelectedItemOfALongTrack) {
    // 5,000 selected items overlapping their neighbours by 0.25 s: every inner edge is a
    // crossfade, so an item left out or a neighbour lost shows as a default fade.
    host.model->configVars["deffadelen"] = 0.05;
    sim::Track& t = addTrack();
    const int n = 5000;
    // Item i runs from i to i + 1.25 and the next starts at i + 1. These numbers and the overlap
    // of 0.25 are exact in binary, so the fades can be compared without a tolerance.
    for (int i = 0; i < n; ++i)
        t.addItem(i * 1.0, 1.25).selected = true;
    host.runAction("VX_SMARTFADE");
    ASSERT_EQ(t.items.size(), static_cast<size_t>(n));
    int wrong = 0;
    for (int i = 0; i < n; ++i) {
        const sim::Item& it = *t.items[i];
        // The first fade-in and the last fade-out have no neighbour and get the default of 0.05.
        const double in = i == 0 ? 0.05 : 0.25;
        const double out = i == n - 1 ? 0.05 : 0.25;
        if (it.fadeIn != in || it.fadeOut != out) {
            // Only the first five wrong items are reported one by one, while the count takes in
            // all of them.
            if (++wrong <= 5)
                ADD_FAILURE() << "item " << i << ": fades " << it.fadeIn << " / " << it.fadeOut;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(project().undo.size(), 1u);
}

TEST_F(SmartFadeTracks, CentreAndTrimOptionsChangeNothing) {
    // Adds a new track with items at 0-1 and 0.9-1.9, both selected, so each run has an overlap of
    // 0.1 and two outer edges to set.
    auto build = [&] {
        sim::Track& t = addTrack();
        selected(t, 0);
        selected(t, 0.9);
        return &t;
    };
    sim::Track* off = build();
    // The time selection and the razor edit both cut across the items, giving a centring or
    // trimming something to act on.
    project().timeSelection = {0.5, 1.5};
    off->setRazor("0.5 1.5 \"\" 0 1");
    host.runAction("VX_SMARTFADE");
    for (const char* id : {"VX_SMARTFADEPRESPLICE", "VX_SMARTFADETRIM"})
        setOption(id, true);
    sim::Track* on = build();
    // Limits the second run to the new track. The items on the first are still selected and would
    // otherwise be processed again with the options on, and could no longer serve as the
    // reference.
    on->selected = true;
    host.runAction("VX_SMARTFADE");
    // Positions and lengths are compared along with the fades, since a trim or a shift would show
    // there.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(on->items[i]->fadeIn, off->items[i]->fadeIn);
        EXPECT_EQ(on->items[i]->fadeOut, off->items[i]->fadeOut);
        EXPECT_EQ(on->items[i]->position, off->items[i]->position);
        EXPECT_EQ(on->items[i]->length, off->items[i]->length);
    }
}

} // namespace
