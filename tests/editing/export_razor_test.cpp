// The export to a new project through the built plug-in: what the new tab receives (tracks,
// items, markers, settings, metadata), the subproject and its import, which tab ends in front,
// and that no other tab is touched.
#include "audio_file.hpp"
#include "export_razor.hpp"
#include "fns.hpp"
#include "project_settings.hpp"
#include "track_chunk.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

using editing::ExportOptions;

// "start end" areas as the host writes them (five fields each).
std::string areas(std::initializer_list<std::pair<double, double>> list) {
    std::string out;
    // A comma goes in front of each entry except the first, and std::to_string prints six
    // decimals, so {2, 3} and {4, 6} become 2.000000 3.000000 "" 0 1,4.000000 6.000000 "" 0 1.
    for (const auto& [s, e] : list)
        out += (out.empty() ? "" : ",") + std::to_string(s) + " " + std::to_string(e) + " \"\" 0 1";
    return out;
}

// A track's items as "position+length" (label) for comparisons.
std::vector<std::string> itemsOf(const sim::Track& t) {
    std::vector<std::string> out;
    for (const auto& it : t.items) {
        // %g prints whole seconds without decimals and rounds to six significant digits, so tiny
        // floating-point differences from shifting an item don't break the text comparison. The
        // part of d1 from 2 to 3, moved to zero, reads "0+1 d1"; an item without a label ends
        // after its length.
        char buf[96];
        std::snprintf(buf, sizeof buf, "%g+%g", it->position, it->length);
        out.push_back(buf + (it->label.empty() ? "" : " " + it->label));
    }
    return out;
}

// Gives each marker as "index name position" in stored order, so one vector comparison checks
// number, name, place and count together. A text longer than 95 characters is cut by snprintf.
std::vector<std::string> markersOf(const sim::Project& p) {
    std::vector<std::string> out;
    for (const auto& m : p.settings.markers) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%d %s %g", m.index, m.name.c_str(), m.position);
        out.push_back(buf);
    }
    return out;
}

// Adds the source arrangement shared by most tests. Tab 0 is the source and tab 1 the tab the
// export makes, so tests check tabCount() where a missing tab 1 would make tab(1) throw.
class Export : public editing::ExportTest {
  protected:
    // Three source tracks: Dialog (items 0-3, 4-9), Music (1-6), Empty (none).
    void threeTracks() {
        // The second argument of addItem is a length, not an end: d2 starts at 4, lasts 5 and so
        // ends at 9. The expected values in the tests below are worked out from these spans.
        sim::Track& a = addTrack("Dialog");
        a.addItem(0.0, 3.0, "d1");
        a.addItem(4.0, 5.0, "d2");
        sim::Track& b = addTrack("Music");
        b.addItem(1.0, 5.0, "m1");
        addTrack("Empty");
    }
    // Looks the track up in tab 0 on each call, whichever tab is in front, so it still reaches the
    // source after an export has put the new tab there or after a restart has rebuilt the tracks.
    sim::Track& src(int i) {
        return *tab(0).tracks.at(static_cast<size_t>(i));
    }
    // The source's arrangement without its header line (whose change count the closing undo
    // point may raise).
    std::string sourceView() {
        // Without any line break, find returns npos and npos + 1 wraps to 0, so the whole text is
        // returned instead of substr throwing.
        const std::string a = sim::arrangement(tab(0));
        return a.substr(a.find('\n') + 1);
    }
};

// ---- razor areas and selected items

