// Volume coalescing between take and track.
#include "modules/envelopes_coalesce.hpp"

#include "modules/handlers.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <algorithm>
#include <cmath>
#include <new>

namespace modules::envelopes {
namespace {

constexpr const char* kTakeVolume = "Volume";
// takeToTrack writes to the first name only. trackToTake folds both, in this order.
constexpr const char* kTrackNames[] = {"Volume (Pre-FX)", "Volume"};
// The scaling mode of the raw point values here. sum converts out of it before folding and back
// into it afterwards.
constexpr int kFaderScaling = 1;

double projectRate() {
    return reaper::GetSetProjectInfo(nullptr, "PROJECT_SRATE", 0.0, false);
}

// Gives the raw value in the envelope's own scaling. t is project time for a track envelope but
// counts from the item's start for a take envelope.
double valueAt(TrackEnvelope* envelope, double t, double rate) {
    double v = 0.0;
    reaper::Envelope_Evaluate(envelope, t, rate, 0, &v, nullptr, nullptr, nullptr);
    return v;
}

// The raw value of amplitude 1.0, which is 0 dB and so adds nothing when folded.
double unity() {
    return reaper::ScaleToEnvelopeMode(kFaderScaling, 1.0);
}

double sum(double takeValue, double trackValue) {
    const double a = reaper::ScaleFromEnvelopeMode(kFaderScaling, takeValue);
    const double b = reaper::ScaleFromEnvelopeMode(kFaderScaling, trackValue);
    return reaper::ScaleToEnvelopeMode(kFaderScaling, foldedAmplitude(a, b));
}

// Leaves the points unsorted to avoid a sort per insertion, so the caller must finish with
// Envelope_SortPoints. The -1 addresses the envelope itself, not an automation item.
void insert(TrackEnvelope* envelope, double t, double v) {
    bool noSort = true;
    reaper::InsertEnvelopePointEx(envelope, -1, t, v, 0, 0.0, false, &noSort);
}

// A failed read also returns a time, 0.0, so test ok before using it.
double pointTime(TrackEnvelope* envelope, int index, bool* ok) {
    double t = 0.0;
    *ok = reaper::GetEnvelopePointEx(envelope, -1, index, &t, nullptr, nullptr, nullptr, nullptr);
    return t;
}

void deleteAll(TrackEnvelope* envelope) {
    // Runs backwards because each deletion moves the later points down one index. Going forwards
    // would skip the point after each one deleted.
    for (int i = reaper::CountEnvelopePoints(envelope) - 1; i >= 0; --i)
        reaper::DeleteEnvelopePointEx(envelope, -1, i);
}

// Both ends are included, as in collectInto, so the track points removed are those whose times
// were collected.
void deleteSpan(TrackEnvelope* envelope, double start, double end) {
    for (int i = reaper::CountEnvelopePoints(envelope) - 1; i >= 0; --i) {
        bool ok = false;
        const double t = pointTime(envelope, i, &ok);
        if (ok && start <= t && t <= end) reaper::DeleteEnvelopePointEx(envelope, -1, i);
    }
}

// Gathers, in project time, the moments at which the folded curve needs a point. The two edges
// always count, even if neither envelope has a point there. For an item from 10 to 14, a take
// point at 1.5 becomes 11.5, while one at 6 becomes 16 and is dropped.
void collectInto(TrackEnvelope* take, TrackEnvelope* track, double start, double end,
                 std::vector<double>& times) {
    times.clear();
    times.push_back(start);
    times.push_back(end);
    const int takePoints = reaper::CountEnvelopePoints(take);
    for (int i = 0; i < takePoints; ++i) {
        bool ok = false;
        const double t = start + pointTime(take, i, &ok);
        if (ok && start <= t && t <= end) times.push_back(t);
    }
    const int trackPoints = reaper::CountEnvelopePoints(track);
    for (int i = 0; i < trackPoints; ++i) {
        bool ok = false;
        const double t = pointTime(track, i, &ok);
        if (ok && start <= t && t <= end) times.push_back(t);
    }
    mergeBreakpointTimes(times);
}

// The work lists of one core call, cleared for each item.
struct Fold {
    double rate;
    std::vector<double> times;
    std::vector<TV> points;
    // Track values kCoalesceGuard outside each edge. Written back as points there, they keep the
    // new values inside the span from bending the curve beyond it.
    double before = 0.0, after = 0.0;

