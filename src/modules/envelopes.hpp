// Envelope actions: visibility (hiding, toggling, the last touched FX parameter's envelope),
// punch and glide, take/track volume coalescing. The handlers are declared in handlers.hpp;
// these are the pieces they share.
//
// Visibility lives in an envelope's state chunk: the character after "VIS " on the envelope's
// visibility line, '1' visible, '0' hidden. Chunks are read into 64 KiB buffers; a chunk that
// does not fit is left alone, never written back cut short.
#pragma once
#include "modules/handlers.hpp"
#include "reaper/types.hpp"

#include <cstddef>

namespace modules::envelopes {

// Bytes of every state-chunk buffer, the NUL included.
inline constexpr std::size_t kChunkBuffer = 65536;
// The latest offset at which a "VIS " match counts, so its flag lies inside the buffer.
inline constexpr std::size_t kLastVisStart = 65531;

// The offset of the visibility flag in an envelope chunk of len bytes: the byte after the
// "VIS " that begins (after blanks) the first line beginning so, when that match starts at
// kLastVisStart or before and its flag lies before the text's end; -1 otherwise.
long visibilityFlagAt(const char* text, std::size_t len);

// Sets the visibility flag of every envelope block of an item chunk of len bytes to '0' and
// returns how many it set. Only the first visibility line directly inside each envelope
// block ("<VOLENV", "<PANENV", "<PARMENV" … any block whose tag is capitals ending in
// ENV, then optional digits) counts, so the same four characters in a take, source or note
// text stay as they are; nothing at or after len is read or written.
int hideItemEnvelopeFlags(char* text, std::size_t len);

// An envelope's chunk read into a 64 KiB buffer. `flag` is the visibility flag's offset, or
// -1 when the read failed or the chunk has none.
struct Chunk {
    char text[kChunkBuffer];
    long flag = -1;
};
bool readChunk(TrackEnvelope* env, Chunk& chunk);

// The envelope reads and its flag is '1'.
bool isVisible(TrackEnvelope* env);

// Reads the envelope's chunk and, when it has a flag, writes it as '1' or '0' and sets the
// chunk back (whatever the flag was). False when nothing was written.
bool setVisible(TrackEnvelope* env, bool visible);

// Every take envelope of the item hidden through the item's chunk, written back (also when
// nothing changed) when it reads.
void hideTakeEnvelopes(MediaItem* item);

// Every envelope of the track hidden.
void hideTrackEnvelopes(MediaTrack* track);

// The named envelope of the selected tracks (of the selected items' active takes): hidden on
// all of them when one shows it; otherwise the host command runs, which makes it exist where
// it is missing, and it is shown on all of them.
void toggleTrackEnvelope(const char* name, int command);
void toggleTakeEnvelope(const char* name, int command);

} // namespace modules::envelopes
