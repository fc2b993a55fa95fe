// Fixtures for the editing tests: the built plug-in loaded into a fresh host with an empty
// project, the simulated host alone, and small helpers to read what the host saw.
#pragma once
#include "arrangement.hpp"
#include "host_fn.hpp"
#include "project.hpp"
#include "sim_test.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// A host function of the fixture's host, as the plug-in gets it.
#define HOST(name) SIM_FN(host, name)

namespace editing {

// Position and length of each of a track's items, in the track's order.
inline std::vector<std::pair<double, double>> spans(const sim::Track& t) {
    std::vector<std::pair<double, double>> out;
    for (const auto& it : t.items)
        out.emplace_back(it->position, it->length);
    return out;
}

// Start and end of each of a track's items, in the track's order.
inline std::vector<std::pair<double, double>> edges(const sim::Track& t) {
    std::vector<std::pair<double, double>> out;
    for (const auto& it : t.items)
        out.emplace_back(it->position, it->end());
    return out;
}

// One razor area's text from s to e, over the whole height; an empty guid is the track's own.
inline std::string area(double s, double e, const char* guid = "") {
    char b[160];
    std::snprintf(b, sizeof b, "%g %g \"%s\" 0 1", s, e, guid);
    return b;
}

// Positions of a take's stretch markers.
inline std::vector<double> markers(const sim::Take& t) {
    std::vector<double> out;
    for (const auto& m : t.stretchMarkers)
        out.push_back(m.pos);
    return out;
}

// The simulated host alone, no plug-in loaded: its functions called as the plug-in calls them.
class SimAlone : public sim::SimTest {
  protected:
    sim::Project& p() {
        return host.project();
    }
    void command(int n) {
        HOST(Main_OnCommand)(n, 0);
    }
    // Whether each item of the project is selected, track by track.
    std::vector<bool> itemSelection() {
        std::vector<bool> out;
        for (const sim::Item* it : p().allItems())
            out.push_back(it->selected);
        return out;
    }
};

class Editing : public sim::SimTest {
  protected:
    void SetUp() override {
        unsetenv("USER");
        ASSERT_EQ(host.load(), 1);
        host.tick(); // the one-shot binding timer
        clearLogs();
    }
    // A new host process with nothing persisted, the plug-in loaded again.
    void freshHost() {
        host.persistedExtState.clear();
        host.restart();
        ASSERT_EQ(host.load(), 1);
        host.tick();
        clearLogs();
    }
    sim::Project& project() {
        return host.project();
    }
    sim::Track& addTrack(const std::string& name = {}) {
        return project().addTrack(name);
    }
    void clearLogs() {
        host.calls.clear();
        host.commandRuns.clear();
    }
    // The one undo point the test expects (a blank one, and a failure, when there is not one).
    const sim::UndoPoint& onlyUndo() {
        EXPECT_EQ(project().undo.size(), 1u);
        static const sim::UndoPoint none;
        return project().undo.empty() ? none : project().undo.back();
    }
    // Built-in command numbers run since the last clearLogs, in order.
    std::vector<int> commands() const {
        std::vector<int> out;
        for (const auto& r : host.commandRuns)
            out.push_back(r.command);
        return out;
    }
    const sim::CommandRun* run(int command) const {
        for (const auto& r : host.commandRuns)
            if (r.command == command) return &r;
        return nullptr;
    }
    // "Name(args)" of every call with that name.
    std::vector<std::string> callsTo(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& c : host.calls)
            if (c.name == name) out.push_back(c.args);
        return out;
    }
    std::string view() {
        return "\n" + sim::arrangement(host);
    }
    void setOption(const char* id, bool on) {
        if ((host.toggleState(id) == 1) != on) host.runAction(id);
    }
};

// The fixture `Base` (Editing or one grown from it) under each of the sim's ways to count
// changes: as REAPER counts (each change of a selection flag and each cursor move) and by the
// net change. Instantiate with countModes() and countModeName.
template <class Base>
class UnderCountModes : public Base, public ::testing::WithParamInterface<sim::CountMode> {
  protected:
    void SetUp() override {
        Base::SetUp();
        this->host.model->countMode = this->GetParam();
    }
    void freshHost() {
        Base::freshHost();
        this->host.model->countMode = this->GetParam();
    }
    // Switches a background toggle on; its own calls are cleared from the logs.
    void on(const char* id) {
        this->host.runAction(id);
        ASSERT_EQ(this->host.toggleState(id), 1);
        this->clearLogs();
    }
};

inline auto countModes() {
    return ::testing::Values(sim::CountMode::Net, sim::CountMode::EveryChange);
}

inline std::string countModeName(const ::testing::TestParamInfo<sim::CountMode>& info) {
    return info.param == sim::CountMode::Net ? "Net" : "EveryChange";
}

} // namespace editing
