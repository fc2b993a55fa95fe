// The ReaImGui stand-in, driven through the function pointers plugin_getapi hands a plug-in.
#include "imgui/standin.hpp"
#include "sim_test.hpp"

#include "reaper/api.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <string>

namespace {

using sim::imgui::Widget;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace key = sim::imgui::key;

// Declared but never defined, so the tests can hold and pass these pointers but not look inside
// them, as a plug-in does. They are other types than sim::imgui::Context and Font, which lets the
// compiler stop a test from mixing the two.
struct Ctx;
struct Font;

// The stand-in's entry points as a plug-in fetches them.
class StandInTest : public sim::SimTest {
  protected:
    sim::imgui::StandIn& ui = sim::imgui::of(host);

    void* plugin_getapi(const char* name) {
        // Goes through the host's own table, as a plug-in's lookup does. at() throws when the host
        // has no such function, so a missing registration ends the test instead of calling through
        // null.
        auto fn = reinterpret_cast<reaper::fn::plugin_getapi>(host.impls.at("plugin_getapi"));
        return fn(name);
    }
    void* api(const char* name, const char* version = "0.10") {
        // Two lookups: the host gives ImGui__getapi, and that gives the function for a version and
        // a name. The null check lets a test withhold ImGui__getapi and still call this; the
        // answer is then null, the same as for an unknown name.
        auto getapi =
            reinterpret_cast<void* (*)(const char*, const char*)>(plugin_getapi("ImGui__getapi"));
        return getapi ? getapi(version, name) : nullptr;
    }
    // Uses an expectation and not an assertion, because the ASSERT_ macros need a function
    // returning void. The members below are filled through this while the fixture is built, so a
    // name that is not served is reported by name in each test of the fixture and its member is
    // left null.
    template <typename F> F fn(const char* name) {
        void* p = api(name);
        EXPECT_NE(p, nullptr) << name;
        return reinterpret_cast<F>(p);
    }
    // Enum values are served as functions without arguments and looked up by name like the rest,
    // so Key_Enter is read by calling what api("Key_Enter") returns. A name that is not served
    // fails the test and reads as 0.
    int enumValue(const char* name) {
        auto get = reinterpret_cast<int (*)()>(api(name));
        EXPECT_NE(get, nullptr) << name;
        return get ? get() : 0;
    }
    // Null means that no error has been recorded, and some tests check for just that; the text in
    // brackets stands for a withheld ImGui__geterr. lastError() turns null into an empty string,
    // so that string matchers can be used on it.
    const char* geterr() {
        auto fn = reinterpret_cast<const char* (*)()>(plugin_getapi("ImGui__geterr"));
        return fn ? fn() : "(no geterr)";
    }

    // ReaImGui's functions with their C signatures, as a plug-in declares them.
#define UI_FUNCTIONS(X)                                                                            \
    X(CreateContext, Ctx*, const char*, int*)                                                      \
    X(Attach, void, Ctx*, void*)                                                                   \
    X(ValidatePtr, bool, void*, const char*)                                                       \
    X(Begin, bool, Ctx*, const char*, bool*, int*)                                                 \
    X(End, void, Ctx*)                                                                             \
    X(SetNextWindowSize, void, Ctx*, double, double, int*)                                         \
    X(SetNextWindowFocus, void, Ctx*)                                                              \
    X(SameLine, void, Ctx*, double*, double*)                                                      \
    X(Spacing, void, Ctx*)                                                                         \
    X(Separator, void, Ctx*)                                                                       \
    X(Dummy, void, Ctx*, double, double)                                                           \
    X(BeginGroup, void, Ctx*)                                                                      \
    X(EndGroup, void, Ctx*)                                                                        \
    X(GetContentRegionAvail, void, Ctx*, double*, double*)                                         \
    X(GetCursorPosX, double, Ctx*)                                                                 \
    X(GetCursorPosY, double, Ctx*)                                                                 \
    X(SetCursorPosX, void, Ctx*, double)                                                           \
    X(SetCursorPosY, void, Ctx*, double)                                                           \
    X(PushItemWidth, void, Ctx*, double)                                                           \
    X(PopItemWidth, void, Ctx*)                                                                    \
    X(Text, void, Ctx*, const char*)                                                               \
    X(Button, bool, Ctx*, const char*, double*, double*)                                           \
    X(SmallButton, bool, Ctx*, const char*)                                                        \
    X(RadioButton, bool, Ctx*, const char*, bool)                                                  \
    X(RadioButtonEx, bool, Ctx*, const char*, int*, int)                                           \
    X(Checkbox, bool, Ctx*, const char*, bool*)                                                    \
    X(Selectable, bool, Ctx*, const char*, bool*, int*, double*, double*)                          \
    X(BeginChild, bool, Ctx*, const char*, double*, double*, int*, int*)                           \
    X(EndChild, void, Ctx*)                                                                        \
    X(InputText, bool, Ctx*, const char*, char*, int, int*, void*)                                 \
    X(InputInt, bool, Ctx*, const char*, int*, int*, int*, int*)                                   \
    X(PushStyleColor, void, Ctx*, int, int)                                                        \
    X(PopStyleColor, void, Ctx*, int*)                                                             \
    X(PushStyleVar, void, Ctx*, int, double, double*)                                              \
    X(PopStyleVar, void, Ctx*, int*)                                                               \
    X(CreateFont, Font*, const char*, int*)                                                        \
    X(PushFont, void, Ctx*, Font*, double)                                                         \
    X(PopFont, void, Ctx*)                                                                         \
    X(BeginDisabled, void, Ctx*, bool*)                                                            \
    X(EndDisabled, void, Ctx*)                                                                     \
    X(PushID, void, Ctx*, const char*)                                                             \
    X(PopID, void, Ctx*)                                                                           \
    X(IsKeyPressed, bool, Ctx*, int, bool*)                                                        \
    X(IsKeyDown, bool, Ctx*, int)                                                                  \
    X(IsMouseDoubleClicked, bool, Ctx*, int)                                                       \
    X(IsItemHovered, bool, Ctx*, int*)                                                             \
    X(SetTooltip, void, Ctx*, const char*)                                                         \
    X(PushItemFlag, void, Ctx*, int, bool)                                                         \
    X(PopItemFlag, void, Ctx*)
// Each row becomes a member that fetches itself: X(End, void, Ctx*) gives void (*End)(Ctx*)
// noexcept, set from fn(...)("End"). A new fixture is built for each test, so the pointers are
// fetched before the test body runs. A body that sets ui.withheld changes later api() calls but
// not these members.
#define UI_DECLARE(name, ret, ...) ret (*name)(__VA_ARGS__) noexcept = fn<decltype(name)>(#name);
    UI_FUNCTIONS(UI_DECLARE)
#undef UI_DECLARE

