#include "modules/numbers.hpp"

#include <charconv>
#include <cmath>

namespace modules::numbers {

bool parseWhole(const char* begin, const char* end, double* out) {
    if (begin < end && *begin == '+') {
        ++begin;
        if (begin < end && *begin == '-') return false;
    }
    if (begin >= end) return false;
    double v = 0.0;
    const auto r = std::from_chars(begin, end, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end) return false;
    *out = v;
    return true;
}

size_t formatShortest(double v, char* out, size_t cap) {
    if (!std::isfinite(v) || cap == 0) return 0;
    const auto r = std::to_chars(out, out + cap - 1, v, std::chars_format::fixed);
    if (r.ec != std::errc()) return 0;
    *r.ptr = '\0';
    return static_cast<size_t>(r.ptr - out);
}

} // namespace modules::numbers
