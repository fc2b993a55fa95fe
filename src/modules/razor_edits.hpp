// Razor-edit areas: the record of one area, the cursor over every track's areas, the two
// writers, and the presence and overlap tests that most editing actions share.
//
// A track keeps its areas as one text ("P_RAZOREDITS_EXT"): five fields per area
// (start end "guid" top bottom), fields split by blanks, areas by commas; on reading, any run
// of blanks and commas is one separator. An empty guid is a track-level area, any other the
// GUID text of an envelope lane.
#pragma once
#include "reaper/types.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace modules::razor_edits {

inline constexpr const char* kTextParameter = "P_RAZOREDITS_EXT";
inline constexpr size_t kTrackTextSize = 5000; // a track's text as the iterator holds it
inline constexpr size_t kAreaTextSize = 256;   // one area as apply writes it

struct RazorEdit {
    MediaTrack* track;
    double start;
    double end;
    double top = 0.0;
    double bottom = 1.0;
    char guid[65] = {}; // empty = track-level area

    // A track-level area covers the track's items; an envelope area covers none.
    bool trackLevel() const {
        return guid[0] == '\0';
    }

    // Adds this area in front of the track's areas. Nothing is written when start >= end,
    // when a number is not finite, or when the joined text would not fit.
    void apply() const;
};

// Zero-fill it (Iterator it{}), call advanceToNextTrackWithEdits once, then next until none.
struct Iterator {
    size_t pos;
    MediaTrack* track; // null: no more areas
    size_t len;
    int32_t track_index;
    char buf[kTrackTextSize]; // not NUL-terminated
    // A text longer than buf is read in windows: base is the offset of buf[0] in the track's
    // text, more says that the text goes on after buf.
    size_t base;
    bool more;

    void advanceToNextTrackWithEdits();
    std::optional<RazorEdit> next();
};

// Copies all of src's areas in front of dst's; nothing when src has none or when the joined
// text would be too long.
void addRazorEditFromTrack(MediaTrack* src, MediaTrack* dst);

// True when some track of the current project has razor edits.
bool hasRazorEdits();
// True when track (not null) has razor edits.
bool hasRazorEdits(MediaTrack* track);

// An item from p to q lies, even partly, in an area from s to e; touching an edge is not
// enough.
constexpr bool spansOverlap(double p, double q, double s, double e) {
    return (s < q && q <= e) || (s <= p && p < e) || (p <= s && q >= e);
}
bool itemOverlaps(MediaItem* item, const RazorEdit& area);

// The items of the area's track that overlap it, in the track's order, collected before the
// caller changes any of them: a caller that splits or moves them acts on each exactly once,
// and the parts a split makes are never visited. An envelope area has none. out is cleared
// first (its capacity kept).
void overlappingItems(const RazorEdit& area, std::vector<MediaItem*>& out);

// The smallest start of every area, envelope areas included; none when no area can be read.
std::optional<double> earliestStart();

// The largest item count of any track of the current project: room enough for one area's
// overlapping items before anything is split.
size_t mostItemsOnATrack();

// The host's own copy of a track's text (null or "" when it has none).
const char* trackText(MediaTrack* track);

} // namespace modules::razor_edits
