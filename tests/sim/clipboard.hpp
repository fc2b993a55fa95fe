// REAPER's clipboard as its cut of razor-edit contents leaves it for the paste: copies of the
// pieces of items that lay inside the areas, each with the track it came from and its place
// after the earliest start of everything that was taken (envelope areas included).
#pragma once
#include <memory>
#include <vector>

namespace sim {

struct Track;
struct Item;

struct Clipboard {
    struct Piece {
        Track* track;
        double offset;              // after the earliest start that was cut
        std::unique_ptr<Item> item; // a detached copy; its position is not used
    };
    std::vector<Piece> pieces;
    bool filled = false; // something was cut (possibly empty space)
};

} // namespace sim
