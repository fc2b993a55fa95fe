/*
 * Brackets a REAPER render: it records the state a render disturbs and puts it back, chooses a
 * folder and a free name for the output, and reads what the render produced. saveRenderSettings
 * and restoreRenderSettings walk the same key tables, so one index must mean the same setting in
 * both. Around a render, fileBefore runs first and writtenSince afterwards, and resultFromFile
 * then opens the file. Texts and names mostly live in the caller's arena, so a snapshot or a
 * NameCounters map must not outlive it.
 */
#include "modules/protools/render.hpp"

#include "modules/kit/text.hpp"
#include "modules/protools/media_map.hpp"
#include "reaper/api.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <unistd.h>

namespace modules::protools::render {
namespace {

constexpr std::size_t kPathBuffer = 4096;
// The host writes a project-info text whole, told no size; room for far more than any render
// path, pattern or format REAPER keeps.
constexpr std::size_t kInfoTextBuffer = 64 * 1024;

// Paired by position with the fields in numberField: index 3 is RENDER_SRATE and sample_rate. A
// new key needs its field at the same index and a higher loop bound, now 10, in both save and
// restore.
constexpr const char* kNumberKeys[] = {"RENDER_SETTINGS", "RENDER_BOUNDSFLAG", "RENDER_CHANNELS",
                                       "RENDER_SRATE",    "RENDER_STARTPOS",   "RENDER_ENDPOS",
                                       "RENDER_TAILFLAG", "RENDER_TAILMS",     "RENDER_ADDTOPROJ",
                                       "RENDER_DITHER"};
// Paired in the same way with textField, where the loops run to 4.
constexpr const char* kTextKeys[] = {"RENDER_FILE", "RENDER_PATTERN", "RENDER_FORMAT",
                                     "RENDER_FORMAT2"};

// The index is not checked; it must be 0 to 9.
double* numberField(RenderSettingsSnapshot& s, int i) {
    double* fields[] = {&s.settings,       &s.bounds,       &s.channels,  &s.sample_rate,
                        &s.start_position, &s.end_position, &s.tail_flag, &s.tail_length,
                        &s.add_to_project, &s.dither};
    return fields[i];
}

std::string_view* textField(RenderSettingsSnapshot& s, int i) {
    std::string_view* fields[] = {&s.render_file, &s.render_pattern, &s.render_format,
                                  &s.render_format2};
    return fields[i];
}

// A copy that keeps a NUL after its last byte, so it can go back to the host as it is.
std::string_view terminatedCopy(std::pmr::memory_resource& arena, std::string_view text) {
    char* p = static_cast<char*>(arena.allocate(text.size() + 1, 1));
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\0';
    return {p, text.size()};
}

// Adds up the sizes first, so one allocation holds everything. "SelectedItems", "_RENDER_", "0"
// and "7" make 13 + 8 + 1 + 1 = 23 bytes, and 24 are allocated for the closing NUL that lets the
// result pass as a C string.
std::string_view join(std::pmr::memory_resource& arena,
                      std::initializer_list<std::string_view> parts) {
    std::size_t n = 0;
    for (std::string_view s : parts)
        n += s.size();
    char* p = static_cast<char*>(arena.allocate(n + 1, 1));
    std::size_t at = 0;
    for (std::string_view s : parts) {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!s.empty()) std::memcpy(p + at, s.data(), s.size());
        at += s.size();
    }
    p[n] = '\0';
    return {p, n};
}

// Asks for existence only, so a folder of that name counts as taken too.
bool fileExists(const char* path) {
    return ::access(path, F_OK) == 0;
}

} // namespace

