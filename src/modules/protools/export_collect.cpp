// The gathering pass of the recreate export: which selected items go as their source file and
// which are rendered first, the renders, the take-to-track volume fold, the item and track
// records, and each track's volume as Pro Tools breakpoints from the session start.
#include "modules/envelopes_coalesce.hpp"
#include "modules/kit/text.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/export.hpp"
#include "modules/protools/reaper_timecode.hpp"
#include "modules/protools/render.hpp"
#include "modules/protools/reply.hpp"
#include "modules/protools/session_text.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_set>

namespace modules::protools::export_ {
namespace {

using types::AutomationBreakpoint;
using types::Item;
using types::Track;

// Playback rate and pitch are doubles, so a take counts as changed only beyond this distance from
// neutral.
constexpr double kRenderTolerance = 1e-6;
// Seconds rendered past the item's end, so that effect tails are captured.
constexpr double kRenderTail = 4.0;
constexpr const char* kRenderSuffix = "_RENDERED_";
constexpr double kDefaultRate = 48000.0;
constexpr std::string_view kDefaultStart = "01:00:00:00";
// Stands for silence, where the gain is zero and has no logarithm.
constexpr float kSilentDb = -96.0f;
constexpr std::size_t kPathBuffer = 4096;
constexpr std::string_view kStartLabel = "SESSION START TIMECODE:";
// The scaling mode handed to REAPER when converting between stored envelope values and linear
// gain; reading and writing must use the same one.
constexpr int kFaderScaling = 1;
constexpr const char* kTakeVolume = "Volume";
constexpr const char* kTrackVolume = "Volume";
constexpr const char* kTrackPreFx = "Volume (Pre-FX)";

// Files, clips, markers, plug-ins and track edits are switched off because sessionStart reads a
// single header line from the answer.
constexpr std::string_view kSessionInfoBody =
    R"({"include_file_list":false,"include_clip_list":false,"include_markers":false,)"
    R"("include_plugin_list":false,"include_track_edls":false,"show_sub_frames":true,)"
    R"("include_user_timestamps":true,"location_type":"TLType_TimeCode",)"
    R"("fade_handling_type":"FHType_ShowCrossfades","track_list_type":"AllTracks",)"
    R"("text_as_file_format":"UTF8","output_type":"ESI_String"})";
// Pins the length of the pieced-together literal, so an edit that adds or drops a character stops
// the build.
static_assert(kSessionInfoBody.size() == 351);

struct Candidate {
    MediaItem* item;
    MediaTrack* track;
    bool needsRender;
};

// The length is counted in samples at this record's own rate, so the two belong together when
// seconds are needed.
struct ItemRender {
    std::string_view path;
    int64_t length_samples;
    double sample_rate;
    int32_t channels;
};

// The allocator_type member and the constructors with a trailing allocator let a pmr vector pass
// its own memory resource on, so the items land in the same arena as the groups.
struct Group {
    using allocator_type = std::pmr::polymorphic_allocator<>;
    Group(MediaTrack* t, std::string_view n, bool s, allocator_type a)
        : track(t), name(n), items(a), stereo(s) {}
    // Used when the vector of groups grows and moves its elements; the items keep the arena's
    // allocator.
    Group(Group&& o, allocator_type a)
        : track(o.track), name(o.name), items(std::move(o.items), a), stereo(o.stereo) {}
    MediaTrack* track;
    std::string_view name;
    std::pmr::vector<Item> items;
    bool stereo;
};

// Whether the item's take changes what is heard (the track's effects are asked apart).
bool takeNeedsRender(MediaItem* item) {
    MediaItem_Take* take = reaper::GetActiveTake(item);
    // An empty item has no take that could alter the sound.
    if (!take) return false;
    // Any one of four things is enough: a playback rate other than 1, a pitch shift, a stretch
    // marker or a take effect. A rate of 1.5 gives a difference of 0.5 and asks for a render; a
    // rate of 1.0000005 is within the tolerance.
    return std::fabs(reaper::GetMediaItemTakeInfo_Value(take, "D_PLAYRATE") - 1.0) >
               kRenderTolerance ||
           std::fabs(reaper::GetMediaItemTakeInfo_Value(take, "D_PITCH")) > kRenderTolerance ||
           reaper::GetTakeNumStretchMarkers(take) > 0 || reaper::TakeFX_GetCount(take) > 0;
}

// The take source's file name, NUL-terminated in buf; empty when there is none.
std::string_view sourceFileName(PCM_source* source, char (&buf)[kPathBuffer]) {
    // Cleared first, so a call that writes nothing reads as no file name.
    buf[0] = '\0';
    reaper::GetMediaSourceFileName(source, buf, static_cast<int>(sizeof buf));
    const std::size_t n = strnlen(buf, sizeof buf);
    // No terminator within the buffer means the text cannot be used as a whole path, so it counts
    // as none.
    if (n == sizeof buf) return {};
    return {buf, n};
}

// The result may point into buf, so the caller has to keep that buffer until the name has been
// used. An item without a take, source or file name is called "unknown".
std::string_view renderBase(MediaItem* item, char (&buf)[kPathBuffer]) {
    MediaItem_Take* take = reaper::GetActiveTake(item);
    PCM_source* source = take ? reaper::GetMediaItemTake_Source(take) : nullptr;
    if (!take || !source) return "unknown";
    const std::string_view file = sourceFileName(source, buf);
    return file.empty() ? std::string_view("unknown") : render::sourceBaseName(file);
}

// The folder the renders go to: the session's "Audio Files", else the fallback.
std::string_view outputFolder(std::pmr::memory_resource& arena) {
    // Both patterns are empty: a failed request is not logged and simply leads to the fallback
    // folder.
    const auto answer = protools::request<"", "">(arena, ptsl::Command::GetSessionPath, "{}");
    if (!answer.ok()) return render::fallbackOutputDir(arena);
    std::optional<std::string_view> path, sessionPath;
    if (reply::read(arena, answer.reply,
                    {reply::text("path", &path), reply::text("session_path", &sessionPath)}) !=
        reply::Read::Ok)
        return render::fallbackOutputDir(arena);
    // Either key is accepted, and path wins when both are there.
    const std::string_view file = path ? *path : sessionPath.value_or("");
    if (file.empty()) return render::fallbackOutputDir(arena);
    // A backslash is looked for only when the path has no forward slash. Text with neither has no
    // folder part and leads to the fallback.
    std::size_t cut = file.rfind('/');
    if (cut == std::string_view::npos) cut = file.rfind('\\');
    if (cut == std::string_view::npos) return render::fallbackOutputDir(arena);
    // A session at /Mixes/Song/Song.ptx gives /Mixes/Song/Audio Files.
    std::pmr::string folder(file.substr(0, cut), &arena);
    folder += "/Audio Files";
    // The copy takes the terminator along because REAPER's call needs a C string; the returned
    // view leaves it out again.
    const std::string_view dir =
        kit::arenaCopy(arena, std::string_view(folder.c_str(), folder.size() + 1));
    if (dir.size() <= kPathBuffer) reaper::RecursiveCreateDirectory(dir.data(), 0);
    return dir.substr(0, dir.size() - 1);
}

// REAPER's call takes a writable buffer even when it sets a value, so the text is copied into one.
// False means the text did not fit and the setting was left alone.
bool setText(const char* key, std::string_view text) {
    char buf[kPathBuffer];
    if (!kit::intoBuffer(buf, text)) return false;
    reaper::GetSetProjectInfo_String(nullptr, key, buf, true);
    return true;
}

// Renders one item alone into dir under name; its result, or nothing when no file appeared.
std::optional<ItemRender> renderItem(std::pmr::memory_resource& arena, MediaItem* item,
                                     std::string_view dir, std::string_view name) {
    // The time selection, solos, track selection and render settings are overwritten below and not
    // put back here. The caller holds a snapshot around the whole batch, so a call from elsewhere
    // needs one too.
    MediaItem_Take* take = reaper::GetActiveTake(item);
    MediaTrack* track = reaper::GetMediaItem_Track(item);
    if (!take || !track) return std::nullopt;
    const double pos = reaper::GetMediaItemInfo_Value(item, "D_POSITION");
    const double len = reaper::GetMediaItemInfo_Value(item, "D_LENGTH");
    const double rate = projectRate();
    const std::string_view path = render::renderedFilePath(arena, dir, name);
    double start = pos, end = pos + len + kRenderTail;
    // Leaves before any project state has been touched. An item at 10 s that lasts 2 s has the
    // range 10 to 16 s with the tail.
    if (!std::isfinite(start) || !std::isfinite(end)) return std::nullopt;
    // Sets the time selection and not the loop points; the bounds setting below tells the render
    // to use it.
    reaper::GetSet_LoopTimeRange2(nullptr, true, false, &start, &end, false);
    PCM_source* source = reaper::GetMediaItemTake_Source(take);
    if (!source) return std::nullopt;
    // A mono source stays mono; any other channel count is rendered as two channels.
    const double channels = reaper::GetMediaSourceNumChannels(source) == 1 ? 1.0 : 2.0;
    const int n = reaper::CountTracks(nullptr);
    // Clears the solos of the other tracks first, since any that stayed soloed would be mixed into
    // this item's file.
    for (int k = 0; k < n; ++k)
        if (MediaTrack* t = reaper::GetTrack(nullptr, k))
            reaper::SetMediaTrackInfo_Value(t, "I_SOLO", 0);
    reaper::SetMediaTrackInfo_Value(track, "I_SOLO", 2); // solo in place
    reaper::SetOnlyTrackSelected(track);
    reaper::GetSetProjectInfo(nullptr, "RENDER_SETTINGS", 0, true);   // master mix
    reaper::GetSetProjectInfo(nullptr, "RENDER_BOUNDSFLAG", 2, true); // time selection
    reaper::GetSetProjectInfo(nullptr, "RENDER_CHANNELS", channels, true);
    reaper::GetSetProjectInfo(nullptr, "RENDER_SRATE", rate, true);
    // REAPER's own tail is turned off because the time selection already includes one; with both,
    // the file would be longer than planned.
    reaper::GetSetProjectInfo(nullptr, "RENDER_TAILFLAG", 0, true);
    reaper::GetSetProjectInfo(nullptr, "RENDER_TAILMS", 0, true);
    reaper::GetSetProjectInfo(nullptr, "RENDER_ADDTOPROJ", 0, true);
    reaper::GetSetProjectInfo(nullptr, "RENDER_DITHER", 0, true);
    if (!setText("RENDER_FILE", dir) || !setText("RENDER_PATTERN", name)) return std::nullopt;
    char format[64] = {'e', 'v', 'a', 'w', 0x18}; // REAPER's WAV sink, 24 bits
    reaper::GetSetProjectInfo_String(nullptr, "RENDER_FORMAT", format, true);
    char format2[64] = {};
    reaper::GetSetProjectInfo_String(nullptr, "RENDER_FORMAT2", format2, true);
    // The file is looked for straight after this command, so the render has to be finished when it
    // returns.
    reaper::Main_OnCommand(reaper::command::kRenderProject, 0);
    reaper::SetMediaTrackInfo_Value(track, "I_SOLO", 0);

    // The command returns no result, so success is judged by whether a file can be found, first
    // under the expected name and then under the alternative one.
    render::RenderResult found = render::resultFromFile(path);
    if (!found.found())
        found = render::resultFromFile(render::alternativeRenderedFilePath(arena, dir, name));
    if (!found.found()) {
        protools::logFmt<"Render: Failed to find rendered file: {}">(path);
        return std::nullopt;
    }
    protools::logFmt<"Render: {} ({} ch, {} samples)">(found.path, found.channels,
                                                       found.length_samples);
    return ItemRender{found.path, found.length_samples, found.sample_rate, found.channels};
}

// The Pro Tools session's start timecode, or the default.
std::string_view sessionStart(std::pmr::memory_resource& arena) {
    // A failed send is logged by the pattern. An error from Pro Tools has an empty pattern and
    // gets the line below, which names the fallback instead of the error text.
    const auto answer = protools::request<"Export: ExportSessionInfoAsText error: {}", "">(
        arena, ptsl::Command::ExportSessionInfoAsText, kSessionInfoBody);
    if (answer.failure == protools::Answer::Failure::ProToolsError)
        protools::log("Export: ExportSessionInfoAsText failed, using default start TC");
    if (!answer.ok()) return kDefaultStart;
    std::optional<std::string_view> info;
    if (reply::read(arena, answer.reply, {reply::text("session_info", &info)}) != reply::Read::Ok ||
        !info)
        return kDefaultStart;
    // Pro Tools escapes the text once more inside the JSON string, as the import knows: its
    // line breaks arrive as backslash-n until that is undone.
    std::string_view text = session::unescapeSessionText(*info, &arena);
    // Goes through the text line by line; the trim also takes off a carriage return. The line
    // "SESSION START TIMECODE:", a tab and "00:59:50:00" yields "00:59:50:00".
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = kit::trim(text.substr(0, eol), " \t\r");
        // The last line may lack a line break; emptying the text then ends the loop.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (line.size() < kStartLabel.size() || line.substr(0, kStartLabel.size()) != kStartLabel)
            continue;
        const std::string_view value = kit::trim(line.substr(kStartLabel.size()), " \t");
        // A label with nothing after it does not end the search; a later line may still match.
        if (value.empty()) continue;
        protools::logFmt<"Export: PT session start TC = '{}'">(value);
        return value;
    }
    protools::log("Export: Could not find SESSION START TIMECODE in EDL, using default");
    return kDefaultStart;
}

// The gain of a volume envelope at t (1 without one).
double gainAt(TrackEnvelope* envelope, int points, double t, double rate) {
    // An envelope that is absent or has no points counts as unity, so it leaves the product of the
    // two envelopes unchanged.
    if (!envelope || points <= 0) return 1.0;
    double value = 0;
    reaper::Envelope_Evaluate(envelope, t, rate, 1, &value, nullptr, nullptr, nullptr);
    // The evaluated value is in the envelope's stored scale and must become linear gain before it
    // can be multiplied.
    return reaper::ScaleFromEnvelopeMode(kFaderScaling, value);
}

// Called for both volume envelopes with the same vector, so the times are in order per envelope
// but not overall; the caller sorts them. Index -1 means the envelope's own points and not those
// of an automation item.
void appendTimes(TrackEnvelope* envelope, int points, std::pmr::vector<double>& times) {
    for (int i = 0; i < points; ++i) {
        double t = 0;
        if (!reaper::GetEnvelopePointEx(envelope, -1, i, &t, nullptr, nullptr, nullptr, nullptr))
            continue;
        if (!std::isfinite(t)) continue;
        // Compares with the time added last, so a run of points at one time gives a single entry.
        if (times.empty() || times.back() != t) times.push_back(t);
    }
}

// Pro Tools gets one volume curve where REAPER may have two, so both envelopes are evaluated at
// the point times of either and their gains multiplied. Gains of 0.5 and 0.5 make 0.25, about
// -12.04 dB. Positions are counted in samples from the session start.
void buildAutomation(std::pmr::memory_resource& arena, const Group& g, std::string_view startTc,
                     double rate, std::pmr::vector<AutomationBreakpoint>& out) {
    char tc[utilities::kTimecodeBufferSize];
    // The conversion needs a terminated buffer; a start text that does not fit leaves the track
    // without automation.
    if (!kit::intoBuffer(tc, startTc)) return;
    const double start = utilities::timecodeToReaperPos(tc);
    protools::logFmt<"Export: Auto offset \xE2\x80\x94 PT start '{}' = REAPER pos {}s">(startTc,
                                                                                        start);
    TrackEnvelope* vol = reaper::GetTrackEnvelopeByName(g.track, kTrackVolume);
    TrackEnvelope* pre = reaper::GetTrackEnvelopeByName(g.track, kTrackPreFx);
    const int nv = vol ? reaper::CountEnvelopePoints(vol) : 0;
    const int np = pre ? reaper::CountEnvelopePoints(pre) : 0;
    if (nv <= 0 && np <= 0) {
        protools::logFmt<"Export: No volume envelopes on '{}'">(g.name);
        return;
    }
    std::pmr::vector<double> times(&arena);
    appendTimes(vol, nv, times);
    appendTimes(pre, np, times);
    std::stable_sort(times.begin(), times.end());
    // Points before the session start are skipped below, yet they decide the level at the start.
    // Adding the start as a time of its own writes that level as a breakpoint.
    if (std::isfinite(start) && std::find(times.begin(), times.end(), start) == times.end()) {
        times.push_back(start);
        std::stable_sort(times.begin(), times.end());
    }
    protools::logFmt<"Export: Volume on '{}': vol={} pts, prefx={} pts, total times={}">(
        g.name, nv, np, times.size());
    // Without a finite start no position can be worked out, so the list stays empty.
    if (!std::isfinite(start)) return;
    for (const double t : times) {
        if (t < start) continue;
        const double gain = gainAt(vol, nv, t, rate) * gainAt(pre, np, t, rate);
        const float db = gain > 0 ? static_cast<float>(20.0 * std::log10(gain)) : kSilentDb;
        // Adding a half before truncating rounds to the nearest sample, which works because t is
        // not before the start here. A start of 3600 s and a point at 3601.5 s at 48000 Hz give
        // 72000.
        const double samples = std::trunc((t - start) * rate + 0.5);
        // Far beyond any session (or not a number): no breakpoint rather than an undefined cast.
        if (!(samples >= 0 && samples < 9.0e18)) continue;
        out.push_back({static_cast<int64_t>(samples), db});
    }
    if (!out.empty())
        protools::logFmt<"Export: Built {} automation breakpoints for '{}'">(out.size(), g.name);
}

// An item record; false when the item cannot be exported.
bool itemRecord(std::pmr::memory_resource& arena, MediaItem* item, const ItemRender* rendered,
                Item* out, int32_t* channels) {
    // An item without a take has nothing to export. The record is built in a local and assigned at
    // the end, so a false return leaves both outputs as they were.
    MediaItem_Take* take = reaper::GetActiveTake(item);
    if (!take) return false;
    Item it;
    if (rendered) {
        it.file_path = kit::arenaCopy(arena, rendered->path);
        *channels = rendered->channels;
        it.sample_rate = rendered->sample_rate;
        // The length comes from the rendered file and so includes the tail: 288000 samples at
        // 48000 Hz are 6 s for an item of 2 s. Without a usable rate the item's own length is
        // taken, which also avoids dividing by zero.
        it.length = rendered->sample_rate > 0
                        ? static_cast<double>(rendered->length_samples) / rendered->sample_rate
                        : reaper::GetMediaItemInfo_Value(item, "D_LENGTH");
        // The render starts at the item's position, so the clip begins at the file's first sample.
        // The source branch uses the take's start offset instead.
        it.source_offset = 0.0;
    } else {
        PCM_source* source = reaper::GetMediaItemTake_Source(take);
        if (!source) return false;
        char buf[kPathBuffer];
        const std::string_view file = sourceFileName(source, buf);
        if (file.empty()) return false;
        it.file_path = kit::arenaCopy(arena, file);
        *channels = reaper::GetMediaSourceNumChannels(source);
        it.sample_rate = reaper::GetMediaSourceSampleRate(source);
        it.length = reaper::GetMediaItemInfo_Value(item, "D_LENGTH");
        it.source_offset = reaper::GetMediaItemTakeInfo_Value(take, "D_STARTOFFS");
    }
    const double position = reaper::GetMediaItemInfo_Value(item, "D_POSITION");
    char tc[utilities::kTimecodeBufferSize];
    // Position and timecode describe the same place. Code that moves the position later has to
    // drop or renew the timecode.
    it.position = position;
    it.start_timecode = kit::arenaCopy(arena, utilities::reaperPosToTimecode(tc, position));
    it.muted = reaper::GetMediaItemInfo_Value(item, "B_MUTE") > 0.5;
    *out = it;
    return true;
}

// REAPER writes the chunk into a buffer of fixed size, so the buffer doubles from 16 KiB until the
// text fits with its terminator. The caller passes the same buffer for all envelopes, and the
// growth carries over from one to the next.
std::string_view chunkOf(std::pmr::memory_resource& arena, TrackEnvelope* envelope,
                         std::vector<char>& buf) {
    if (buf.empty()) buf.resize(16 * 1024);
    for (;;) {
        if (reaper::GetEnvelopeStateChunk(envelope, buf.data(), static_cast<int>(buf.size()),
                                          false)) {
            const std::size_t n = strnlen(buf.data(), buf.size());
            // A terminator inside the buffer shows that the text ended there. It is copied too,
            // because restoring passes the chunk as a C string.
            if (n < buf.size()) return kit::arenaCopy(arena, std::string_view(buf.data(), n + 1));
        }
        // Ends the doubling at 1 GiB, a size that still fits the int parameter. The empty result
        // makes the save fail.
        if (buf.size() >= (std::size_t{1} << 30)) return {};
        buf.resize(buf.size() * 2);
    }
}

} // namespace