    // The summed points of both envelopes over [pos, end] and the track's values just outside
    // it. False when a value is not finite: nothing is written for that item then, so NaN or
    // infinity from the host never lands in an envelope and the item is left as it was.
    bool build(TrackEnvelope* take, TrackEnvelope* track, double pos, double end) {
        collectInto(take, track, pos, end, times);
        points.clear();
        for (const double t : times) {
            const double x = valueAt(take, t - pos, rate);
            const double v = sum(x, valueAt(track, t, rate));
            if (!std::isfinite(v)) return false;
            points.push_back({t, v});
        }
        // Read now, while the track envelope is unchanged: the callers delete its points in the
        // span right after build.
        before = valueAt(track, pos - kCoalesceGuard, rate);
        after = valueAt(track, end + kCoalesceGuard, rate);
        return std::isfinite(before) && std::isfinite(after);
    }
};

// A copy of the selection, because createTakeVolume changes the live one while the items are being
// worked through.
std::vector<MediaItem*> selectedItems() {
    std::vector<MediaItem*> items;
    const int n = reaper::CountSelectedMediaItems(nullptr);
    items.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    for (int i = 0; i < n; ++i)
        if (MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i)) items.push_back(item);
    return items;
}

struct Span {
    double pos, end;
};

bool spanOf(MediaItem* item, Span* span) {
    const double pos = reaper::GetMediaItemInfo_Value(item, "D_POSITION");
    const double len = reaper::GetMediaItemInfo_Value(item, "D_LENGTH");
    span->pos = pos;
    span->end = pos + len;
    return std::isfinite(span->pos) && std::isfinite(span->end);
}

// Runs kToggleTrackPreFxVolumeEnvelope with only this track selected, then selects again every
// track that was.
TrackEnvelope* createPreFxVolume(MediaTrack* track) {
    std::vector<MediaTrack*> saved;
    const int n = reaper::CountSelectedTracks(nullptr);
    saved.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    for (int k = 0; k < n; ++k)
        if (MediaTrack* t = reaper::GetSelectedTrack(nullptr, k)) saved.push_back(t);
    // Always takes index 0, since each deselected track drops out and the next one moves to the
    // front. A rising index would skip tracks.
    for (int k = 0; k < n; ++k)
        if (MediaTrack* t = reaper::GetSelectedTrack(nullptr, 0))
            reaper::SetTrackSelected(t, false);
    reaper::SetTrackSelected(track, true);
    reaper::Main_OnCommand(reaper::command::kToggleTrackPreFxVolumeEnvelope, 0);
    // Deselected first, then selected again by the loop below only if it was in the saved list.
    reaper::SetTrackSelected(track, false);
    for (MediaTrack* t : saved)
        reaper::SetTrackSelected(t, true);
    return reaper::GetTrackEnvelopeByName(track, kTrackNames[0]);
}

// Runs kToggleTakeVolumeEnvelope with only this item selected, then selects the snapshot again.
TrackEnvelope* createTakeVolume(MediaItem* item, MediaItem_Take* take,
                                const std::vector<MediaItem*>& snapshot) {
    for (MediaItem* it : snapshot)
        reaper::SetMediaItemSelected(it, false);
    reaper::SetMediaItemSelected(item, true);
    reaper::Main_OnCommand(reaper::command::kToggleTakeVolumeEnvelope, 0);
    // The item is in the snapshot itself, so this loop also restores its own selection.
    for (MediaItem* it : snapshot)
        reaper::SetMediaItemSelected(it, true);
    return reaper::GetTakeEnvelopeByName(take, kTakeVolume);
}

bool hasPoints(TrackEnvelope* envelope) {
    return envelope && reaper::CountEnvelopePoints(envelope) > 0;
}

// Automation items play over the track envelope's own points: a fold written under one would
// not be heard, and its values would count twice once the take holds them too. Such a track
// envelope is left alone.
bool hasAutomationItems(TrackEnvelope* envelope) {
    return reaper::CountAutomationItems(envelope) != 0;
}

// A track envelope whose points can be folded into the take.
bool foldable(TrackEnvelope* envelope) {
    return hasPoints(envelope) && !hasAutomationItems(envelope);
}

// Moves the take's volume into the track's pre-FX envelope and leaves the take at unity, so the
// two together still give the same level. Points change only after build has succeeded.
void takeToTrack(MediaItem* item, Fold& fold) {
    MediaItem_Take* take = reaper::GetActiveTake(item);
    TrackEnvelope* takeEnv = take ? reaper::GetTakeEnvelopeByName(take, kTakeVolume) : nullptr;
    if (!hasPoints(takeEnv)) return;
    MediaTrack* track = reaper::GetMediaItem_Track(item);
    Span span{};
    if (!track || !spanOf(item, &span)) return;
    TrackEnvelope* trackEnv = reaper::GetTrackEnvelopeByName(track, kTrackNames[0]);
    // The command is a toggle, so it runs only when the envelope was not found.
    if (!trackEnv) trackEnv = createPreFxVolume(track);
    if (!trackEnv || hasAutomationItems(trackEnv)) return;
    if (!fold.build(takeEnv, trackEnv, span.pos, span.end)) return;

    // Old points must go before the folded ones arrive, or both would shape the span.
    deleteSpan(trackEnv, span.pos, span.end);
    for (const TV& p : fold.points)
        insert(trackEnv, p.time, p.value);
    insert(trackEnv, span.pos - kCoalesceGuard, fold.before);
    insert(trackEnv, span.end + kCoalesceGuard, fold.after);
    reaper::Envelope_SortPoints(trackEnv);

    deleteAll(takeEnv);
    reaper::InsertEnvelopePointEx(takeEnv, -1, 0.0, unity(), 0, 0.0, false, nullptr);
    reaper::Envelope_SortPoints(takeEnv);
}

// The reverse of takeToTrack, for both track envelopes. The take's points are replaced by the
// sums, and the track is set to unity across the item.
void trackToTake(MediaItem* item, const std::vector<MediaItem*>& snapshot, Fold& fold) {
    MediaItem_Take* take = reaper::GetActiveTake(item);
    MediaTrack* track = reaper::GetMediaItem_Track(item);
    Span span{};
    if (!take || !track || !spanOf(item, &span)) return;
    // Tested before a take envelope is created, so an item with nothing to fold does not gain one.
    if (!foldable(reaper::GetTrackEnvelopeByName(track, kTrackNames[0])) &&
        !foldable(reaper::GetTrackEnvelopeByName(track, kTrackNames[1])))
        return;
    TrackEnvelope* takeEnv = reaper::GetTakeEnvelopeByName(take, kTakeVolume);
    if (!takeEnv) takeEnv = createTakeVolume(item, take, snapshot);
    if (!takeEnv) return;

    // The second round starts from the result of the first. With the take at -6 dB, pre-FX at -3
    // and volume at -2, the take goes to -9 and then to -11.
    for (const char* name : kTrackNames) {
        TrackEnvelope* trackEnv = reaper::GetTrackEnvelopeByName(track, name);
        if (!foldable(trackEnv)) continue;
        if (!fold.build(takeEnv, trackEnv, span.pos, span.end)) continue;

        deleteAll(takeEnv);
        // Back from project time to take time: in an item at 10, a point at 11.5 is stored at 1.5.
        for (const TV& p : fold.points)
            insert(takeEnv, p.time - span.pos, p.value);
        reaper::Envelope_SortPoints(takeEnv);

        deleteSpan(trackEnv, span.pos, span.end);
        const double one = unity();
        insert(trackEnv, span.pos, one);
        insert(trackEnv, span.end, one);
        insert(trackEnv, span.pos - kCoalesceGuard, fold.before);
        insert(trackEnv, span.end + kCoalesceGuard, fold.after);
        reaper::Envelope_SortPoints(trackEnv);
    }
}

// Runs body on each item of the selection as it stands now. An item whose lists cannot be
// allocated is left as it was and the others still go.
template <typename Body> void eachSelectedItem(Body&& body) {
    Fold fold{projectRate(), {}, {}};
    std::vector<MediaItem*> snapshot;
    try {
        snapshot = selectedItems();
    } catch (const std::bad_alloc&) {
        return;
    }
    for (MediaItem* item : snapshot) {
        try {
            // The vectors grow before the point edits that use them, so a failed allocation cannot
            // fall between deleting old points and inserting new ones.
            body(item, snapshot, fold);
        } catch (const std::bad_alloc&) {
            fold.times = {};
            fold.points = {};
        }
    }
}

struct RefreshAndUndo {
    const char* name;
    explicit RefreshAndUndo(const char* n) : name(n) {
        reaper::PreventUIRefresh(1);
        reaper::Undo_BeginBlock();
    }
    // Undoes the constructor's steps in reverse order, then redraws once refreshing is allowed
    // again. It runs on every way out of the scope, so the refresh count and the undo block stay
    // paired.
    ~RefreshAndUndo() {
        reaper::Undo_EndBlock(name, -1);
        reaper::PreventUIRefresh(-1);
        reaper::UpdateArrange();
    }
    // A copy would close the undo block and lower the refresh count a second time.
    RefreshAndUndo(const RefreshAndUndo&) = delete;
    RefreshAndUndo& operator=(const RefreshAndUndo&) = delete;
};

} // namespace

