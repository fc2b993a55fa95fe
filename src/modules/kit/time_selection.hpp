// The time selection as the host reports it (never the loop range).
#pragma once
#include "reaper/api.hpp"

namespace modules::kit {

struct Span {
    double start = 0.0;
    double end = 0.0;
    bool exists() const {
        return start != end;
    }
};

inline Span timeSelection() {
    Span s;
    reaper::GetSet_LoopTimeRange2(nullptr, false, false, &s.start, &s.end, false);
    return s;
}

} // namespace modules::kit
