// The host's clipboard of items: what a copy command put there, for the paste commands.
// Host choices:
// - a copy keeps each item with the track it sat on, counted from the first track copied,
//   and its start from the start of what was copied;
// - a paste (42398) puts the items at the edit cursor, the first track copied landing on the
//   first selected track (the first track when none is selected) and the others on the
//   tracks after it; items for tracks beyond the last are dropped. The pasted items become
//   the item selection, and the edit cursor moves to the end of what was pasted.
#pragma once
#include <memory>
#include <vector>

namespace sim {

struct Item;
struct Project;
struct Track;

struct ClipItem {
    int track = 0;              // from the first track copied
    double offset = 0.0;        // from the start of what was copied
    std::shared_ptr<Item> item; // a detached copy: no handle, no track
};

struct Clipboard {
    std::vector<ClipItem> items;
    // Puts a detached copy of item (its takes with it) on the clipboard.
    void copy(const Item& item, int track, double offset);
};

// 42398: pastes the clipboard into p as described above; nothing when it is empty.
void pasteClipboard(Project& p);

// A copy of item (its takes with it, not its selection) at the end of track's list, for
// the commands that duplicate items; a change of track's project.
Item& copyItemOnto(const Item& item, Track& track);

} // namespace sim
