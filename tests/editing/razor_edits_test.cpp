// The razor-edit reader and writers on texts, with the host table pointed at the sim.
#include "arrangement.hpp"
#include "case_name.hpp"
#include "inprocess.hpp"
#include "modules/razor_edits.hpp"
#include "project.hpp"
#include "sim_test.hpp"

#include <cmath>
#include <cstring>
#include <gmock/gmock.h>
#include <limits>
#include <string>
#include <vector>

namespace re = modules::razor_edits;

namespace {

// Areas are compared exactly, so an expected value must be the very double the reader yields. The
// one leniency is that -0.0 equals 0. The track is held as an index, which lets the tables of
// cases name a track before the project exists.
struct Area {
    int track;
    double start, end;
    std::string guid;
    double top, bottom;
    bool operator==(const Area& o) const {
        return track == o.track && start == o.start && end == o.end && guid == o.guid &&
               top == o.top && bottom == o.bottom;
    }
};
// GoogleTest picks this up to print areas in a failed match. Numbers come out at the stream's
// default six digits, so two areas that differ only further down look the same in the message.
std::ostream& operator<<(std::ostream& os, const Area& a) {
    return os << "{track " << a.track << ", " << a.start << "-" << a.end << ", \"" << a.guid
              << "\", " << a.top << ", " << a.bottom << "}";
}

class Razor : public sim::SimTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim::bindInProcess(host));
    }

    // Texts go straight into the field instead of through setRazor(), so setting up leaves
    // changeCount alone and a test can count changes from 0. On an empty project the i-th text
    // belongs to track index i.
    std::vector<sim::Track*> tracks(const std::vector<std::string>& texts) {
        std::vector<sim::Track*> out;
        for (const auto& t : texts) {
            sim::Track& tr = host.project().addTrack();
            *tr.razor = t;
            out.push_back(&tr);
        }
        return out;
    }
    // advanceToNextTrackWithEdits() has to run once before the first next(); after that next()
    // moves from track to track by itself. The track handle is turned back into its project index
    // so that results compare with the tables.
    std::vector<Area> readAll() {
        std::vector<Area> out;
        re::Iterator it{};
        it.advanceToNextTrackWithEdits();
        while (auto a = it.next()) {
            // strnlen() gives the array size when it finds no NUL, so a guid without a terminator
            // fails here. Building a std::string from it below depends on that terminator.
            EXPECT_LT(strnlen(a->guid, sizeof a->guid), 64u);
            out.push_back({host.project().indexOf(reinterpret_cast<sim::Track*>(a->track)),
                           a->start, a->end, a->guid, a->top, a->bottom});
            // Ends the loop if the iterator never does. The longest text used here holds 700
            // areas, so the cap cannot cut a correct read short.
            if (out.size() > 100000) break;
        }
        EXPECT_FALSE(it.next().has_value()) << "an exhausted iterator stays exhausted";
        return out;
    }
};

// The writers' tests run with the host keeping a written text verbatim and with it writing the
// areas back as REAPER does; held() is what a track holds once the plug-in wrote a text.
class RazorWrite : public Razor, public ::testing::WithParamInterface<bool> {
  protected:
    // The base binds the host first; the mode is then taken from the test parameter.
    void SetUp() override {
        Razor::SetUp();
        host.model->razorVerbatim = GetParam();
    }
    // Sets the mode again after the host restarts, so each pass of a looping test runs under the
    // same parameter. Tests call bindInProcess() again after this.
    void restart() {
        host.restart();
        host.model->razorVerbatim = GetParam();
    }
    // Applies only to a text the plug-in has written. Where a write is refused, the tests compare
    // with the plain text, because the host never had a chance to rewrite it.
    std::string held(const std::string& text) const {
        return GetParam() ? text : sim::razorAsReaperWrites(text);
    }
};

INSTANTIATE_TEST_SUITE_P(Host, RazorWrite, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? "Verbatim" : "AsReaperWrites";
});

