// Host numbers that hold whole values (flags, channel modes, track numbers) read as ints.
#pragma once

namespace modules::kit {

// v truncated toward zero; NaN or a value beyond an int's range gives fallback rather than
// undefined behaviour.
inline int truncatedInt(double v, int fallback = 0) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return fallback;
    return static_cast<int>(v);
}

} // namespace modules::kit
