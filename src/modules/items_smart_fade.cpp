// Smart fade: crossfades between neighbouring selected items, default fades elsewhere.
#include "modules/items.hpp"

#include "reaper/api.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace modules::items {
namespace {

constexpr double kFallbackLength = 0.042;

// A length in seconds from the host's configuration; the fallback when the variable is missing
// or is not the size of a double (reading one through the pointer would go past it).
double configSeconds(const char* name) {
    int size = 0;
    const void* v = reaper::get_config_var(name, &size);
    if (!v || size != static_cast<int>(sizeof(double))) return kFallbackLength;
    double seconds = 0.0;
    std::memcpy(&seconds, v, sizeof seconds);
    return seconds;
}

double get(MediaItem* item, const char* parm) {
    return reaper::GetMediaItemInfo_Value(item, parm);
}
void set(MediaItem* item, const char* parm, double v) {
    reaper::SetMediaItemInfo_Value(item, parm, v);
}

// REAPER reports -1 for "no automatic fade"; only a real automatic length becomes manual.
void fixAutomaticFade(MediaItem* item, const char* manual, const char* automatic) {
    const double a = get(item, automatic);
    if (a > 0.0) {
        set(item, manual, a);
        set(item, automatic, 0.0);
    }
}

bool hasFade(MediaItem* item, const char* manual, const char* automatic) {
    return get(item, manual) != 0.0 || get(item, automatic) > 0.0;
}

void fadeTrack(const std::vector<MediaItem*>& items, double F, double X) {
    const size_t n = items.size();
    for (size_t k = 0; k < n; ++k) {
        MediaItem* item = items[k];
        MediaItem* prev = k > 0 ? items[k - 1] : nullptr;
        MediaItem* next = k + 1 < n ? items[k + 1] : nullptr;
        const double pos = get(item, "D_POSITION");
        const double len = get(item, "D_LENGTH");
        const double D = len < 2.0 * F ? len / 2.0 : F;

        fixAutomaticFade(item, "D_FADEINLEN", "D_FADEINLEN_AUTO");
        fixAutomaticFade(item, "D_FADEOUTLEN", "D_FADEOUTLEN_AUTO");

        if (!hasFade(item, "D_FADEINLEN", "D_FADEINLEN_AUTO") || optionOn("VX_SMARTFADEADJUST")) {
            double fadeIn = D;
            if (prev) {
                const double overlap = get(prev, "D_POSITION") + get(prev, "D_LENGTH") - pos;
                if (overlap > 0.0) fadeIn = overlap;
            }
            set(item, "D_FADEINLEN", std::max(fadeIn, 0.0));
        }

        if (hasFade(item, "D_FADEOUTLEN", "D_FADEOUTLEN_AUTO") && !optionOn("VX_SMARTFADEADJUST"))
            continue;
        const double C = len < 2.0 * X ? len / 2.0 : X;
        double fadeOut = D;
        if (next) {
            const double d = pos + len - get(next, "D_POSITION");
            if (d > 0.0)
                fadeOut = d;
            else
                fadeOut = -d <= C ? C : D;
        }
        set(item, "D_FADEOUTLEN", std::max(fadeOut, 0.0));
    }
}

} // namespace

void smartFade() {
    // Room for every selected item before the undo block opens: no track's list outgrows it,
    // so an allocation that fails does so before anything changed.
    std::vector<MediaItem*> list;
    list.reserve(static_cast<size_t>(std::max(reaper::CountSelectedMediaItems(nullptr), 0)));
    reaper::Undo_BeginBlock();
    const double F = configSeconds("deffadelen");
    const double X = configSeconds("defsplitxfadelen");
    const int selectedTracks = reaper::CountSelectedTracks(nullptr);
    const int trackCount = reaper::CountTracks(nullptr);
    for (int i = 0; i < trackCount; ++i) {
        MediaTrack* track = reaper::GetTrack(nullptr, i);
        if (!track) break;
        if (selectedTracks > 0 && !reaper::IsTrackSelected(track)) continue;
        list.clear();
        for (int j = 0; j < reaper::CountTrackMediaItems(track); ++j) {
            MediaItem* item = reaper::GetTrackMediaItem(track, j);
            if (item && reaper::IsMediaItemSelected(item)) list.push_back(item);
        }
        if (!list.empty()) fadeTrack(list, F, X);
    }
    reaper::Undo_EndBlock("Smart Fade", -1);
}

} // namespace modules::items
