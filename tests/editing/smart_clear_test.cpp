// The Escape-key style smart clear through the built plug-in: which one clear it makes.
//
// Track envelopes come from a small stand-in here (each envelope a state chunk text, or one
// that cannot be read), serving the envelope functions the action walks with.
#include "case_name.hpp"
#include "editing.hpp"
#include "reaper/api.hpp"

#include <cstring>
#include <functional>
#include <gmock/gmock.h>
#include <map>
#include <optional>

namespace {

using editing::Editing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Envelope chunks per track; nullopt is a chunk the host fails to give.
struct Envelopes {
    static inline std::map<MediaTrack*, std::vector<std::optional<std::string>>> chunks;
    static inline std::vector<std::string> read; // chunks handed out, in order

    static std::optional<std::string>* of(TrackEnvelope* env) {
        return reinterpret_cast<std::optional<std::string>*>(env);
    }
    static int count(MediaTrack* track) {
        auto it = chunks.find(track);
        return it == chunks.end() ? 0 : static_cast<int>(it->second.size());
    }
    static TrackEnvelope* get(MediaTrack* track, int index) {
        auto it = chunks.find(track);
        if (it == chunks.end() || index < 0 || index >= static_cast<int>(it->second.size()))
            return nullptr;
        return reinterpret_cast<TrackEnvelope*>(&it->second[static_cast<size_t>(index)]);
    }
    // As REAPER's host is held to: a chunk that does not fit is not written.
    static bool chunk(TrackEnvelope* env, char* buf, int size, bool) {
        const auto& c = *of(env);
        if (!c || c->size() + 1 > static_cast<size_t>(size)) return false;
        std::memcpy(buf, c->c_str(), c->size() + 1);
        read.push_back(*c);
        return true;
    }
    static bool setChunk(TrackEnvelope* env, const char* text, bool) {
        *of(env) = text;
        return true;
    }
};

class SmartClear : public Editing {
  protected:
    void SetUp() override {
        Envelopes::chunks.clear();
        Envelopes::read.clear();
        host.impls["CountTrackEnvelopes"] = reinterpret_cast<void*>(
            static_cast<reaper::fn::CountTrackEnvelopes>(&Envelopes::count));
        host.impls["GetTrackEnvelope"] =
            reinterpret_cast<void*>(static_cast<reaper::fn::GetTrackEnvelope>(&Envelopes::get));
        host.impls["GetEnvelopeStateChunk"] = reinterpret_cast<void*>(
            static_cast<reaper::fn::GetEnvelopeStateChunk>(&Envelopes::chunk));
        host.impls["SetEnvelopeStateChunk"] = reinterpret_cast<void*>(
            static_cast<reaper::fn::SetEnvelopeStateChunk>(&Envelopes::setChunk));
        Editing::SetUp();
    }
};

std::string envelopeChunk(const char* vis) {
    return std::string("<VOLENV2\nEGUID {0}\nACT 1 -1\nVIS ") + vis +
           "\nLANEHEIGHT 0 0\nARM 0\nDEFSHAPE 0 -1 -1\nPT 0 1 0\n>\n";
}

struct State {
    int toggle41679 = 0;
    bool timeSelection = false;
    bool razor = false;
    bool selectedItem = false;
    std::vector<std::optional<std::string>> envelopes; // on the first track
};

struct ClearCase {
    const char* name;
    State state;
    std::vector<int> commands;
};

const ClearCase kCases[] = {
    {"ToggleOnRunsItAndStops", {1, true, true, true, {}}, {42372, 41679}},
    {"ToggleWithNoStateCountsAsOn", {-1, true, false, false, {}}, {42372, 41679}},
    {"TimeSelectionBeforeSelectedItems", {0, true, false, true, {}}, {42372, 40020}},
    {"TimeSelectionBeforeRazorEdits", {0, true, true, false, {}}, {42372, 40020}},
    {"RazorEditsBeforeSelectedItems", {0, false, true, true, {}}, {42372, 42406}},
    {"SelectedItems", {0, false, false, true, {envelopeChunk("1 1 1")}}, {42372, 40289}},
    {"NothingApplies", {}, {42372, 40279}},
    {"VisibleEnvelopeIsHidden", {0, false, false, false, {envelopeChunk("1 1 1")}}, {42372}},
    {"HiddenEnvelopeFallsBack", {0, false, false, false, {envelopeChunk("0 1 1")}}, {42372, 40279}},
    {"UnreadableChunkIsSkipped",
     {0, false, false, false, {std::nullopt, envelopeChunk("1 1 1")}},
     {42372}},
    {"OnlyTheFirstVisLineCounts",
     {0, false, false, false, {envelopeChunk("0 1 1") + "VIS 1 1 1\n"}},
     {42372, 40279}},
    {"VisAtTheVeryEndIsNotVisible",
     {0, false, false, false, {std::string("ARM 0\nVIS ")}},
     {42372, 40279}},
    {"ChunkTooLongForTheBufferIsSkipped",
     {0, false, false, false, {envelopeChunk("1 1 1") + std::string(70000, 'x')}},
     {42372, 40279}},
};

class SmartClearCases : public SmartClear, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(SmartClearCases, RunsTheFirstClearThatApplies) {
    const ClearCase& c = GetParam();
    const State& s = c.state;
    host.builtinToggles[41679] = s.toggle41679;
    sim::Track& a = addTrack("A");
    sim::Track& b = addTrack("B");
    sim::Item& item = b.addItem(1, 2);
    item.selected = s.selectedItem;
    if (s.timeSelection) project().timeSelection = {1, 3};
    if (s.razor) b.setRazor("1 2 \"\"");
    Envelopes::chunks[a.handle()] = s.envelopes;

    host.runAction("VX_SMARTCLEAR");

    EXPECT_THAT(commands(), ElementsAreArray(c.commands)) << view();
    // Each clear takes away only its own thing.
    const bool ran40020 = run(40020) != nullptr;
    EXPECT_EQ(project().timeSelection.exists(), s.timeSelection && !ran40020);
    EXPECT_EQ(*b.razor != "", s.razor && !run(42406));
    EXPECT_EQ(item.selected, s.selectedItem) << "40289's effect is the host's";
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
    Envelopes::chunks[a.handle()] = {envelopeChunk("0 1 1")};
    Envelopes::chunks[b.handle()] = {std::nullopt, envelopeChunk("1 1 1"), envelopeChunk("0 1 1")};
    Envelopes::chunks[c.handle()] = {envelopeChunk("1 1 1")};
    host.runAction("VX_SMARTCLEAR");
    EXPECT_THAT(commands(), ElementsAre(42372));
    ASSERT_GE(Envelopes::read.size(), 2u);
    EXPECT_EQ(Envelopes::read[0], envelopeChunk("0 1 1"));
    EXPECT_EQ(Envelopes::read[1], envelopeChunk("1 1 1"));
}

} // namespace
