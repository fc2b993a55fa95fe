// The one JSON string escaper for every value put into a request body: track names, file paths,
// clip and track ids, timecodes. Texts without quotes, backslashes or control characters come
// out unchanged, so such bodies are byte for byte the fixed patterns.
#pragma once
#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>

namespace modules::protools::json_escape {

// Length of the escaped form (RFC 8259 string contents, without the surrounding quotes).
std::size_t escapedLength(std::string_view text);

// Writes the escaped form to out, which has room for escapedLength(text) bytes; returns the end.
char* escapeTo(char* out, std::string_view text);

// The escaped form in the arena (throws std::bad_alloc when the arena is out of memory).
std::string_view escape(std::pmr::memory_resource& arena, std::string_view text);

// A request body joined in the arena from fixed pieces (as they are) and gap values (escaped).
// Throws std::bad_alloc when the arena is out of memory.
struct Body {
    std::pmr::string text;
    explicit Body(std::pmr::memory_resource& arena) : text(&arena) {}
    void fixed(std::string_view s) {
        text.append(s);
    }
    void value(std::string_view s) {
        const std::size_t at = text.size();
        text.resize(at + escapedLength(s));
        escapeTo(text.data() + at, s);
    }
    std::string_view view() const {
        return {text.data(), text.size()};
    }
};

} // namespace modules::protools::json_escape
