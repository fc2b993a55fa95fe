// The simulated host's side of the export to a new project, called as the plug-in calls it:
// track chunks that carry their items and read back, the chunk limit, render metadata, markers,
// the new-tab, copy, paste and subproject commands. The export tests are only as good as these.
#include "audio_file.hpp"
#include "editing.hpp"
#include "envelopes.hpp"
#include "project.hpp"
#include "reaper/api.hpp"
#include "sim_test.hpp"
#include "track_chunk.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// These tests call the host's functions through HOST and then read the model objects (projects,
// tracks, items, clipboard) directly, so an API result is checked against the state behind it.
// State is set on the model, carried by a chunk, a command or a string buffer, and looked for on
// the receiving side, often in a second project that can't have held it before. A test that
// provokes a recorded failure takes it with takeFailures() and checks its text.
class SimExport : public editing::SimAlone {
  protected:
    // Size counts the terminating null. The buffer starts out full of 0x7f instead of zeros, so
    // the text ends early only where the host wrote a terminator; without one the filler would
    // show up in the comparison. A refused call gives "(false)", which no chunk equals.
    std::string chunkOf(sim::Track& t, int size = 262144) {
        std::string buf(static_cast<size_t>(size), '\x7f');
        if (!HOST(GetTrackStateChunk)(t.handle(), buf.data(), size, false)) return "(false)";
        return buf.c_str();
    }
};

TEST_F(SimExport, ATrackChunkCarriesItsStateAndItemsAndReadsBack) {
    // The name holds double quotes, so the chunk has to put it in another kind of quote; the
    // single quotes looked for below depend on it.
    sim::Track& a = p().addTrack("Dialog \"A\"");
    a.customColor = 0x1FF0000;
    a.nchan = 6;
    a.mute = 1;
    a.fx = {"VST: Comp", "JS: Gate"};
    sim::trackEnvelope(a, "Pan").add(2.0, -0.5);
    // Effect 1 is the second in the chain. A reader that loses count of the effects would hang the
    // envelope on the wrong one, and fxParam(1, 3) would be null further down.
    sim::trackFxEnvelope(a, 1, 3)->add(1.0, 0.25);
    a.addItem(1.0, 2.0, "x");
    const std::string chunk = chunkOf(a);
    EXPECT_THAT(chunk, HasSubstr("NAME 'Dialog \"A\"'"));
    EXPECT_THAT(chunk, HasSubstr("<ITEM"));
    EXPECT_THAT(chunk, HasSubstr("<PANENV2"));
    EXPECT_THAT(chunk, HasSubstr("<PARMENV 3"));

    // The target is a bare track in another project, so whatever is found on it can only have come
    // from the chunk text.
    sim::Project& other = host.model->addProject();
    sim::Track& b = other.addTrack();
    ASSERT_TRUE(HOST(SetTrackStateChunk)(b.handle(), chunk.c_str(), true));
    EXPECT_EQ(b.name, "Dialog \"A\"");
    EXPECT_EQ(b.customColor, 0x1FF0000);
    EXPECT_EQ(b.nchan, 6);
    EXPECT_EQ(b.mute, 1);
    EXPECT_THAT(b.fx, ElementsAre("VST: Comp", "JS: Gate"));
    ASSERT_NE(b.envelopes.byName("Pan"), nullptr);
    EXPECT_EQ(b.envelopes.byName("Pan")->points.at(0).value, -0.5);
    ASSERT_NE(b.envelopes.fxParam(1, 3), nullptr);
    EXPECT_EQ(b.envelopes.fxParam(1, 3)->points.at(0).time, 1.0);
    // The items come along, as REAPER's chunk brings them: a copy, the source keeps its own.
    ASSERT_EQ(b.items.size(), 1u);
    EXPECT_EQ(b.items[0]->position, 1.0);
    EXPECT_EQ(b.items[0]->label, "x");
    EXPECT_EQ(a.items.size(), 1u);
    // Written back onto itself, nothing changes.
    ASSERT_TRUE(HOST(SetTrackStateChunk)(a.handle(), chunk.c_str(), true));
    EXPECT_EQ(chunkOf(a), chunk);
    EXPECT_THAT(takeFailures(), IsEmpty());
}

