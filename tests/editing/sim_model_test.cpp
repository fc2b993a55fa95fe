// The simulated host's project model, called as the plug-in calls it: the checks that catch
// a plug-in's mistakes must themselves work.
#include "arrangement.hpp"
#include "editing.hpp"
#include "project.hpp"
#include "reaper/api.hpp"
#include "sim_test.hpp"

#include <climits>
#include <functional>
#include <gmock/gmock.h>
#include <limits>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using SimModel = editing::SimAlone;

// Each bad handle becomes a recorded failure instead of a crash. takeFailures also empties the
// list: the second call in this test sees one entry, not five, so a test has to collect what it
// provoked before provoking more.
TEST_F(SimModel, DeletedAndForeignHandlesFail) {
    sim::Track& t = p().addTrack("T");
    sim::Item& a = t.addItem(0, 1);
    // The handle is copied out before the deletion, because the reference a is unusable once
    // t.items has let go of the item.
    MediaItem* dead = a.handle();
    EXPECT_TRUE(HOST(DeleteTrackMediaItem)(t.handle(), dead));
    EXPECT_TRUE(t.items.empty());
    HOST(GetMediaItemInfo_Value)(dead, "D_POSITION");
    // The address of a plain int stands for a pointer the model did not hand out. It has to be
    // recognised by its address alone, since there is no item behind it to read.
    int local = 0;
    HOST(SetMediaItemSelected)(reinterpret_cast<MediaItem*>(&local), true);
    HOST(IsMediaItemSelected)(reinterpret_cast<MediaItem*>(t.handle())); // a track as an item
    HOST(GetTrackDepth)(nullptr);
    // ElementsAre wants exactly these four in call order, so the valid deletion above must have
    // recorded nothing. Each message starts with the name of the API function that was misused.
    EXPECT_THAT(takeFailures(),
                ElementsAre(HasSubstr("GetMediaItemInfo_Value: a deleted or foreign item"),
                            HasSubstr("SetMediaItemSelected: a deleted or foreign item"),
                            HasSubstr("IsMediaItemSelected: a deleted or foreign item"),
                            HasSubstr("GetTrackDepth: a null track")));

    sim::Track& u = p().addTrack("U");
    MediaTrack* gone = u.handle();
    HOST(DeleteTrack)(gone);
    // This is the one failing call here: deleting the live track is legitimate, and asking the
    // deleted one for its items is not. The track count then drops back to 1, for T.
    HOST(CountTrackMediaItems)(gone);
    EXPECT_EQ(takeFailures().size(), 1u);
    EXPECT_EQ(HOST(CountTracks)(nullptr), 1);
}

// Names have to match exactly and belong to the kind of object asked: "d_vol" fails though "D_VOL"
// is a valid item name. IP_TRACKNUMBER fails only as a write; the read below succeeds.
TEST_F(SimModel, UnknownNamesFail) {
    sim::Track& t = p().addTrack();
    sim::Item& it = t.addItem(0, 1);
    sim::Take& take = it.addTake();
    HOST(GetMediaItemInfo_Value)(it.handle(), "D_VOLUME");
    HOST(SetMediaItemInfo_Value)(it.handle(), "d_vol", 1);
    HOST(GetMediaTrackInfo_Value)(t.handle(), "I_SELECTED");
    HOST(SetMediaTrackInfo_Value)(t.handle(), "IP_TRACKNUMBER", 3); // read only
    HOST(GetMediaItemTakeInfo_Value)(take.handle(), "D_VOL");
    HOST(GetSetMediaTrackInfo)(t.handle(), "P_ICON", nullptr);
    HOST(get_config_var)("projsrate", nullptr);
    EXPECT_EQ(takeFailures().size(), 7u);

    // Known names work.
    EXPECT_EQ(HOST(GetMediaTrackInfo_Value)(t.handle(), "IP_TRACKNUMBER"), 1.0);
    EXPECT_EQ(HOST(GetMediaTrackInfo_Value)(t.handle(), "I_TCPH"), 100.0);
    EXPECT_TRUE(HOST(SetMediaItemInfo_Value)(it.handle(), "D_FADEINLEN_AUTO", 0.5));
    EXPECT_EQ(it.fadeInAuto, 0.5);
    EXPECT_NE(HOST(get_config_var)("deffadelen", nullptr), nullptr);
    // A variable the model knows but has had removed gives null without a failure, so a test can
    // play a host that lacks it. A name it does not know, like "projsrate" above, gives a failure
    // as well.
    p().host->model->configVars.erase("deffadelen");
    EXPECT_EQ(HOST(get_config_var)("deffadelen", nullptr), nullptr) << "withheld: no pointer";
    EXPECT_TRUE(takeFailures().empty());
}

