// The media file map's stem step: which file a clip gets when its name is not a key.
#include "modules/protools/media_map.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory_resource>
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
        for (const std::string& f : files) map.putFile(f);
        expectLookups(map, {
                               {"Kick", "/k/Kick.wav"},
                               {"Kick In", "/k/Kick In.wav"},
                               {"Kick Out", "/k/Kick Out.wav"},
                               {"Kick In-02", "/k/Kick In.wav"},  // the longest stem it starts with
                               {"Kick Out.L", "/k/Kick Out.wav"}, // not a key: by stem
                               {"Kick_03", "/k/Kick.wav"},
                               {"Kick O", "/k/Kick.wav"},         // a stem it starts with comes first
                               {"Ki", "/k/Kick.wav"},             // the shortest stem that starts with it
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
    for (const char* f : {"/s/Snare B.wav", "/s/Snare A.wav"}) ba.putFile(f);
    for (const char* f : {"/s/Snare A.aif", "/s/Snare B.aif"}) ab.putFile(f);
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

TEST(MediaFileMapStems, EmptyStemsNeverMatch) {
    std::pmr::monotonic_buffer_resource arena;
    MediaFileMap map(&arena);
    for (const char* f : {"/odd/", "/s/.wav"}) map.putFile(f);
    expectLookups(map, {{"", "/odd/"}, {".wav", "/s/.wav"}, {"x", nullptr}, {"Kick", nullptr}});
    EXPECT_EQ(map.size(), 4u);
}

} // namespace