// The cases run one after another on the same track, so a refusal must leave name and items as
// they were, or the next case would start from a damaged track. Each refusal records exactly one
// failure, whose text gives the reason.
TEST_F(SimExport, ChunksItCannotReadFailTheTest) {
    sim::Track& a = p().addTrack("A");
    a.addItem(0.0, 1.0);
    const std::string good = chunkOf(a);
    struct Case {
        std::string text;
        const char* why;
    };
    // Still well-formed, but its item now sits at 5 while the track's own is at 0, so it matches
    // no item there. "POSITION 0" is ten characters, the count that replace() takes out.
    std::string otherItem = good;
    otherItem.replace(otherItem.find("POSITION 0"), 10, "POSITION 5");
    const Case cases[] = {
        {"<TRACK\nNAME \"x\"\nVOLPAN 1 0\n>\n", "a line it cannot read"},
        {"<TRACK\nNAME \"x\"\n", "without its closing"},
        {"<TRAX\n>\n", "does not start with <TRACK"},
        {"<TRACK\n<JS_SER\n>\n>\n", "a block it does not model"},
        {otherItem, "no item's chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(HOST(SetTrackStateChunk)(a.handle(), c.text.c_str(), true));
        EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr(c.why)));
        EXPECT_EQ(a.name, "A");
        EXPECT_EQ(a.items.size(), 1u);
    }
    // A chunk without the track's item deletes it, as REAPER does.
    std::string noItems = good.substr(0, good.find("<ITEM")) + ">\n";
    // The text is cut before its first item, which also drops the track's closing line; the added
    // ">" closes the block again, so the missing item is the only difference.
    ASSERT_TRUE(HOST(SetTrackStateChunk)(a.handle(), noItems.c_str(), true));
    EXPECT_THAT(a.items, IsEmpty());
}

// The limit includes the terminating null: a chunk of n characters fits in n + 1 bytes and is
// refused at n. A refusal must not leave a partial chunk behind, so the filler is compared
// afterwards.
TEST_F(SimExport, AChunkThatDoesNotFitReturnsFalseAndWritesNothing) {
    sim::Track& a = p().addTrack("A");
    const std::string chunk = sim::trackChunk(a);
    const int exact = static_cast<int>(chunk.size()) + 1;
    EXPECT_EQ(chunkOf(a, exact), chunk);
    // This buffer has exactly the exact - 1 bytes announced to the call, so the size passed is
    // true.
    std::string buf(chunk.size(), '\x7f');
    EXPECT_FALSE(HOST(GetTrackStateChunk)(a.handle(), buf.data(), exact - 1, false));
    EXPECT_EQ(buf, std::string(chunk.size(), '\x7f'));
}

// The one buffer is both request and answer: a read takes the key from it and overwrites it with
// the value, or with an empty string when nothing is held. It must therefore be filled again
// before each call.
TEST_F(SimExport, RenderMetadataReadsByKeyAndWritesKeyBarValue) {
    auto* fn = HOST(GetSetProjectInfo_String);
    char buf[4096] = "IXML:SCENE";
    EXPECT_FALSE(fn(nullptr, "RENDER_METADATA", buf, false)) << "not held";
    EXPECT_STREQ(buf, "");
    std::strcpy(buf, "IXML:SCENE|12A");
    EXPECT_TRUE(fn(nullptr, "RENDER_METADATA", buf, true));
    std::strcpy(buf, "IXML:SCENE");
    EXPECT_TRUE(fn(nullptr, "RENDER_METADATA", buf, false));
    EXPECT_STREQ(buf, "12A");
    // A write under a key that is not accepted returns false and also records a failure, unlike a
    // read of a value not held, which only returns false.
    std::strcpy(buf, "IXML:NOPE|1");
    EXPECT_FALSE(fn(nullptr, "RENDER_METADATA", buf, true));
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("metadata write")));
    sim::Project& other = host.model->addProject();
    std::strcpy(buf, "IXML:SCENE");
    EXPECT_FALSE(fn(other.handle(), "RENDER_METADATA", buf, false)) << "each tab its own";
}