TEST_F(SimModel, ConfigVariablesReportTheirSize) {
    // Starting from -1, a value no size can have, shows that the call really wrote the size.
    int size = -1;
    const void* fade = HOST(get_config_var)("deffadelen", &size);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(size, static_cast<int>(sizeof(double)));
    EXPECT_EQ(*static_cast<const double*>(fade), 0.01);

    // The same name now holds an int, so the pointer may no longer be read as a double. The
    // reported size is what tells a caller which type is behind the pointer.
    host.model->setConfigVarOf<int>("deffadelen", 25);
    size = -1;
    const void* asInt = HOST(get_config_var)("deffadelen", &size);
    ASSERT_NE(asInt, nullptr);
    EXPECT_EQ(size, static_cast<int>(sizeof(int)));
    EXPECT_EQ(*static_cast<const int*>(asInt), 25);
    EXPECT_NE(HOST(get_config_var)("deffadelen", nullptr), nullptr) << "no size asked for";

    // The int version lives in otherConfigVars. Clearing that leaves nothing under the name; the
    // double from the start of the test does not come back.
    host.model->otherConfigVars.clear();
    size = -1;
    EXPECT_EQ(HOST(get_config_var)("deffadelen", &size), nullptr);
    EXPECT_EQ(size, -1) << "nothing reported for a missing variable";
    EXPECT_TRUE(takeFailures().empty());
}

TEST_F(SimModel, RazorTextBehindAHostBufferReplacedOnEveryWrite) {
    sim::Track& t = p().addTrack();
    // One function both reads and writes: a null third argument asks for the current text, any
    // other pointer is the text to store.
    auto get = HOST(GetSetMediaTrackInfo);
    // A track without areas gives a pointer to an empty string by default, not null. The flag
    // razorNullWhenEmpty, set at the end of the test, switches to null, so callers must cope with
    // both.
    const char* empty = static_cast<const char*>(get(t.handle(), "P_RAZOREDITS_EXT", nullptr));
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    char text[] = "1 2 \"\" 0 1";
    HOST(GetSetMediaTrackInfo_String)(t.handle(), "P_RAZOREDITS_EXT", text, true);
    const char* first = static_cast<const char*>(get(t.handle(), "P_RAZOREDITS_EXT", nullptr));
    EXPECT_STREQ(first, text);
    EXPECT_EQ(p().changeCount, 1);
    // The same text again: a new buffer, no change.
    get(t.handle(), "P_RAZOREDITS_EXT", text);
    // The pointer first serves only as an address here. Its text must not be read after a write,
    // because the write put another buffer in its place.
    EXPECT_NE(get(t.handle(), "P_RAZOREDITS_EXT", nullptr), first);
    EXPECT_EQ(p().changeCount, 1);
    // Writing a track's own pointer back is safe: the text is copied first.
    sim::Track& u = p().addTrack();
    get(u.handle(), "P_RAZOREDITS_EXT", get(t.handle(), "P_RAZOREDITS_EXT", nullptr));
    EXPECT_EQ(*u.razor, text);
    char out[64];
    // P_RAZOREDITS is the shorter form of the same areas: the last two fields of each area are
    // left out, so "1 2 \"\" 0 1" reads as "1 2 \"\"".
    HOST(GetSetMediaTrackInfo_String)(u.handle(), "P_RAZOREDITS", out, false);
    EXPECT_STREQ(out, "1 2 \"\"");
    p().host->model->razorNullWhenEmpty = true;
    EXPECT_EQ(get(p().addTrack().handle(), "P_RAZOREDITS_EXT", nullptr), nullptr);
}

TEST_F(SimModel, TrackNamesAndTheMastersEmptyOne) {
    sim::Track& t = p().addTrack("Dialog");
    // The buffer starts with other text, so the empty master name only passes if the call really
    // writes an empty string. Returning true and leaving the buffer alone would fail.
    char name[64] = "stale";
    EXPECT_TRUE(HOST(GetSetMediaTrackInfo_String)(p().master->handle(), "P_NAME", name, false));
    EXPECT_STREQ(name, "");
    EXPECT_TRUE(HOST(GetSetMediaTrackInfo_String)(t.handle(), "P_NAME", name, false));
    EXPECT_STREQ(name, "Dialog");
}

