// Audio files of the Pro Tools session by name: each file is found under its base name and
// its full path; clips find theirs by name, by name without ".L"/".R", or by file stem.
#pragma once
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <vector>

namespace modules::protools::import_ {

class MediaFileMap {
  public:
    explicit MediaFileMap(std::pmr::memory_resource* arena)
        : names(arena), slots(arena), stemLengths(arena), extensions(arena) {}

    // The number of keys (two per file, fewer when names repeat).
    size_t size() const {
        return keys;
    }
    // Copies path into the arena and puts its base name and itself as keys.
    // Throws std::bad_alloc when the arena runs out.
    void putFile(std::string_view path);
    // May throw std::bad_alloc the first time a clip misses all but the last step (the index
    // of stems longer than a name is built on demand).
    std::optional<std::string_view> lookup(std::string_view clipName) const;

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    // Keys and file stems in one table, so a name takes one hash lookup whichever it is.
    struct Name {
        std::string_view text;
        std::string_view keyPath;  // as a key: its file
        std::string_view stemPath; // as a stem: the file listed last with it (empty: no stem)
        uint32_t stemListed = 0;   // when the stem was first listed: breaks ties between stems
        bool key = false;
    };
    struct Slot {
        uint64_t hash;
        uint32_t entry; // the name; kNone: empty
    };
    // Every proper start of a stem, held as its length and the shortest longer stem that
    // begins with it (first listed among equals); its text is that stem's first bytes.
    struct Extension {
        uint64_t hash;
        uint32_t length;
        uint32_t entry; // the stem's name; kNone: empty
    };
    uint32_t find(std::string_view text, uint64_t hash) const;
    uint32_t findOrAdd(std::string_view text, uint64_t hash);
    const Extension* findExtension(std::string_view text, uint64_t hash) const;
    void addExtensions(uint32_t stem) const;
    void buildExtensions() const;

    // Open addressing; both tables are powers of two, at most half full.
    std::pmr::vector<Name> names;
    std::pmr::vector<Slot> slots;
    std::pmr::vector<size_t> stemLengths; // the distinct stem lengths, longest first
    size_t keys = 0;
    uint32_t stems = 0;
    // Only clips that miss every other step need the extensions, so they wait for one.
    mutable std::pmr::vector<Extension> extensions;
    mutable size_t extensionCount = 0;
    mutable bool extended = false;
};

std::string_view baseName(std::string_view path);

} // namespace modules::protools::import_
