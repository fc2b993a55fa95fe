#include "modules/numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace modules::numbers {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// For a text from_chars has read whole but found out of range: whether its magnitude is
// at least 1 (so it overflowed) rather than below 1 (so it underflowed). Only the position of
// the first non-zero digit and the exponent matter; the exponent saturates far beyond any
// double's.
bool atLeastOne(const char* p, const char* end) {
    if (p < end && *p == '-') ++p;
    int64_t magnitude = 0; // the decimal exponent of the first non-zero digit
    int64_t intDigits = 0;
    bool seen = false; // a non-zero digit so far
    while (p < end && isDigit(*p)) {
        if (*p != '0') seen = true;
        if (seen) ++intDigits;
        ++p;
    }
    if (seen) {
        magnitude = intDigits - 1;
    } else if (p < end && *p == '.') {
        ++p;
        int64_t zeros = 0;
        while (p < end && *p == '0')
            ++p, ++zeros;
        magnitude = -(zeros + 1);
    }
    while (p < end && (isDigit(*p) || *p == '.'))
        ++p;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        constexpr int64_t kCap = int64_t{1} << 40;
        int64_t exponent = 0;
        for (; p < end && isDigit(*p); ++p)
            if (exponent < kCap) exponent = exponent * 10 + (*p - '0');
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude >= 0;
}

} // namespace

bool parseWhole(const char* begin, const char* end, double* out) {
    if (begin < end && *begin == '+') {
        ++begin;
        if (begin < end && *begin == '-') return false;
    }
    if (begin >= end) return false;
    double v = 0.0;
    const auto r = std::from_chars(begin, end, v, std::chars_format::general);
    if (r.ptr != end) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // As strtod reads them: too large is an infinity, too small a zero, of its sign.
        const bool negative = *begin == '-';
        v = atLeastOne(begin, end) ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) v = -v;
    } else if (r.ec != std::errc()) {
        return false;
    }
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
