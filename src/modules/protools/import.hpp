// The Pro Tools import: session-info text, media files, and new REAPER tracks with their
// clips, fades, colours and plug-ins.
#pragma once
#include "modules/protools/media_map.hpp"
#include "modules/protools/session_text.hpp"
#include "modules/protools/types.hpp"

#include <memory_resource>
#include <optional>
#include <string_view>

namespace modules::protools::import_ {

// The command 30 body for all tracks or only those selected in Pro Tools.
std::string_view sessionInfoBody(char (&buf)[1024], bool selectedOnly);

// Asks Pro Tools for its session-info text and reads it; logs and returns nothing on failure.
std::optional<session::ParsedSession> requestSessionInfo(std::pmr::memory_resource& arena,
                                                         bool selectedOnly);

// Reads one GetFileLocation reply into the map (an unreadable reply adds nothing).
// Throws std::bad_alloc when the arena runs out.
void addFileLocationsToMap(std::pmr::memory_resource& arena, std::string_view reply,
                           MediaFileMap& map);
MediaFileMap buildMediaFileMap(std::pmr::memory_resource& arena);

// Folder depth changes ("I_FOLDERDEPTH") of the listed tracks, in order.
std::pmr::vector<int32_t> folderDepthChanges(const std::pmr::vector<types::Track>& tracks,
                                             std::pmr::memory_resource& arena);

struct Rgb {
    int red, green, blue;
};
// The colour of a Pro Tools colour text ("#" optional, RRGGBB or AARRGGBB); nothing when it
// gives none.
std::optional<Rgb> parseColor(std::string_view color);

void doImport(std::pmr::memory_resource& arena, std::pmr::vector<types::Track>& tracks,
              bool selectedOnly, double rangeStart, double rangeEnd);

void importTracksWithFilter(bool selectedOnly, double rangeStart, double rangeEnd);

} // namespace modules::protools::import_
