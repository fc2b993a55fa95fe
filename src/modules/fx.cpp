/*
 * Places a named effect on the chain of each selected track or each selected item's active take,
 * depending on where the focus was last. The entry points pass a name to addFXToTakeOrTrack, which
 * opens one undo block and walks the selection. Both walks share placeOn, handing it small lambdas
 * that hide whether a take or a track is edited.
 */
#include "modules/fx.hpp"

#include "reaper/api.hpp"

#include <climits>

namespace modules::fx {
namespace {

constexpr const char* kSurroundPan = "ReaSurroundPan";

// The host's instantiate argument: 0 only looks up, 1 adds unless there, -1000 - p inserts
// a new instance at position p.
constexpr int kLookUp = 0;
constexpr int kAddOrRecall = 1;
constexpr int kInsertAt = -1000;

// add(name, instantiate) and open(index) act on one take's or track's chain.
template <typename Add, typename Open> void placeOn(const char* name, Add add, Open open) {
    // A negative index means the chain has no such instance, and the plain add-or-recall applies.
    const int surround = add(kSurroundPan, kLookUp);
    int placement = kAddOrRecall;
    if (surround >= 0) {
        if (surround > INT_MAX + kInsertAt) return; // no position argument reaches it
        // An effect already in the chain is recalled where it stands. Otherwise, with the panner
        // at index 2, placement becomes -1002, which inserts at position 2 and pushes the panner
        // to 3.
        if (!(name[0] != '\0' && add(name, kLookUp) >= 0)) placement = kInsertAt - surround;
    }
    const int index = add(name, placement);
    // An instance inserted before the panner is not opened; a negative index means the add failed.
    if (placement == kAddOrRecall && index >= 0) open(index);
}

void onTakes(const char* name) {
    for (int i = 0; i < reaper::CountSelectedMediaItems(nullptr); ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        if (!item) continue;
        MediaItem_Take* take = reaper::GetActiveTake(item);
        // An item without an active take has no chain to edit, so it is passed over.
        if (!take) continue;
        placeOn(
            name,
            [take](const char* n, int inst) { return reaper::TakeFX_AddByName(take, n, inst); },
            [take](int fx) { reaper::TakeFX_SetOpen(take, fx, true); });
    }
}

void onTracks(const char* name) {
    for (int i = 0; i < reaper::CountSelectedTracks(nullptr); ++i) {
        MediaTrack* track = reaper::GetSelectedTrack(nullptr, i);
        if (!track) continue;
        placeOn(
            name,
            [track](const char* n, int inst) {
                // The false selects the track's normal chain rather than its input or monitoring
                // chain.
                return reaper::TrackFX_AddByName(track, n, false, inst);
            },
            [track](int fx) { reaper::TrackFX_SetOpen(track, fx, true); });
    }
}

} // namespace

void addFXToTakeOrTrack(const char* name) {
    // These are function pointers filled in from the host, so they are tested before the undo
    // block opens.
    if (!reaper::TrackFX_AddByName || !reaper::TrackFX_SetOpen || !reaper::TakeFX_AddByName ||
        !reaper::TakeFX_SetOpen || !reaper::GetCursorContext2)
        return;
    if (!name) name = "";
    reaper::Undo_BeginBlock();
    // 0 is the track panel; the items, the envelopes and anything else mean takes.
    const bool tracks = reaper::GetCursorContext2(true) == 0;
    if (tracks)
        onTracks(name);
    else
        onTakes(name);
    reaper::Undo_EndBlock(tracks ? "Add TrackFX" : "Add TakeFX", -1);
}

void addSelectedFXToTakeOrTrack() {
    addFXToTakeOrTrack("");
}
void addTremolator() {
    addFXToTakeOrTrack("Tremolator");
}
void addMComb() {
    addFXToTakeOrTrack("MCombMB");
}
void addAltiverb() {
    addFXToTakeOrTrack("Altiverb");
}
void addValhallaDelay() {
    addFXToTakeOrTrack("ValhallaDelay");
}
void addValhallaVintageVerb() {
    addFXToTakeOrTrack("ValhallaVintageVerb");
}
void addProQ() {
    addFXToTakeOrTrack("Pro-Q");
}
void add6060() {
    addFXToTakeOrTrack("6060");
}
void addSatin() {
    addFXToTakeOrTrack("Satin");
}

} // namespace modules::fx
