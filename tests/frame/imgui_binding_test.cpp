// The built plug-in binds ReaImGui on the host's first timer call, once: what it asks the
// host and ReaImGui for, with ReaImGui there, missing, missing one entry point, or missing a
// function or an enum.
#include "case_name.hpp"
#include "imgui/standin.hpp"
#include "imgui_names.hpp"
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
    bool fetches;                   // then asks ReaImGui for every function and enum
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
    std::vector<std::string> fetched(const sim::imgui::StandIn& standin) const {
        std::vector<std::string> out;
        for (const auto& c : standin.calls)
            if (c.name == "getapi") out.push_back(c.args);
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
    std::vector<std::string> want;
    if (c.fetches) {
        for (const char* n : imgui_names::kFunctions)
            want.push_back(std::string("\"0.10\", \"") + n + "\"");
        for (const char* n : imgui_names::kEnums)
            want.push_back(std::string("\"0.10\", \"") + n + "\"");
    }
    EXPECT_THAT(fetched(standin), ElementsAreArray(want));
    EXPECT_THAT(host.timers, IsEmpty()); // the binding timer took itself off
    host.tick(3);
    EXPECT_THAT(asked(), ElementsAreArray(c.asked)); // never retried
    EXPECT_EQ(fetched(standin).size(), want.size());
    // Binding draws nothing and makes no context.
    EXPECT_THAT(standin.contexts(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImGuiBinding,
    ::testing::Values(
        BindCase{"Installed", true, "", {"ImGui__getapi", "ImGui__geterr"}, true},
        BindCase{"NotInstalled", false, "", {"ImGui__getapi"}, false},
        BindCase{"NoGetapi", true, "ImGui__getapi", {"ImGui__getapi"}, false},
        BindCase{"NoGeterr", true, "ImGui__geterr", {"ImGui__getapi", "ImGui__geterr"}, false},
        // one missing entry does not stop the fetch of the others
        BindCase{
            "NoFirstFunction", true, "CreateContext", {"ImGui__getapi", "ImGui__geterr"}, true},
        BindCase{"NoLastFunction", true, "PopItemFlag", {"ImGui__getapi", "ImGui__geterr"}, true},
        BindCase{"NoEnum", true, "Key_Enter", {"ImGui__getapi", "ImGui__geterr"}, true}),
    cases::ByName());

} // namespace
