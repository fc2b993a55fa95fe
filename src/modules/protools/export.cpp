// The recreate export's driver: tracks resolved for the placement, new Pro Tools tracks, the
// clips sent one by one, the volume automation of new tracks, the summary line.
#include "modules/protools/export.hpp"

#include "modules/handlers.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/cursor.hpp"
#include "modules/protools/json_escape.hpp"
#include "modules/protools/reply.hpp"
#include "modules/protools/track_list.hpp"
#include "reaper/api.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <new>

namespace modules::protools::export_ {
namespace {

constexpr const char* kTitle = "Export to Pro Tools";
constexpr std::string_view kUnnamed = "(unnamed)";

// The label replaces a name whose view has no data pointer; an empty name that points somewhere
// stays empty. The track map and the export loop both take their keys from here, and a lookup
// fails if the two ever differ.
std::string_view keyOf(const types::Track& t) {
    return t.name.data() ? t.name : kUnnamed;
}

// The same substitution for a Pro Tools track's name, used for the log text and not as a key.
std::string_view nameOr(std::string_view name) {
    return name.data() ? name : kUnnamed;
}

} // namespace

std::string_view createNewTracksBody(std::pmr::memory_resource& arena, std::string_view name,
                                     bool stereo) {
    json_escape::Body w(arena);
    w.fixed(R"({"number_of_tracks":1,"track_name":")");
    w.value(name);
    w.fixed(R"(","track_format":")");
    w.fixed(stereo ? "TFormat_Stereo" : "TFormat_Mono");
    w.fixed(R"(","track_type":"TType_Audio","track_timebase":"TTimebase_Samples"})");
    return w.view();
}

// A point at sample 48000 with -6 dB becomes
// {"time":{"location":"48000","time_type":"TLType_Samples"},"value":-6.000000}: the location is a
// quoted integer, the value a bare number with six decimals.
std::string_view breakpointsBody(std::pmr::memory_resource& arena, std::string_view trackId,
                                 const std::pmr::vector<types::AutomationBreakpoint>& points) {
    json_escape::Body w(arena);
    w.fixed(R"({"track_id":")");
    w.value(trackId);
    w.fixed(
        R"(","control_id":{"section":"TSId_MainOut","control_type":"TCType_Volume"},"breakpoints":[)");
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i) w.fixed(",");
        char num[64];
        w.fixed(R"({"time":{"location":")");
        w.fixed({num, static_cast<std::size_t>(
                          std::to_chars(num, num + sizeof num, points[i].position).ptr - num)});
        w.fixed(R"(","time_type":"TLType_Samples"},"value":)");
        const double db = points[i].value;
        // JSON has no way to write infinity or not-a-number, so such a value goes out as -96 dB.
        const auto r = std::to_chars(num, num + sizeof num, std::isfinite(db) ? db : -96.0,
                                     std::chars_format::fixed, 6);
        w.fixed({num, static_cast<std::size_t>(r.ptr - num)});
        w.fixed("}");
    }
    w.fixed("]}");
    return w.view();
}

CreatedTrack readCreatedTrack(std::pmr::memory_resource& arena, std::string_view bytes) {
    CreatedTrack out;
    // The callback sees the array's elements one at a time. The first string becomes the id; later
    // ones are checked for type but not kept.
    const reply::Read read =
        reply::read(arena, bytes, {reply::array("created_track_ids", [&](const reply::Value& v) {
                        std::string_view id;
                        if (!v.text(&id)) return false;
                        if (!out.id) out.id = id;
                        return true;
                    })});
    // Running out of memory is thrown, so that it is not taken for a malformed reply.
    if (read == reply::Read::OutOfMemory) throw std::bad_alloc();
    out.readable = read == reply::Read::Ok;
    // A good first element may have set the id before a bad one was met, as in ["a", 5]; an
    // unreadable reply must not hand it out.
    if (!out.readable) out.id.reset();
    return out;
}

