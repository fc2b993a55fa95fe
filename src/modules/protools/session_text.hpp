// The Pro Tools session-info text: session settings, track blocks with plug-in names and
// edit lists, the fades of the edit list, and joining the blocks onto the listed tracks.
#pragma once
#include "modules/protools/media_map.hpp"
#include "modules/protools/types.hpp"

#include <memory_resource>
#include <string_view>

namespace modules::protools::session {

struct ParsedSession {
    explicit ParsedSession(std::pmr::memory_resource* arena) : tracks(arena) {}
    SessionInfo info;
    std::pmr::vector<types::Track> tracks; // session tracks: name, plugins, items
};

// The text inside the reply is escaped once more; this undoes that into the arena.
std::string_view unescapeSessionText(std::string_view decoded, std::pmr::memory_resource* arena);

// Reads the (unescaped) text. Throws std::bad_alloc when the arena runs out.
ParsedSession parseSessionText(std::string_view text, std::pmr::memory_resource* arena);

// Turns the fade rows of one edit list into fades on their neighbours and removes them, in
// place (the list keeps its memory).
void applyFades(std::pmr::vector<types::Item>& rows);

// A clip the join could not give to a track, for the import to count and name.
struct SkippedClip {
    enum class Why { noFile, notFinite } why;
    std::string_view name;
};

// Gives each listed track the plug-ins and clips of the session track of the same name.
// A range applies only when start >= 0 and end > start. Clips within the range that find no
// file, or whose position or length is not a finite number, go to skipped (when given).
void joinSessionTracks(std::pmr::vector<types::Track>& listed,
                       const std::pmr::vector<types::Track>& sessionTracks,
                       const import_::MediaFileMap& files, double rangeStart, double rangeEnd,
                       std::pmr::vector<SkippedClip>* skipped = nullptr);

} // namespace modules::protools::session
