// The ReaImGui binding, the window theme and the tool-window frame, linked into this
// executable and started the way the host starts the plug-in, against the simulated host's
// ReaImGui. The windows here are small ones of the test's own; the stand-in fails the test on
// any ReaImGui error, so every frame below is also checked for balance.
#include "case_name.hpp"
#include "imgui/frame.hpp"
#include "imgui/standin.hpp"
#include "imgui/theme.hpp"
#include "imgui_names.hpp"
#include "sim_test.hpp"

#include <algorithm>
#include <cstdlib>
#include <gmock/gmock.h>
#include <stdexcept>

// Starts the binding, theme and window frame through the plug-in's entry point inside this
// executable, so the tests can read and replace the function pointers in imgui directly. Two
// global windows share the steps below, which count into g_seen and take their orders from it.
// ImGuiFrame wraps the host's plugin_getapi before loading, which fills g_asked with the names
// requested. Windows then binds and puts recorders over the style and window calls, logging to
// g_style and passing each call on. That order matters: the host is wrapped before load(), and the
// recorders go in after bind().
extern "C" int ReaperPluginEntry(HINSTANCE, reaper_plugin_info_t* rec);

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

namespace key = sim::imgui::key;
using imgui_names::kEnums;
using imgui_names::kFunctions;

// The table entry of each function name and enum name, to read back what the binding stored.
void* entryOf(const std::string& name) {
// Each line of functions.def becomes one comparison, so for Begin it reads: if the name is
// "Begin", return the pointer now in imgui::Begin. The pointer is read at the time of the call,
// which shows what a bind stored or a test swapped in. An unknown name adds a failure as well as
// returning null, so a misspelt name cannot pass a check for null.
#define X(n, ret, params)                                                                          \
    if (name == #n) return reinterpret_cast<void*>(imgui::n);
#include "imgui/functions.def"
#undef X
    ADD_FAILURE() << "no table entry " << name;
    return nullptr;
}
// Gives the stored value rather than a pointer. An enum that ReaImGui lacks reads 0, so an unknown
// name returns -1 and fails the test to stay apart from that case.
int enumOf(const std::string& name) {
#define X(n)                                                                                       \
    if (name == #n) return imgui::n;
#include "imgui/enums.def"
#undef X
    ADD_FAILURE() << "no enum entry " << name;
    return -1;
}

// Between the plug-in and the host's ReaImGui: records every name the binding asks for.
std::vector<std::string> g_asked;
// The host's own plugin_getapi, saved by SetUp; the wrapper below calls it without a check.
void* (*g_hostGetapi)(const char*) = nullptr;
// Set when the wrapper first hands out ImGui__getapi, so tests may call it only after a bind that
// got that far. Calls made straight through it are not added to g_asked.
imgui::fn::GetApi g_realGetapi = nullptr;
void* recordingGetapi(const char* version, const char* name) noexcept {
    g_asked.push_back(std::string(version) + " " + name);
    return g_realGetapi(version, name);
}
// Only a successful answer for ImGui__getapi is replaced by the recorder. A null goes through as
// it is, so a missing ReaImGui still looks missing to the binding. The request itself reaches the
// host's function either way and so still appears in the host's call log.
void* recordingPluginGetapi(const char* name) {
    void* p = g_hostGetapi(name);
    if (p && std::string(name) == "ImGui__getapi") {
        g_realGetapi = reinterpret_cast<imgui::fn::GetApi>(p);
        return reinterpret_cast<void*>(&recordingGetapi);
    }
    return p;
}

// What the frame hands to each window's own steps.
struct Seen {
    int prepares = 0, bodies = 0;
    std::vector<imgui::Closed> closes;
    // The defaults describe a window that opens, stays open and throws nothing. SetUp assigns a
    // fresh Seen, so a switch set by one test does not carry over to the next.
    bool prepareResult = true;
    bool closeFromBody = false;
    bool throwInBody = false;
    bool throwInClose = false;
};
Seen g_seen;

// Counts before it answers, so a refused start still shows up as one preparation.
bool prepare(imgui::Window&) {
    ++g_seen.prepares;
    return g_seen.prepareResult;
}
// Draws the same text and button whatever the switches say, so the list of calls in a frame stays
// the same. Clearing *open is how a body asks to be closed. The throw comes last, when the window
// has been begun and drawn into, which leaves the frame with an End and the theme pops still to
// do.
void body(imgui::Window& w, bool* open) {
    ++g_seen.bodies;
    imgui::Text(w.ctx, "inside");
    if (imgui::Button(w.ctx, "Done", nullptr, nullptr)) *open = false;
    if (g_seen.closeFromBody) *open = false;
    if (g_seen.throwInBody) throw std::runtime_error("body");
}
void close(imgui::Window&, imgui::Closed why) {
    // Recorded before the throw, so a test can check the reason even when this step fails. The
    // type thrown is bad_alloc because the host console words it differently from the
    // runtime_error of body().
    g_seen.closes.push_back(why);
    if (g_seen.throwInClose) throw std::bad_alloc();
}

// Declared ahead because each window stores the address of its loop while the loop names the
// window. The same address identifies the window's timer in timerCount().
void plainLoop();
void fontLoop();
imgui::Window g_plain{.contextLabel = "Plain Tool",
                      .title = "Plain Tool Window",
                      .width = 680,
                      .height = 480,
                      .noCollapse = false,
                      .prepare = &prepare,
                      .body = &body,
                      .close = &close,
                      .loop = &plainLoop};
// Names no prepare or close step, so opening and closing this window also covers a frame that has
// neither to call.
imgui::Window g_font{.contextLabel = "Font Tool",
                     .title = "Font Tool Window",
                     .width = 420,
                     .height = 120,
                     .withFont = true,
                     .focusEveryFrame = true,
                     .body = &body,
                     .loop = &fontLoop};
void plainLoop() {
    imgui::frame(g_plain);
}
void fontLoop() {
    imgui::frame(g_font);
}

// Turns a logged argument such as "ImGui__getapi" with its quotes into the bare name. The size
// check matters for a lone quote, which is both first and last character: without it, size - 2
// would wrap and the quote would be lost.
std::string unquoted(const std::string& arg) {
    return arg.size() >= 2 && arg.front() == '"' && arg.back() == '"'
               ? arg.substr(1, arg.size() - 2)
               : arg;
}

class ImGuiFrame : public sim::SimTest {
  protected:
    // Bound while the fixture is constructed, which works because the base class with host is
    // constructed first.
    sim::imgui::StandIn& standin = sim::imgui::of(host);

    void SetUp() override {
        unsetenv("USER");
        g_asked.clear();
        g_seen = Seen{};
        // Must be read before the next line overwrites the same table entry; in the other order
        // the wrapper would call itself without end.
        g_hostGetapi = reinterpret_cast<void* (*)(const char*)>(host.impls.at("plugin_getapi"));
        host.impls["plugin_getapi"] = reinterpret_cast<void*>(&recordingPluginGetapi);
    }
    // Starts the plug-in as the host does: the binding waits for the first timer call.
    void load() {
        reaper_plugin_info_t rec = host.infoRecord();
        ASSERT_EQ(ReaperPluginEntry(nullptr, &rec), 1);
    }
    // The assertions in load() and here leave only the function they stand in. A caller that goes
    // on to use the bound pointers has to look at HasFatalFailure() itself, as Windows::SetUp
    // does.
    void bind() {
        load();
        host.tick();
        ASSERT_TRUE(imgui::ready);
    }
    // The plug-in's ReaImGui calls from this point on.
    size_t mark() const {
        return standin.calls.size();
    }
    std::vector<std::string> namesSince(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < standin.calls.size(); ++i)
            out.push_back(standin.calls[i].name);
        return out;
    }
    int countSince(size_t from, const std::string& name) const {
        const auto names = namesSince(from);
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    std::vector<std::string> pluginGetapiNames() const {
        std::vector<std::string> out;
        for (const auto& c : host.calls)
            if (c.name == "plugin_getapi") out.push_back(unquoted(c.args));
        return out;
    }
};

// ---- the binding

TEST_F(ImGuiFrame, BindsOnTheFirstTimerCallEverythingInOrderAndNeverAgain) {
    // Uses load() rather than bind() so that the state between start-up and the first tick can be
    // checked.
    load();
    EXPECT_FALSE(imgui::ready);
    EXPECT_THAT(g_asked, IsEmpty());
    EXPECT_EQ(host.timerCount(&imgui::deferredInit), 1);

    host.tick();
    EXPECT_TRUE(imgui::ready);
    EXPECT_EQ(host.timerCount(&imgui::deferredInit), 0);
    std::vector<std::string> want;
    for (const char* n : kFunctions)
        want.push_back(std::string("0.10 ") + n);
    for (const char* n : kEnums)
        want.push_back(std::string("0.10 ") + n);
    // Order and count both matter here: all functions, then all enums, each asked for once with
    // the version in front. A name requested twice would fail as surely as one left out.
    EXPECT_THAT(g_asked, ElementsAreArray(want));
    EXPECT_THAT(pluginGetapiNames(), ElementsAre("ImGui__getapi", "ImGui__geterr"));

    // Every entry is what ReaImGui gave for its own name.
    for (const char* n : kFunctions)
        EXPECT_EQ(entryOf(n), g_realGetapi("0.10", n)) << n;
    // The enum table holds values, so each accessor is fetched again and called for comparison.
    // Going through g_realGetapi keeps these lookups out of g_asked, whose size is checked once
    // more at the end.
    for (const char* n : kEnums) {
        auto get = reinterpret_cast<imgui::fn::EnumAccessor>(g_realGetapi("0.10", n));
        // Stops the test before a null accessor is called on the next line.
        ASSERT_NE(get, nullptr) << n;
        EXPECT_EQ(enumOf(n), get()) << n;
    }
    // ... and so the keys the windows read are the stand-in's own codes.
    const std::pair<int, int> keys[] = {{imgui::Key_Enter, key::Enter},
                                        {imgui::Key_KeypadEnter, key::KeypadEnter},
                                        {imgui::Key_Escape, key::Escape},
                                        {imgui::Key_Tab, key::Tab},
                                        {imgui::Key_LeftArrow, key::LeftArrow},
                                        {imgui::Key_RightArrow, key::RightArrow},
                                        {imgui::Key_Backspace, key::Backspace},
                                        {imgui::Key_LeftShift, key::LeftShift},
                                        {imgui::Key_0, key::Num0},
                                        {imgui::Key_9, key::Num0 + 9},
                                        {imgui::Key_Keypad0, key::Keypad0},
                                        {imgui::Key_Keypad9, key::Keypad0 + 9}};
    for (const auto& [bound, code] : keys)
        EXPECT_EQ(bound, code);
    EXPECT_NE(imgui::getapi, nullptr);
    EXPECT_NE(imgui::geterr, nullptr);

    host.tick(3);
    EXPECT_EQ(g_asked.size(), want.size()); // never retried
    EXPECT_EQ(pluginGetapiNames().size(), 2u);
}

// ReaImGui missing, or one of its two entry points: nothing is fetched, the flag stays down
// and a window's start action only shows the box.
struct MissingCase {
    std::string name;
    bool installed;
    std::string withheld;
    std::vector<std::string> asked; // of the host's plugin_getapi
};

class MissingReaImGui : public ImGuiFrame, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingReaImGui, StaysUnboundAndWindowsShowTheBox) {
    const MissingCase& c = GetParam();
    standin.installed = c.installed;
    if (!c.withheld.empty()) standin.withheld.insert(c.withheld);
    load();
    host.tick();
    EXPECT_FALSE(imgui::ready);
    EXPECT_THAT(pluginGetapiNames(), ElementsAreArray(c.asked));
    EXPECT_THAT(g_asked, IsEmpty());
    for (const char* n : kFunctions)
        EXPECT_EQ(entryOf(n), nullptr) << n;
    EXPECT_EQ(host.timerCount(&imgui::deferredInit), 0);

    // Taken after the tick, so what the binding did is left out and the empty list below speaks
    // for start() alone.
    const size_t from = mark();
    imgui::start(g_plain);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text,
              "ReaImGui is required but not installed.\n\nInstall it via ReaPack:\nExtensions > "
              "ReaPack > Browse Packages > search 'ReaImGui'");
    EXPECT_EQ(host.messageBoxes[0].title, "Vostrel");
    EXPECT_EQ(host.messageBoxes[0].type, 0);
    // The box comes before the window's own preparation, so a refused start leaves nothing to
    // undo: no prepare, no context and no timer.
    EXPECT_EQ(g_seen.prepares, 0);
    EXPECT_EQ(g_plain.ctx, nullptr);
    EXPECT_EQ(host.timerCount(&plainLoop), 0);
    EXPECT_THAT(namesSince(from), IsEmpty());
}

