// Background routines that act only when the project state change count moves, and the
// routines that move the edit cursor on every tick.
#pragma once
#include <cstdint>

namespace modules::kit {

// The change count one routine last acted on: zero at load, never reset, so switching the
// routine off and on again does not make it act by itself. Define each one at namespace scope;
// cursorFollows reaches every gate there is.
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

// Runs move, which only makes the edit cursor follow the play position or the mouse. That is
// no project change for the gated routines: one that had seen every change before it sees the
// count after it. (Otherwise the link of the edit cursor to the selection would pull the
// cursor, and playback with it, back on every tick.) A change made by anyone else before
// move still counts.
template <class F> void cursorFollows(F&& move) {
    const int32_t before = CountGate::count();
    move();
    CountGate::passOver(before, CountGate::count());
}

} // namespace modules::kit
