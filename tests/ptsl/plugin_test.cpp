// The client inside the built plug-in, through its exported C functions, on the fixed
// endpoint: loopback port 31416 (these tests hold the CTest lock "port31416").
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "demo.hpp"
#include "support.hpp"

namespace {

using ConnectFn = int32_t (*)();

// Loads the built library and looks up its three exported functions. Each pointer starts null and
// stays null when the library or the symbol cannot be found, so ok() covers both kinds of failure
// and must hold before a call goes through a pointer.
struct Plugin {
    Plugin() {
        handle = ::dlopen(VOSTREL_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        connect = reinterpret_cast<ConnectFn>(::dlsym(handle, "ptsl_connect"));
        send = reinterpret_cast<ptsltest::SendFn>(::dlsym(handle, "ptsl_send"));
        release = reinterpret_cast<ptsltest::FreeFn>(::dlsym(handle, "ptsl_free"));
    }
    bool ok() const {
        return connect && send && release;
    }
    void* handle = nullptr;
    ConnectFn connect = nullptr;
    ptsltest::SendFn send = nullptr;
    ptsltest::FreeFn release = nullptr;
};

TEST(PluginClient, RegistersAndSendsOnPort31416) {
    auto fake = fakept::startDemoService(std::chrono::seconds(60));
    ASSERT_TRUE(fake) << "loopback port 31416 is taken";
    Plugin plugin;
    ASSERT_TRUE(plugin.ok()) << ::dlerror();

    ptsltest::StderrCapture err;
    EXPECT_EQ(plugin.connect(), 0);
    const auto s = ptsltest::sendWith(plugin.send, plugin.release, 131,
                                      R"({"location_type":"TLType_TimeCode"})");
    ASSERT_FALSE(s.null);
    // Sent starts isError at 77, so a 0 here shows that the call wrote it.
    EXPECT_EQ(s.isError, 0u);
    EXPECT_EQ(s.text, R"({"in_time":"01:00:10:00","out_time":"01:00:12:00"})");
    EXPECT_EQ(err.text(), "");

    const auto log = fake->requests();
    // The test itself sends only 131; the 70 ahead of it comes from the client, and comparing the
    // exact list also rules out a repeated request.
    ASSERT_EQ(fake->commands(), (std::vector<int64_t>{70, 131}));
    for (const auto& r : log)
        EXPECT_TRUE(r.problems.empty()) << r.problems.front();
}

TEST(PluginClient, NothingListeningOn31416) {
    Plugin plugin;
    ASSERT_TRUE(plugin.ok()) << ::dlerror();
    ptsltest::StderrCapture err;
    EXPECT_EQ(plugin.connect(), -1);
    // Sending after the failed connect still returns, with null, and adds a transport error line
    // of its own below the one from connect.
    const auto s = ptsltest::sendWith(plugin.send, plugin.release, 43, "{}");
    EXPECT_TRUE(s.null);
    EXPECT_EQ(err.text(), "ptsl_connect: could not connect to 127.0.0.1:31416\n"
                          "ptsl_send: transport error: could not connect to 127.0.0.1:31416\n");
}

} // namespace
