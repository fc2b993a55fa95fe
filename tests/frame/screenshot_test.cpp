// vostrel-host --screenshot: one picture per tool window, of the window alone, readable as a PNG.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the host program once as a child process through the shell and judges it by what is left on
// disk. The exit status is checked first, then the exact set of file names, then the decoded
// pixels of each picture against the size in the table.
struct Size {
    int width, height;
};

TEST(Screenshot, OnePicturePerWindowOfTheWindowAlone) {
    const fs::path dir =
        fs::temp_directory_path() / ("vostrel-screenshot-" + std::to_string(::getpid()));
    // A leftover directory from an earlier process with the same id would add names to the set
    // compared below.
    fs::remove_all(dir);
    const std::string cmd =
        std::string("'") + VOSTREL_HOST_PATH + "' --screenshot '" + dir.string() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    // The sizes the windows give themselves.
    const std::map<std::string, Size> want = {{"export_razor_edit.png", {680, 480}},
                                              {"export_to_pro_tools.png", {340, 570}},
                                              {"go_to_timecode.png", {420, 120}},
                                              {"import_from_pro_tools.png", {700, 500}},
                                              {"spot_to_timecode.png", {420, 140}}};
    // Directory order is unspecified; the set sorts the names, so they can be matched in a fixed
    // order.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        found.insert(entry.path().filename().string());
    EXPECT_THAT(found, ::testing::ElementsAre("export_razor_edit.png", "export_to_pro_tools.png",
                                              "go_to_timecode.png", "import_from_pro_tools.png",
                                              "spot_to_timecode.png"));

    for (const auto& [name, size] : want) {
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels gives RGBA whatever the PNG holds, hence the stride of 4 below; n
        // receives the file's own channel count.
        unsigned char* px = stbi_load((dir / name).c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << name << ": " << stbi_failure_reason();
        EXPECT_EQ(w, size.width) << name;
        EXPECT_EQ(h, size.height) << name;
        // The window's own background fills the picture, and something is drawn on it.
        const unsigned char* centre = px + (std::size_t(h / 2) * w + w / 2) * 4;
        EXPECT_EQ(centre[3], 255) << name;
        std::set<unsigned> colours;
        for (int i = 0; i < w * h; ++i) {
            const unsigned char* p = px + std::size_t(i) * 4;
            // Packs red, green and blue into one number, so 1, 2, 3 becomes 0x010203; alpha is
            // left out of the count.
            colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
        }
        EXPECT_GT(colours.size(), 2u) << name;
        stbi_image_free(px);
    }
    // A failed ASSERT returns before this and leaves the pictures on disk; a failed EXPECT does
    // not.
    fs::remove_all(dir);
}

} // namespace
