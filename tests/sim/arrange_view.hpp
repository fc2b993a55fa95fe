// The arrange view's horizontal extent: where it starts, how many pixels a second takes, and
// how zooming, scrolling and a cursor move that asks the view to follow change them.
//
// Host choices, so tests know what they rely on:
// - the view starts at 0 or later and shows View::width pixels;
// - zooming (commands 1011 out, 1012 in) changes the pixels per second by a factor of 2, kept
//   within 0.001 and 100000, around the zoom centre as REAPER's default has it: the play
//   position while playing, else the edit cursor; a centre inside the view keeps its place on
//   screen, one outside it lands in the middle of the view;
// - CSurf_OnScroll moves the view by 8 pixels per unit of xdir (positive: later); ydir is only
//   logged;
// - SetEditCurPos with moveview scrolls the view only when the new cursor is outside it, and
//   then puts the cursor in the middle of the view.
#pragma once
#include "project.hpp"

namespace sim {

inline constexpr double kZoomStep = 2.0;
inline constexpr int kScrollPixelsPerUnit = 8;

double viewEnd(const View& v);
bool inView(const View& v, double time);
void zoomView(View& v, double factor, double centre);
void scrollView(View& v, double pixels);
void showTime(View& v, double time);

} // namespace sim
