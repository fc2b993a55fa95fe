// The project grid as REAPER keeps it: a division in whole notes (0.25 is a quarter note) at
// the project tempo in quarter notes per minute. No tempo map or swing: one length throughout.
//
// Host choice: a test may set any numbers, a zero or non-finite length included (REAPER's own
// settings never give one), to see what the plug-in makes of a step it cannot use.
#pragma once

namespace sim {

struct Grid {
    double division = 0.25;
    double bpm = 120.0;
    // Seconds between two grid lines: a whole note is four beats.
    double seconds() const {
        return division * (4.0 * 60.0 / bpm);
    }
    void setSeconds(double s) {
        bpm = 240.0;
        division = s; // 240 bpm: one whole note a second
    }
};

} // namespace sim
