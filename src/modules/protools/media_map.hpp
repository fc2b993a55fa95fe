// Audio files of the Pro Tools session by name: each file is found under its base name and
// its full path; clips find theirs by name, by name without ".L"/".R", or by file stem.
#pragma once
#include <memory_resource>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace modules::protools::import_ {

struct MediaFileMap {
    explicit MediaFileMap(std::pmr::memory_resource* arena) : index(arena), entries(arena) {}
    // key -> position in entries; entries keep the order keys were first put, so the stem
    // walk never depends on hash order
    std::pmr::unordered_map<std::string_view, size_t> index;
    struct Entry {
        std::string_view key;
        std::string_view path;
    };
    std::pmr::vector<Entry> entries;

    size_t size() const { return entries.size(); }
    // Copies path into the arena and puts its base name and itself as keys.
    void putFile(std::string_view path);
    std::optional<std::string_view> lookup(std::string_view clipName) const;
};

std::string_view baseName(std::string_view path);

} // namespace modules::protools::import_
