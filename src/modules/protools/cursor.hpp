// Lining the two timelines up by timecode: REAPER's edit cursor and the start of the
// Pro Tools edit selection.
#pragma once
#include <memory_resource>
#include <optional>
#include <string_view>

namespace modules::protools {

// Command 131's one fixed body.
inline constexpr std::string_view kEditSelectionBody = R"({"location_type":"TLType_TimeCode"})";

namespace export_ {
// The start of the Pro Tools edit selection as a REAPER position; absent when Pro Tools gave
// none. Does not connect.
std::optional<double> getPTEditCursorPos(std::pmr::memory_resource& alloc);
} // namespace export_

} // namespace modules::protools
