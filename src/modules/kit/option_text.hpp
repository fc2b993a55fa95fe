// Option texts: a window's ticks and choices stored as decimal integers joined by single
// commas ("1,0,0,0,1"). The reader hands back every field as a value or nothing, so a window
// that gives a missing or unreadable field its own default can tell; the five-integer form
// reads such a field as off.
#pragma once
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "modules/kit/text.hpp"

namespace modules::kit {

template <std::size_t N> using OptionFields = std::array<std::optional<std::int32_t>, N>;

// One field: an optional minus, then decimal digits, and nothing else, within 32 bits.
inline std::optional<std::int32_t> optionInt(std::string_view field) {
    std::int32_t v = 0;
    const char* end = field.data() + field.size();
    const auto r = std::from_chars(field.data(), end, v, 10);
    if (field.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

// The first N fields of text, cut at commas (not trimmed); text after the N-th is ignored.
template <std::size_t N> OptionFields<N> readOptionFields(std::string_view text) {
    OptionFields<N> out{};
    for (std::size_t k = 0; k < N; ++k) {
        const std::size_t comma = text.find(',');
        out[k] = optionInt(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

// The values in decimal joined by "," with a NUL into buf of cap bytes; false when they do not
// fit (buf then holds nothing usable).
template <std::size_t N>
bool formatOptionFields(char* buf, std::size_t cap, const std::array<std::int32_t, N>& values) {
    std::size_t len = 0;
    for (std::size_t k = 0; k < N; ++k) {
        char tmp[12];
        const auto r = std::to_chars(tmp, tmp + sizeof tmp, values[k]);
        if (k > 0 && !appendInto(buf, cap, len, ",")) return false;
        if (!appendInto(buf, cap, len, std::string_view(tmp, r.ptr - tmp))) return false;
    }
    if (len >= cap) return false;
    buf[len] = '\0';
    return true;
}

// The five-integer option text.
inline bool formatOptionText(char* buf, std::size_t cap, const std::int32_t (&v)[5]) {
    return formatOptionFields<5>(buf, cap, {v[0], v[1], v[2], v[3], v[4]});
}

// The five ticks of a text: field k is on when it reads whole as a decimal 32-bit integer
// other than 0; a field that does not read, or is missing, is off.
inline void readOptionText(std::string_view text, bool (&out)[5]) {
    const OptionFields<5> f = readOptionFields<5>(text);
    for (std::size_t k = 0; k < 5; ++k)
        out[k] = f[k].value_or(0) != 0;
}

} // namespace modules::kit