    // One host timer cycle in which `draw` is the plug-in's timer.
    void cycle(const std::function<void()>& draw) {
        // The timer is a lambda without captures, so it reaches the drawing code through a static
        // pointer. That pointer is good only during host.tick(), since draw is often a temporary,
        // and is cleared afterwards. Calls must not be nested, and draw must not leave a timer of
        // its own behind, or pop_back() would remove that one in place of this.
        static std::function<void()>* current = nullptr;
        current = const_cast<std::function<void()>*>(&draw);
        host.timers.push_back([] { (*current)(); });
        host.tick();
        host.timers.pop_back();
        current = nullptr;
    }
    // A cycle drawing one window with `body` inside it; Begin's result.
    bool window(Ctx* ctx, const char* title, const std::function<void()>& body = {},
                bool* open = nullptr, int* flags = nullptr) {
        // Stays false when Begin refuses. A false Begin has already closed its window, so End has
        // to be skipped then; calling it would be an error that destroys the context.
        bool visible = false;
        cycle([&] {
            visible = Begin(ctx, title, open, flags);
            if (!visible) return;
            if (body) body();
            End(ctx);
        });
        return visible;
    }
    std::string lastError() {
        const char* e = geterr();
        return e ? e : "";
    }
};

TEST_F(StandInTest, EveryFunctionAndEnumIsServed) {
    const char* functions[] = {
#define UI_NAME(name, ...) #name,
        UI_FUNCTIONS(UI_NAME)
#undef UI_NAME
    };
    // The names come from the same list that declares the members, so the number is the one
    // independent check: a row added to or dropped from UI_FUNCTIONS fails here until the total is
    // changed with it.
    EXPECT_EQ(std::size(functions), 49u);
    for (const char* f : functions)
        EXPECT_NE(api(f), nullptr) << f;
    // The enums: Dear ImGui's values, all distinct within their kind.
    std::map<std::string, std::set<int>> kinds;
    const char* enums[] = {"Col_WindowBg",
                           "Col_TitleBg",
                           "Col_TitleBgActive",
                           "Col_Border",
                           "Col_Text",
                           "Col_TextDisabled",
                           "Col_FrameBg",
                           "Col_FrameBgHovered",
                           "Col_FrameBgActive",
                           "Col_CheckMark",
                           "Col_Button",
                           "Col_ButtonHovered",
                           "Col_ButtonActive",
                           "Col_Separator",
                           "Col_NavCursor",
                           "Col_Header",
                           "Col_HeaderHovered",
                           "Col_HeaderActive",
                           "StyleVar_WindowRounding",
                           "StyleVar_FrameRounding",
                           "StyleVar_WindowPadding",
                           "StyleVar_FramePadding",
                           "StyleVar_ItemSpacing",
                           "WindowFlags_NoCollapse",
                           "WindowFlags_NoResize",
                           "Cond_Appearing",
                           "Key_Enter",
                           "Key_KeypadEnter",
                           "Key_Escape",
                           "Key_LeftArrow",
                           "Key_RightArrow",
                           "Key_Tab",
                           "Key_Backspace",
                           "Key_LeftShift",
                           "Key_0",
                           "Key_1",
                           "Key_2",
                           "Key_3",
                           "Key_4",
                           "Key_5",
                           "Key_6",
                           "Key_7",
                           "Key_8",
                           "Key_9",
                           "Key_Keypad0",
                           "Key_Keypad1",
                           "Key_Keypad2",
                           "Key_Keypad3",
                           "Key_Keypad4",
                           "Key_Keypad5",
                           "Key_Keypad6",
                           "Key_Keypad7",
                           "Key_Keypad8",
                           "Key_Keypad9",
                           "SelectableFlags_NoAutoClosePopups",
                           "HoveredFlags_AllowWhenDisabled",
                           "ItemFlags_NoNav"};
    EXPECT_EQ(std::size(enums), 57u);
    size_t n = 0;
    for (const char* e : enums) {
        // The kind is the text before the first underscore, so WindowFlags_NoResize goes under
        // WindowFlags. Values are compared inside one kind only, as separate enums may use the
        // same number.
        const std::string kind = std::string(e).substr(0, std::string(e).find('_'));
        kinds[kind].insert(enumValue(e));
        ++n;
    }
    // A set drops repeated values, so the sizes add up to n only if no two names of a kind share a
    // value. Were Key_Enter and Key_Tab both 525, the Key set would be one short and the sum 56
    // against 57.
    size_t distinct = 0;
    for (const auto& [k, values] : kinds)
        distinct += values.size();
    EXPECT_EQ(distinct, n);
    // The tests compute a digit's key as the first one plus the digit, so the ten codes must
    // follow each other: 536 + 9 = 545.
    EXPECT_EQ(enumValue("Key_0") + 9, enumValue("Key_9"));
    EXPECT_EQ(enumValue("Key_Enter"), key::Enter);
    EXPECT_NE(enumValue("WindowFlags_NoCollapse"), 0);
    EXPECT_NE(enumValue("Cond_Appearing"), 0);
}

TEST_F(StandInTest, ARestartedHostHasAFreshReaImGui) {
    ui.failOnError = false;
    Ctx* ctx = CreateContext("Test", nullptr);
    ui.withheld = {"Begin"};
    cycle([&] { End(ctx); });
    host.restart();
    sim::imgui::StandIn& fresh = sim::imgui::of(host);
    EXPECT_TRUE(fresh.contexts().empty());
    EXPECT_TRUE(fresh.withheld.empty());
    EXPECT_EQ(geterr(), nullptr);
    EXPECT_FALSE(ValidatePtr(ctx, "ImGui_Context*"));
    // Input for a context nobody made is a fault of the test.
    fresh.input("Nobody").press(key::Enter);
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("no ReaImGui context or window named")));
}

// The list is consulted at each lookup, so a change acts at once. It covers both levels: the two
// entry points that plugin_getapi answers, and the functions and enums behind ImGui__getapi. Names
// that are not listed must still be served, which the EXPECT_NE lines check.
TEST_F(StandInTest, ATestWithholdsReaImGuiOrPartsOfIt) {
    ui.withheld = {"Begin", "Key_Enter"};
    EXPECT_EQ(api("Begin"), nullptr);
    EXPECT_EQ(api("Key_Enter"), nullptr);
    EXPECT_NE(api("End"), nullptr);
    EXPECT_NE(api("Key_Escape"), nullptr);
    ui.withheld = {"ImGui__geterr"};
    EXPECT_NE(plugin_getapi("ImGui__getapi"), nullptr);
    EXPECT_EQ(plugin_getapi("ImGui__geterr"), nullptr);
    ui.withheld = {"ImGui__getapi"};
    EXPECT_EQ(plugin_getapi("ImGui__getapi"), nullptr);
    EXPECT_NE(plugin_getapi("ImGui__geterr"), nullptr);
    ui.withheld.clear();
    // With nothing withheld any more, this flag alone must hide both entry points, as on a host
    // without ReaImGui.
    ui.installed = false;
    EXPECT_EQ(plugin_getapi("ImGui__getapi"), nullptr);
    EXPECT_EQ(plugin_getapi("ImGui__geterr"), nullptr);
}

// The version has to match as a whole: "0.9" is turned away and so is "0.10.0". Function names are
// given without the ImGui_ prefix, and an unknown one answers null.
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

// The first call on a context begins its frame, and endCycle() ends it after the timers have run.
// The drawn widgets and the draw data are therefore checked after cycle() has returned and not
// inside it.
TEST_F(StandInTest, AFrameDrawsWidgetsAndEndsAfterTheCycle) {
    Ctx* ctx = CreateContext("Test", nullptr);
    ASSERT_NE(ctx, nullptr);
    EXPECT_TRUE(ValidatePtr(ctx, "ImGui_Context*"));
    bool open = true;
    cycle([&] {
        // ASSERT_ inside a lambda returns from the lambda only; the test itself goes on after
        // cycle().
        ASSERT_TRUE(Begin(ctx, "Window", &open, nullptr));
        Text(ctx, "hello");
        EXPECT_FALSE(Button(ctx, "OK", nullptr, nullptr));
        End(ctx);
    });
    EXPECT_EQ(ui.framesEnded, 1);
    const std::vector<Widget> w = ui.drawn("Window");
    // Three and not two, because the window has an entry of its own, ahead of what it holds.
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].kind, "window");
    EXPECT_EQ(w[1].kind, "text");
    EXPECT_EQ(w[1].value, "hello");
    EXPECT_EQ(w[2].kind, "button");
    EXPECT_EQ(w[2].path, "Window/OK");
    EXPECT_NE(ui.drawData("Window"), nullptr);
    EXPECT_EQ(geterr(), nullptr);
}

// The unmatched End destroys the context in the first cycle. The Begin of the next cycle answers
// false and replaces the error text, since geterr gives the latest error only.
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

