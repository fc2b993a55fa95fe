// One host timer cycle with both timecode windows open on the ReaImGui stand-in, against its
// floor in the same run: one bare timer that makes the very same ReaImGui and host calls on
// the same two contexts from a plain loop (checked call for call before timing). Both end
// with the stand-in drawing the two frames, so the ratio is the plug-in's own cost over the
// ReaImGui work it must ask for.
#include "floor.hpp"
#include "host.hpp"
#include "imgui/standin.hpp"
#include "project.hpp"
#include "reaper/api.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The ReaImGui functions the floor calls, from the stand-in's own table.
struct Ui {
    // The lookup aborts on a null result, so a name the table lacks stops the run during set-up
    // instead of crashing inside the timed loop.
    void* (*getapi)(const char*, const char*) noexcept;
    template <class F> F get(const char* name) const {
        F f = reinterpret_cast<F>(getapi("0.10", name));
        if (!f) std::abort();
        return f;
    }
};

using Ctx = void;
struct Fns {
    bool (*validate)(void*, const char*) noexcept;
    void (*setSize)(Ctx*, double, double, int*) noexcept;
    void (*focus)(Ctx*) noexcept;
    void (*pushColor)(Ctx*, int, int) noexcept;
    void (*popColor)(Ctx*, int*) noexcept;
    void (*pushVar)(Ctx*, int, double, double*) noexcept;
    void (*popVar)(Ctx*, int*) noexcept;
    bool (*begin)(Ctx*, const char*, bool*, int*) noexcept;
    void (*end)(Ctx*) noexcept;
    void (*pushFont)(Ctx*, void*, double) noexcept;
    void (*popFont)(Ctx*) noexcept;
    bool (*beginChild)(Ctx*, const char*, double*, double*, int*, int*) noexcept;
    void (*endChild)(Ctx*) noexcept;
    void (*pushId)(Ctx*, const char*) noexcept;
    void (*popId)(Ctx*) noexcept;
    bool (*smallButton)(Ctx*, const char*) noexcept;
    void (*sameLine)(Ctx*, double*, double*) noexcept;
    void (*text)(Ctx*, const char*) noexcept;
    void (*pushItemFlag)(Ctx*, int, bool) noexcept;
    void (*popItemFlag)(Ctx*) noexcept;
    bool (*radio)(Ctx*, const char*, bool) noexcept;
    bool (*keyPressed)(Ctx*, int, bool*) noexcept;
    bool (*doubleClicked)(Ctx*, int) noexcept;
    double (*cursor)();
} g;

struct Window {
    Ctx* ctx;
    void* font;
    const char* title;
    double height;
    bool spot;
};
Window g_windows[2];

// Dear ImGui 1.86's values, as the stand-in hands them out.
constexpr int kColours[15][2] = {
    {2, 0x1E1E1EFF},  {10, 0x161616FF}, {11, 0x222222FF}, {5, 0x4040406A},  {0, int(0xF5F5F5FFu)},
    {1, 0x606060FF},  {7, 0x383838FF},  {8, 0x484848FF},  {9, 0x555555FF},  {18, 0x6BB8B8FF},
    {21, 0x3C3C3CFF}, {22, 0x4E4E4EFF}, {23, 0x5BA3A3FF}, {27, 0x44444480}, {49, 0x00000000},
};
// Each row is a variable index, its first value and its second; a negative second value means the
// variable takes only one.
constexpr double kVars[5][3] = {{3, 8, -1}, {12, 4, -1}, {2, 16, 14}, {11, 8, 5}, {14, 10, 7}};
constexpr int kKeys[] = {525, 615, 526, 513, 514};

