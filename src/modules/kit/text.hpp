// Copies and trims of host and Pro Tools texts. An empty view may have a null data pointer
// (an empty name or message from Pro Tools, a default view), so no copy here ever passes
// one to memcpy.
#pragma once
#include <cstddef>
#include <cstdint>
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

// A set of bytes, one bit each; built once (constexpr) where a hot loop trims with it.
class ByteSet {
  public:
    explicit constexpr ByteSet(std::string_view members) {
        for (const char c : members) {
            const auto u = static_cast<unsigned char>(c);
            bits_[u >> 6] |= std::uint64_t{1} << (u & 63);
        }
    }
    constexpr bool has(char c) const {
        const auto u = static_cast<unsigned char>(c);
        return ((bits_[u >> 6] >> (u & 63)) & 1) != 0;
    }

  private:
    std::uint64_t bits_[4] = {};
};

// text without the bytes of set at either end: a walk from each end, where find_first_not_of
// would search the set with a call per byte.
inline std::string_view trim(std::string_view text, const ByteSet& set) {
    std::size_t b = 0, e = text.size();
    while (b < e && set.has(text[b]))
        ++b;
    while (e > b && set.has(text[e - 1]))
        --e;
    if (b == e) return {};
    return text.substr(b, e - b);
}
inline std::string_view trim(std::string_view text, std::string_view set = " \t") {
    return trim(text, ByteSet(set));
}

} // namespace modules::kit
