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
    explicit MediaFileMap(std::pmr::memory_resource* arena) : names(arena), stemLengths(arena) {}
    // Entries point at each other: a move keeps them where they are, a copy would not.
    MediaFileMap(MediaFileMap&&) = default;
    MediaFileMap(const MediaFileMap&) = delete;
    MediaFileMap& operator=(const MediaFileMap&) = delete;

    // The number of keys (two per file, fewer when names repeat).
    size_t size() const { return keys; }
    // Copies path into the arena and puts its base name and itself as keys.
    // Throws std::bad_alloc when the arena runs out.
    void putFile(std::string_view path);
    // May throw std::bad_alloc the first time a clip misses all but the last step (the index
    // of stems longer than a name is built on demand).
    std::optional<std::string_view> lookup(std::string_view clipName) const;

  private:
    // Everything a clip name can be: a key, a file stem, the start of longer stems. One table
    // for all, so a name takes one hash lookup whichever of these it is.
    struct Name;
    using Entry = std::pair<const std::string_view, Name>;
    struct Name {
        bool key = false;
        std::string_view keyPath;  // as a key: its file
        std::string_view stemPath; // as a stem: the file listed last with it (empty: no stem)
        uint32_t stemListed = 0;   // when the stem was first listed: breaks ties between stems
        // The shortest longer stem that starts with this text (first listed among equals).
        const Entry* extension = nullptr;
    };
    const Name* find(std::string_view text) const;
    void addExtensions(const Entry& stem) const;
    void buildExtensions() const;

    // Extensions are only needed by clips that miss every other step, so they wait for one.
    mutable std::pmr::unordered_map<std::string_view, Name> names;
    std::pmr::vector<size_t> stemLengths; // the distinct stem lengths, longest first
    size_t keys = 0;
    uint32_t stems = 0;
    mutable bool extended = false;
};

std::string_view baseName(std::string_view path);

} // namespace modules::protools::import_
