// Host functions over the project's folder and folders made on disk (the render settings
// themselves are the tab's project settings, project_settings.hpp).
#include "fns.hpp"
#include "project.hpp"
#include "render.hpp"

#include <algorithm>
#include <filesystem>

namespace sim {
namespace {

void GetProjectPath(char* buf, int size) {
    LOG("GetProjectPath", size);
    if (!buf || size <= 0) return;
    const std::string& path = M().current->render.projectPath;
    // One byte is kept for the terminator, so a size of 5 gives at most the first 4 characters.
    const size_t n = std::min(path.size(), static_cast<size_t>(size - 1));
    std::memcpy(buf, path.data(), n);
    buf[n] = '\0';
}

// Compares whole path components, not characters: /tmp/ab is not under /tmp/a, though the text
// begins the same. Normalising is purely lexical, so ".." is folded first and symbolic links are
// not followed.
bool under(const std::filesystem::path& path, const std::string& root) {
    const std::filesystem::path r = std::filesystem::path(root).lexically_normal();
    const std::filesystem::path p = path.lexically_normal();
    auto [ri, pi] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
    // A root written with a trailing slash ends in an empty component. For /tmp/out/ and
    // /tmp/out/x the mismatch falls on that component, which still counts as a match.
    return ri == r.end() || (std::next(ri) == r.end() && ri->empty());
}

int RecursiveCreateDirectory(const char* path, size_t ignored) {
    LOG("RecursiveCreateDirectory", path, ignored);
    RenderWorld& w = M().renders;
    const std::string p = path ? path : "";
    std::vector<std::string> roots = w.writableRoots;
    if (roots.empty()) roots.push_back(std::filesystem::temp_directory_path().string());
    const bool allowed =
        !p.empty() && p.front() == '/' &&
        std::any_of(roots.begin(), roots.end(), [&](const std::string& r) { return under(p, r); });
    // A refused path is noted for the test and nothing is made on disk.
    if (!allowed) {
        w.refusedDirectories.push_back(p);
        return 0;
    }
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    // create_directories also returns false for a directory that already exists, so success is
    // judged by the error code and by what is there now. An existing directory therefore answers
    // 1.
    if (ec || !std::filesystem::is_directory(p, ec)) return 0;
    w.createdDirectories.push_back(p);
    return 1;
}

} // namespace

void registerRender(Host& h) {
    SIM_REGISTER(h, GetProjectPath);
    SIM_REGISTER(h, RecursiveCreateDirectory);
}

} // namespace sim