// The second entry point is asked for only once the first was found, so NoGeterr is the one row
// that lists two names.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingReaImGui,
    ::testing::Values(MissingCase{"NotInstalled", false, "", {"ImGui__getapi"}},
                      MissingCase{"NoGetapi", true, "ImGui__getapi", {"ImGui__getapi"}},
                      MissingCase{
                          "NoGeterr", true, "ImGui__geterr", {"ImGui__getapi", "ImGui__geterr"}}),
    cases::ByName());

// A ReaImGui without one of the functions: the rest is fetched, but nothing may call through
// the missing one mid-frame, so it does not count as ready.
struct PartCase {
    std::string name; // the one withheld
};

class MissingFunction : public ImGuiFrame, public ::testing::WithParamInterface<PartCase> {};

TEST_P(MissingFunction, LeavesItNullAndTheBindingNotReady) {
    standin.withheld.insert(GetParam().name);
    load();
    host.tick();
    EXPECT_FALSE(imgui::ready);
    // 49 functions and 57 enums make 106 requests, the same number as when nothing is missing, so
    // a null answer does not cut the walk short. The two numbers have to follow the tables when a
    // name is added or removed.
    EXPECT_EQ(g_asked.size(), 49u + 57u); // still every name
    // Compares two conditions, so it checks both directions: the withheld entry is null, and each
    // other entry is not.
    for (const char* n : kFunctions)
        EXPECT_EQ(entryOf(n) == nullptr, GetParam().name == n) << n;
    EXPECT_EQ(imgui::Key_Enter, key::Enter);

    const size_t from = mark();
    imgui::start(g_plain);
    EXPECT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.timerCount(&plainLoop), 0);
    EXPECT_THAT(namesSince(from), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingFunction,
                         ::testing::Values(PartCase{"CreateContext"}, PartCase{"ValidatePtr"},
                                           PartCase{"End"}, PartCase{"PopStyleVar"},
                                           PartCase{"PopItemFlag"}),
                         cases::ByName());

