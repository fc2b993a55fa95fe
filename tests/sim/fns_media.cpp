// Media sources read from real audio files, track FX added by name from the host's
// catalogue of installed plug-ins, and native colours.
#include "arrange.hpp"
#include "audio_file.hpp"
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace sim {
namespace {

// A file that is there but not audio gives null in both modes; only a missing one can come
// back offline, as REAPER keeps such a source to bring it online when the file appears.
PCM_source* PCM_Source_CreateFromFile(const char* filename) {
    LOG("PCM_Source_CreateFromFile", filename);
    if (!filename || !*filename) return nullptr;
    auto source = std::make_unique<Source>();
    source->file = filename;
    if (auto header = audio::readHeader(filename)) {
        source->channels = header->channels;
        source->sampleRate = header->sampleRate;
        source->bitsPerSample = header->bitsPerSample;
        source->length = header->seconds();
    } else {
        std::error_code ec;
        if (!M().missingMediaOffline || std::filesystem::exists(filename, ec) || ec) return nullptr;
        source->offline = true;
        source->channels = source->sampleRate = source->bitsPerSample = 0;
        source->length = 0.0;
    }
    source->created = true;
    Source* s = source.get();
    M().sources.push_back(std::move(source));
    M().add(s, Kind::Source);
    return s->handle();
}

void PCM_Source_Destroy(PCM_source* source) {
    LOG("PCM_Source_Destroy", source);
    Source* s = src(source, "PCM_Source_Destroy");
    if (!s) return;
    if (s->attached) {
        H().fail("PCM_Source_Destroy of a source a take owns");
        return;
    }
    s->destroyed = true;
    M().live.erase(s);
}

bool SetMediaItemTake_Source(MediaItem_Take* take, PCM_source* source) {
    LOG("SetMediaItemTake_Source", take, source);
    Take* t = tk(take, "SetMediaItemTake_Source");
    Source* s = src(source, "SetMediaItemTake_Source");
    if (!t || !s) return false;
    if (t->source) t->source->attached = false;
    t->source = s;
    s->attached = true;
    t->item->track->project->changed();
    return true;
}

void GetMediaSourceFileName(PCM_source* source, char* buf, int size) {
    LOG("GetMediaSourceFileName", source, size);
    Source* s = src(source, "GetMediaSourceFileName");
    if (!buf || size <= 0) return;
    std::snprintf(buf, static_cast<size_t>(size), "%s", s ? s->file.c_str() : "");
}

int GetMediaSourceSampleRate(PCM_source* source) {
    LOG("GetMediaSourceSampleRate", source);
    Source* s = src(source, "GetMediaSourceSampleRate");
    return s ? s->sampleRate : 0;
}

double GetMediaSourceLength(PCM_source* source, bool* lengthIsQN) {
    LOG("GetMediaSourceLength", source);
    Source* s = src(source, "GetMediaSourceLength");
    if (lengthIsQN) *lengthIsQN = false;
    return s ? s->length : 0.0;
}

int ColorToNative(int r, int g, int b) {
    LOG("ColorToNative", r, g, b);
    return (r & 0xff) | (g & 0xff) << 8 | (b & 0xff) << 16;
}

void TrackList_AdjustWindows(bool isMinor) {
    LOG("TrackList_AdjustWindows", isMinor);
    layOutTracks(*M().current);
}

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
int findInChain(const Track& t, const Wanted& w) {
    for (size_t i = 0; i < t.fx.size(); ++i) {
        const std::string_view entry = t.fx[i];
        const size_t colon = entry.find(": ");
        if (colon != std::string_view::npos &&
            w.matches(entry.substr(0, colon), entry.substr(colon + 2)))
            return static_cast<int>(i);
    }
    return -1;
}

int insertAt(const Track& t, int instantiate) {
    const int end = static_cast<int>(t.fx.size());
    return instantiate <= -1000 ? std::min(end, -1000 - instantiate) : end;
}

// "FXADD:" adds the plug-ins selected in the open FX browser, "FXADD:n" at most n of them,
// "FXADD:ne" all of them only when exactly n are selected; the result is where the first went.
int addFromBrowser(Track& t, std::string_view form, int instantiate) {
    if (instantiate >= 0) {
        H().fail("TrackFX_AddByName with \"FXADD:\" and instantiate >= 0 is not modelled");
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
    const int at = insertAt(t, instantiate);
    for (size_t i = 0; i < count; ++i)
        t.fx.insert(t.fx.begin() + at + static_cast<int>(i),
                    selected[i].type + ": " + selected[i].name);
    t.project->changed();
    return at;
}

// instantiate 0 looks up only, a positive value adds unless present, a negative one always
// adds, -1000 - p inserts at p.
int TrackFX_AddByName(MediaTrack* track, const char* fxname, bool recFX, int instantiate) {
    LOG("TrackFX_AddByName", track, fxname, recFX, instantiate);
    Track* t = trk(track, "TrackFX_AddByName");
    if (!t || !fxname) return -1;
    if (recFX) H().fail("TrackFX_AddByName on the input FX chain is not modelled");
    const std::string_view request = fxname;
    constexpr std::string_view kBrowser = "FXADD:";
    if (request.substr(0, kBrowser.size()) == kBrowser)
        return addFromBrowser(*t, request.substr(kBrowser.size()), instantiate);
    const Wanted wanted = wantedOf(request);
    if (wanted.name.empty()) return -1;
    const int existing = findInChain(*t, wanted);
    if (instantiate == 0 || (instantiate > 0 && existing >= 0)) return existing;
    const Model::InstalledFx* fx = findInstalled(wanted);
    if (!fx) return -1;
    const int at = insertAt(*t, instantiate);
    t->fx.insert(t->fx.begin() + at, fx->type + ": " + fx->name);
    t->project->changed();
    return at;
}

int TrackFX_GetCount(MediaTrack* track) {
    LOG("TrackFX_GetCount", track);
    Track* t = trk(track, "TrackFX_GetCount");
    return t ? static_cast<int>(t->fx.size()) : 0;
}

} // namespace

void registerMedia(Host& h) {
    SIM_REGISTER(h, PCM_Source_CreateFromFile);
    SIM_REGISTER(h, PCM_Source_Destroy);
    SIM_REGISTER(h, SetMediaItemTake_Source);
    SIM_REGISTER(h, GetMediaSourceFileName);
    SIM_REGISTER(h, GetMediaSourceSampleRate);
    SIM_REGISTER(h, GetMediaSourceLength);
    SIM_REGISTER(h, ColorToNative);
    SIM_REGISTER(h, TrackList_AdjustWindows);
    SIM_REGISTER(h, TrackFX_AddByName);
    SIM_REGISTER(h, TrackFX_GetCount);
    // A source the plug-in made must be placed on a take or freed again before it returns.
    h.balanceChecks.push_back([](Host& host) {
        for (auto& s : host.model->sources)
            if (s->created && !s->attached && !s->destroyed) {
                host.fail("a media source made by PCM_Source_CreateFromFile was neither placed "
                          "on a take nor destroyed: " +
                          s->file);
                s->destroyed = true; // report once
            }
    });
}

} // namespace sim
