// Media sources read from the headers of real WAV files, track FX added by name from the
// host's catalogue of installed plug-ins, and native colours.
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

namespace sim {
namespace {

Host& H() { return Host::current(); }
Model& M() { return *H().model; }

#define LOG(...) SIM_LOG(H(), __VA_ARGS__)

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Channels, rate, bit depth and length from a RIFF/WAVE file; nothing when it is not one.
std::optional<Source> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) ||
        std::memcmp(head + 8, "WAVE", 4))
        return std::nullopt;
    Source s;
    s.file = path;
    bool haveFormat = false;
    unsigned blockAlign = 0;
    for (unsigned char chunk[8]; in.read(reinterpret_cast<char*>(chunk), 8);) {
        const uint32_t size = le32(chunk + 4);
        if (!std::memcmp(chunk, "fmt ", 4)) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            s.channels = le16(fmt + 2);
            s.sampleRate = static_cast<int>(le32(fmt + 4));
            blockAlign = le16(fmt + 12);
            s.bitsPerSample = le16(fmt + 14);
            haveFormat = s.channels > 0 && s.sampleRate > 0 && blockAlign > 0;
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (!std::memcmp(chunk, "data", 4)) {
            if (!haveFormat) return std::nullopt;
            s.length = static_cast<double>(size / blockAlign) / s.sampleRate;
            return s;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

PCM_source* PCM_Source_CreateFromFile(const char* filename) {
    LOG("PCM_Source_CreateFromFile", filename);
    if (!filename) return nullptr;
    auto wav = readWav(filename);
    if (!wav) return nullptr;
    auto source = std::make_unique<Source>(*wav);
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

void TrackList_AdjustWindows(bool isMinor) { LOG("TrackList_AdjustWindows", isMinor); }

bool equalNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A plug-in name matches a catalogue entry by name, case aside; "VST3:", "VST:", "AU:" or
// "JS:" before it limits the match to that type.
const Model::InstalledFx* findInstalled(const std::string& request) {
    std::string type, name = request;
    for (const char* prefix : {"VST3:", "VST:", "AU:", "JS:"}) {
        const size_t n = std::strlen(prefix);
        if (request.compare(0, n, prefix) == 0) {
            type.assign(prefix, n - 1);
            name = request.substr(n);
            break;
        }
    }
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (name.empty()) return nullptr;
    for (const auto& fx : M().installedFx)
        if ((type.empty() || fx.type == type) && equalNoCase(fx.name, name)) return &fx;
    return nullptr;
}

int TrackFX_AddByName(MediaTrack* track, const char* fxname, bool recFX, int instantiate) {
    LOG("TrackFX_AddByName", track, fxname, recFX, instantiate);
    Track* t = trk(track, "TrackFX_AddByName");
    if (!t || !fxname) return -1;
    if (recFX) H().fail("TrackFX_AddByName on the input FX chain is not modelled");
    const Model::InstalledFx* fx = findInstalled(fxname);
    if (!fx) return -1;
    const std::string full = fx->type + ": " + fx->name;
    int existing = -1;
    for (size_t i = 0; i < t->fx.size(); ++i)
        if (t->fx[i] == full) {
            existing = static_cast<int>(i);
            break;
        }
    if (instantiate == 0) return existing;
    if (instantiate == 1 && existing >= 0) return existing;
    int at = static_cast<int>(t->fx.size());
    if (instantiate <= -1000) at = std::min(at, -1000 - instantiate);
    t->fx.insert(t->fx.begin() + at, full);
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
                          "on a take nor destroyed: " + s->file);
                s->destroyed = true; // report once
            }
    });
}

} // namespace sim
