// Envelope punch and glide: the value at the edit cursor written over the time selection or
// each razor edit, into the visible envelopes, all of them, or those of the razor lanes.
#pragma once
#include "reaper/types.hpp"

#include <cstddef>

namespace modules::envelopes {

// Punch keeps the envelope as it was just outside the range with points this far outside it.
inline constexpr double kPunchGuard = 0.001;

// Which envelopes an action reaches.
enum class Reach { Visible = 0, All = 1, RazorLanes = 2 };

// The values punch needs, all read from the envelope before anything changes: at the range
// start and end, just outside both ends, and at the edit cursor.
struct PunchValues {
    double atStart, atEnd, before, after, cursor;
};

// One point to insert, in the envelope's own time frame and scaling.
struct NewPoint {
    double time, value;
};

// The points punch inserts into each point list from s to e, in insert order; returns their
// count (1 to 4). Equal values need no guard: the envelope already meets the cursor value.
size_t punchPoints(double s, double e, const PunchValues& v, NewPoint out[4]);

// The points glide inserts: from the start value to the cursor value (1 or 2).
size_t glidePoints(double s, double e, double atStart, double cursor, NewPoint out[2]);

void punchOrGlide(bool glide, Reach reach);
void applyEnvelopesForTrack(MediaTrack* track, double start, double end, bool visibleOnly,
                            bool glide);

namespace Envelope {
// offset is subtracted from start, end and the cursor: the owning item's position for a take
// envelope, 0 for a track envelope.
void punch(TrackEnvelope* envelope, double offset, double start, double end);
void glide(TrackEnvelope* envelope, double offset, double start, double end);
} // namespace Envelope

} // namespace modules::envelopes
