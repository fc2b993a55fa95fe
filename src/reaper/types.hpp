// Our own declarations of the REAPER extension ABI: opaque handles, the plug-in info record
// and the registration records the extension passes to plugin_register.
#pragma once
#include <cstddef>

// Window-system handles: only passed through, never dereferenced.
struct HWND__;
using HWND = HWND__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

// Host object handles, owned by REAPER.
class ReaProject;
class MediaTrack;
class MediaItem;
class MediaItem_Take;
class TrackEnvelope;
class PCM_source;
struct KbdSectionInfo;

struct GUID {
    unsigned int Data1;
    unsigned short Data2;
    unsigned short Data3;
    unsigned char Data4[8];
};

// REAPER_PLUGIN_VERSION of the API this extension is written against.
inline constexpr int kReaperPluginVersion = 0x20E;

struct reaper_plugin_info_t {
    int caller_version;
    HWND hwnd_main;
    int (*Register)(const char* name, void* infostruct);
    void* (*GetFunc)(const char* name);
};

// The "custom_action" registration record.
struct custom_action_register_t {
    int uniqueSectionId;
    const char* idStr;
    const char* name;
    void* extra;
};

using HookCommand2Fn = bool (*)(KbdSectionInfo* sec, int command, int val, int valhw, int relmode,
                                HWND hwnd);
// "hookcommand": the older command hook, and the only one REAPER calls for Main_OnCommand and
// for the steps of a user's custom action. flag is the caller's Main_OnCommand flag.
using HookCommandFn = bool (*)(int command, int flag);
using ToggleActionFn = int (*)(int command_id);
using HookCustomMenuFn = void (*)(const char* menuidstr, HMENU menu, int flag);
using TimerFn = void (*)();
