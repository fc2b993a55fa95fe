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
    std::pmr::memory_resource* arena = names.get_allocator().resource();
    const std::string_view path = kit::arenaCopy(*arena, rawPath);
    for (const std::string_view key : {baseName(path), path}) {
        Name& n = names[key];
        if (!n.key) ++keys;
        n.key = true;
        n.keyPath = path; // the file listed last wins
    }
    const std::string_view stem = stemOf(path);
    if (stem.empty()) return; // names nothing a clip could start with
    Entry& e = *names.try_emplace(stem).first;
    if (!e.second.stemPath.empty()) {
        e.second.stemPath = path;
        return;
    }
    e.second.stemPath = path;
    e.second.stemListed = stems++;
    const auto at = std::lower_bound(stemLengths.begin(), stemLengths.end(), stem.size(),
                                     std::greater<size_t>());
    if (at == stemLengths.end() || *at != stem.size()) stemLengths.insert(at, stem.size());
    if (extended) addExtensions(e);
}

const MediaFileMap::Name* MediaFileMap::find(std::string_view text) const {
    const auto it = names.find(text);
    return it == names.end() ? nullptr : &it->second;
}

void MediaFileMap::addExtensions(const Entry& stem) const {
    const std::string_view text = stem.first;
    // Longest prefix first: once a prefix holds a better stem, every shorter one does too.
    for (size_t n = text.size(); n-- > 0;) {
        const Entry*& best = names[text.substr(0, n)].extension;
        if (best && best != &stem &&
            (best->first.size() < text.size() ||
             (best->first.size() == text.size() && best->second.stemListed < stem.second.stemListed)))
            return;
        best = &stem;
    }
}

void MediaFileMap::buildExtensions() const {
    // Adding the prefixes may grow the table under a walk of it: take the stems first.
    std::pmr::vector<const Entry*> all(names.get_allocator().resource());
    all.reserve(stems);
    size_t prefixes = 0;
    for (const Entry& e : names)
        if (!e.second.stemPath.empty()) {
            all.push_back(&e);
            prefixes += e.first.size();
        }
    // In listing order the stems met first win their ties, so later ones stop sooner.
    std::sort(all.begin(), all.end(), [](const Entry* a, const Entry* b) {
        return a->second.stemListed < b->second.stemListed;
    });
    names.reserve(names.size() + prefixes);
    // A run cut short by memory can simply be made again: a stem only ever improves what a
    // prefix holds, and passes over the prefixes it already holds.
    for (const Entry* e : all) addExtensions(*e);
    extended = true;
}

std::optional<std::string_view> MediaFileMap::lookup(std::string_view name) const {
    const Name* exact = find(name);
    if (exact && exact->key) return exact->keyPath;
    if (name.size() >= 2 && (name.ends_with(".L") || name.ends_with(".R"))) {
        const Name* n = find(name.substr(0, name.size() - 2));
        if (n && n->key) return n->keyPath;
    }
    // The stem step: the exact stem, else the longest stem the name starts with, else the
    // shortest stem that starts with the name.
    if (exact && !exact->stemPath.empty()) return exact->stemPath;
    // Only the lengths some stem has can match, longest first.
    for (auto n = std::upper_bound(stemLengths.begin(), stemLengths.end(), name.size(),
                                   std::greater<size_t>());
         n != stemLengths.end(); ++n) {
        const Name* prefix = find(name.substr(0, *n));
        if (prefix && !prefix->stemPath.empty()) return prefix->stemPath;
    }
    if (stems == 0) return std::nullopt;
    if (!extended) {
        buildExtensions();
        exact = find(name);
    }
    if (exact && exact->extension) return exact->extension->second.stemPath;
    return std::nullopt;
}

} // namespace modules::protools::import_
