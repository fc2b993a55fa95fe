/*
 * Copies tracks, plugins and clips from the open Pro Tools session into the current REAPER
 * project. Each entry point connects first, then importTracksWithFilter fetches the track list and
 * hands it to doImport. That requests the session as text, collects the media file paths and joins
 * the clips to the tracks, all before the project is touched. Only then does buildTrack insert the
 * tracks one by one, adding to the counts that end up in the closing log line. The replies and
 * parsed data draw on one arena per import, so nothing taken from them may outlive it.
 */
#include "modules/protools/import.hpp"

#include "modules/kit/text.hpp"

#include "modules/handlers.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/cursor.hpp"
#include "modules/protools/reaper_timecode.hpp"
#include "modules/protools/reply.hpp"
#include "modules/protools/track_list.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <cstdio>
#include <new>
#include <unordered_map>
#include <variant>

namespace modules::protools::import_ {
namespace {

using types::Item;
using types::Track;

constexpr const char* kNoSessionData = "Could not get session data from Pro Tools.";

// Returns -1 for anything but a hex digit, which parseColor uses to reject the whole colour.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One instance runs through all buildTrack calls of an import, so the totals cover every track.
struct Counts {
    int32_t pluginsAdded = 0, pluginsSkipped = 0, itemsAdded = 0, itemsSkipped = 0;
};

// Tries the plain plugin name first, then the same name behind each format prefix until REAPER
// finds one. A plugin that none of the attempts finds counts as skipped and does not hold up the
// rest.
void addPlugins(MediaTrack* track, const Track& t, Counts& n) {
    for (std::string_view name : t.plugins) {
        // Cuts the marker and whatever follows it, since REAPER would not know the plugin by that
        // text: "EQ (inactive)" is looked up as "EQ".
        if (const size_t at = name.find("(inactive)"); at != std::string_view::npos)
            name = kit::trim(name.substr(0, at));
        // The API function is tested as a pointer; where it is not loaded, plugins are neither
        // added nor counted.
        if (!reaper::TrackFX_AddByName) continue;
        char buf[512];
        if (!kit::intoBuffer(buf, name)) continue;
        // The -1 asks REAPER for a new instance even if the track already has this plugin, so a
        // plugin listed twice is added twice. A negative result means it was not found.
        bool added = reaper::TrackFX_AddByName(track, buf, false, -1) >= 0;
        bool passedOver = false;
        for (const char* prefix : {"VST3:", "VST:", "AU:"}) {
            // Tested before each prefix, because another call after a success would add a second
            // instance.
            if (added) break;
            size_t len = 0; // one byte kept for the NUL
            if (!kit::appendInto(buf, sizeof buf - 1, len, prefix) ||
                !kit::appendInto(buf, sizeof buf - 1, len, name)) {
                passedOver = true;
                break;
            }
            buf[len] = '\0';
            added = reaper::TrackFX_AddByName(track, buf, false, -1) >= 0;
        }
        // A name too long to take a prefix is left out of both counts.
        if (passedOver) continue;
        // The conditional yields the counter itself, not a copy, so the increment lands in the
        // chosen field.
        ++(added ? n.pluginsAdded : n.pluginsSkipped);
    }
}

// Where the item starts and how long it is in REAPER, by its timecodes where it has them.
bool placement(const Item& it, double* start, double* length) {
    char startTc[utilities::kTimecodeBufferSize], endTc[utilities::kTimecodeBufferSize];
    // A usable start timecode takes precedence over the position. The end timecode counts only
    // alongside it, so that both ends of the length come from the same conversion.
    const bool hasStart = it.start_timecode && kit::intoBuffer(startTc, *it.start_timecode);
    if (hasStart)
        *start = utilities::timecodeToReaperPos(startTc);
    else if (it.position)
        *start = *it.position;
    else
        return false;
    if (hasStart && it.end_timecode && kit::intoBuffer(endTc, *it.end_timecode)) {
        *length = utilities::timecodeToReaperPos(endTc) - *start;
        // Start at 10.0 and end at 12.5 seconds give a length of 2.5. An end at or before the
        // start rejects the clip here, without falling back to the length field.
        return *length > 0;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!it.length || !(*it.length > 0)) return false;
    *length = *it.length;
    return true;
}

// The path, placement and source are all checked before an item is created, so a clip refused for
// one of these leaves no empty item on the track. False makes buildTrack count it as skipped.
bool addItem(MediaTrack* track, const Item& it) {
    if (!it.file_path) return false;
    double start = 0, length = 0;
    if (!placement(it, &start, &length)) return false;
    char path[4096];
    if (!kit::intoBuffer(path, *it.file_path)) return false;
    PCM_source* source = reaper::PCM_Source_CreateFromFile(path);
    if (!source) return false;
    // REAPER may hand out an offline source for a file that is not there: it has no length.
    if (!(reaper::GetMediaSourceLength(source, nullptr) > 0)) {
        reaper::PCM_Source_Destroy(source);
        return false;
    }
    MediaItem* item = reaper::AddMediaItemToTrack(track);
    if (!item) {
        reaper::PCM_Source_Destroy(source);
        return false;
    }
    if (MediaItem_Take* take = reaper::AddTakeToMediaItem(item)) {
        // From here the take owns the source, so it must not be destroyed any more; on the paths
        // without a take this function has to free it.
        reaper::SetMediaItemTake_Source(take, source);
        reaper::SetMediaItemTakeInfo_Value(take, "D_STARTOFFS", it.source_offset.value_or(0.0));
    } else {
        reaper::PCM_Source_Destroy(source); // nothing took it over
    }
    reaper::SetMediaItemPosition(item, start, false);
    reaper::SetMediaItemLength(item, length, false);
    // Without this, an item longer than its source would repeat the audio to fill its length.
    reaper::SetMediaItemInfo_Value(item, "B_LOOPSRC", 0);
    if (it.muted.value_or(false)) reaper::SetMediaItemInfo_Value(item, "B_MUTE", 1);
    // The shape is set only with a positive fade length, and a missing shape becomes 0, REAPER's
    // linear fade.
    if (it.fade_in_length && *it.fade_in_length > 0) {
        reaper::SetMediaItemInfo_Value(item, "D_FADEINLEN", *it.fade_in_length);
        reaper::SetMediaItemInfo_Value(item, "C_FADEINSHAPE", it.fade_in_shape.value_or(0));
    }
    if (it.fade_out_length && *it.fade_out_length > 0) {
        reaper::SetMediaItemInfo_Value(item, "D_FADEOUTLEN", *it.fade_out_length);
        reaper::SetMediaItemInfo_Value(item, "C_FADEOUTSHAPE", it.fade_out_shape.value_or(0));
    }
    return true;
}

// The index is where the track is to stand. Calls must come in list order, as each depth change is
// relative to the tracks above it.
void buildTrack(int index, const Track& t, int32_t depthChange, Counts& n) {
    reaper::InsertTrackAtIndex(index, false);
    MediaTrack* track = reaper::GetTrack(nullptr, index);
    if (!track) return;
    char name[256];
    if (!kit::intoBuffer(name, t.name)) return;
    reaper::GetSetMediaTrackInfo_String(track, "P_NAME", name, true);
    // ColorToNative is needed because the byte order of colours differs between systems, and
    // REAPER ignores the custom colour unless the 0x1000000 bit is set. An unreadable colour
    // leaves the track's default.
    if (const auto rgb = parseColor(t.color))
        reaper::SetMediaTrackInfo_Value(track, "I_CUSTOMCOLOR",
                                        reaper::ColorToNative(rgb->red, rgb->green, rgb->blue) |
                                            0x1000000);
    if (t.stereo) reaper::SetMediaTrackInfo_Value(track, "I_NCHAN", *t.stereo ? 2 : 1);
    // An inactive Pro Tools track is brought in as a muted one.
    if (t.muted.value_or(false) || t.inactive.value_or(false))
        reaper::SetMediaTrackInfo_Value(track, "B_MUTE", 1);
    // REAPER stores the folder structure as a step on each track: 1 opens a folder, and a negative
    // number closes that many after this track.
    if (depthChange != 0) reaper::SetMediaTrackInfo_Value(track, "I_FOLDERDEPTH", depthChange);
    addPlugins(track, t, n);
    for (const Item& it : t.items)
        ++(addItem(track, it) ? n.itemsAdded : n.itemsSkipped);
}

} // namespace

// The returned view points into buf, so the caller must keep the buffer until the request is done.
// Only the list type varies, and the text stays well under 1024 bytes, so the length from snprintf
// is the length written.
std::string_view sessionInfoBody(char (&buf)[1024], bool selectedOnly) {
    const int n = std::snprintf(
        buf, sizeof buf,
        "{\"include_track_edls\":true,\"include_plugin_list\":true,\"show_sub_frames\":true,\n"
        "\"include_user_timestamps\":true,\"location_type\":\"TLType_TimeCode\",\n"
        "\"fade_handling_type\":\"FHType_ShowCrossfades\",\"track_list_type\":\"%s\",\n"
        "\"text_as_file_format\":\"UTF8\",\"output_type\":\"ESI_String\"}",
        selectedOnly ? "SelectedTracksOnly" : "AllTracks");
    return {buf, static_cast<size_t>(n)};
}

// Every failure handled here is turned into an empty result, so the caller needs a single check.
// The parsed session draws on the arena and must not outlive it.
std::optional<session::ParsedSession> requestSessionInfo(std::pmr::memory_resource& arena,
                                                         bool selectedOnly) {
    char body[1024];
    const auto answer = protools::request<"PTSL: ExportSessionInfoAsText transport error: {}",
                                          "PTSL: ExportSessionInfoAsText PT error: {}">(
        arena, ptsl::Command::ExportSessionInfoAsText, sessionInfoBody(body, selectedOnly));
    if (!answer.ok()) return std::nullopt;
    std::optional<std::string_view> info;
    const reply::Read read = reply::read(arena, answer.reply, {reply::text("session_info", &info)});
    if (read == reply::Read::OutOfMemory) {
        protools::log("PT Import: Failed to parse session text");
        return std::nullopt;
    }
    if (read != reply::Read::Ok) {
        protools::log("PT Import: Failed to parse session info response");
        return std::nullopt;
    }
    // A reply can be read without error and still lack the field, which leaves info unset.
    if (!info || info->empty()) {
        protools::log("PT Import: No session info text returned");
        return std::nullopt;
    }
    try {
        return session::parseSessionText(session::unescapeSessionText(*info, &arena), &arena);
    } catch (const std::bad_alloc&) {
        protools::log("PT Import: Failed to parse session text");
        return std::nullopt;
    }
}

// Paths are gathered first and enter the map only once the whole reply has been read, so a reply
// that breaks off halfway leaves the map unchanged. Running out of memory is thrown instead, for
// doImport to catch.
void addFileLocationsToMap(std::pmr::memory_resource& arena, std::string_view bytes,
                           MediaFileMap& map) {
    std::pmr::vector<std::string_view> paths(&arena);
    const reply::Read read =
        reply::read(arena, bytes, {reply::array("file_locations", [&](const reply::Value& v) {
                        std::optional<std::string_view> path, fileId;
                        if (!reply::readObject(
                                v, {reply::text("path", &path), reply::text("file_id", &fileId)}))
                            return false;
                        // An entry without a path is passed over and does not fail the reply.
                        if (path && !path->empty()) paths.push_back(*path);
                        return true;
                    })});
    if (read == reply::Read::OutOfMemory) throw std::bad_alloc();
    if (read != reply::Read::Ok) return; // adds nothing, and is no failure
    for (std::string_view p : paths)
        map.putFile(p);
}

// Asks for audio files, then video files, and merges both into one map. A failed request is not
// fatal: the map returned holds whatever was gathered up to then.
MediaFileMap buildMediaFileMap(std::pmr::memory_resource& arena) {
    MediaFileMap map(&arena);
    const auto audio = protools::request<"PTSL: GetFileLocation transport error: {}",
                                         "PTSL: GetFileLocation (audio) PT error: {}">(
        arena, ptsl::Command::GetFileLocation, R"({"file_filters":["OnTimeline_Files"]})");
    // No answer at all ends the queries here, while an error answer costs only this group and the
    // video request still goes out.
    if (audio.unanswered()) return map;
    if (audio.ok()) addFileLocationsToMap(arena, audio.reply, map);
    const auto video = protools::request<"", "">(arena, ptsl::Command::GetFileLocation,
                                                 R"({"file_filters":["Video_Files"]})");
    if (video.unanswered()) return map;
    if (video.ok()) addFileLocationsToMap(arena, video.reply, map);
    protools::logFmt<"PT Import: Loaded {} file entries from session">(map.size());
    return map;
}

// Turns parent links into REAPER's relative folder steps: first an absolute depth per track, then
// the difference to the next one. Folder A, child B and top-level C have depths 0, 1, 0 and give
// changes 1, -1, 0. A folder with no children before the next track at its level gets 0 and
// becomes a plain track.
std::pmr::vector<int32_t> folderDepthChanges(const std::pmr::vector<Track>& tracks,
                                             std::pmr::memory_resource& arena) {
    std::pmr::vector<uint32_t> depth(tracks.size(), 0, &arena);
    std::pmr::unordered_map<std::string_view, uint32_t> folders(&arena);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Track& t = tracks[i];
        // The parent has to come earlier in the list to be found; a track whose parent is unknown
        // counts as top level.
        if (!t.parent_folder_id.empty())
            if (auto it = folders.find(t.parent_folder_id); it != folders.end())
                depth[i] = it->second + 1;
        if (t.folder.value_or(false) && !t.id.empty()) folders[t.id] = depth[i];
    }
    std::pmr::vector<int32_t> changes(tracks.size(), 0, &arena);
    for (size_t i = 0; i < tracks.size(); ++i) {
        // Past the last track the depth is taken as 0, so the last track closes every folder still
        // open: at depth 2 it gets -2. Signed 64-bit arithmetic keeps a step down from wrapping
        // round as unsigned.
        const int64_t next = i + 1 < tracks.size() ? depth[i + 1] : 0;
        changes[i] = static_cast<int32_t>(next - static_cast<int64_t>(depth[i]));
    }
    return changes;
}

