// Positions that may reach the edit cursor or the items: never NaN or infinite, never before
// the project start. Typed input and host texts can name anything.
#pragma once
#include <cmath>
#include <optional>

namespace modules::kit {

// t where it is finite, 0 for a negative t, nothing for NaN or an infinity.
inline std::optional<double> sanePosition(double t) {
    if (!std::isfinite(t)) return std::nullopt;
    return t > 0.0 ? t : 0.0;
}

} // namespace modules::kit