void bareWindow(const Window& w) {
    Ctx* c = w.ctx;
    if (!g.validate(c, "ImGui_Context*")) std::abort();
    int cond = 8;
    g.setSize(c, 420, w.height, &cond);
    g.focus(c);
    // The fifteen pushes here and the five below are undone by the literal counts at the end of
    // this function, so a row added to either table needs its count changed too.
    for (const auto& col : kColours)
        g.pushColor(c, col[0], col[1]);
    // The call takes the second value by pointer, hence the local copy. {3, 8, -1} passes 8 and
    // null, while {2, 16, 14} passes 16 and a pointer to 14.
    for (const auto& v : kVars) {
        double second = v[2];
        g.pushVar(c, int(v[0]), v[1], v[2] < 0 ? nullptr : &second);
    }
    bool open = true;
    int flags = 0;
    // end() belongs to this branch and is skipped when begin() returns false. The styles were
    // pushed before begin(), so their pops stand after the branch and run either way.
    if (g.begin(c, w.title, &open, &flags)) {
        g.pushFont(c, w.font, 48);
        g.cursor();
        // These four colours apply to the child frame and are popped in two calls after it, a null
        // count for one and then a count of three, because the split is part of the call sequence
        // being matched.
        g.pushColor(c, 21, 0);
        g.pushColor(c, 22, 0);
        g.pushColor(c, 7, 0x383838FF);
        g.pushColor(c, 5, 0x5BA3A3FF);
        g.beginChild(c, "##timecode_frame", nullptr, nullptr, nullptr, nullptr);
        const char* const labels[4] = {"hour", "minute", "second", "frame"};
        const char* const seps[3] = {"##sep1", "##sep2", "##sep3"};
        // Gives four buttons with three ":" separators between them, each in its own ID scope. The
        // first pass has no separator, which is why seps is indexed with i - 1.
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                g.sameLine(c, nullptr, nullptr);
                g.pushId(c, seps[i - 1]);
                g.text(c, ":");
                g.popId(c);
                g.sameLine(c, nullptr, nullptr);
            }
            g.pushId(c, labels[i]);
            // The labels are fixed text for the cursor position set in windows(): 3600 seconds is
            // one hour, so the hour reads "01" and the other three fields "00".
            g.smallButton(c, i == 0 ? "01" : "00");
            g.popId(c);
        }
        // Only the second window has this row. Its style variable, smaller font and item flag are
        // all popped before the child ends, so the pops further down still meet their own pushes.
        if (w.spot) {
            double one = 1.0;
            g.pushVar(c, 11, 1.0, &one);
            g.pushFont(c, w.font, 16);
            g.pushItemFlag(c, 8, true);
            g.radio(c, "Sync Point", false);
            g.popItemFlag(c);
            g.popFont(c);
            g.popVar(c, nullptr);
        }
        g.endChild(c);
        g.popColor(c, nullptr);
        int three = 3;
        g.popColor(c, &three);
        // The results of these polls are dropped, since only the calls matter. Each window makes
        // 27 key polls: five here, one after the double-click test, twenty in the digit loop and
        // one last.
        for (int k : kKeys)
            g.keyPressed(c, k, nullptr);
        g.doubleClicked(c, 0);
        g.keyPressed(c, 512, nullptr);
        // The two key ranges alternate, 536, 600, 537, 601 and so on up to 545, 609, so splitting
        // this into two loops would change the call order.
        for (int d = 0; d < 10; ++d) {
            g.keyPressed(c, 536 + d, nullptr);
            g.keyPressed(c, 600 + d, nullptr);
        }
        g.keyPressed(c, 523, nullptr);
        g.popFont(c);
        g.end(c);
    }
    int vars = 5, colours = 15;
    g.popVar(c, &vars);
    g.popColor(c, &colours);
}

void bareTimer() {
    for (const Window& w : g_windows)
        bareWindow(w);
}