std::optional<Rgb> parseColor(std::string_view c) {
    if (!c.empty() && c.front() == '#') c.remove_prefix(1);
    if (c.size() < 6) return std::nullopt;
    // With eight digits the first two are dropped, so "#FFFF8040" and "#FF8040" both give 255,
    // 128, 64. For other lengths the first six characters count and the rest is ignored.
    const std::string_view rgb = c.size() == 8 ? c.substr(2, 6) : c.substr(0, 6);
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hexDigit(rgb[2 * i]), lo = hexDigit(rgb[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i] = hi * 16 + lo;
    }
    return Rgb{v[0], v[1], v[2]};
}

// All requests and the join come before the first project change, so a session that cannot be read
// leaves the project untouched. The join works on the caller's tracks in place.
void doImport(std::pmr::memory_resource& arena, std::pmr::vector<Track>& tracks, bool selectedOnly,
              double rangeStart, double rangeEnd) {
    std::optional<session::ParsedSession> parsed = requestSessionInfo(arena, selectedOnly);
    if (!parsed) {
        reaper::ShowMessageBox(kNoSessionData, "Import Pro Tools", 0);
        return;
    }
    utilities::validateFramerateMatch(parsed->info.drop_frame, parsed->info.frame_rate);
    // Held in an optional so that the handler below can put an empty map in place when memory runs
    // out.
    std::optional<MediaFileMap> files;
    try {
        files.emplace(buildMediaFileMap(arena));
    } catch (const std::bad_alloc&) {
        files.emplace(&arena); // go on with no files at all
    }
    std::pmr::vector<session::SkippedClip> skipped(&arena);
    session::joinSessionTracks(tracks, parsed->tracks, *files, rangeStart, rangeEnd, &skipped);

    // Holds back redrawing while tracks and items are added. REAPER counts these calls, so the -1
    // further down must be reached; catching bad_alloc in between sees to that.
    reaper::PreventUIRefresh(1);
    try {
        // Worked out before the first track is inserted, so that running out of memory here leaves
        // no half-built folder structure.
        const std::pmr::vector<int32_t> changes = folderDepthChanges(tracks, arena);
        // Taken before inserting, so the imported tracks follow the existing ones: with 5 in the
        // project, the new ones get indexes 5, 6, 7 and so on.
        const int before = reaper::CountTracks(nullptr);
        Counts n;
        // Clips the join could not use count among the skipped items, each named once.
        for (const session::SkippedClip& clip : skipped) {
            if (clip.why == session::SkippedClip::Why::noFile)
                protools::logFmt<"PT Import: Skipped clip '{}': no audio file found">(clip.name);
            else
                protools::logFmt<
                    "PT Import: Skipped clip '{}': position or length is not a finite number">(
                    clip.name);
        }
        // Starts from the clips the join refused; buildTrack adds those addItem refuses, so 3 and
        // 2 are reported as 5.
        n.itemsSkipped = static_cast<int32_t>(skipped.size());
        for (size_t i = 0; i < tracks.size(); ++i)
            buildTrack(before + static_cast<int>(i), tracks[i], changes[i], n);
        // Runs after the last item is in place, so one pass covers the new media.
        reaper::Main_OnCommand(reaper::command::kBuildMissingPeaks, -1);
        protools::logFmt<"Imported {} tracks. {} plugins ({} skipped). {} items ({} skipped).">(
            static_cast<int32_t>(tracks.size()), n.pluginsAdded, n.pluginsSkipped, n.itemsAdded,
            n.itemsSkipped);
    } catch (const std::bad_alloc&) {
        // no memory for the folder depths: nothing was created
    }
    reaper::PreventUIRefresh(-1);
    reaper::TrackList_AdjustWindows(false);
    reaper::UpdateArrange();
}

