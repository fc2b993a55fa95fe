// Shared by the export tests: audio files in a scratch folder, items sourced from them, and
// the fake's session set against the REAPER project it came from.
#pragma once
#include "audio_file.hpp"
#include "fake_protools.hpp"
#include "project.hpp"
#include "sim_test.hpp"

#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace bridgetest {

// A silent WAV file of the scratch folder; its path.
inline std::string wav(const sim::ScratchDir& dir, const std::string& name, double seconds,
                       int channels = 1, int rate = 48000) {
    sim::audio::Silence s;
    s.seconds = seconds;
    s.channels = channels;
    s.sampleRate = rate;
    const std::string path = dir.path(name);
    EXPECT_TRUE(sim::audio::writeSilence(path, s)) << path;
    return path;
}

// A selected item on the track whose take plays the file (a source as the host holds it).
inline sim::Item& itemOf(sim::Host& host, sim::Track& track, double pos, double len,
                         const std::string& file, int channels = 1, int rate = 48000) {
    sim::Source* src = &host.model->addSource(file);
    src->channels = channels;
    src->sampleRate = rate;
    src->length = len;
    src->attached = true;
    sim::Item& it = track.addItem(pos, len);
    it.selected = true;
    it.addTake("T", src);
    return it;
}

inline const fakept::Track* ptTrackNamed(const fakept::Model& m, const std::string& name) {
    for (const auto& t : m.tracks)
        if (t.name == name) return &t;
    return nullptr;
}

inline const fakept::Clip* clipOf(const fakept::Model& m, const std::string& id) {
    for (const auto& c : m.clips)
        if (c.id == id) return &c;
    return nullptr;
}

// One clip on a Pro Tools track as a line: "track name @ timecode <- file".
inline std::vector<std::string> spottedClips(const fakept::Model& m) {
    std::vector<std::string> out;
    for (const auto& s : m.spots) {
        std::string track = s.trackId;
        for (const auto& t : m.tracks)
            if (t.id == s.trackId) track = t.name;
        const fakept::Clip* c = clipOf(m, s.clipId);
        out.push_back(track + " @ " + s.timecode + " <- " + (c ? c->file : "?"));
    }
    return out;
}

// The same lines for the selected items of the project, as they should arrive.
inline std::vector<std::string> expectedClips(sim::Host& host) {
    std::vector<std::string> out;
    for (sim::Item* it : host.project().selectedItems())
        out.push_back(it->track->name + " @ " + host.formatTimecode(it->position) + " <- " +
                      it->active()->source->file);
    return out;
}

} // namespace bridgetest
