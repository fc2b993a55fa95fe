// The names parameterised tests give their cases.
#include "case_name.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CaseName, KeepsLettersAndDigitsAndJoinsTheRestWithOneUnderscore) {
    EXPECT_EQ(cases::name("Kick In"), "Kick_In");
    EXPECT_EQ(cases::name("Fps23.976 DropFrame"), "Fps23_976_DropFrame");
    EXPECT_EQ(cases::name("a -- b"), "a_b");
    // The underscore is itself a separator: it is dropped and one is put back in its place.
    EXPECT_EQ(cases::name("Already_Named"), "Already_Named");
}

TEST(CaseName, NoUnderscoreAtEitherEnd) {
    EXPECT_EQ(cases::name(" Kick Out. "), "Kick_Out");
    // A gap before the first kept character adds nothing, and a gap at the end is never written
    // out.
    EXPECT_EQ(cases::name("_x_"), "x");
}

TEST(CaseName, NonAsciiBytesAreSeparators) {
    // Three bytes in a row, the two of the accented letter and the space, make a single gap.
    EXPECT_EQ(cases::name("Caf\xc3\xa9 Bar"), "Caf_Bar");
}

TEST(CaseName, TextWithoutLettersOrDigitsIsEmpty) {
    EXPECT_EQ(cases::name(""), "Empty");
    EXPECT_EQ(cases::name(" .-"), "Empty");
}

struct Named {
    const char* name;
    const char* expected;
};

class ByName : public ::testing::TestWithParam<Named> {};

TEST_P(ByName, NamesTheTestAfterTheCase) {
    // GoogleTest appends "/" and the generated name to a parameterised test's name, so this checks
    // the generator as it is really used.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_EQ(test, std::string("NamesTheTestAfterTheCase/") + GetParam().expected);
}

// Names within a suite must be unique, so only one case here may come out as "Empty".
INSTANTIATE_TEST_SUITE_P(Cases, ByName,
                         ::testing::Values(Named{"Kick In", "Kick_In"},
                                           Named{"29.97 DF", "29_97_DF"}, Named{"", "Empty"}),
                         cases::ByName());

} // namespace