RenderSettingsSnapshot saveRenderSettings(std::pmr::memory_resource& arena) {
    RenderSettingsSnapshot s(arena);
    for (int i = 0; i < 10; ++i)
        *numberField(s, i) = reaper::GetSetProjectInfo(nullptr, kNumberKeys[i], 0, false);
    try {
        char* buf = static_cast<char*>(arena.allocate(kInfoTextBuffer, 1));
        for (int i = 0; i < 4; ++i) {
            // Cleared for each key, so a text the host does not write reads as empty and not as
            // the previous key's.
            buf[0] = '\0';
            reaper::GetSetProjectInfo_String(nullptr, kTextKeys[i], buf, false);
            *textField(s, i) =
                terminatedCopy(arena, std::string_view(buf, strnlen(buf, kInfoTextBuffer)));
        }
    } catch (const std::bad_alloc&) {
        // texts not read stay empty
    }
    reaper::GetSet_LoopTimeRange2(nullptr, false, false, &s.time_selection_start,
                                  &s.time_selection_end, false);
    const int n = reaper::CountTracks(nullptr);
    if (n > 0) {
        try {
            // Reserving for n tracks up front means the emplace_back calls below cannot allocate,
            // which matters as they stand outside the try. If the reserve fails, the snapshot has
            // no solo states and a restore leaves the solos alone.
            s.solo_states.reserve(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            return s;
        }
        for (int i = 0; i < n; ++i)
            if (MediaTrack* t = reaper::GetTrack(nullptr, i))
                s.solo_states.emplace_back(t, reaper::GetMediaTrackInfo_Value(t, "I_SOLO"));
    }
    return s;
}

// Writes with the set flag true what saveRenderSettings read with false. The tracks in solo_states
// are plain host pointers, so they must still exist when this runs.
void restoreRenderSettings(const RenderSettingsSnapshot& snapshot) {
    auto& s = const_cast<RenderSettingsSnapshot&>(snapshot); // only read
    for (int i = 0; i < 10; ++i)
        reaper::GetSetProjectInfo(nullptr, kNumberKeys[i], *numberField(s, i), true);
    for (int i = 0; i < 4; ++i) {
        static char empty[1] = "";
        const std::string_view text = *textField(s, i);
        // Saved texts carry their NUL; one never read is the empty text.
        reaper::GetSetProjectInfo_String(
            nullptr, kTextKeys[i], text.data() ? const_cast<char*>(text.data()) : empty, true);
    }
    // The host takes mutable pointers for the range; local copies keep the snapshot unchanged.
    double start = s.time_selection_start, end = s.time_selection_end;
    reaper::GetSet_LoopTimeRange2(nullptr, true, false, &start, &end, false);
    for (const auto& [track, solo] : s.solo_states)
        reaper::SetMediaTrackInfo_Value(track, "I_SOLO", solo);
}

std::string_view fallbackOutputDir(std::pmr::memory_resource& arena) {
    char project[kPathBuffer];
    project[0] = '\0';
    reaper::GetProjectPath(project, static_cast<int>(sizeof project));
    const std::string_view path(project, strnlen(project, sizeof project));
    std::string_view dir;
    try {
        dir = join(arena, {path, "/ptexport_temp"});
    } catch (const std::bad_alloc&) {
        return "ptexport_temp";
    }
    // join ended the text with a NUL, so data() works as a C string. A path that does not fit the
    // path buffers is returned without being created.
    if (dir.size() < kPathBuffer) reaper::RecursiveCreateDirectory(dir.data(), 0);
    return dir;
}

std::string_view safeBaseName(std::pmr::memory_resource& arena, std::string_view text) {
    std::size_t n = text.size();
    if (n > kMaxBase) {
        n = kMaxBase;
        // Back off to the start of a character, so no UTF-8 sequence is cut in two.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    char* p = static_cast<char*>(arena.allocate(n + 1, 1));
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Both neighbours are looked up in the original text, so each dot of a run is replaced:
        // "a..b" becomes "a__b", while "v1.2" keeps its single dot.
        const bool dotRun =
            c == '.' && ((i + 1 < n && text[i + 1] == '.') || (i > 0 && text[i - 1] == '.'));
        p[i] = c == '/' || c == '\\' || c == '$' || c < 0x20 || c == 0x7F || dotRun ? '_' : text[i];
    }
    p[n] = '\0';
    if (n == 0) return "unknown";
    return {p, n};
}

// Only the last extension goes: "take.1.wav" gives "take.1", and ".wav" leaves nothing and gives
// "unknown".
std::string_view sourceBaseName(std::string_view file) {
    std::string_view name = import_::baseName(file);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    return name.empty() ? std::string_view("unknown") : name;
}

// Starts at the number remembered for the cleaned base, or 0, and counts up until no such WAV
// exists. With SelectedItems_RENDER_00 and _01 on disk, it returns SelectedItems_RENDER_02 and
// remembers 3. Numbers are kept per base alone, so another suffix or folder carries on the same
// count.
std::string_view nextAvailableName(std::pmr::memory_resource& arena, std::string_view rawBase,
                                   std::string_view suffix, std::string_view dir,
                                   NameCounters& counters) {
    std::string_view base;
    try {
        base = safeBaseName(arena, rawBase);
    } catch (const std::bad_alloc&) {
        return "unknown";
    }
    const auto found = counters.find(base);
    int32_t n = found != counters.end() ? found->second : 0;
    // Numbers 0 to 998 are tried; past them the cleaned base comes back alone, without suffix or
    // number.
    if (n > 998) return base;
    for (;;) {
        char digits[16];
        char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        std::string_view number(digits, static_cast<std::size_t>(end - digits));
        std::string_view candidate;
        try {
            candidate = join(arena, {base, suffix, n < 10 ? "0" : "", number});
        } catch (const std::bad_alloc&) {
            return base;
        }
        char path[kPathBuffer];
        std::size_t len = 0;
        // The limit of kPathBuffer - 1 keeps a byte for the NUL set below. A path that does not
        // fit cannot be probed, so the candidate is returned unchecked.
        if (!kit::appendInto(path, kPathBuffer - 1, len, dir) ||
            !kit::appendInto(path, kPathBuffer - 1, len, "/") ||
            !kit::appendInto(path, kPathBuffer - 1, len, candidate) ||
            !kit::appendInto(path, kPathBuffer - 1, len, ".wav"))
            return candidate;
        path[len] = '\0';
        if (!fileExists(path)) {
            try {
                // The file does not exist until it is rendered, so without this count a second
                // request before the render would get the same name.
                counters[base] = n + 1;
            } catch (const std::bad_alloc&) {
            }
            return candidate;
        }
        if (++n >= 999) return base;
    }
}

std::string_view renderedFilePath(std::pmr::memory_resource& arena, std::string_view dir,
                                  std::string_view name) {
    return join(arena, {dir, "/", name, ".wav"});
}

std::string_view alternativeRenderedFilePath(std::pmr::memory_resource& arena, std::string_view dir,
                                             std::string_view name) {
    return join(arena, {dir, "/", name, "-001.wav"});
}

// An empty result means not found. The returned path is the caller's own view, not a copy, so its
// text must outlive the result.
RenderResult resultFromFile(std::string_view path) {
    char buf[kPathBuffer];
    if (!kit::intoBuffer(buf, path)) return {};
    PCM_source* source = reaper::PCM_Source_CreateFromFile(buf);
    if (!source) return {};
    RenderResult r;
    r.path = path;
    r.channels = reaper::GetMediaSourceNumChannels(source);
    r.sample_rate = reaper::GetMediaSourceSampleRate(source);
    const double seconds = reaper::GetMediaSourceLength(source, nullptr);
    if (seconds > 0 && r.sample_rate > 0) {
        // Adding 0.5 before truncating rounds to the nearest sample, so 48000 Hz times a length a
        // hair under 1.5 s still gives 72000.
        const double samples = std::trunc(r.sample_rate * seconds + 0.5);
        // Converting a double beyond the int64_t range is undefined; the bound sits just under
        // 2^63, and a larger count becomes 0.
        r.length_samples = samples < 9.2e18 ? static_cast<int64_t>(samples) : 0;
    }
    // The source is owned here and released once its channels, rate and length have been read.
    reaper::PCM_Source_Destroy(source);
    if (path.empty()) return {};
    return r;
}

FileBefore fileBefore(std::string_view path) {
    std::error_code ec;
    const std::filesystem::path file(path);
    FileBefore b;
    b.existed = std::filesystem::is_regular_file(file, ec);
    if (!b.existed) return b;
    b.time = std::filesystem::last_write_time(file, ec);
    b.size = std::filesystem::file_size(file, ec);
    if (ec) b = {};
    return b;
}

// With no file there before, this says true without looking at the disk, so the caller must still
// open the file to know it exists. Otherwise a changed time or size is enough, which catches a new
// render of equal length by its time.
bool writtenSince(std::string_view path, const FileBefore& before) {
    if (!before.existed) return true;
    const FileBefore now = fileBefore(path);
    return now.existed && (now.time != before.time || now.size != before.size);
}

} // namespace modules::protools::render

