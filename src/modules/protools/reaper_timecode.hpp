// Conversions between Pro Tools timecode texts and REAPER project positions, through
// REAPER's own time strings (mode 5, hours:minutes:seconds:frames).
#pragma once
#include <string_view>

namespace modules::protools::utilities {

inline constexpr int kTimecodeBufferSize = 128;

double timecodeToReaperPos(const char* text);
// Writes into buf (kTimecodeBufferSize bytes); the result points into buf.
std::string_view reaperPosToTimecode(char* buf, double position);

// Warns in a box when the project's timecode display does not match the Pro Tools session.
void validateFramerateMatch(bool dropFrame, double frameRate);

} // namespace modules::protools::utilities