// Absent covers three cases, each with its own log line: the request failed, the reply could not
// be parsed, or it held no id. Running out of memory while building the body or reading the reply
// is thrown to the caller instead.
std::optional<std::string_view> createTrack(std::pmr::memory_resource& arena, std::string_view name,
                                            bool stereo) {
    const std::string_view body = createNewTracksBody(arena, name, stereo);
    protools::logFmt<"Export: CreateNewTracks: {}">(body);
    const auto answer = protools::request<"Export: CreateNewTracks transport error for '{}': {}",
                                          "Export: CreateNewTracks failed for '{}': {}">(
        arena, ptsl::Command::CreateNewTracks, body, name);
    if (!answer.ok()) return std::nullopt;
    const CreatedTrack created = readCreatedTrack(arena, answer.reply);
    if (!created.readable) {
        protools::logFmt<"Export: Could not parse CreateNewTracks response for '{}'">(name);
        return std::nullopt;
    }
    const std::optional<std::string_view> first = created.id;
    if (!first) {
        protools::logFmt<"Export: No track ID returned for '{}'">(name);
        return std::nullopt;
    }
    protools::logFmt<"Export: Created PT track '{}' id={}">(name, *first);
    return first;
}

// Placement 2 matches tracks by name; 1 and 3 pair the selected Pro Tools tracks with the
// collected ones in order. A track left out of the returned map gets a new Pro Tools track, just
// as all of them do when the map is absent. The map holds views, so the arena and the collection
// must outlive it.
std::optional<TrackMap> resolveExportTracks(std::pmr::memory_resource& arena, int placement,
                                            const ExportCollection& collection) {
    // Only the low two bits count: 4 acts as 0 and 5 as 1.
    placement &= 3;
    if (placement == 0) return std::nullopt;
    auto listed = import_::getTrackList(arena, false);
    auto* list = std::get_if<import_::TrackList>(&listed);
    if (!list) return std::nullopt;
    TrackMap map(&arena);
    if (placement == 2) {
        TrackMap byName(&arena);
        // Folders and tracks without a name or id cannot be targets. When several tracks share a
        // name, the last one listed wins.
        for (const types::Track& t : *list)
            if (!t.folder.value_or(false) && !t.name.empty() && !t.id.empty())
                byName[t.name] = t.id;
        for (const types::Track& t : collection.tracks) {
            const std::string_view key = keyOf(t);
            if (auto it = byName.find(key); it != byName.end()) {
                protools::logFmt<"Export: Matched PT track '{}'">(key);
                map[key] = it->second;
            }
        }
        return map;
    }
    std::pmr::vector<const types::Track*> kept(&arena);
    for (const types::Track& t : *list)
        if (t.selected.value_or(false) && !t.folder.value_or(false) && !t.id.empty())
            kept.push_back(&t);
    if (kept.empty()) {
        protools::log("Export: No selected PT tracks found, will create new tracks");
        return std::nullopt;
    }
    // Pairing stops at the shorter list: with three collected tracks and two selected ones, the
    // third has no entry here.
    for (std::size_t i = 0; i < collection.tracks.size() && i < kept.size(); ++i) {
        const std::string_view key = keyOf(collection.tracks[i]);
        protools::logFmt<"Export: Using selected PT track '{}' for '{}'">(nameOr(kept[i]->name),
                                                                          key);
        map[key] = kept[i]->id;
    }
    return map;
}