TEST_F(SimModel, RazorTextsWrittenBackAsReaperWritesThem) {
    const std::string area =
        "1.50000000000000 3.00000000000000 \"\" 0.00000000000000 1.00000000000000";
    // Numbers come back with 14 decimals. Missing or unreadable trailing fields become an empty
    // guid and the range 0 to 1. An area whose start or end is not a clean number, such as "x 2",
    // "1 2x" or a lone 7, is dropped while its neighbours stay. Start and end are not put in
    // order, as 1e21 before 0.1 shows, and overflow is held as inf.
    const struct {
        const char* written;
        std::string held;
    } cases[] = {
        {"", ""},
        {"1.5 3 \"\" 0 1", area},
        {"1.5 3", area},
        {"1.5 3 \"\"", area},
        {"  1.5   3 \"\" 0 1 ,", area},
        {"1.5 3 guid x y", area},
        {"1.5 3 \"{E}\" 0.25 0.5,2 4 \"\" 0 1",
         "1.50000000000000 3.00000000000000 \"{E}\" 0.25000000000000 0.50000000000000,"
         "2.00000000000000 4.00000000000000 \"\" 0.00000000000000 1.00000000000000"},
        {"x 2 \"\" 0 1,1.5 3 \"\" 0 1", area},
        {"1 2x \"\" 0 1,,1.5 3 \"\" 0 1,7", area},
        {"1e21 0.1 \"\" 0 1", "1000000000000000000000.00000000000000 0.10000000000000 \"\" "
                              "0.00000000000000 1.00000000000000"},
        {"1e-400 1e999 \"\" 0 1", "0.00000000000000 inf \"\" 0.00000000000000 1.00000000000000"},
        {"garbage", ""},
    };
    // With this flag left alone the model keeps the text as it was written, which the earlier
    // razor test relies on when it reads back "1 2 \"\" 0 1" unchanged.
    host.model->razorVerbatim = false;
    sim::Track& t = p().addTrack();
    for (const auto& c : cases) {
        // The API takes a writable char pointer, so each literal is copied into a string first.
        std::string text = c.written;
        EXPECT_TRUE(
            HOST(GetSetMediaTrackInfo_String)(t.handle(), "P_RAZOREDITS_EXT", text.data(), true));
        EXPECT_EQ(*t.razor, c.held) << c.written;
        // Rewriting must be stable: text already in the held form has to come out the same, or
        // writing a track's own areas back would count as a change.
        EXPECT_EQ(sim::razorAsReaperWrites(c.held), c.held) << "written back unchanged";
    }
    // The count follows what the track holds: the same areas in other words are no change.
    HOST(GetSetMediaTrackInfo)(t.handle(), "P_RAZOREDITS_EXT", const_cast<char*>("1.5 3 \"\" 0 1"));
    // The reading is taken after the first write, since the loop left the track empty and that
    // write is a real change. Only the second wording is under test: "1.50 3 \"\"" becomes the
    // same held text.
    const int count = p().changeCount;
    HOST(GetSetMediaTrackInfo)(t.handle(), "P_RAZOREDITS_EXT", const_cast<char*>("1.50 3 \"\""));
    EXPECT_EQ(p().changeCount, count);
    char out[256];
    HOST(GetSetMediaTrackInfo_String)(t.handle(), "P_RAZOREDITS", out, false);
    EXPECT_STREQ(out, "1.50000000000000 3.00000000000000 \"\"");
}

TEST_F(SimModel, SplitMediaItem) {
    sim::Track& t = p().addTrack();
    sim::Item& it = t.addItem(1, 4);
    it.fadeIn = 0.5;
    it.fadeOut = 0.75;
    it.selected = true;
    it.vol = 0.5;
    sim::Take& take = it.addTake();
    take.playRate = 2;
    take.startOffs = 1;
    sim::Item& after = t.addItem(6, 1);
    auto split = HOST(SplitMediaItem);
    // The item runs from 1 to 5, and a split needs a point strictly inside it. Both edges are
    // refused, as are 0.5 before it and 7 after it.
    for (double edge : {1.0, 5.0, 0.5, 7.0})
        EXPECT_EQ(split(it.handle(), edge), nullptr) << edge;
    // Cutting at 2 leaves 1 to 2 on the left, length 1, and 2 to 5 on the right, length 3.
    MediaItem* right = split(it.handle(), 2);
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(t.items.size(), 3u);
    // The left part is the original object shortened, so references and handles to it stay valid;
    // the right part is the new one.
    EXPECT_EQ(t.items[0].get(), &it);
    EXPECT_EQ(t.items[1]->handle(), right) << "the right part comes right after the left";
    EXPECT_EQ(t.items[2].get(), &after);
    const sim::Item& r = *t.items[1];
    EXPECT_EQ(it.length, 1.0);
    EXPECT_EQ(it.fadeIn, 0.5);
    // A fade belongs to an outer edge. The left part keeps the fade-in and loses the fade-out, the
    // right part the reverse, and the cut itself has no fade.
    EXPECT_EQ(it.fadeOut, 0.0);
    EXPECT_EQ(r.position, 2.0);
    EXPECT_EQ(r.length, 3.0);
    EXPECT_EQ(r.fadeIn, 0.0);
    EXPECT_EQ(r.fadeOut, 0.75);
    EXPECT_TRUE(r.selected);
    EXPECT_EQ(r.vol, 0.5);
    // The new offset is the old one plus the time cut off multiplied by the rate: 1 + (2 - 1) * 2
    // = 3. Without the rate the right part would play from the wrong place in the source.
    EXPECT_EQ(r.active()->startOffs, 3.0) << "one second at rate 2";
    EXPECT_EQ(HOST(GetActiveTake)(right), r.active()->handle());
}

