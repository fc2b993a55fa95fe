// GoogleTest support for tests that run the plug-in in the simulated host.
#pragma once
#include "host.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef VOSTREL_FIXTURES_DIR
#define VOSTREL_FIXTURES_DIR "tests/fixtures"
#endif

namespace sim {

// Every test gets a fresh host; whatever the sim flagged fails the test at the end.
class SimTest : public ::testing::Test {
  protected:
    Host host;
    void TearDown() override {
        for (const std::string& f : host.failures)
            ADD_FAILURE() << "sim: " << f;
    }
    // The failures the sim recorded so far, taken so that a test can look at them and end clean.
    std::vector<std::string> takeFailures() {
        return std::exchange(host.failures, {});
    }
};

inline std::string fixturePath(const std::string& name) {
    return std::string(VOSTREL_FIXTURES_DIR) + "/" + name;
}

// Rows of a tab-separated fixture, comment lines (#) skipped.
inline std::vector<std::vector<std::string>> readTsv(const std::string& name) {
    std::ifstream in(fixturePath(name));
    EXPECT_TRUE(in) << "missing fixture " << name;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');)
            cols.push_back(c);
        rows.push_back(cols);
    }
    return rows;
}

// A fresh folder for the files one test makes, removed with them at the end.
class ScratchDir {
  public:
    ScratchDir() {
        char dir[] = "/tmp/vostrel-test-XXXXXX";
        if (mkdtemp(dir)) dir_ = dir;
        EXPECT_FALSE(dir_.empty()) << "cannot make a scratch folder";
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path(const std::string& name) const {
        return dir_ + "/" + name;
    }

  private:
    std::string dir_;
};

} // namespace sim