// Areas 2 to 3 on A and 2.5 to 6 on B are copied together. Their earliest start, 2, becomes the
// paste origin, so with the cursor at 10 the pieces land at 10 and at 10 + 0.5.
TEST_F(SimExport, NewTabCopyAndPasteCarryItemsBetweenTabs) {
    sim::Track& a = p().addTrack("A");
    a.addItem(1.0, 4.0, "a");
    sim::Track& b = p().addTrack("B");
    b.addItem(2.0, 2.0, "b");
    a.setRazor("2 3 \"\" 0 1");
    b.setRazor("2.5 6 \"\" 0 1");
    sim::Project& source = p();
    // The copy runs while the source is still current; the command after it makes the new tab
    // current.
    HOST(Main_OnCommandEx)(41383, 0, source.handle());
    HOST(Main_OnCommandEx)(40859, 0, source.handle());
    ASSERT_EQ(host.model->projects.size(), 2u);
    sim::Project& fresh = *host.model->projects[1];
    EXPECT_EQ(host.model->current, &fresh) << "the new tab is current";
    // The clipboard spans two tracks, so the new tab needs two for both pieces to find a place.
    fresh.addTrack();
    fresh.addTrack();
    fresh.cursor = 10.0;
    HOST(Main_OnCommandEx)(42398, 0, fresh.handle());
    ASSERT_EQ(fresh.tracks[0]->items.size(), 1u);
    EXPECT_EQ(fresh.tracks[0]->items[0]->position, 10.0);
    EXPECT_EQ(fresh.tracks[0]->items[0]->length, 1.0);
    EXPECT_EQ(fresh.tracks[0]->items[0]->active(), nullptr);
    ASSERT_EQ(fresh.tracks[1]->items.size(), 1u);
    EXPECT_EQ(fresh.tracks[1]->items[0]->position, 10.5);
    // B's item ends at 4, before its area does at 6, so the piece is 4 - 2.5 = 1.5 long and not
    // the area's 3.5.
    EXPECT_EQ(fresh.tracks[1]->items[0]->length, 1.5);
    EXPECT_EQ(a.items.size(), 1u) << "copying removes nothing";
    // 41384 removes what was copied from the source.
    HOST(Main_OnCommandEx)(41384, 0, source.handle());
    // The copy left the razor areas in place, so this command can still use them. A's item from 1
    // to 5 loses 2 to 3 and falls into two; B's item from 2 to 4 loses its tail from 2.5 and stays
    // one.
    ASSERT_EQ(a.items.size(), 2u);
    EXPECT_EQ(a.items[0]->end(), 2.0);
    EXPECT_EQ(a.items[1]->position, 3.0);
    ASSERT_EQ(b.items.size(), 1u);
    EXPECT_EQ(b.items[0]->end(), 2.5);
    EXPECT_EQ(*a.razor, "");
    // 40860 closes the current tab.
    HOST(Main_OnCommandEx)(40860, 0, fresh.handle());
    EXPECT_EQ(host.model->projects.size(), 1u);
    EXPECT_THAT(takeFailures(), IsEmpty());
}

// The item lasts 20 s but the markers stand at 3 and 7.5, so a length of 4.5 shows that the
// markers set the range. The channel count comes from the master track and the rate from the
// project.
TEST_F(SimExport, TheSubprojectRenderWritesAWavBetweenTheMarkers) {
    sim::ScratchDir dir;
    host.model->tabs.saveFolder = dir.path("");
    p().addTrack().addItem(0.0, 20.0);
    p().master->nchan = 4;
    p().sampleRate = 44100;
    HOST(AddProjectMarker)(p().handle(), false, 3.0, 0.0, "=START", 1);
    EXPECT_EQ(HOST(AddProjectMarker)(p().handle(), false, 7.5, 0.0, "=END", 1), 2)
        << "a taken index gives the next free one";
    HOST(Main_OnCommandEx)(42332, 0, p().handle());
    const auto h = sim::audio::readHeader(p().tab.path + "-PROX");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->channels, 4);
    EXPECT_EQ(h->sampleRate, 44100);
    EXPECT_NEAR(h->seconds(), 4.5, 1e-4);
    // InsertMedia reads it back as an item at the edit cursor.
    p().cursor = 2.0;
    sim::Track& sel = *p().tracks[0];
    sel.selected = true;
    // Mode 1 puts the media on a new track, even though a track is selected. That track keeps its
    // single item, which the last line of the test checks again after the missing file was refused
    // with 0.
    EXPECT_EQ(HOST(InsertMedia)((p().tab.path + "-PROX").c_str(), 1), 1);
    ASSERT_EQ(p().tracks.size(), 2u);
    ASSERT_EQ(p().tracks[1]->items.size(), 1u);
    EXPECT_EQ(p().tracks[1]->items[0]->position, 2.0);
    EXPECT_NEAR(p().tracks[1]->items[0]->length, 4.5, 1e-4);
    EXPECT_EQ(HOST(InsertMedia)(dir.path("missing.wav").c_str(), 0), 0);
    EXPECT_EQ(p().tracks[0]->items.size(), 1u);
}

} // namespace
