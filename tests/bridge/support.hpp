// Shared by the bridge tests: the fake service on the plug-in's fixed port, fixture files.
#pragma once
#include "fake_protools.hpp"
#include "sim_test.hpp"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace bridgetest {

// The fake on loopback port 31416 (tests using it hold the CTest lock "port31416").
inline std::unique_ptr<fakept::FakeProTools> fakeOnPluginPort() {
    fakept::Options o;
    o.port = 31416;
    o.maxLifetime = std::chrono::seconds(60);
    return std::make_unique<fakept::FakeProTools>(o);
}

// The bodies of the requests the fake received under one command number, in order.
inline std::vector<std::string> bodiesOf(const fakept::FakeProTools& fake, int command) {
    std::vector<std::string> out;
    for (const auto& r : fake.requests())
        if (r.command == command) out.push_back(r.body);
    return out;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline fakept::Track ptTrack(std::string name, std::string id, std::string type = "TT_Audio") {
    fakept::Track t;
    t.name = std::move(name);
    t.id = std::move(id);
    t.type = std::move(type);
    return t;
}

// The session of sessions/basic.txt: a mono and a stereo track, a folder holding an inactive
// track, the master, and the fixture audio files the clips are cut from.
inline void basicSession(fakept::Model& m) {
    m.tracks = {ptTrack("Dialog", "t-1"), ptTrack("Music", "t-2"),
                ptTrack("FX Folder", "f-1", "TT_BasicFolder"), ptTrack("Footsteps", "t-4"),
                ptTrack("Master", "m", "TT_Master")};
    m.tracks[1].format = "TF_Stereo";
    m.tracks[3].parentFolderId = "f-1";
    m.tracks[3].inactive = true;
    m.tracks[0].selected = m.tracks[3].selected = true;
    m.sessionInfo = readFile(sim::fixturePath("sessions/basic.txt"));
    const std::string audio = sim::fixturePath("audio");
    for (const char* f :
         {"Dialog_01", "Dialog_02", "Music_Stem", "Steps_01", "Steps_02", "Steps_03"})
        m.files.push_back(audio + "/" + f + ".wav");
}

} // namespace bridgetest
