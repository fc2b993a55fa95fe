// FX chains of tracks and takes: adding a plug-in by name from the host's catalogue of
// installed plug-ins (Model::installedFx), counting, opening FX windows; and the focus that
// decides where FX go (GetCursorContext2).
//
// Names match the catalogue's case-insensitively, after an optional type prefix. Opening the
// window of an FX index the chain does not have fails the test (REAPER ignores it).
#include "fns.hpp"
#include "fx_chain.hpp"
#include "handles.hpp"
#include "project.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace sim {
namespace {

using Chain = std::vector<std::string>;

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The type prefixes of an FX name: each limits the search to its types; "VST:" stands for
// either VST version, "VST2:" and "VST3:" for one. Catalogue and chain call version 2 "VST".
struct TypePrefix {
    std::string_view text, type, alsoType;
};
constexpr TypePrefix kTypePrefixes[] = {
    {"VST3:", "VST3", {}}, {"VST2:", "VST", {}}, {"VST:", "VST", "VST3"}, {"AU:", "AU", {}},
    {"JS:", "JS", {}},     {"DX:", "DX", {}},    {"CLAP:", "CLAP", {}},   {"LV2:", "LV2", {}},
};

// What a name asks for: a plug-in name, case aside, of the prefix's types (any without one).
struct Wanted {
    const TypePrefix* prefix = nullptr;
    std::string_view name;
    bool matches(std::string_view type, std::string_view fxName) const {
        return (!prefix || type == prefix->type ||
                (!prefix->alsoType.empty() && type == prefix->alsoType)) &&
               equalNoCase(fxName, name);
    }
};

Wanted wantedOf(std::string_view request) {
    Wanted w;
    for (const TypePrefix& p : kTypePrefixes)
        if (request.substr(0, p.text.size()) == p.text) {
            w.prefix = &p;
            request.remove_prefix(p.text.size());
            break;
        }
    while (!request.empty() && request.front() == ' ')
        request.remove_prefix(1);
    w.name = request;
    return w;
}

const Model::InstalledFx* findInstalled(const Wanted& w) {
    for (const auto& fx : M().installedFx)
        if (w.matches(fx.type, fx.name)) return &fx;
    return nullptr;
}

// The first plug-in in the chain that the name asks for; chain entries read "TYPE: name".
int findInChain(const Chain& chain, const Wanted& w) {
    for (size_t i = 0; i < chain.size(); ++i) {
        const std::string_view entry = chain[i];
        const size_t colon = entry.find(": ");
        if (colon != std::string_view::npos &&
            w.matches(entry.substr(0, colon), entry.substr(colon + 2)))
            return static_cast<int>(i);
    }
    return -1;
}

int insertAt(const Chain& chain, int instantiate) {
    const int end = static_cast<int>(chain.size());
    return instantiate <= -1000 ? std::min(end, -1000 - instantiate) : end;
}

// "FXADD:" adds the plug-ins selected in the open FX browser, "FXADD:n" at most n of them,
// "FXADD:ne" all of them only when exactly n are selected; the result is where the first went.
int addFromBrowser(Chain& chain, Project& p, std::string_view form, int instantiate,
                   const char* fn) {
    if (instantiate >= 0) {
        H().fail(std::string(fn) + " with \"FXADD:\" and instantiate >= 0 is not modelled");
        return -1;
    }
    size_t digits = 0;
    while (digits < form.size() && digits < 9 &&
           std::isdigit(static_cast<unsigned char>(form[digits])))
        ++digits;
    const bool exact = digits > 0 && form.substr(digits) == "e";
    if (!exact && digits != form.size()) return -1; // not one of the forms above
    if (!M().fxBrowser) return -1;
    const std::vector<Model::InstalledFx>& selected = *M().fxBrowser;
    size_t count = selected.size();
    if (digits > 0) {
        const size_t n = std::stoul(std::string(form.substr(0, digits)));
        if (exact && n != count) return -1;
        count = std::min(count, n);
    }
    if (count == 0) return -1;
    const int at = insertAt(chain, instantiate);
    for (size_t i = 0; i < count; ++i)
        chain.insert(chain.begin() + at + static_cast<int>(i),
                     selected[i].type + ": " + selected[i].name);
    p.changed();
    return at;
}

// instantiate 0 looks up only, a positive value adds unless present, a negative one always
// adds, -1000 - p inserts at p. The empty name finds and adds nothing.
int addByName(Chain& chain, Project& p, const char* fxname, int instantiate, const char* fn) {
    if (!fxname) return -1;
    const std::string_view request = fxname;
    constexpr std::string_view kBrowser = "FXADD:";
    if (request.substr(0, kBrowser.size()) == kBrowser)
        return addFromBrowser(chain, p, request.substr(kBrowser.size()), instantiate, fn);
    const Wanted wanted = wantedOf(request);
    if (wanted.name.empty()) return -1;
    const int existing = findInChain(chain, wanted);
    if (instantiate == 0 || (instantiate > 0 && existing >= 0)) return existing;
    const Model::InstalledFx* fx = findInstalled(wanted);
    if (!fx) return -1;
    const int at = insertAt(chain, instantiate);
    chain.insert(chain.begin() + at, fx->type + ": " + fx->name);
    p.changed();
    return at;
}

void setOpen(const void* owner, const Chain& chain, int index, bool open, const char* fn) {
    if (index < 0 || index >= static_cast<int>(chain.size())) {
        H().fail(std::string(fn) + " of FX " + std::to_string(index) + ", which the chain of " +
                 std::to_string(chain.size()) + " does not have");
        return;
    }
    M().fxWindows.push_back({owner, index, chain[static_cast<size_t>(index)], open});
}

int TrackFX_AddByName(MediaTrack* track, const char* fxname, bool recFX, int instantiate) {
    LOG("TrackFX_AddByName", track, fxname, recFX, instantiate);
    Track* t = trk(track, "TrackFX_AddByName");
    if (!t) return -1;
    if (recFX) H().fail("TrackFX_AddByName on the input FX chain is not modelled");
    return addByName(t->fx, *t->project, fxname, instantiate, "TrackFX_AddByName");
}

int TakeFX_AddByName(MediaItem_Take* take, const char* fxname, int instantiate) {
    LOG("TakeFX_AddByName", take, fxname, instantiate);
    Take* t = tk(take, "TakeFX_AddByName");
    if (!t) return -1;
    return addByName(t->fx, *t->item->track->project, fxname, instantiate, "TakeFX_AddByName");
}

void TrackFX_SetOpen(MediaTrack* track, int fx, bool open) {
    LOG("TrackFX_SetOpen", track, fx, open);
    if (Track* t = trk(track, "TrackFX_SetOpen")) setOpen(t, t->fx, fx, open, "TrackFX_SetOpen");
}

void TakeFX_SetOpen(MediaItem_Take* take, int fx, bool open) {
    LOG("TakeFX_SetOpen", take, fx, open);
    if (Take* t = tk(take, "TakeFX_SetOpen")) setOpen(t, t->fx, fx, open, "TakeFX_SetOpen");
}

// The focus as SetCursorContext or the test last set it (0 track panel, 1 items,
// 2 envelopes), whether or not only a valid one is wanted.
int GetCursorContext2(bool want_last_valid) {
    LOG("GetCursorContext2", want_last_valid);
    return M().envelopes.cursorContext;
}

int TrackFX_GetCount(MediaTrack* track) {
    LOG("TrackFX_GetCount", track);
    Track* t = trk(track, "TrackFX_GetCount");
    return t ? static_cast<int>(t->fx.size()) : 0;
}

int TakeFX_GetCount(MediaItem_Take* take) {
    LOG("TakeFX_GetCount", take);
    Take* t = tk(take, "TakeFX_GetCount");
    return t ? static_cast<int>(t->fx.size()) : 0;
}

} // namespace

void registerFx(Host& h) {
    SIM_REGISTER(h, TrackFX_AddByName);
    SIM_REGISTER(h, TrackFX_GetCount);
    SIM_REGISTER(h, TakeFX_GetCount);
    SIM_REGISTER(h, TakeFX_AddByName);
    SIM_REGISTER(h, TrackFX_SetOpen);
    SIM_REGISTER(h, TakeFX_SetOpen);
    SIM_REGISTER(h, GetCursorContext2);
}

} // namespace sim