TEST_F(SimModel, SelectionWalksInTrackThenItemOrder) {
    sim::Track& a = p().addTrack("A");
    sim::Track& b = p().addTrack("B");
    // The item on B is created first and still has to come last below, so the order comes from the
    // tracks and not from creation.
    sim::Item& b1 = b.addItem(0, 1);
    sim::Item& a2 = a.addItem(5, 1);
    sim::Item& a1 = a.addItem(6, 1);
    b1.selected = a2.selected = a1.selected = true;
    b.selected = a.selected = true;
    EXPECT_EQ(HOST(CountSelectedMediaItems)(nullptr), 3);
    std::vector<MediaItem*> got;
    // The walk ends at the first null, so the index needs no separate count. The same null answers
    // an index past the end and a negative one.
    for (int i = 0; MediaItem* it = HOST(GetSelectedMediaItem)(nullptr, i); ++i)
        got.push_back(it);
    EXPECT_THAT(got, ElementsAre(a2.handle(), a1.handle(), b1.handle()));
    EXPECT_EQ(HOST(GetSelectedMediaItem)(nullptr, 3), nullptr);
    EXPECT_EQ(HOST(GetSelectedMediaItem)(nullptr, -1), nullptr);
    EXPECT_EQ(HOST(GetSelectedTrack)(nullptr, 0), a.handle());
    EXPECT_EQ(HOST(GetSelectedTrack)(nullptr, 1), b.handle());
    HOST(SetOnlyTrackSelected)(b.handle());
    EXPECT_FALSE(a.selected);
    EXPECT_TRUE(b.selected);
    // The unfiltered item index runs through the project in the same way: 0 and 1 are the items on
    // A, 2 is the first on B.
    EXPECT_EQ(HOST(GetMediaItem)(nullptr, 2), b1.handle());
}

TEST_F(SimModel, FolderDepth) {
    sim::Track& folder = p().addTrack("F", 1);
    sim::Track& child = p().addTrack("C", 1);
    // The second argument is a change in depth that takes effect after the track itself. With 1,
    // 1, -2 the depths are 0, 1 and 2, and the -2 closes both folders at once, so T is back at 0
    // without a parent.
    sim::Track& grandchild = p().addTrack("G", -2);
    sim::Track& top = p().addTrack("T");
    EXPECT_EQ(HOST(GetTrackDepth)(folder.handle()), 0);
    EXPECT_EQ(HOST(GetTrackDepth)(child.handle()), 1);
    EXPECT_EQ(HOST(GetTrackDepth)(grandchild.handle()), 2);
    EXPECT_EQ(HOST(GetTrackDepth)(top.handle()), 0);
    EXPECT_EQ(HOST(GetParentTrack)(grandchild.handle()), child.handle());
    EXPECT_EQ(HOST(GetParentTrack)(child.handle()), folder.handle());
    EXPECT_EQ(HOST(GetParentTrack)(top.handle()), nullptr);
}

TEST_F(SimModel, ChangeCountFollowsChangesNotTheCursor) {
    sim::Track& t = p().addTrack();
    sim::Item& it = t.addItem(0, 1);
    EXPECT_EQ(HOST(GetProjectStateChangeCount)(nullptr), 0);
    HOST(SetEditCurPos)(3, true, true);
    EXPECT_EQ(p().changeCount, 0);
    // Writing a value that is already held is no change. The volume of 0.5 and the time range that
    // follow count one each, which makes 2.
    HOST(SetMediaItemInfo_Value)(it.handle(), "D_VOL", 1.0); // already 1
    EXPECT_EQ(p().changeCount, 0);
    HOST(SetMediaItemInfo_Value)(it.handle(), "D_VOL", 0.5);
    double s = 1, e = 2;
    HOST(GetSet_LoopTimeRange2)(nullptr, true, false, &s, &e, false);
    EXPECT_EQ(HOST(GetProjectStateChangeCount)(nullptr), 2);
    // Selection counts by what it adds up to between two readings.
    HOST(SetTrackSelected)(t.handle(), true);
    HOST(SetTrackSelected)(t.handle(), true);
    HOST(SetMediaItemSelected)(it.handle(), true);
    // Three calls left two flags set, and this reading counts them together as one change, from 2
    // to 3.
    EXPECT_EQ(HOST(GetProjectStateChangeCount)(nullptr), 3);
    // These four calls switch the track and the item off and on again. Both flags end as the last
    // reading found them, so the net count stays at 3.
    HOST(SetTrackSelected)(t.handle(), false);
    HOST(SetOnlyTrackSelected)(t.handle()); // the other track loses its flag
    HOST(SetMediaItemSelected)(it.handle(), false);
    HOST(SetMediaItemSelected)(it.handle(), true);
    EXPECT_EQ(HOST(GetProjectStateChangeCount)(nullptr), 3) << "back where it was: no change";
}