// Each case makes a call ReaImGui refuses, on a fresh context in one cycle: the call answers
// 0/false, geterr tells why, the context is gone, and later calls on it fail too.
TEST_F(StandInTest, ErrorsDestroyTheContext) {
    // Errors are expected here, so they are recorded without failing the test. With the flag on,
    // error() would also call host.fail() for each one, and the check for empty failures at the
    // end would not hold.
    ui.failOnError = false;
    // The cases capture both by reference, so what counts is the value at the time a case runs.
    // loose is replaced before each case; dead is left to be collected before the first one.
    Font* loose = CreateFont("sans-serif", nullptr);
    Font* dead = CreateFont("sans-serif", nullptr);
    struct Case {
        const char* what;
        std::function<void(Ctx*)> calls;
        const char* error;
    };
    // Optional arguments are passed by pointer, so the cases need variables to point at. The 3 has
    // two condition bits set, 1 and 2, where a single one is allowed.
    int two = 2, badCond = 3, zero = 0;
    double one = 1.0;
    // Four characters fill the four bytes, so with a size of 4 InputText finds no terminating
    // zero.
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    bool v = false;
    const Case cases[] = {
        {"End without Begin", [&](Ctx* c) { End(c); }, "End: Calling End() too many times!"},
        {"EndChild without BeginChild", [&](Ctx* c) { EndChild(c); },
         "EndChild: Calling EndChild() too many times!"},
        {"End of a child",
         [&](Ctx* c) {
             // One window and one child are open, so this End is refused for the kind of the
             // innermost scope and not because there are too many Ends.
             Begin(c, "W", nullptr, nullptr);
             BeginChild(c, "child", nullptr, nullptr, nullptr, nullptr);
             End(c);
         },
         "End: Must call EndChild() and not End()!"},
        {"EndChild of a window",
         [&](Ctx* c) {
             Begin(c, "W", nullptr, nullptr);
             EndChild(c);
         },
         "EndChild: Must call End() and not EndChild()!"},
        {"PopID without PushID", [&](Ctx* c) { PopID(c); }, "PopID: Calling PopID() too many"},
        {"PopID of an ID pushed outside the window",
         [&](Ctx* c) {
             // An ID pushed before Begin belongs to the scope outside, so inside the window there
             // is nothing to pop although one ID is open. Colours behave otherwise, as the case
             // that pops one inside a window shows.
             PushID(c, "x");
             Begin(c, "W", nullptr, nullptr);
             PopID(c);
         },
         "PopID: Calling PopID() too many"},
        {"PopStyleColor without push", [&](Ctx* c) { PopStyleColor(c, nullptr); },
         "PopStyleColor: Calling PopStyleColor() too many times!"},
        {"PopStyleColor of more than pushed",
         [&](Ctx* c) {
             PushStyleColor(c, 0, 0);
             PopStyleColor(c, &two);
         },
         "PopStyleColor: Calling PopStyleColor() too many times!"},
        {"PopStyleVar without push", [&](Ctx* c) { PopStyleVar(c, nullptr); },
         "PopStyleVar: Calling PopStyleVar() too many times!"},
        {"PopFont without push", [&](Ctx* c) { PopFont(c); }, "PopFont: Calling PopFont()"},
        {"EndGroup without BeginGroup", [&](Ctx* c) { EndGroup(c); }, "EndGroup: Calling"},
        {"EndDisabled without BeginDisabled", [&](Ctx* c) { EndDisabled(c); },
         "EndDisabled: Calling"},
        {"PopItemFlag without push", [&](Ctx* c) { PopItemFlag(c); }, "PopItemFlag: Calling"},
        {"PopItemWidth without push", [&](Ctx* c) { PopItemWidth(c); }, "PopItemWidth: Calling"},
        {"a colour pushed in a window and left at its End",
         [&](Ctx* c) {
             Begin(c, "W", nullptr, nullptr);
             PushStyleColor(c, 0, 0);
             End(c);
         },
         "End: PushStyleColor/PopStyleColor mismatch"},
        {"a colour pushed before a window popped inside it",
         [&](Ctx* c) {
             // The pop itself passes, since one colour is on the stack. The fault shows at End,
             // which finds 0 open colours where there was 1 at Begin. The case before this one is
             // the reverse, 1 at End against 0 at Begin.
             PushStyleColor(c, 0, 0);
             Begin(c, "W", nullptr, nullptr);
             PopStyleColor(c, nullptr);
             End(c);
         },
         "End: PushStyleColor/PopStyleColor mismatch"},
        {"an ID pushed in a window and left at its End",
         [&](Ctx* c) {
             Begin(c, "W", nullptr, nullptr);
             PushID(c, "x");
             End(c);
         },
         "End: PushID/PopID mismatch"},
        {"a window left open at the frame's end", [&](Ctx* c) { Begin(c, "W", nullptr, nullptr); },
         "ended with Missing End() of \"W\""},
        {"a child left open at the frame's end",
         [&](Ctx* c) {
             // Open scopes are reported from the innermost outwards, which is the order in which
             // they would have to be closed.
             Begin(c, "W", nullptr, nullptr);
             BeginChild(c, "child", nullptr, nullptr, nullptr, nullptr);
         },
         "Missing EndChild() of \"W/child\"; Missing End() of \"W\""},
        {"colours and vars left at the frame's end",
         [&](Ctx* c) {
             // Entries of one stack are reported together with their number, x2 for the two
             // colours; the single style variable goes without one.
             PushStyleColor(c, 0, 0);
             PushStyleColor(c, 1, 0);
             PushStyleVar(c, enumValue("StyleVar_WindowRounding"), 1.0, nullptr);
         },
         "ended with Missing PopStyleColor() x2; Missing PopStyleVar()"},
        {"a group left at the frame's end", [&](Ctx* c) { BeginGroup(c); }, "Missing EndGroup()"},
        {"a disabled block left at the frame's end", [&](Ctx* c) { BeginDisabled(c, nullptr); },
         "Missing EndDisabled()"},
        {"an ID left at the frame's end", [&](Ctx* c) { PushID(c, "x"); }, "Missing PopID()"},
        {"Begin without a name", [&](Ctx* c) { Begin(c, nullptr, nullptr, nullptr); },
         "Begin: expected a window name"},
        {"Begin with an internal flag",
         [&](Ctx* c) {
             int f = 1 << 24;
             Begin(c, "W", nullptr, &f);
         },
         "Begin: invalid window flags"},
        {"a colour index out of range", [&](Ctx* c) { PushStyleColor(c, 1000, 0); },
         "PushStyleColor: invalid colour index"},
        {"a negative colour index", [&](Ctx* c) { PushStyleColor(c, -1, 0); },
         "PushStyleColor: invalid colour index"},
        {"a pair variable given one value",
         [&](Ctx* c) { PushStyleVar(c, enumValue("StyleVar_WindowPadding"), 1.0, nullptr); },
         "PushStyleVar: this variable takes two values"},
        {"a single variable given two values",
         [&](Ctx* c) { PushStyleVar(c, enumValue("StyleVar_FrameRounding"), 1.0, &one); },
         "PushStyleVar: this variable takes one value"},
        {"a style variable out of range", [&](Ctx* c) { PushStyleVar(c, 99, 1.0, nullptr); },
         "PushStyleVar: invalid style variable"},
        {"InputText without a buffer",
         [&](Ctx* c) { InputText(c, "in", nullptr, 8, nullptr, nullptr); },
         "InputText: expected a buffer"},
        {"InputText with a size of 0",
         [&](Ctx* c) { InputText(c, "in", unterminated, 0, nullptr, nullptr); },
         "InputText: expected a buffer"},
        {"InputText on an unterminated buffer",
         [&](Ctx* c) { InputText(c, "in", unterminated, 4, nullptr, nullptr); },
         "InputText: the buffer holds no terminated text"},
        {"a widget without a label", [&](Ctx* c) { Button(c, nullptr, nullptr, nullptr); },
         "Button: expected a label"},
        {"Checkbox without a value", [&](Ctx* c) { Checkbox(c, "c", nullptr); },
         "Checkbox: expected a value"},
        {"RadioButtonEx without a value", [&](Ctx* c) { RadioButtonEx(c, "r", nullptr, 1); },
         "RadioButtonEx: expected a value"},
        {"InputInt without a value",
         [&](Ctx* c) { InputInt(c, "i", nullptr, nullptr, nullptr, nullptr); },
         "InputInt: expected a value"},
        {"Text without a text", [&](Ctx* c) { Text(c, nullptr); }, "Text: expected a text"},
        {"PushID without an id", [&](Ctx* c) { PushID(c, nullptr); }, "PushID: expected an id"},
        {"an unknown key", [&](Ctx* c) { IsKeyPressed(c, 1, nullptr); },
         "IsKeyPressed: invalid key"},
        {"an unknown key held", [&](Ctx* c) { IsKeyDown(c, 9999); }, "IsKeyDown: invalid key"},
        {"a mouse button out of range", [&](Ctx* c) { IsMouseDoubleClicked(c, 5); },
         "IsMouseDoubleClicked: invalid mouse button"},
        {"a combined condition", [&](Ctx* c) { SetNextWindowSize(c, 10, 10, &badCond); },
         "SetNextWindowSize: invalid condition"},
        {"a font never attached", [&](Ctx* c) { PushFont(c, loose, 13.0); },
         "PushFont: the font is not attached to the context"},
        {"a font that is gone", [&](Ctx* c) { PushFont(c, dead, 13.0); },
         "PushFont: expected a valid ImGui_Font*"},
        {"a negative font size", [&](Ctx* c) { PushFont(c, nullptr, -1.0); },
         "PushFont: invalid font size"},
        {"Attach of something that is no resource",
         [&](Ctx* c) { Attach(c, static_cast<void*>(&v)); },
         "Attach: expected a valid ImGui_Resource*"},
        {"GetContentRegionAvail without outputs",
         [&](Ctx* c) { GetContentRegionAvail(c, nullptr, nullptr); },
         "GetContentRegionAvail: expected two outputs"},
        {"a negative pop count",
         [&](Ctx* c) {
             int minus = -1;
             PopStyleVar(c, &minus);
         },
         "PopStyleVar: invalid count"},
        {"an item flag of 0", [&](Ctx* c) { PushItemFlag(c, zero, true); },
         "PushItemFlag: invalid item flag"},
    };
    // The font that is gone: unattached and unused for two cycles.
    host.tick(3);
    // Creation counts as a use, so the first tick leaves the count of unused cycles at 0, the
    // second makes it 1 and the third 2, which is the limit. loose was created at the same time
    // and has gone as well.
    ASSERT_FALSE(ValidatePtr(dead, "ImGui_Font*"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A case takes two cycles and an unused loose font goes at the end of its third, so each
        // case gets a new one. It has to be alive and unattached, or the PushFont case would fail
        // for another reason than the one it names.
        loose = CreateFont("sans-serif", nullptr);
        Ctx* ctx = CreateContext(k.what, nullptr);
        ASSERT_TRUE(ValidatePtr(ctx, "ImGui_Context*"));
        ui.errors.clear();
        cycle([&] { k.calls(ctx); });
        // Exactly one: destroy() takes the context out of its frame, so endCycle() adds no second
        // error for the stacks that the failed calls left open.
        ASSERT_EQ(ui.errors.size(), 1u) << ::testing::PrintToString(ui.errors);
        EXPECT_THAT(lastError(), HasSubstr(k.error));
        EXPECT_FALSE(ValidatePtr(ctx, "ImGui_Context*"));
        // Nothing more works on it, and each try is an error of its own.
        bool open = true;
        cycle([&] {
            EXPECT_FALSE(Begin(ctx, "W", &open, nullptr));
            EXPECT_FALSE(Button(ctx, "b", nullptr, nullptr));
            EXPECT_EQ(GetCursorPosX(ctx), 0.0);
        });
        // One error from the case itself and three from the calls just made. The last of them sets
        // the text that is checked next.
        EXPECT_EQ(ui.errors.size(), 4u);
        EXPECT_EQ(lastError(), "GetCursorPosX: expected a valid ImGui_Context*");
    }
    EXPECT_TRUE(host.failures.empty());
}

TEST_F(StandInTest, AnErrorFailsTheTestUnlessExpected) {
    Ctx* ctx = CreateContext("Test", nullptr);
    // failOnError is on by default, so error() passes the text on to host.fail(). takeFailures()
    // collects it, which keeps the expected failure from counting against this test.
    cycle([&] { PopID(ctx); });
    EXPECT_THAT(takeFailures(),
                ElementsAre("ReaImGui error: PopID: Calling PopID() too many times!"));
    // An unknown pointer is an error without a context to destroy.
    ui.failOnError = false;
    Ctx* other = CreateContext("Other", nullptr);
    // The address of an int, which belongs to no context. There is no Context to read there, so it
    // must be refused by address alone, and error() gets nothing to destroy: the living context
    // has to survive.
    int bogus = 0;
    cycle([&] { Text(reinterpret_cast<Ctx*>(&bogus), "x"); });
    EXPECT_EQ(lastError(), "Text: expected a valid ImGui_Context*");
    EXPECT_TRUE(ValidatePtr(other, "ImGui_Context*"));
}

TEST_F(StandInTest, OneFramePerContextAndCycle) {
    Ctx* a = CreateContext("A", nullptr);
    Ctx* b = CreateContext("B", nullptr);
    // Two timers drawing into one context share its frame; a context nobody calls has none.
    cycle([&] {
        ASSERT_TRUE(Begin(a, "First", nullptr, nullptr));
        End(a);
    });
    EXPECT_EQ(ui.framesEnded, 1);
    // Adds two frames to the one before, which makes 3: the two windows of a share one frame, and
    // b has its own.
    cycle([&] {
        ASSERT_TRUE(Begin(a, "One", nullptr, nullptr));
        End(a);
        ASSERT_TRUE(Begin(a, "Two", nullptr, nullptr));
        Text(a, "in two");
        End(a);
        Text(b, "b");
    });
    EXPECT_EQ(ui.framesEnded, 3);
    EXPECT_EQ(ui.drawn("One").size(), 1u);
    EXPECT_EQ(ui.drawn("Two").size(), 2u);
    EXPECT_TRUE(ui.drawn("First").empty()); // only the last finished frame counts
    // Without a call no frame is begun, so the count of frames stays and the widgets of the last
    // one are kept. For both contexts this is also the first unused cycle.
    host.tick();
    EXPECT_EQ(ui.framesEnded, 3);
    EXPECT_EQ(ui.drawn("Two").size(), 2u) << "a cycle without calls keeps the last frame";
    // A call outside the timer (an action) starts a frame that ends after the next cycle.
    Text(a, "from an action");
    // The frame begun outside the timer is still open here. The call in the next cycle joins it
    // instead of beginning another, so just one more frame ends, the fourth, with both texts in
    // it.
    EXPECT_EQ(ui.framesEnded, 3);
    cycle([&] { Text(a, "from the timer"); });
    EXPECT_EQ(ui.framesEnded, 4);
    std::vector<std::string> texts;
    // Without a window name drawn() covers all living contexts. The text of b is missing because b
    // was destroyed at the end of this cycle, its second without a call.
    for (const Widget& w : ui.drawn())
        if (w.kind == "text") texts.push_back(w.value);
    EXPECT_THAT(texts, ElementsAre("from an action", "from the timer"));
    EXPECT_FALSE(ValidatePtr(b, "ImGui_Context*")) << "b went unused for two cycles";
}

TEST_F(StandInTest, BeginFalseHasClosedTheWindowItself) {
    ui.failOnError = false;
    Ctx* ctx = CreateContext("Test", nullptr);
    bool open = true;
    EXPECT_TRUE(window(ctx, "W", {}, &open));
    // The window is in the context's last frame, so the context can be found by the window's
    // title. The scripted action takes place in the next frame drawn.
    ui.input("W").collapse("W");
    EXPECT_FALSE(window(ctx, "W", {}, &open));
    // A collapsed window is still recorded; its value tells it from an open one.
    EXPECT_EQ(ui.drawn("W").at(0).value, "collapsed");
    EXPECT_TRUE(ui.errors.empty());
    // It stays collapsed, and an End after the false Begin is an error.
    cycle([&] {
        EXPECT_FALSE(Begin(ctx, "W", &open, nullptr));
        End(ctx);
    });
    EXPECT_THAT(ui.errors, ElementsAre("End: Calling End() too many times!"));
    // Expanded again, it draws.
    ui.failOnError = true;
    // The error above has destroyed the first context, so the rest needs a new one.
    ctx = CreateContext("Again", nullptr);
    EXPECT_TRUE(window(ctx, "V"));
    // Two entries of one frame each: the first window() call collapses the window and the second
    // expands it again.
    ui.input("Again").collapse("V").expand("V");
    EXPECT_FALSE(window(ctx, "V"));
    EXPECT_TRUE(window(ctx, "V"));
    // A window that cannot collapse stays open, and the script's try fails the test.
    int noCollapse = enumValue("WindowFlags_NoCollapse");
    ui.input("Again").collapse("V");
    EXPECT_TRUE(window(ctx, "V", {}, nullptr, &noCollapse));
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("which cannot collapse")));
}

