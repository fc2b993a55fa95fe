// The recreate export to Pro Tools: the selected items gathered per track (rendered first where
// REAPER's processing would be lost), Pro Tools tracks matched or created, each item imported
// and spotted as a clip, and the volume of new tracks written as automation.
#pragma once
#include "modules/protools/types.hpp"
#include "reaper/types.hpp"

#include <memory_resource>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace modules::protools::export_ {

// The state chunks of every envelope the volume fold can write, taken before it, put back on
// every way out of the export (envelopes that the fold had to create are left at unity).
class SavedEnvelopes {
  public:
    explicit SavedEnvelopes(std::pmr::memory_resource& arena);
    ~SavedEnvelopes();
    SavedEnvelopes(const SavedEnvelopes&) = delete;
    SavedEnvelopes& operator=(const SavedEnvelopes&) = delete;

    // Saves the track and take volume envelopes of these items; false when one could not be
    // read whole (then nothing may be folded).
    bool save(const std::vector<MediaItem*>& items);
    void restore(); // once; later calls do nothing

  private:
    struct Saved {
        TrackEnvelope* envelope;
        std::string_view chunk; // NUL after its last byte
    };
    std::pmr::memory_resource& arena_;
    std::pmr::vector<Saved> saved_;
    std::pmr::vector<MediaTrack*> withoutPreFx_;
    bool pending_ = false;
};

// The project's sample rate; 48 kHz when it has none.
double projectRate();

struct ExportCollection {
    using allocator_type = std::pmr::polymorphic_allocator<>;
    explicit ExportCollection(allocator_type a) : tracks(a), rendered_items(a), items(a) {}

    double sample_rate = 48000.0;
    std::pmr::vector<types::Track> tracks;
    std::pmr::vector<MediaItem*> rendered_items;
    std::pmr::vector<MediaItem*> items;
};

// The gathering pass. Folds the take volume of the items sent as source files into their
// tracks (saved first into `envelopes`, which puts them back when it goes). Absent when
// nothing could be exported.
std::optional<ExportCollection> collectFromReaper(std::pmr::memory_resource& arena,
                                                  SavedEnvelopes& envelopes);

using TrackMap = std::pmr::unordered_map<std::string_view, std::string_view>;

// REAPER track name -> Pro Tools track id for the placement; absent: every track is new.
std::optional<TrackMap> resolveExportTracks(std::pmr::memory_resource& arena, int placement,
                                            const ExportCollection& collection);

// The request bodies (escaped values).
std::string_view createNewTracksBody(std::pmr::memory_resource& arena, std::string_view name,
                                     bool stereo);
std::string_view breakpointsBody(std::pmr::memory_resource& arena, std::string_view trackId,
                                 const std::pmr::vector<types::AutomationBreakpoint>& points);

// A CreateNewTracks reply: readable when it is a JSON object whose "created_track_ids" (when
// there) is an array of strings; id the first of them. Throws std::bad_alloc.
struct CreatedTrack {
    bool readable = false;
    std::optional<std::string_view> id;
};
CreatedTrack readCreatedTrack(std::pmr::memory_resource& arena, std::string_view bytes);

// A new Pro Tools audio track; its id, or absent (logged) when Pro Tools made none.
std::optional<std::string_view> createTrack(std::pmr::memory_resource& arena, std::string_view name,
                                            bool stereo);

void exportSelectedWithOptions(int placement, bool volume);

} // namespace modules::protools::export_
