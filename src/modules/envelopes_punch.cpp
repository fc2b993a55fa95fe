// Envelope punch and glide.
#include "modules/envelopes_punch.hpp"

#include "modules/envelopes.hpp"
#include "modules/kit/undo.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace modules::envelopes {
namespace {

// Writes new points over a time range in REAPER envelopes: punch holds the value under the edit
// cursor across the range, glide ramps from the value at its start to the cursor value. The action
// handlers go through punchOrGlide, which opens the undo block and picks the ranges, then down to
// applyOne for each envelope. Envelope::punch and Envelope::glide read the values they need first,
// because writeLists then clears the range those values may come from. One chunk buffer is handed
// through a whole action and grows as needed.
constexpr size_t kChunkSize = kChunkBuffer;
// A chunk is read again into a larger buffer up to this size: a visible envelope with some
// thousands of points does not fit the first one.
constexpr size_t kChunkSizeMax = size_t{16} << 20;

const char* undoName(bool glide, Reach reach) {
    switch (reach) {
    case Reach::Visible:
        return glide ? "Glide Visible Envelopes" : "Punch Visible Envelopes";
    case Reach::All:
        return glide ? "Glide All Envelopes" : "Punch All Envelopes";
    case Reach::RazorLanes:
        return glide ? "Glide Razor Envelopes" : "Punch Razor Envelopes";
    }
    // Reached only by a Reach value outside the three enumerators.
    return "";
}

// The envelope's visibility flag is '1', the chunk read whole (a larger buffer when it does
// not fit the first). A chunk that cannot be read counts as hidden.
bool shown(TrackEnvelope* envelope, std::vector<char>& buf) {
    // The buffer is only ever enlarged, so one grown for a long envelope stays large for the
    // envelopes after it.
    if (buf.size() < kChunkSize) buf.resize(kChunkSize);
    while (
        !reaper::GetEnvelopeStateChunk(envelope, buf.data(), static_cast<int>(buf.size()), false)) {
        // Checked before doubling, so the last attempt is made at the maximum size. A read that
        // fails for some other reason also runs through these retries before it counts as hidden.
        if (buf.size() >= kChunkSizeMax) return false;
        try {
            buf.resize(buf.size() * 2);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    // The length is bounded by the buffer, and a negative flag means no visibility flag was found,
    // which counts as hidden too.
    const long flag = visibilityFlagAt(buf.data(), strnlen(buf.data(), buf.size()));
    return flag >= 0 && buf[static_cast<size_t>(flag)] == '1';
}

// Take envelopes count time from their item's start: with an item at 10 s, a range of 12 to 14 s
// becomes 2 to 4 s once this offset is taken off. A track envelope has no parent take and gets 0.
double offsetOf(TrackEnvelope* envelope) {
    MediaItem_Take* take = reaper::Envelope_GetParentTake(envelope, nullptr, nullptr);
    if (!take) return 0.0;
    MediaItem* item = reaper::GetMediaItemTake_Item(take);
    return item ? reaper::GetMediaItemInfo_Value(item, "D_POSITION") : 0.0;
}

double valueAt(TrackEnvelope* envelope, double t, double rate) {
    double v = 0.0;
    reaper::Envelope_Evaluate(envelope, t, rate, 0, &v, nullptr, nullptr, nullptr);
    return v;
}

bool finite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Clears s - guard to e + guard in every point list (the envelope's own, then each automation
// item's) and writes the same points into each.
void writeLists(TrackEnvelope* envelope, double s, double e, const NewPoint* points, size_t n) {
    const int items = reaper::CountAutomationItems(envelope);
    if (items < 0) return;
    bool noSort = true;
    // Index -1 is the envelope's own point list, and 0 upward are its automation items.
    for (int i = -1; i < items; ++i) {
        // The cleared range is as wide as the guards, so points left by an earlier punch over the
        // same range do not pile up beside the new ones.
        reaper::DeleteEnvelopePointRangeEx(envelope, i, s - kPunchGuard, e + kPunchGuard);
        for (size_t k = 0; k < n; ++k)
            reaper::InsertEnvelopePointEx(envelope, i, points[k].time, points[k].value, 0, 1.0,
                                          false, &noSort);
        // Points go in unsorted, and punch does not supply them in time order, so each list has to
        // be sorted once after its inserts.
        reaper::Envelope_SortPointsEx(envelope, i);
    }
}

void applyOne(TrackEnvelope* envelope, double start, double end, bool glide) {
    const double offset = offsetOf(envelope);
    if (glide)
        Envelope::glide(envelope, offset, start, end);
    else
        Envelope::punch(envelope, offset, start, end);
}

void applyForTrack(MediaTrack* track, double start, double end, bool visibleOnly, bool glide,
                   std::vector<char>& chunk) {
    const int n = reaper::CountTrackEnvelopes(track);
    for (int i = 0; i < n; ++i) {
        // These are the track's own envelopes; the take envelopes of its items are not visited.
        TrackEnvelope* envelope = reaper::GetTrackEnvelope(track, i);
        if (!envelope) continue;
        if (visibleOnly && !shown(envelope, chunk)) continue;
        applyOne(envelope, start, end, glide);
    }
}

void overRazorEdits(bool visibleOnly, bool glide, std::vector<char>& chunk) {
    razor_edits::Iterator it{};
    it.advanceToNextTrackWithEdits();
    // A drag over the media lane and envelope lanes stores one area per lane with the same
    // times; the track's envelopes are worked once for them, as a second glide would start
    // from the first one's result.
    MediaTrack* lastTrack = nullptr;
    // Holds the ranges already worked on the current track; it is emptied when the track changes,
    // since the same times on another track are separate work.
    std::vector<std::pair<double, double>> done;
    while (auto edit = it.next()) {
        if (edit->track != lastTrack) {
            lastTrack = edit->track;
            done.clear();
        }
        bool seen = false;
        // Only an exact match of both ends is skipped: areas of 1 to 3 s and 1 to 4 s on one track
        // are both worked.
        for (const auto& [s, e] : done)
            if (s == edit->start && e == edit->end) seen = true;
        if (seen) continue;
        done.emplace_back(edit->start, edit->end);
        applyForTrack(edit->track, edit->start, edit->end, visibleOnly, glide, chunk);
    }
}

void overRazorLanes(bool glide) {
    razor_edits::Iterator it{};
    it.advanceToNextTrackWithEdits();
    while (auto edit = it.next()) {
        // An area with an empty guid names no envelope lane, so it is passed over.
        if (!edit->guid[0]) continue;
        TrackEnvelope* envelope = reaper::GetTrackEnvelopeByChunkName(edit->track, edit->guid);
        if (envelope) applyOne(envelope, edit->start, edit->end, glide);
    }
}

} // namespace

// With s = 2, e = 4, a cursor value of 0.5, 1.0 at and before the start and 0.5 at and after the
// end, the result is (2, 0.5), (1.999, 1.0), (4, 0.5): a start guard and no end guard. When s
// equals e only the start point and its guard are considered.
size_t punchPoints(double s, double e, const PunchValues& v, NewPoint out[4]) {
    size_t n = 0;
    out[n++] = {s, v.cursor};
    if (v.cursor != v.atStart) out[n++] = {s - kPunchGuard, v.before};
    if (s != e) {
        out[n++] = {e, v.cursor};
        if (v.cursor != v.atEnd) out[n++] = {e + kPunchGuard, v.after};
    }
    return n;
}

// From 1.0 at s = 2 to a cursor value of 0.25 at e = 6 this gives (2, 1.0) and (6, 0.25), and the
// host draws the line between them. An empty range gets the start point alone.
size_t glidePoints(double s, double e, double atStart, double cursor, NewPoint out[2]) {
    size_t n = 0;
    out[n++] = {s, atStart};
    if (s != e) out[n++] = {e, cursor};
    return n;
}

namespace Envelope {

void punch(TrackEnvelope* envelope, double offset, double start, double end) {
    const double s = start - offset, e = end - offset;
    const double c = reaper::GetCursorPosition() - offset;
    // A time or value that is NaN or infinite is never evaluated or written into points.
    if (!finite({s, e, c})) return;
    const double rate = reaper::GetSetProjectInfo(nullptr, "PROJECT_SRATE", 0.0, false);
    // Filled by position, so the order must stay that of the PunchValues fields: start, end,
    // before, after, cursor.
    const PunchValues v{valueAt(envelope, s, rate), valueAt(envelope, e, rate),
                        valueAt(envelope, s - kPunchGuard, rate),
                        valueAt(envelope, e + kPunchGuard, rate), valueAt(envelope, c, rate)};
    if (!finite({v.atStart, v.atEnd, v.before, v.after, v.cursor})) return;
    NewPoint points[4];
    const size_t n = punchPoints(s, e, v, points);
    writeLists(envelope, s, e, points, n);
}

void glide(TrackEnvelope* envelope, double offset, double start, double end) {
    const double s = start - offset, e = end - offset;
    const double c = reaper::GetCursorPosition() - offset;
    if (!finite({s, e, c})) return;
    const double rate = reaper::GetSetProjectInfo(nullptr, "PROJECT_SRATE", 0.0, false);
    // The cursor may stand inside the range, so its value has to be read before writeLists removes
    // the points that shape it.
    const double atStart = valueAt(envelope, s, rate), cursor = valueAt(envelope, c, rate);
    if (!finite({atStart, cursor})) return;
    NewPoint points[2];
    const size_t n = glidePoints(s, e, atStart, cursor, points);
    writeLists(envelope, s, e, points, n);
}

} // namespace Envelope

// Opens no undo block; a caller that wants the change undoable has to provide one.
void applyEnvelopesForTrack(MediaTrack* track, double start, double end, bool visibleOnly,
                            bool glide) {
    std::vector<char> chunk;
    applyForTrack(track, start, end, visibleOnly, glide, chunk);
}

void punchOrGlide(bool glide, Reach reach) {
    // Lives until the function returns, so every envelope written below falls inside the one
    // block.
    const kit::UndoBlock undo(undoName(glide, reach));
    std::vector<char> chunk;
    if (reach == Reach::RazorLanes) {
        overRazorLanes(glide);
    } else {
        const bool visibleOnly = reach == Reach::Visible;
        double start = 0.0, end = 0.0;
        reaper::GetSet_LoopTimeRange2(nullptr, false, false, &start, &end, false);
        // Equal ends mean there is no time selection. When there is one it wins and razor edits
        // are ignored; they are used only without it.
        if (start != end) {
            const int n = reaper::CountSelectedTracks(nullptr);
            for (int i = 0; i < n; ++i) {
                MediaTrack* track = reaper::GetSelectedTrack(nullptr, i);
                if (!track) break;
                applyForTrack(track, start, end, visibleOnly, glide, chunk);
            }
        } else if (razor_edits::hasRazorEdits()) {
            overRazorEdits(visibleOnly, glide, chunk);
        }
    }
}

void punchVisibleEnvelopes() {
    punchOrGlide(false, Reach::Visible);
}
void punchAllEnvelopes() {
    punchOrGlide(false, Reach::All);
}
// Works the lanes that carry a razor edit whether or not their envelope is visible, and takes no
// notice of the time selection.
void punchRazorEnvelopes() {
    punchOrGlide(false, Reach::RazorLanes);
}
void glideVisibleEnvelopes() {
    punchOrGlide(true, Reach::Visible);
}
void glideAllEnvelopes() {
    punchOrGlide(true, Reach::All);
}
void glideRazorEnvelopes() {
    punchOrGlide(true, Reach::RazorLanes);
}

} // namespace modules::envelopes