TEST_F(StandInTest, TheCloseButtonOnlyWithAnOpenFlag) {
    Ctx* ctx = CreateContext("Test", nullptr);
    bool open = true;
    window(ctx, "W", {}, &open);
    // Begin writes false through the open pointer but still answers true for this frame, so its
    // End is still due, and window() calls it.
    ui.input("W").close("W");
    EXPECT_TRUE(window(ctx, "W", {}, &open)); // drawn this frame, as after a real click
    EXPECT_FALSE(open);
    ui.input("W").close("W");
    // Without an open pointer the window has no close button, so the scripted click has nothing to
    // hit.
    window(ctx, "W");
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("which has no close button")));
    // A script for a window that is not drawn is a fault of the test.
    ui.input("W").close("Elsewhere");
    window(ctx, "W");
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("\"Elsewhere\", not drawn")));
}

TEST_F(StandInTest, UnusedContextsAndLooseFontsAreCollected) {
    Ctx* ctx = CreateContext("Used", nullptr);
    Ctx* idle = CreateContext("Idle", nullptr);
    Font* attached = CreateFont("sans-serif", nullptr);
    Font* loose = CreateFont("sans-serif", nullptr);
    Attach(ctx, attached);
    Font* alsoAttached = CreateFont("serif", nullptr);
    Attach(idle, alsoAttached);
    auto alive = [&] {
        return std::vector<bool>{
            ValidatePtr(ctx, "ImGui_Context*"), ValidatePtr(idle, "ImGui_Context*"),
            ValidatePtr(attached, "ImGui_Font*"), ValidatePtr(loose, "ImGui_Font*"),
            ValidatePtr(alsoAttached, "ImGui_Font*")};
    };
    // Creation and Attach came before this cycle's end, so it leaves the counts at 0 for idle and
    // loose too. The next cycle brings these to 1 and the one after to 2, while ctx is called each
    // time and stays at 0.
    cycle([&] { Text(ctx, "x"); }); // all used in this cycle
    EXPECT_THAT(alive(), ElementsAre(true, true, true, true, true));
    cycle([&] { Text(ctx, "x"); }); // one unused cycle
    EXPECT_THAT(alive(), ElementsAre(true, true, true, true, true));
    cycle([&] { Text(ctx, "x"); }); // two: gone, with the font attached to it
    // alsoAttached goes with idle, the only context it was attached to, while loose reaches the
    // limit by its own count. attached is not counted at all as long as ctx lives.
    EXPECT_THAT(alive(), ElementsAre(true, false, true, false, false));
    EXPECT_EQ(ui.fontCount(), 1);
    // ValidatePtr does not keep anything alive; a use in every other cycle does.
    cycle([] {});
    // The count of ctx runs 1, 0, 1 over these three cycles, as the use in the middle starts it
    // afresh. One more empty cycle brings it to 2, and ctx goes together with its attached font.
    cycle([&] { Text(ctx, "x"); });
    cycle([] {});
    EXPECT_TRUE(ValidatePtr(ctx, "ImGui_Context*"));
    cycle([] {});
    EXPECT_FALSE(ValidatePtr(ctx, "ImGui_Context*"));
    EXPECT_FALSE(ValidatePtr(attached, "ImGui_Font*"));
    // A pointer of the wrong type is not valid.
    Ctx* fresh = CreateContext("Fresh", nullptr);
    // The type name has to fit as well as the pointer: a living context is refused as a font or
    // without a type name, but is accepted as ImGui_Resource.
    EXPECT_FALSE(ValidatePtr(fresh, "ImGui_Font*"));
    EXPECT_FALSE(ValidatePtr(fresh, nullptr));
    EXPECT_FALSE(ValidatePtr(nullptr, "ImGui_Context*"));
    EXPECT_TRUE(ValidatePtr(fresh, "ImGui_Resource*"));
    EXPECT_EQ(geterr(), nullptr) << "collection is no error";
}