// The track in each wanted area is an index into texts, so a track whose text yields nothing still
// takes up a number.
struct ReadCase {
    const char* name;
    std::vector<std::string> texts; // one per track
    std::vector<Area> want;
};

// Must stay above kReadCases: both are built at start-up in the order they stand, and the cases
// join this string into their texts.
const std::string kGuid = "{01234567-89AB-CDEF-0123-456789ABCDEF}";

// The cases fix these rules: a start or end that does not parse gives up the rest of that track,
// while a non-finite one skips just its own area. A bad top or bottom falls back to 0 or 1. A guid
// must open with a quote and loses its first and last byte, whatever the last one is: "abc without
// a closing quote gives ab, and xa" gives an empty guid.
const ReadCase kReadCases[] = {
    {"NoTracks", {}, {}},
    {"NoAreas", {"", "", ""}, {}},
    {"OneTrackLevelArea", {"1.5 3 \"\" 0 1"}, {{0, 1.5, 3, "", 0, 1}}},
    {"SecondIsAnEnvelopeArea",
     {"1 2 \"\" 0 1,3 4 \"" + kGuid + "\" 0.25 0.5"},
     {{0, 1, 2, "", 0, 1}, {0, 3, 4, kGuid, 0.25, 0.5}}},
    {"TracksInOrderSkippingEmptyOnes",
     {"", "5 6 \"\" 0 1", "", "1 2 \"\" 0 1"},
     {{1, 5, 6, "", 0, 1}, {3, 1, 2, "", 0, 1}}},
    {"SeparatorsInAnyMix",
     {",, 1,2,\"\",0,1 ,  , 3  4 \"\" 0 1,", " ,5 6 \"\" 0 1"},
     {{0, 1, 2, "", 0, 1}, {0, 3, 4, "", 0, 1}, {1, 5, 6, "", 0, 1}}},
    {"NotANumberFirstSkipsToTheNextTrack",
     {"x 2 \"\" 0 1,3 4 \"\" 0 1", "7 8 \"\" 0 1"},
     {{1, 7, 8, "", 0, 1}}},
    {"BadEndAbandonsTheRestOfTheTrack",
     {"1 2 \"\" 0 1,3 4x \"\" 0 1,5 6 \"\" 0 1", "7 8 \"\" 0 1"},
     {{0, 1, 2, "", 0, 1}, {1, 7, 8, "", 0, 1}}},
    {"MissingFieldsAtTheEnd", {"1 2 \"\" 0 1,3 4 \"\" 0", "5 6"}, {{0, 1, 2, "", 0, 1}}},
    {"TopAndBottomThatDoNotParse", {"1 2 \"\" top bottom"}, {{0, 1, 2, "", 0, 1}}},
    {"UnquotedGuidIsEmpty", {"1 2 guid 0.5 0.75"}, {{0, 1, 2, "", 0.5, 0.75}}},
    {"GuidBetweenFirstAndLastByteWhateverItIs",
     {"1 2 \"a\" 0 1,3 4 \"abc 0 1,5 6 xa\" 0 1"},
     {{0, 1, 2, "a", 0, 1}, {0, 3, 4, "ab", 0, 1}, {0, 5, 6, "", 0, 1}}},
    {"GuidOf63IsKept63Plus1IsDropped",
     {"1 2 \"" + std::string(63, 'g') + "\" 0 1,3 4 \"" + std::string(64, 'h') + "\" 0 1"},
     {{0, 1, 2, std::string(63, 'g'), 0, 1}, {0, 3, 4, "", 0, 1}}},
    {"SignsAndIntegers", {"-1.5 +2 \"\" -0 1e0"}, {{0, -1.5, 2, "", 0, 1}}},
    {"TabIsNotASeparator", {"1\t2 \"\" 0 1", "3 4 \"\" 0 1"}, {{1, 3, 4, "", 0, 1}}},
    // Ruling on non-finite numbers: such an area never reaches the caller; the rest stays.
    {"NonFiniteAreasAreSkipped",
     {"inf 2 \"\" 0 1,1 nan \"\" 0 1,-infinity 0 \"\" 0 1,3 4 \"\" 0 1"},
     {{0, 3, 4, "", 0, 1}}},
    {"NonFiniteTopAndBottomFallBack", {"1 2 \"\" nan inf"}, {{0, 1, 2, "", 0, 1}}},
    // A number too large for a double is an infinity: it skips only its own area.
    {"TooLargeSkipsOnlyItsArea",
     {"1e999 2 \"\" 0 1,3 4 \"\" 0 1,1 -1E+999 \"\" 0 1,5 1e400 \"\" 0 1,6 7 \"\" 0 1",
      "5 6 \"\" 0 1"},
     {{0, 3, 4, "", 0, 1}, {0, 6, 7, "", 0, 1}, {1, 5, 6, "", 0, 1}}},
    {"InfinityAndTooLargeAlike",
     {"inf 2 \"\" 0 1,3 4 \"\" 0 1", "1e999 2 \"\" 0 1,3 4 \"\" 0 1"},
     {{0, 3, 4, "", 0, 1}, {1, 3, 4, "", 0, 1}}},
    {"TooLargeTopAndBottomFallBack", {"1 2 \"\" 1e999 -1e999"}, {{0, 1, 2, "", 0, 1}}},
    // One too small reads as zero.
    {"TooSmallReadsAsZero",
     {"1e-400 2 \"\" 0.5 1,-1e-400 1e-330 \"\" 1e-400 2e-999", "3e-324 1 \"\" 0 1"},
     {{0, 0, 2, "", 0.5, 1}, {0, -0.0, 0, "", 0, 0}, {1, 5e-324, 1, "", 0, 1}}},
};