// Each change from the same start (one other track selected, cursor at 1, time selection
// 5 to 6), read through the count before and after, in both modes.
TEST_F(SimModel, ChangeCountInBothModes) {
    struct Case {
        const char* what;
        std::function<void(sim::Track&, sim::Item&)> change;
        // The expected growth of the count: net applies when selection is compared between
        // readings and the cursor is ignored, every when each single change counts.
        int net, every;
    };
    // The returned lambda runs long after this helper has returned, so the argument is captured by
    // value. Captured by reference it would dangle.
    const auto cursor = [&](double at) {
        return [&, at](sim::Track&, sim::Item&) { HOST(SetEditCurPos)(at, true, false); };
    };
    const auto timeSelection = [&](double s, double e) {
        return [&, s, e](sim::Track&, sim::Item&) {
            // The API takes pointers to writable doubles, and values captured in a lambda are
            // const, so they are copied into locals first.
            double start = s, end = e;
            HOST(GetSet_LoopTimeRange2)(nullptr, true, false, &start, &end, false);
        };
    };
    const auto select = [&](std::vector<bool> flags) {
        return [&, flags](sim::Track&, sim::Item& it) {
            for (bool on : flags)
                HOST(SetMediaItemSelected)(it.handle(), on);
        };
    };
    const Case cases[] = {
        {"cursor moved", cursor(3), 0, 1},
        {"cursor where it is", cursor(1), 0, 0},
        {"cursor clamped to 0", cursor(-2), 0, 1},
        {"cursor by a command",
         [&](sim::Track&, sim::Item&) {
             HOST(Main_OnCommand)(40630, 0); // to the time selection's start
         },
         0, 1},
        {"item selected", select({true}), 1, 1},
        {"item selected and deselected", select({true, false}), 0, 2},
        {"item already deselected", select({false}), 0, 0},
        {"only this track selected: two flags change",
         [&](sim::Track& t, sim::Item&) {
             HOST(SetOnlyTrackSelected)(t.handle()); // the other track loses its flag
         },
         1, 2},
        {"time selection set", timeSelection(2, 4), 1, 1},
        {"time selection as it is", timeSelection(5, 6), 0, 0},
        {"item volume",
         [&](sim::Track&, sim::Item& it) {
             HOST(SetMediaItemInfo_Value)(it.handle(), "D_VOL", 0.5);
         },
         1, 1},
    };
    for (const sim::CountMode mode : {sim::CountMode::Net, sim::CountMode::EveryChange}) {
        const bool net = mode == sim::CountMode::Net;
        for (const Case& c : cases) {
            // Each case gets a fresh project, so no change leaks into the next one. The references
            // to the track and the item are therefore taken anew in every round.
            host.restart();
            host.model->countMode = mode;
            p().addTrack("selected").selected = true;
            sim::Track& t = p().addTrack();
            sim::Item& it = t.addItem(0, 1);
            p().cursor = 1;
            p().timeSelection = {5, 6};
            // This reading also fixes the selection that net mode compares with. Without it the
            // flag set directly on the other track would be counted as part of the change under
            // test.
            const int before = HOST(GetProjectStateChangeCount)(nullptr);
            c.change(t, it);
            EXPECT_EQ(HOST(GetProjectStateChangeCount)(nullptr) - before, net ? c.net : c.every)
                << c.what << (net ? " (net)" : " (every change)");
        }
    }
}

