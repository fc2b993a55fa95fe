// The render export: the selected items rendered by REAPER into one WAV file with temporary
// render settings (the user's put back right after), then that file spotted as one clip on the
// Pro Tools track the placement picks, at the earliest item or at Pro Tools' edit cursor.
#include "modules/protools/render_export.hpp"

#include "modules/handlers.hpp"
#include "modules/kit/text.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/cursor.hpp"
#include "modules/protools/export.hpp"
#include "modules/protools/reaper_timecode.hpp"
#include "modules/protools/render.hpp"
#include "modules/protools/track_list.hpp"
#include "modules/protools/types.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <algorithm>
#include <limits>
#include <new>
#include <variant>

namespace modules::protools::export_ {

namespace {

constexpr const char* kTitle = "Render to Pro Tools";
constexpr const char* kRenderFailed = "Render failed \xE2\x80\x94 no output file found.";
// Names the new track when placement asks for one, when no Pro Tools track is selected, or when
// the first selected item yields no track.
constexpr std::string_view kNewTrackName = "Rendered Selection";
// The host's render-setting and probe buffers.
constexpr std::size_t kPathBuffer = 4096;

void box(const char* text) {
    reaper::ShowMessageBox(text, kTitle, 0);
}

// A NUL-terminated copy the host may be handed as a mutable text.
char* hostText(std::pmr::memory_resource& arena, std::string_view text) {
    char* p = static_cast<char*>(arena.allocate(text.size() + 1, 1));
    kit::intoBuffer(p, text.size() + 1, text);
    return p;
}

// Decides both the render's channel count and the kind of track created later. Items without a
// take or source are passed over, so a selection made only of those counts as mono.
bool allMono(int count) {
    for (int i = 0; i < count; ++i) {
        MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
        MediaItem_Take* take = item ? reaper::GetActiveTake(item) : nullptr;
        PCM_source* source = take ? reaper::GetMediaItemTake_Source(take) : nullptr;
        if (!source) continue;
        if (reaper::GetMediaSourceNumChannels(source) != 1) return false;
    }
    return true;
}

// Overwrites the project's own render settings, so it may run only once saveRenderSettings has its
// snapshot and a RestoreOnExit is in place. The sample rate and dither are not touched: the file
// comes out at the user's rate, which is why the rate is later taken from the file itself.
void writeTemporarySettings(std::pmr::memory_resource& arena, bool mono, std::string_view dir,
                            std::string_view name) {
    reaper::GetSetProjectInfo(nullptr, "RENDER_SETTINGS", 262176, true);
    reaper::GetSetProjectInfo(nullptr, "RENDER_BOUNDSFLAG", 4, true);
    // Anything not wholly mono is rendered as two channels, sources with more channels included.
    reaper::GetSetProjectInfo(nullptr, "RENDER_CHANNELS", mono ? 1 : 2, true);
    // The tail applies only to the bounds whose bit it carries: 16 is selected media items.
    reaper::GetSetProjectInfo(nullptr, "RENDER_TAILFLAG", 17, true);
    // In milliseconds, so 4 seconds.
    reaper::GetSetProjectInfo(nullptr, "RENDER_TAILMS", 4000, true);
    reaper::GetSetProjectInfo(nullptr, "RENDER_ADDTOPROJ", 0, true);
    reaper::GetSetProjectInfo_String(nullptr, "RENDER_FILE", hostText(arena, dir), true);
    // The name goes in without ".wav"; the renderer adds the extension, which gives the path
    // renderedFilePath built. As "$" starts a wildcard here, the name must have been through
    // safeBaseName.
    reaper::GetSetProjectInfo_String(nullptr, "RENDER_PATTERN", hostText(arena, name), true);
    char format[] = {'e', 'v', 'a', 'w', 24, 0}; // WAV, 24-bit
    reaper::GetSetProjectInfo_String(nullptr, "RENDER_FORMAT", format, true);
    char none[] = "";
    reaper::GetSetProjectInfo_String(nullptr, "RENDER_FORMAT2", none, true);
}

// A path too long for the buffers is reported like a file that is not there.
render::RenderResult probe(std::string_view path) {
    if (path.size() >= kPathBuffer) return {};
    return render::resultFromFile(path);
}

// Starting from infinity lets the first item read set the value: items at 12.5 and 3.0 give 3.0.
// If no item can be read, infinity is left over and turned into 0, the project start.
double earliestSelected(int count) {
    double earliest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i)
        if (MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i))
            earliest = std::min(earliest, reaper::GetMediaItemInfo_Value(item, "D_POSITION"));
    return earliest == std::numeric_limits<double>::infinity() ? 0.0 : earliest;
}