class RazorRead : public Razor, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(RazorRead, YieldsTheAreasInTrackAndTextOrder) {
    auto t = tracks(GetParam().texts);
    EXPECT_THAT(readAll(), ::testing::ElementsAreArray(GetParam().want)) << sim::arrangement(host);
    // Reading changes nothing.
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(*t[i]->razor, GetParam().texts[i]);
    // Holds because tracks() fills the texts without going through the host's setter, so a count
    // above 0 could only come from reading.
    EXPECT_EQ(host.project().changeCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RazorRead, ::testing::ValuesIn(kReadCases), cases::ByName());

TEST_F(Razor, NullPointerCountsAsNoAreas) {
    // The host now hands back a null pointer instead of an empty string, so both the presence test
    // and the iterator must check the pointer before looking at the text.
    host.model->razorNullWhenEmpty = true;
    tracks({"", "2 3 \"\" 0 1", ""});
    EXPECT_TRUE(re::hasRazorEdits());
    EXPECT_THAT(readAll(), ::testing::ElementsAre(Area{1, 2, 3, "", 0, 1}));
    *host.project().tracks[1]->razor = "";
    EXPECT_FALSE(re::hasRazorEdits());
    EXPECT_TRUE(readAll().empty());
}

TEST_F(Razor, PresenceTest) {
    EXPECT_FALSE(re::hasRazorEdits()); // no tracks
    auto t = tracks({"", "", ""});
    EXPECT_FALSE(re::hasRazorEdits());
    *t[2]->razor = "garbage"; // presence looks only at emptiness
    EXPECT_TRUE(re::hasRazorEdits());
    *t[2]->razor = "";
    *t[0]->razor = "1 2 \"\" 0 1";
    // Drops the calls made by the earlier checks, so the list below belongs to one hasRazorEdits()
    // alone. Track 0 has the areas, hence a single track lookup and a single read out of three
    // tracks.
    host.calls.clear();
    EXPECT_TRUE(re::hasRazorEdits());
    EXPECT_EQ(host.callNames(), (std::vector<std::string>{"GetTrack", "GetSetMediaTrackInfo"}))
        << "it stops at the first track with areas";
}

// ---- long texts: read in windows, nothing dropped, nothing read past a buffer

std::string areasText(int n, double from, std::vector<Area>* want, int track) {
    // Areas are 0.5 long and start 1.25 apart, so they never touch: from 0.1 the first is 0.1-0.6
    // and the second 1.35-1.85.
    std::string s;
    for (int i = 0; i < n; ++i) {
        const double a = from + i * 1.25;
        // A guid on every third area makes the records differ in length, so window edges fall at
        // varying places inside them.
        const std::string guid = i % 3 == 0 ? kGuid : "";
        // Large enough: two numbers of at most 24 characters, a 38-character guid and the fixed
        // parts come to little over 100 bytes.
        char b[160];
        // Seventeen significant digits bring a double back unchanged, which the exact comparison
        // of areas relies on.
        std::snprintf(b, sizeof b, "%s%.17g %.17g \"%s\" 0.125 0.875", i ? "," : "", a, a + 0.5,
                      guid.c_str());
        s += b;
        if (want) want->push_back({track, a, a + 0.5, guid, 0.125, 0.875});
    }
    return s;
}

TEST_F(Razor, LongTextsAreReadWholeInWindows) {
    std::vector<Area> want;
    const std::string first = areasText(700, 0.1, &want, 0); // about 50 KB
    // Appends to the same list under track 1, so the test also shows that the reader moves on
    // properly after a long text.
    const std::string second = areasText(3, 1000, &want, 1);
    // Guards the test itself: a shorter text might fit in a few windows and prove little.
    ASSERT_GT(first.size(), 40000u);
    tracks({first, second});
    EXPECT_THAT(readAll(), ::testing::ElementsAreArray(want));
}

TEST_F(Razor, TextsAroundTheBufferSize) {
    // Texts of exactly n bytes, padded with separators or with leading zeros of a number.
    const std::string tail = "1 2 \"\" 0 1,3 4 \"\" 0 1";
    // The sizes sit on both sides of one and two 5000-byte buffers, with 15020 just past three.
    for (size_t n : {4999u, 5000u, 5001u, 5002u, 10000u, 10001u, 15020u}) {
        for (char pad : {' ', ',', '0'}) {
            // Zeros join the first number into one token. The tail is 21 bytes, so at 5002 bytes
            // that number has 4982 digits and still reads as 1, while at 10000 it would have 9980.
            if (pad == '0' && n > 5002) continue; // a 5000-byte number is no area
            SCOPED_TRACE(std::to_string(n) + " padded with '" + pad + "'");
            const std::string t = std::string(n - tail.size(), pad) + tail;
            ASSERT_EQ(t.size(), n);
            host.restart();
            tracks({t, "5 6 \"\" 0 1"});
            EXPECT_THAT(readAll(),
                        ::testing::ElementsAre(Area{0, 1, 2, "", 0, 1}, Area{0, 3, 4, "", 0, 1},
                                               Area{1, 5, 6, "", 0, 1}));
        }
    }
}

TEST_F(Razor, AnAreaLongerThanAWindowIsGarbageAndTheNextTrackIsRead) {
    // The 6000 digits form one token that no window can hold. The area before it survives, but 3 4
    // after it is lost with the rest of the track.
    tracks({"1 2 \"\" 0 1," + std::string(6000, '7') + " 8 \"\" 0 1,3 4 \"\" 0 1", "5 6 \"\" 0 1"});
    EXPECT_THAT(readAll(),
                ::testing::ElementsAre(Area{0, 1, 2, "", 0, 1}, Area{1, 5, 6, "", 0, 1}));
}

TEST_F(Razor, TrackTextRewrittenWhileIteratingIsReadSafely) {
    // A caller may write razor texts between next() calls; the old host buffer is freed then.
    std::vector<Area> want;
    auto t = tracks({areasText(600, 0, &want, 0)});
    re::Iterator it{};
    it.advanceToNextTrackWithEdits();
    int n = 0;
    while (auto a = it.next()) {
        // The swap comes while most of the 600 areas are still unread, so the iterator has a
        // position deep in a text that is now only a few bytes long.
        if (++n == 10) t[0]->setRazor("9 10 \"\" 0 1");
        // Stops an endless loop; 600 areas plus the new one stay well below the bound.
        ASSERT_LT(n, 1000);
    }
    // Asks only that reading got as far as the rewrite. Which areas follow it is deliberately left
    // open.
    EXPECT_GE(n, 10);
}

// ---- the overlap test

TEST(RazorOverlap, EdgesTouchingDoNotOverlap) {
    // p-q is the span under test and s-e the area. Both comparisons are strict: 0-1 against 1-2
    // shares only the point 1 and does not count.
    struct {
        double p, q, s, e;
        bool want;
    } cases[] = {
        {0, 1, 1, 2, false},    // ends at the area's start
        {2, 3, 1, 2, false},    // starts at the area's end
        {0.5, 1.5, 1, 2, true}, // ends inside
        {1.5, 2.5, 1, 2, true}, // starts inside
        {0, 3, 1, 2, true},     // covers
        {1, 2, 1, 2, true},     // equal
        {1.2, 1.8, 1, 2, true}, // inside
        {3, 4, 1, 2, false},    // after
        {-1, 0.5, 1, 2, false}, // before
    };
    for (const auto& c : cases)
        EXPECT_EQ(re::spansOverlap(c.p, c.q, c.s, c.e), c.want)
            << c.p << "-" << c.q << " vs " << c.s << "-" << c.e;
}

TEST_F(Razor, ItemOverlapReadsPositionAndLength) {
    sim::Track& t = host.project().addTrack();
    sim::Item& a = t.addItem(0, 1);
    sim::Item& b = t.addItem(1, 1);
    // Item a spans 0-1 and only touches the area's start, while b spans 1-2 and shares 1-1.5 with
    // it.
    re::RazorEdit area{t.handle(), 1.0, 1.5};
    EXPECT_FALSE(re::itemOverlaps(a.handle(), area));
    EXPECT_TRUE(re::itemOverlaps(b.handle(), area));
}

// ---- apply

TEST_P(RazorWrite, ApplyWritesTheAreaInShortestForm) {
    auto t = tracks({""});
    re::RazorEdit{t[0]->handle(), 1.5, 3.0}.apply();
    EXPECT_EQ(*t[0]->razor, held("1.5 3 \"\" 0 1"));
    // 0.1 + 0.2 needs all 17 digits to read back as the same double, and 1e21 must be spelt out in
    // 22 digits instead of with an exponent.
    re::RazorEdit env{t[0]->handle(), 0.1 + 0.2, 1e21, 0.25, 0.5};
    std::strcpy(env.guid, kGuid.c_str());
    env.apply();
    EXPECT_EQ(*t[0]->razor, held("0.30000000000000004 1000000000000000000000 \"" + kGuid +
                                 "\" 0.25 0.5,1.5 3 \"\" 0 1"))
        << "the new area comes first, the old text follows unchanged";
}

TEST_P(RazorWrite, ApplyThenReadGivesTheSameArea) {
    // Each row is start, end, top, bottom. They cover magnitudes usually printed with an exponent,
    // negative zero, a large number with a half that a double holds exactly, and fractions that
    // need every digit.
    const double values[][4] = {{0, 1, 0, 1},
                                {1e-7, 2.5e-7, 0.1, 0.9},
                                {-0.0, 2.5e-100, -0.0, 1},
                                {123456.789, 1e15 + 0.5, 0, 1},
                                {1.0 / 3, 2.0 / 3, 1.0 / 7, 6.0 / 7}};
    for (const auto& v : values) {
        restart();
        ASSERT_TRUE(sim::bindInProcess(host));
        auto t = tracks({""});
        re::RazorEdit{t[0]->handle(), v[0], v[1], v[2], v[3]}.apply();
        const auto got = readAll();
        ASSERT_EQ(got.size(), 1u) << *t[0]->razor;
        if (GetParam()) {
            EXPECT_EQ(got[0], (Area{0, v[0], v[1], "", v[2], v[3]})) << *t[0]->razor;
        } else { // held with 14 digits after the point
            // Rounding at the 14th decimal shifts a value by about half of 1e-14 at most, so the
            // tolerance covers it. 2.5e-100 comes back as 0 and still passes.
            const double got4[] = {got[0].start, got[0].end, got[0].top, got[0].bottom};
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got4[k], v[k], 1e-14) << *t[0]->razor;
        }
        // Searching the whole text works because these areas have an empty guid, which could
        // otherwise contain an e.
        EXPECT_EQ(t[0]->razor->find('e'), std::string::npos) << "no exponent: " << *t[0]->razor;
    }
}

