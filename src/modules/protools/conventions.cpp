/*
 * Holds the helpers shared by the Pro Tools operations that need no template: a connection check
 * that reports by message box, the pick of an error text, and console output from a bounded line.
 */
#include "modules/protools/conventions.hpp"

#include "ptsl.h"
#include "reaper/api.hpp"

namespace modules::protools::protools {

bool connect(const char* title) {
    if (ptsl_connect() == 0) return true;
    reaper::ShowMessageBox(kConnectFailed, title, 0);
    return false;
}

std::string_view errorText(std::string_view reply, std::pmr::memory_resource& arena) {
    return ptsl::PtError::message(reply, arena).value_or(reply);
}

void show(Line& line) {
    if (line.over || line.len > kMaxLine || !reaper::ShowConsoleMsg) return;
    // The length limit stays below the buffer size, so this terminator has room.
    line.buf[line.len] = '\0';
    reaper::ShowConsoleMsg(line.buf);
}

void log(std::string_view text) {
    Line line;
    line.put("!SHOW:");
    line.put(text);
    line.put("\n");
    show(line);
}

} // namespace modules::protools::protools
