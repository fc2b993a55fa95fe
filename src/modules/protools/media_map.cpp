#include "modules/protools/media_map.hpp"

#include "modules/kit/text.hpp"

#include <cstring>

namespace modules::protools::import_ {
namespace {

std::string_view stemOf(std::string_view path) {
    const std::string_view base = baseName(path);
    const size_t dot = base.rfind('.');
    return dot == std::string_view::npos ? base : base.substr(0, dot);
}

} // namespace

std::string_view baseName(std::string_view path) {
    size_t cut = path.rfind('/');
    if (cut == std::string_view::npos) cut = path.rfind('\\');
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

void MediaFileMap::putFile(std::string_view rawPath) {
    std::pmr::memory_resource* arena = entries.get_allocator().resource();
    const std::string_view path = kit::arenaCopy(*arena, rawPath);
    for (const std::string_view key : {baseName(path), path}) {
        auto it = index.find(key);
        if (it != index.end()) {
            entries[it->second].path = path; // the file listed last wins
            continue;
        }
        entries.push_back({key, path});
        index.emplace(key, entries.size() - 1);
    }
}

std::optional<std::string_view> MediaFileMap::lookup(std::string_view name) const {
    if (auto it = index.find(name); it != index.end()) return entries[it->second].path;
    if (name.size() >= 2 && (name.ends_with(".L") || name.ends_with(".R"))) {
        if (auto it = index.find(name.substr(0, name.size() - 2)); it != index.end())
            return entries[it->second].path;
    }
    for (const Entry& e : entries) {
        if (e.path.empty()) continue;
        const std::string_view stem = stemOf(e.path);
        if (stem.empty()) continue;
        if (name.starts_with(stem) || stem.starts_with(name)) return e.path;
    }
    return std::nullopt;
}

} // namespace modules::protools::import_