TEST_F(Razor, ApplyWritesNothingItCannotWriteWhole) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        const char* name;
        // The track stays null in the table and is filled in once the loop has made one, since
        // each case starts from a restarted host.
        re::RazorEdit area;
        const char* guid;
    } cases[] = {
        {"StartEqualsEnd", {nullptr, 2, 2}, ""},
        {"StartAfterEnd", {nullptr, 3, 2}, ""},
        {"NaNStart", {nullptr, nan, 2}, ""},
        {"InfiniteEnd", {nullptr, 1, inf}, ""},
        {"NaNTop", {nullptr, 1, 2, nan, 1}, ""},
        {"AreaTextOver256Bytes", {nullptr, -1e200, 1e200}, ""},
        {"GuidWithABlank", {nullptr, 1, 2}, "{a b}"},
        {"GuidWithAComma", {nullptr, 1, 2}, "{a,b}"},
        {"GuidWithAQuote", {nullptr, 1, 2}, "{a\"b}"},
    };
    // Taken by non-const reference because the track and guid are written into the case. In
    // AreaTextOver256Bytes the two ends alone take over 400 characters, as 1e200 without an
    // exponent has 201 digits.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.restart();
        ASSERT_TRUE(sim::bindInProcess(host));
        auto t = tracks({"7 8 \"\" 0 1"});
        c.area.track = t[0]->handle();
        std::strcpy(c.area.guid, c.guid);
        host.calls.clear();
        c.area.apply();
        EXPECT_EQ(*t[0]->razor, "7 8 \"\" 0 1");
        // The text check alone would miss a write that puts back the same text. Reads go through
        // GetSetMediaTrackInfo and are allowed.
        for (const auto& call : host.calls)
            EXPECT_NE(call.name, "GetSetMediaTrackInfo_String") << "nothing written";
    }
}

