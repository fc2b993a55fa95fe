// What a project tab keeps for rendering and exporting: its render settings and sample rate,
// its render metadata, its markers and its time offset; and the switches tests use to make
// the new-tab and subproject commands misbehave.
//
// Host choices, so tests know what they rely on:
// - numbers (GetSetProjectInfo) and texts (GetSetProjectInfo_String) start at 0 and empty
//   ("PROJECT_SRATE" is Project::sampleRate, 48000 unless a test sets it); a
//   write stores the value exactly (texts byte for byte) and counts as a change when it
//   differs;
// - render metadata is a map from key to value; a read of a key the tab does not hold writes
//   the empty text and returns false; a write of "key|" stores the empty value;
// - markers keep the order they were added in; a wanted index already taken, or one below 1,
//   gives the next free index (REAPER's own numbering);
// - the time offset is the "projtimeoffs" configuration variable of the current tab.
#pragma once
#include "reaper/types.hpp"

#include <map>
#include <string>
#include <vector>

namespace sim {

struct Marker {
    int index = 0;
    bool region = false;
    double position = 0.0;
    double regionEnd = 0.0;
    std::string name;
};

struct ProjectSettings {
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> metadata;
    std::vector<Marker> markers;
    double timeOffset = 0.0;
};

// How the built-in commands of the export behave (a test switches them to provoke faults),
// and what the plug-in wrote through the chunk functions.
struct ExportState {
    // 40859: a new tab at the end of the list (REAPER's), none at all, or one right after the
    // current tab (so the last tab is an older one).
    enum class NewTab { Appends, Fails, AfterCurrent } newTab = NewTab::Appends;
    bool subprojectWritesNothing = false; // 42332 saves the project but writes no "-PROX" file
    bool subprojectSavesNothing = false;  // 42332 does nothing at all
    struct ChunkWrite {
        const void* track;
        std::string text;
    };
    std::vector<ChunkWrite> trackChunkWrites; // every SetTrackStateChunk, in order
    // Test devices: GetTrackStateChunk of this track fails as for a chunk too long, or hands
    // out this text instead of the generated chunk.
    const void* chunkTooLong = nullptr;
    std::map<const void*, std::string> chunkText;
};

// The number names GetSetProjectInfo serves per tab, and the text names of
// GetSetProjectInfo_String (besides "RENDER_METADATA").
bool isProjectNumber(const std::string& name);
bool isProjectText(const std::string& name);
// The 18 metadata keys the host knows.
bool isMetadataKey(const std::string& key);

// GetSetProjectInfo of one of the tab's numbers (fns_export.cpp).
double projectNumber(ReaProject* project, const std::string& name, double value, bool set);

} // namespace sim