double projectRate() {
    const double rate = reaper::GetSetProjectInfo(nullptr, "PROJECT_SRATE", 0, false);
    // A rate of zero or less cannot be used for sample positions, so the default replaces it.
    return rate > 0 ? rate : kDefaultRate;
}

SavedEnvelopes::SavedEnvelopes(std::pmr::memory_resource& arena)
    : arena_(arena), saved_(&arena), withoutPreFx_(&arena) {}

// Covers early returns and exceptions; after an explicit restore it does nothing.
SavedEnvelopes::~SavedEnvelopes() {
    restore();
}

// False leaves pending_ unset, so a later restore writes nothing back. That is right only as long
// as the caller then skips the fold.
bool SavedEnvelopes::save(const std::vector<MediaItem*>& items) {
    try {
        std::vector<char> buf;
        // Holds tracks and envelopes alike, so a track with several selected items is handled
        // once.
        std::unordered_set<const void*> seen;
        auto keep = [&](TrackEnvelope* envelope) {
            // A missing envelope, or one already saved, needs no work and counts as success.
            if (!envelope || !seen.insert(envelope).second) return true;
            const std::string_view chunk = chunkOf(arena_, envelope, buf);
            if (chunk.empty()) return false;
            saved_.push_back({envelope, chunk});
            return true;
        };
        for (MediaItem* item : items) {
            MediaTrack* track = reaper::GetMediaItem_Track(item);
            if (track && seen.insert(track).second) {
                TrackEnvelope* pre = reaper::GetTrackEnvelopeByName(track, kTrackPreFx);
                // There is no chunk to save for an envelope that does not exist yet, so the track
                // is noted in case the fold creates one.
                if (!pre) withoutPreFx_.push_back(track);
                if (!keep(pre) || !keep(reaper::GetTrackEnvelopeByName(track, kTrackVolume)))
                    return false;
            }
            if (MediaItem_Take* take = reaper::GetActiveTake(item))
                if (!keep(reaper::GetTakeEnvelopeByName(take, kTakeVolume))) return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set last, once everything has been saved, so a partial save is not restored.
    pending_ = true;
    return true;
}

void SavedEnvelopes::restore() {
    if (!pending_) return;
    // Cleared before the work, so a second call returns at once.
    pending_ = false;
    for (const Saved& s : saved_)
        reaper::SetEnvelopeStateChunk(s.envelope, s.chunk.data(), false);
    // A pre-FX envelope the fold had to create stays, holding unity: nothing heard changes.
    for (MediaTrack* track : withoutPreFx_) {
        // Looked up again because the envelope did not exist at saving time; still none means the
        // fold did not create one here.
        TrackEnvelope* pre = reaper::GetTrackEnvelopeByName(track, kTrackPreFx);
        if (!pre) continue;
        // Runs from the last point down, since deleting a point shifts the indexes of those after
        // it.
        for (int i = reaper::CountEnvelopePoints(pre) - 1; i >= 0; --i)
            reaper::DeleteEnvelopePointEx(pre, -1, i);
        // Unity is a linear gain of 1.0 and has to be converted to the envelope's stored scale
        // first.
        reaper::InsertEnvelopePointEx(pre, -1, 0.0, reaper::ScaleToEnvelopeMode(kFaderScaling, 1.0),
                                      0, 0.0, false, nullptr);
        reaper::Envelope_SortPoints(pre);
    }
}

// The order of the steps matters. Renders come first, so that they use the project as it stands;
// the fold comes next, so that the track envelopes include the take volumes; the automation is
// read last, while the fold is still in place. The caller's SavedEnvelopes undoes the fold
// afterwards.
std::optional<ExportCollection> collectFromReaper(std::pmr::memory_resource& arena,
                                                  SavedEnvelopes& envelopes) {
    const int n = reaper::CountSelectedMediaItems(nullptr);
    if (n <= 0) return std::nullopt;

    // 1, 2: candidates, and which of them need rendering.
    // Every item on a track with effects is rendered, with a take or without one.
    std::pmr::vector<Candidate> candidates(&arena);
    std::unordered_set<MediaTrack*> effectTracks;
    int toRender = 0;
    for (int i = 0; i < n; ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        if (!item) continue;
        MediaTrack* track = reaper::GetMediaItem_Track(item);
        if (!track) continue;
        const bool effects = reaper::TrackFX_GetCount(track) > 0;
        if (effects) effectTracks.insert(track);
        // Effects on the track settle the matter without looking at the take. An item without a
        // take can therefore be marked here; renderItem then returns nothing for it and itemRecord
        // leaves it out.
        candidates.push_back({item, track, effects || takeNeedsRender(item)});
        toRender += candidates.back().needsRender;
    }

    // 3: the renders, with the project's settings put back afterwards.
    std::unordered_map<MediaItem*, ItemRender> renders;
    // With nothing to render, no folder is looked up and no setting is touched.
    if (toRender >= 1) {
        protools::logFmt<"Export: {} item(s) need rendering">(toRender);
        const std::string_view dir = outputFolder(arena);
        const render::RenderSettingsSnapshot snapshot = render::saveRenderSettings(arena);
        // Lives to the end of this block, so the settings are back before the fold and also when
        // an exception leaves the loop.
        const render::RestoreOnExit restore(snapshot);
        render::NameCounters counters(&arena);
        for (const Candidate& c : candidates) {
            if (!c.needsRender) continue;
            try {
                char buf[kPathBuffer];
                const std::string_view name = render::nextAvailableName(
                    arena, renderBase(c.item, buf), kRenderSuffix, dir, counters);
                // Only a successful render gets an entry. An item without one is later recorded
                // from its source file.
                if (auto r = renderItem(arena, c.item, dir, name)) renders.emplace(c.item, *r);
            } catch (const std::bad_alloc&) {
                // this item goes as its source file
            }
        }
    }

    // 4: the volume fold, with the envelopes it can write saved first.
    std::vector<MediaItem*> all, rendered;
    for (const Candidate& c : candidates) {
        all.push_back(c.item);
        if (renders.count(c.item)) rendered.push_back(c.item);
    }
    // When the envelopes could not be saved, the fold is skipped, because it could not be undone;
    // the export goes on with the envelopes as they are.
    if (envelopes.save(all)) {
        // A rendered file already contains its take's volume. Leaving these items selected would
        // fold that volume into the track a second time.
        for (MediaItem* item : rendered)
            reaper::SetMediaItemSelected(item, false);
        envelopes::coalesceTakeToTrackCore();
        // Gives the user's selection back after the fold.
        for (MediaItem* item : rendered)
            reaper::SetMediaItemSelected(item, true);
    }

    ExportCollection out(&arena);
    out.rendered_items.assign(rendered.begin(), rendered.end());
    // 5, 6: the items and their track groups.
    for (const Candidate& c : candidates)
        out.items.push_back(c.item);
    // Groups are in the order in which their first exportable item appears, which is also the
    // order of the exported tracks.
    std::pmr::vector<Group> groups(&arena);
    // Maps to an index and not to a pointer, since adding a group can move the others in memory.
    std::unordered_map<MediaTrack*, std::size_t> groupOf;
    for (const Candidate& c : candidates) {
        const auto r = renders.find(c.item);
        Item it;
        int32_t channels = 0;
        try {
            // An item that gives no record is passed over before its group is created, so it does
            // not bring an empty track into the export.
            if (!itemRecord(arena, c.item, r == renders.end() ? nullptr : &r->second, &it,
                            &channels))
                continue;
            auto g = groupOf.find(c.track);
            if (g == groupOf.end()) {
                char name[256];
                groups.emplace_back(c.track,
                                    kit::arenaCopy(arena, utilities::getTrackName(c.track, name)),
                                    channels > 1);
                g = groupOf.emplace(c.track, groups.size() - 1).first;
            }
            Group& group = groups[g->second];
            group.items.push_back(it);
            // One item with more than one channel makes the whole track stereo, and a later mono
            // item does not change it back.
            if (channels > 1) group.stereo = true;
        } catch (const std::bad_alloc&) {
        }
    }
    if (groups.empty()) return std::nullopt;

    // 8, 9: the session start, and each track's volume automation.
    out.sample_rate = projectRate();
    // Asked once and used for all tracks, so their breakpoints count from the same start.
    const std::string_view startTc = sessionStart(arena);
    for (Group& g : groups) {
        Track t(&arena);
        t.name = g.name;
        // The group's items are gone after this move; buildAutomation below reads just its track
        // and name.
        t.items = std::move(g.items);
        t.stereo = g.stereo;
        // On a track with effects, the renders go through the master mix and already carry the
        // track's volume. Writing automation as well would apply it twice to them.
        if (!effectTracks.count(g.track)) {
            try {
                buildAutomation(arena, g, startTc, out.sample_rate, t.volume_automation);
            } catch (const std::bad_alloc&) {
                // Drops a half-built curve; the track is still exported with its clips.
                t.volume_automation.clear();
            }
        }
        out.tracks.push_back(std::move(t));
    }
    return out;
}

} // namespace modules::protools::export_
