// Envelope visibility through the built plug-in: hiding all track and take envelopes, the six
// toggles with the host commands that create envelopes, the last touched FX parameter's
// envelope (action and background toggle), and chunks the edit must leave alone.
#include "editing.hpp"
#include "envelopes.hpp"

#include <gmock/gmock.h>
#include <optional>
#include <string>
#include <vector>

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace editing {
namespace {

class Visibility : public Editing {
  protected:
    sim::EnvelopeWorld& world() {
        return host.model->envelopes;
    }
    sim::Envelope& trackEnv(sim::Track& t, const char* name, bool visible) {
        sim::Envelope& e = sim::trackEnvelope(t, name);
        e.visible = visible;
        return e;
    }
    sim::Envelope& takeEnv(sim::Take& t, const char* name, bool visible) {
        sim::Envelope& e = sim::takeEnvelope(t, name);
        e.visible = visible;
        return e;
    }
    // Runs an action and checks what every visibility action shares: no undo point.
    void act(const char* id) {
        const size_t undo = project().undo.size();
        ASSERT_TRUE(host.runAction(id));
        EXPECT_EQ(project().undo.size(), undo) << id << " made an undo point";
    }
    // Each chunk the plug-in wrote differs from what the host handed out in exactly the
    // flag bytes after "VIS ".
    static void expectOnlyFlagsChanged(const std::string& before, const std::string& after) {
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i]) {
                ASSERT_GE(i, 4u);
                EXPECT_EQ(before.substr(i - 4, 4), "VIS ") << "byte " << i << " changed";
            }
    }
};

TEST_F(Visibility, HideAllTrackHidesEveryEnvelopeOfEveryTrackAndNothingElse) {
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    a.fx = {"VST: Comp"};
    sim::Envelope& vol = trackEnv(a, "Volume", true);
    vol.add(0.0, 0.5).add(1.0, 0.25, 5, 0.3, true);
    vol.addAutomationItem(2.0, 1.0).add(2.0, 0.7);
    sim::Envelope& pan = trackEnv(a, "Pan", false);
    sim::Envelope& fx = *sim::trackFxEnvelope(a, 0, 2);
    sim::Envelope& mute = trackEnv(b, "Mute", true);
    sim::Envelope& master = trackEnv(*project().master, "Volume", true);
    const std::string volBefore = vol.chunk();
    const std::string panBefore = pan.chunk();

    act("VX_HIDETRACKENVELOPES");
    EXPECT_FALSE(vol.visible);
    EXPECT_FALSE(pan.visible);
    EXPECT_FALSE(fx.visible);
    EXPECT_FALSE(mute.visible);
    EXPECT_TRUE(master.visible); // the walk covers the project's tracks only
    // Hidden ones are written too, unchanged; the points and automation items come back whole.
    ASSERT_EQ(world().envelopeWrites.size(), 4u);
    EXPECT_EQ(world().envelopeWrites[0].object, &vol);
    expectOnlyFlagsChanged(volBefore, world().envelopeWrites[0].text);
    EXPECT_EQ(world().envelopeWrites[1].text, panBefore);
    EXPECT_EQ(vol.points.size(), 2u);
    EXPECT_EQ(vol.items[0].points.size(), 1u);
    EXPECT_THAT(callsTo("GetEnvelopeStateChunk"), Each(::testing::HasSubstr("65536, false")));
}

