// Arbitrary bytes as the session-info text of a Pro Tools reply: unescaped, parsed, its fades
// applied and its blocks joined onto a listed track.
#include "modules/protools/session_text.hpp"
#include "reaper/api.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory_resource>
#include <string_view>

using namespace modules::protools;

namespace {

// REAPER's mode-5 reading, roughly: hh:mm:ss:ff at 30 fps; anything else reads as 0.
double parseTimecode(const char* text) {
    int h = 0, m = 0, s = 0, f = 0;
    if (std::sscanf(text, "%d:%d:%d:%d", &h, &m, &s, &f) != 4) return 0.0;
    return ((h * 60.0 + m) * 60.0 + s) + f / 30.0;
}
double parsePos(const char* buf, int) {
    return parseTimecode(buf);
}
double parseLen(const char* buf, double, int) {
    return parseTimecode(buf);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    reaper::parse_timestr_pos = &parsePos;
    reaper::parse_timestr_len = &parseLen;
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    std::pmr::monotonic_buffer_resource arena;
    const std::string_view text = session::unescapeSessionText(raw, &arena);
    if (text.size() > raw.size()) std::abort();
    session::ParsedSession parsed = session::parseSessionText(text, &arena);
    for (const auto& t : parsed.tracks)
        for (const auto& item : t.items)
            if ((item.fade_in_length && !item.fade_in_shape) || !item.muted || !item.position ||
                !item.length)
                std::abort(); // every row says its state and where it stands

    import_::MediaFileMap files(&arena);
    files.putFile("/s/Audio Files/A.wav");
    files.putFile("/s/Audio Files/");
    std::pmr::vector<types::Track> listed(&arena);
    for (const auto& t : parsed.tracks) {
        types::Track copy(&arena);
        copy.name = t.name;
        listed.push_back(std::move(copy));
    }
    session::joinSessionTracks(listed, parsed.tracks, files, 1.0, 5.0);
    for (const auto& t : listed)
        for (const auto& item : t.items)
            if (!item.file_path || !item.length || !(*item.length > 0)) std::abort();
    return 0;
}
