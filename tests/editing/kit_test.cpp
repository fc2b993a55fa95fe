// The modules' kit: text copies into fixed buffers and the arena, trimming, sane positions, option
// texts. Empty views with a null data pointer (what an empty name from Pro Tools arrives as) must
// copy like any empty text; the sanitizer build flags a null pointer handed to memcpy.
#include "inprocess.hpp"
#include "modules/kit/host_int.hpp"
#include "modules/kit/option_text.hpp"
#include "modules/kit/position.hpp"
#include "modules/kit/text.hpp"
#include "modules/kit/undo.hpp"
#include "project.hpp"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory_resource>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace kit = modules::kit;

namespace {

TEST(KitOptionText, FiveIntegersWrittenAndReadBack) {
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int, so
    // the literal would take a wider type before the minus applied.
    const std::int32_t v[5] = {1, 0, -7, 2147483647, -2147483647 - 1};
    char buf[256];
    ASSERT_TRUE(kit::formatOptionText(buf, sizeof buf, v));
    EXPECT_STREQ(buf, "1,0,-7,2147483647,-2147483648");
    bool ticks[5];
    kit::readOptionText(buf, ticks);
    // Any nonzero number ticks its box, so -7 reads as 1. Both strings are built with a known
    // length because the second byte is 0, which would end a C string.
    EXPECT_EQ(std::string(ticks, ticks + 5), std::string({1, 0, 1, 1, 1}));
    // Exactly the text and its NUL fit; one byte less does not.
    const std::size_t need = std::strlen(buf) + 1;
    EXPECT_TRUE(kit::formatOptionText(buf, need, v));
    EXPECT_FALSE(kit::formatOptionText(buf, need - 1, v));
    // With no room at all the function must fail without writing even a NUL.
    EXPECT_FALSE(kit::formatOptionText(buf, 0, v));

    // A field that does not read counts as unticked and does not shift its neighbours: in
    // "x,1,,01,-0" the x and the empty field give 0, 01 gives 1 and -0 gives 0. Blanks, a plus
    // sign and an exponent make a field unreadable, as does 2147483648, one above the largest
    // value. A sixth field is ignored.
    struct {
        const char* text;
        const char* ticks;
    } cases[] = {
        {"1,0", "10000"},
        {"", "00000"},
        {"0,0,0,0,1,1", "00001"},
        {"x,1,,01,-0", "01010"},
        {" 1,1 ,+1,1e0,2", "00001"},
        {"2147483648,1", "01000"},
        {"1,1,1,1,1", "11111"},
        {",,,,", "00000"},
    };
    for (const auto& c : cases) {
        // The array is reused from row to row, so all five ticks must be written even when the
        // text has fewer fields; otherwise the empty text would show what "1,0" left behind.
        kit::readOptionText(c.text, ticks);
        std::string got;
        for (bool t : ticks)
            got += t ? '1' : '0';
        EXPECT_EQ(got, c.ticks) << '"' << c.text << '"';
    }
}

TEST(KitText, IntoBufferCopiesWhatFitsWithItsNul) {
    struct {
        const char* name;
        std::string_view text;
        bool fits;
    } cases[] = {
        {"NullEmpty", std::string_view{}, true},
        {"Empty", "", true},
        {"Short", "abc", true},
        {"OneShortOfTheBuffer", "abcdefg", true},
        {"BufferSizeExactly", "abcdefgh", false}, // no room for the NUL
        {"Longer", "abcdefghijk", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight bytes hold seven characters and the NUL, so "abcdefg" is the longest text that
        // fits.
        char buf[8];
        // Without a NUL in the filling, a successful copy has to write its own, and a refused one
        // can be checked for having changed none of the eight bytes.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(kit::intoBuffer(buf, c.text), c.fits);
        if (c.fits)
            EXPECT_EQ(std::string(buf), std::string(c.text));
        else
            EXPECT_EQ(std::string(buf, sizeof buf), std::string(8, 'x')) << "untouched";
    }
}

TEST(KitText, AppendIntoGrowsUpToTheCapacity) {
    char buf[6];
    // The function advances this on success and it carries over to the next call, so every step
    // below depends on the ones before it.
    size_t len = 0;
    EXPECT_TRUE(kit::appendInto(buf, sizeof buf, len, std::string_view{}));
    EXPECT_EQ(len, 0u);
    EXPECT_TRUE(kit::appendInto(buf, sizeof buf, len, "abcd"));
    EXPECT_FALSE(kit::appendInto(buf, sizeof buf, len, "efg")) << "7 bytes do not fit in 6";
    // A refused append leaves the length at 4, which is why the two bytes of "ef" still fit
    // afterwards.
    EXPECT_EQ(len, 4u);
    EXPECT_TRUE(kit::appendInto(buf, sizeof buf, len, "ef")) << "exactly full: no NUL needed";
    EXPECT_TRUE(kit::appendInto(buf, sizeof buf, len, std::string_view{}));
    // The length is passed because the six bytes are all text and no NUL ends them.
    EXPECT_EQ(std::string(buf, len), "abcdef");
}

// Counts what the arena is asked for.
struct CountingArena : std::pmr::memory_resource {
    std::pmr::monotonic_buffer_resource inner;
    size_t bytes = 0;
    void* do_allocate(size_t n, size_t a) override {
        // Adds up the sizes asked for, not the larger blocks that inner may fetch, so the test can
        // expect an exact number.
        bytes += n;
        return inner.allocate(n, a);
    }
    // Nothing is given back one by one; inner releases all its memory when it is destroyed.
    void do_deallocate(void*, size_t, size_t) override {}
    bool do_is_equal(const memory_resource& o) const noexcept override {
        return this == &o;
    }
};

TEST(KitText, ArenaCopy) {
    CountingArena arena;
    EXPECT_TRUE(kit::arenaCopy(arena, std::string_view{}).empty());
    EXPECT_TRUE(kit::arenaCopy(arena, "").empty());
    EXPECT_EQ(arena.bytes, 0u) << "an empty text takes no memory";
    std::string source = "Kick In";
    const std::string_view copy = kit::arenaCopy(arena, source);
    // The new text is also seven characters long and overwrites the old one in place, so a view
    // that still pointed into source would now read "changed".
    source.assign("changed");
    EXPECT_EQ(copy, "Kick In");
    // Seven bytes for "Kick In" means that no NUL is stored, so the view must be used with its
    // length.
    EXPECT_EQ(arena.bytes, 7u);
}

TEST(KitText, Trim) {
    struct {
        // Without a set only blanks and tabs are trimmed; the newlines around "\na\n" stay.
        std::string_view text, want;
    } cases[] = {
        {std::string_view{}, ""}, {"", ""},         {" \t ", ""},       {"a", "a"},
        {"  a b\t", "a b"},       {"\ta\t\t", "a"}, {"\na\n", "\na\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::trim(c.text), c.want) << '"' << c.text << '"';
    EXPECT_EQ(kit::trim("--a-", "-"), "a");
}

// Every field of every session-text row is trimmed by a byte set: bytes of any value in the set
// are trimmed, and none that only shares a bit position with one.
TEST(KitText, TrimByByteSet) {
    // Bytes from \200 up are negative where char is signed, so a set that looks them up by value
    // has to treat them as unsigned. Octal escapes stop after three digits, whereas a hexadecimal
    // one would swallow the A that follows \001.
    struct {
        std::string_view text, set, want;
    } cases[] = {
        {"  a b \t", " \t", "a b"},
        {" \t \t", " \t", ""},
        {"\r\nx\r\n", " \t\r\n", "x"},
        {"xxaxx", "x", "a"},
        {"A\001A", "\001", "A\001A"}, // 'A' is 65: bit 1 of the next word
        {"\342\200word\342", "\342", "\200word"},
        {"\377a\177", "\177\377", "a"},
    };
    for (const auto& c : cases) {
        // The prepared set and the plain text form must trim alike, so each row goes through both.
        EXPECT_EQ(kit::trim(c.text, kit::ByteSet(c.set)), c.want)
            << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(kit::trim(c.text, c.set), c.want) << testing::PrintToString(std::string(c.text));
    }
}

TEST(KitPosition, SanePositionsAreFiniteAndNotBeforeTheStart) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(kit::sanePosition(12.5), 12.5);
    // There is no upper limit; being finite is enough.
    EXPECT_EQ(kit::sanePosition(1e300), 1e300);
    EXPECT_EQ(kit::sanePosition(-3.0), 0.0);
    // Minus infinity is refused while -3 becomes 0, so the check for a finite value has to come
    // before the raising to 0.
    EXPECT_EQ(kit::sanePosition(-inf), std::nullopt);
    EXPECT_EQ(kit::sanePosition(inf), std::nullopt);
    EXPECT_EQ(kit::sanePosition(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

} // namespace

namespace {

TEST(KitHostInt, TruncatesTowardsZeroAndRefusesWhatNoIntHolds) {
    const double inf = std::numeric_limits<double>::infinity();
    // The limits apply to the value after its fraction is dropped: 2147483647.9 still gives
    // INT_MAX, but 2147483648.0 gives nothing. The refusal must come before the conversion, since
    // converting a double that is out of range, infinite or NaN to int is undefined.
    struct {
        const char* name;
        double v;
        std::optional<int> want;
    } cases[] = {
        {"Whole", 2.0, 2},
        {"Fraction", 1.9, 1},
        {"NegativeFraction", -1.9, -1},
        {"JustBelowIntMax", 2147483647.9, INT_MAX},
        {"IntMaxPlusOne", 2147483648.0, std::nullopt},
        {"JustAboveIntMin", -2147483648.9, INT_MIN},
        {"IntMinMinusOne", -2147483649.0, std::nullopt},
        {"Infinity", inf, std::nullopt},
        {"MinusInfinity", -inf, std::nullopt},
        {"NaN", std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kit::truncatedInt(c.v), c.want);
    }
}

} // namespace

namespace {

// An undo block closes under its name when the code inside it throws.
TEST(KitUndo, BlockClosesWhenItsCodeThrows) {
    sim::Host host;
    // Has to come before the undo block, whose begin and end are looked up on this host below.
    ASSERT_TRUE(sim::bindInProcess(host));
    try {
        // The block needs a name of its own: an unnamed temporary would be destroyed at the end of
        // this statement, before the throw. As a local of the try body it is destroyed before the
        // handler runs.
        kit::UndoBlock undo("Split Items");
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    // Zero shows that the begin was matched by an end although the exception left the block early.
    EXPECT_EQ(host.undoDepth, 0);
    ASSERT_EQ(host.project().undo.size(), 1u);
    EXPECT_EQ(host.project().undo[0].name, "Split Items");
    EXPECT_EQ(host.project().undo[0].flags, -1);
    EXPECT_TRUE(host.failures.empty());
}

} // namespace

TEST(KitOptionText, FieldsReadAsWholeSigned32BitIntegers) {
    struct {
        const char* text;
        // Unlike the ticks, these results keep a missing or unreadable field (nullopt) apart from
        // a written 0. Leading zeros do not make a number octal: 0012 reads as 12.
        std::array<std::optional<int32_t>, 3> want;
    } cases[] = {
        {"", {std::nullopt, std::nullopt, std::nullopt}},
        {"1,0,7", {1, 0, 7}},
        {"-4,+2,0012", {-4, std::nullopt, 12}}, // a plus sign does not read
        {"x,,1", {std::nullopt, std::nullopt, 1}},
        {"1x, 2,3 ", {std::nullopt, std::nullopt, std::nullopt}}, // fields are not trimmed
        {"+,-,+-1", {std::nullopt, std::nullopt, std::nullopt}},
        {"2147483647,-2147483648,2147483648", {2147483647, INT32_MIN, std::nullopt}},
        {"1,2,3,4,5", {1, 2, 3}}, // what follows the last field read is ignored
        {"5", {5, std::nullopt, std::nullopt}},
        {"1,2,", {1, 2, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::readOptionFields<3>(c.text), c.want) << '"' << c.text << '"';
}

TEST(KitOptionText, FormattedOnlyWhenTheWholeTextFits) {
    // Sized for the second text: "-12345,1234" takes 6 + 1 + 4 = 11 characters, and the NUL fills
    // the twelfth byte.
    char buf[12];
    EXPECT_TRUE(kit::formatOptionFields(buf, sizeof buf, std::array<int32_t, 5>{1, 0, 0, 0, 1}));
    EXPECT_STREQ(buf, "1,0,0,0,1");
    EXPECT_TRUE(kit::formatOptionFields(buf, sizeof buf, std::array<int32_t, 2>{-12345, 1234}));
    EXPECT_STREQ(buf, "-12345,1234"); // eleven bytes and the NUL
    // One more digit makes twelve characters, so thirteen bytes would be needed.
    EXPECT_FALSE(kit::formatOptionFields(buf, sizeof buf, std::array<int32_t, 2>{-12345, 12345}));
    EXPECT_FALSE(kit::formatOptionFields(buf, 9, std::array<int32_t, 5>{1, 0, 0, 0, 1}))
        << "nine bytes leave no room for the NUL";
}
