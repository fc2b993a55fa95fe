// Media sources read from real audio files, and native colours. (FX chains: fns_fx.cpp.)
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