TEST_F(Visibility, HideAllTakeWritesEveryItemBackChangingOnlyEnvelopeFlags) {
    sim::Track& t = addTrack("T");
    sim::Item& withEnvelopes = t.addItem(0.0, 2.0);
    // Names that hold the same four characters as the flag lines.
    sim::Take& a = withEnvelopes.addTake("VIS 1 take");
    a.source = nullptr;
    sim::Take& b = withEnvelopes.addTake("b");
    b.fx = {"VST: EQ"};
    withEnvelopes.label = "VIS 1";
    sim::Envelope& aVol = takeEnv(a, "Volume", true);
    sim::Envelope& aPitch = takeEnv(a, "Pitch", false);
    sim::Envelope& bPan = takeEnv(b, "Pan", true);
    sim::Envelope& bFx = *sim::takeFxEnvelope(b, 0, 1);
    sim::Item& plain = t.addItem(3.0, 1.0);
    plain.addTake("no envelopes");
    sim::Item& empty = addTrack("U").addItem(0.0, 1.0); // no takes at all
    sim::Envelope& trackVol = trackEnv(t, "Volume", true);
    const std::string before = sim::itemChunk(withEnvelopes);

    act("VX_HIDETAKEENVELOPES");
    EXPECT_FALSE(aVol.visible);
    EXPECT_FALSE(aPitch.visible);
    EXPECT_FALSE(bPan.visible);
    EXPECT_FALSE(bFx.visible);
    EXPECT_TRUE(trackVol.visible);
    EXPECT_EQ(a.name, "VIS 1 take");
    std::vector<const void*> written;
    for (const auto& w : world().itemWrites)
        written.push_back(w.object);
    EXPECT_THAT(written, ElementsAre(&withEnvelopes, &plain, &empty));
    expectOnlyFlagsChanged(before, world().itemWrites[0].text);
    EXPECT_EQ(world().itemWrites[1].text, sim::itemChunk(plain));
    EXPECT_THAT(callsTo("SetItemStateChunk"), Each(::testing::EndsWith(", true")));
}

TEST_F(Visibility, HideAllHidesTrackAndTakeEnvelopesInOneRefreshGuard) {
    sim::Track& t = addTrack("T");
    sim::Envelope& vol = trackEnv(t, "Volume", true);
    sim::Take& take = t.addItem(0.0, 1.0).addTake("a");
    sim::Envelope& tv = takeEnv(take, "Volume", true);
    act("VX_HIDEENVELOPES");
    EXPECT_FALSE(vol.visible);
    EXPECT_FALSE(tv.visible);
    std::vector<std::string> guards;
    for (const auto& c : host.calls)
        if (c.name == "PreventUIRefresh") guards.push_back(c.args);
    // The dispatch guard, the action's own, hideAllTrack's inside it.
    EXPECT_THAT(guards, ElementsAre("1", "1", "1", "-1", "-1", "-1"));
}

struct ToggleCase {
    const char* action;
    bool itemsSelected;
    int command;
    const char* name;
    bool take; // the take envelope of the selected items, else the selected tracks'
};
const ToggleCase kToggles[] = {
    {"VX_VOLENVTOGGLE", false, 40406, "Volume", false},
    {"VX_VOLENVTOGGLE", true, 40693, "Volume", true},
    {"VX_VOLENVTOGGLE2", false, 40408, "Volume (Pre-FX)", false},
    {"VX_VOLENVTOGGLE2", true, 40408, "Volume (Pre-FX)", false},
    {"VX_PANENVTOGGLE", false, 40407, "Pan", false},
    {"VX_PANENVTOGGLE", true, 40694, "Pan", true},
    {"VX_PANENVTOGGLE2", true, 40409, "Pan (Pre-FX)", false},
    {"VX_PITCHENVTOGGLE", false, 41612, "Pitch", true},
    {"VX_PITCHENVTOGGLE", true, 41612, "Pitch", true},
    {"VX_MUTEENVTOGGLE", false, 41871, "Mute", false},
    {"VX_MUTEENVTOGGLE", true, 41871, "Mute", false},
};

