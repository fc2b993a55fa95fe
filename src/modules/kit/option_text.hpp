// The five-integer option text some windows store their ticks in: five decimal integers
// joined by single commas ("1,0,0,0,1").
#pragma once
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace modules::kit {

// Writes the five values and a NUL into buf of cap bytes; false when they do not fit (buf
// then holds nothing usable).
inline bool formatOptionText(char* buf, std::size_t cap, const std::int32_t (&v)[5]) {
    if (cap == 0) return false;
    const int n =
        std::snprintf(buf, cap, "%d,%d,%d,%d,%d", static_cast<int>(v[0]), static_cast<int>(v[1]),
                      static_cast<int>(v[2]), static_cast<int>(v[3]), static_cast<int>(v[4]));
    return n > 0 && static_cast<std::size_t>(n) < cap;
}

// The five ticks of a text: field k is on when it reads whole as a decimal 32-bit integer
// other than 0; a field that does not read, or is missing, is off.
inline void readOptionText(std::string_view text, bool (&out)[5]) {
    bool more = true;
    for (bool& tick : out) {
        tick = false;
        if (!more) continue;
        const std::size_t comma = text.find(',');
        const std::string_view field = text.substr(0, comma);
        std::int32_t v = 0;
        const char* end = field.data() + field.size();
        const auto r = std::from_chars(field.data(), end, v);
        tick = !field.empty() && r.ec == std::errc() && r.ptr == end && v != 0;
        more = comma != std::string_view::npos;
        if (more) text.remove_prefix(comma + 1);
    }
}

} // namespace modules::kit