TEST_P(RazorWrite, ApplyJoinLimit) {
    // The joined text and its NUL must fit in 5000 bytes; otherwise the track keeps its text.
    const std::string area = "1 2 \"\" 0 1"; // 10 bytes
    // The limit lies between 4988 and 4989: 10 bytes of new area, a comma, 4988 old bytes and the
    // NUL make exactly 5000.
    for (size_t old : {100u, 4988u, 4989u, 4990u, 6000u, 20000u}) {
        SCOPED_TRACE(old);
        restart();
        ASSERT_TRUE(sim::bindInProcess(host));
        // Leading zeros on the 3 bring the text to the wanted length while it remains a single
        // valid area.
        const std::string text = std::string(old - 10, '0') + "3 4 \"\" 0 1";
        ASSERT_EQ(text.size(), old);
        auto t = tracks({text});
        re::RazorEdit{t[0]->handle(), 1, 2}.apply();
        if (area.size() + 1 + old + 1 <= 5000)
            EXPECT_EQ(*t[0]->razor, held(area + "," + text));
        else
            EXPECT_EQ(*t[0]->razor, text);
    }
}

TEST_P(RazorWrite, ApplyReplacesTheHostBuffer) {
    auto t = tracks({""});
    // Kept for its address only; the buffer behind it may be gone after apply(), so it must not be
    // read again.
    const char* before = re::trackText(t[0]->handle());
    re::RazorEdit{t[0]->handle(), 1, 2}.apply();
    EXPECT_NE(re::trackText(t[0]->handle()), before);
    EXPECT_EQ(host.project().changeCount, 1);
}

