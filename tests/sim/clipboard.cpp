/*
 * Moves items by value: copying makes detached items that later edits to the project cannot reach,
 * and pasting builds fresh project items from them, so one copy can be pasted repeatedly. Both
 * ways share the same two helpers, one for plain fields and one for takes. The field helper also
 * brings the source's position and selection, which the callers that place an item in a project
 * then correct.
 */
#include "clipboard.hpp"

#include "host.hpp"
#include "project.hpp"

#include <algorithm>

namespace sim {
namespace {

// Everything of an item but its track and takes.
void copyFields(const Item& from, Item& to) {
    // Fields are listed by hand: one missing here is not carried over to copies.
    to.label = from.label;
    to.position = from.position;
    to.length = from.length;
    to.vol = from.vol;
    to.fadeIn = from.fadeIn;
    to.fadeOut = from.fadeOut;
    to.fadeInAuto = from.fadeInAuto;
    to.fadeOutAuto = from.fadeOutAuto;
    to.fadeInDir = from.fadeInDir;
    to.fadeOutDir = from.fadeOutDir;
    to.fadeInShape = from.fadeInShape;
    to.fadeOutShape = from.fadeOutShape;
    to.mute = from.mute;
    to.lock = from.lock;
    to.loopSrc = from.loopSrc;
    to.snapOffset = from.snapOffset;
    to.selected = from.selected;
    to.activeTake = from.activeTake;
}

// Copies of from's takes into to; each new take is registered with model when given.
void copyTakes(const Item& from, Item& to, Model* model) {
    for (const auto& t : from.takes) {
        auto nt = std::make_unique<Take>(*t);
        // The copied take still points at the source item until this line.
        nt->item = &to;
        if (model) model->add(nt.get(), Kind::Take);
        to.takes.push_back(std::move(nt));
    }
}

} // namespace

void Clipboard::copy(const Item& item, int track, double offset) {
    auto c = std::make_shared<Item>();
    copyFields(item, *c);
    copyTakes(item, *c, nullptr);
    items.push_back({track, offset, std::move(c)});
}

Item& copyItemOnto(const Item& item, Track& track) {
    Item& c = track.addItem(item.position, item.length);
    copyFields(item, c);
    c.selected = false;
    copyTakes(item, c, track.project->host->model.get());
    track.project->changed();
    return c;
}

void pasteClipboard(Project& p) {
    Model& m = *p.host->model;
    const Clipboard& clip = m.clipboard;
    if (clip.items.empty()) return;
    int first = 0;
    for (size_t i = 0; i < p.tracks.size(); ++i)
        if (p.tracks[i]->selected) {
            first = static_cast<int>(i);
            break;
        }
    for (Item* it : p.allItems())
        p.select(it->selected, false);
    // Taken once, so all offsets count from the same point: with the cursor at 10, items of length
    // 2 at offsets 0 and 4 land at 10 and 14, and the cursor ends at 16.
    const double at = p.cursor;
    double end = at;
    for (const ClipItem& c : clip.items) {
        Track* t = p.track(first + c.track);
        // A dropped item does not extend the end either.
        if (!t) continue;
        Item& pasted = t->addItem(at + c.offset, c.item->length);
        copyFields(*c.item, pasted);
        // The field copy has just put back the position from copy time.
        pasted.position = at + c.offset;
        pasted.selected = false;
        copyTakes(*c.item, pasted, &m);
        p.select(pasted.selected, true);
        p.changed();
        end = std::max(end, pasted.end());
    }
    p.sortItems();
    p.moveCursor(end);
}

} // namespace sim
