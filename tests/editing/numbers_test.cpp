// Number texts: shortest exact form without exponent, and whole-text parsing.
#include "modules/numbers.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace num = modules::numbers;

namespace {

// Returns the text formatShortest wrote and checks on the way that its result equals the length up
// to the terminator. The buffer is 512 bytes whatever is passed, so cap must stay at or below 512.
std::string format(double v, size_t cap = 512) {
    char buf[512];
    const size_t n = num::formatShortest(v, buf, cap);
    EXPECT_EQ(n, std::strlen(buf));
    return std::string(buf, n);
}

TEST(NumberText, ShortestExactWithoutExponent) {
    // The results are compared as text, so 0 and -0.0 are told apart though they compare equal as
    // numbers. 0.1 + 0.2 needs 17 digits to differ from the double nearest 0.3, while 1.0 / 3 is
    // already unique with 16.
    struct {
        double v;
        const char* want;
    } cases[] = {
        {2, "2"},
        {0.5, "0.5"},
        {0, "0"},
        {-0.0, "-0"},
        {1.5, "1.5"},
        {-3.25, "-3.25"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1000000000000000000000"},
        {1e-7, "0.0000001"},
        {123456.789, "123456.789"},
        {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(c.v), c.want) << c.v;
}

TEST(NumberText, EveryFormattedValueReadsBack) {
    // The ends of the double range make very long texts: 5e-324 is written as "0.", 323 zeros and
    // a 5, which is 326 characters, and the largest magnitude takes 309 digits and a sign. Both
    // fit the 512 bytes with the terminator.
    const double values[] = {5e-324,       2.2250738585072014e-308, 0.1,
                             1e300,        -1.7976931348623157e308, 3.141592653589793,
                             1234.5678e-10};
    for (double v : values) {
        const std::string s = format(v, 512);
        ASSERT_FALSE(s.empty()) << v;
        EXPECT_EQ(s.find_first_of("eE"), std::string::npos) << s;
        double back = 0;
        ASSERT_TRUE(num::parseWhole(s.data(), s.data() + s.size(), &back)) << s;
        // Equality is exact because the shortest form must still have enough digits to name this
        // one double.
        EXPECT_EQ(back, v) << s;
    }
}

TEST(NumberText, FormatRefusesWhatItCannotWrite) {
    char buf[8] = "keep";
    EXPECT_EQ(num::formatShortest(std::nan(""), buf, sizeof buf), 0u);
    EXPECT_EQ(num::formatShortest(std::numeric_limits<double>::infinity(), buf, sizeof buf), 0u);
    EXPECT_EQ(num::formatShortest(12345678, buf, sizeof buf), 0u) << "8 digits need 9 bytes";
    // Seven digits and the terminator fill the eight bytes exactly.
    EXPECT_EQ(num::formatShortest(1234567, buf, sizeof buf), 7u);
    EXPECT_STREQ(buf, "1234567");
    EXPECT_EQ(num::formatShortest(1, buf, 0), 0u);
}

TEST(NumberText, ParseWhole) {
    struct {
        const char* text;
        bool ok;
        double v;
    } cases[] = {
        {"3", true, 3},
        {"-2", true, -2},
        {"+1.5", true, 1.5},
        {"0.25", true, 0.25},
        {"1e2", true, 100},
        {".5", true, 0.5},
        {"", false, 0},
        {"+", false, 0},
        {" 3", false, 0},
        {"3 ", false, 0},
        {"3x", false, 0},
        {"abc", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"1,5", false, 0},
        {"0x10", false, 0},
        {"1e999", true, std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_EQ(num::parseWhole(c.text, c.text + std::strlen(c.text), &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
    double v = 0;
    const char* inf = "inf";
    EXPECT_TRUE(num::parseWhole(inf, inf + 3, &v));
    EXPECT_TRUE(std::isinf(v)) << "callers test finiteness themselves";
}

// Numbers beyond a double read as strtod reads them in the C locale: too large is an
// infinity, too small a zero, each of its sign; the neighbours in range stay exact.
TEST(NumberText, OutOfRangeReadsAsInfinityOrZero) {
    const double inf = std::numeric_limits<double>::infinity();
    // The size of the whole number decides, not the exponent alone: 0.000001e309 is 1e303 and in
    // range, while thirty digits before e300 reach about 1.2e329 and overflow. The smallest double
    // is about 4.94e-324, so 2e-324 lies under half of it and rounds to 0, and 3e-324 rounds up to
    // it.
    struct {
        const char* text;
        double v;
    } cases[] = {
        {"1e999", inf},
        {"-1e999", -inf},
        {"+1e999", inf},
        {"1E+999", inf},
        {"1.8e308", inf},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1e99999999999999999999", inf},
        {"123456789012345678901234567890e300", inf},
        {"0.000001e309", 1e303},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {".5e-400", 0.0},
        {"0.000000000000000000000000000000001e-300", 0.0},
        {"1e-99999999999999999999", 0.0},
        {"2e-324", 0.0},
        {"3e-324", 5e-324},
        {"100000000000000000000000e-330", 1e-307},
        {"0e999", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        ASSERT_TRUE(num::parseWhole(c.text, c.text + std::strlen(c.text), &v));
        EXPECT_EQ(v, c.v);
        // -0.0 == 0.0 holds, so only signbit shows that -1e-400 kept its sign.
        EXPECT_EQ(std::signbit(v), std::signbit(c.v));
        const double libc = std::strtod(c.text, nullptr);
        EXPECT_EQ(v, libc);
        EXPECT_EQ(std::signbit(v), std::signbit(libc));
    }
    for (const char* bad : {"1e999x", "1e-400 ", "-", "1e", "e999"}) {
        double v = -99;
        EXPECT_FALSE(num::parseWhole(bad, bad + std::strlen(bad), &v)) << bad;
        // A refusal leaves the output alone, even for 1e999x, where a number could be read before
        // the stray character.
        EXPECT_EQ(v, -99) << bad;
    }
}

} // namespace
