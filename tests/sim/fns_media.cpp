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
    const auto header = audio::readHeader(filename);
    if (!header) {
        std::error_code ec;
        if (!M().missingMediaOffline || std::filesystem::exists(filename, ec) || ec) return nullptr;
    }
    Source& s = M().addSource(filename);
    if (header) {
        s.channels = header->channels;
        s.sampleRate = header->sampleRate;
        s.bitsPerSample = header->bitsPerSample;
        s.length = header->seconds();
    } else {
        s.offline = true;
        s.channels = s.sampleRate = s.bitsPerSample = 0;
        s.length = 0.0;
    }
    s.created = true;
    return s.handle();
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
