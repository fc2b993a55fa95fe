// Option texts: a window's flags and choices stored as signed decimal integers joined by
// commas ("1,0,0,0,1"). Each window decides what a missing or unreadable field means, so the
// reader hands back every field as a value or nothing.
#pragma once
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "modules/kit/text.hpp"

namespace modules::kit {

template <std::size_t N> using OptionFields = std::array<std::optional<int32_t>, N>;

// One field: an optional sign, then decimal digits, and nothing else, within 32 bits.
inline std::optional<int32_t> optionInt(std::string_view field) {
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        if (field.empty() || field.front() < '0' || field.front() > '9') return std::nullopt;
    }
    int32_t v = 0;
    const auto r = std::from_chars(field.data(), field.data() + field.size(), v, 10);
    if (r.ec != std::errc() || r.ptr != field.data() + field.size()) return std::nullopt;
    return v;
}

// The first N fields of text, cut at commas (not trimmed); text after the N-th is ignored.
template <std::size_t N> OptionFields<N> readOptionFields(std::string_view text) {
    OptionFields<N> out{};
    std::size_t at = 0;
    for (std::size_t k = 0; k < N && at <= text.size(); ++k) {
        const std::size_t comma = text.find(',', at);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        out[k] = optionInt(text.substr(at, end - at));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return out;
}

// The values in decimal joined by "," with a NUL into buf of cap bytes; false when they do not
// fit (buf then holds no text of use).
template <std::size_t N>
bool formatOptionFields(char* buf, std::size_t cap, const std::array<int32_t, N>& values) {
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

} // namespace modules::kit
