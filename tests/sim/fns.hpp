// Helpers shared by the sim's host-function files.
#pragma once
#include "host.hpp"
#include "project.hpp"
#include "reaper/api.hpp"

#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>
#include <type_traits>

namespace sim {

inline void argOut(std::ostringstream& os, const char* s) {
    if (s)
        os << '"' << s << '"';
    else
        os << "null";
}
inline void argOut(std::ostringstream& os, char* s) {
    argOut(os, static_cast<const char*>(s));
}
inline void argOut(std::ostringstream& os, bool b) {
    os << (b ? "true" : "false");
}
template <typename T> void argOut(std::ostringstream& os, const T& v) {
    if constexpr (std::is_pointer_v<T>) {
        if (v)
            os << static_cast<const void*>(v);
        else
            os << "null";
    } else {
        os << v;
    }
}

// "a, b, c" with texts quoted: the call log's argument column.
template <typename... A> std::string argsOf(const A&... a) {
    std::ostringstream os;
    os.precision(17);
    bool first = true;
    ((os << (first ? "" : ", "), argOut(os, a), first = false), ...);
    return os.str();
}

// The current host and its project model, as every host-function file reaches them.
inline Host& H() {
    return Host::current();
}
inline Model& M() {
    return *H().model;
}

// Logs a host call; the arguments are only formatted while the call log is on.
#define SIM_LOG(h, name, ...)                                                                      \
    do {                                                                                           \
        if ((h).logCalls) (h).logCall(name __VA_OPT__(, ::sim::argsOf(__VA_ARGS__)));              \
    } while (0)

// Registers a sim implementation under REAPER's name; the cast only compiles when the
// implementation has exactly the type of the host API table's entry.
#define SIM_REGISTER(host, name)                                                                   \
    (host).impls[#name] = reinterpret_cast<void*>(static_cast<reaper::fn::name>(&name))

// The opening of a host function that takes a handle: logs the call under the function's own
// name (REAPER's), resolves the handle with `check` (trk, itm, tk, src, proj) into `var`, and
// returns `fallback` (nothing for a void function) when the handle is null, deleted or
// foreign, which has failed the test. The remaining arguments go to the call log after the
// handle.
#define SIM_ENTER(var, check, handle, fallback, ...)                                               \
    SIM_LOG(::sim::Host::current(), __func__, handle __VA_OPT__(, ) __VA_ARGS__);                  \
    auto* const var = check(handle, __func__);                                                     \
    if (!var) return fallback

// REAPER ignores a parameter name it doesn't know; here it fails the test.
inline void unknownParam(const char* fn, const char* name) {
    Host::current().fail(std::string(fn) + ": unknown parameter name \"" +
                         (name ? name : "(null)") + "\"");
}

// The entry of a parameter table (entries with a `name`) for a parameter name; an unknown or
// null name fails the test and answers null.
template <typename Entry, std::size_t N>
const Entry* findParam(const Entry (&table)[N], const char* name, const char* fn) {
    if (name)
        for (const Entry& e : table)
            if (!std::strcmp(e.name, name)) return &e;
    unknownParam(fn, name);
    return nullptr;
}

// Logs a call to the current host.
#define LOG(...) SIM_LOG(::sim::H(), __VA_ARGS__)

} // namespace sim
