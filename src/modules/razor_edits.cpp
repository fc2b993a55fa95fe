/*
 * Reads and writes razor edits through the text parameter that REAPER keeps on each track.
 * Iterator walks the tracks and parses their texts into RazorEdit records one at a time, through a
 * fixed window refilled from the host, so a long text needs no allocation. Call
 * advanceToNextTrackWithEdits once before the first next, which gives nothing while no track is
 * set. In the other direction, apply and addRazorEditFromTrack put new text in front of what a
 * track already has, or leave the track as it was when the result would not fit.
 */
#include "modules/razor_edits.hpp"

#include "modules/kit/text.hpp"
#include "modules/numbers.hpp"
#include "reaper/api.hpp"

#include <cmath>
#include <cstring>

namespace modules::razor_edits {
namespace {

constexpr size_t kJoinSize = 5000;      // apply: new area, comma, old text
constexpr size_t kCopyJoinSize = 10000; // addRazorEditFromTrack: source, comma, destination

// Blanks and commas count alike, so the comma between two areas ends a field just as a blank does.
bool isSeparator(char c) {
    return c == ' ' || c == ',';
}

// Points into the iterator's window and is valid only until the next refill.
struct Token {
    const char* p;
    size_t n;
};

// Appends text to a bounded buffer; false once it no longer fits (NUL included).
struct Writer {
    char* out;
    size_t cap;
    size_t n = 0;
    bool ok = true;
    // A failure sticks: later puts do nothing, so a chain of writes needs only one look at ok at
    // its end. The text is terminated after each successful put.
    void put(const char* s, size_t len) {
        // cap - 1 keeps the room for the NUL.
        if (!ok || !kit::appendInto(out, cap - 1, n, std::string_view(s, len))) {
            ok = false;
            return;
        }
        out[n] = '\0';
    }
    void put(char c) {
        put(&c, 1);
    }
    void number(double v) {
        char tmp[kAreaTextSize];
        const size_t len = numbers::formatShortest(v, tmp, sizeof tmp);
        if (len == 0) ok = false;
        put(tmp, len);
    }
};

// Replaces the track's whole razor text, so a caller that wants to keep the old areas must include
// them.
void write(MediaTrack* track, char* text) {
    reaper::GetSetMediaTrackInfo_String(track, kTextParameter, text, true);
}

} // namespace

// A null new value makes the host return its current text instead of setting one. The memory is
// the host's, not the caller's.
const char* trackText(MediaTrack* track) {
    return static_cast<const char*>(reaper::GetSetMediaTrackInfo(track, kTextParameter, nullptr));
}

// Looks at track_index itself first, so moving on from a track means raising the index before the
// call. Past the last track it sets track to null, which ends the walk.
void Iterator::advanceToNextTrackWithEdits() {
    for (;;) {
        MediaTrack* tr = reaper::GetTrack(nullptr, track_index);
        if (!tr) {
            track = nullptr;
            return;
        }
        const char* text = trackText(tr);
        if (text && text[0]) {
            const size_t n = strnlen(text, sizeof buf);
            len = 0;
            kit::appendInto(buf, sizeof buf, len, std::string_view(text, n));
            pos = 0;
            base = 0;
            // A full window may also end exactly where the text does. Reading text[n] tells the
            // two apart, and it is within the text's memory because no NUL came before it.
            more = n == sizeof buf && text[n] != '\0';
            track = tr;
            return;
        }
        ++track_index;
    }
}

std::optional<RazorEdit> Iterator::next() {
    // Moves the window so that it starts at offset `from` of buf; false when the host's text
    // has nothing there any more.
    auto refill = [this](size_t from) {
        // Fetched again on each refill, since the razor edits may have been changed between two
        // calls of next.
        const char* text = trackText(track);
        const size_t at = base + from;
        // Proves that the text reaches past offset at before anything is read there; a text that
        // became shorter ends the track.
        if (!text || strnlen(text, at + 1) <= at) return false;
        const size_t n = strnlen(text + at, sizeof buf);
        len = 0;
        kit::appendInto(buf, sizeof buf, len, std::string_view(text + at, n));
        base = at;
        pos = 0;
        more = n == sizeof buf && text[at + n] != '\0';
        return true;
    };
    auto nextTrack = [this] {
        ++track_index;
        advanceToNextTrackWithEdits();
    };

    while (track) {
        if (pos >= len) {
            if (!(more && refill(pos))) nextTrack();
            continue;
        }
        // An area is five fields: start, end, quoted guid, top and bottom.
        Token tok[5];
        int count = 0;
        size_t p = pos;
        size_t areaStart = pos;
        bool cut = false; // the window ended inside this area
        while (count < 5) {
            while (p < len && isSeparator(buf[p]))
                ++p;
            if (count == 0) areaStart = p;
            if (p >= len) {
                // With more text behind the window, the missing fields may still come; without it
                // the text is over and the count stays below five.
                cut = more;
                break;
            }
            const size_t from = p;
            while (p < len && !isSeparator(buf[p]))
                ++p;
            // A field that touches the window's end may go on behind it: "12" could be the start
            // of "125.5".
            if (p >= len && more) {
                cut = true;
                break;
            }
            tok[count++] = {buf + from, p - from};
        }
        // Refilling from offset 0 would load the same window again and never end, hence the test
        // for areaStart > 0.
        if (cut) {
            // Read the area again from its own start; one that does not fit in a whole
            // window is garbage and goes the way of any unparsable area.
            if (!(areaStart > 0 && refill(areaStart))) nextTrack();
            continue;
        }
        RazorEdit rec{track, 0.0, 0.0};
        if (count < 5 || !numbers::parseWhole(tok[0].p, tok[0].p + tok[0].n, &rec.start) ||
            !numbers::parseWhole(tok[1].p, tok[1].p + tok[1].n, &rec.end)) {
            nextTrack(); // the rest of this track's text is abandoned
            continue;
        }
        while (p < len && isSeparator(buf[p]))
            ++p;
        // The cursor moves past the area before the checks below, so skipping an area cannot read
        // it again.
        pos = p;
        // An area at infinity or NaN (a number too large for a double included) must never
        // reach positions: skip it, keep the rest.
        if (!std::isfinite(rec.start) || !std::isfinite(rec.end)) continue;
        // Cuts off the first and last character. A bare pair of quotes has nothing to copy and
        // leaves the guid as the record began.
        if (tok[2].n >= 3 && tok[2].n <= 65 && tok[2].p[0] == '"')
            kit::intoBuffer(rec.guid, std::string_view(tok[2].p + 1, tok[2].n - 2));
        // An unreadable or infinite top or bottom does not cost the area: the record keeps its
        // initial value for it.
        double v = 0.0;
        if (numbers::parseWhole(tok[3].p, tok[3].p + tok[3].n, &v) && std::isfinite(v)) rec.top = v;
        if (numbers::parseWhole(tok[4].p, tok[4].p + tok[4].n, &v) && std::isfinite(v))
            rec.bottom = v;
        return rec;
    }
    return std::nullopt;
}

void RazorEdit::apply() const {
    // Written as a negation so that a NaN bound is refused along with empty and reversed areas.
    if (!(start < end)) return;
    const size_t guidLen = strnlen(guid, sizeof guid - 1);
    // A guid with a separator or a quote in it would not read back as one area.
    for (size_t i = 0; i < guidLen; ++i)
        if (isSeparator(guid[i]) || guid[i] == '"') return;

    char area[kAreaTextSize];
    Writer a{area, sizeof area};
    a.number(start);
    a.put(' ');
    a.number(end);
    a.put(" \"", 2);
    a.put(guid, guidLen);
    a.put("\" ", 2);
    a.number(top);
    a.put(' ');
    a.number(bottom);
    if (!a.ok) return;

    const char* cur = trackText(track);
    // The length is capped at kJoinSize, which cannot fit behind the new area, so an overlong text
    // fails the join and the track stays unchanged instead of losing its tail.
    const size_t curLen = cur ? strnlen(cur, kJoinSize) : 0;
    if (curLen == 0) {
        write(track, area);
        return;
    }
    char joined[kJoinSize];
    Writer j{joined, sizeof joined};
    j.put(area, a.n);
    j.put(',');
    j.put(cur, curLen);
    if (j.ok) write(track, joined);
}

// Joins the two texts as they stand, the source's areas first, without merging duplicates or
// overlaps itself.
void addRazorEditFromTrack(MediaTrack* src, MediaTrack* dst) {
    char source[kTrackTextSize];
    const char* s = trackText(src);
    const size_t sLen = s ? strnlen(s, sizeof source) : 0;
    if (sLen == 0 || !kit::intoBuffer(source, std::string_view(s, sLen))) return;

    const char* d = trackText(dst);
    const size_t dLen = d ? strnlen(d, kTrackTextSize) : 0;
    // An overlong destination is left alone; joining a capped piece of it could cut an area in
    // half.
    if (dLen >= kTrackTextSize) return;
    if (dLen == 0) {
        write(dst, source);
        return;
    }
    char joined[kCopyJoinSize];
    Writer j{joined, sizeof joined};
    j.put(source, sLen);
    j.put(',');
    j.put(d, dLen);
    if (j.ok) write(dst, joined);
}

bool hasRazorEdits(MediaTrack* track) {
    const char* text = trackText(track);
    return text && text[0];
}

bool hasRazorEdits() {
    for (int i = 0;; ++i) {
        MediaTrack* tr = reaper::GetTrack(nullptr, i);
        if (!tr) return false;
        if (hasRazorEdits(tr)) return true;
    }
}

bool itemOverlaps(MediaItem* item, const RazorEdit& area) {
    const double p = reaper::GetMediaItemInfo_Value(item, "D_POSITION");
    const double q = p + reaper::GetMediaItemInfo_Value(item, "D_LENGTH");
    return spansOverlap(p, q, area.start, area.end);
}

void overlappingItems(const RazorEdit& area, std::vector<MediaItem*>& out) {
    // Cleared before the level check, so an area that is not track-level leaves an empty list, not
    // the items of the area before.
    out.clear();
    if (!area.trackLevel()) return;
    const int count = reaper::CountTrackMediaItems(area.track);
    for (int i = 0; i < count; ++i) {
        MediaItem* item = reaper::GetTrackMediaItem(area.track, i);
        if (item && itemOverlaps(item, area)) out.push_back(item);
    }
}

// Looks at every area, because neither track order nor text order says which starts first. Empty
// when no area can be read.
std::optional<double> earliestStart() {
    Iterator it{};
    it.advanceToNextTrackWithEdits();
    std::optional<double> earliest;
    while (const auto area = it.next())
        if (!earliest || area->start < *earliest) earliest = area->start;
    return earliest;
}

// Counts over all tracks, with or without razor edits, and gives 0 for a project without tracks.
size_t mostItemsOnATrack() {
    size_t most = 0;
    for (int i = 0;; ++i) {
        MediaTrack* tr = reaper::GetTrack(nullptr, i);
        if (!tr) return most;
        const int n = reaper::CountTrackMediaItems(tr);
        // The sign is tested before the cast, which would turn a negative count into a huge one.
        if (n > 0 && static_cast<size_t>(n) > most) most = static_cast<size_t>(n);
    }
}

} // namespace modules::razor_edits
