// The software rasteriser against frames Dear ImGui itself lays out: each picture is written,
// read back with stb's reader and checked pixel by pixel where the layout says what must be.
#include "raster.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Pixel {
    int r, g, b, a;
    bool operator==(const Pixel&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Within one step of 8-bit rounding.
bool near(const Pixel& x, const Pixel& y) {
    const int tolerance = 1;
    return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance &&
           std::abs(x.b - y.b) <= tolerance && std::abs(x.a - y.a) <= tolerance;
}

Pixel straight8(const ImVec4& c) {
    auto byte = [](float v) { return int(std::lround(v * 255)); };
    return {byte(c.x), byte(c.y), byte(c.z), byte(c.w)};
}

// src "over" dst, both straight (not premultiplied) colours.
ImVec4 over(const ImVec4& src, const ImVec4& dst) {
    float a = src.w + dst.w * (1 - src.w);
    auto mix = [&](float s, float d) { return (s * src.w + d * dst.w * (1 - src.w)) / a; };
    return {mix(src.x, dst.x), mix(src.y, dst.y), mix(src.z, dst.z), a};
}

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    Pixel at(int x, int y) const {
        const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    Pixel at(ImVec2 p) const {
        return at(int(p.x), int(p.y));
    }
};

class RasterTest : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vostrel-raster-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(320, 240);
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override {
        ImGui::DestroyContext();
        fs::remove_all(dir);
    }

    // Two frames, as a new window settles its layout in its first; the picture is the last.
    void frames(const std::function<void()>& body) {
        for (int i = 0; i < 2; ++i) {
            ImGui::NewFrame();
            body();
            ImGui::Render();
        }
    }

    Image picture(const ImDrawData* data, const std::string& name = "frame.png") {
        std::string path = (dir / name).string();
        EXPECT_TRUE(sim::imgui::writePng(data, path));
        Image image;
        int channels = 0;
        unsigned char* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
        EXPECT_NE(pixels, nullptr) << stbi_failure_reason();
        if (pixels) {
            image.rgba.assign(pixels, pixels + std::size_t(image.width) * image.height * 4);
            stbi_image_free(pixels);
        }
        return image;
    }

    // The pixels drawn at all (alpha above zero), as a bounding box and a count.
    struct Drawn {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        int count = 0;
    };
    static Drawn drawn(const Image& image) {
        Drawn d;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.at(x, y).a > 0) {
                    d.x0 = std::min(d.x0, x), d.y0 = std::min(d.y0, y);
                    d.x1 = std::max(d.x1, x + 1), d.y1 = std::max(d.y1, y + 1);
                    ++d.count;
                }
        return d;
    }
};