// Looks for a Pro Tools track with exactly the name of the first selected item's REAPER track; the
// other items' tracks play no part. Whatever prevents a match, a failed track listing included,
// ends in a new track.
std::optional<std::string_view> matchedOrNewTrack(std::pmr::memory_resource& arena, bool mono,
                                                  int count) {
    MediaItem* item = count > 0 ? reaper::GetSelectedMediaItem(nullptr, 0) : nullptr;
    MediaTrack* track = item ? reaper::GetMediaItem_Track(item) : nullptr;
    if (!track) return createNewRenderTrack(arena, mono, kNewTrackName);
    char buf[256];
    // getTrackName's result points into the local buf, so it is copied to the arena before it goes
    // into the request. An unnamed track is matched as "Track" and its number.
    const std::string_view reaperName = kit::arenaCopy(arena, utilities::getTrackName(track, buf));
    auto listed = import_::getTrackList(arena, false);
    const auto* tracks = std::get_if<import_::TrackList>(&listed);
    if (!tracks) return createNewRenderTrack(arena, mono, reaperName);
    for (const auto& t : *tracks) {
        // Folder tracks and tracks without an id cannot be the target; among tracks of equal name
        // the first listed wins.
        if (t.folder.value_or(false) || t.id.empty() || t.name != reaperName) continue;
        protools::logFmt<"Render: Matched PT track '{}'">(reaperName);
        return t.id;
    }
    return createNewRenderTrack(arena, mono, reaperName);
}

// Runs in a fixed order: snapshot, name, file states, temporary settings, render, check of the
// output, settings put back, and only then the position, target track and spotting in Pro Tools.
void renderWith(protools::Arena& arena, const RenderOptions& options, int count) {
    // Keeps the value within 0 to 3, so 5 acts as 1. 0 makes a new track, 2 matches by name, and 1
    // and 3 take the selected track or a new one; 3 also places at the edit cursor.
    const int placement = options.placement & 3;
    protools::log("Render: checking mono...");
    const bool mono = allMono(count);

    const std::string_view dir = render::fallbackOutputDir(arena);
    protools::logFmt<"Render: output dir = {}">(dir);

    render::RenderSettingsSnapshot snapshot = render::saveRenderSettings(arena);
    // An optional, so reset() can put the settings back before a message box opens, while an
    // exception still restores them through the destructor. It refers to snapshot and so must be
    // declared after it.
    std::optional<render::RestoreOnExit> restore;
    restore.emplace(snapshot);

    render::NameCounters counters(&arena);
    // A name the user typed is kept as typed, but never as a path or a render wildcard.
    const std::string_view name =
        options.custom_name
            ? render::safeBaseName(arena, *options.custom_name)
            : render::nextAvailableName(arena, "SelectedItems", "_RENDER_", dir, counters);
    protools::logFmt<"Render: name = {}">(name);

    std::string_view path, alternative;
    try {
        path = render::renderedFilePath(arena, dir, name);
        alternative = render::alternativeRenderedFilePath(arena, dir, name);
    } catch (const std::bad_alloc&) {
        restore.reset();
        box(kRenderFailed);
        return;
    }
    if (path.size() >= kPathBuffer) {
        // Too long for the host's render settings: rendering would land somewhere else.
        protools::logFmt<"Render: Comp render file not found: {}">(path);
        restore.reset();
        box(kRenderFailed);
        return;
    }

    // Both states must be read before the render command; taken later, they would match the fresh
    // file and writtenSince would turn it down.
    const render::FileBefore pathBefore = render::fileBefore(path);
    const render::FileBefore alternativeBefore = render::fileBefore(alternative);
    writeTemporarySettings(arena, mono, dir, name);
    protools::logFmt<"Render: Rendering comp to {}">(path);
    reaper::Main_OnCommand(reaper::command::kRenderProject, 0);

    render::RenderResult file;
    // The expected path comes first. If the render left an older file there alone, writtenSince is
    // false and the "-001" file is tried instead.
    if (render::writtenSince(path, pathBefore)) file = probe(path);
    if (!file.found() && render::writtenSince(alternative, alternativeBefore))
        file = probe(alternative);
    if (!file.found()) {
        protools::logFmt<"Render: Comp render file not found: {}">(path);
        restore.reset();
        box(kRenderFailed);
        return;
    }
    protools::logFmt<"Render: Comp rendered: {} ({} ch, {} samples)">(file.path, file.channels,
                                                                      file.length_samples);
    // The user's settings go back as soon as the file is known, so no later failure or open box in
    // the Pro Tools part can hold them up.
    restore.reset();

    double position = 0.0;
    if (placement == 3) {
        const auto cursor = getPTEditCursorPos(arena);
        // There is no fallback to the item position: without a cursor the export stops, and the
        // rendered file stays in its folder.
        if (!cursor) {
            box("Could not get Pro Tools edit cursor position.");
            return;
        }
        position = *cursor;
    } else {
        position = earliestSelected(count);
    }
    char* tcBuf = static_cast<char*>(arena.allocate(utilities::kTimecodeBufferSize, alignof(char)));
    const std::string_view timecode = utilities::reaperPosToTimecode(tcBuf, position);
    protools::logFmt<"Render: Placing at TC {} (pos={}s)">(timecode, position);

    std::optional<std::string_view> id;
    if (placement == 0)
        id = createNewRenderTrack(arena, mono, kNewTrackName);
    else if (placement == 2)
        id = matchedOrNewTrack(arena, mono, count);
    else
        id = getSelectedOrNewTrackId(arena, mono);
    // Reached when a track had to be created and that gave no id; nothing has been spotted by
    // then.
    if (!id) {
        box("Failed to resolve target track in Pro Tools.");
        return;
    }
    protools::logFmt<"Render: target track id={}">(*id);

    types::Item item;
    item.file_path = kit::arenaCopy(arena, file.path);
    item.start_timecode = kit::arenaCopy(arena, timecode);
    item.position = position;
    // The clip starts at the first sample of the rendered file, as the file holds just this
    // selection.
    item.source_offset = 0.0;
    item.sample_rate = file.sample_rate;
    if (item.sendToProTools(arena, *id, projectRate()))
        box("Rendered selection imported successfully to Pro Tools!");
    else
        box("Rendered file created but spotting may have had issues.\nCheck Pro Tools.");
}

} // namespace

