// Audio files of the Pro Tools session by name: each file is found under its base name and
// its full path; clips find theirs by name, by name without ".L"/".R", or by file stem.
#pragma once
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace modules::protools::import_ {

class MediaFileMap {
  public:
    explicit MediaFileMap(std::pmr::memory_resource* arena)
        : paths(arena), stems(arena), stemLengths(arena), extensions(arena) {}

    // The number of keys (two per file, fewer when names repeat).
    size_t size() const { return paths.size(); }
    // Copies path into the arena and puts its base name and itself as keys.
    // Throws std::bad_alloc when the arena runs out.
    void putFile(std::string_view path);
    // May throw std::bad_alloc the first time a clip needs a file whose stem is longer than
    // its name (that index is built on demand).
    std::optional<std::string_view> lookup(std::string_view clipName) const;

  private:
    struct Stem {
        std::string_view path; // the file listed last with this stem, as for keys
        uint32_t listed;       // when the stem was first listed: breaks ties between stems
    };
    std::optional<std::string_view> byStem(std::string_view name) const;
    void buildExtensions() const;

    std::pmr::unordered_map<std::string_view, std::string_view> paths; // key -> path
    std::pmr::unordered_map<std::string_view, Stem> stems;
    std::pmr::vector<size_t> stemLengths; // the distinct stem lengths, longest first
    // Every proper prefix of a stem -> the shortest stem that starts with it (first listed
    // among equals). Only clips that miss every other step need it, so it waits for them.
    using StemEntry = std::pair<const std::string_view, Stem>;
    mutable std::pmr::unordered_map<std::string_view, const StemEntry*> extensions;
    mutable bool extensionsBuilt = false;
};

std::string_view baseName(std::string_view path);

} // namespace modules::protools::import_
