// The media file map's stem step: which file a clip gets when its name is not a key.
#include "modules/protools/media_map.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory_resource>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using modules::protools::import_::MediaFileMap;

struct Case {
    const char* clip;
    const char* path; // null: none
};

void expectLookups(const MediaFileMap& map, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const auto found = map.lookup(c.clip);
        if (c.path)
            EXPECT_EQ(found, c.path);
        else
            EXPECT_FALSE(found.has_value());
    }
}

TEST(MediaFileMapStems, NestedStemsInEveryListingOrder) {
    // One stem the start of the others: each clip keeps its own file whatever the order.
    std::vector<std::string> files = {"/k/Kick In.wav", "/k/Kick Out.wav", "/k/Kick.wav"};
    std::sort(files.begin(), files.end());
    int orders = 0;
    do {
        SCOPED_TRACE(files[0] + ", " + files[1] + ", " + files[2]);
        std::pmr::monotonic_buffer_resource arena;
        MediaFileMap map(&arena);
        for (const std::string& f : files)
            map.putFile(f);
        expectLookups(map, {
                               {"Kick", "/k/Kick.wav"},
                               {"Kick In", "/k/Kick In.wav"},
                               {"Kick Out", "/k/Kick Out.wav"},
                               {"Kick In-02", "/k/Kick In.wav"},  // the longest stem it starts with
                               {"Kick Out.L", "/k/Kick Out.wav"}, // not a key: by stem
                               {"Kick_03", "/k/Kick.wav"},
                               {"Kick O", "/k/Kick.wav"}, // a stem it starts with comes first
                               {"Ki", "/k/Kick.wav"},     // the shortest stem that starts with it
                               {"Kick Out Loud", "/k/Kick Out.wav"},
                               {"Snare", nullptr},
                               {"K", "/k/Kick.wav"},
                           });
        ++orders;
    } while (std::next_permutation(files.begin(), files.end()));
    EXPECT_EQ(orders, 6);
}

TEST(MediaFileMapStems, TiesGoByListingOrder) {
    std::pmr::monotonic_buffer_resource arena;
    MediaFileMap ba(&arena), ab(&arena);
    for (const char* f : {"/s/Snare B.wav", "/s/Snare A.wav"})
        ba.putFile(f);
    for (const char* f : {"/s/Snare A.aif", "/s/Snare B.aif"})
        ab.putFile(f);
    EXPECT_EQ(ba.lookup("Sn"), "/s/Snare B.wav"); // equal lengths: the first listed
    EXPECT_EQ(ab.lookup("Sn"), "/s/Snare A.aif");
    // A stem listed again keeps its place among the others but takes the later file, as the
    // base-name key does.
    ba.putFile("/t/Snare B.wav");
    EXPECT_EQ(ba.lookup("Snare B.wav"), "/t/Snare B.wav");
    EXPECT_EQ(ba.lookup("Snare B"), "/t/Snare B.wav");
    EXPECT_EQ(ba.lookup("Sn"), "/t/Snare B.wav");
}

TEST(MediaFileMapStems, FilesPutAfterALookupCount) {
    std::pmr::monotonic_buffer_resource arena;
    MediaFileMap map(&arena);
    map.putFile("/s/Snare Top.wav");
    EXPECT_EQ(map.lookup("Sn"), "/s/Snare Top.wav");
    map.putFile("/s/Sna.wav"); // shorter, so it now comes first for "Sn"
    EXPECT_EQ(map.lookup("Sn"), "/s/Sna.wav");
    EXPECT_EQ(map.lookup("Snare T"), "/s/Sna.wav"); // starts with the stem "Sna"
    map.putFile("/s/Snare.wav");
    EXPECT_EQ(map.lookup("Snare T"), "/s/Snare.wav"); // a longer stem it starts with
}