// An enum ReaImGui lacks reads 0; the others and the flag are untouched.
class MissingEnum : public ImGuiFrame, public ::testing::WithParamInterface<PartCase> {};

TEST_P(MissingEnum, ReadsZeroAndTheRestAsGiven) {
    standin.withheld.insert(GetParam().name);
    load();
    host.tick();
    EXPECT_TRUE(imgui::ready);
    int nonZero = 0;
    for (const char* n : kEnums) {
        // The withheld name is dealt with first, because the lookup below would find no accessor
        // and the assertion would end the test.
        if (GetParam().name == n) {
            EXPECT_EQ(enumOf(n), 0) << n;
            continue;
        }
        auto get = reinterpret_cast<imgui::fn::EnumAccessor>(g_realGetapi("0.10", n));
        ASSERT_NE(get, nullptr) << n;
        EXPECT_EQ(enumOf(n), get()) << n;
        // Equality alone would also hold if both sides were 0. Of the 57 enums one is withheld and
        // 56 are counted here, and more than 40 must be non-zero, which leaves room for those
        // whose proper value is 0.
        nonZero += enumOf(n) != 0;
    }
    EXPECT_GT(nonZero, 40); // the values really were fetched, not left at 0
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingEnum,
                         ::testing::Values(PartCase{"Col_WindowBg"}, PartCase{"Key_Enter"},
                                           PartCase{"ItemFlags_NoNav"}),
                         cases::ByName());

