// The Escape-key style smart clear through the built plug-in: which one clear it makes.
#include "case_name.hpp"
#include "editing.hpp"
#include "envelopes.hpp"
#include "fns.hpp"

#include <gmock/gmock.h>
#include <optional>

namespace {

using editing::Editing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One track envelope: shown or not, a chunk the host fails to give, or a chunk text of its own.
struct Env {
    // The defaults describe a shown envelope with a readable chunk, so Env{} is the plain visible
    // one and Env{false} the hidden one.
    bool visible = true;
    bool unreadable = false;
    std::optional<std::string> text = std::nullopt;
};

// Envelopes take their names by index, so a test can give one track at most three.
const char* const kNames[] = {"Volume", "Pan", "Mute"};

// Returns the envelopes in the order given, which lets a test match them with the order of the
// chunk reads.
std::vector<sim::Envelope*> addEnvelopes(sim::Track& t, const std::vector<Env>& envs) {
    std::vector<sim::Envelope*> out;
    for (size_t i = 0; i < envs.size(); ++i) {
        sim::Envelope& e = sim::trackEnvelope(t, kNames[i]);
        e.visible = envs[i].visible;
        e.chunkReadFails = envs[i].unreadable;
        e.chunkText = envs[i].text;
        out.push_back(&e);
    }
    return out;
}

// A complete volume envelope chunk in which only the VIS line varies; "0 1 1" is hidden and "1 1
// 1" is shown.
std::string chunkWithVis(const char* vis) {
    return std::string("<VOLENV2\nEGUID {0}\nACT 1 -1\nVIS ") + vis +
           "\nLANEHEIGHT 0 0\nARM 0\nDEFSHAPE 0 -1 -1\nPT 0 1 0\n>\n";
}

struct State {
    // 1 is on, 0 is off and -1 means the host reports no state. Only 0 lets the search go on to
    // the later clears.
    int toggle41679 = 0;
    bool timeSelection = false;
    bool razor = false;
    bool selectedItem = false;
    std::vector<Env> envelopes; // on the first track
};

// The commands are the full expected list in order, so an extra command fails a case just as a
// missing one does.
struct ClearCase {
    const char* name;
    State state;
    std::vector<int> commands;
};

// The order of precedence is the toggle, the time selection, razor edits, selected items, then a
// visible envelope, with 40279 when none applies. 42372 runs first in each case. Hiding an
// envelope runs no further command, so those lists end after 42372. The overlong chunk does say
// VIS 1 near its start, but its 70,000 extra characters exceed the 65,536-byte buffer, so it must
// not count.
const ClearCase kCases[] = {
    {"ToggleOnRunsItAndStops", {1, true, true, true, {}}, {42372, 41679}},
    {"ToggleWithNoStateCountsAsOn", {-1, true, false, false, {}}, {42372, 41679}},
    {"TimeSelectionBeforeSelectedItems", {0, true, false, true, {}}, {42372, 40020}},
    {"TimeSelectionBeforeRazorEdits", {0, true, true, false, {}}, {42372, 40020}},
    {"RazorEditsBeforeSelectedItems", {0, false, true, true, {}}, {42372, 42406}},
    {"SelectedItems", {0, false, false, true, {Env{}}}, {42372, 40289}},
    {"NothingApplies", {}, {42372, 40279}},
    {"VisibleEnvelopeIsHidden", {0, false, false, false, {Env{}}}, {42372}},
    {"HiddenEnvelopeFallsBack", {0, false, false, false, {Env{false}}}, {42372, 40279}},
    {"UnreadableChunkIsSkipped",
     {0, false, false, false, {Env{true, true}, Env{false}}},
     {42372, 40279}},
    {"ChunkAfterAnUnreadableOneCounts",
     {0, false, false, false, {Env{true, true}, Env{false}, Env{}}},
     {42372}},
    {"OnlyTheFirstVisLineCounts",
     {0, false, false, false, {Env{true, false, chunkWithVis("0 1 1") + "VIS 1 1 1\n"}}},
     {42372, 40279}},
    {"VisAtTheVeryEndIsNotVisible",
     {0, false, false, false, {Env{true, false, "ARM 0\nVIS "}}},
     {42372, 40279}},
    {"ChunkTooLongForTheBufferIsSkipped",
     {0, false, false, false, {Env{true, false, chunkWithVis("1 1 1") + std::string(70000, 'x')}}},
     {42372, 40279}},
};

// Kept apart from the parameterised class below, because a plain TEST_F cannot use a fixture that
// expects a parameter.
class SmartClear : public Editing {};

class SmartClearCases : public SmartClear, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(SmartClearCases, RunsTheFirstClearThatApplies) {
    const ClearCase& c = GetParam();
    const State& s = c.state;
    host.builtinToggles[41679] = s.toggle41679;
    sim::Track& a = addTrack("A");
    // The item and the razor edit go on the second track and the envelopes on the first, so
    // finding them takes a search beyond a single track.
    sim::Track& b = addTrack("B");
    sim::Item& item = b.addItem(1, 2);
    item.selected = s.selectedItem;
    if (s.timeSelection) project().timeSelection = {1, 3};
    if (s.razor) b.setRazor("1 2 \"\"");
    addEnvelopes(a, s.envelopes);

