/*
 * Fills a FakeProTools model with a fixed session, starts such a fake on a set port, and turns
 * requests and models into text for a log. startDemoService builds the service first and then
 * seeds it through withModel, so the data goes in under the service's lock. The two text functions
 * only read what they are given.
 */
#include "demo.hpp"

#include <cstdio>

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
    // The first problem is the one shown because serve puts that same one into its refusal.
    if (!r.problems.empty()) line += " PROBLEM: " + r.problems.front();
    return line;
}

std::string listSession(const Model& m) {
    std::string out;
    char line[1024];
    for (const Track& t : m.tracks) {
        std::snprintf(line, sizeof line, "  track %-8s id %-6s %s\n", t.name.c_str(), t.id.c_str(),
                      t.format.c_str());
        out += line;
        for (const Spot& s : m.spots) {
            // Spots are joined to tracks and clips by id; a spot whose clip id is not in the clip
            // list prints nothing.
            if (s.trackId != t.id) continue;
            for (const Clip& c : m.clips)
                if (c.id == s.clipId) {
                    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the
                    // whole name stays; "/a/b.wav" gives "b.wav".
                    const std::string file = c.file.substr(c.file.find_last_of('/') + 1);
                    std::snprintf(line, sizeof line, "    clip %-7s at %s  %s (%d ch, %.3f s)\n",
                                  c.id.c_str(), s.timecode.c_str(), file.c_str(), c.channels,
                                  c.seconds);
                    out += line;
                }
        }
        if (const auto v = m.volume.find(t.id); v != m.volume.end())
            for (const Breakpoint& b : v->second) {
                std::snprintf(line, sizeof line, "    volume at sample %lld: %.2f dB\n",
                              static_cast<long long>(b.samples), b.db);
                out += line;
            }
    }
    return out;
}

std::unique_ptr<FakeProTools> startDemoService(std::chrono::seconds maxLifetime) {
    Options o;
    o.port = 31416;
    o.maxLifetime = maxLifetime;
    auto fake = std::make_unique<FakeProTools>(o);
    if (!fake->ok()) return nullptr;
    // The service is already listening here, so requests may arrive while the model is being
    // filled.
    seedDemoSession(*fake);
    return fake;
}

} // namespace fakept