// The binding's copy of the host's plugin_getapi missing: nothing is asked for.
TEST_F(ImGuiFrame, NoPluginGetapiBindsNothing) {
    load();
    // Cleared between start-up and the tick, since the deferred step is what uses the pointer.
    // That step must still take its timer off although it has nothing to bind with.
    imgui::plugin_getapi = nullptr;
    host.tick();
    EXPECT_FALSE(imgui::ready);
    EXPECT_EQ(host.timerCount(&imgui::deferredInit), 0);
    EXPECT_THAT(pluginGetapiNames(), IsEmpty());
}

// ---- the theme and the frame

// Records the style and window calls the plug-in makes, then hands each on to ReaImGui.
std::vector<std::string> g_style;
// The pointers the recorders pass their calls on to, filled by Windows::SetUp. The recorders use
// them unchecked, so they must be set before a recorder is called.
imgui::fn::PushStyleColor g_pushColour;
imgui::fn::PushStyleVar g_pushVar;
imgui::fn::PopStyleColor g_popColour;
imgui::fn::PopStyleVar g_popVar;
imgui::fn::Begin g_begin;
imgui::fn::SetNextWindowSize g_size;
imgui::fn::PushFont g_pushFont;

// Builds one log line; text("var %d %g", 3, 8.0) gives "var 3 8". The arguments go straight to
// snprintf, so their types must fit the format and a std::string cannot be passed. Lines longer
// than 127 characters are cut.
std::string text(const char* fmt, auto... args) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}
void recPushColour(imgui::Context* c, int idx, int rgba) noexcept {
    // A colour such as 0xF5F5F5FF is negative as an int. The cast gives %X the unsigned type it
    // expects and keeps all eight digits.
    g_style.push_back(text("colour %d %08X", idx, static_cast<unsigned>(rgba)));
    g_pushColour(c, idx, rgba);
}
void recPushVar(imgui::Context* c, int idx, double a, double* b) noexcept {
    // The second value is optional: a rounding is logged as "var 3 8", a padding as "var 3 16 14".
    // A null pointer must not be read, hence the two formats.
    g_style.push_back(b ? text("var %d %g %g", idx, a, *b) : text("var %d %g", idx, a));
    g_pushVar(c, idx, a, b);
}
void recPopColour(imgui::Context* c, int* n) noexcept {
    // A null count is logged without a number, so a pop that leaves its count out cannot pass for
    // "pop colours 15".
    g_style.push_back(n ? text("pop colours %d", *n) : "pop colours");
    g_popColour(c, n);
}
void recPopVar(imgui::Context* c, int* n) noexcept {
    g_style.push_back(n ? text("pop vars %d", *n) : "pop vars");
    g_popVar(c, n);
}
bool recBegin(imgui::Context* c, const char* title, bool* open, int* flags) noexcept {
    // Logged before the call is passed on, because Begin may change *open. A null pointer shows as
    // -1, which keeps "not given" apart from 0.
    g_style.push_back(
        text("begin %s open %d flags %d", title, open ? int(*open) : -1, flags ? *flags : -1));
    return g_begin(c, title, open, flags);
}
void recSize(imgui::Context* c, double w, double h, int* cond) noexcept {
    g_style.push_back(text("size %g x %g cond %d", w, h, cond ? *cond : -1));
    g_size(c, w, h, cond);
}

void recPushFont(imgui::Context* c, imgui::Font* f, double size) noexcept {
    // Fonts have no printable name, so the log only says whether this is the one g_font holds at
    // that moment.
    g_style.push_back(text("font %s %g", f == g_font.font ? "own" : "other", size));
    g_pushFont(c, f, size);
}