TEST_F(Export, RazorAreasLandInTheNewTabFromZeroOrAtTheirOwnPlace) {
    struct Case {
        const char* copy;
        std::vector<std::string> dialog, music, markers;
    };
    // With positions not preserved, 2 is taken off everything: d1 keeps 2-3 and lands at 0, d2
    // keeps 4-6 and lands at 2. The Music area runs to 8 but m1 stops at 6, so one second lands at
    // 3, while =END still follows the area and not the item: 8 - 2 = 6.
    const Case cases[] = {
        // areas 2-4 on Dialog and 5-8 on Music: the span is 2 to 8
        {"1,1,1,1,0", {"0+1 d1", "2+2 d2"}, {"3+1 m1"}, {"1 =START 0", "2 =END 6"}},
        {"1,1,1,1,1", {"2+1 d1", "4+2 d2"}, {"5+1 m1"}, {"1 =START 2", "2 =END 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        // SetUp runs once per test, not once per row, so each row restarts the host, loads the
        // plug-in and sets the save folder and tracks again. Otherwise the tabs and markers of the
        // first row would count in the second.
        host.restart();
        ASSERT_EQ(host.load(), 1);
        host.tick();
        host.model->tabs.saveFolder = dir.path("");
        threeTracks();
        src(0).setRazor(areas({{2.0, 3.0}, {4.0, 6.0}}));
        src(1).setRazor(areas({{5.0, 8.0}}));
        // Lies outside all the areas and items, so a cursor that the export moved and did not put
        // back shows up in the check below.
        project().cursor = 11.0;
        const std::string before = sourceView();
        ExportOptions o;
        o.copy = c.copy;
        exportWith(o);

        // Must stop the row here on failure, since tab(1) below uses at() and would throw.
        ASSERT_EQ(tabCount(), 2u);
        EXPECT_EQ(host.model->current, &tab(1)) << "the new tab ends in front";
        sim::Project& fresh = tab(1);
        ASSERT_EQ(fresh.tracks.size(), 2u) << "the empty track is removed" << view();
        EXPECT_EQ(fresh.tracks[0]->name, "Dialog");
        EXPECT_EQ(fresh.tracks[1]->name, "Music");
        EXPECT_EQ(itemsOf(*fresh.tracks[0]), c.dialog);
        EXPECT_EQ(itemsOf(*fresh.tracks[1]), c.music);
        EXPECT_EQ(markersOf(fresh), c.markers);
        EXPECT_EQ(sourceView(), before) << "the source is untouched";
        EXPECT_EQ(tab(0).cursor, 11.0);
        EXPECT_FALSE(fresh.tab.path.empty()) << "saved";
        EXPECT_TRUE(std::filesystem::exists(fresh.tab.path));
        // The block opened in the source closes in the tab in front at the end.
        const auto& undo = host.project().undo;
        // back() on an empty list is undefined, hence an ASSERT and not an EXPECT.
        ASSERT_FALSE(undo.empty());
        EXPECT_EQ(undo.back().name, "KZW Export Razor Edit to New Project");
        EXPECT_EQ(host.uiRefreshDepth, 0);
        // Checked inside the loop so that a failure is reported with the trace of the row that
        // caused it.
        EXPECT_THAT(takeFailures(), IsEmpty());
    }
}

// The span runs from the earliest start to the latest end over all tracks, and the gap from 2 to 3
// stays in it. As it starts at 0 nothing shifts; m1 ends at 6, so the area 3-8 yields 3+3 although
// =END stands at 8.
TEST_F(Export, AreasFromZeroToTwoAndThreeToEightSpanZeroToEight) {
    threeTracks();
    src(0).setRazor(areas({{0.0, 2.0}}));
    src(1).setRazor(areas({{3.0, 8.0}}));
    exportWith({});
    sim::Project& fresh = tab(1);
    EXPECT_EQ(markersOf(fresh), (std::vector<std::string>{"1 =START 0", "2 =END 8"}));
    EXPECT_THAT(itemsOf(*fresh.tracks[0]), ElementsAre("0+2 d1"));
    EXPECT_THAT(itemsOf(*fresh.tracks[1]), ElementsAre("3+3 m1"));
}

// Without areas the selected items set the span: m1 starts first, at 1, and d2 ends last, at 9.
// Taking 1 off puts d2 at 3 and m1 at 0, with =END at 8. The unselected d1 stays behind although
// it starts earlier.
TEST_F(Export, SelectedItemsWithoutAreasAreExportedFromTheirEarliestStart) {
    threeTracks();
    src(0).items[1]->selected = true; // d2, 4-9
    src(1).items[0]->selected = true; // m1, 1-6
    exportWith({});
    sim::Project& fresh = tab(1);
    ASSERT_EQ(fresh.tracks.size(), 2u) << view();
    EXPECT_THAT(itemsOf(*fresh.tracks[0]), ElementsAre("3+5 d2"));
    EXPECT_THAT(itemsOf(*fresh.tracks[1]), ElementsAre("0+5 m1"));
    EXPECT_EQ(markersOf(fresh), (std::vector<std::string>{"1 =START 0", "2 =END 8"}));
}

// ---- track state

TEST_F(Export, TrackInfoIsCopiedWithoutTheSourceItems) {
    threeTracks();
    sim::Track& d = src(0);
    d.customColor = 0x1FF0000;
    d.nchan = 4;
    d.fx = {"VST: Comp"};
    sim::trackEnvelope(d, "Volume").add(1.0, 0.5);
    // Music has an effect but no area. Its track must still be dropped from the new tab, because
    // what counts is whether it received items, not whether it has state.
    src(1).fx = {"VST: Reverb"};
    d.setRazor(areas({{0.0, 2.0}}));
    for (const char* copy : {"1,0,0,0,0", "0,0,0,0,0"}) {
        SCOPED_TRACE(copy);
        // Goes back to the source as the one open tab, so that tab(1) is the tab made in this
        // pass. The reference d stays valid, as the source tab is not closed.
        while (tabCount() > 1)
            sim::closeTab(*host.model, tab(1));
        // The export reads the project in front, and the default subproject option leaves the new
        // tab there, so the source has to be put in front before the next pass.
        host.model->current = &tab(0);
        // The write log would otherwise carry over from the first pass and break the check that no
        // chunk is written when track info is off.
        host.model->exportState.trackChunkWrites.clear();
        ExportOptions o;
        o.copy = copy;
        exportWith(o);
        ASSERT_EQ(tabCount(), 2u);
        sim::Project& fresh = tab(1);
        ASSERT_EQ(fresh.tracks.size(), 1u) << "Music and Empty got nothing" << view();
        const sim::Track& t = *fresh.tracks[0];
        EXPECT_THAT(itemsOf(t), ElementsAre("0+2 d1")) << "only the pasted part";
        // The flags are single digits split by commas, so the flag numbered n from zero sits at
        // index 2n: 0 is track info, 4 metadata, 8 preserve position.
        if (copy[0] == '1') {
            EXPECT_EQ(t.name, "Dialog");
            EXPECT_EQ(t.customColor, 0x1FF0000);
            EXPECT_EQ(t.nchan, 4);
            EXPECT_THAT(t.fx, ElementsAre("VST: Comp"));
            const sim::Envelope* vol = t.envelopes.byName("Volume");
            ASSERT_NE(vol, nullptr);
            ASSERT_EQ(vol->points.size(), 1u);
            EXPECT_EQ(vol->points[0].time, 1.0);
        } else {
            EXPECT_EQ(t.name, "");
            EXPECT_EQ(t.nchan, 2);
            EXPECT_THAT(t.fx, IsEmpty());
            EXPECT_THAT(host.model->exportState.trackChunkWrites, IsEmpty());
        }
        // The items come from the paste alone. An item block left in a copied chunk would bring
        // the whole source items in as well, next to the pasted part.
        for (const auto& w : host.model->exportState.trackChunkWrites)
            EXPECT_THAT(w.text, ::testing::Not(HasSubstr("<ITEM")));
        EXPECT_EQ(d.items.size(), 2u) << "the source keeps its items";
    }
}

TEST_F(Export, MasterTrackStateAndChannels) {
    threeTracks();
    src(0).setRazor(areas({{0.0, 1.0}}));
    tab(0).master->fx = {"VST: Limiter"};
    struct Case {
        const char* copy;
        const char* channels;
        double nchan;
        std::vector<std::string> fx;
    };
    // The typed count goes to the new master when the master option is on, limited to 64: "6"
    // gives 6 and "100" gives 64. With the option off the count is ignored, and the new tab keeps
    // its 2 channels and no effects.
    const Case cases[] = {{"1,1,0,0,0", "6", 6, {"VST: Limiter"}},
                          {"1,1,0,0,0", "100", 64, {"VST: Limiter"}},
                          {"1,0,0,0,0", "6", 2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.copy) + " " + c.channels);
        while (tabCount() > 1)
            sim::closeTab(*host.model, tab(1));
        host.model->current = &tab(0);
        ExportOptions o;
        o.copy = c.copy;
        o.channels = c.channels;
        exportWith(o);
        ASSERT_EQ(tabCount(), 2u);
        EXPECT_EQ(tab(1).master->nchan, c.nchan);
        EXPECT_EQ(tab(1).master->fx, c.fx);
    }
}

TEST_F(Export, ATrackWhoseChunkDoesNotFitKeepsNoInfoButGetsItsItems) {
    sim::Track& big = addTrack("Long");
    // Items sit one second apart and last half a second, so the area 0-1 touches just the first
    // one; the second starts where the area ends. The large number is there to push the chunk text
    // past 262144 bytes.
    for (int i = 0; i < 1500; ++i)
        big.addItem(i * 1.0, 0.5);
    big.setRazor(areas({{0.0, 1.0}}));
    // Guards the premise: with a shorter chunk this test would not reach the oversize case at all.
    ASSERT_GT(sim::trackChunk(big).size(), 262144u) << "the fixture must overflow";
    exportWith({});
    ASSERT_EQ(tab(1).tracks.size(), 1u);
    EXPECT_EQ(tab(1).tracks[0]->name, "") << "its chunk was not copied";
    EXPECT_THAT(itemsOf(*tab(1).tracks[0]), ElementsAre("0+0.5"));
}

TEST_F(Export, AChunkWhoseItemBlockNeverClosesIsNotWritten) {
    threeTracks();
    src(0).setRazor(areas({{0.0, 1.0}}));
    src(1).setRazor(areas({{1.0, 2.0}}));
    std::string cut = sim::trackChunk(src(0));
    // The inner find locates the first item block and the outer one the POSITION field after it,
    // so the text stops before that block's closing line. Removing items from such a chunk has no
    // end to remove up to.
    cut = cut.substr(0, cut.find("POSITION", cut.find("<ITEM"))); // ends inside an item
    host.model->exportState.chunkText[&src(0)] = cut;
    exportWith({});
    ASSERT_EQ(tab(1).tracks.size(), 2u);
    EXPECT_EQ(tab(1).tracks[0]->name, "") << "nothing written from the cut chunk";
    EXPECT_EQ(tab(1).tracks[1]->name, "Music");
    const auto& writes = host.model->exportState.trackChunkWrites;
    // Empty counts here although the new tab ends with two tracks: its info is written first, and
    // the track is removed later for having received no items.
    EXPECT_EQ(writes.size(), 3u) << "the master, Music and Empty";
    for (const auto& w : writes)
        EXPECT_NE(w.track, tab(1).tracks[0].get());
    // The failed chunk costs the track its info but not its content, as the paste does not depend
    // on it.
    EXPECT_THAT(itemsOf(*tab(1).tracks[0]), ElementsAre("0+1 d1"));
}

// ---- settings, metadata, time offset, video track

TEST_F(Export, RenderSettingsAndMetadataFollowTheOption) {
    threeTracks();
    src(0).setRazor(areas({{0.0, 1.0}}));
    auto& s = tab(0).settings;
    s.numbers["RENDER_BOUNDSFLAG"] = 2;
    s.numbers["RENDER_CHANNELS"] = 2;
    tab(0).sampleRate = 96000;
    s.numbers["PROJECT_SRATE_USE"] = 1;
    s.texts["RECORD_PATH"] = "Audio";
    s.texts["RENDER_PATTERN"] = "$project-mix";
    s.texts["RENDER_FORMAT"] = std::string("evaw\x18");
    s.metadata["BWF:Description"] = "old";
    s.metadata["IXML:PROJECT"] = "Feature";
    s.metadata["IXML:USER:Description"] = "old too";
    struct Case {
        const char* copy;
        double settings, want;
        const char* description;
    };
    // A copied RENDER_SETTINGS gets 512 set as a bit, not added: 3 becomes 515, while 600, which
    // is 512 + 88, already holds it and stays 600. The last row has the metadata flag off, so
    // neither the settings nor the typed description may arrive.
    const Case cases[] = {{"1,0,1,0,0", 3, 515, ""},
                          {"1,0,1,0,0", 600, 600, "Scene 4, take 2"},
                          {"1,0,0,0,0", 3, 0, "ignored"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        while (tabCount() > 1)
            sim::closeTab(*host.model, tab(1));
        host.model->current = &tab(0);
        s.numbers["RENDER_SETTINGS"] = c.settings;
        ExportOptions o;
        o.copy = c.copy;
        o.description = c.description;
        exportWith(o);
        ASSERT_EQ(tabCount(), 2u);
        auto& n = tab(1).settings;
        EXPECT_EQ(n.numbers["RENDER_SETTINGS"], c.want);
        // Index 4 is the metadata flag, which governs the render settings, sample rate and paths
        // too. With it off the new tab must be as it was made, and the remaining checks don't
        // apply.
        if (c.copy[4] == '0') {
            EXPECT_EQ(tab(1).sampleRate, 48000) << "the new tab keeps its own rate";
            EXPECT_THAT(n.texts["RECORD_PATH"], IsEmpty());
            EXPECT_THAT(n.metadata, IsEmpty());
            continue;
        }
        EXPECT_EQ(tab(1).sampleRate, 96000);
        EXPECT_EQ(n.numbers["PROJECT_SRATE_USE"], 1);
        EXPECT_EQ(n.numbers["RENDER_BOUNDSFLAG"], 2);
        EXPECT_EQ(n.texts["RECORD_PATH"], "Audio");
        EXPECT_EQ(n.texts["RENDER_PATTERN"], "$project-mix");
        EXPECT_EQ(n.texts["RENDER_FORMAT"], s.texts["RENDER_FORMAT"]);
        // An empty description means that the copied texts stand, "old" and "old too". A typed one
        // replaces both description keys in the new tab, and other keys such as the project name
        // are copied unchanged.
        const bool described = *c.description != '\0';
        EXPECT_EQ(n.metadata["BWF:Description"], described ? c.description : "old");
        EXPECT_EQ(n.metadata["IXML:USER:Description"], described ? c.description : "old too");
        EXPECT_EQ(n.metadata["IXML:PROJECT"], "Feature");
        // count() looks the key up without creating it, so the check can't produce the entry it
        // tests for.
        EXPECT_EQ(n.metadata.count("IXML:TAPE"), 0u) << "a key the source lacks stays unset";
        EXPECT_EQ(s.metadata["BWF:Description"], "old") << "the source keeps its own";
    }
}

TEST_F(Export, TimeOffsetFollowsTheSpanUnlessPositionsArePreserved) {
    threeTracks();
    src(0).setRazor(areas({{2.0, 3.0}}));
    tab(0).settings.timeOffset = 3600.0;
    for (const char* copy : {"1,0,0,0,0", "1,0,0,0,1"}) {
        SCOPED_TRACE(copy);
        while (tabCount() > 1)
            sim::closeTab(*host.model, tab(1));
        host.model->current = &tab(0);
        ExportOptions o;
        o.copy = copy;
        exportWith(o);
        // Content moved from 2 to 0 needs the offset raised by the same 2 seconds, 3600 + 2 =
        // 3602, to keep showing its old time. Preserved positions need no such change.
        EXPECT_EQ(tab(1).settings.timeOffset, copy[8] == '1' ? 3600.0 : 3602.0);
        EXPECT_EQ(tab(0).settings.timeOffset, 3600.0);
    }
}

TEST_F(Export, WithoutSwsTheTimeOffsetIsLeftAlone) {
    // The two functions are withheld before freshHost(), so the plug-in meets a host that lacks
    // them. The export must still run to its end, leaving out just the offset.
    host.withheld.insert("SNM_SetDoubleConfigVar");
    host.withheld.insert("SNM_GetDoubleConfigVar");
    freshHost();
    host.model->tabs.saveFolder = dir.path("");
    threeTracks();
    src(0).setRazor(areas({{2.0, 3.0}}));
    tab(0).settings.timeOffset = 3600.0;
    exportWith({});
    ASSERT_EQ(tabCount(), 2u);
    EXPECT_EQ(tab(1).settings.timeOffset, 0.0);
    EXPECT_THAT(callsTo("SNM_SetDoubleConfigVar"), IsEmpty());
    EXPECT_THAT(itemsOf(*tab(1).tracks[0]), ElementsAre("0+1 d1"));
}

TEST_F(Export, AVideoTrackOfTheGivenNameKeepsPositions) {
    struct Case {
        const char* name;
        const char* pix;
        const char* copy;
        bool preserved;
    };
    // The name must match as a whole, ignoring case: "pix" fits "PIX", "pixx" does not. An empty
    // name given for the video track matches no track, not even an unnamed one. The preserve flag
    // is off in each row, so kept positions can come from the name match alone.
    const Case cases[] = {{"pix", "PIX", "1,0,0,1,0", true},
                          {"Picture", "PIX", "1,0,0,1,0", false},
                          {"pixx", "PIX", "1,0,0,1,0", false},
                          {"pix", "PIX", "1,0,0,0,0", false},
                          {"", "", "1,0,0,1,0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.pix + "/" + c.copy);
        host.restart();
        ASSERT_EQ(host.load(), 1);
        host.tick();
        host.model->tabs.saveFolder = dir.path("");
        sim::Track& v = addTrack(c.name);
        v.addItem(10.0, 4.0, "video");
        v.setRazor(areas({{10.0, 12.0}}));
        ExportOptions o;
        o.copy = c.copy;
        o.pix = c.pix;
        exportWith(o);
        ASSERT_EQ(tabCount(), 2u);
        EXPECT_THAT(itemsOf(*tab(1).tracks.at(0)),
                    ElementsAre(c.preserved ? "10+2 video" : "0+2 video"));
        EXPECT_EQ(markersOf(tab(1)).at(0), c.preserved ? "1 =START 10" : "1 =START 0");
        EXPECT_THAT(takeFailures(), IsEmpty());
    }
}

// ---- saving, the subproject and the tab in front

TEST_F(Export, TheChosenTabEndsInFront) {
    threeTracks();
    src(0).setRazor(areas({{0.0, 1.0}}));
    struct Case {
        const char* subproject;
        size_t tabs;
        size_t front;
    };
    // The first flag leaves the new tab in front, the second closes it after saving, and with
    // neither it stays open behind the source. Tab and front indexes count the source as 0.
    const Case cases[] = {{"1,0,0,0,0", 2, 1}, {"0,1,0,0,0", 1, 0}, {"0,0,0,0,0", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subproject);
        while (tabCount() > 1)
            sim::closeTab(*host.model, tab(1));
        host.model->current = &tab(0);
        host.model->tabs.closed.clear();
        ExportOptions o;
        o.subproject = c.subproject;
        exportWith(o);
        ASSERT_EQ(tabCount(), c.tabs);
        EXPECT_EQ(host.model->current, &tab(c.front));
        if (c.tabs == 1) {
            ASSERT_EQ(host.model->tabs.closed.size(), 1u);
            const sim::Project& closed = *host.model->tabs.closed[0].project;
            EXPECT_THAT(itemsOf(*closed.tracks.at(0)), ElementsAre("0+1 d1"));
            EXPECT_FALSE(host.model->tabs.closed[0].wasDirty) << "saved before it was closed";
        }
    }
}

TEST_F(Export, TheSubprojectIsRenderedAndImportedOrReplacesTheContents) {
    threeTracks();
    src(0).setRazor(areas({{2.0, 3.0}, {4.0, 6.0}}));
    src(1).setRazor(areas({{5.0, 8.0}}));
    src(1).selected = true;
    project().cursor = 11.0;
    struct Case {
        const char* subproject;
        bool replaced;
    };
    for (const Case& c : {Case{"0,0,1,1,0", false}, Case{"0,0,1,1,1", true}}) {
        SCOPED_TRACE(c.subproject);
        host.restart();
        ASSERT_EQ(host.load(), 1);
        host.tick();
        host.model->tabs.saveFolder = dir.path("");
        threeTracks();
        src(0).setRazor(areas({{2.0, 3.0}, {4.0, 6.0}}));
        src(1).setRazor(areas({{5.0, 8.0}}));
        src(1).selected = true;
        project().cursor = 11.0;
        // Differs from the 6 typed below, so the channel count of the rendered file shows that it
        // follows the option and not the source's master.
        tab(0).master->nchan = 2;
        ExportOptions o;
        o.subproject = c.subproject;
        o.channels = "6";
        exportWith(o);
        ASSERT_EQ(tabCount(), 2u);
        EXPECT_EQ(host.model->current, &tab(0));
        const std::string prox = tab(1).tab.path + "-PROX";
        const auto header = sim::audio::readHeader(prox);
        // The header is read through below, so a missing or unreadable file has to end the row
        // here.
        ASSERT_TRUE(header) << prox;
        EXPECT_EQ(header->channels, 6);
        // The file lasts as long as the span, 8 - 2 = 6 seconds, within a millisecond.
        EXPECT_NEAR(header->seconds(), 6.0, 1e-3);
        EXPECT_EQ(tab(0).cursor, 11.0) << "the cursor goes back";
        if (c.replaced) {
            ASSERT_EQ(tab(0).tracks.size(), 3u) << sourceView();
            // The areas are cut out of the source: d1 loses 2-3 and keeps 0-2, d2 loses 4-6 and
            // keeps 6-9, and m1 loses 5-6 and keeps 1-5. The rendered file then goes to the start
            // of the span on the selected Music track, 6 seconds from 2.
            EXPECT_THAT(itemsOf(src(0)), ElementsAre("0+2 d1", "6+3 d2'"));
            ASSERT_EQ(src(1).items.size(), 2u) << sourceView();
            EXPECT_EQ(itemsOf(src(1))[0], "1+4 m1");
            EXPECT_THAT(itemsOf(src(1))[1], HasSubstr("2+6"));
            EXPECT_EQ(src(1).items[1]->active()->source->file, prox);
        } else {
            // The new track goes in right after Music, so it is src(2) and Empty moves on to index
            // 3. The source items stay whole.
            ASSERT_EQ(tab(0).tracks.size(), 4u) << "a new track after the selected one";
            EXPECT_EQ(src(2).name, "");
            ASSERT_EQ(src(2).items.size(), 1u);
            EXPECT_EQ(src(2).items[0]->position, 2.0);
            EXPECT_NEAR(src(2).items[0]->length, 6.0, 1e-3);
            EXPECT_EQ(src(2).items[0]->active()->source->file, prox);
            EXPECT_THAT(itemsOf(src(0)), ElementsAre("0+3 d1", "4+5 d2"));
        }
        EXPECT_THAT(takeFailures(), IsEmpty());
    }
}

// Replacing removes source content, so it may go ahead only when there is a file to put in its
// place. Both ways of failing, no rendered file and no saved project, must leave the arrangement
// as it was.
TEST_F(Export, ASubprojectThatWasNotWrittenReplacesNothing) {
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode == 0 ? "no -PROX file" : "nothing saved");
        host.restart();
        ASSERT_EQ(host.load(), 1);
        host.tick();
        host.model->tabs.saveFolder = dir.path("");
        threeTracks();
        src(0).setRazor(areas({{2.0, 3.0}}));
        src(0).selected = true;
        (mode == 0 ? host.model->exportState.subprojectWritesNothing
                   : host.model->exportState.subprojectSavesNothing) = true;
        const std::string before = sourceView();
        // Comes after the setup, so the command and call checks below see what the export did and
        // nothing else.
        clearLogs();
        ExportOptions o;
        o.subproject = "0,0,1,1,1";
        exportWith(o);
        EXPECT_EQ(sourceView(), before);
        EXPECT_THAT(commands(), ::testing::Not(::testing::Contains(41384)));
        EXPECT_THAT(callsTo("InsertMedia"), IsEmpty());
        EXPECT_THAT(takeFailures(), IsEmpty());
    }
}

TEST_F(Export, NamesWithSeparatorsDollarsAndNonAsciiTextStayAsTheyAre) {
    // The two dots belong to a longer folder name, "a $b ..", so they are no step to the parent;
    // create_directories makes both levels.
    const std::string folder = dir.path("a $b ../c été");
    std::filesystem::create_directories(folder);
    host.model->tabs.saveFolder = folder;
    const std::vector<std::string> names = {"Dx/Boom", "..", "$track", "Über 音"};
    for (const std::string& n : names) {
        sim::Track& t = addTrack(n);
        t.addItem(0.0, 4.0, "x");
        t.setRazor(areas({{1.0, 2.0}}));
    }
    // The import goes to a new track after the selected one, which is why the file is looked for
    // on src(1) and the source ends with one track more.
    src(0).selected = true;
    ExportOptions o;
    o.subproject = "0,0,1,1,0";
    o.description = "é / .. $x";
    exportWith(o);
    ASSERT_EQ(tabCount(), 2u);
    ASSERT_EQ(tab(1).tracks.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(tab(1).tracks[i]->name, names[i]);
    EXPECT_EQ(tab(1).settings.metadata["BWF:Description"], "é / .. $x");
    // rfind with start 0 can match only at the very beginning, so this tests that the path starts
    // with the folder, taken literally.
    EXPECT_EQ(tab(1).tab.path.rfind(folder + "/", 0), 0u) << tab(1).tab.path;
    ASSERT_EQ(tab(0).tracks.size(), names.size() + 1);
    ASSERT_EQ(src(1).items.size(), 1u);
    EXPECT_EQ(src(1).items[0]->active()->source->file, tab(1).tab.path + "-PROX");
}

// ---- the new tab

TEST_F(Export, NothingSelectedShowsTheBoxAndExportsNothing) {
    // No area is set and no item selected. The export must stop at the message, before it runs a
    // command, opens an undo block or makes a tab.
    threeTracks();
    clearLogs();
    exportWith({});
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, "Nothing Selected!");
    EXPECT_EQ(host.messageBoxes[0].title, "ERROR");
    EXPECT_EQ(host.messageBoxes[0].type, 0);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(tabCount(), 1u);
    EXPECT_THAT(callsTo("Undo_BeginBlock"), IsEmpty());
}

// With no new tab made, the project in front is still the source, and the last tab may be an
// unrelated one. Saving, closing or adding markers by either rule would hit a user's project, so
// both arrangements are run.
TEST_F(Export, ANewTabCommandThatMakesNoTabTouchesNoOtherTab) {
    for (bool otherAfter : {false, true}) {
        SCOPED_TRACE(otherAfter ? "another tab after the source" : "the source is the last tab");
        host.restart();
        ASSERT_EQ(host.load(), 1);
        host.tick();
        host.model->tabs.saveFolder = dir.path("");
        threeTracks();
        src(0).setRazor(areas({{0.0, 1.0}}));
        sim::Project* other = otherAfter ? &host.model->addProject() : nullptr;
        if (other) other->addTrack("Other").addItem(0.0, 1.0);
        host.model->exportState.newTab = sim::ExportState::NewTab::Fails;
        const std::string before = sourceView();
        clearLogs();
        ExportOptions o;
        // Close, render, import and replace are all on, so each later step that could touch a
        // wrong tab is asked for.
        o.subproject = "0,1,1,1,1";
        exportWith(o);
        // ElementsAre fixes order and number: nothing may run after the second command once no tab
        // has appeared.
        EXPECT_THAT(commands(), ElementsAre(41383, 40859));
        EXPECT_EQ(sourceView(), before);
        EXPECT_EQ(tab(0).tab.saves, 0);
        EXPECT_THAT(tab(0).settings.markers, IsEmpty());
        EXPECT_EQ(tabCount(), otherAfter ? 2u : 1u);
        if (other) {
            EXPECT_EQ(other->tracks.size(), 1u);
            EXPECT_EQ(other->tab.saves, 0);
            EXPECT_THAT(other->settings.markers, IsEmpty());
        }
        EXPECT_EQ(host.model->current, &tab(0));
        EXPECT_THAT(takeFailures(), IsEmpty());
    }
}

TEST_F(Export, ANewTabThatIsNotTheLastIsStillTheOneExportedTo) {
    threeTracks();
    src(0).setRazor(areas({{0.0, 1.0}}));
    sim::Project& other = host.model->addProject();
    other.addTrack("Other");
    // The made tab lands between the source and Other, pushing Other from index 1 to 2. Taking the
    // last tab as the new one would export into Other.
    host.model->exportState.newTab = sim::ExportState::NewTab::AfterCurrent;
    ExportOptions o;
    o.subproject = "0,1,1,0,0";
    exportWith(o);
    ASSERT_EQ(tabCount(), 2u) << "the made tab is closed again";
    // Compares addresses, not contents: once the made tab is closed, Other is back at index 1 and
    // must be the same project as before.
    EXPECT_EQ(&tab(1), &other);
    EXPECT_EQ(other.tracks.size(), 1u);
    EXPECT_EQ(other.tab.saves, 0);
    ASSERT_EQ(host.model->tabs.closed.size(), 1u);
    const sim::Project& made = *host.model->tabs.closed[0].project;
    EXPECT_THAT(itemsOf(*made.tracks.at(0)), ElementsAre("0+1 d1"));
    // The rendered file exists although the tab is closed, so rendering came before closing.
    EXPECT_TRUE(std::filesystem::exists(made.tab.path + "-PROX"));
    EXPECT_EQ(host.model->current, &tab(0));
}

} // namespace
