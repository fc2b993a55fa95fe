// What the editing benchmarks share to set a plug-in action against its floor (the very same
// host calls made directly): the host loaded once, the host functions a floor calls, the calls
// of a run written out, and the check that the floor makes exactly the calls the plug-in
// makes. Without that check the ratio means nothing.
#pragma once
#include "bench_host.hpp"
#include "host.hpp"
#include "host_fn.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// What binds each declared host function once the host is loaded.
inline std::vector<std::function<void(sim::Host&)>>& binders() {
    static std::vector<std::function<void(sim::Host&)>> all;
    return all;
}

// A host function a floor calls, named once where it is declared (HOST_FN) and looked up when
// the host is loaded, so that each call is a plain call through a pointer. Declare it only in
// objects that live as long as the program: it stays listed for binding.
template <class F> class Fn {
  public:
    explicit Fn(const char* name) {
        binders().push_back(
            [this, name](sim::Host& h) { fn_ = reinterpret_cast<F>(h.impls.at(name)); });
    }
    Fn(const Fn&) = delete;
    Fn& operator=(const Fn&) = delete;
    template <class... A> decltype(auto) operator()(A&&... a) const {
        return fn_(std::forward<A>(a)...);
    }

  private:
    F fn_ = nullptr;
};

// Declares `member`, the host function `name`.
#define HOST_FN(name, member)                                                                      \
    ::bench::Fn<reaper::fn::name> member = ::bench::Fn<reaper::fn::name>(#name)

// What the plug-in's command hook does around every plain action: no refresh while it runs,
// the timeline updated after it.
struct ActionFrame {
    HOST_FN(PreventUIRefresh, refresh);
    HOST_FN(UpdateTimeline, timeline);
};
inline ActionFrame g_frame;

template <class F> void asAction(F&& body) {
    g_frame.refresh(1);
    body();
    g_frame.timeline();
    g_frame.refresh(-1);
}

// The host, loaded on first use, its declared functions bound, and then built by `build`; it
// lives until the process ends.
inline sim::Host& loadedHost(void (*build)(sim::Host&)) {
    static sim::Host* host = [build] {
        sim::Host* h = sim::loadedBenchHost();
        for (const auto& bind : binders())
            bind(*h);
        build(*h);
        return h;
    }();
    return *host;
}

// A call's arguments as logged.
struct Verbatim {
    const std::string& operator()(const sim::Call& c) const {
        return c.args;
    }
};

// The hexadecimal addresses in a call's arguments written as `mask`: handles each run makes
// afresh, or out-parameters in the caller's own frame.
inline std::string maskAddresses(const std::string& args, const char* mask) {
    static const std::regex address("0x[0-9a-f]+");
    return std::regex_replace(args, address, mask);
}

// The host calls `run(h)` makes, each as "Name(args)" with `args` writing its arguments; the
// logs are left empty.
template <class Run, class Args = Verbatim>
std::vector<std::string> callsOf(sim::Host& h, Run&& run, Args&& args = {}) {
    h.logCalls = true;
    h.calls.clear();
    run(h);
    h.logCalls = false;
    std::vector<std::string> out;
    out.reserve(h.calls.size());
    for (const sim::Call& c : h.calls)
        out.push_back(c.name + "(" + args(c) + ")");
    h.calls.clear();
    h.commandRuns.clear();
    return out;
}

// Stops the program unless the floor made exactly the calls the plug-in made.
inline void sameCalls(const char* what, const std::vector<std::string>& plugin,
                      const std::vector<std::string>& floor) {
    for (size_t i = 0; i < std::max(plugin.size(), floor.size()); ++i)
        if (i >= plugin.size() || i >= floor.size() || plugin[i] != floor[i]) {
            std::fprintf(stderr,
                         "%s: the floor makes %zu calls, the plug-in %zu; call %zu: %s vs %s\n",
                         what, floor.size(), plugin.size(), i,
                         i < plugin.size() ? plugin[i].c_str() : "(none)",
                         i < floor.size() ? floor[i].c_str() : "(none)");
            std::abort();
        }
}

// Stops the program if the sim flagged a fault while a floor was checked.
inline void noHostFailures(const sim::Host& h, const char* what) {
    if (h.failures.empty()) return;
    std::fprintf(stderr, "%s: sim: %s\n", what, h.failures.front().c_str());
    std::abort();
}

// True only the first time it is asked about `what`: each floor is checked once a run.
inline bool firstCheck(const std::string& what) {
    static std::vector<std::string> checked;
    if (std::find(checked.begin(), checked.end(), what) != checked.end()) return false;
    checked.push_back(what);
    return true;
}

// While it lives, one bare timer stands in for all of the plug-in's.
struct BareTimer {
    sim::Host& h;
    std::vector<TimerFn> saved;
    BareTimer(sim::Host& host, TimerFn bare) : h(host) {
        saved.swap(h.timers);
        h.timers.push_back(bare);
    }
    ~BareTimer() {
        h.timers.swap(saved);
    }
    BareTimer(const BareTimer&) = delete;
    BareTimer& operator=(const BareTimer&) = delete;
};

} // namespace bench