class Toggle : public Visibility, public ::testing::WithParamInterface<ToggleCase> {
  protected:
    // Two selected tracks with one selected item each, a third track unselected.
    void SetUp() override {
        Visibility::SetUp();
        for (const char* n : {"A", "B", "C"}) {
            sim::Track& t = addTrack(n);
            sim::Item& it = t.addItem(0.0, 2.0, n);
            it.addTake(std::string(n) + "1");
            it.addTake(std::string(n) + "2");
            it.activeTake = 1;
        }
        for (int i = 0; i < 2; ++i) {
            project().tracks[i]->selected = true;
            project().tracks[i]->items[0]->selected = GetParam().itemsSelected;
        }
    }
    sim::Take& takeOf(int track) {
        return *project().tracks[track]->items[0]->takes[1];
    }
    sim::Envelope* envOf(int track) {
        const ToggleCase& c = GetParam();
        return c.take ? takeOf(track).envelopes.byName(c.name)
                      : project().tracks[track]->envelopes.byName(c.name);
    }
    sim::Envelope& makeEnv(int track, bool visible) {
        const ToggleCase& c = GetParam();
        return c.take ? takeEnv(takeOf(track), c.name, visible)
                      : trackEnv(*project().tracks[track], c.name, visible);
    }
    bool acts() const { // items must be selected for a take envelope to be reached
        return !GetParam().take || GetParam().itemsSelected;
    }
};

TEST_P(Toggle, MissingEnvelopesAreCreatedByTheHostCommandAndShown) {
    const ToggleCase& c = GetParam();
    makeEnv(0, false);
    makeEnv(2, false); // not selected: left alone
    act(c.action);
    ASSERT_THAT(commands(), ElementsAre(c.command));
    EXPECT_EQ(run(c.command)->uiRefreshDepth, 2);
    if (acts()) {
        ASSERT_NE(envOf(1), nullptr);
        EXPECT_TRUE(envOf(0)->visible);
        EXPECT_TRUE(envOf(1)->visible);
        EXPECT_EQ(world().envelopeWrites.size(), 2u);
    } else {
        EXPECT_THAT(world().envelopeWrites, IsEmpty());
    }
    EXPECT_FALSE(envOf(2)->visible);
    EXPECT_THAT(callsTo("SetCursorContext"), ElementsAre("1, null"));
    // The other kind of envelope is never touched.
    for (auto& t : project().tracks) {
        if (c.take) {
            EXPECT_TRUE(t->envelopes.list.empty());
        } else {
            for (auto& tk : t->items[0]->takes)
                EXPECT_TRUE(tk->envelopes.list.empty());
        }
    }
}

TEST_P(Toggle, OneVisibleEnvelopeHidesThemAllWithoutTheCommand) {
    makeEnv(0, false);
    sim::Envelope& shown = makeEnv(1, true);
    const std::string before = shown.chunk();
    act(GetParam().action);
    if (!acts()) { // no selected item: its take's envelope is out of reach, only the command runs
        EXPECT_THAT(commands(), ElementsAre(GetParam().command));
        EXPECT_THAT(world().envelopeWrites, IsEmpty());
        EXPECT_TRUE(shown.visible);
        return;
    }
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_FALSE(envOf(0)->visible);
    EXPECT_FALSE(envOf(1)->visible);
    ASSERT_EQ(world().envelopeWrites.size(), 2u);
    expectOnlyFlagsChanged(before, world().envelopeWrites[1].text);
    // Toggled again: none is visible, so the command runs and they come back.
    clearLogs();
    act(GetParam().action);
    EXPECT_THAT(commands(), ElementsAre(GetParam().command));
    EXPECT_TRUE(envOf(0)->visible);
    EXPECT_TRUE(envOf(1)->visible);
}

INSTANTIATE_TEST_SUITE_P(Actions, Toggle, ::testing::ValuesIn(kToggles), [](const auto& info) {
    std::string n = std::string(info.param.action).substr(3) +
                    (info.param.itemsSelected ? "_Items" : "_NoItems");
    return n;
});

TEST_F(Visibility, ToggleWithNothingSelectedOnlyRunsTheCommand) {
    addTrack("A");
    act("VX_VOLENVTOGGLE");
    EXPECT_THAT(commands(), ElementsAre(40406));
    EXPECT_THAT(callsTo("GetEnvelopeStateChunk"), IsEmpty());
    EXPECT_THAT(callsTo("SetCursorContext"), ElementsAre("1, null"));
}

