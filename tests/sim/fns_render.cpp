// Host functions over the render settings, the project's folder and folders made on disk.
#include "fns.hpp"
#include "project.hpp"
#include "render.hpp"

#include <algorithm>
#include <filesystem>

namespace sim {
namespace {

constexpr const char* kNumbers[] = {"RENDER_SETTINGS", "RENDER_BOUNDSFLAG", "RENDER_CHANNELS",
                                    "RENDER_SRATE",    "RENDER_STARTPOS",   "RENDER_ENDPOS",
                                    "RENDER_TAILFLAG", "RENDER_TAILMS",     "RENDER_ADDTOPROJ",
                                    "RENDER_DITHER"};
constexpr const char* kTexts[] = {"RENDER_FILE", "RENDER_PATTERN", "RENDER_FORMAT",
                                  "RENDER_FORMAT2"};

bool GetSetProjectInfo_String(ReaProject* project, const char* desc, char* value, bool is_set) {
    Host& h = H();
    SIM_LOG(h, "GetSetProjectInfo_String", project, desc, is_set ? value : "(get)", is_set);
    if (project) h.fail("GetSetProjectInfo_String: project tabs are not modelled yet");
    const std::string name = desc ? desc : "";
    if (!isRenderText(name)) {
        h.fail("GetSetProjectInfo_String with an unknown name: " + name);
        return false;
    }
    if (!value) {
        h.fail("GetSetProjectInfo_String with a null buffer");
        return false;
    }
    std::string& text = h.project().render.texts[name];
    if (is_set)
        text = value;
    else
        std::memcpy(value, text.c_str(), text.size() + 1); // not told a size: all of it
    return true;
}

void GetProjectPath(char* buf, int size) {
    LOG("GetProjectPath", size);
    if (!buf || size <= 0) return;
    const std::string& path = M().current->render.projectPath;
    const size_t n = std::min(path.size(), static_cast<size_t>(size - 1));
    std::memcpy(buf, path.data(), n);
    buf[n] = '\0';
}

bool under(const std::filesystem::path& path, const std::string& root) {
    const std::filesystem::path r = std::filesystem::path(root).lexically_normal();
    const std::filesystem::path p = path.lexically_normal();
    auto [ri, pi] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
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
    if (!allowed) {
        w.refusedDirectories.push_back(p);
        return 0;
    }
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec || !std::filesystem::is_directory(p, ec)) return 0;
    w.createdDirectories.push_back(p);
    return 1;
}

} // namespace

bool isRenderNumber(const std::string& name) {
    return std::any_of(std::begin(kNumbers), std::end(kNumbers),
                       [&](const char* k) { return name == k; });
}

bool isRenderText(const std::string& name) {
    return std::any_of(std::begin(kTexts), std::end(kTexts),
                       [&](const char* k) { return name == k; });
}

bool renderNumber(Project& p, const std::string& name, double value, bool set, double* out) {
    if (!isRenderNumber(name)) return false;
    double& stored = p.render.numbers[name];
    if (set) stored = value;
    *out = stored;
    return true;
}

void registerRender(Host& h) {
    SIM_REGISTER(h, GetSetProjectInfo_String);
    SIM_REGISTER(h, GetProjectPath);
    SIM_REGISTER(h, RecursiveCreateDirectory);
}

} // namespace sim
