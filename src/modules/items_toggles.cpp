// The all-match toggles of mute, lock and loop, and the take channel-mode swaps and cycles.
#include "modules/items.hpp"
#include "modules/kit/host_int.hpp"
#include "modules/kit/undo.hpp"
#include "reaper/api.hpp"

namespace modules::items {
namespace {

// One flag of n objects made to match: cleared on all when any of them has it, else set on
// all. at(i) gives the i-th object; a null one ends both walks.
template <class At, class Get, class Set> void allMatch(int n, At at, Get get, Set set) {
    double target = 1.0;
    for (int i = 0; i < n; ++i) {
        auto* obj = at(i);
        if (!obj) break;
        if (get(obj) != 0.0) {
            target = 0.0;
            break;
        }
    }
    for (int i = 0; i < n; ++i) {
        auto* obj = at(i);
        if (!obj) break;
        set(obj, target);
    }
}

void selectedItemsMatch(int n, const char* flag) {
    allMatch(
        n, [](int i) { return reaper::GetSelectedMediaItem(nullptr, i); },
        [flag](MediaItem* it) { return reaper::GetMediaItemInfo_Value(it, flag); },
        [flag](MediaItem* it, double v) { reaper::SetMediaItemInfo_Value(it, flag, v); });
}

void toggleItemFlag(const char* flag, const char* undoName) {
    const int n = reaper::CountSelectedMediaItems(nullptr);
    if (n == 0) return;
    kit::UndoBlock undo(undoName);
    selectedItemsMatch(n, flag);
}

// Sets each selected item's active take to the channel mode next(m, c), where m is its mode
// now and c the channel count of its source (0 without one).
template <class Next> void eachActiveTakeMode(const char* undoName, Next next) {
    kit::UndoBlock undo(undoName);
    const int n = reaper::CountSelectedMediaItems(nullptr);
    for (int i = 0; i < n; ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        if (!item) break;
        MediaItem_Take* take = reaper::GetActiveTake(item);
        if (!take) continue;
        const int m =
            kit::truncatedInt(reaper::GetMediaItemTakeInfo_Value(take, "I_CHANMODE")).value_or(0);
        PCM_source* source = reaper::GetMediaItemTake_Source(take);
        const int c = source ? reaper::GetMediaSourceNumChannels(source) : 0;
        reaper::SetMediaItemTakeInfo_Value(take, "I_CHANMODE", next(m, c));
    }
}

} // namespace

void toggleMute() {
    const int n = reaper::CountSelectedMediaItems(nullptr);
    reaper::Undo_BeginBlock();
    if (n > 0) {
        selectedItemsMatch(n, "B_MUTE");
        reaper::Undo_EndBlock("Item Mute", -1);
        return;
    }
    allMatch(
        reaper::CountSelectedTracks(nullptr),
        [](int i) { return reaper::GetSelectedTrack(nullptr, i); },
        [](MediaTrack* t) { return reaper::GetMediaTrackInfo_Value(t, "B_MUTE"); },
        [](MediaTrack* t, double v) { reaper::SetMediaTrackInfo_Value(t, "B_MUTE", v); });
    reaper::Undo_EndBlock("Track Mute", -1);
}

void toggleLock() {
    toggleItemFlag("C_LOCK", "Item Lock");
}

void toggleLoop() {
    toggleItemFlag("B_LOOPSRC", "Item Loop");
}

void toggleStereoChannel() {
    eachActiveTakeMode("Toggle Stereo Channels", [](int m, int) { return m == 0 ? 1 : 0; });
}

// Modes are computed wide: a source can report any channel count.
void cycleChannelsMono() {
    eachActiveTakeMode("Cycle Take Channels", [](int m, int c) {
        const long long v = static_cast<long long>(m < 2 ? 2 : m) + 1;
        return v > static_cast<long long>(c) + 2 ? 0.0 : static_cast<double>(v);
    });
}

void cycleChannelsStereo() {
    eachActiveTakeMode("Cycle Take Channels", [](int m, int c) {
        const long long v = static_cast<long long>(m < 66 ? 66 : m) + 1;
        return v < static_cast<long long>(c) + 66 ? static_cast<double>(v) : 0.0;
    });
}

} // namespace modules::items
