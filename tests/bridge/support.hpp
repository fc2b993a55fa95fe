// Shared by the bridge tests: the fake service on the plug-in's fixed port, fixture files.
#pragma once
#include "fake_protools.hpp"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace bridgetest {

// The fake on loopback port 31416 (tests using it hold the CTest lock "port31416").
inline std::unique_ptr<fakept::FakeProTools> fakeOnPluginPort() {
    fakept::Options o;
    o.port = 31416;
    o.maxLifetime = std::chrono::seconds(60);
    return std::make_unique<fakept::FakeProTools>(o);
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace bridgetest