// The g_style lines one full theme push must leave: 15 colours, then 5 variables, in the order of
// the pushes. Theme cuts this list short by count, so the colours have to stay in front. The
// indices come from enumOf(), so this gives useful lines only after binding.
std::vector<std::string> themePushes() {
    const std::pair<const char*, unsigned> colours[] = {
        {"Col_WindowBg", 0x1E1E1EFF},      {"Col_TitleBg", 0x161616FF},
        {"Col_TitleBgActive", 0x222222FF}, {"Col_Border", 0x4040406A},
        {"Col_Text", 0xF5F5F5FF},          {"Col_TextDisabled", 0x606060FF},
        {"Col_FrameBg", 0x383838FF},       {"Col_FrameBgHovered", 0x484848FF},
        {"Col_FrameBgActive", 0x555555FF}, {"Col_CheckMark", 0x6BB8B8FF},
        {"Col_Button", 0x3C3C3CFF},        {"Col_ButtonHovered", 0x4E4E4EFF},
        {"Col_ButtonActive", 0x5BA3A3FF},  {"Col_Separator", 0x44444480},
        {"Col_NavCursor", 0x00000000}};
    std::vector<std::string> out;
    for (const auto& [name, rgba] : colours)
        out.push_back(text("colour %d %08X", enumOf(name), rgba));
    out.push_back(text("var %d 8", enumOf("StyleVar_WindowRounding")));
    out.push_back(text("var %d 4", enumOf("StyleVar_FrameRounding")));
    out.push_back(text("var %d 16 14", enumOf("StyleVar_WindowPadding")));
    out.push_back(text("var %d 8 5", enumOf("StyleVar_FramePadding")));
    out.push_back(text("var %d 10 7", enumOf("StyleVar_ItemSpacing")));
    return out;
}

class Windows : public ImGuiFrame {
  protected:
    void SetUp() override {
        ImGuiFrame::SetUp();
        g_style.clear();
        // The window is a global and WindowFlagsReachBegin leaves both flags set, so they are put
        // back here for whichever test comes next.
        g_plain.noCollapse = g_plain.noResize = false;
        bind();
        // A failed bind() only returned from bind(). Going on would save pointers that were
        // perhaps never fetched and put recorders in front of them.
        if (HasFatalFailure()) return;
        // Each exchange saves the bound pointer and puts the recorder in its place. It has to
        // follow bind(), so that what is saved is ReaImGui's own function: a recorder saved here
        // would call itself.
        g_pushColour = std::exchange(imgui::PushStyleColor, &recPushColour);
        g_pushVar = std::exchange(imgui::PushStyleVar, &recPushVar);
        g_popColour = std::exchange(imgui::PopStyleColor, &recPopColour);
        g_popVar = std::exchange(imgui::PopStyleVar, &recPopVar);
        g_begin = std::exchange(imgui::Begin, &recBegin);
        g_size = std::exchange(imgui::SetNextWindowSize, &recSize);
        g_pushFont = std::exchange(imgui::PushFont, &recPushFont);
    }
    // What one timer cycle did: the ReaImGui calls by name, the recorded style calls.
    std::vector<std::string> tickNames() {
        // Both logs start afresh at this point, so the names returned and g_style describe the
        // same single tick.
        const size_t from = mark();
        g_style.clear();
        host.tick();
        return namesSince(from);
    }
    sim::imgui::Input input() {
        return standin.input(g_plain.contextLabel);
    }
    // Checks that the frame has let go of everything it held: the context, the font and the timer.
    // The loop is passed in because it is what timerCount() looks for.
    void expectClosed(const imgui::Window& w, TimerFn loop) {
        EXPECT_EQ(w.ctx, nullptr);
        EXPECT_EQ(w.font, nullptr);
        EXPECT_EQ(host.timerCount(loop), 0);
    }
};

std::vector<std::string> repeat(const char* name, int n) {
    return std::vector<std::string>(n, name);
}
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(Windows, OneFrameIsThemedSizedAndBalanced) {
    imgui::start(g_plain);
    ASSERT_NE(g_plain.ctx, nullptr);
    EXPECT_NE(standin.find("Plain Tool"), nullptr);
    EXPECT_EQ(host.timerCount(&plainLoop), 1);

    // 28 calls in all: one check of the context, 20 pushes, then the size, the window with its two
    // body items and its End, and two pops. The pops each take a whole group and run in reverse,
    // variables before colours.
    const auto names = tickNames();
    EXPECT_THAT(names, ElementsAreArray(join({{"ValidatePtr"},
                                              repeat("PushStyleColor", 15),
                                              repeat("PushStyleVar", 5),
                                              {"SetNextWindowSize", "Begin", "Text", "Button",
                                               "End", "PopStyleVar", "PopStyleColor"}})));
    auto want = themePushes();
    want.push_back(text("size 680 x 480 cond %d", imgui::Cond_Appearing));
    want.push_back("begin Plain Tool Window open 1 flags 0");
    want.push_back("pop vars 5");
    want.push_back("pop colours 15");
    EXPECT_THAT(g_style, ElementsAreArray(want));
    EXPECT_EQ(g_seen.bodies, 1);
    ASSERT_NE(standin.widget("Done", g_plain.title), nullptr);

    // A window that keeps the keyboard sets its size and focus before the theme, and draws
    // its body in its own font at 48.
    input().close(g_plain.title);
    host.tick(2);
    expectClosed(g_plain, &plainLoop);
    imgui::start(g_font);
    // Searches the whole log from 0. g_plain asks for no font, so these two calls can only come
    // from starting g_font.
    EXPECT_THAT(namesSince(0), ::testing::IsSupersetOf({"CreateFont", "Attach"}));
    ASSERT_NE(g_font.font, nullptr);
    EXPECT_THAT(tickNames(),
                ElementsAreArray(join({{"ValidatePtr", "SetNextWindowSize", "SetNextWindowFocus"},
                                       repeat("PushStyleColor", 15),
                                       repeat("PushStyleVar", 5),
                                       {"Begin", "PushFont", "Text", "Button", "PopFont", "End",
                                        "PopStyleVar", "PopStyleColor"}})));
    EXPECT_THAT(g_style,
                ::testing::Contains(text("size 420 x 120 cond %d", imgui::Cond_Appearing)));
    EXPECT_THAT(g_style, ::testing::Contains("font own 48"));
    standin.input(g_font.contextLabel).close(g_font.title);
    host.tick(2);
    expectClosed(g_font, &fontLoop);
}

