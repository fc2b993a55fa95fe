#include "demo.hpp"

namespace fakept {

void seedDemoSession(FakeProTools& fake) {
    fake.withModel([](Model& m) {
        auto track = [](std::string name, std::string id) {
            Track t;
            t.name = std::move(name);
            t.id = std::move(id);
            return t;
        };
        m.tracks = {track("Dialog", "t-1"), track("Music", "t-2"), track("FX", "t-3")};
        m.tracks[0].selected = true;
        m.tracks[1].format = "TF_Stereo";
        m.tracks[1].shape = TrackShape::Attributes; // Pro Tools answers in both shapes
        m.tracks[2].muted = true;
        m.inTime = "01:00:10:00";
        m.outTime = "01:00:12:00";
        m.sessionPath = "/Sessions/Demo/Demo.ptx";
    });
}

std::string describe(const Request& r) {
    std::string line = "#" + std::to_string(r.seq) + " connection " + std::to_string(r.connection) +
                       " command " + std::to_string(r.command) + " session '" +
                       (r.header ? r.header->session_id.value_or("") : std::string()) + "' body " +
                       r.body;
    if (!r.problems.empty()) line += " PROBLEM: " + r.problems.front();
    return line;
}

std::unique_ptr<FakeProTools> startDemoService(std::chrono::seconds maxLifetime) {
    Options o;
    o.port = 31416;
    o.maxLifetime = maxLifetime;
    auto fake = std::make_unique<FakeProTools>(o);
    if (!fake->ok()) return nullptr;
    seedDemoSession(*fake);
    return fake;
}

} // namespace fakept
