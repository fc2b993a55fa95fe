#include "modules/protools/media_map.hpp"

#include "modules/kit/text.hpp"

#include <algorithm>
#include <functional>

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
    std::pmr::memory_resource* arena = paths.get_allocator().resource();
    const std::string_view path = kit::arenaCopy(*arena, rawPath);
    paths.insert_or_assign(baseName(path), path); // the file listed last wins
    paths.insert_or_assign(path, path);
    const std::string_view stem = stemOf(path);
    if (stem.empty()) return; // names nothing a clip could start with
    const auto [it, fresh] = stems.try_emplace(stem, Stem{path, static_cast<uint32_t>(stems.size())});
    if (!fresh) {
        it->second.path = path;
        return;
    }
    const auto at = std::lower_bound(stemLengths.begin(), stemLengths.end(), stem.size(),
                                     std::greater<size_t>());
    if (at == stemLengths.end() || *at != stem.size()) stemLengths.insert(at, stem.size());
    extensionsBuilt = false;
}

void MediaFileMap::buildExtensions() const {
    extensions.clear();
    for (const StemEntry& entry : stems) {
        const std::string_view stem = entry.first;
        for (size_t n = 0; n < stem.size(); ++n) {
            const auto [it, fresh] = extensions.try_emplace(stem.substr(0, n), &entry);
            if (fresh) continue;
            const StemEntry& held = *it->second;
            if (stem.size() < held.first.size() ||
                (stem.size() == held.first.size() && entry.second.listed < held.second.listed))
                it->second = &entry;
        }
    }
    extensionsBuilt = true;
}

// The stem step: the exact stem, else the longest stem the name starts with, else the
// shortest stem that starts with the name.
std::optional<std::string_view> MediaFileMap::byStem(std::string_view name) const {
    if (auto it = stems.find(name); it != stems.end()) return it->second.path;
    // Only the lengths some stem has can match, longest first.
    for (auto n = std::upper_bound(stemLengths.begin(), stemLengths.end(), name.size(),
                                   std::greater<size_t>());
         n != stemLengths.end(); ++n)
        if (auto it = stems.find(name.substr(0, *n)); it != stems.end()) return it->second.path;
    if (stems.empty()) return std::nullopt;
    if (!extensionsBuilt) {
        try {
            buildExtensions();
        } catch (...) {
            extensions.clear(); // half an index would answer wrongly; try again next time
            throw;
        }
    }
    if (auto it = extensions.find(name); it != extensions.end()) return it->second->second.path;
    return std::nullopt;
}

std::optional<std::string_view> MediaFileMap::lookup(std::string_view name) const {
    if (auto it = paths.find(name); it != paths.end()) return it->second;
    if (name.size() >= 2 && (name.ends_with(".L") || name.ends_with(".R"))) {
        if (auto it = paths.find(name.substr(0, name.size() - 2)); it != paths.end())
            return it->second;
    }
    return byStem(name);
}

} // namespace modules::protools::import_
