// Copies and trims of host and Pro Tools texts. An empty view may have a null data pointer
// (an empty name or message from Pro Tools, a default view), so no copy here ever passes
// one to memcpy.
#pragma once
#include <cstddef>
#include <cstring>
#include <memory_resource>
#include <string_view>

namespace modules::kit {

// Copies text and a NUL into buf of cap bytes; false (buf untouched) when it does not fit.
inline bool intoBuffer(char* buf, std::size_t cap, std::string_view text) {
    if (text.size() >= cap) return false;
    if (!text.empty()) std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    return true;
}
template <std::size_t N> bool intoBuffer(char (&buf)[N], std::string_view text) {
    return intoBuffer(buf, N, text);
}

// Appends text at buf + len when it fits within cap (no NUL); false otherwise.
inline bool appendInto(char* buf, std::size_t cap, std::size_t& len, std::string_view text) {
    if (text.size() > cap - len) return false;
    if (!text.empty()) std::memcpy(buf + len, text.data(), text.size());
    len += text.size();
    return true;
}

// A copy of text in the arena; an empty text takes no memory.
inline std::string_view arenaCopy(std::pmr::memory_resource& arena, std::string_view text) {
    if (text.empty()) return {};
    char* p = static_cast<char*>(arena.allocate(text.size(), 1));
    std::memcpy(p, text.data(), text.size());
    return {p, text.size()};
}

// text without the characters of set at either end.
inline std::string_view trim(std::string_view text, std::string_view set = " \t") {
    const std::size_t b = text.find_first_not_of(set);
    if (b == std::string_view::npos) return {};
    return text.substr(b, text.find_last_not_of(set) - b + 1);
}

} // namespace modules::kit
