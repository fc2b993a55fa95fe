#include "raster.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

// Dear ImGui's library already links stb's shared library, which exports the same writer:
// a private copy here cannot clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace sim::imgui {
namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba operator*(Rgba x, float k) {
    return {x.r * k, x.g * k, x.b * k, x.a * k};
}
Rgba operator+(Rgba x, Rgba y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}

Rgba unpack(ImU32 c) {
    auto channel = [c](int shift) { return float((c >> shift) & 0xFF) / 255.0f; };
    return {channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT),
            channel(IM_COL32_A_SHIFT)};
}

// The font atlas as Dear ImGui hands it to a renderer: 8-bit RGBA, rows top to bottom.
struct Texture {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;

    Rgba texel(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const unsigned char* p = pixels + (std::size_t(y) * width + x) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    // Bilinear with the edges clamped, as a GPU samples it with linear filtering.
    Rgba sample(ImVec2 uv) const {
        float fx = uv.x * width - 0.5f;
        float fy = uv.y * height - 0.5f;
        int x = int(std::floor(fx));
        int y = int(std::floor(fy));
        float tx = fx - x;
        float ty = fy - y;
        Rgba top = texel(x, y) * (1 - tx) + texel(x + 1, y) * tx;
        Rgba bottom = texel(x, y + 1) * (1 - tx) + texel(x + 1, y + 1) * tx;
        return top * (1 - ty) + bottom * ty;
    }
};

// Premultiplied colour per pixel, so that blending "over" is one multiply-add whatever lies
// beneath, the transparent background included.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    void blend(int x, int y, Rgba straight) {
        Rgba& dst = pixels[std::size_t(y) * width + x];
        Rgba src{straight.r * straight.a, straight.g * straight.a, straight.b * straight.a,
                 straight.a};
        dst = src + dst * (1 - straight.a);
    }

    std::vector<unsigned char> toStraightRgba8() const {
        std::vector<unsigned char> out(pixels.size() * 4);
        auto byte = [](float v) {
            return (unsigned char)std::lround(std::clamp(v, 0.f, 1.f) * 255);
        };
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const Rgba& p = pixels[i];
            float k = p.a > 0 ? 1 / p.a : 0;
            out[i * 4 + 0] = byte(p.r * k);
            out[i * 4 + 1] = byte(p.g * k);
            out[i * 4 + 2] = byte(p.b * k);
            out[i * 4 + 3] = byte(p.a);
        }
        return out;
    }
};

struct Vertex {
    ImVec2 pos; // in pixels of the canvas
    ImVec2 uv;
    Rgba colour;
};

