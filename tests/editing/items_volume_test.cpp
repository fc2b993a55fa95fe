// Nudging the selected items' volume, through the built plug-in.
#include "case_name.hpp"
#include "editing.hpp"

#include <cmath>
#include <gmock/gmock.h>
#include <optional>

namespace {

using editing::Editing;

// This is ln(10) / 20, so exp(db * kFactor) equals 10^(db / 20). Two tests compare gains with
// exp(24 * kFactor) and exp(-100 * kFactor) bit for bit, so a change in the last digit can break
// them while the 1e-9 checks still pass.
constexpr double kFactor = 0.115129254649702;
double gainOf(double db) {
    return std::exp(db * kFactor);
}
// Goes through log10 instead of kFactor, so a wrong constant would show up as a wrong level. Needs
// a gain above zero: 0 gives minus infinity and a negative gain gives NaN.
double dbOf(double gain) {
    return 20.0 * std::log10(gain);
}

class VolumeNudge : public Editing {
  protected:
    void SetUp() override {
        Editing::SetUp();
        track = &addTrack("T");
    }
    sim::Item& selectedItem(double gain) {
        // The first item starts at 0, the next at 2, then 4, each 1 long, so they never overlap.
        sim::Item& it = track->addItem(track->items.size() * 2.0, 1.0);
        it.vol = gain;
        it.selected = true;
        return it;
    }
    sim::Track* track = nullptr;
};

struct NudgeCase {
    const char* name;
    std::optional<std::string> step; // ExtState "VolumeNudge"; none = not stored
    const char* action;
    // The key-action rows pass 63, which means down for the mouse action, so the UP rows also show
    // that this value does not steer them.
    int val;
    double fromDb;
    double wantDb;
};

// The limit applies after the step: 23 + 3 = 26 becomes 24, and -99 - 3 = -102 becomes -100. A
// stored text that is not wholly a finite number falls back to 3, whereas 1e-400 underflows to a
// valid step of 0 and leaves -6 as it is.
const NudgeCase kCases[] = {
    {"UpByDefault", std::nullopt, "VX_NUDGEVOLUP", 63, 0, 3},
    {"DownByDefault", std::nullopt, "VX_NUDGEVOLDOWN", 63, 0, -3},
    {"ClampsAtPlus24", std::nullopt, "VX_NUDGEVOLUP", 63, 23, 24},
    {"ClampsAtMinus100", std::nullopt, "VX_NUDGEVOLDOWN", 63, -99, -100},
    {"StoredStep", std::string("1.5"), "VX_NUDGEVOLDOWN", 63, -6, -7.5},
    {"NegativeStepTurnsUpIntoDown", std::string("-2"), "VX_NUDGEVOLUP", 63, 0, -2},
    {"NotANumberIsThree", std::string("abc"), "VX_NUDGEVOLUP", 63, 0, 3},
    {"PartlyANumberIsThree", std::string("2dB"), "VX_NUDGEVOLUP", 63, 0, 3},
    {"BlankBeforeIsThree", std::string(" 2"), "VX_NUDGEVOLUP", 63, 0, 3},
    {"EmptyIsThree", std::string(""), "VX_NUDGEVOLUP", 63, 0, 3},
    {"InfinityIsThree", std::string("inf"), "VX_NUDGEVOLUP", 63, 0, 3},
    {"NaNIsThree", std::string("nan"), "VX_NUDGEVOLDOWN", 63, 0, -3},
    {"TooLargeForADoubleIsThree", std::string("1e999"), "VX_NUDGEVOLUP", 63, 0, 3},
    {"TooSmallForADoubleIsZero", std::string("1e-400"), "VX_NUDGEVOLUP", 63, -6, -6},
    {"MouseAt64GoesUp", std::nullopt, "VX_NUDGEVOLMOUSE", 64, 0, 3},
    {"MouseAt63GoesDown", std::nullopt, "VX_NUDGEVOLMOUSE", 63, 0, -3},
    {"MouseAt0GoesDown", std::string("1"), "VX_NUDGEVOLMOUSE", 0, 0, -1},
    {"MouseAt127GoesUp", std::string("1"), "VX_NUDGEVOLMOUSE", 127, 0, 1},
};

class VolumeNudgeCases : public VolumeNudge, public ::testing::WithParamInterface<NudgeCase> {};

TEST_P(VolumeNudgeCases, MovesTheGainByTheStepInDecibels) {
    const NudgeCase& c = GetParam();
    // Skipping the call keeps "not stored" apart from a stored empty text, which has its own row.
    if (c.step) host.setExt("Vostrel", "VolumeNudge", *c.step);
    sim::Item& a = selectedItem(gainOf(c.fromDb));
    sim::Item& b = selectedItem(gainOf(c.fromDb));
    sim::Item& untouched = track->addItem(10, 1);
    host.runAction(c.action, c.val);
    EXPECT_NEAR(dbOf(a.vol), c.wantDb, 1e-9) << view();
    // Exact equality holds because both items start from the same gain and go through the same
    // arithmetic.
    EXPECT_EQ(b.vol, a.vol);
    EXPECT_EQ(untouched.vol, 1.0);
    // Two items changed, yet they share one undo point. The assertion stops the test here so that
    // undo[0] is not read from an empty list.
    ASSERT_EQ(project().undo.size(), 1u);
    EXPECT_EQ(project().undo[0].name, "Nudge Item Volume");
    EXPECT_EQ(project().undo[0].flags, 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, VolumeNudgeCases, ::testing::ValuesIn(kCases), cases::ByName());

TEST_F(VolumeNudge, ThreeDecibelsUpFromUnity) {
    sim::Item& it = selectedItem(1.0);
    host.runAction("VX_NUDGEVOLUP");
    EXPECT_NEAR(it.vol, 1.4125375446, 1e-9);
    host.runAction("VX_NUDGEVOLDOWN");
    host.runAction("VX_NUDGEVOLDOWN");
    // One press up and two down leave a net -3 dB, and 10^(-3 / 20) is 0.7079.
    EXPECT_NEAR(it.vol, 0.7079457844, 1e-9);
}

TEST_F(VolumeNudge, ExactlyTwentyFourAtTheTop) {
    sim::Item& it = selectedItem(gainOf(23));
    host.runAction("VX_NUDGEVOLUP");
    // Rounding in the 23 dB start does not matter, because 26 is cut to exactly 24 before it is
    // turned back into a gain.
    EXPECT_EQ(it.vol, std::exp(24 * kFactor));
}

TEST_F(VolumeNudge, SilenceComesOutAtMinus100) {
    for (const char* id : {"VX_NUDGEVOLUP", "VX_NUDGEVOLDOWN"}) {
        sim::Item& it = selectedItem(0.0);
        host.runAction(id);
        // The level of gain 0 is minus infinity, and a step in either direction leaves it there,
        // so the lower limit decides the result even when nudging up.
        EXPECT_EQ(it.vol, std::exp(-100 * kFactor)) << id;
        it.selected = false;
    }
}

TEST_F(VolumeNudge, AGainWithoutALevelIsLeftAlone) {
    // A negative or NaN gain would give NaN; it must not be written back.
    sim::Item& negative = selectedItem(-0.5);
    // Added after the negative item, so its 3 dB rise shows that skipping one item does not end
    // the pass over the rest.
    sim::Item& normal = selectedItem(1.0);
    host.runAction("VX_NUDGEVOLUP");
    EXPECT_EQ(negative.vol, -0.5);
    EXPECT_NEAR(dbOf(normal.vol), 3.0, 1e-9);
}

TEST_F(VolumeNudge, NoSelectionMakesAnEmptyUndoPoint) {
    track->addItem(0, 1).vol = 0.5;
    host.runAction("VX_NUDGEVOLMOUSE", 100);
    ASSERT_EQ(project().undo.size(), 1u);
    EXPECT_EQ(project().undo[0].name, "Nudge Item Volume");
    EXPECT_EQ(project().undo[0].changesInside, 0);
    EXPECT_EQ(track->items[0]->vol, 0.5);
}

TEST_F(VolumeNudge, StepSetThroughTheInputBoxIsUsed) {
    sim::Item& it = selectedItem(1.0);
    // The answer has to be queued before the action that asks for it runs.
    host.model->userInputs.push_back({true, "6"});
    host.runAction("VX_SETVOLNUDGE");
    host.runAction("VX_NUDGEVOLUP");
    EXPECT_NEAR(dbOf(it.vol), 6.0, 1e-9);
}

} // namespace
