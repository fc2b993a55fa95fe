/*
 * Escapes text for JSON in two passes that share one table of short escapes: escapedLength counts
 * the output bytes, then escapeTo writes exactly that many into a buffer sized beforehand.
 */
#include "modules/protools/json_escape.hpp"

namespace modules::protools::json_escape {
namespace {

// The short escapes JSON has; other control characters take the \u00XX form.
char shortEscape(unsigned char c) {
    switch (c) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\t':
        return 't';
    default:
        return 0;
    }
}

} // namespace

std::size_t escapedLength(std::string_view text) {
    std::size_t n = 0;
    // Unsigned matters: as a negative char, a UTF-8 byte such as 0xC3 would pass the c < 0x20 test
    // and be counted as 6.
    for (unsigned char c : text)
        n += shortEscape(c) ? 2 : c < 0x20 ? 6 : 1;
    return n;
}

char* escapeTo(char* out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (unsigned char c : text) {
        if (char e = shortEscape(c)) {
            *out++ = '\\';
            *out++ = e;
        } else if (c < 0x20) {
            *out++ = '\\';
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 15];
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    return out;
}

std::string_view escape(std::pmr::memory_resource& arena, std::string_view text) {
    const std::size_t n = escapedLength(text);
    if (n == 0) return {};
    char* p = static_cast<char*>(arena.allocate(n, 1));
    escapeTo(p, text);
    return {p, n};
}

} // namespace modules::protools::json_escape
