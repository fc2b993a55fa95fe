// PTSL's numbers (its CommandId enumeration) for the commands this extension sends; the one
// list every request takes its number from.
#pragma once
#include <cstdint>

namespace ptsl {

enum class Command : int32_t {
    GetTrackList = 3,
    GetFileLocation = 16,
    ExportSessionInfoAsText = 30,
    GetSessionPath = 43,
    RegisterConnection = 70,
    CreateNewTracks = 72,
    SetTimelineSelection = 81,
    ImportAudioToClipList = 123,
    SpotClipsByID = 124,
    GetEditSelection = 131,
    SetTrackControlBreakpoints = 150,
};

} // namespace ptsl