// 1.0 gives 0 and 0.5 about -6.02. Zero has no finite logarithm, so it gets kFloorDb and sums stay
// finite.
double decibels(double amplitude) {
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : kFloorDb;
}

// Adding decibels multiplies amplitudes: 0.5 with 0.5 sums to about -12.04 dB before the
// exponential turns it back.
double foldedAmplitude(double a, double b) {
    return std::exp((decibels(a) + decibels(b)) * kDbToAmplitude);
}

void mergeBreakpointTimes(std::vector<double>& times) {
    // std::unique removes equal neighbours only, so the sort must come first. The comparison is
    // exact: times that differ by a rounding error both stay.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
}

std::vector<double> collectBreakpointTimes(TrackEnvelope* take, TrackEnvelope* track, double start,
                                           double end) {
    std::vector<double> times;
    collectInto(take, track, start, end, times);
    return times;
}

// Opens no undo block itself, so a caller can run it inside one of its own.
void coalesceTakeToTrackCore() {
    eachSelectedItem([](MediaItem* item, const std::vector<MediaItem*>&, Fold& fold) {
        takeToTrack(item, fold);
    });
}

void coalesceTrackToTakeCore() {
    eachSelectedItem([](MediaItem* item, const std::vector<MediaItem*>& snapshot, Fold& fold) {
        trackToTake(item, snapshot, fold);
    });
}

void coalesceTakeToTrack() {
    const RefreshAndUndo guard("VX: Coalesce Take Volume to Track Volume");
    coalesceTakeToTrackCore();
}

void coalesceTrackToTake() {
    // Has to be a named object: a temporary would close the undo block before the core has run.
    const RefreshAndUndo guard("VX: Coalesce Track Volume to Take Volume");
    coalesceTrackToTakeCore();
}

} // namespace modules::envelopes
