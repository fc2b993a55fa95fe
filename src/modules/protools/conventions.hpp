// What every Pro Tools operation of the bridge shares: connect first, one scratch arena per
// operation, one request helper with its failure lines, the error text of a reply, and the
// console log.
#pragma once
#include <charconv>
#include <concepts>
#include <cstddef>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "modules/kit/text.hpp"
#include "modules/protools/ptsl_send.hpp"
#include "ptsl_commands.hpp"

namespace modules::protools::protools {

inline constexpr const char* kConnectFailed =
    "Could not connect to Pro Tools.\nMake sure Pro Tools is running with a session open.";

// Calls ptsl_connect; on failure shows the connection failure box titled after the operation
// and returns false (the operation then ends; nothing goes to the console).
bool connect(const char* title);

// One operation's scratch memory: whole pages from the system, released in one step when the
// arena goes out of scope. Throws std::bad_alloc when the system has no more.
struct Arena : std::pmr::monotonic_buffer_resource {
    static constexpr std::size_t kFirstChunk = 64 * 1024;
    Arena() : std::pmr::monotonic_buffer_resource(kFirstChunk) {}
};

// The PTSL error text of a reply flagged as an error: the first error message, else the whole
// reply text.
std::string_view errorText(std::string_view reply, std::pmr::memory_resource& arena);

// ---- the console log

inline constexpr std::size_t kLineBuffer = 4096;
inline constexpr std::size_t kMaxLine = 4094; // "!SHOW:" + message + "\n", at most

// A console line under construction in a fixed stack buffer; a line that outgrows the limit
// is marked and then dropped whole.
struct Line {
    char buf[kLineBuffer];
    std::size_t len = 0;
    bool over = false;

    void put(std::string_view s) {
        if (!over && !kit::appendInto(buf, kMaxLine, len, s)) over = true;
    }
    void put(ptsl::SendError e) {
        put("error.");
        put(ptsl::name(e));
    }
    template <std::integral T>
    requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>) void put(T v) {
        char tmp[24];
        put(std::string_view(tmp, std::to_chars(tmp, tmp + sizeof tmp, v).ptr - tmp));
    }
    void put(double v) {
        char tmp[400]; // the widest double in fixed notation
        auto r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, 3);
        if (r.ec != std::errc()) {
            over = true;
            return;
        }
        put(std::string_view(tmp, r.ptr - tmp));
    }
    void put(float v) {
        put(static_cast<double>(v));
    }
    void put(const char* s) {
        put(std::string_view(s));
    }
};

// Hands a finished line to the console, or drops it when it is too long.
void show(Line& line);

// Shows "!SHOW:" + text + "\n".
void log(std::string_view text);

// A fixed pattern whose "{}" marks take the arguments in order.
template <std::size_t N> struct Pattern {
    char text[N];
    consteval Pattern(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
    consteval bool empty() const {
        return N == 1;
    }
    consteval std::size_t holes() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i + 1 < N - 1; ++i)
            if (text[i] == '{' && text[i + 1] == '}') ++n, ++i;
        return n;
    }
};

// One instance per fixed pattern: texts as is, integers in decimal, floating-point values with
// three decimals, error values as "error." + name.
template <Pattern P, class... Args> void logFmt(const Args&... args) {
    static_assert(P.holes() == sizeof...(Args), "one argument per {} in the pattern");
    Line line;
    line.put("!SHOW:");
    constexpr std::string_view pattern(P.text, sizeof P.text - 1);
    std::size_t at = 0;
    [[maybe_unused]] auto literal = [&] { // unused by a pattern without holes
        const std::size_t hole = pattern.find("{}", at);
        line.put(pattern.substr(at, hole - at));
        at = hole == std::string_view::npos ? pattern.size() : hole + 2;
    };
    ((literal(), line.put(args)), ...);
    line.put(pattern.substr(at));
    line.put("\n");
    show(line);
}

// What one request came to. Without a reply to read, `failure` says why; the request's
// failure line has been written by then.
struct Answer {
    enum class Failure { SendFailed, OutOfMemory, ProToolsError };
    std::string_view reply; // the response body JSON, in the caller's memory
    std::optional<Failure> failure;

    bool ok() const {
        return !failure;
    }
    // Nothing came back at all (as opposed to Pro Tools answering with an error).
    bool unanswered() const {
        return failure && *failure != Failure::ProToolsError;
    }
};

// One Pro Tools request through the send wrapper, the reply copied into memory. A failed send
// writes SendLine (its "{}" marks take the context values and then, if one is left, the error
// value); Pro Tools' error reply writes ErrorLine with the context values and then the PTSL error
// text. An empty pattern writes nothing.
template <Pattern SendLine, Pattern ErrorLine, class... Context>
Answer request(std::pmr::memory_resource& memory, ptsl::Command command, std::string_view body,
               const Context&... context) {
    constexpr std::size_t n = sizeof...(Context);
    static_assert(SendLine.empty() || SendLine.holes() == n || SendLine.holes() == n + 1,
                  "the send line takes the context and at most the error value");
    static_assert(ErrorLine.empty() || ErrorLine.holes() == n + 1,
                  "the error line takes the context and the text");
    const auto sent = ptsl::sendRaw(memory, static_cast<int32_t>(command), body);
    if (const auto* e = std::get_if<ptsl::SendError>(&sent)) {
        if constexpr (SendLine.empty())
            ;
        else if constexpr (SendLine.holes() == n + 1)
            logFmt<SendLine>(context..., *e);
        else
            logFmt<SendLine>(context...);
        return {{},
                *e == ptsl::SendError::OutOfMemory ? Answer::Failure::OutOfMemory
                                                   : Answer::Failure::SendFailed};
    }
    const ptsl::RawReply& raw = std::get<ptsl::RawReply>(sent);
    if (raw.is_error) {
        if constexpr (!ErrorLine.empty())
            logFmt<ErrorLine>(context..., errorText(raw.bytes, memory));
        return {{}, Answer::Failure::ProToolsError};
    }
    return {raw.bytes, std::nullopt};
}

} // namespace modules::protools::protools
