// Hiding and showing envelopes through their state chunks, the toggles that show an envelope
// on the selected tracks or takes (creating it with the host's own command first), and the
// last touched FX parameter's envelope, shown alone, by action or on every timer tick.
#include "modules/envelopes.hpp"

#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <cstring>

namespace modules::envelopes {
namespace {

// A chunk in the buffer is usable only with its NUL inside the buffer.
std::size_t textLength(const char* text) {
    const void* nul = std::memchr(text, '\0', kChunkBuffer);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : kChunkBuffer;
}

// The named envelope of the index-th selected track or item's active take; *more is false
// once the selection has no such entry.
TrackEnvelope* selectedTrackEnvelope(int index, const char* name, bool* more) {
    MediaTrack* track = reaper::GetSelectedTrack(nullptr, index);
    *more = track != nullptr;
    return track ? reaper::GetTrackEnvelopeByName(track, name) : nullptr;
}

TrackEnvelope* selectedTakeEnvelope(int index, const char* name, bool* more) {
    MediaItem* item = reaper::GetSelectedMediaItem(nullptr, index);
    *more = item != nullptr;
    if (!item) return nullptr;
    MediaItem_Take* take = reaper::GetActiveTake(item);
    return take ? reaper::GetTakeEnvelopeByName(take, name) : nullptr;
}

// The toggle of both kinds: one visible envelope among the selection hides them all;
// otherwise the host command makes them exist and they are all shown.
void toggleSelected(const char* name, int command, int (*count)(ReaProject*),
                    TrackEnvelope* (*envelopeOf)(int, const char*, bool*)) {
    reaper::PreventUIRefresh(1);
    bool hide = false;
    const int n = count(nullptr);
    for (int i = 0; i < n && !hide; ++i) {
        bool more = false;
        TrackEnvelope* env = envelopeOf(i, name, &more);
        if (!more) break;
        hide = env && isVisible(env);
    }
    if (!hide) reaper::Main_OnCommand(command, 0);
    const int again = count(nullptr);
    for (int i = 0; i < again; ++i) {
        bool more = false;
        TrackEnvelope* env = envelopeOf(i, name, &more);
        if (!more) break;
        if (env) setVisible(env, !hide);
    }
    reaper::SetCursorContext(1, nullptr);
    reaper::PreventUIRefresh(-1);
}

bool itemsSelected() {
    return reaper::CountSelectedMediaItems(nullptr) >= 1;
}

// The envelope of the last touched FX parameter, made when missing, with the envelopes that
// must go hidden first already hidden; null when there is none to show.
TrackEnvelope* lastTouchedEnvelope(int trackNumber, int fxNumber, int param) {
    if (trackNumber < 0x10000) {
        // The master track (0) and anything below it name no track here.
        if (trackNumber < 1) return nullptr;
        MediaTrack* track = reaper::GetTrack(nullptr, trackNumber - 1);
        if (!track) return nullptr;
        TrackEnvelope* env = reaper::GetFXEnvelope(track, fxNumber, param, false);
        if (!env) env = reaper::GetFXEnvelope(track, fxNumber, param, true);
        if (!env) return nullptr;
        hideTrackEnvelopes(track);
        return env;
    }
    MediaTrack* track = reaper::CSurf_TrackFromID(trackNumber & 0xFFFF, false);
    if (!track) return nullptr;
    MediaItem* item = reaper::GetTrackMediaItem(track, (trackNumber >> 16) - 1);
    if (!item) return nullptr;
    MediaItem_Take* take = reaper::GetTake(item, fxNumber >> 16);
    if (!take) return nullptr;
    TrackEnvelope* env = reaper::TakeFX_GetEnvelope(take, fxNumber & 0xFFFF, param, false);
    if (!env) env = reaper::TakeFX_GetEnvelope(take, fxNumber & 0xFFFF, param, true);
    if (!env) return nullptr;
    hideTakeEnvelopes(item);
    return env;
}

struct Touched {
    int track = -1, fx = -1, param = -1;
};
Touched g_lastShown; // what autoShowLastTouched last showed; never reset

// 64 KiB is too much for the stack of a host callback; UI thread only, and each read is done
// with before the next.
Chunk g_chunk;

} // namespace

bool readChunk(TrackEnvelope* env, Chunk& chunk) {
    chunk.flag = -1;
    if (!reaper::GetEnvelopeStateChunk(env, chunk.text, static_cast<int>(kChunkBuffer), false))
        return false;
    const std::size_t len = textLength(chunk.text);
    if (len >= kChunkBuffer) return false;
    chunk.flag = visibilityFlagAt(chunk.text, len);
    return true;
}

bool isVisible(TrackEnvelope* env) {
    return readChunk(env, g_chunk) && g_chunk.flag >= 0 && g_chunk.text[g_chunk.flag] == '1';
}

bool setVisible(TrackEnvelope* env, bool visible) {
    if (!readChunk(env, g_chunk) || g_chunk.flag < 0) return false;
    g_chunk.text[g_chunk.flag] = visible ? '1' : '0';
    reaper::SetEnvelopeStateChunk(env, g_chunk.text, false);
    return true;
}

void hideTrackEnvelopes(MediaTrack* track) {
    const int n = reaper::CountTrackEnvelopes(track);
    for (int j = 0; j < n; ++j)
        if (TrackEnvelope* env = reaper::GetTrackEnvelope(track, j)) setVisible(env, false);
}

void hideTakeEnvelopes(MediaItem* item) {
    static char text[kChunkBuffer]; // UI thread only; never two at once
    if (!reaper::GetItemStateChunk(item, text, static_cast<int>(kChunkBuffer), false)) return;
    const std::size_t len = textLength(text);
    if (len >= kChunkBuffer) return;
    hideItemEnvelopeFlags(text, len);
    reaper::SetItemStateChunk(item, text, true);
}

void toggleTrackEnvelope(const char* name, int command) {
    toggleSelected(name, command, reaper::CountSelectedTracks, selectedTrackEnvelope);
}

void toggleTakeEnvelope(const char* name, int command) {
    toggleSelected(name, command, reaper::CountSelectedMediaItems, selectedTakeEnvelope);
}

// ---- handlers

void hideAllTrack() {
    reaper::PreventUIRefresh(1);
    const int n = reaper::CountTracks(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaTrack* track = reaper::GetTrack(nullptr, i);
        if (!track) break;
        hideTrackEnvelopes(track);
    }
    reaper::PreventUIRefresh(-1);
}

namespace {
void hideAllTakeBody() {
    const int n = reaper::CountMediaItems(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaItem* item = reaper::GetMediaItem(nullptr, i);
        if (!item) break;
        hideTakeEnvelopes(item);
    }
}
} // namespace

void hideAllTake() {
    reaper::PreventUIRefresh(1);
    hideAllTakeBody();
    reaper::PreventUIRefresh(-1);
}

void hideAll() {
    reaper::PreventUIRefresh(1);
    hideAllTrack();
    hideAllTakeBody();
    reaper::PreventUIRefresh(-1);
}

void toggleVolumeEnvelopes() {
    if (itemsSelected())
        toggleTakeEnvelope("Volume", reaper::command::kToggleTakeVolumeEnvelope);
    else
        toggleTrackEnvelope("Volume", reaper::command::kToggleTrackVolumeEnvelope);
}

void toggleVolumeEnvelopesPreFX() {
    toggleTrackEnvelope("Volume (Pre-FX)", reaper::command::kToggleTrackPreFxVolumeEnvelope);
}

void togglePanEnvelopes() {
    if (itemsSelected())
        toggleTakeEnvelope("Pan", reaper::command::kToggleTakePanEnvelope);
    else
        toggleTrackEnvelope("Pan", reaper::command::kToggleTrackPanEnvelope);
}

void togglePanEnvelopesPreFX() {
    toggleTrackEnvelope("Pan (Pre-FX)", reaper::command::kToggleTrackPreFxPanEnvelope);
}

void togglePitchEnvelopes() {
    toggleTakeEnvelope("Pitch", reaper::command::kToggleTakePitchEnvelope);
}

void toggleMuteEnvelopes() {
    toggleTrackEnvelope("Mute", reaper::command::kToggleTrackMuteEnvelope);
}

namespace {
// The envelope of the touched parameter shown alone, and made the cursor's context.
void showTouched(int trackNumber, int fxNumber, int param) {
    TrackEnvelope* env = lastTouchedEnvelope(trackNumber, fxNumber, param);
    if (!env) return;
    setVisible(env, true);
    reaper::SetCursorContext(2, env);
}
} // namespace

void toggleLastTouchedFX() {
    int trackNumber = 0, fxNumber = 0, param = 0;
    if (!reaper::GetLastTouchedFX(&trackNumber, &fxNumber, &param)) return;
    showTouched(trackNumber, fxNumber, param);
}

void autoShowLastTouched() {
    int trackNumber = 0, fxNumber = 0, param = 0;
    if (!reaper::GetLastTouchedFX(&trackNumber, &fxNumber, &param)) return;
    if (trackNumber == g_lastShown.track && fxNumber == g_lastShown.fx &&
        param == g_lastShown.param)
        return;
    g_lastShown = {trackNumber, fxNumber, param};
    showTouched(trackNumber, fxNumber, param);
}

} // namespace modules::envelopes