// Twice the signed area of (a, b, p): positive when p lies on the inner side of the edge a->b
// of a triangle wound as the rasteriser orders it.
float edge(ImVec2 a, ImVec2 b, ImVec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Top-left rule for that winding (y grows downwards): a pixel centre exactly on an edge is
// drawn only for a top edge (horizontal, running right) or a left edge (running up), so two
// triangles sharing an edge never both draw, nor both miss, the pixels on it.
bool topLeft(ImVec2 a, ImVec2 b) {
    return (a.y == b.y && b.x > a.x) || b.y < a.y;
}

// Pixels whose centres lie in [x0, x1) x [y0, y1).
struct PixelRect {
    int x0, y0, x1, y1;
};

// The first pixel whose centre is at or past v, kept within [lo, hi] before it becomes an int
// so that no coordinate, however far out (or not a number), overflows the conversion.
int firstCentreFrom(float v, int lo, int hi) {
    return int(std::min(float(hi), std::max(float(lo), std::ceil(v - 0.5f))));
}

void drawTriangle(Canvas& canvas, const Texture& texture, const PixelRect& clip, Vertex v0,
                  Vertex v1, Vertex v2) {
    float area = edge(v0.pos, v1.pos, v2.pos);
    if (area == 0) return;
    if (area < 0) { // Dear ImGui emits both windings
        std::swap(v1, v2);
        area = -area;
    }
    // The bounding box, one pixel generous at its far sides: the edge tests decide.
    int x0 = firstCentreFrom(std::min({v0.pos.x, v1.pos.x, v2.pos.x}), clip.x0, clip.x1);
    int y0 = firstCentreFrom(std::min({v0.pos.y, v1.pos.y, v2.pos.y}), clip.y0, clip.y1);
    int x1 = firstCentreFrom(std::max({v0.pos.x, v1.pos.x, v2.pos.x}) + 1, clip.x0, clip.x1);
    int y1 = firstCentreFrom(std::max({v0.pos.y, v1.pos.y, v2.pos.y}) + 1, clip.y0, clip.y1);
    bool tl0 = topLeft(v1.pos, v2.pos);
    bool tl1 = topLeft(v2.pos, v0.pos);
    bool tl2 = topLeft(v0.pos, v1.pos);
    auto inside = [](float w, bool tl) { return w > 0 || (w == 0 && tl); };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            ImVec2 p{float(x) + 0.5f, float(y) + 0.5f};
            float w0 = edge(v1.pos, v2.pos, p); // weight of v0: the edge facing it
            float w1 = edge(v2.pos, v0.pos, p);
            float w2 = edge(v0.pos, v1.pos, p);
            if (!inside(w0, tl0) || !inside(w1, tl1) || !inside(w2, tl2)) continue;
            float l0 = w0 / area, l1 = w1 / area, l2 = w2 / area;
            ImVec2 uv{v0.uv.x * l0 + v1.uv.x * l1 + v2.uv.x * l2,
                      v0.uv.y * l0 + v1.uv.y * l1 + v2.uv.y * l2};
            Rgba c = v0.colour * l0 + v1.colour * l1 + v2.colour * l2;
            Rgba t = texture.sample(uv);
            canvas.blend(x, y, {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a});
        }
    }
}

} // namespace

bool writePng(const ImDrawData* data, const std::string& path) {
    if (!data || !ImGui::GetCurrentContext()) return false;
    ImVec2 origin = data->DisplayPos;
    ImVec2 scale = data->FramebufferScale;
    float width = std::round(data->DisplaySize.x * scale.x);
    float height = std::round(data->DisplaySize.y * scale.y);
    // Checked as floats, so that no size (nor a NaN) reaches the conversion or the allocation.
    const float maxSide = 16384;
    if (!(width >= 1 && width <= maxSide && height >= 1 && height <= maxSide)) return false;
    Canvas canvas;
    canvas.width = int(width);
    canvas.height = int(height);
    canvas.pixels.resize(std::size_t(canvas.width) * canvas.height);

    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    Texture texture;
    unsigned char* pixels = nullptr;
    atlas->GetTexDataAsRGBA32(&pixels, &texture.width, &texture.height);
    texture.pixels = pixels;

    auto toCanvas = [&](ImVec2 p) {
        return ImVec2{(p.x - origin.x) * scale.x, (p.y - origin.y) * scale.y};
    };
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            if (cmd.GetTexID() != atlas->TexID) return false;
            ImVec2 lo = toCanvas({cmd.ClipRect.x, cmd.ClipRect.y});
            ImVec2 hi = toCanvas({cmd.ClipRect.z, cmd.ClipRect.w});
            PixelRect clip{
                firstCentreFrom(lo.x, 0, canvas.width), firstCentreFrom(lo.y, 0, canvas.height),
                firstCentreFrom(hi.x, 0, canvas.width), firstCentreFrom(hi.y, 0, canvas.height)};
            if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) continue;
            auto vertex = [&](unsigned i) {
                const ImDrawVert& v = list->VtxBuffer[int(cmd.VtxOffset + list->IdxBuffer[int(i)])];
                return Vertex{toCanvas(v.pos), v.uv, unpack(v.col)};
            };
            for (unsigned i = cmd.IdxOffset; i + 2 < cmd.IdxOffset + cmd.ElemCount; i += 3)
                drawTriangle(canvas, texture, clip, vertex(i), vertex(i + 1), vertex(i + 2));
        }
    }

    std::vector<unsigned char> rgba = canvas.toStraightRgba8();
    return stbi_write_png(path.c_str(), canvas.width, canvas.height, 4, rgba.data(),
                          canvas.width * 4) != 0;
}

} // namespace sim::imgui
