// The ReaImGui stand-in, driven through the function pointers plugin_getapi hands a plug-in.
#include "imgui/standin.hpp"
#include "sim_test.hpp"

#include "reaper/api.hpp"

#include <cstring>
#include <gmock/gmock.h>
#include <string>

namespace {

using sim::imgui::Widget;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace key = sim::imgui::key;

struct Ctx;
struct Font;

// The stand-in's entry points as a plug-in fetches them.
class StandInTest : public sim::SimTest {
  protected:
    sim::imgui::StandIn& ui = sim::imgui::of(host);

    void* plugin_getapi(const char* name) {
        auto fn = reinterpret_cast<reaper::fn::plugin_getapi>(host.impls.at("plugin_getapi"));
        return fn(name);
    }
    void* api(const char* name, const char* version = "0.10") {
        auto getapi =
            reinterpret_cast<void* (*)(const char*, const char*)>(plugin_getapi("ImGui__getapi"));
        return getapi ? getapi(version, name) : nullptr;
    }
    template <typename F> F fn(const char* name) {
        void* p = api(name);
        EXPECT_NE(p, nullptr) << name;
        return reinterpret_cast<F>(p);
    }
    int enumValue(const char* name) {
        auto get = reinterpret_cast<int (*)()>(api(name));
        EXPECT_NE(get, nullptr) << name;
        return get ? get() : 0;
    }
    const char* geterr() {
        auto fn = reinterpret_cast<const char* (*)()>(plugin_getapi("ImGui__geterr"));
        return fn ? fn() : "(no geterr)";
    }

    // The functions the tests call.
    Ctx* (*CreateContext)(const char*, int*) = fn<decltype(CreateContext)>("CreateContext");
    bool (*ValidatePtr)(void*, const char*) = fn<decltype(ValidatePtr)>("ValidatePtr");
    bool (*Begin)(Ctx*, const char*, bool*, int*) = fn<decltype(Begin)>("Begin");
    void (*End)(Ctx*) = fn<decltype(End)>("End");
    void (*Text)(Ctx*, const char*) = fn<decltype(Text)>("Text");
    bool (*Button)(Ctx*, const char*, double*, double*) = fn<decltype(Button)>("Button");
    void (*PushID)(Ctx*, const char*) = fn<decltype(PushID)>("PushID");
    void (*PopID)(Ctx*) = fn<decltype(PopID)>("PopID");
    void (*PushStyleColor)(Ctx*, int, int) = fn<decltype(PushStyleColor)>("PushStyleColor");
    void (*PopStyleColor)(Ctx*, int*) = fn<decltype(PopStyleColor)>("PopStyleColor");

    // One host timer cycle in which `draw` is the plug-in's timer.
    void cycle(const std::function<void()>& draw) {
        static std::function<void()>* current = nullptr;
        current = const_cast<std::function<void()>*>(&draw);
        host.timers.push_back([] { (*current)(); });
        host.tick();
        host.timers.pop_back();
        current = nullptr;
    }
};

TEST_F(StandInTest, ServedForVersion010Only) {
    EXPECT_NE(plugin_getapi("ImGui__getapi"), nullptr);
    EXPECT_NE(plugin_getapi("ImGui__geterr"), nullptr);
    EXPECT_EQ(plugin_getapi("ImGui__other"), nullptr);
    EXPECT_NE(api("Begin"), nullptr);
    EXPECT_EQ(api("Begin", "0.9"), nullptr);
    EXPECT_EQ(api("Begin", "0.10.0"), nullptr);
    EXPECT_EQ(api("ImGui_Begin"), nullptr); // no prefix
    EXPECT_EQ(api("NoSuchFunction"), nullptr);
}

TEST_F(StandInTest, AFrameDrawsWidgetsAndEndsAfterTheCycle) {
    Ctx* ctx = CreateContext("Test", nullptr);
    ASSERT_NE(ctx, nullptr);
    EXPECT_TRUE(ValidatePtr(ctx, "ImGui_Context*"));
    bool open = true;
    cycle([&] {
        ASSERT_TRUE(Begin(ctx, "Window", &open, nullptr));
        Text(ctx, "hello");
        EXPECT_FALSE(Button(ctx, "OK", nullptr, nullptr));
        End(ctx);
    });
    EXPECT_EQ(ui.framesEnded, 1);
    const std::vector<Widget> w = ui.drawn("Window");
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].kind, "window");
    EXPECT_EQ(w[1].kind, "text");
    EXPECT_EQ(w[1].value, "hello");
    EXPECT_EQ(w[2].kind, "button");
    EXPECT_EQ(w[2].path, "Window/OK");
    EXPECT_NE(ui.drawData("Window"), nullptr);
    EXPECT_EQ(geterr(), nullptr);
}

TEST_F(StandInTest, AnErrorDestroysTheContext) {
    ui.failOnError = false;
    Ctx* ctx = CreateContext("Test", nullptr);
    cycle([&] { End(ctx); });
    ASSERT_NE(geterr(), nullptr);
    EXPECT_THAT(geterr(), HasSubstr("End"));
    EXPECT_FALSE(ValidatePtr(ctx, "ImGui_Context*"));
    cycle([&] { EXPECT_FALSE(Begin(ctx, "Window", nullptr, nullptr)); });
    EXPECT_THAT(geterr(), HasSubstr("Begin: expected a valid ImGui_Context*"));
}

} // namespace
