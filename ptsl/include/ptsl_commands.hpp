// PTSL's numbers (its CommandId enumeration) for the commands this extension sends; the one
// list every request takes its number from.
#pragma once
#include <cstdint>

namespace ptsl {

enum class Command : int32_t {
    GetTrackList = 3,
    GetFileLocation = 16,
    ExportSessionInfoAsText = 30,
    RegisterConnection = 70,
    SetTimelineSelection = 81,
    GetEditSelection = 131,
};

} // namespace ptsl