// ---- addRazorEditFromTrack

TEST_P(RazorWrite, CopyAreasBetweenTracks) {
    // One byte too many, since each text must fit in 5000 bytes with its NUL. The limit holds for
    // source and destination separately: two texts of 4999 bytes are joined to 9999, a length
    // apply() would refuse.
    const std::string big(5000, '1');
    struct {
        const char* name;
        std::string src, dst, want;
    } cases[] = {
        {"EmptySourceChangesNothing", "", "3 4 \"\" 0 1", "3 4 \"\" 0 1"},
        {"OntoEmptyCopiesExactly", " 1,2 \"{e}\" x y ,", "", " 1,2 \"{e}\" x y ,"},
        {"SourceFirstThenDestination", "1 2 \"\" 0 1", "3 4 \"\" 0 1", "1 2 \"\" 0 1,3 4 \"\" 0 1"},
        {"SourceTooLong", big, "3 4 \"\" 0 1", "3 4 \"\" 0 1"},
        {"DestinationTooLong", "1 2 \"\" 0 1", big, big},
        {"BothJustUnderTheLimit", std::string(4999, '1'), std::string(4999, '2'),
         std::string(4999, '1') + "," + std::string(4999, '2')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        ASSERT_TRUE(sim::bindInProcess(host));
        auto t = tracks({c.src, c.dst});
        re::addRazorEditFromTrack(t[0]->handle(), t[1]->handle());
        // Equal want and dst mark the cases where nothing is written, so the host's rewriting must
        // not be expected there.
        EXPECT_EQ(*t[1]->razor, c.want == c.dst ? c.dst : held(c.want)); // unchanged: unwritten
        EXPECT_EQ(*t[0]->razor, c.src);
    }
}

TEST_P(RazorWrite, CopyOntoItself) {
    auto t = tracks({"1 2 \"\" 0 1"});
    // The source text lives in the very buffer that the write replaces, so it has to be read in
    // full before the track is written.
    re::addRazorEditFromTrack(t[0]->handle(), t[0]->handle());
    EXPECT_EQ(*t[0]->razor, held("1 2 \"\" 0 1,1 2 \"\" 0 1"));
}

} // namespace

