// Helpers shared by the sim's host-function files.
#pragma once
#include "host.hpp"
#include "reaper/api.hpp"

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
inline void argOut(std::ostringstream& os, char* s) { argOut(os, static_cast<const char*>(s)); }
inline void argOut(std::ostringstream& os, bool b) { os << (b ? "true" : "false"); }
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

// Logs a host call; the arguments are only formatted while the call log is on.
#define SIM_LOG(h, name, ...)                                                                      \
    do {                                                                                           \
        if ((h).logCalls) (h).logCall(name __VA_OPT__(, ::sim::argsOf(__VA_ARGS__)));              \
    } while (0)

// Registers a sim implementation under REAPER's name; the cast only compiles when the
// implementation has exactly the type of the host API table's entry.
#define SIM_REGISTER(host, name)                                                                   \
    (host).impls[#name] = reinterpret_cast<void*>(static_cast<reaper::fn::name>(&name))

} // namespace sim