// Gives nothing when the request fails, which renderWith reports as an unresolved target track.
std::optional<std::string_view> createNewRenderTrack(std::pmr::memory_resource& arena, bool mono,
                                                     std::string_view name) {
    const std::string_view body = createNewTracksBody(arena, name, !mono);
    const auto answer = protools::request<"", "">(arena, ptsl::Command::CreateNewTracks, body);
    if (!answer.ok()) return std::nullopt;
    return readCreatedTrack(arena, answer.reply).id;
}

std::optional<std::string_view> getSelectedOrNewTrackId(std::pmr::memory_resource& arena,
                                                        bool mono) {
    auto listed = import_::getTrackList(arena, true);
    // Only the first selected track is used. A failed listing, an empty one and a first track
    // without an id are handled alike, by creating a track.
    if (const auto* tracks = std::get_if<import_::TrackList>(&listed);
        tracks && !tracks->empty() && !tracks->front().id.empty()) {
        const types::Track& t = tracks->front();
        protools::logFmt<"Render: using selected PT track '{}' id={}">(
            t.name.empty() ? std::string_view("(unnamed)") : t.name, t.id);
        return t.id;
    }
    protools::log("Render: no selected PT track, creating new one");
    return createNewRenderTrack(arena, mono, kNewTrackName);
}

void renderSelectedWithOptions(const RenderOptions& options) {
    // Checked before connecting, so an empty selection is reported without Pro Tools being
    // involved.
    const int count = reaper::CountSelectedMediaItems(nullptr);
    if (count == 0) {
        box("No items selected.");
        return;
    }
    if (!protools::connect(kTitle)) return;
    try {
        // Holds the texts of the whole run and is released when the try block ends, after
        // renderWith has destroyed its snapshot and counters.
        protools::Arena arena;
        renderWith(arena, options, count);
    } catch (const std::bad_alloc&) {
        // The snapshot has been put back by then; nothing reached Pro Tools half-built.
        box(kRenderFailed);
    }
}

void renderSelected() {
    renderSelectedWithOptions(RenderOptions{});
}

} // namespace modules::protools::export_