TEST_F(Windows, WindowFlagsReachBegin) {
    // Built inside the test because the flag values are fetched at run time; a table filled before
    // binding would not hold them.
    const struct {
        bool noCollapse, noResize;
        int flags;
    } rows[] = {{false, false, 0},
                {true, false, imgui::WindowFlags_NoCollapse},
                {true, true, imgui::WindowFlags_NoCollapse | imgui::WindowFlags_NoResize}};
    // If the two flags were equal, the second and third rows would expect the same number and a
    // lost NoResize would go unnoticed.
    ASSERT_NE(imgui::WindowFlags_NoCollapse, imgui::WindowFlags_NoResize);
    for (const auto& r : rows) {
        g_plain.noCollapse = r.noCollapse;
        g_plain.noResize = r.noResize;
        imgui::start(g_plain);
        tickNames();
        EXPECT_THAT(g_style,
                    ::testing::Contains(text("begin Plain Tool Window open 1 flags %d", r.flags)));
        input().close(g_plain.title);
        host.tick(2);
        expectClosed(g_plain, &plainLoop);
    }
}

TEST_F(Windows, OpensOnceFocusesWhileOpenAndOpensAnewAfterClosing) {
    imgui::start(g_plain);
    imgui::Context* first = g_plain.ctx;
    host.tick();
    size_t from = mark();
    imgui::start(g_plain); // open: only focused
    // The context is checked before it is used for the focus. The open window is neither prepared
    // nor created a second time, as the counts below confirm.
    EXPECT_THAT(namesSince(from), ElementsAre("ValidatePtr", "SetNextWindowFocus"));
    EXPECT_EQ(g_seen.prepares, 1);
    EXPECT_EQ(g_plain.ctx, first);
    EXPECT_EQ(host.timerCount(&plainLoop), 1);
    EXPECT_EQ(countSince(0, "CreateContext"), 1);
    host.tick();

    // Every way a window closes: its close box, its body, a button of its body.
    const struct {
        const char* way;
        std::function<void()> act;
    } ways[] = {{"close box", [&] { input().close(g_plain.title); }},
                {"body", [&] { g_seen.closeFromBody = true; }},
                {"button", [&] { input().click("Done"); }}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // The first turn takes the window still open from above. Each turn closes the window it
        // reopened at its end, so later turns open one here.
        if (!g_plain.ctx) {
            imgui::start(g_plain);
            host.tick();
        }
        ASSERT_NE(g_plain.ctx, nullptr);
        imgui::Context* was = g_plain.ctx;
        const size_t closes = g_seen.closes.size();
        w.act();
        // Closing may need more than one tick depending on the way, so up to three are run, and
        // the loop stops once the window has let go of its context.
        for (int i = 0; i < 3 && g_plain.ctx; ++i)
            host.tick();
        // Reset before the window is opened again, otherwise its first body would close it at
        // once.
        g_seen.closeFromBody = false;
        expectClosed(g_plain, &plainLoop);
        ASSERT_EQ(g_seen.closes.size(), closes + 1);
        EXPECT_EQ(g_seen.closes.back(), imgui::Closed::ByWindow);

        // Forgotten: no call reaches the context again, and ReaImGui collects it.
        from = mark();
        host.tick(3);
        EXPECT_THAT(namesSince(from), IsEmpty());
        EXPECT_FALSE(standin.alive(was));

        const int prepares = g_seen.prepares;
        imgui::start(g_plain);
        EXPECT_EQ(g_seen.prepares, prepares + 1);
        ASSERT_NE(g_plain.ctx, nullptr);
        EXPECT_NE(g_plain.ctx, was);
        EXPECT_EQ(host.timerCount(&plainLoop), 1);
        const int bodies = g_seen.bodies;
        host.tick();
        EXPECT_EQ(g_seen.bodies, bodies + 1);
        input().close(g_plain.title);
        host.tick(2);
    }
}

TEST_F(Windows, ACollapsedWindowDrawsNoBodyAndNoEndButPopsTheWholeTheme) {
    imgui::start(g_plain);
    host.tick();
    input().collapse(g_plain.title);
    std::vector<std::string> names;
    // The collapse may take a tick or more to show, so up to three frames are tried and names
    // keeps the last. If End is still called by then, the checks below fail on that frame. A
    // window whose Begin returns false gets no End, but its theme was pushed before Begin and must
    // still be popped.
    for (int i = 0; i < 3; ++i) {
        names = tickNames();
        if (std::find(names.begin(), names.end(), "End") == names.end()) break;
    }
    EXPECT_THAT(names, ::testing::Not(::testing::Contains("End")));
    EXPECT_THAT(names, ::testing::Not(::testing::Contains("Text")));
    EXPECT_THAT(g_style, ::testing::IsSupersetOf({"pop vars 5", "pop colours 15"}));
    const int bodies = g_seen.bodies;
    names = tickNames(); // still collapsed, still open
    EXPECT_EQ(g_seen.bodies, bodies);
    EXPECT_THAT(g_style, ::testing::IsSupersetOf({"pop vars 5", "pop colours 15"}));
    EXPECT_EQ(host.timerCount(&plainLoop), 1);

    input().expand(g_plain.title);
    host.tick(2);
    // Two ticks may draw one body or two, depending on when the window is back, so the count only
    // has to grow.
    EXPECT_GT(g_seen.bodies, bodies);
    EXPECT_THAT(g_seen.closes, IsEmpty());
}