namespace {

// The shared collection of an area's items, called directly.
TEST_F(Razor, OverlappingItemsOfAnAreaInTrackOrder) {
    sim::Track& t = host.project().addTrack();
    sim::Item& touching = t.addItem(0, 2);
    sim::Item& crossing = t.addItem(1.5, 1);
    sim::Item& inside = t.addItem(2.5, 0.5);
    sim::Item& after = t.addItem(4, 1);
    // Has no length but lies strictly inside 2-4, so it counts as overlapping, unlike the items
    // that merely meet the area at 2 or at 4.
    sim::Item& zero = t.addItem(3, 0);
    sim::Track& other = host.project().addTrack();
    // Lies within the area's times but on another track, so it must not be collected.
    other.addItem(2, 1);
    (void)touching;
    (void)after;
    std::vector<MediaItem*> out{inside.handle()}; // anything already there is dropped
    re::RazorEdit area{t.handle(), 2, 4};
    re::overlappingItems(area, out);
    EXPECT_THAT(out, ::testing::ElementsAre(crossing.handle(), inside.handle(), zero.handle()));

    // A non-empty guid is enough to make this an envelope area; it need not have the form of a
    // real one. The vector still holds three items, so the next call must also empty it.
    std::strcpy(area.guid, "{ENV}");
    re::overlappingItems(area, out);
    EXPECT_TRUE(out.empty()) << "an envelope area covers no items";

    // The largest count on a single track, not the total: five on the first track and one on the
    // other.
    EXPECT_EQ(re::mostItemsOnATrack(), 5u);
}

} // namespace
