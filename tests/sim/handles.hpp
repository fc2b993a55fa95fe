// The object behind a handle the plug-in passed in: live, or a test failure (a deleted,
// foreign or null handle is one). Shared by the host-function files.
#pragma once
#include "host.hpp"
#include "project.hpp"

#include <string>

namespace sim {

template <typename T> T* checked(const void* h, Kind k, const char* what, const char* fn) {
    Host& host = Host::current();
    if (h && host.model->isLive(h, k)) return static_cast<T*>(const_cast<void*>(h));
    host.fail(std::string(fn) + ": " + (h ? "a deleted or foreign " : "a null ") + what +
              " handle");
    return nullptr;
}
// A null project is the current tab.
inline Project* proj(ReaProject* p, const char* fn) {
    if (!p) return Host::current().model->current;
    return checked<Project>(p, Kind::Project, "project", fn);
}
inline Track* trk(MediaTrack* t, const char* fn) {
    return checked<Track>(t, Kind::Track, "track", fn);
}
inline Item* itm(MediaItem* i, const char* fn) {
    return checked<Item>(i, Kind::Item, "item", fn);
}
inline Take* tk(MediaItem_Take* t, const char* fn) {
    return checked<Take>(t, Kind::Take, "take", fn);
}
inline Source* src(PCM_source* s, const char* fn) {
    return checked<Source>(s, Kind::Source, "source", fn);
}

} // namespace sim