sim::Host& windows() {
    return bench::loadedHost([](sim::Host& h) {
        // The cursor is set before the actions run and the two ticks follow, so by the time
        // contexts and fonts are read below both windows exist and show one hour.
        h.project().cursor = 3600.0;
        h.runAction("VX_GoToTimecode");
        h.runAction("VX_SpotToTimecode");
        h.tick(2);
        sim::imgui::StandIn& ui = sim::imgui::of(h);
        // Logging stays off for the timed loops; callsOf switches it on for a single tick at a
        // time.
        ui.logCalls = false;
        const Ui api{reinterpret_cast<void* (*)(const char*, const char*) noexcept>(
            ui.entryPoint("ImGui__getapi"))};
        // The values are matched to the fields by position, so this list must keep the order of
        // Fns. Swapping two entries of the same signature, such as popColor and popVar, would
        // still compile.
        g = {api.get<decltype(g.validate)>("ValidatePtr"),
             api.get<decltype(g.setSize)>("SetNextWindowSize"),
             api.get<decltype(g.focus)>("SetNextWindowFocus"),
             api.get<decltype(g.pushColor)>("PushStyleColor"),
             api.get<decltype(g.popColor)>("PopStyleColor"),
             api.get<decltype(g.pushVar)>("PushStyleVar"),
             api.get<decltype(g.popVar)>("PopStyleVar"),
             api.get<decltype(g.begin)>("Begin"),
             api.get<decltype(g.end)>("End"),
             api.get<decltype(g.pushFont)>("PushFont"),
             api.get<decltype(g.popFont)>("PopFont"),
             api.get<decltype(g.beginChild)>("BeginChild"),
             api.get<decltype(g.endChild)>("EndChild"),
             api.get<decltype(g.pushId)>("PushID"),
             api.get<decltype(g.popId)>("PopID"),
             api.get<decltype(g.smallButton)>("SmallButton"),
             api.get<decltype(g.sameLine)>("SameLine"),
             api.get<decltype(g.text)>("Text"),
             api.get<decltype(g.pushItemFlag)>("PushItemFlag"),
             api.get<decltype(g.popItemFlag)>("PopItemFlag"),
             api.get<decltype(g.radio)>("RadioButton"),
             api.get<decltype(g.keyPressed)>("IsKeyPressed"),
             api.get<decltype(g.doubleClicked)>("IsMouseDoubleClicked"),
             SIM_FN(h, GetCursorPosition)};
        const auto ctxs = ui.contexts();
        // The code below pairs context 0 and font 0 with the first action's window and index 1
        // with the second's, which makes sense only with exactly two of each.
        if (ctxs.size() != 2 || ui.fonts_.size() != 2) std::abort();
        g_windows[0] = {ctxs[0], ui.fonts_[0].get(), "Enter Timecode", 120, false};
        g_windows[1] = {ctxs[1], ui.fonts_[1].get(), "Spot Items to Timecode", 140, true};
    });
}

// Runs one tick with logging on and returns its calls as text, all host calls first and then all
// ReaImGui calls. Order is kept within each group, but not between the two.
std::vector<std::string> callsOf(sim::Host& h, bool bare) {
    sim::imgui::StandIn& ui = sim::imgui::of(h);
    h.logCalls = ui.logCalls = true;
    // Drops whatever was logged earlier, so the result holds this one tick only.
    h.calls.clear();
    ui.calls.clear();
    if (bare) {
        bench::BareTimer swap(h, &bareTimer);
        h.tick();
    } else {
        h.tick();
    }
    std::vector<std::string> out;
    for (const sim::Call& c : h.calls)
        out.push_back("host " + c.name + "(" + c.args + ")");
    for (const sim::Call& c : ui.calls)
        out.push_back(c.name + "(" + c.args + ")");
    h.logCalls = ui.logCalls = false;
    return out;
}

// The floor must make exactly the calls the plug-in makes, or the ratio means nothing.
void checkFloor(sim::Host& h) {
    // Both benchmarks come through here, and the comparison is skipped when firstCheck returns
    // false.
    if (!bench::firstCheck("both windows")) return;
    const auto a = callsOf(h, false);
    const auto b = callsOf(h, true);
    bench::sameCalls("both windows", a, b);
    bench::noHostFailures(h, "both windows");
    // g_windows keeps raw context pointers from set-up, so a context added or lost during the
    // check ends the run.
    if (sim::imgui::of(h).contexts().size() != 2) std::abort();
}

void BM_BothWindowsFrame(benchmark::State& state) {
    sim::Host& h = windows();
    checkFloor(h);
    for (auto _ : state)
        h.tick();
}

void BM_FloorBothWindowsFrame(benchmark::State& state) {
    sim::Host& h = windows();
    checkFloor(h);
    // Constructed after the check, which needs the plug-in's own timer for its first half, and
    // kept alive for the whole timed loop.
    bench::BareTimer bare(h, &bareTimer);
    for (auto _ : state)
        h.tick();
}

BENCHMARK(BM_BothWindowsFrame);
BENCHMARK(BM_FloorBothWindowsFrame);

} // namespace

BENCHMARK_MAIN();