TEST_F(StandInTest, TwoWidgetsWithOneIdInOneWindowFailTheTest) {
    Ctx* ctx = CreateContext("Test", nullptr);
    // Dear ImGui tells widgets apart by an ID made from the window, the pushed IDs and the label,
    // so the second button cannot be told from the first. The clash is reported once, by path.
    window(ctx, "W", [&] {
        Button(ctx, "OK", nullptr, nullptr);
        Button(ctx, "OK", nullptr, nullptr);
    });
    EXPECT_THAT(takeFailures(),
                ElementsAre("two widgets with one ID in window \"W\" in one frame: W/OK"));
    bool v = false;
    window(ctx, "W", [&] {
        // Two clashes come from this frame: the checkbox with the first button, as the kind of a
        // widget is no part of its ID, and the last button with the first one under "row". The
        // button under "row" and "inner" has a path of its own and clashes with neither.
        Button(ctx, "OK", nullptr, nullptr);
        Checkbox(ctx, "OK", &v); // a different kind, the same ID
        PushID(ctx, "row");
        Button(ctx, "OK", nullptr, nullptr);
        PushID(ctx, "inner");
        Button(ctx, "OK", nullptr, nullptr);
        PopID(ctx);
        Button(ctx, "OK", nullptr, nullptr);
        PopID(ctx);
    });
    EXPECT_THAT(takeFailures(),
                ElementsAre("two widgets with one ID in window \"W\" in one frame: W/OK",
                            "two widgets with one ID in window \"W\" in one frame: W/row/OK"));
    // Not clashes: "##" parts, other windows, a child, the next frame, text.
    cycle([&] {
        Begin(ctx, "W", nullptr, nullptr);
        Button(ctx, "OK##1", nullptr, nullptr);
        Button(ctx, "OK##2", nullptr, nullptr);
        Text(ctx, "same");
        Text(ctx, "same");
        BeginChild(ctx, "child", nullptr, nullptr, nullptr, nullptr);
        Button(ctx, "OK##1", nullptr, nullptr);
        EndChild(ctx);
        End(ctx);
        Begin(ctx, "V", nullptr, nullptr);
        Button(ctx, "OK##1", nullptr, nullptr);
        End(ctx);
    });
    const Widget* child = ui.widget("W/child/OK##1");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->window, "W/child");
    const std::vector<Widget> inW = ui.drawn("W");
    const auto box =
        std::find_if(inW.begin(), inW.end(), [](const Widget& w) { return w.kind == "child"; });
    ASSERT_NE(box, inW.end());
    // A child's own entry is filed under the child, "W/child", and not under its parent.
    // drawn("W") finds it all the same, because it also takes windows whose name goes on after
    // "W/".
    EXPECT_EQ(box->path, "W/child");
    EXPECT_EQ(box->window, "W/child");
    EXPECT_TRUE(box->x0 <= child->x0 && child->x1 <= box->x1) << "the child holds its button";
    window(ctx, "W", [&] { Button(ctx, "OK##1", nullptr, nullptr); });
    EXPECT_TRUE(host.failures.empty());
}