TEST_F(Visibility, ToggleCountsAnUnreadableEnvelopeAsHiddenAndSkipsIt) {
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    a.selected = b.selected = true;
    sim::Envelope& unreadable = trackEnv(a, "Mute", true);
    unreadable.chunkReadFails = true;
    sim::Envelope& hidden = trackEnv(b, "Mute", false);
    act("VX_MUTEENVTOGGLE");
    // Nothing visible could be read, so the command ran (flipping both) and then each
    // readable one was shown.
    EXPECT_THAT(commands(), ElementsAre(41871));
    ASSERT_EQ(world().envelopeWrites.size(), 1u);
    EXPECT_EQ(world().envelopeWrites[0].object, &hidden);
    EXPECT_TRUE(hidden.visible);
    EXPECT_FALSE(unreadable.visible); // flipped by the command, never written
}

TEST_F(Visibility, ToggleWritesNothingWhenTheCommandMakesNoEnvelope) {
    sim::Track& a = addTrack("A");
    a.selected = true;
    host.commandEffects.erase(40409); // the host's command leaves the track as it is
    act("VX_PANENVTOGGLE2");
    EXPECT_THAT(commands(), ElementsAre(40409));
    EXPECT_TRUE(a.envelopes.list.empty());
    EXPECT_THAT(world().envelopeWrites, IsEmpty());
    EXPECT_THAT(callsTo("SetCursorContext"), ElementsAre("1, null"));
}

TEST_F(Visibility, TakeTogglePassesOverItemsWithoutTakes) {
    sim::Track& t = addTrack("A");
    sim::Item& bare = t.addItem(0.0, 1.0);
    sim::Item& it = t.addItem(2.0, 1.0);
    sim::Take& take = it.addTake("a");
    bare.selected = it.selected = true;
    act("VX_PANENVTOGGLE");
    EXPECT_THAT(commands(), ElementsAre(40694));
    ASSERT_NE(take.envelopes.byName("Pan"), nullptr);
    EXPECT_TRUE(take.envelopes.byName("Pan")->visible);
    EXPECT_TRUE(t.envelopes.list.empty());
}

// Chunks the visibility edit must not write: too long, unreadable, without a usable flag.
struct OddChunk {
    const char* name;
    std::string text; // handed out instead of the generated chunk; empty: see `setup`
    int setup;        // 0 the text, 1 thousands of points, 2 the read fails
    bool written;
    std::string after; // what the plug-in writes back, when it does
};

void PrintTo(const OddChunk& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.action << (c.itemsSelected ? " with items selected" : " without items");
}

std::string padded(const std::string& tail, size_t total) {
    std::string s;
    while (s.size() + tail.size() < total) {
        const size_t room = total - tail.size() - s.size();
        s += std::string(std::min<size_t>(room, 80) - 1, 'x') + "\n";
    }
    return s + tail;
}

class OddChunks : public Visibility, public ::testing::WithParamInterface<OddChunk> {};

