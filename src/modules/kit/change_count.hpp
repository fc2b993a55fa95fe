// Background routines that act only when the project state change count moves, and the
// routines that move the edit cursor.
#pragma once
#include <cstdint>

namespace modules::kit {

// The change count one routine last acted on: zero at load, never reset, so switching the
// routine off and on again does not make it act by itself. Define each one at namespace scope;
// movingTheCursor reaches every gate there is.
class CountGate {
  public:
    CountGate();
    CountGate(const CountGate&) = delete;
    CountGate& operator=(const CountGate&) = delete;

    // Runs act when the count differs from the one last seen, then keeps the count as it
    // stands after act, so that the routine's own changes never make it act again.
    template <class F> void onChange(F&& act) {
        if (count() == seen_) return;
        act();
        seen_ = count();
    }

    static int32_t count();
    // Every gate that had seen the count `before` sees `after` instead.
    static void passOver(int32_t before, int32_t after);

  private:
    int32_t seen_ = 0;
    CountGate* next_;
};

// Runs move, which moves only the edit cursor (and playback with it). No gated routine reads
// the edit cursor, so for them that is no project change: a gate that had seen every change
// before move sees the count after it. Otherwise a routine that pulls the cursor to the
// selection and one that follows the play position or the mouse would wake each other, and
// the gated routines that re-select, on every tick. A change anyone made before move still
// counts.
template <class F> void movingTheCursor(F&& move) {
    const int32_t before = CountGate::count();
    move();
    CountGate::passOver(before, CountGate::count());
}

} // namespace modules::kit