TEST_F(StandInTest, AScriptedClickLandsOnTheWidget) {
    Ctx* ctx = CreateContext("Test", nullptr);
    bool check = false, selected = false;
    int radio = 0;
    std::vector<std::string> pressed;
    auto draw = [&] {
        if (Button(ctx, "OK", nullptr, nullptr)) pressed.push_back("OK");
        PushID(ctx, "row");
        if (Button(ctx, "OK", nullptr, nullptr)) pressed.push_back("row/OK");
        PopID(ctx);
        if (SmallButton(ctx, "Small##s")) pressed.push_back("Small");
        Checkbox(ctx, "Check", &check);
        RadioButtonEx(ctx, "Two", &radio, 2);
        Selectable(ctx, "Pick", &selected, nullptr, nullptr, nullptr);
        bool disabled = true;
        BeginDisabled(ctx, &disabled);
        if (Button(ctx, "Off", nullptr, nullptr)) pressed.push_back("Off");
        EndDisabled(ctx);
    };
    window(ctx, "W", draw);
    window(ctx, "W", draw); // a new window shows from its second frame, sized to fit
    // Press in one frame, release in the next: the widget reports the release frame.
    ui.input("W").click("W/OK");
    window(ctx, "W", draw);
    EXPECT_TRUE(pressed.empty());
    window(ctx, "W", draw);
    EXPECT_THAT(pressed, ElementsAre("OK"));
    // A button's value tells whether it reported a press in that frame, so it is "true" for the
    // release frame just drawn.
    EXPECT_EQ(ui.widget("W/OK")->value, "true");
    pressed.clear();
    // With the click on Off these are six clicks of two frames each, so the loop draws 12. "Small"
    // names the label "Small##s" by its visible part, and the path "W/row/OK" picks one of the two
    // buttons labelled OK.
    ui.input("W").click("W/row/OK").click("Small").click("Check").click("Two").click("Pick");
    ui.input("W").click("Off");
    for (int i = 0; i < 12; ++i)
        window(ctx, "W", draw);
    // Off was clicked as well but is drawn inside BeginDisabled, so it reports nothing.
    EXPECT_THAT(pressed, ElementsAre("row/OK", "Small"));
    EXPECT_TRUE(check);
    EXPECT_EQ(radio, 2);
    EXPECT_TRUE(selected);
    EXPECT_EQ(ui.widget("Check")->value, "true");
    EXPECT_EQ(ui.widget("Two")->value, "true");
    // A label that names two widgets, or none, fails the test.
    ui.input("W").click("OK").click("Nothing");
    // Two clicks take four frames. Each failure comes once, as only the first frame of a click
    // names a target.
    for (int i = 0; i < 4; ++i)
        window(ctx, "W", draw);
    EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr("more than one widget matches \"OK\""),
                                            HasSubstr("no widget \"Nothing\"")));
}

TEST_F(StandInTest, HoverAndDoubleClick) {
    Ctx* ctx = CreateContext("Test", nullptr);
    bool hovered = false;
    int doubles = 0;
    auto draw = [&] {
        Text(ctx, "Field");
        // Asks about the item drawn just before, so it has to stand between the two texts; after
        // "Other" it would answer for that one.
        hovered = IsItemHovered(ctx, nullptr);
        if (hovered && IsMouseDoubleClicked(ctx, 0)) ++doubles;
        Text(ctx, "Other");
    };
    window(ctx, "W", draw);
    EXPECT_FALSE(hovered);
    window(ctx, "W", draw); // a new window shows from its second frame, sized to fit
    ui.input("W").hover("Field");
    window(ctx, "W", draw);
    EXPECT_TRUE(hovered);
    ui.input("W").hover("Other");
    window(ctx, "W", draw);
    EXPECT_FALSE(hovered);
    ui.input("W").doubleClick("Field");
    // Four frames: down, up, down, up. The double click is reported once, in the frame of the
    // second press.
    for (int i = 0; i < 4; ++i)
        window(ctx, "W", draw);
    EXPECT_EQ(doubles, 1);
    // 2 + 12 + 2 = 16 frames, as many as the loop draws. The first of these presses follows the
    // earlier double click closely and must not count as another one.
    ui.input("W").click("Field").idle(12).click("Field"); // too slow for a double click
    for (int i = 0; i < 16; ++i)
        window(ctx, "W", draw);
    EXPECT_EQ(doubles, 1);
    // The window's title aims at an empty spot of it.
    bool anywhere = false;
    auto inWindow = [&] {
        draw();
        // draw() counts double clicks on the field, while this notes one anywhere. Together they
        // show that the scripted click was seen but landed beside the text.
        anywhere |= IsMouseDoubleClicked(ctx, 0);
    };
    ui.input("W").doubleClick("W");
    for (int i = 0; i < 4; ++i)
        window(ctx, "W", inWindow);
    EXPECT_TRUE(anywhere);
    EXPECT_EQ(doubles, 1) << "not on the field";
}

TEST_F(StandInTest, KeysPressedHeldAndRepeated) {
    Ctx* ctx = CreateContext("Test", nullptr);
    std::vector<std::string> seen;
    bool noRepeat = false;
    auto draw = [&] {
        std::string f;
        for (auto [name, k] : {std::pair{"Enter", key::Enter},
                               {"1", key::Num0 + 1},
                               {"Keypad1", key::Keypad0 + 1},
                               {"Tab", key::Tab}})
            if (IsKeyPressed(ctx, k, nullptr)) f += std::string(name) + " ";
        // Repeat is an optional argument passed by pointer: null, as in the loop above, leaves it
        // on, and a pointer to false turns it off.
        if (IsKeyPressed(ctx, key::Backspace, &noRepeat)) f += "Backspace ";
        if (IsKeyDown(ctx, key::LeftShift)) f += "shift";
        seen.push_back(f);
    };
    // These three scripts make ten frames. Enter, 1 and 1 take four, as the repeated key gets an
    // empty frame before it. Holding shift, pressing Tab and the release take three. Keypad1 takes
    // one, and the last press two, because it names Keypad1 again.
    ui.input("Test").press(key::Enter).press(key::Num0 + 1).press(key::Num0 + 1);
    ui.input("Test").hold(key::LeftShift).press(key::Tab).release(key::LeftShift);
    ui.input("Test").press(key::Keypad0 + 1).press({key::Enter, key::Keypad0 + 1, key::Tab});
    for (int i = 0; i < 10; ++i)
        window(ctx, "W", draw);
    // A key already counts as up in the frame that releases it, hence the empty seventh entry. The
    // third and the ninth are the gaps put in before a repeated key.
    EXPECT_THAT(seen, ElementsAre("Enter ", "1 ", "", "1 ", "shift", "Tab shift", "", "Keypad1 ",
                                  "", "Enter Keypad1 Tab "));
    // A held key repeats (about 8 frames in) unless repeat is off.
    seen.clear();
    // With the release of Backspace in the next statement this makes 2 + 14 + 2 = 18 frames, which
    // the loop draws to the last, so the queue is empty at the end.
    ui.input("Test").hold(key::Tab).hold(key::Backspace).idle(14).release(key::Tab);
    ui.input("Test").release(key::Backspace);
    for (int i = 0; i < 18; ++i)
        window(ctx, "W", draw);
    int tabs = 0, backspaces = 0;
    for (const std::string& f : seen) {
        tabs += f.find("Tab") != std::string::npos;
        backspaces += f.find("Backspace") != std::string::npos;
    }
    // More than two means the first press and at least two repeats. Backspace was held as long but
    // asked for without repeat, so it is seen once.
    EXPECT_GT(tabs, 2);
    EXPECT_EQ(backspaces, 1);
    EXPECT_EQ(ui.queued("Test"), 0u);
}

