// Volume coalescing between take and track: a take's volume envelope folded into its track's
// volume envelope over the item's span, or the other way, without changing what is heard.
// The two cores are also what the export to Pro Tools calls, with its own items selected.
#pragma once
#include "reaper/types.hpp"

#include <vector>

namespace modules::envelopes {

// One new envelope point: time in seconds, value in the envelope's own scaling.
struct TV {
    double time;
    double value;
};

inline constexpr double kFloorDb = -200.0;            // an amplitude that is not above 0
inline constexpr double kDbToAmplitude = 0.115129254; // multiplies decibels inside exp
inline constexpr double kCoalesceGuard = 0.01;        // guard points outside the item's span

// Level in decibels of an amplitude; kFloorDb for 0, negatives and NaN.
double decibels(double amplitude);

// The amplitude of two amplitudes summed in decibels.
double foldedAmplitude(double a, double b);

// Sorts times ascending and drops every time equal to the last one kept.
void mergeBreakpointTimes(std::vector<double>& times);

// start, end and the times of both envelopes' own points within [start, end], sorted, without
// duplicates. Take envelope times count from start (the item position).
std::vector<double> collectBreakpointTimes(TrackEnvelope* take, TrackEnvelope* track, double start,
                                           double end);

// Both act on the items selected in the current project when called, open no undo block,
// refresh nothing and leave the item selection as it was.
// The take "Volume" of each item moves into its track's "Volume (Pre-FX)" (created when
// missing, with only that track selected for the moment); the take is left at unity.
void coalesceTakeToTrackCore();
// The track's "Volume (Pre-FX)" and "Volume" move into each item's take "Volume" (created
// when missing, with only that item selected for the moment); the track is left at unity
// over the item.
void coalesceTrackToTakeCore();

} // namespace modules::envelopes
