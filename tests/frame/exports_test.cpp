// The plug-in file exports exactly its entry points and nothing else.
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs nm over the built plug-in and compares the whole set of names it defines with the expected
// one, so an extra export fails the test just as a missing one does.
std::set<std::string> exportedSymbols(const std::string& path) {
    std::set<std::string> out;
    const std::string cmd = "nm -D --defined-only --format=posix '" + path + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char line[1024];
    while (fgets(line, sizeof line, p)) {
        std::istringstream ss(line);
        std::string name, type;
        ss >> name >> type;
        if (!name.empty()) out.insert(name);
    }
    EXPECT_EQ(pclose(p), 0) << "nm failed on " << path;
    return out;
}

TEST(Exports, OnlyTheEntryPoints) {
    std::set<std::string> want = {"ReaperPluginEntry", "SWELL_dllMain"};
    // The macro is read as a value in plain C++, so the build has to define it as 0 or 1 rather
    // than leave it undefined.
    if (VOSTREL_HAS_PTSL) want.insert({"ptsl_connect", "ptsl_send", "ptsl_free"});
    EXPECT_EQ(exportedSymbols(VOSTREL_PLUGIN_PATH), want);
}

TEST(Exports, FileNameHasNoLibPrefix) {
    const std::string path = VOSTREL_PLUGIN_PATH;
    const std::string file = path.substr(path.rfind('/') + 1);
    EXPECT_EQ(file, "reaper_Vostrel.so");
}

} // namespace