TEST_F(StandInTest, TypingEditsTheBufferInPlace) {
    Ctx* ctx = CreateContext("Test", nullptr);
    char name[8] = "ab";
    char other[4] = "";
    int number = 5;
    bool changed = false;
    auto draw = [&] {
        // InputText answers true just for a frame that edits the text, so the answers are gathered
        // over all frames.
        changed |= InputText(ctx, "Name", name, sizeof name, nullptr, nullptr);
        InputText(ctx, "Short", other, sizeof other, nullptr, nullptr);
        InputInt(ctx, "Number", &number, nullptr, nullptr, nullptr);
    };
    window(ctx, "W", draw);
    window(ctx, "W", draw);
    EXPECT_FALSE(changed);
    // Clicked, it takes the keyboard; characters and keys reach it.
    ui.input("W").typeInto("Name", "cd").press(key::Backspace).type("éx");
    for (int i = 0; i < 4; ++i)
        window(ctx, "W", draw);
    EXPECT_TRUE(changed);
    EXPECT_STREQ(name, "abcéx");
    EXPECT_EQ(ui.widget("Name")->value, "abcéx");
    // Never more than the buffer holds, terminator included.
    ui.input("W").typeInto("Short", "123456");
    for (int i = 0; i < 2; ++i)
        window(ctx, "W", draw);
    EXPECT_STREQ(other, "123");
    // Digit keys type their digits; Enter ends the edit.
    ui.input("W").typeInto("Number", "");
    // The empty typeInto merely clicks the field. Backspace removes the 5, and the two digit keys
    // then give 4 and 42. The click takes two frames and the four keys one each; the seventh frame
    // is drawn without input, after Enter has ended the edit.
    ui.input("W").press(key::Backspace).press(key::Num0 + 4).press(key::Keypad0 + 2);
    ui.input("W").press(key::Enter);
    for (int i = 0; i < 7; ++i)
        window(ctx, "W", draw);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(ui.widget("Number")->value, "42");
}

TEST_F(StandInTest, StacksLeftOpenAfterAnActionFailTheTest) {
    Ctx* ctx = CreateContext("Test", nullptr);
    // The hook is a lambda without captures, so the context and the function reach it through
    // statics.
    static Ctx* g_ctx;
    static decltype(PushStyleColor) g_push;
    g_ctx = ctx;
    g_push = PushStyleColor;
    host.commandHooks.push_back([](KbdSectionInfo*, int command, int, int, int, HWND) {
        if (command != 1) return false;
        g_push(g_ctx, 0, 0);
        return true;
    });
    host.runCommand(1);
    // The check reports the open push but neither pops it nor ends the frame, so the same stack is
    // still open when the next step begins.
    EXPECT_THAT(takeFailures(),
                ElementsAre("ReaImGui stacks left open in \"Test\": Missing PopStyleColor()"));
    // The tick ends the frame, and the stack still open becomes an error, which destroys the
    // context. No errors are passed to host.fail() from here on, so anything in host.failures
    // could come only from the balance check.
    ui.failOnError = false;
    host.tick();
    EXPECT_EQ(lastError(), "frame of \"Test\" ended with Missing PopStyleColor()");
    EXPECT_FALSE(ValidatePtr(ctx, "ImGui_Context*"));
    EXPECT_TRUE(host.failures.empty()) << "the frame's end reports the error, not the check";
}

TEST_F(StandInTest, TheCallLogAndTheDrawData) {
    Ctx* ctx = CreateContext("Test", nullptr);
    const int text = enumValue("Col_Text");
    int count = 1;
    auto draw = [&] {
        // The constant is above the range of int, which the function takes, so it is cast. The
        // bits stay the same, and the log prints them as F5F5F5FF.
        PushStyleColor(ctx, text, static_cast<int>(0xF5F5F5FFu));
        Text(ctx, "x");
        PopStyleColor(ctx, &count);
    };
    window(ctx, "W", draw);
    EXPECT_EQ(ui.drawData("W")->TotalVtxCount, 0) << "a new window shows from its second frame";
    // Drops the calls of the first frame, so that the log holds a single pass of draw().
    ui.calls.clear();
    window(ctx, "W", draw);
    std::vector<std::string> logged;
    for (const sim::Call& c : ui.calls)
        logged.push_back(c.name + "(" + c.args + ")");
    // The log leaves out the context, puts strings in quotes and writes null for a pointer that
    // was not given. For one that was, it shows the value behind it, as the 1 of PopStyleColor.
    EXPECT_THAT(logged, ElementsAre("Begin(\"W\", null, null)", "PushStyleColor(0, F5F5F5FF)",
                                    "Text(\"x\")", "PopStyleColor(1)", "End()"));
    const ImDrawData* d = ui.drawData("W");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Valid);
    EXPECT_GT(d->TotalVtxCount, 0);
    // The context's label and its window's title lead to the same context, so the very same
    // pointer is expected.
    EXPECT_EQ(ui.drawData("Test"), d);
    ASSERT_GT(d->CmdListsCount, 0);
    ASSERT_GT(d->CmdLists[0]->CmdBuffer.Size, 0);
    EXPECT_EQ(d->CmdLists[0]->CmdBuffer[0].TextureId, &sim::imgui::fontAtlas());
    EXPECT_EQ(ui.drawData("Nowhere"), nullptr);
    // The picture of that frame: a PNG of the display's size.
    sim::ScratchDir dir;
    ASSERT_TRUE(ui.writePng("W", dir.path("w.png")));
    std::ifstream png(dir.path("w.png"), std::ios::binary);
    // Enough for the start of a PNG: 8 bytes of signature, 4 of chunk length and 4 of chunk name,
    // then the width at 16 and the height at 20. The letters PNG are bytes 1 to 3 of the
    // signature.
    char head[24] = {};
    png.read(head, sizeof head);
    EXPECT_EQ(std::string(head + 1, 3), "PNG");
    auto be32 = [&](int at) {
        // Read as unsigned, since a plain char may be negative and would spoil the bits above it.
        // PNG stores the high byte first: 1280 is 0, 0, 5, 0 and gives 5 << 8, and 800 is 0, 0, 3,
        // 32 and gives 768 + 32.
        const auto* u = reinterpret_cast<const unsigned char*>(head + at);
        return u[0] << 24 | u[1] << 16 | u[2] << 8 | u[3];
    };
    EXPECT_EQ(be32(16), 1280);
    EXPECT_EQ(be32(20), 800);
    EXPECT_FALSE(ui.writePng("Nowhere", dir.path("x.png")));
}

TEST_F(StandInTest, AnAttachedFontDrawsAtThePushedSize) {
    Ctx* ctx = CreateContext("Test", nullptr);
    Font* font = CreateFont("sans-serif", nullptr);
    Attach(ctx, font);
    host.tick();
    EXPECT_EQ(ui.framesEnded, 0) << "Attach begins no frame";
    auto height = [&](const char* label) {
        const Widget* w = ui.widget(label);
        // A label that was not drawn gives -1, which fails the comparisons with real sizes instead
        // of reading through null.
        return w ? w->y1 - w->y0 : -1.0f;
    };
    // Smaller and then larger again, so a size left over from an earlier round cannot pass for the
    // new one.
    for (double size : {48.0, 20.0, 64.0}) {
        SCOPED_TRACE(size);
        window(ctx, "W", [&] {
            Text(ctx, "plain");
            PushFont(ctx, font, size);
            Text(ctx, "big");
            PushFont(ctx, nullptr, 0.0); // the font and size in use
            Text(ctx, "same");
            PopFont(ctx);
            PopFont(ctx);
            Text(ctx, "after");
        });
        // 13 is the size of Dear ImGui's default font. Finding it both before the pushes and after
        // the pops shows that the two PopFont calls undo both pushes.
        EXPECT_EQ(height("plain"), 13.0f);
        EXPECT_NEAR(height("big"), size, 1.0);
        EXPECT_EQ(height("same"), height("big"));
        EXPECT_EQ(height("after"), 13.0f);
    }
}