    host.runAction("VX_SMARTCLEAR");

    EXPECT_THAT(commands(), ElementsAreArray(c.commands)) << view();
    // Each clear takes away only its own thing.
    const bool ran40020 = run(40020) != nullptr;
    // The time selection may be gone only if 40020 ran. With the toggle on, for example, it must
    // survive although it was set.
    EXPECT_EQ(project().timeSelection.exists(), s.timeSelection && !ran40020);
    EXPECT_EQ(*b.razor != "", s.razor && !run(42406));
    if (!run(40289)) {
        EXPECT_EQ(item.selected, s.selectedItem) << "the items stay selected";
    }
    // The action itself leaves no undo point, whichever clear it picks.
    EXPECT_THAT(project().undo, IsEmpty());
    if (run(41679)) {
        EXPECT_EQ(host.builtinToggles[41679], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SmartClearCases, ::testing::ValuesIn(kCases), cases::ByName());

TEST_F(SmartClear, EveryTestReadsTheStateAfterTheFirstCommand) {
    // The first command may clear what the later cases look at: here it drops the time
    // selection, so the selected items decide.
    host.commandEffects[42372] = [](sim::Host& h, ReaProject*, int) {
        h.project().timeSelection = {};
    };
    project().timeSelection = {1, 3};
    addTrack("A").addItem(0, 1).selected = true;
    host.runAction("VX_SMARTCLEAR");
    EXPECT_THAT(commands(), ElementsAre(42372, 40289));
}

TEST_F(SmartClear, EnvelopeSearchWalksTracksInOrderPastUnreadableChunks) {
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    sim::Track& c = addTrack("C");
    const auto onA = addEnvelopes(a, {Env{false}});
    // B's first envelope is visible but cannot be read, so the search must pass it and stop at the
    // second. The one on C would also qualify but comes later.
    const auto onB = addEnvelopes(b, {Env{true, true}, Env{}, Env{false}});
    addEnvelopes(c, {Env{}});
    host.runAction("VX_SMARTCLEAR");
    EXPECT_THAT(commands(), ElementsAre(42372));
    // The search reads with the 64 KiB buffer; whatever hiding reads comes after.
    const auto reads = callsTo("GetEnvelopeStateChunk");
    // At least three, since hiding the envelope may read chunks too. The check also guards the
    // indexing below.
    ASSERT_GE(reads.size(), 3u);
    // Builds the recorded form of the expected arguments; the cast is there because the pointer is
    // const and the handle is asked of a non-const envelope.
    auto arg = [](const sim::Envelope* e) {
        return sim::argsOf(const_cast<sim::Envelope*>(e)->handle(), 65536, false);
    };
    EXPECT_EQ(reads[0], arg(onA[0]));
    EXPECT_EQ(reads[1], arg(onB[0]));
    EXPECT_EQ(reads[2], arg(onB[1]));
}

} // namespace
