// Host functions the export to a new project needs beyond tabs: the tab's render settings and
// metadata, markers, time offset, master track, track state chunks, the edit cursor of a tab
// and inserting a media file. Host choices: project_settings.hpp, track_chunk.hpp, and
// InsertMedia below.
#include "audio_file.hpp"
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"
#include "track_chunk.hpp"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

bool GetSetProjectInfo_String(ReaProject* project, const char* desc, char* valuestrNeedBig,
                              bool is_set) {
    SIM_ENTER(p, proj, project, false, desc, is_set ? valuestrNeedBig : "(get)", is_set);
    if (!valuestrNeedBig) {
        H().fail("GetSetProjectInfo_String with a null buffer");
        return false;
    }
    const std::string name = desc ? desc : "";
    auto out = [&](const std::string& v) {
        std::memcpy(valuestrNeedBig, v.c_str(), v.size() + 1); // no size: all of it
    };
    if (name == "RENDER_METADATA") {
        const std::string arg = valuestrNeedBig;
        if (is_set) {
            const size_t bar = arg.find('|');
            const std::string key = arg.substr(0, bar);
            if (bar == std::string::npos || !isMetadataKey(key)) {
                H().fail("GetSetProjectInfo_String: a metadata write it cannot read: " + arg);
                return false;
            }
            std::string& v = p->settings.metadata[key];
            if (v != arg.substr(bar + 1)) p->changed();
            v = arg.substr(bar + 1);
            return true;
        }
        if (!isMetadataKey(arg)) {
            H().fail("GetSetProjectInfo_String: an unknown metadata key: " + arg);
            return false;
        }
        auto it = p->settings.metadata.find(arg);
        out(it == p->settings.metadata.end() ? std::string() : it->second);
        return it != p->settings.metadata.end();
    }
    if (!isProjectText(name)) {
        unknownParam(__func__, desc);
        return false;
    }
    std::string& v = p->settings.texts[name];
    if (is_set) {
        if (v != valuestrNeedBig) p->changed();
        v = valuestrNeedBig;
    } else {
        out(v);
    }
    return true;
}

double GetProjectTimeOffset(ReaProject* project, bool rndframe) {
    SIM_ENTER(p, proj, project, 0.0, rndframe);
    if (rndframe) H().fail("GetProjectTimeOffset rounded to frames is not modelled");
    return p->settings.timeOffset;
}

int AddProjectMarker(ReaProject* project, bool isrgn, double pos, double rgnend, const char* name,
                     int wantidx) {
    SIM_ENTER(p, proj, project, -1, isrgn, pos, rgnend, name, wantidx);
    auto& ms = p->settings.markers;
    auto taken = [&](int i) {
        return std::any_of(ms.begin(), ms.end(), [&](const Marker& m) { return m.index == i; });
    };
    int index = std::max(wantidx, 1);
    while (taken(index))
        ++index;
    ms.push_back({index, isrgn, pos, isrgn ? rgnend : 0.0, name ? name : ""});
    p->changed();
    return index;
}

MediaTrack* GetMasterTrack(ReaProject* project) {
    SIM_ENTER(p, proj, project, nullptr);
    return p->master->handle();
}

void SetEditCurPos2(ReaProject* project, double time, bool moveview, bool seekplay) {
    SIM_ENTER(p, proj, project, , time, moveview, seekplay);
    if (!(time == time)) {
        H().fail("SetEditCurPos2 with NaN");
        return;
    }
    p->moveCursor(std::max(0.0, time));
    if (seekplay && p->playState) p->playPosition = p->cursor;
}

bool GetTrackStateChunk(MediaTrack* track, char* strNeedBig, int strNeedBig_sz,
                        bool isundoOptional) {
    SIM_ENTER(t, trk, track, false, strNeedBig_sz, isundoOptional);
    if (!strNeedBig || strNeedBig_sz <= 0) {
        H().fail("GetTrackStateChunk without a buffer");
        return false;
    }
    const ExportState& x = M().exportState;
    if (x.chunkTooLong == t) return false;
    const auto given = x.chunkText.find(t);
    const std::string chunk = given != x.chunkText.end() ? given->second : trackChunk(*t);
    if (chunk.size() + 1 > static_cast<size_t>(strNeedBig_sz)) return false;
    std::memcpy(strNeedBig, chunk.c_str(), chunk.size() + 1);
    return true;
}

bool SetTrackStateChunk(MediaTrack* track, const char* str, bool isundoOptional) {
    SIM_ENTER(t, trk, track, false, isundoOptional);
    if (!str) {
        H().fail("SetTrackStateChunk with a null chunk");
        return false;
    }
    M().exportState.trackChunkWrites.push_back({t, str});
    return applyTrackChunk(*t, str, __func__);
}

// InsertMedia: the file becomes an item at the current tab's edit cursor, its length the
// file's, on the first selected track (mode 0) or on a new track right after it (mode 1; at
// the end when no track is selected). Mode 0 without a selected track adds a track at the
// end, as REAPER does. The edit cursor moves to the item's end. A file the sim cannot read
// as audio adds nothing and answers 0. Other modes are not modelled.
int InsertMedia(const char* file, int mode) {
    LOG("InsertMedia", file, mode);
    if (mode != 0 && mode != 1) {
        H().fail("InsertMedia mode " + std::to_string(mode) + " is not modelled");
        return 0;
    }
    const auto header = audio::readHeader(file ? file : "");
    if (!header) return 0;
    Model& m = M();
    Project& p = *m.current;
    const auto selected = p.selectedTracks();
    Track* on = selected.empty() ? nullptr : selected.front();
    if (mode == 1 || !on) {
        const int at = on ? p.indexOf(on) + 1 : static_cast<int>(p.tracks.size());
        p.addTrack();
        auto t = std::move(p.tracks.back());
        p.tracks.pop_back();
        on = t.get();
        p.tracks.insert(p.tracks.begin() + at, std::move(t));
    }
    Source& s = m.addSource(file);
    s.channels = header->channels;
    s.sampleRate = header->sampleRate;
    s.bitsPerSample = header->bitsPerSample;
    s.length = header->seconds();
    s.attached = true;
    std::string name = file;
    name = name.substr(name.find_last_of('/') + 1);
    Item& item = on->addItem(p.cursor, s.length);
    item.addTake(name, &s);
    p.changed();
    p.moveCursor(item.end());
    return 1;
}

} // namespace

double projectNumber(ReaProject* project, const std::string& name, double value, bool set) {
    Project* p = proj(project, "GetSetProjectInfo");
    if (!p) return 0.0;
    double& v = name == "PROJECT_SRATE" ? p->sampleRate : p->settings.numbers[name];
    if (set) p->store(v, value);
    return v;
}

void registerExport(Host& h) {
    SIM_REGISTER(h, GetSetProjectInfo_String);
    SIM_REGISTER(h, GetProjectTimeOffset);
    SIM_REGISTER(h, AddProjectMarker);
    SIM_REGISTER(h, GetMasterTrack);
    SIM_REGISTER(h, SetEditCurPos2);
    SIM_REGISTER(h, GetTrackStateChunk);
    SIM_REGISTER(h, SetTrackStateChunk);
    SIM_REGISTER(h, InsertMedia);
}

} // namespace sim