TEST_F(StandInTest, LayoutCallsReachDearImGui) {
    Ctx* ctx = CreateContext("Test", nullptr);
    int appearing = enumValue("Cond_Appearing");
    double x = 0, y = 0, gap = 30;
    double atX = 0, cursorX = 0, belowY = 0, aboveY = 0;
    auto draw = [&] {
        // Given in each frame, but with this condition it acts in the one in which the window
        // appears.
        SetNextWindowSize(ctx, 420, 120, &appearing);
        SetNextWindowFocus(ctx);
        if (!Begin(ctx, "W", nullptr, nullptr)) return;
        GetContentRegionAvail(ctx, &x, &y);
        SetCursorPosX(ctx, 50);
        cursorX = GetCursorPosX(ctx);
        Text(ctx, "a");
        SameLine(ctx, nullptr, &gap);
        // Cursor positions count from the window's left edge and widget rectangles from the
        // screen's. The check on atX therefore takes the window's x0 off the right edge of "a"
        // before it adds the gap of 30.
        atX = GetCursorPosX(ctx);
        Text(ctx, "b");
        aboveY = GetCursorPosY(ctx);
        // The dummy is 40 high, so the cursor must come out at least that much lower; the spacing
        // between items may add to it, hence the check with EXPECT_GE.
        Dummy(ctx, 10, 40);
        belowY = GetCursorPosY(ctx);
        SetCursorPosY(ctx, 90);
        Spacing(ctx);
        Separator(ctx);
        PushItemWidth(ctx, 100);
        BeginGroup(ctx);
        Text(ctx, "grouped");
        EndGroup(ctx);
        PopItemWidth(ctx);
        End(ctx);
    };
    cycle(draw);
    cycle(draw);
    // A copy, because drawn() returns its list by value, and a pointer into that list would not
    // outlast the statement.
    const Widget win = ui.drawn("W").at(0);
    const Widget* w = &win;
    EXPECT_EQ(w->x1 - w->x0, 420);
    EXPECT_EQ(w->y1 - w->y0, 120);
    // What is left of 420 by 120 after the padding and, for the height, the title bar. The bounds
    // are loose so that they do not depend on the exact numbers of the style.
    EXPECT_GT(x, 300);
    EXPECT_GT(y, 50);
    EXPECT_EQ(cursorX, 50);
    const Widget* a = ui.widget("a");
    EXPECT_EQ(atX, a->x1 - w->x0 + gap);
    EXPECT_EQ(ui.widget("b")->y0, a->y0);
    EXPECT_GE(belowY, aboveY + 40);
}

// Mistakes ReaImGui would let pass or cannot be reproduced here: the test fails, the context
// lives on.
TEST_F(StandInTest, FaultsOfTheCallerFailTheTest) {
    const double nan = std::nan("");
    int two = 2;
    int callbackFlag = 1 << 8;
    char buf[8] = "";
    struct Case {
        const char* what;
        std::function<void(Ctx*)> calls;
        const char* failure;
    };
    // Each case ends in host.fail() and not in error(), so the context survives. The two byte
    // strings are refused for want of the bytes that should follow: in UTF-8, E9 opens a character
    // of three bytes and C3 one of two.
    const Case cases[] = {
        {"a size not finite", [&](Ctx* c) { SetNextWindowSize(c, nan, 10, nullptr); },
         "SetNextWindowSize given a non-finite number"},
        {"a dummy not finite", [&](Ctx* c) { Dummy(c, 1, INFINITY); },
         "Dummy given a non-finite number"},
        {"a cursor not finite", [&](Ctx* c) { SetCursorPosY(c, nan); },
         "SetCursorPosY given a non-finite number"},
        {"text that is not UTF-8", [&](Ctx* c) { Text(c, "caf\xe9"); },
         "Text given text that is not UTF-8"},
        {"a label cut inside a character", [&](Ctx* c) { Button(c, "\xc3", nullptr, nullptr); },
         "Button given text that is not UTF-8"},
        {"an InputText callback",
         [&](Ctx* c) { InputText(c, "in", buf, sizeof buf, nullptr, static_cast<void*>(buf)); },
         "does not reproduce InputText callbacks"},
        {"an InputText callback flag",
         [&](Ctx* c) { InputText(c, "in", buf, sizeof buf, &callbackFlag, nullptr); },
         "does not reproduce InputText callbacks"},
        {"child flags beyond a border",
         [&](Ctx* c) {
             // The refused BeginChild opens nothing, so the End after it closes the window. Had a
             // child been opened, this End would be an error, with a second failure and a
             // destroyed context.
             Begin(c, "W", nullptr, nullptr);
             BeginChild(c, "child", nullptr, nullptr, &two, nullptr);
             End(c);
         },
         "does not reproduce child flags"},
        {"an item width left at End",
         [&](Ctx* c) {
             // Unlike a colour or an ID left open at End, this fails the test without being a
             // ReaImGui error, so the context is kept.
             Begin(c, "W", nullptr, nullptr);
             PushItemWidth(c, 10);
             End(c);
         },
         "PushItemWidth left without PopItemWidth in \"W\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Ctx* ctx = CreateContext(k.what, nullptr);
        // failOnError is left on, so a ReaImGui error would add its own entry to the failures and
        // break the match with a single element.
        cycle([&] { k.calls(ctx); });
        EXPECT_THAT(takeFailures(), ElementsAre(HasSubstr(k.failure)));
        EXPECT_TRUE(ValidatePtr(ctx, "ImGui_Context*"));
        EXPECT_TRUE(ui.errors.empty());
    }
    // Valid UTF-8 passes, whatever its length.
    Ctx* ctx = CreateContext("Text", nullptr);
    // Covers characters of one, two, three and four bytes: the ASCII letters, é, the arrow and the
    // clef.
    window(ctx, "W", [&] { Text(ctx, "é → 𝄞 ok"); });
    EXPECT_TRUE(host.failures.empty());
}

// The stand-in's own checks keep every call valid; should Dear ImGui still assert, the test
// fails, the context is given up, and the process goes on.
TEST_F(StandInTest, AnAssertionInsideDearImGuiFailsTheTest) {
    Ctx* ctx = CreateContext("Test", nullptr);
    Ctx* other = CreateContext("Other", nullptr);
    cycle([&] {
        // The order matters: other is called last and so is Dear ImGui's current context when the
        // push below comes. The missing pop shows when the frame of other is ended, so other is
        // the one given up and ctx is kept.
        Text(ctx, "x");
        Text(other, "y");
        // Behind the stand-in's back, straight into Dear ImGui's current context.
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    });
    const std::vector<std::string> failures = takeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("Dear ImGui assertion in"));
    EXPECT_THAT(failures[0], HasSubstr("PushStyleColor/PopStyleColor Mismatch"));
    EXPECT_TRUE(ValidatePtr(ctx, "ImGui_Context*"));
    EXPECT_FALSE(ValidatePtr(other, "ImGui_Context*"));
    // Draws again after the failure, to show that giving up one context leaves the other in
    // working order. The two entries are the window and its text.
    window(ctx, "W", [&] { Text(ctx, "still drawing"); });
    EXPECT_EQ(ui.drawn("W").size(), 2u);
    // The headers' inline code reaches the same handler; outside any stand-in call it can
    // only end the process, saying why.
    ImVector<int> empty;
    // EXPECT_DEATH runs the statement in a child process, so the test itself goes on, and matches
    // the pattern against what the child wrote to stderr.
    EXPECT_DEATH((void)empty.back(), "Dear ImGui assertion in .*back.*: Size > 0");
}

} // namespace
