// Track state chunks (GetTrackStateChunk / SetTrackStateChunk), generated from the model and
// read back into it. A chunk carries the track's items, as REAPER's does.
//
//     <TRACK
//     NAME "Dialog"             (quoted as REAPER quotes: "…", else '…', else `…`)
//     PEAKCOL <I_CUSTOMCOLOR>
//     MUTESOLO <B_MUTE> <I_SOLO> 0
//     NCHAN <I_NCHAN>
//     ISBUS <I_FOLDERDEPTH> <I_FOLDERCOMPACT>
//     TRACKHEIGHT <I_HEIGHTOVERRIDE> 0
//     SHOWINTCP <B_SHOWINTCP>
//     SEL <selected>
//     TRACKID {…}
//     <VOLENV2 …>               (the track's envelope blocks, envelopes.hpp, FX envelopes aside)
//     <FXCHAIN                  (only with plug-ins)
//     SHOW 0 / LASTSEL 0 / DOCKED 0
//     BYPASS 0 0 0 / <FX "VST: Comp" > / its PARMENV blocks / WAK 0 0   (per plug-in)
//     >
//     <ITEM …>                  (each item's chunk, envelopes.hpp, in the track's order)
//     >
//
// Setting a chunk reads every line; a line it does not know fails the test and changes
// nothing. Fields it lacks keep a new track's values. Envelope blocks make the envelope when
// the track has none of that name. The items become those of the chunk's ITEM blocks, as in
// REAPER: an item block of an item already on the track keeps that item; a block equal to the
// chunk of an item elsewhere (this tab or another) puts a copy of that item on the track, as
// REAPER would; any other item block is not modelled and fails the test. An item of the
// track that the chunk leaves out is deleted.
#pragma once
#include <string>

namespace sim {

struct Track;

std::string trackChunk(const Track& track);
// Applies it as described above; false (and a failure naming fn) when it cannot.
bool applyTrackChunk(Track& track, const std::string& text, const char* fn);

} // namespace sim