// A parameter written through the double form reads back as REAPER's variable of that type
// holds it, and a write that stores what is already there is no change.
TEST_F(SimModel, ParametersAreStoredInTheirType) {
    enum Of { TrackParam, ItemParam, TakeParam };
    struct Case {
        Of of;
        const char* name;
        double written, read;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A B_ value is 1 for anything but zero, even NaN or 1e-300. An I_ value loses its fraction
    // towards zero, and NaN or a number too large becomes INT_MIN. A C_ value keeps the low byte
    // as a signed char: 200 reads as 200 - 256 = -56. I_NCHAN is also rounded up to an even number
    // and kept within 2 to 128: 5 gives 6, 64.5 gives 64, 200 gives 128.
    const Case cases[] = {
        {TrackParam, "B_MUTE", 0.4, 1},
        {TrackParam, "B_MUTE", -2, 1},
        {TrackParam, "B_MUTE", nan, 1},
        {TrackParam, "B_SHOWINTCP", 0, 0},
        {TrackParam, "I_SOLO", 2.9, 2},
        {TrackParam, "I_FOLDERDEPTH", -1.7, -1},
        {TrackParam, "I_HEIGHTOVERRIDE", 1e12, INT_MIN},
        {TrackParam, "I_HEIGHTOVERRIDE", nan, INT_MIN},
        {TrackParam, "I_CUSTOMCOLOR", 0x1808080 + 0.5, 0x1808080},
        {TrackParam, "I_NCHAN", 1, 2},
        {TrackParam, "I_NCHAN", 0, 2},
        {TrackParam, "I_NCHAN", -6, 2},
        {TrackParam, "I_NCHAN", 5, 6},
        {TrackParam, "I_NCHAN", 64.5, 64},
        {TrackParam, "I_NCHAN", 127, 128},
        {TrackParam, "I_NCHAN", 200, 128},
        {ItemParam, "B_MUTE", 0.6, 1},
        {ItemParam, "B_LOOPSRC", 1e-300, 1},
        {ItemParam, "C_LOCK", 1.9, 1},
        {ItemParam, "C_LOCK", 257, 1},   // the low byte
        {ItemParam, "C_LOCK", 200, -56}, // a signed char
        {ItemParam, "C_FADEINSHAPE", 2.5, 2},
        {ItemParam, "C_FADEOUTSHAPE", -1.5, -1},
        {ItemParam, "D_FADEINDIR", -0.25, -0.25},
        {ItemParam, "D_POSITION", 1.5, 1.5},
        {TakeParam, "I_CHANMODE", 67.99, 67},
        {TakeParam, "D_STARTOFFS", 0.125, 0.125},
    };
    for (const Case& c : cases) {
        host.restart();
        sim::Track& t = p().addTrack();
        sim::Item& it = t.addItem(0, 1);
        sim::Take& take = it.addTake();
        const auto write = [&](double v) {
            switch (c.of) {
            case TrackParam:
                return HOST(SetMediaTrackInfo_Value)(t.handle(), c.name, v);
            case ItemParam:
                return HOST(SetMediaItemInfo_Value)(it.handle(), c.name, v);
            case TakeParam:
                return HOST(SetMediaItemTakeInfo_Value)(take.handle(), c.name, v);
            }
            // Reached only if the enum held none of its named values; the lambda must not run off
            // its end without returning.
            return false;
        };
        const auto read = [&] {
            switch (c.of) {
            case TrackParam:
                return HOST(GetMediaTrackInfo_Value)(t.handle(), c.name);
            case ItemParam:
                return HOST(GetMediaItemInfo_Value)(it.handle(), c.name);
            case TakeParam:
                return HOST(GetMediaItemTakeInfo_Value)(take.handle(), c.name);
            }
            // Written as a double on purpose: all returns of a lambda without a stated return type
            // must have the same type, and a plain 0 would not compile.
            return 0.0;
        };
        EXPECT_TRUE(write(c.written)) << c.name;
        EXPECT_EQ(read(), c.read) << c.name << " written as " << c.written;
        const int count = p().changeCount;
        // The value read back is written, not the original one, so this also checks that the
        // stored form converts to itself: -56 has to stay -56.
        write(c.read);
        EXPECT_EQ(p().changeCount, count) << c.name << ": the value it holds again";
    }

    // Only the lock bit locks an item.
    host.restart();
    sim::Item& it = p().addTrack().addItem(1, 2);
    // The item runs from 1 to 3, so 1.5 lies over it and only the lock can hide it.
    host.model->moveMouseTo(*p().tracks[0], 1.5);
    int x = 0, y = 0;
    HOST(GetMousePosition)(&x, &y);
    // The value 2 leaves the lowest bit clear and the item is still found; 3 sets that bit and the
    // item is passed over.
    HOST(SetMediaItemInfo_Value)(it.handle(), "C_LOCK", 2);
    EXPECT_EQ(HOST(GetItemFromPoint)(x, y, false, nullptr), it.handle());
    HOST(SetMediaItemInfo_Value)(it.handle(), "C_LOCK", 3);
    EXPECT_EQ(HOST(GetItemFromPoint)(x, y, false, nullptr), nullptr);
}

TEST_F(SimModel, TimeSelectionAndLoopRangeAreKeptApart) {
    // The second argument chooses between writing and reading, the third between the time
    // selection and the loop range.
    auto range = HOST(GetSet_LoopTimeRange2);
    // The bounds come in the wrong order and are read back as 2 to 4, so readers can rely on start
    // not being after end.
    double s = 4, e = 2; // stored swapped
    range(nullptr, true, false, &s, &e, false);
    double ls = 10, le = 12;
    range(nullptr, true, true, &ls, &le, false);
    double gs = 0, ge = 0;
    range(nullptr, false, false, &gs, &ge, false);
    EXPECT_EQ(gs, 2.0);
    EXPECT_EQ(ge, 4.0);
    range(nullptr, false, true, &gs, &ge, false);
    EXPECT_EQ(gs, 10.0);
    EXPECT_EQ(ge, 12.0);
}

TEST_F(SimModel, UndoBlocksNestAndBalance) {
    HOST(Undo_BeginBlock)();
    HOST(Undo_BeginBlock)();
    // Closing an inner block makes no undo point of its own. Its name goes into the inner list of
    // the outer block, and only the last matching end adds an entry.
    HOST(Undo_EndBlock)("inner", 1);
    HOST(Undo_EndBlock)("outer", -1);
    HOST(Undo_OnStateChange)("Move Razor Edits Up");
    ASSERT_EQ(p().undo.size(), 2u);
    EXPECT_EQ(p().undo[0].name, "outer");
    EXPECT_EQ(p().undo[0].flags, -1);
    EXPECT_THAT(p().undo[0].inner, ElementsAre("inner"));
    EXPECT_TRUE(p().undo[1].stateChange);
    // One change for each of the two undo points; the inner block adds none.
    EXPECT_EQ(p().changeCount, 2);
    HOST(Undo_EndBlock)("stray", 0);
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("without an open block")));
    HOST(Undo_BeginBlock)();
    host.tick(); // the balance check runs after every tick
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("undo block left open")));
    // After reporting the open block the check also resets the depth, so one forgotten end does
    // not spoil the ticks that follow.
    EXPECT_EQ(host.undoDepth, 0);
}

