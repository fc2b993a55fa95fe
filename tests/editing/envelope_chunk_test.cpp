// The visibility-flag search and the item-chunk edit on their own: which "VIS " bytes count as
// an envelope's flag, and which stay as they are.
#include "modules/envelopes.hpp"

#include <gtest/gtest.h>
#include <string>

namespace env = modules::envelopes;

namespace {

TEST(EnvelopeChunk, FlagIsOnTheFirstLineThatBeginsWithVis) {
    struct Case {
        const char* text;
        long flag;
    };
    const Case cases[] = {
        {"<VOLENV2\nVIS 1 0 1\n>\n", 13},
        {"<VOLENV2\n\t  VIS 0 0 1\n>\n", 16},
        {"VIS 1", 4},
        {"<PARMENV NAME_VIS 1\nX VIS 1\nVIS 1\n", 32},
        {"<VOLENV2\nVIS 1\nVIS 0\n", 13},
        {"<VOLENV2\nVIS", -1},
        {"<VOLENV2\nVIS ", -1}, // its flag would be the terminator
        {"<VOLENV2\nVISA 1\n", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(env::visibilityFlagAt(text.c_str(), text.size()), c.flag) << c.text;
    }
    // The first flag line decides, even when it starts past the last offset the buffer allows.
    const std::string late = std::string(env::kLastVisStart + 1, '\n') + "VIS 1\nVIS 1";
    EXPECT_EQ(env::visibilityFlagAt(late.c_str(), late.size()), -1);
    const std::string last = std::string(env::kLastVisStart, '\n') + "VIS 1";
    EXPECT_EQ(env::visibilityFlagAt(last.c_str(), last.size()),
              static_cast<long>(env::kLastVisStart + 4));
}

TEST(EnvelopeChunk, ItemEditHidesEachEnvelopeBlocksOwnFlagOnly) {
    struct Case {
        const char* in;
        const char* out;
        int set;
    };
    const Case cases[] = {
        {"<ITEM\nNAME \"VIS 1\"\n<VOLENV\nVIS 1 0 1\n>\n<PANENV2\nVIS 0 1 1\n>\n>\n",
         "<ITEM\nNAME \"VIS 1\"\n<VOLENV\nVIS 0 0 1\n>\n<PANENV2\nVIS 0 1 1\n>\n>\n", 2},
        // Flag lines outside envelope blocks: the item's own, a source's, notes.
        {"<ITEM\nVIS 1\n<SOURCE WAVE\nVIS 1\n>\n<NOTES\n|VIS 1\n>\n>\n",
         "<ITEM\nVIS 1\n<SOURCE WAVE\nVIS 1\n>\n<NOTES\n|VIS 1\n>\n>\n", 0},
        // A block inside an envelope block keeps its line; the envelope's comes after it.
        {"<PARMENV 1 0 1 0\n<X\nVIS 1\n>\nVIS 1 0 1\nVIS 1 0 1\n>\n",
         "<PARMENV 1 0 1 0\n<X\nVIS 1\n>\nVIS 0 0 1\nVIS 1 0 1\n>\n", 1},
        // Tags that only look like envelope blocks.
        {"<ENV\nVIS 1\n>\n<VOLENVX\nVIS 1\n>\n<volenv\nVIS 1\n>\n",
         "<ENV\nVIS 1\n>\n<VOLENVX\nVIS 1\n>\n<volenv\nVIS 1\n>\n", 0},
        {"  <VOLENV3 x\r\n\tVIS 1 0 1\r\n  >\r\n<MUTEENV\nVIS 1\n>\n",
         "  <VOLENV3 x\r\n\tVIS 0 0 1\r\n  >\r\n<MUTEENV\nVIS 0\n>\n", 2},
        {"<VOLENV\nVIS ", "<VOLENV\nVIS ", 0},
        {"<VOLENV\n>\nVIS 1\n", "<VOLENV\n>\nVIS 1\n", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(env::hideItemEnvelopeFlags(text.data(), text.size()), c.set) << c.in;
        EXPECT_EQ(text, c.out);
    }
}

} // namespace