TEST_P(OddChunks, AreWrittenBackOnlyWithTheirOneFlagChanged) {
    const OddChunk& c = GetParam();
    sim::Track& t = addTrack("A");
    sim::Envelope& e = trackEnv(t, "Volume", true);
    if (c.setup == 0) e.chunkText = c.text;
    if (c.setup == 1)
        for (int i = 0; i < 6000; ++i)
            e.add(i * 0.001, 0.123456789);
    if (c.setup == 2) e.chunkReadFails = true;
    const std::string generated = e.chunk();
    act("VX_HIDETRACKENVELOPES");
    if (!c.written) {
        EXPECT_THAT(world().envelopeWrites, IsEmpty());
        EXPECT_TRUE(e.visible);
        return;
    }
    ASSERT_EQ(world().envelopeWrites.size(), 1u);
    EXPECT_EQ(world().envelopeWrites[0].text, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddChunks,
    ::testing::Values(
        OddChunk{"TooLong", "", 1, false, ""}, OddChunk{"ReadFails", "", 2, false, ""},
        OddChunk{"NoVisLine", "<VOLENV2\nACT 1 -1\n>\n", 0, false, ""},
        OddChunk{"VisAtTheVeryEnd", "<VOLENV2\nVIS ", 0, false, ""},
        OddChunk{"VisNotAtALineStart", "<VOLENV2 VIS 1\nEGUID VIS 1\n>\n", 0, false, ""},
        OddChunk{"VisAfterMidLineText", "<PARMENV 1 NAME_VIS 1\n  VIS 1 0 1\n>\n", 0, true,
                 "<PARMENV 1 NAME_VIS 1\n  VIS 0 0 1\n>\n"},
        OddChunk{"OnlyTheFirstVisLine", "<VOLENV2\nVIS 1 0 1\nVIS 1 0 1\n>\n", 0, true,
                 "<VOLENV2\nVIS 0 0 1\nVIS 1 0 1\n>\n"},
        // The largest chunk that fits: 65535 bytes, its flag the last byte of the text.
        OddChunk{"FlagOnTheLastByte", padded("VIS 1", 65535), 0, true, padded("VIS 0", 65535)},
        // A match at the last offset the buffer allows: its flag would be the terminator.
        OddChunk{"MatchOnTheLastOffsetFlagOnTheNul", padded("VIS ", 65535), 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Visibility, ItemChunksTooLongOrOddAreLeftAlone) {
    sim::Track& t = addTrack("A");
    sim::Item& big = t.addItem(0.0, 1.0);
    sim::Envelope& e = takeEnv(big.addTake("a"), "Volume", true);
    for (int i = 0; i < 6000; ++i)
        e.add(i * 0.001, 0.123456789);
    sim::Item& odd = t.addItem(2.0, 1.0);
    // Notes lines, a flag line outside any envelope block, an unclosed envelope block.
    world().itemChunkText[&odd] = "<ITEM\n<NOTES\n|VIS 1\n>\nVIS 1\n<VOLENV\nVIS 1 0 1\n"
                                  "<NESTED\nVIS 1\n>\nVIS 1 0 1\n";
    act("VX_HIDETAKEENVELOPES");
    EXPECT_TRUE(e.visible);
    ASSERT_EQ(world().itemWrites.size(), 1u);
    EXPECT_EQ(world().itemWrites[0].text, "<ITEM\n<NOTES\n|VIS 1\n>\nVIS 1\n<VOLENV\nVIS 0 0 1\n"
                                          "<NESTED\nVIS 1\n>\nVIS 1 0 1\n");
}

// ---- the last touched FX parameter

class LastTouched : public Visibility {
  protected:
    void SetUp() override {
        Visibility::SetUp();
        sim::Track& a = addTrack("A");
        sim::Track& b = addTrack("B");
        a.fx = {"VST: Comp", "JS: Gate"};
        b.fx = {"VST: Verb"};
        vol = &trackEnv(a, "Volume", true);
        otherTrack = &trackEnv(b, "Pan", true);
        sim::Item& it = b.addItem(0.0, 4.0);
        it.addTake("first").fx = {"VST: EQ"};
        sim::Take& second = it.addTake("second");
        second.fx = {"VST: EQ", "VST: Pitch"};
        takeVol = &takeEnv(second, "Volume", true);
        firstTakeVol = &takeEnv(*it.takes[0], "Volume", true);
    }
    sim::Envelope* vol = nullptr;
    sim::Envelope* otherTrack = nullptr;
    sim::Envelope* takeVol = nullptr;
    sim::Envelope* firstTakeVol = nullptr;
};

TEST_F(LastTouched, TrackParameterEnvelopeIsMadeAndShownAlone) {
    sim::touchTrackFx(host, 1, 1, 3);
    act("VX_TOGGLELASTTOUCHEDFX");
    sim::Track& a = *project().tracks[0];
    sim::Envelope* fx = a.envelopes.fxParam(1, 3);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->visible);
    EXPECT_FALSE(vol->visible);
    EXPECT_TRUE(otherTrack->visible);
    EXPECT_EQ(world().selected, fx);
    EXPECT_EQ(world().cursorContext, 2);
    EXPECT_THAT(callsTo("GetFXEnvelope"),
                ElementsAre(::testing::EndsWith("1, 3, false"), ::testing::EndsWith("1, 3, true")));
    // Again: the envelope is never hidden by its own action.
    act("VX_TOGGLELASTTOUCHEDFX");
    EXPECT_TRUE(fx->visible);
    EXPECT_EQ(a.envelopes.list.size(), 2u);
}

TEST_F(LastTouched, TakeParameterEnvelopeHidesTheItemsTakeEnvelopes) {
    // Track 2, its first item, the second take, FX 1, parameter 5.
    sim::touchTakeFx(host, 2, 0, 1, 1, 5);
    act("VX_TOGGLELASTTOUCHEDFX");
    sim::Take& second = *project().tracks[1]->items[0]->takes[1];
    sim::Envelope* fx = second.envelopes.fxParam(1, 5);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->visible);
    EXPECT_FALSE(takeVol->visible);
    EXPECT_FALSE(firstTakeVol->visible); // every take of the item
    EXPECT_TRUE(otherTrack->visible);    // track envelopes stay
    EXPECT_EQ(world().selected, fx);
    EXPECT_EQ(world().itemWrites.size(), 1u);
}

TEST_F(LastTouched, NothingHappensWithoutATouchedParameterThatExists) {
    const std::vector<std::optional<sim::EnvelopeWorld::Touched>> cases = {
        std::nullopt,
        sim::EnvelopeWorld::Touched{0, 0, 0},                         // the master track
        sim::EnvelopeWorld::Touched{3, 0, 0},                         // no third track
        sim::EnvelopeWorld::Touched{1, 2, 0},                         // no third FX
        sim::EnvelopeWorld::Touched{1, 0, 99},                        // no such parameter
        sim::EnvelopeWorld::Touched{-5, 0, 0},                        // below every track
        sim::EnvelopeWorld::Touched{(2 << 16) | 2, 0, 0},             // no second item
        sim::EnvelopeWorld::Touched{(1 << 16) | 2, 2 << 16, 0},       // no third take
        sim::EnvelopeWorld::Touched{(1 << 16) | 2, (1 << 16) | 2, 0}, // no third take FX
        sim::EnvelopeWorld::Touched{(1 << 16) | 1, 0, 0},             // track 1 has no items
        sim::EnvelopeWorld::Touched{1 << 16, 0, 0},                   // the master's items
    };
    for (const auto& touched : cases) {
        world().lastTouched = touched;
        act("VX_TOGGLELASTTOUCHEDFX");
        EXPECT_TRUE(vol->visible);
        EXPECT_TRUE(takeVol->visible);
        EXPECT_EQ(world().selected, nullptr);
        EXPECT_THAT(world().envelopeWrites, IsEmpty());
        EXPECT_THAT(world().itemWrites, IsEmpty());
    }
}

TEST_F(LastTouched, BackgroundToggleShowsEachNewParameterOnce) {
    act("VX_AUTOSHOWLASTTOUCHED");
    host.tick();
    EXPECT_THAT(world().envelopeWrites, IsEmpty()); // nothing touched yet
    sim::touchTrackFx(host, 1, 0, 1);
    host.tick();
    sim::Track& a = *project().tracks[0];
    sim::Envelope* first = a.envelopes.fxParam(0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->visible);
    EXPECT_FALSE(vol->visible);

    // The same parameter again: nothing, even after the user hid it.
    first->visible = false;
    host.tick(3);
    EXPECT_FALSE(first->visible);

    // Another parameter of the same track: the first one's envelope goes hidden.
    first->visible = true;
    sim::touchTrackFx(host, 1, 0, 2);
    host.tick();
    EXPECT_FALSE(first->visible);
    EXPECT_TRUE(a.envelopes.fxParam(0, 2)->visible);

    // Off and on again: the remembered parameter is kept, so it is not shown again.
    act("VX_AUTOSHOWLASTTOUCHED");
    act("VX_AUTOSHOWLASTTOUCHED");
    a.envelopes.fxParam(0, 2)->visible = false;
    host.tick();
    EXPECT_FALSE(a.envelopes.fxParam(0, 2)->visible);
    EXPECT_TRUE(project().undo.empty());
}

} // namespace
} // namespace editing