TEST_F(SimModel, CommandSnapshotIsTakenBeforeTheEffectAndEffectsCanBeReplaced) {
    sim::Track& t = p().addTrack();
    t.addItem(2, 1).selected = true;
    p().timeSelection = {3, 4};
    p().cursor = 1;
    // The command moves the cursor from 1 to 3, the start of the time selection. The log still
    // says 1, so the snapshot shows what the command found and not what it left behind.
    HOST(Main_OnCommand)(40630, 0);
    ASSERT_EQ(host.commandRuns.size(), 1u);
    EXPECT_EQ(host.commandRuns[0].cursor, 1.0);
    EXPECT_EQ(host.commandRuns[0].selectedItems.size(), 1u);
    EXPECT_EQ(host.commandRuns[0].timeStart, 3.0);
    EXPECT_EQ(p().cursor, 3.0);
    int ran = 0;
    // An entry under a command's number runs in place of the built-in effect, while the call is
    // still logged: two runs of 40630 and one of 40001 make the three below.
    host.commandEffects[40630] = [&](sim::Host&, ReaProject*, int) { ++ran; };
    HOST(Main_OnCommand)(40630, 0);
    EXPECT_EQ(ran, 1);
    HOST(Main_OnCommand)(40001, 0); // unknown: only logged
    EXPECT_EQ(host.commandRuns.size(), 3u);
}

TEST_F(SimModel, ItemsAreSortedAfterEachTickNotDuring) {
    sim::Track& t = p().addTrack();
    sim::Item& a = t.addItem(0, 1);
    sim::Item& b = t.addItem(2, 1);
    // This moves a from 0 to 5, behind b at 2, yet index 0 is still a until the tick ends. Code
    // that walks items by index while moving them depends on the order holding still.
    HOST(SetMediaItemInfo_Value)(a.handle(), "D_POSITION", 5);
    EXPECT_EQ(HOST(GetTrackMediaItem)(t.handle(), 0), a.handle());
    host.tick();
    EXPECT_EQ(HOST(GetTrackMediaItem)(t.handle(), 0), b.handle());
}

// What a hook or timer sees first of a track built out of order: it is already sorted.
std::vector<double> g_seen;
// A plain function without access to the fixture, registered directly as a timer. It therefore
// finds the host through Host::current and leaves its result in g_seen, which is cleared on every
// run so that only the latest look remains.
void recordFirstTrack() {
    sim::Host& h = sim::Host::current();
    // The functions are looked up by name and cast back to their real type, so name and type must
    // belong together. A missing name throws from at.
    auto get = reinterpret_cast<reaper::fn::GetTrackMediaItem>(h.impls.at("GetTrackMediaItem"));
    auto pos =
        reinterpret_cast<reaper::fn::GetMediaItemInfo_Value>(h.impls.at("GetMediaItemInfo_Value"));
    g_seen.clear();
    MediaTrack* t = h.project().tracks.at(0)->handle();
    for (int i = 0; MediaItem* it = get(t, i); ++i)
        g_seen.push_back(pos(it, "D_POSITION"));
}

TEST_F(SimModel, ItemsAreSortedBeforeTheFirstLookOfAnActionOrTick) {
    host.timers.push_back(&recordFirstTrack);
    host.commandHooks.push_back([](KbdSectionInfo*, int command, int, int, int, HWND) {
        recordFirstTrack();
        return command == 1;
    });
    sim::Track& t = p().addTrack();
    // The items are added in the wrong order on purpose. The sort has to come before the timers
    // run, or the timer would see 5 before 1.
    t.addItem(5, 1);
    t.addItem(1, 1);
    host.tick();
    EXPECT_THAT(g_seen, ElementsAre(1.0, 5.0)) << "a timer tick";
    t.addItem(3, 1);
    t.addItem(0, 1);
    // The hook claims command 1 by returning true, which becomes the result here. No tick has
    // passed since the last two items were added, so running an action has to sort by itself.
    EXPECT_TRUE(host.runCommand(1));
    EXPECT_THAT(g_seen, ElementsAre(0.0, 1.0, 3.0, 5.0)) << "an action";
    host.commandHooks1.push_back([](int command, int) {
        recordFirstTrack();
        return command == 2;
    });
    t.addItem(2, 1);
    EXPECT_TRUE(host.runAsCustomAction(2));
    EXPECT_THAT(g_seen, ElementsAre(0.0, 1.0, 2.0, 3.0, 5.0)) << "inside a custom action";
    // A test that moves an item itself says so.
    t.items[0]->position = 9;
    // Writing the field directly goes past the API, so the model has to be told that the order may
    // be wrong. The item at 0 goes to 9 and ends up last.
    p().itemsMoved = true;
    host.tick();
    EXPECT_THAT(g_seen, ElementsAre(1.0, 2.0, 3.0, 5.0, 9.0));
}