TEST_F(RasterTest, WindowWithButtonAndTextIsDrawnWhereItIsAndClippedToIt) {
    const ImVec2 pos(40, 30), size(200, 120);
    ImVec2 textMin, textMax, buttonMin, buttonMax, longTextMin, longTextMax;
    ImRect contentClip;
    frames([&] {
        ImGui::SetNextWindowPos(pos);
        ImGui::SetNextWindowSize(size);
        ImGui::Begin("Raster");
        ImGui::Text("Vostrel");
        textMin = ImGui::GetItemRectMin(), textMax = ImGui::GetItemRectMax();
        ImGui::Button("Press");
        buttonMin = ImGui::GetItemRectMin(), buttonMax = ImGui::GetItemRectMax();
        ImGui::Text("A line far wider than the window, cut off at its right edge");
        longTextMin = ImGui::GetItemRectMin(), longTextMax = ImGui::GetItemRectMax();
        contentClip = ImGui::GetCurrentWindow()->InnerClipRect;
        ImGui::End();
    });
    ASSERT_GT(longTextMax.x, pos.x + size.x + 50) << "the long line must reach past the window";

    Image image = picture(ImGui::GetDrawData());
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 240);

    // The background over the transparent canvas keeps its colour and its alpha.
    const ImVec4 windowBg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    EXPECT_PRED2(near, image.at(pos.x + 10, pos.y + size.y - 10), straight8(windowBg));
    EXPECT_PRED2(near, image.at(pos.x + size.x - 30, pos.y + size.y / 2), straight8(windowBg));

    // The translucent button blends over the background (left of its centred label).
    const ImVec4 button = ImGui::GetStyle().Colors[ImGuiCol_Button];
    EXPECT_PRED2(near, image.at(buttonMin.x + 2, (buttonMin.y + buttonMax.y) / 2),
                 straight8(over(button, windowBg)));

    // The label's glyphs: bright pixels with background between them.
    int bright = 0, background = 0;
    for (int y = int(textMin.y); y < int(textMax.y); ++y)
        for (int x = int(textMin.x); x < int(textMax.x); ++x) {
            Pixel p = image.at(x, y);
            bright += p.r > 200 && p.g > 200 && p.b > 200;
            background += near(p, straight8(windowBg));
        }
    EXPECT_GT(bright, 20);
    EXPECT_GT(background, 20);

    // The long line stops at the content's clip rectangle, inside the window: a glyph crosses
    // its edge, and only the background lies between it and the window's border.
    auto brightIn = [&](int x) {
        for (int y = int(longTextMin.y); y < int(longTextMax.y); ++y)
            if (image.at(x, y).r > 200) return true;
        return false;
    };
    const int clipEdge = int(contentClip.Max.x);
    ASSERT_LT(clipEdge, pos.x + size.x - 2);
    ASSERT_TRUE(brightIn(clipEdge - 1)) << "a glyph must reach the clip edge for this to tell";
    for (int x = clipEdge; x < pos.x + size.x - 1; ++x)
        EXPECT_FALSE(brightIn(x)) << "text drawn at x = " << x << ", past the clip rectangle";

    // Nothing past the window (a pixel of anti-aliased edge aside).
    Drawn d = drawn(image);
    EXPECT_GE(d.x0, pos.x - 1);
    EXPECT_GE(d.y0, pos.y - 1);
    EXPECT_LE(d.x1, pos.x + size.x + 1);
    EXPECT_LE(d.y1, pos.y + size.y + 1);
}

TEST_F(RasterTest, AClipRectangleBoundsTheDrawingToTheExactPixels) {
    frames([] {
        ImDrawList* list = ImGui::GetForegroundDrawList();
        list->PushClipRect(ImVec2(100, 60), ImVec2(140, 90));
        list->AddRectFilled(ImVec2(80, 50), ImVec2(160, 100), IM_COL32(255, 0, 255, 255));
        list->PopClipRect();
    });
    Image image = picture(ImGui::GetDrawData());
    Drawn d = drawn(image);
    EXPECT_EQ(d.x0, 100);
    EXPECT_EQ(d.y0, 60);
    EXPECT_EQ(d.x1, 140);
    EXPECT_EQ(d.y1, 90);
    EXPECT_EQ(d.count, 40 * 30);
    EXPECT_EQ(image.at(120, 75), (Pixel{255, 0, 255, 255}));
}

TEST_F(RasterTest, DisplayPosAndFramebufferScaleMapTheFrameOntoPixels) {
    frames([] {
        ImDrawList* list = ImGui::GetForegroundDrawList();
        list->PushClipRect(ImVec2(100, 60), ImVec2(140, 90));
        list->AddRectFilled(ImVec2(80, 50), ImVec2(160, 100), IM_COL32(255, 0, 255, 255));
        list->PopClipRect();
    });
    ImDrawData moved = *ImGui::GetDrawData();
    moved.DisplayPos = ImVec2(50, 20);
    moved.FramebufferScale = ImVec2(2, 3);
    Image image = picture(&moved);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 720);
    Drawn d = drawn(image);
    EXPECT_EQ(d.x0, (100 - 50) * 2);
    EXPECT_EQ(d.y0, (60 - 20) * 3);
    EXPECT_EQ(d.x1, (140 - 50) * 2);
    EXPECT_EQ(d.y1, (90 - 20) * 3);
    EXPECT_EQ(d.count, 40 * 2 * 30 * 3);
}

