// The two exports to Pro Tools as the export window runs them.
#pragma once
#include <cstdint>

namespace modules::protools::export_ {

// The recreate export: the selected items clip by clip, with the track placement (0 to 3) and,
// on new tracks, their volume automation.
void exportSelectedWithOptions(int32_t placement, bool volume);

} // namespace modules::protools::export_
