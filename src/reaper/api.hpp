// The host API table: one pointer per imported REAPER function, named as REAPER names it.
// Filled once by reaper::init at start-up; read-only afterwards, except for the optional
// entries of other extensions that a late look-up fills (modules/kit/sws.hpp).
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

// Asks the host's function lookup that init was given for one name again; null before init
// or when the host has no such function.
void* lookupAgain(const char* name);

} // namespace reaper