namespace modules::protools::utilities {

std::string_view getTrackName(MediaTrack* track, char (&buf)[256]) {
    // The pointer form: the host's own text, read no further than the buffer holds.
    const char* name =
        static_cast<const char*>(reaper::GetSetMediaTrackInfo(track, "P_NAME", nullptr));
    if (name) {
        const std::size_t n = strnlen(name, sizeof buf);
        // A count equal to the buffer size means no NUL was met within 256 bytes; such a name
        // gives way to the number. Up to 255 bytes fit, and n + 1 copies the NUL along.
        if (n > 0 && n < sizeof buf) {
            std::memcpy(buf, name, n + 1);
            return {buf, n};
        }
    }
    const double number = reaper::GetMediaTrackInfo_Value(track, "IP_TRACKNUMBER");
    // Casting a non-finite or huge double to an integer is undefined, so those become 0.
    const int64_t k =
        std::isfinite(number) && std::fabs(number) < 1e15 ? static_cast<int64_t>(number) : 0;
    // The digits go in after a gap of five bytes that "Track" then fills, and the last byte is
    // held back for the NUL: number 3 gives "Track3", length 6.
    char* end = std::to_chars(buf + 5, buf + sizeof buf - 1, k).ptr;
    std::memcpy(buf, "Track", 5);
    *end = '\0';
    return {buf, static_cast<std::size_t>(end - buf)};
}

} // namespace modules::protools::utilities
