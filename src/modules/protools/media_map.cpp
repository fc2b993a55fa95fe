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

// FNV-1a runs byte by byte, so one pass over a name gives the hash of each of its starts;
// the final mix spreads the bits for the table's mask.
constexpr uint64_t kFnvBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t step(uint64_t h, char c) {
    return (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
}

uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

uint64_t hashOf(std::string_view text) {
    uint64_t h = kFnvBasis;
    for (const char c : text)
        h = step(h, c);
    return mix(h);
}

// The hashes of every start of one text, from one pass (past kKept bytes, one pass each).
class PrefixHashes {
  public:
    explicit PrefixHashes(std::string_view text) : text(text) {
        uint64_t h = run[0] = kFnvBasis;
        const size_t n = std::min(text.size(), kKept);
        for (size_t i = 0; i < n; ++i)
            run[i + 1] = h = step(h, text[i]);
    }
    // The hash of the first n bytes.
    uint64_t operator()(size_t n) const {
        return n <= kKept ? mix(run[n]) : hashOf(text.substr(0, n));
    }

  private:
    static constexpr size_t kKept = 256;
    std::string_view text;
    uint64_t run[kKept + 1];
};

} // namespace

std::string_view baseName(std::string_view path) {
    size_t cut = path.rfind('/');
    if (cut == std::string_view::npos) cut = path.rfind('\\');
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

namespace {

constexpr uint32_t kEmpty = UINT32_MAX;

// Grows an open-addressing table so that it is at most half full with count entries.
template <class S> void fit(std::pmr::vector<S>& table, size_t count) {
    size_t size = table.empty() ? 16 : table.size();
    while (size / 2 < count)
        size *= 2;
    if (size == table.size()) return;
    S blank{};
    blank.entry = kEmpty;
    std::pmr::vector<S> grown(size, blank, table.get_allocator());
    for (const S& s : table) {
        if (s.entry == kEmpty) continue;
        size_t i = s.hash & (size - 1);
        while (grown[i].entry != kEmpty)
            i = (i + 1) & (size - 1);
        grown[i] = s;
    }
    table.swap(grown);
}

} // namespace

uint32_t MediaFileMap::find(std::string_view text, uint64_t hash) const {
    if (slots.empty()) return kNone;
    const size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots[i];
        if (s.entry == kNone) return kNone;
        if (s.hash == hash && names[s.entry].text == text) return s.entry;
    }
}

uint32_t MediaFileMap::findOrAdd(std::string_view text, uint64_t hash) {
    fit(slots, names.size() + 1);
    const size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& s = slots[i];
        if (s.entry == kNone) {
            names.push_back(Name{.text = text, .keyPath = {}, .stemPath = {}});
            s = {hash, static_cast<uint32_t>(names.size() - 1)};
            return s.entry;
        }
        if (s.hash == hash && names[s.entry].text == text) return s.entry;
    }
}

const MediaFileMap::Extension* MediaFileMap::findExtension(std::string_view text,
                                                           uint64_t hash) const {
    if (extensions.empty()) return nullptr;
    const size_t mask = extensions.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Extension& e = extensions[i];
        if (e.entry == kNone) return nullptr;
        if (e.hash == hash && e.length == text.size() && names[e.entry].text.starts_with(text))
            return &e;
    }
}

void MediaFileMap::putFile(std::string_view rawPath) {
    std::pmr::memory_resource* arena = names.get_allocator().resource();
    const std::string_view path = kit::arenaCopy(*arena, rawPath);
    for (const std::string_view key : {baseName(path), path}) {
        Name& n = names[findOrAdd(key, hashOf(key))];
        if (!n.key) ++keys;
        n.key = true;
        n.keyPath = path; // the file listed last wins
    }
    const std::string_view stem = stemOf(path);
    if (stem.empty()) return; // names nothing a clip could start with
    const uint32_t at = findOrAdd(stem, hashOf(stem));
    Name& n = names[at];
    const bool fresh = n.stemPath.empty();
    n.stemPath = path;
    if (!fresh) return;
    n.stemListed = stems++;
    const auto len = std::lower_bound(stemLengths.begin(), stemLengths.end(), stem.size(),
                                      std::greater<size_t>());
    if (len == stemLengths.end() || *len != stem.size()) stemLengths.insert(len, stem.size());
    if (extended) addExtensions(at);
}

void MediaFileMap::addExtensions(uint32_t stem) const {
    const std::string_view text = names[stem].text;
    const uint32_t listed = names[stem].stemListed;
    const PrefixHashes hash(text);
    // Longest start first: once one holds a better stem, every shorter one does too.
    for (size_t n = text.size(); n-- > 0;) {
        fit(extensions, extensionCount + 1);
        const uint64_t h = hash(n);
        const size_t mask = extensions.size() - 1;
        size_t i = h & mask;
        for (;; i = (i + 1) & mask) {
            const Extension& e = extensions[i];
            if (e.entry == kNone || (e.hash == h && e.length == n &&
                                     names[e.entry].text.starts_with(text.substr(0, n))))
                break;
        }
        Extension& e = extensions[i];
        if (e.entry == kNone) {
            e = {h, static_cast<uint32_t>(n), stem};
            ++extensionCount;
            continue;
        }
        const Name& best = names[e.entry];
        if (e.entry != stem && (best.text.size() < text.size() ||
                                (best.text.size() == text.size() && best.stemListed < listed)))
            return;
        e.entry = stem;
    }
}

void MediaFileMap::buildExtensions() const {
    std::pmr::vector<uint32_t> all(stems, kNone, names.get_allocator());
    for (uint32_t i = 0; i < names.size(); ++i)
        if (!names[i].stemPath.empty()) all[names[i].stemListed] = i; // the first listed win ties
    // A run cut short by memory can simply be made again: a stem only ever improves what a
    // start holds, and passes over the starts it already holds.
    for (const uint32_t stem : all)
        addExtensions(stem);
    extended = true;
}

std::optional<std::string_view> MediaFileMap::lookup(std::string_view name) const {
    const PrefixHashes hash(name);
    const uint32_t exact = find(name, hash(name.size()));
    if (exact != kNone && names[exact].key) return names[exact].keyPath;
    if (name.size() >= 2 && (name.ends_with(".L") || name.ends_with(".R"))) {
        const uint32_t n = find(name.substr(0, name.size() - 2), hash(name.size() - 2));
        if (n != kNone && names[n].key) return names[n].keyPath;
    }
    // The stem step: the exact stem, else the longest stem the name starts with, else the
    // shortest stem that starts with the name.
    if (exact != kNone && !names[exact].stemPath.empty()) return names[exact].stemPath;
    // Only the lengths some stem has can match, longest first.
    for (auto n = std::upper_bound(stemLengths.begin(), stemLengths.end(), name.size(),
                                   std::greater<size_t>());
         n != stemLengths.end(); ++n) {
        const uint32_t prefix = find(name.substr(0, *n), hash(*n));
        if (prefix != kNone && !names[prefix].stemPath.empty()) return names[prefix].stemPath;
    }
    if (stems == 0) return std::nullopt;
    if (!extended) buildExtensions();
    if (const Extension* e = findExtension(name, hash(name.size())))
        return names[e->entry].stemPath;
    return std::nullopt;
}

} // namespace modules::protools::import_
