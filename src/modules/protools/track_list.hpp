// The tracks of the open Pro Tools session, without the kinds that carry no audio.
#pragma once
#include "modules/protools/types.hpp"

#include <memory_resource>
#include <variant>

namespace modules::protools::import_ {

enum class TrackListError { SendFailed, OutOfMemory, Unreadable };

using TrackList = std::pmr::vector<types::Track>;

inline constexpr std::string_view kTrackListSelectedBody =
    R"({"track_filter_list":[{"filter":"TLFilter_Selected"}]})";
inline constexpr std::string_view kTrackListAllBody =
    R"({"track_filter_list":[{"filter":"TLFilter_All"}]})";

// Reads a GetTrackList reply into the kept tracks (no logging).
std::variant<TrackList, TrackListError> readTrackListReply(std::pmr::memory_resource& alloc,
                                                           std::string_view reply);

// Asks Pro Tools for its tracks (all, or only those selected there). Does not connect.
std::variant<TrackList, TrackListError> getTrackList(std::pmr::memory_resource& alloc,
                                                     bool selectedOnly);

} // namespace modules::protools::import_
