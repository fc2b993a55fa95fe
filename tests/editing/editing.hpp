// Fixture for the editing tests: the built plug-in loaded into a fresh host with an empty
// project, and small helpers to read what the host saw.
#pragma once
#include "arrangement.hpp"
#include "project.hpp"
#include "sim_test.hpp"

#include <cstdlib>
#include <string>
#include <vector>

namespace editing {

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

} // namespace editing
