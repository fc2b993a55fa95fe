/*
 * Changes a View's start and scale for zooming, scrolling and following a time; pixels divided by
 * pixelsPerSecond give seconds, and start is never set below 0.
 */
#include "arrange_view.hpp"

#include <algorithm>

namespace sim {
namespace {

constexpr double kMinPixelsPerSecond = 0.001;
constexpr double kMaxPixelsPerSecond = 100000.0;

double halfWidthSeconds(const View& v) {
    return v.width / 2.0 / v.pixelsPerSecond;
}

} // namespace

double viewEnd(const View& v) {
    return v.start + v.width / v.pixelsPerSecond;
}

bool inView(const View& v, double time) {
    return time >= v.start && time < viewEnd(v);
}

void zoomView(View& v, double factor, double centre) {
    const double pps =
        std::clamp(v.pixelsPerSecond * factor, kMinPixelsPerSecond, kMaxPixelsPerSecond);
    if (inView(v, centre)) {
        // Measured at the old scale: with start 0, 10 pixels per second and centre 4, x is 40;
        // doubling gives start 4 - 40 / 20 = 2, which puts 4 at pixel 40 again.
        const double x = (centre - v.start) * v.pixelsPerSecond; // kept on screen
        v.pixelsPerSecond = pps;
        v.start = std::max(0.0, centre - x / pps);
    } else {
        // Set first, because halfWidthSeconds must read the new scale.
        v.pixelsPerSecond = pps;
        v.start = std::max(0.0, centre - halfWidthSeconds(v));
    }
}

void scrollView(View& v, double pixels) {
    v.start = std::max(0.0, v.start + pixels / v.pixelsPerSecond);
}

void showTime(View& v, double time) {
    if (inView(v, time)) return;
    v.start = std::max(0.0, time - halfWidthSeconds(v));
}

} // namespace sim