void exportSelectedWithOptions(int placement, bool volume) {
    placement &= 3;
    // Checked before connecting, so an empty selection gives its own message whether or not Pro
    // Tools is running.
    if (reaper::CountSelectedMediaItems(nullptr) == 0) {
        reaper::ShowMessageBox("No items selected.", kTitle, 0);
        return;
    }
    if (!protools::connect(kTitle)) return;
    try {
        protools::Arena arena;
        // Declared after the arena and so destroyed before it: the saved chunks are stored in the
        // arena and must still exist when they are put back.
        SavedEnvelopes envelopes(arena); // the fold comes back on every way out
        std::optional<ExportCollection> collection = collectFromReaper(arena, envelopes);
        if (!collection) {
            reaper::ShowMessageBox("No exportable items found.", kTitle, 0);
            return;
        }
        if (placement == 3) {
            const std::optional<double> cursor = getPTEditCursorPos(arena);
            if (!cursor) {
                reaper::ShowMessageBox("Could not get Pro Tools edit cursor position.", kTitle, 0);
                return;
            }
            double earliest = std::numeric_limits<double>::max();
            bool any = false;
            for (const types::Track& t : collection->tracks)
                for (const types::Item& it : t.items)
                    if (it.position) {
                        earliest = std::min(earliest, *it.position);
                        any = true;
                    }
            if (any) {
                // One shift for all items keeps their spacing. With the cursor at 3600 s and the
                // earliest item at 10 s the offset is 3590 s, and an item at 12 s lands at 3602 s.
                const double offset = *cursor - earliest;
                protools::logFmt<"Export: Edit cursor offset = {}s (target={}s, earliest={}s)">(
                    offset, *cursor, earliest);
                // A shift below a tenth of a millisecond is ignored, which leaves the positions
                // and their stored timecodes as collected.
                if (std::fabs(offset) >= 0.0001)
                    for (types::Track& t : collection->tracks)
                        for (types::Item& it : t.items)
                            if (it.position) {
                                *it.position += offset;
                                // The stored timecode describes the position before the shift, so
                                // it must not survive it.
                                it.start_timecode.reset();
                            }
            }
        }
        const std::optional<TrackMap> map = resolveExportTracks(arena, placement, *collection);
        const double rate = collection->sample_rate;
        // Volume goes out for placement 0 alone. The test looks at the placement asked for, not at
        // whether a track had to be created.
        const bool automation = volume && placement == 0;
        int32_t placed = 0, failed = 0;
        for (const types::Track& t : collection->tracks) {
            const std::string_view key = keyOf(t);
            std::optional<std::string_view> id;
            if (map)
                if (auto it = map->find(key); it != map->end()) id = it->second;
            if (!id) {
                try {
                    id = createTrack(arena, key, t.stereo.value_or(false));
                } catch (const std::bad_alloc&) {
                    // Lack of memory for one track is handled as a failed creation, so the loop
                    // goes on to the next track instead of leaving through the outer handler.
                    id.reset();
                }
                if (!id) {
                    // Without a target none of the track's items can be sent, so all of them count
                    // as failed in the summary.
                    failed += static_cast<int32_t>(t.items.size());
                    continue;
                }
            }
            // The clips go before the automation, and each result adds to exactly one of the two
            // totals.
            for (const types::Item& it : t.items)
                ++(it.sendToProTools(arena, *id, rate) ? placed : failed);
            if (!automation || t.volume_automation.empty()) continue;
            std::string_view body;
            try {
                body = breakpointsBody(arena, *id, t.volume_automation);
            } catch (const std::bad_alloc&) {
                // The track's clips are already placed and counted, so only its automation is
                // skipped.
                continue;
            }
            // Just the first 300 characters are logged: a line above the console limit is dropped
            // whole, and a long breakpoint list would exceed it.
            protools::logFmt<"Export: SetTrackControlBreakpoints ({} points): {}">(
                t.volume_automation.size(), body.substr(0, 300));
            const auto sent =
                protools::request<"Export: SetTrackControlBreakpoints transport error: {}",
                                  "Export: SetTrackControlBreakpoints failed: {}">(
                    arena, ptsl::Command::SetTrackControlBreakpoints, body);
            if (sent.ok()) protools::log("Export: Volume automation sent successfully");
        }
        protools::logFmt<"Export complete: {} clips placed, {} failed.">(placed, failed);
        // The normal end puts the envelopes back here; the destructor's later call then finds
        // nothing pending.
        envelopes.restore();
    } catch (const std::bad_alloc&) {
        // the arena ran out: what was sent is in the log; the envelopes came back on the way out
    }
}

// The default export: new tracks for everything, with volume automation.
void exportSelected() {
    exportSelectedWithOptions(0, true);
}

} // namespace modules::protools::export_
