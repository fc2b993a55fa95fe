// The export of the razor-edit contents (or the selected items) into a new project tab.
//
// Only the tab the new-tab command made is written to, saved or closed; any other tab is left
// as it was. The source loses the exported contents only when the subproject file that
// replaces them exists.
#include "modules/export_razor.hpp"

#include "modules/kit/sws.hpp"
#include "modules/kit/text.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"
#include "reaper/commands.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace modules::export_razor::logic {
namespace {

// Copies the razor-edit contents or selected items into a freshly made project tab, saves or
// renders that tab, and can bring the result back into the source as a subproject.
// exportRazorEditsMain runs the steps in order and the helpers above it move render settings and
// track chunks between the two projects. Several host calls act on whichever project is current,
// so the order of the SelectProjectInstance calls matters as much as the calls themselves. The
// span and first track are read from the source before the new tab exists, and later decide the
// paste position, time offset and markers.
constexpr size_t kChunkSize = 262144;
constexpr size_t kInfoSize = 4096;
// Room for key, separator and value together: the longest key below has 23 characters and a value
// at most 4095, so 23 + 1 + 4095 = 4119 bytes and the terminator fit.
constexpr size_t kEntrySize = 4200;
constexpr size_t kNameSize = 256;
constexpr size_t kPathSize = 4096;
constexpr int kSettingsOffset = 512;
constexpr std::string_view kProxSuffix = "-PROX";

// RENDER_SETTINGS must stay first, because copyRenderSettings adjusts it as numbers[0].
constexpr const char* kRenderNumbers[] = {
    "RENDER_SETTINGS",  "RENDER_BOUNDSFLAG", "RENDER_CHANNELS", "RENDER_SRATE",
    "RENDER_STARTPOS",  "RENDER_ENDPOS",     "RENDER_TAILFLAG", "RENDER_TAILMS",
    "RENDER_ADDTOPROJ", "RENDER_DITHER",     "PROJECT_SRATE",   "PROJECT_SRATE_USE"};
constexpr const char* kRenderTexts[] = {"RECORD_PATH", "RENDER_FILE", "RENDER_PATTERN",
                                        "RENDER_FORMAT", "RENDER_FORMAT2"};
constexpr const char* kMetadataKeys[] = {"BWF:Description",
                                         "BWF:OriginationDate",
                                         "BWF:OriginationTime",
                                         "BWF:Originator",
                                         "BWF:OriginatorReference",
                                         "IXML:PROJECT",
                                         "IXML:SCENE",
                                         "IXML:NOTE",
                                         "IXML:USER",
                                         "IXML:CIRCLED",
                                         "IXML:TAPE",
                                         "IXML:FILE_UID",
                                         "IXML:USER:Description",
                                         "IXML:USER:Designer",
                                         "IXML:USER:Library",
                                         "IXML:USER:Manufacturer",
                                         "IXML:USER:Show",
                                         "IXML:USER:URL"};

// The smallest range covering all that was added: 5 to 8 and then 2 to 6 gives 2 to 8. Until set
// is true, start and end are placeholders and the first range replaces them.
struct Span {
    bool set = false;
    double start = 0.0;
    double end = 0.0;
    void extend(double s, double e) {
        // A pair with a NaN or infinite end is dropped whole, so it cannot spoil the range
        // gathered so far.
        if (!std::isfinite(s) || !std::isfinite(e)) return;
        start = set ? std::min(start, s) : s;
        end = set ? std::max(end, e) : e;
        set = true;
    }
};

std::vector<ReaProject*> tabs() {
    std::vector<ReaProject*> out;
    for (int i = 0;; ++i) {
        ReaProject* p = reaper::EnumProjects(i, nullptr, 0);
        if (!p) return out;
        out.push_back(p);
    }
}

// Looks the project up afresh, as positions shift when tabs open or close; -1 means it is no
// longer open.
int tabIndex(ReaProject* project) {
    const auto all = tabs();
    const auto it = std::find(all.begin(), all.end(), project);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

// The one tab listed now that was not listed before; null when there is not exactly one.
ReaProject* madeSince(const std::vector<ReaProject*>& before) {
    ReaProject* made = nullptr;
    for (ReaProject* p : tabs()) {
        if (std::find(before.begin(), before.end(), p) != before.end()) continue;
        // A second new tab makes it unclear which one the command made, so neither is used.
        if (made) return nullptr;
        made = p;
    }
    return made;
}

// The chunk without its ITEM blocks, in place: the paste brings the items, so a track's own
// chunk must not bring them as well. False when an item block never closes: what is left is
// no whole chunk.
bool withoutItems(char* chunk, size_t len) {
    // out never passes at, so kept lines only move towards the front and no unread text is
    // overwritten.
    size_t out = 0, at = 0;
    int skipDepth = 0;
    while (at < len) {
        const char* nl = static_cast<const char*>(std::memchr(chunk + at, '\n', len - at));
        const size_t end = nl ? static_cast<size_t>(nl - chunk) + 1 : len;
        std::string_view line(chunk + at, end - at);
        std::string_view t = kit::trim(line, " \t\r\n");
        const bool opens = !t.empty() && t.front() == '<';
        // Depth counts nested blocks, so a source block's closing line does not end the item. For
        // the lines <TRACK, <ITEM, <SOURCE WAVE, >, >, > the depth runs 0, 1, 2, 1, 0, 0 and only
        // <TRACK and the last > are kept.
        if (skipDepth > 0) {
            if (opens) ++skipDepth;
            if (t == ">") --skipDepth;
        } else if (opens && t.substr(0, 5) == "<ITEM" && (t.size() == 5 || t[5] == ' ')) {
            skipDepth = 1;
        } else {
            std::memmove(chunk + out, chunk + at, end - at);
            out += end - at;
        }
        at = end;
    }
    // The terminator needs a byte at index len when nothing was removed; readChunk guarantees it
    // by refusing text without a NUL inside the buffer.
    chunk[out] = '\0';
    return skipDepth == 0;
}

// Copies the source track's chunk onto the destination, its items left out.
void copyChunk(std::vector<char>& chunk, MediaTrack* dst) {
    // Edits the buffer in place, so the text has to be read again before any other use. When an
    // item block is left open the destination keeps the state it had.
    if (withoutItems(chunk.data(), strnlen(chunk.data(), chunk.size())))
        reaper::SetTrackStateChunk(dst, chunk.data(), true);
}

bool readChunk(MediaTrack* track, std::vector<char>& chunk) {
    // Emptied first so that a track's text left from an earlier read is not taken for this one's.
    // The buffer must not be empty.
    chunk[0] = '\0';
    if (!reaper::GetTrackStateChunk(track, chunk.data(), static_cast<int>(chunk.size()), false))
        return false;
    return strnlen(chunk.data(), chunk.size()) < chunk.size();
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    // An empty name matches nothing, so unnamed tracks are not picked when the option is blank.
    if (a.empty() || b.empty() || a.size() != b.size()) return false;
    // Folds ASCII letters only; other bytes, such as accented letters in UTF-8, must match
    // exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// A track's name, the host's own text read no further than kNameSize - 1 bytes, so a name of
// any length is read safely.
std::string_view trackName(MediaTrack* track) {
    const auto* name =
        static_cast<const char*>(reaper::GetSetMediaTrackInfo(track, "P_NAME", nullptr));
    return name ? std::string_view(name, strnlen(name, kNameSize - 1)) : std::string_view();
}

void copyRenderSettings(ReaProject* source, ReaProject* target, const ExportRazorOptions& o) {
    // Everything is read from the source into local buffers before the switch to the target, which
    // is then left as the current project.
    reaper::SelectProjectInstance(source);
    double numbers[std::size(kRenderNumbers)];
    for (size_t i = 0; i < std::size(kRenderNumbers); ++i)
        numbers[i] = reaper::GetSetProjectInfo(source, kRenderNumbers[i], 0.0, false);
    // A value below 512 is raised by 512, so 3 becomes 515, and one of 512 or more is carried over
    // unchanged.
    if (numbers[0] < kSettingsOffset) numbers[0] += kSettingsOffset;
    std::vector<std::vector<char>> texts(std::size(kRenderTexts), std::vector<char>(kInfoSize));
    for (size_t i = 0; i < std::size(kRenderTexts); ++i)
        reaper::GetSetProjectInfo_String(source, kRenderTexts[i], texts[i].data(), false);
    std::vector<std::vector<char>> meta(std::size(kMetadataKeys), std::vector<char>(kInfoSize));
    std::vector<bool> found(std::size(kMetadataKeys));
    for (size_t i = 0; i < std::size(kMetadataKeys); ++i) {
        // The buffer works both ways: it holds the key when the call is made and the value
        // afterwards.
        kit::intoBuffer(meta[i].data(), kInfoSize, kMetadataKeys[i]);
        found[i] =
            reaper::GetSetProjectInfo_String(source, "RENDER_METADATA", meta[i].data(), false);
    }

    reaper::SelectProjectInstance(target);
    for (size_t i = 0; i < std::size(kRenderNumbers); ++i)
        reaper::GetSetProjectInfo(target, kRenderNumbers[i], numbers[i], true);
    for (size_t i = 0; i < std::size(kRenderTexts); ++i) {
        texts[i].back() = '\0';
        reaper::GetSetProjectInfo_String(target, kRenderTexts[i], texts[i].data(), true);
    }
    std::vector<char> entry(kEntrySize);
    auto write = [&](std::string_view key, std::string_view value) {
        size_t len = 0;
        // An entry that does not fit is left out rather than written cut short. The limit of one
        // less than the buffer keeps a byte for the terminator.
        if (!kit::appendInto(entry.data(), kEntrySize - 1, len, key) ||
            !kit::appendInto(entry.data(), kEntrySize - 1, len, "|") ||
            !kit::appendInto(entry.data(), kEntrySize - 1, len, value))
            return;
        entry[len] = '\0';
        reaper::GetSetProjectInfo_String(target, "RENDER_METADATA", entry.data(), true);
    };
    for (size_t i = 0; i < std::size(kMetadataKeys); ++i) {
        // A key the source does not hold stays unset in the new tab.
        if (!found[i]) continue;
        const size_t n = strnlen(meta[i].data(), kInfoSize);
        write(kMetadataKeys[i],
              n == kInfoSize ? std::string_view() : std::string_view(meta[i].data(), n));
    }
    // Written after the copied metadata, so a description in the options replaces the source's; an
    // empty one leaves the copied text alone.
    const std::string_view description(
        o.metadata_description, strnlen(o.metadata_description, sizeof o.metadata_description));
    if (!description.empty()) {
        write("BWF:Description", description);
        write("IXML:USER:Description", description);
    }
}

} // namespace

// The options are taken by value because the video track check changes two of them for this run
// alone.
void exportRazorEditsMain(ExportRazorOptions o) {
    const double cursor = reaper::GetCursorPosition();
    ReaProject* source = reaper::EnumProjects(-1, nullptr, 0);
    if (!source) return;
    const double sourceOffset = reaper::GetProjectTimeOffset(source, false);

    // The exported span and its first track, read while the source is the current tab.
    Span span;
    int firstTrack = -1;
    {
        razor_edits::Iterator it{};
        it.advanceToNextTrackWithEdits();
        while (const auto area = it.next()) {
            if (firstTrack < 0) firstTrack = it.track_index;
            span.extend(area->start, area->end);
        }
    }
    // Selected items count only when no track has a razor edit. If neither gives a track,
    // firstTrack stays -1 and the paste is skipped.
    if (firstTrack < 0) {
        const int n = reaper::CountSelectedMediaItems(source);
        for (int k = 0; k < n; ++k) {
            MediaItem* item = reaper::GetSelectedMediaItem(source, k);
            if (!item) continue;
            const double pos = reaper::GetMediaItemInfo_Value(item, "D_POSITION");
            span.extend(pos, pos + reaper::GetMediaItemInfo_Value(item, "D_LENGTH"));
            if (firstTrack >= 0) continue;
            if (MediaTrack* t = reaper::GetMediaItem_Track(item)) {
                const double number = reaper::GetMediaTrackInfo_Value(t, "IP_TRACKNUMBER");
                // The host numbers tracks from 1 and firstTrack counts from 0, so track 3 becomes
                // 2. The lower bound rejects values that name no ordinary track, and the upper one
                // keeps the cast within int.
                if (number >= 1 && number <= 1e9) firstTrack = static_cast<int>(number) - 1;
            }
        }
    }

    // Has to come before the new tab opens, while the source is still current and its contents can
    // be copied.
    reaper::Main_OnCommandEx(reaper::command::kCopyRazorContents, 0, source);
    const std::vector<ReaProject*> before = tabs();
    reaper::Main_OnCommandEx(reaper::command::kNewProjectTab, 0, source);
    ReaProject* target = madeSince(before);
    // Without a tab known to be the new one, the export stops before it writes to any project.
    if (!target || target == source) return;

    // Both branches leave the target current, which the track, cursor and paste calls below depend
    // on, as some of them take no project.
    if (o.copy_render_metadata)
        copyRenderSettings(source, target, o);
    else
        reaper::SelectProjectInstance(target);

    std::vector<char> chunk(kChunkSize);
    if (o.copy_master_track) {
        MediaTrack* from = reaper::GetMasterTrack(source);
        MediaTrack* to = reaper::GetMasterTrack(target);
        if (from && to) {
            if (readChunk(from, chunk)) copyChunk(chunk, to);
            // Set after the chunk, which would otherwise bring the source's own channel count
            // back. It applies even when the chunk could not be read, and a value below 1 changes
            // nothing.
            if (o.master_channels >= 1)
                reaper::SetMediaTrackInfo_Value(to, "I_NCHAN", o.master_channels);
        }
    }

    const int count = reaper::CountTracks(source);
    const std::string_view videoName(o.video_track_name,
                                     strnlen(o.video_track_name, sizeof o.video_track_name));
    for (int i = 0; i < count; ++i) {
        MediaTrack* track = reaper::GetTrack(source, i);
        if (!track) continue;
        const bool read = readChunk(track, chunk);
        // A track with the video track's name forces the original positions and the time offset,
        // whatever the options said; that is why both are used only after this loop.
        if (o.copy_video_track && sameNameIgnoringCase(trackName(track), videoName)) {
            o.preserve_relative_position = 1;
            o.set_time_offset = 1;
        }
        // Inserted even when the chunk could not be read, so that tracks keep their source index
        // and firstTrack means the same track in both projects.
        reaper::InsertTrackAtIndex(i, false);
        if (o.copy_track_info && read)
            if (MediaTrack* made = reaper::GetTrack(target, i)) copyChunk(chunk, made);
    }

    if (o.set_time_offset)
        if (const auto set = kit::swsSetDouble()) {
            set("projtimeoffs",
                o.preserve_relative_position ? sourceOffset : sourceOffset + span.start);
            reaper::UpdateTimeline();
        }

    if (firstTrack >= 0) {
        reaper::SetEditCurPos(o.preserve_relative_position ? span.start : 0.0, true, true);
        // The paste starts from the selected track, so the topmost exported track has to be the
        // only one selected.
        if (MediaTrack* t = reaper::GetTrack(target, firstTrack)) reaper::SetOnlyTrackSelected(t);
        reaper::Main_OnCommandEx(reaper::command::kPasteAtEditCursor, 0, target);
    }

    // Runs from the last track down, as a deletion shifts the index of those after it. It must
    // follow the paste, before which the new tracks are still empty.
    for (int i = reaper::CountTracks(target) - 1; i >= 0; --i) {
        MediaTrack* t = reaper::GetTrack(target, i);
        if (!t || reaper::CountTrackMediaItems(t) > 0) continue;
        const char* areas = razor_edits::trackText(t);
        // A track without items but with razor areas is kept, since it may hold only pasted
        // envelope contents.
        if (!areas || !*areas) reaper::DeleteTrack(t);
    }

    // For a span of 12 to 20 s the markers stand at 12 and 20 with positions preserved, otherwise
    // at 0 and 8. REAPER takes =START and =END as a subproject's bounds, so they have to exist
    // before the render.
    const double length = span.end - span.start;
    if (o.preserve_relative_position) {
        reaper::AddProjectMarker(target, false, span.start, 0.0, "=START", 1);
        reaper::AddProjectMarker(target, false, span.end, 0.0, "=END", 2);
    } else {
        reaper::AddProjectMarker(target, false, 0.0, 0.0, "=START", 1);
        reaper::AddProjectMarker(target, false, length, 0.0, "=END", 2);
    }

    if (o.render_as_subproject)
        reaper::Main_OnCommandEx(reaper::command::kSaveAndRenderSubproject, 0, target);
    else
        reaper::Main_SaveProject(target, false);

    // Looked up only now, after the save, and if the tab is gone nothing further is done with its
    // pointer.
    const int targetIndex = tabIndex(target);
    if (targetIndex < 0) return;

    if (o.render_as_subproject && o.import_subproject) {
        reaper::SelectProjectInstance(source);
        std::vector<char> path(kPathSize);
        reaper::EnumProjects(targetIndex, path.data(), static_cast<int>(kPathSize));
        path.back() = '\0';
        size_t len = strnlen(path.data(), kPathSize);
        // The rendered file is the project's path with the suffix added, so song.rpp gives
        // song.rpp-PROX. A tab never saved has no path, and named is then false.
        const bool named = len > 0 && kit::appendInto(path.data(), kPathSize - 1, len, kProxSuffix);
        path[len] = '\0';
        std::error_code ec;
        // The error code overload reports a failed lookup as false instead of throwing, so the
        // source is left unchanged.
        if (named && std::filesystem::is_regular_file(path.data(), ec)) {
            // InsertMedia places the file at the edit cursor, so the cursor goes to the span's
            // start first and returns to its earlier position afterwards.
            reaper::SetEditCurPos2(source, span.start, false, false);
            if (o.replace_selection) {
                reaper::Main_OnCommandEx(reaper::command::kRemoveRazorContents, 0, source);
                // Mode 0 adds to the current track, filling the gap just cleared; mode 1 below
                // adds a new track and leaves the original contents in place.
                reaper::InsertMedia(path.data(), 0);
            } else {
                reaper::InsertMedia(path.data(), 1);
            }
            reaper::SetEditCurPos2(source, cursor, true, true);
        }
    }

    // Ending in the new tab takes precedence over closing it when both options are set.
    if (o.end_with_new_project_selected) {
        reaper::SelectProjectInstance(target);
    } else if (o.close_new_project) {
        // The tab to close is made current first, so that the close command finds the new tab and
        // not the source.
        reaper::SelectProjectInstance(target);
        reaper::Main_OnCommandEx(reaper::command::kCloseProjectTab, 0, target);
        reaper::SelectProjectInstance(source);
    } else {
        reaper::SelectProjectInstance(source);
    }
}

} // namespace modules::export_razor::logic