// The lookup written the slow, plain way: every file is looked at for every clip.
std::optional<std::string> plainLookup(const std::vector<std::string>& files,
                                       const std::string& clip) {
    auto base = [](const std::string& p) { return p.substr(p.rfind('/') + 1); };
    auto stem = [&](const std::string& p) {
        const std::string b = base(p);
        return b.substr(0, std::min(b.rfind('.'), b.size()));
    };
    std::optional<std::string> found;
    for (const std::string& f : files)
        if (base(f) == clip || f == clip) found = f; // the file listed last wins
    if (found) return found;
    std::vector<std::string> stems; // in the order first listed
    std::map<std::string, std::string> last;
    for (const std::string& f : files) {
        const std::string s = stem(f);
        if (s.empty()) continue;
        if (!last.count(s)) stems.push_back(s);
        last[s] = f;
    }
    if (last.count(clip)) return last[clip];
    const std::string* best = nullptr;
    for (const std::string& s : stems)
        if (s.size() < clip.size() && clip.starts_with(s) && (!best || s.size() > best->size()))
            best = &s;
    if (best) return last[*best];
    for (const std::string& s : stems)
        if (s.size() > clip.size() && s.starts_with(clip) && (!best || s.size() < best->size()))
            best = &s;
    if (best) return last[*best];
    return std::nullopt;
}

TEST(MediaFileMapStems, AgreesWithThePlainLookup) {
    // Small alphabets make stems that nest, tie and repeat; lookups between the puts make the
    // map take in files after its on-demand index exists.
    std::mt19937 random(7);
    std::vector<std::string> clips = {""};
    for (size_t i = 0; i < clips.size() && clips.back().size() < 5; ++i)
        for (const char c : {'a', 'b'})
            clips.push_back(clips[i] + c);
    for (int round = 0; round < 200; ++round) {
        std::pmr::monotonic_buffer_resource arena;
        MediaFileMap map(&arena);
        std::vector<std::string> files;
        const int count = 1 + static_cast<int>(random() % 12);
        for (int f = 0; f < count; ++f) {
            std::string name;
            for (size_t n = random() % 5; n > 0; --n)
                name += "ab"[random() % 2];
            files.push_back("/" + std::string(1, "xy"[random() % 2]) + "/" + name +
                            (random() % 4 ? ".wav" : ""));
            map.putFile(files.back());
            if (random() % 3 == 0) continue;
            for (const std::string& clip : clips) {
                const auto want = plainLookup(files, clip);
                const auto got = map.lookup(clip);
                ASSERT_EQ(got.has_value(), want.has_value())
                    << "clip '" << clip << "' round " << round;
                if (want) {
                    ASSERT_EQ(*got, *want) << "clip '" << clip << "' round " << round;
                }
            }
        }
    }
}

TEST(MediaFileMapStems, NamesLongerThanTheHashRun) {
    // Past 256 bytes the starts of a name are hashed one by one; both ways must agree.
    std::pmr::monotonic_buffer_resource arena;
    MediaFileMap map(&arena);
    const std::string a(300, 'a'), b = std::string(200, 'a') + "b";
    const std::string fileA = "/l/" + a + ".wav", fileB = "/l/" + b + ".wav";
    map.putFile(fileA);
    map.putFile(fileB);
    const std::string clips[] = {a, a + "-01", a.substr(0, 280), a.substr(0, 100), b + "c"};
    expectLookups(map, {
                           {clips[0].c_str(), fileA.c_str()},
                           {clips[1].c_str(), fileA.c_str()},
                           {clips[2].c_str(), fileA.c_str()},
                           {clips[3].c_str(), fileB.c_str()}, // the shorter of the two stems
                           {clips[4].c_str(), fileB.c_str()},
                       });
}

TEST(MediaFileMapStems, EmptyStemsNeverMatch) {
    std::pmr::monotonic_buffer_resource arena;
    MediaFileMap map(&arena);
    for (const char* f : {"/odd/", "/s/.wav"})
        map.putFile(f);
    expectLookups(map, {{"", "/odd/"}, {".wav", "/s/.wav"}, {"x", nullptr}, {"Kick", nullptr}});
    EXPECT_EQ(map.size(), 4u);
}

} // namespace