// Every way the stand-in takes a context away while the window is open.
TEST_F(Windows, AContextReaImGuiDestroyedIsForgottenAndTheWindowOpensAgain) {
    const struct {
        const char* way;
        std::function<void()> destroy;
    } ways[] = {
        {"destroyed", [&] { standin.destroy(standin.find("Plain Tool")); }},
        {"left unused two cycles",
         [&] {
             // With the loop out of the timer list the ticks pass without a frame, and the context
             // goes unused until it is collected. The loop is put back afterwards so that the next
             // tick meets the dead context. The find relies on start() having registered the loop,
             // as erase() may not be given end().
             host.timers.erase(std::find(host.timers.begin(), host.timers.end(), &plainLoop));
             host.tick(3);
             host.timers.push_back(&plainLoop);
         }},
        {"an error in a frame",
         [&] {
             standin.failOnError = false;
             // Takes the place of Text for one frame, because body() is sure to call it. It
             // captures nothing, so it converts to a plain function pointer, and it uses the saved
             // g_popColour so that the stray pop is not logged in g_style.
             imgui::fn::Text pop = [](imgui::Context* c, const char*) noexcept {
                 g_popColour(c, nullptr); // a pop without its push
             };
             auto saved = std::exchange(imgui::Text, pop);
             host.tick();
             // Put back before the window is opened again, as its next body would otherwise repeat
             // the error.
             imgui::Text = saved;
             EXPECT_THAT(standin.errors, ::testing::Not(IsEmpty()));
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        imgui::start(g_plain);
        host.tick();
        imgui::Context* was = g_plain.ctx;
        ASSERT_TRUE(standin.alive(was));
        w.destroy();
        // Makes sure the chosen way really took the context away; if not, the checks below would
        // be looking at an ordinary frame.
        ASSERT_FALSE(standin.alive(was));
        const size_t errors = standin.errors.size();
        const size_t closes = g_seen.closes.size();
        size_t from = mark();
        host.tick();
        // One validity check and then nothing: the frame must find out before its first push,
        // since any further call would reach a context that is gone.
        EXPECT_THAT(namesSince(from), ElementsAre("ValidatePtr"));
        expectClosed(g_plain, &plainLoop);
        ASSERT_EQ(g_seen.closes.size(), closes + 1);
        EXPECT_EQ(g_seen.closes.back(), imgui::Closed::ContextLost);
        from = mark();
        host.tick(2);
        EXPECT_THAT(namesSince(from), IsEmpty());
        EXPECT_EQ(standin.errors.size(), errors); // nothing more reached the dead context
        standin.failOnError = true;

        imgui::start(g_plain);
        ASSERT_NE(g_plain.ctx, nullptr);
        EXPECT_TRUE(standin.alive(g_plain.ctx));
        const int bodies = g_seen.bodies;
        host.tick();
        EXPECT_EQ(g_seen.bodies, bodies + 1);
        input().close(g_plain.title);
        host.tick(2);
        expectClosed(g_plain, &plainLoop);
    }
}

// Lost between two frames and started again before the next: opened anew, not focused.
TEST_F(Windows, AStartActionAfterTheContextWasLostOpensANewWindow) {
    imgui::start(g_plain);
    host.tick();
    imgui::Context* was = g_plain.ctx;
    standin.destroy(standin.find("Plain Tool"));
    const size_t from = mark();
    imgui::start(g_plain);
    // No SetNextWindowFocus between the two, so the lost context was not treated as an open
    // window. The close step ran for the old window, and the second preparation belongs to the new
    // one.
    EXPECT_THAT(namesSince(from), ElementsAre("ValidatePtr", "CreateContext"));
    EXPECT_THAT(g_seen.closes, ElementsAre(imgui::Closed::ContextLost));
    EXPECT_EQ(g_seen.prepares, 2);
    ASSERT_NE(g_plain.ctx, nullptr);
    EXPECT_NE(g_plain.ctx, was);
    EXPECT_EQ(host.timerCount(&plainLoop), 1);
    const auto names = tickNames();
    // A loop registered a second time would draw the window twice in one tick and show two Begins.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Begin"), 1);
}

TEST_F(Windows, APreparationThatFailsOrNoContextLeavesTheWindowClosed) {
    g_seen.prepareResult = false;
    size_t from = mark();
    imgui::start(g_plain);
    EXPECT_EQ(g_seen.prepares, 1);
    // A refused preparation ends the start before ReaImGui is touched, and the close step is not
    // called, since nothing was prepared.
    EXPECT_THAT(namesSince(from), IsEmpty());
    expectClosed(g_plain, &plainLoop);
    EXPECT_THAT(g_seen.closes, IsEmpty());

    g_seen.prepareResult = true;
    // Now the preparation succeeds and the step after it fails. The close step runs with
    // NotOpened, so whatever a window's prepare set up gets its matching close: one refusal gave
    // no close, one success gives one.
    imgui::CreateContext = [](const char*, int*) noexcept -> imgui::Context* { return nullptr; };
    imgui::start(g_plain);
    EXPECT_EQ(g_seen.prepares, 2);
    expectClosed(g_plain, &plainLoop);
    EXPECT_THAT(g_seen.closes, ElementsAre(imgui::Closed::NotOpened));
    host.tick();
    EXPECT_EQ(g_seen.bodies, 0);
}

TEST_F(Windows, AFontThatCannotBeMadeIsNeitherAttachedNorPushed) {
    // Replaced after binding, so only the call made by start() sees it. The window must open all
    // the same, with a null font that is then neither attached nor pushed.
    imgui::CreateFont = [](const char*, int*) noexcept -> imgui::Font* { return nullptr; };
    imgui::start(g_font);
    ASSERT_NE(g_font.ctx, nullptr);
    EXPECT_EQ(g_font.font, nullptr);
    EXPECT_EQ(countSince(0, "Attach"), 0);
    const auto names = tickNames();
    EXPECT_THAT(names, ::testing::Not(::testing::Contains("PushFont")));
    // Without the push there must be no pop either, or the frame would be out of balance.
    EXPECT_THAT(names, ::testing::Not(::testing::Contains("PopFont")));
    EXPECT_EQ(g_seen.bodies, 1);
}

TEST_F(Windows, NoExceptionOfAWindowReachesTheHost) {
    imgui::start(g_plain);
    host.tick();
    g_seen.throwInBody = true;
    const auto names = tickNames();
    // The body threw between Begin and End, so these calls show that the frame finishes its own
    // work after catching the exception.
    EXPECT_THAT(names, ::testing::IsSupersetOf({"End", "PopStyleVar", "PopStyleColor"}));
    EXPECT_THAT(g_style, ::testing::IsSupersetOf({"pop vars 5", "pop colours 15"}));
    // The message names the window by its context label, not its title. A runtime_error is
    // reported as unexpected, and the bad_alloc further down as out of memory.
    EXPECT_EQ(host.console, "Vostrel: action Plain Tool failed (unexpected error)\n");
    EXPECT_EQ(host.timerCount(&plainLoop), 1); // the user can still close it
    g_seen.throwInBody = false;

    // Close work that runs out of memory: the window is already forgotten.
    g_seen.throwInClose = true;
    input().close(g_plain.title);
    host.tick(2);
    expectClosed(g_plain, &plainLoop);
    // One entry only: the close step that threw is not run again on the second tick.
    EXPECT_THAT(g_seen.closes, ElementsAre(imgui::Closed::ByWindow));
    EXPECT_EQ(host.console, "Vostrel: action Plain Tool failed (unexpected error)\n"
                            "Vostrel: action Plain Tool failed (out of memory)\n");
    // The sim counts each stopped line as a fault; here they were the point.
    EXPECT_EQ(host.failures.size(), 2u);
    host.failures.clear();
}

// The theme takes back exactly what it could push.
struct ThemeCase {
    std::string name;
    bool colours, vars; // which push functions are there
    // What pushTheme() must report, which is also how many lines of the full list are expected in
    // the log.
    int pushedColours, pushedVars;
};

class Theme : public Windows, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(Theme, PopsExactlyWhatItPushed) {
    const ThemeCase& c = GetParam();
    // Nulled after the recorders went in, so the theme meets a missing function just as it would
    // after a partial bind.
    if (!c.colours) imgui::PushStyleColor = nullptr;
    if (!c.vars) imgui::PushStyleVar = nullptr;
    imgui::Context* ctx = imgui::CreateContext("Theme", nullptr);
    const imgui::PushedTheme pushed = imgui::pushTheme(ctx);
    EXPECT_EQ(pushed.colours, c.pushedColours);
    EXPECT_EQ(pushed.vars, c.pushedVars);
    imgui::popTheme(ctx, pushed);
    host.tick(); // ends the frame: ReaImGui fails the test on any imbalance
    std::vector<std::string> want = themePushes();
    // Keeps the front of the 20 lines: all of them for Whole, the 15 colours for 15 + 0, and none
    // for 0 + 0. The pops are then added in the order they are made, and only for a group that was
    // pushed.
    want.resize(c.pushedColours + c.pushedVars);
    if (c.pushedVars) want.push_back("pop vars 5");
    if (c.pushedColours) want.push_back("pop colours 15");
    EXPECT_THAT(g_style, ElementsAreArray(want));
}

// The last row has PushStyleVar at hand and still expects 0 variables: without the colours the
// theme pushes nothing at all.
INSTANTIATE_TEST_SUITE_P(Cases, Theme,
                         ::testing::Values(ThemeCase{"Whole", true, true, 15, 5},
                                           ThemeCase{"NoStyleVars", true, false, 15, 0},
                                           ThemeCase{"NoStyleColours", false, true, 0, 0}),
                         cases::ByName());

} // namespace
