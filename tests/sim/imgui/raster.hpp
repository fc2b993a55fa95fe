// Pictures of Dear ImGui frames without a GPU: a frame's draw data rasterised in software into
// an RGBA image and written as a PNG, for the simulated host's pictures of tool windows.
#pragma once
#include <imgui.h>
#include <string>

namespace sim::imgui {

// Draws every draw list of data (vertex colours, the font atlas texture, clip rectangles,
// alpha blending) into an image of DisplaySize x FramebufferScale pixels whose top-left corner
// is DisplayPos, over a transparent background, and writes it to path as a PNG, replacing a
// file that is there. The context that rendered data must be current: its font atlas is the
// texture. False when there is no current context or no draw data, the display is empty or over
// 16384 pixels a side, a command samples a texture other than the atlas, or path cannot be written.
bool writePng(const ImDrawData* data, const std::string& path);

} // namespace sim::imgui