// A rectangle is two triangles sharing a diagonal through pixel centres, and its edges here run
// through centres too: each pixel must be blended exactly once, as a GPU fills it.
TEST_F(RasterTest, SharedAndOuterEdgesFollowTheTopLeftRule) {
    frames([] {
        ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(10.5f, 10.5f), ImVec2(20.5f, 20.5f),
                                                      IM_COL32(255, 255, 0, 128));
    });
    Image image = picture(ImGui::GetDrawData());
    Drawn d = drawn(image);
    EXPECT_EQ(d.x0, 10);
    EXPECT_EQ(d.y0, 10);
    EXPECT_EQ(d.x1, 20);
    EXPECT_EQ(d.y1, 20);
    EXPECT_EQ(d.count, 100);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            EXPECT_EQ(image.at(x, y), (Pixel{255, 255, 0, 128})) << x << ", " << y;
}

// Corner colours chosen so that red grows with x alone and green with y alone: an affine field
// that interpolation across either triangle reproduces exactly at every pixel centre.
TEST_F(RasterTest, VertexColoursAreInterpolatedAcrossTriangles) {
    const float side = 128;
    frames([&] {
        ImGui::GetForegroundDrawList()->AddRectFilledMultiColor(
            ImVec2(0, 0), ImVec2(side, side), IM_COL32(0, 0, 0, 255), IM_COL32(255, 0, 0, 255),
            IM_COL32(255, 255, 0, 255), IM_COL32(0, 255, 0, 255));
    });
    Image image = picture(ImGui::GetDrawData());
    int wrong = 0;
    for (int y = 0; y < int(side); ++y)
        for (int x = 0; x < int(side); ++x) {
            auto ramp = [&](int i) { return int(std::lround((i + 0.5f) / side * 255)); };
            wrong += !near(image.at(x, y), Pixel{ramp(x), ramp(y), 0, 255});
        }
    EXPECT_EQ(wrong, 0);
}

// The atlas drawn one texel to one pixel comes out texel for texel: UVs interpolated across
// the quad and sampled at texel centres, rows not flipped.
TEST_F(RasterTest, TheFontAtlasDrawnOneToOneComesOutTexelForTexel) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* atlas;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&atlas, &w, &h);
    io.DisplaySize = ImVec2(float(w), float(h));
    frames([&] {
        ImGui::GetForegroundDrawList()->AddImage(io.Fonts->TexID, ImVec2(0, 0),
                                                 ImVec2(float(w), float(h)));
    });
    Image image = picture(ImGui::GetDrawData());
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    int wrong = 0, opaque = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* t = atlas + (std::size_t(y) * w + x) * 4;
            Pixel p = image.at(x, y);
            opaque += t[3] == 255;
            // A transparent pixel has no colour of its own to compare.
            Pixel expected = t[3] ? Pixel{t[0], t[1], t[2], t[3]} : Pixel{0, 0, 0, 0};
            wrong += !near(p, expected);
        }
    EXPECT_GT(opaque, 100);
    EXPECT_EQ(wrong, 0);
}

TEST_F(RasterTest, APathThatCannotBeWrittenIsRefused) {
    frames([] {});
    std::string path = (dir / "missing" / "frame.png").string();
    EXPECT_FALSE(sim::imgui::writePng(ImGui::GetDrawData(), path));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(RasterTest, AnEmptyHugeOrNonNumericDisplayIsRefused) {
    frames([] {});
    std::string path = (dir / "frame.png").string();
    for (ImVec2 size :
         {ImVec2(0, 240), ImVec2(320, 0.4f), ImVec2(1e9f, 240), ImVec2(320, std::nanf(""))}) {
        ImDrawData sized = *ImGui::GetDrawData();
        sized.DisplaySize = size;
        EXPECT_FALSE(sim::imgui::writePng(&sized, path)) << size.x << " x " << size.y;
    }
    EXPECT_FALSE(fs::exists(path));
}

// Only the font atlas has pixels here: a picture that drew another texture as blank would lie.
TEST_F(RasterTest, ACommandWithAnotherTextureIsRefused) {
    static int otherTexture;
    frames([] {
        ImGui::GetForegroundDrawList()->AddImage(&otherTexture, ImVec2(0, 0), ImVec2(16, 16));
    });
    EXPECT_FALSE(sim::imgui::writePng(ImGui::GetDrawData(), (dir / "frame.png").string()));
}

} // namespace