TEST_F(SimModel, MouseOverTheArrange) {
    sim::Track& a = p().addTrack("A");
    sim::Track& b = p().addTrack("B");
    b.heightOverride = 40;
    sim::Item& it = b.addItem(1, 2);
    host.model->moveMouseTo(b, 1.5);
    int x = 0, y = 0;
    HOST(GetMousePosition)(&x, &y);
    EXPECT_EQ(HOST(GetItemFromPoint)(x, y, false, nullptr), it.handle());
    // A locked item is passed over unless the third argument asks for locked ones too.
    it.lock = 1;
    EXPECT_EQ(HOST(GetItemFromPoint)(x, y, false, nullptr), nullptr);
    EXPECT_EQ(HOST(GetItemFromPoint)(x, y, true, nullptr), it.handle());
    // The same time over the other track, which has no items: null even with locked items allowed,
    // so the track under the mouse matters as much as the time.
    host.model->moveMouseTo(a, 1.5);
    HOST(GetMousePosition)(&x, &y);
    EXPECT_EQ(HOST(GetItemFromPoint)(x, y, true, nullptr), nullptr);
}

TEST_F(SimModel, UserInputsAreScripted) {
    char buf[5] = "3";
    // With no answer queued the dialog acts as cancelled and records a failure, so an unexpected
    // prompt cannot pass unnoticed.
    EXPECT_FALSE(HOST(GetUserInputs)("T", 1, "C", buf, 5));
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("without a scripted answer")));
    // Answers are used up one per call. Six characters meet a buffer of 5, which leaves room for
    // four and the terminator.
    host.model->userInputs.push_back({true, "123456"});
    EXPECT_TRUE(HOST(GetUserInputs)("T", 1, "C", buf, 5));
    EXPECT_STREQ(buf, "1234") << "cut to the buffer";
    host.model->userInputs.push_back({false, "9"});
    // A cancelled dialog leaves the buffer as it was: the scripted "9" is not copied.
    EXPECT_FALSE(HOST(GetUserInputs)("T", 1, "C", buf, 5));
    EXPECT_STREQ(buf, "1234");
    // Calls are logged with the text the buffer held on entry, and the first, unscripted one is
    // logged too.
    EXPECT_EQ(host.model->userInputsCalls.at(0).initial, "3");
}

TEST_F(SimModel, RestartThrowsTheProjectAway) {
    p().addTrack("A").addItem(0, 1);
    p().cursor = 4;
    // Ext state belongs to the host and not to the project, so it outlives a restart, while tracks
    // and cursor go back to their starting state.
    host.setExt("Vostrel", "kept", "1", true);
    host.restart();
    EXPECT_TRUE(p().tracks.empty());
    EXPECT_EQ(p().cursor, 0.0);
    EXPECT_NE(host.ext("Vostrel", "kept"), nullptr);
}

TEST_F(SimModel, ArrangementShowsTracksItemsFadesAndAreas) {
    sim::Track& a = p().addTrack("Dialog");
    sim::Item& it = a.addItem(1, 2, "line");
    it.selected = true;
    it.fadeIn = 0.5;
    a.selected = true;
    *a.razor = "0.5 1.5 \"\" 0 1";
    p().cursor = 2;
    p().timeSelection = {1, 3};
    // Only fragments of the text are checked, so the layout around them can change without
    // breaking this test.
    const std::string v = sim::arrangement(host);
    EXPECT_THAT(v, HasSubstr("cursor 2.000"));
    EXPECT_THAT(v, HasSubstr("time selection 1.000-3.000"));
    EXPECT_THAT(v, HasSubstr(" 1*Dialog"));
    EXPECT_THAT(v, HasSubstr("[//"));
    EXPECT_THAT(v, HasSubstr("~~~"));
    // The numbers are track then item, both counted from 1. The position of 1 and the length of 2
    // are shown as start and end, and an untouched volume reads as +0.00 dB.
    EXPECT_THAT(v, HasSubstr("item 1.1 \"line\" 1.000-3.000 +0.00 dB fade in 0.500"));
    // The razor text is printed as held, and the quotes inside it are not escaped.
    EXPECT_THAT(v, HasSubstr("razor 1 \"0.5 1.5 \"\" 0 1\""));
}

} // namespace
