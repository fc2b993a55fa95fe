// The built plug-in binds ReaImGui on the host's first timer call, once: what it asks the
// host for, with ReaImGui there, missing, or missing one entry point.
#include "case_name.hpp"
#include "imgui/standin.hpp"
#include "sim_test.hpp"

#include <cstdlib>
#include <gmock/gmock.h>

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

struct BindCase {
    std::string name;
    bool installed;
    std::string withheld;
    std::vector<std::string> asked; // of the host's plugin_getapi, in order
};

class ImGuiBinding : public sim::SimTest, public ::testing::WithParamInterface<BindCase> {
  protected:
    void SetUp() override {
        unsetenv("USER");
    }
    // The names, without the quotes of the host's call log.
    std::vector<std::string> asked() const {
        std::vector<std::string> out;
        for (const auto& c : host.calls)
            if (c.name == "plugin_getapi") out.push_back(c.args.substr(1, c.args.size() - 2));
        return out;
    }
};

TEST_P(ImGuiBinding, AsksOnTheFirstTimerCallOnlyAndDisarms) {
    const BindCase& c = GetParam();
    sim::imgui::StandIn& standin = sim::imgui::of(host);
    standin.installed = c.installed;
    if (!c.withheld.empty()) standin.withheld.insert(c.withheld);
    ASSERT_EQ(host.load(), 1);
    EXPECT_THAT(asked(), IsEmpty()); // not during start-up
    ASSERT_EQ(host.timers.size(), 1u);

    host.tick();
    EXPECT_THAT(asked(), ElementsAreArray(c.asked));
    EXPECT_THAT(host.timers, IsEmpty()); // the binding timer took itself off
    host.tick(3);
    EXPECT_THAT(asked(), ElementsAreArray(c.asked)); // never retried
    // Binding draws nothing and makes no context.
    EXPECT_THAT(standin.contexts(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImGuiBinding,
    ::testing::Values(BindCase{"Installed", true, "", {"ImGui__getapi", "ImGui__geterr"}},
                      BindCase{"NotInstalled", false, "", {"ImGui__getapi"}},
                      BindCase{"NoGetapi", true, "ImGui__getapi", {"ImGui__getapi"}},
                      BindCase{
                          "NoGeterr", true, "ImGui__geterr", {"ImGui__getapi", "ImGui__geterr"}}),
    cases::ByName());

} // namespace
