#pragma once
#include "reaper/types.hpp"

namespace vx_main {

// Value argument of the most recent hook call for one of our own commands (64 at load; 63
// after the "hookcommand" fallback, which carries no value).
int lastActionValue();

bool commandHook(KbdSectionInfo* sec, int command, int val, int valhw, int relmode, HWND hwnd);
// The "hookcommand" fallback: REAPER routes Main_OnCommand and custom-action steps only here.
bool fallbackCommandHook(int command, int flag);
int ToggleActionCallback(int command);

} // namespace vx_main
