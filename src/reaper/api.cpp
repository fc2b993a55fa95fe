/*
 * Defines the host function pointers and fills them by name from REAPER's lookup. The same list is
 * expanded into the pointers and into the import table, so a name and its slot cannot drift apart.
 * init checks the version, then walks that table; lookupAgain reuses the lookup that init stored.
 */
#include "reaper/api.hpp"

#include <cstdio>

namespace reaper {

#define X(kind, ret, name, params) fn::name name = nullptr;
#include "reaper/functions.def"
#undef X

namespace {
// REAPER's lookup stays valid while the process runs.
void* (*g_lookup)(const char*) = nullptr;

constexpr ImportKind kindOf(char k) {
    return k == 'R'   ? ImportKind::Required
           : k == 'A' ? ImportKind::OptionalA
                      : ImportKind::OptionalB;
}

const ImportEntry kImports[] = {
#define X(kind, ret, name, params) {#name, kindOf(#kind[0]), reinterpret_cast<void**>(&name)},
#include "reaper/functions.def"
#undef X
};
} // namespace

const ImportEntry* importList(int* count) {
    *count = static_cast<int>(sizeof kImports / sizeof kImports[0]);
    return kImports;
}

void* lookupAgain(const char* name) {
    return g_lookup ? g_lookup(name) : nullptr;
}

bool init(const reaper_plugin_info_t* rec) {
    if (rec->caller_version != kReaperPluginVersion) {
        const int got = rec->caller_version;
        // Lowercase hex of the signed value: a negative version keeps its minus sign.
        if (got < 0)
            std::fprintf(stderr, "expected REAPER API version %x, got -%x\n", kReaperPluginVersion,
                         0u - static_cast<unsigned>(got));
        else
            std::fprintf(stderr, "expected REAPER API version %x, got %x\n", kReaperPluginVersion,
                         static_cast<unsigned>(got));
        return false;
    }
    if (!rec->GetFunc) return false;
    // Stored before the loop, so lookupAgain works even when a required import is missing and init
    // returns false.
    g_lookup = rec->GetFunc;
    for (const ImportEntry& e : kImports) {
        void* p = rec->GetFunc(e.name);
        switch (e.kind) {
        case ImportKind::Required:
            if (!p) {
                std::fprintf(stderr, "unable to import required API function '%s'\n", e.name);
                // Stops at the first missing function; slots filled before it keep their pointers.
                return false;
            }
            *e.slot = p;
            break;
        case ImportKind::OptionalA:
            *e.slot = p;
            break;
        case ImportKind::OptionalB:
            // Unlike OptionalA, a miss leaves the slot as it was, so a pointer filled earlier is
            // not reset to null.
            if (p) *e.slot = p;
            break;
        }
    }
    return true;
}

} // namespace reaper
