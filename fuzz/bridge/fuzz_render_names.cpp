// Arbitrary bytes as a track name, a source file name and a custom name, each turned into the
// name of a rendered file: the path always stays one file directly inside the output folder.
#include "modules/protools/render.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory_resource>
#include <string>
#include <string_view>

using namespace modules::protools;

namespace {

constexpr std::string_view kDir = "/nonexistent-vostrel-fuzz/out";

void check(std::string_view path, std::string_view dir) {
    if (path.substr(0, dir.size()) != dir || path.size() <= dir.size() || path[dir.size()] != '/')
        std::abort();
    const std::string_view file = path.substr(dir.size() + 1);
    if (file.empty() || file.size() > 255 || file == "." || file == "..") std::abort();
    for (const char c : file)
        if (c == '/' || c == '\\' || c == '$' || c == '\0' || static_cast<unsigned char>(c) < 0x20)
            std::abort();
    if (file.find("..") != std::string_view::npos) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::pmr::monotonic_buffer_resource arena;
    render::NameCounters counters(&arena);
    std::size_t at = 0;
    for (int part = 0; part < 3 && at <= all.size(); ++part) {
        const std::size_t end = std::min(all.find('\xff', at), all.size());
        std::string_view text = all.substr(at, end - at);
        at = end + 1;
        if (part == 1) text = render::sourceBaseName(text); // a source file's path
        for (const char* suffix : {"_RENDERED_", "_RENDER_"}) {
            const std::string_view name =
                render::nextAvailableName(arena, text, suffix, kDir, counters);
            check(render::renderedFilePath(arena, kDir, name), kDir);
            check(render::alternativeRenderedFilePath(arena, kDir, name), kDir);
        }
    }
    return 0;
}
