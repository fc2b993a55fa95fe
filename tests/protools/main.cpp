// fake-protools: the fake scripting service on loopback port 31416 (or --port N) for the demo.
// Prints each request as it arrives; ends on SIGINT/SIGTERM or after --seconds N (default 600).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "demo.hpp"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv) {
    int port = 31416, seconds = 600;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--port"))
            port = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atoi(argv[i + 1]);
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    fakept::Options options;
    options.port = port;
    options.maxLifetime = std::chrono::seconds(seconds);
    fakept::FakeProTools fake(options);
    if (!fake.ok()) {
        std::fprintf(stderr, "fake-protools: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    fakept::seedDemoSession(fake);
    fake.onRequest([](const fakept::Request& r) {
        std::printf("fake-protools: %s\n", fakept::describe(r).c_str());
        std::fflush(stdout);
    });
    std::printf("fake-protools: listening on 127.0.0.1:%d\n", fake.port());
    std::fflush(stdout);
    for (int tick = 0; !g_stop && tick < seconds * 10; ++tick)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