// Expects a connection made by the caller. The arena and the listed variant both live here because
// doImport works on the track list inside them until it returns.
void importTracksWithFilter(bool selectedOnly, double rangeStart, double rangeEnd) {
    const char* title = selectedOnly ? "Import Selected PT Tracks" : "Import Pro Tools Tracks";
    protools::Arena arena;
    auto listed = getTrackList(arena, selectedOnly);
    // A null pointer means the list could not be fetched, which is reported apart from a list that
    // arrived empty.
    auto* tracks = std::get_if<TrackList>(&listed);
    if (!tracks) {
        reaper::ShowMessageBox("Failed to get track list from Pro Tools.", title, 0);
        return;
    }
    if (tracks->empty()) {
        reaper::ShowMessageBox(selectedOnly ? "No tracks selected in Pro Tools."
                                            : "No importable tracks found in Pro Tools session.",
                               title, 0);
        return;
    }
    doImport(arena, *tracks, selectedOnly, rangeStart, rangeEnd);
}

void importAllTracks() {
    if (!protools::connect("Import Pro Tools Tracks")) return;
    importTracksWithFilter(false, -1.0, -1.0);
}

void importSelectedTracks() {
    if (!protools::connect("Import Selected PT Tracks")) return;
    importTracksWithFilter(true, -1.0, -1.0);
}

