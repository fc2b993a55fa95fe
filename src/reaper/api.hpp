// The host API table: one pointer per imported REAPER function, named as REAPER names it.
// Filled once by reaper::init at start-up; read-only afterwards.
#pragma once
#include "reaper/types.hpp"

namespace reaper {

// Function-pointer type of each entry, e.g. reaper::fn::GetTrack.
namespace fn {
#define X(kind, ret, name, params) using name = ret(*) params;
#include "reaper/functions.def"
#undef X
} // namespace fn

#define X(kind, ret, name, params) extern fn::name name;
#include "reaper/functions.def"
#undef X

enum class ImportKind { Required, OptionalA, OptionalB };

struct ImportEntry {
    const char* name;
    ImportKind kind;
    void** slot;
};

// The import list in REAPER's lookup order.
const ImportEntry* importList(int* count);

// Checks the host's API version and fetches every function by name.
bool init(const reaper_plugin_info_t* rec);

} // namespace reaper
