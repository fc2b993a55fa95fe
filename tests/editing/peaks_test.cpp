// The peak display gain steps through the built plug-in.
#include "case_name.hpp"
#include "editing.hpp"

#include <gmock/gmock.h>

namespace {

using editing::Editing;
using ::testing::IsEmpty;

// The gain in the project before the action runs, the action with its value, and the gain expected
// after a single run.
struct PeakCase {
    const char* name;
    const char* action;
    int value; // the hook's value argument
    double gain, want;
};

// A step up multiplies by 1.2 and stops at 64: 60 * 1.2 = 72 becomes 64. A step down divides by
// 1.2 and stops at 1: 2.4 / 1.2 = 2, while 1.1 / 1.2 = 0.917 becomes 1. For VX_PEAKGAINMOUSE the
// value picks the direction: 64 and 127 go up, 63 and 1 go down.
const PeakCase kCases[] = {
    {"IncreaseByOneFifth", "VX_INCREASEPEAKS", 63, 1.0, 1.2},
    {"IncreaseCappedAt64", "VX_INCREASEPEAKS", 63, 60.0, 64.0},
    {"IncreaseAtTheCapStays", "VX_INCREASEPEAKS", 63, 64.0, 64.0},
    {"DecreaseByOneFifth", "VX_DECREASEPEAKS", 63, 2.4, 2.0},
    {"DecreaseStopsAtOne", "VX_DECREASEPEAKS", 63, 1.1, 1.0},
    {"DecreaseAtOneStays", "VX_DECREASEPEAKS", 63, 1.0, 1.0},
    {"WheelUpIncreases", "VX_PEAKGAINMOUSE", 64, 10.0, 12.0},
    {"WheelFarUpIncreases", "VX_PEAKGAINMOUSE", 127, 60.0, 64.0},
    {"PlainTriggerDecreases", "VX_PEAKGAINMOUSE", 63, 12.0, 10.0},
    {"WheelDownDecreases", "VX_PEAKGAINMOUSE", 1, 1.1, 1.0},
};

class PeakGain : public Editing, public ::testing::WithParamInterface<PeakCase> {};

TEST_P(PeakGain, StepsWithinItsBounds) {
    const PeakCase& c = GetParam();
    project().tab.peaksGain = c.gain;
    host.runAction(c.action, c.value);
    EXPECT_NEAR(project().tab.peaksGain, c.want, 1e-12);
    // The gain is changed without an undo block, so stepping it leaves the undo history as it was.
    EXPECT_THAT(callsTo("Undo_BeginBlock"), IsEmpty());
    EXPECT_THAT(project().undo, IsEmpty());
    EXPECT_EQ(host.console, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PeakGain, ::testing::ValuesIn(kCases), cases::ByName());

TEST_F(Editing, PeakGainWithoutSwsFunctions) {
    struct Case {
        const char* name;
        std::set<std::string> withheld;
        double want; // from 5.0, after an increase
    } cases[] = {
        {"NoGetterStepsFromOne", {"SNM_GetDoubleConfigVar"}, 1.2},
        {"NoSetterWritesNothing", {"SNM_SetDoubleConfigVar"}, 5.0},
        {"NoSws", {"SNM_GetDoubleConfigVar", "SNM_SetDoubleConfigVar"}, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The names are withheld before the fresh host is made and the gain is set after it,
        // because the new host brings a new project.
        host.withheld = c.withheld;
        freshHost();
        project().tab.peaksGain = 5.0;
        host.runAction("VX_INCREASEPEAKS");
        EXPECT_NEAR(project().tab.peaksGain, c.want, 1e-12);
        EXPECT_EQ(host.console, "") << "no message";
        EXPECT_THAT(project().undo, IsEmpty());
    }
}

TEST_F(Editing, PeakGainFindsSwsLoadedAfterUs) {
    host.withheld = {"SNM_GetDoubleConfigVar", "SNM_SetDoubleConfigVar"};
    freshHost();
    host.withheld.clear();
    project().tab.peaksGain = 5.0;
    host.runAction("VX_DECREASEPEAKS");
    // About 4.167. Without the getter the step would start from 1.0 and stay there, so this result
    // needs both functions.
    EXPECT_NEAR(project().tab.peaksGain, 5.0 / 1.2, 1e-12);
}

} // namespace