// Imports from the tracks selected in Pro Tools, limited to its time selection. The two times are
// converted to REAPER positions before they serve as the range.
void importSelection() {
    constexpr const char* kTitle = "Import PT Selection";
    if (!protools::connect(kTitle)) return;
    double in = 0, out = 0;
    {
        // This arena serves the selection request alone and is released at the end of the block;
        // only the two numbers are carried on, and the import makes its own arena.
        protools::Arena arena;
        const auto answer = protools::request<"", "PTSL: GetEditSelection PT error: {}">(
            arena, ptsl::Command::GetEditSelection, kEditSelectionBody);
        if (!answer.ok()) {
            reaper::ShowMessageBox("Could not read selection from Pro Tools.", kTitle, 0);
            return;
        }
        std::optional<std::string_view> inTime, outTime;
        if (reply::read(arena, answer.reply,
                        {reply::text("in_time", &inTime), reply::text("out_time", &outTime)}) !=
            reply::Read::Ok) {
            reaper::ShowMessageBox("Could not parse selection from Pro Tools.", kTitle, 0);
            return;
        }
        if (!inTime || inTime->empty() || !outTime || outTime->empty()) {
            reaper::ShowMessageBox("Could not read time selection from Pro Tools.", kTitle, 0);
            return;
        }
        char inBuf[utilities::kTimecodeBufferSize], outBuf[utilities::kTimecodeBufferSize];
        // Copies the times into char arrays, the form timecodeToReaperPos is given here.
        if (!kit::intoBuffer(inBuf, *inTime) || !kit::intoBuffer(outBuf, *outTime)) return;
        in = utilities::timecodeToReaperPos(inBuf);
        out = utilities::timecodeToReaperPos(outBuf);
    }
    // Equal times, meaning just a cursor position, are refused like reversed ones, so the import
    // gets a range longer than zero.
    if (out > in)
        importTracksWithFilter(true, in, out);
    else
        reaper::ShowMessageBox("Make a time selection in Pro Tools first.", kTitle, 0);
}

} // namespace modules::protools::import_
