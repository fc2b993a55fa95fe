// Integers the host hands out as doubles (track numbers, folder depths and states, heights):
// REAPER keeps them as ints, and a double no int can hold must not be converted blindly.
#pragma once
#include <climits>
#include <optional>

namespace modules::kit {

// v truncated towards zero, as REAPER's own conversion gives; nothing for NaN or a value
// outside an int's range.
inline std::optional<int> truncatedInt(double v) {
    if (!(v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0))
        return std::nullopt;
    return static_cast<int>(v);
}

// The same, with a value that stands in for nothing.
inline int truncatedInt(double v, int fallback) {
    return truncatedInt(v).value_or(fallback);
}

} // namespace modules::kit
