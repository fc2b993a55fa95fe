// Host functions over items, their takes and the takes' sources: counts and selection,
// item and take parameters, adding, deleting and splitting, the item under a point.
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"

namespace sim {
namespace {

// Each row ties a host parameter name to a pointer to a double member of Item, so the getter and
// the setter share one table and a new row becomes readable and writable at once. Switches such as
// B_MUTE are held as doubles too, because the pointer type admits no other member type.
struct ItemField {
    const char* name;
    double Item::*field;
};
const ItemField kItemFields[] = {
    {"D_POSITION", &Item::position},
    {"D_LENGTH", &Item::length},
    {"D_VOL", &Item::vol},
    {"D_FADEINLEN", &Item::fadeIn},
    {"D_FADEOUTLEN", &Item::fadeOut},
    {"D_FADEINLEN_AUTO", &Item::fadeInAuto},
    {"D_FADEOUTLEN_AUTO", &Item::fadeOutAuto},
    {"D_FADEINDIR", &Item::fadeInDir},
    {"D_FADEOUTDIR", &Item::fadeOutDir},
    {"C_FADEINSHAPE", &Item::fadeInShape},
    {"C_FADEOUTSHAPE", &Item::fadeOutShape},
    {"B_MUTE", &Item::mute},
    {"C_LOCK", &Item::lock},
    {"B_LOOPSRC", &Item::loopSrc},
};

// The take counterpart of ItemField, kept apart because a pointer to a member of Take cannot be
// applied to an Item.
struct TakeField {
    const char* name;
    double Take::*field;
};
const TakeField kTakeFields[] = {
    {"I_CHANMODE", &Take::chanMode},
    {"D_PLAYRATE", &Take::playRate},
    {"D_PITCH", &Take::pitch},
    {"D_STARTOFFS", &Take::startOffs},
};

// ---- items

int CountMediaItems(ReaProject* p) {
    SIM_ENTER(pr, proj, p, 0);
    size_t n = 0;
    for (const auto& t : pr->tracks)
        n += t->items.size();
    return static_cast<int>(n);
}

// Indexes run through the whole project, track by track in track order, so a later item on the
// first track comes before an earlier one on the second.
MediaItem* GetMediaItem(ReaProject* p, int itemidx) {
    SIM_ENTER(pr, proj, p, nullptr, itemidx);
    if (itemidx < 0) return nullptr;
    for (const auto& t : pr->tracks) {
        if (itemidx < static_cast<int>(t->items.size())) return t->items[itemidx]->handle();
        // Makes the index relative to the next track; it cannot go negative, since the check above
        // has just failed. With tracks of 2 and 3 items, index 3 becomes 1 here and picks the
        // second item of the second track.
        itemidx -= static_cast<int>(t->items.size());
    }
    return nullptr;
}

// Walks tracks and items in the same order as GetSelectedMediaItem, so a result of 3 means that
// selitem 0 to 2 will find an item.
int CountSelectedMediaItems(ReaProject* p) {
    SIM_ENTER(pr, proj, p, 0);
    int n = 0;
    for (const auto& t : pr->tracks)
        for (const auto& it : t->items)
            n += it->selected;
    return n;
}

MediaItem* GetSelectedMediaItem(ReaProject* p, int selitem) {
    SIM_ENTER(pr, proj, p, nullptr, selitem);
    if (selitem < 0) return nullptr;
    // The countdown happens only at selected items, because && skips the decrement for the others.
    // With selitem 1 the first selected item lowers it to 0 and the second one is returned.
    for (const auto& t : pr->tracks)
        for (const auto& it : t->items)
            if (it->selected && selitem-- == 0) return it->handle();
    return nullptr;
}

int CountTrackMediaItems(MediaTrack* track) {
    SIM_ENTER(t, trk, track, 0);
    return static_cast<int>(t->items.size());
}

MediaItem* GetTrackMediaItem(MediaTrack* tr, int itemidx) {
    SIM_ENTER(t, trk, tr, nullptr, itemidx);
    if (itemidx < 0 || itemidx >= static_cast<int>(t->items.size())) return nullptr;
    return t->items[itemidx]->handle();
}

MediaTrack* GetMediaItem_Track(MediaItem* item) {
    SIM_ENTER(it, itm, item, nullptr);
    return it->track->handle();
}

bool IsMediaItemSelected(MediaItem* item) {
    SIM_ENTER(it, itm, item, false);
    return it->selected;
}

void SetMediaItemSelected(MediaItem* item, bool selected) {
    SIM_ENTER(it, itm, item, , selected);
    it->track->project->select(it->selected, selected);
}

double GetMediaItemInfo_Value(MediaItem* item, const char* parmname) {
    SIM_ENTER(it, itm, item, 0.0, parmname);
    const ItemField* f = findParam(kItemFields, parmname, __func__);
    // A name without a row in the table reads as 0.0, which a caller cannot tell from a field that
    // holds zero.
    return f ? it->*(f->field) : 0.0;
}

bool SetMediaItemInfo_Value(MediaItem* item, const char* parmname, double newvalue) {
    SIM_ENTER(it, itm, item, false, parmname, newvalue);
    const ItemField* f = findParam(kItemFields, parmname, __func__);
    if (!f) return false;
    // storedValue gets the parameter name as well as the number, so what is written can depend on
    // the field.
    it->track->project->store(it->*(f->field), storedValue(f->name, newvalue));
    // Comparing member pointers singles out the D_POSITION row. The flag is raised even when the
    // new position equals the old one.
    if (f->field == &Item::position) it->track->project->itemsMoved = true;
    return true;
}

bool SetMediaItemPosition(MediaItem* item, double position, bool refreshUI) {
    SIM_ENTER(it, itm, item, false, position, refreshUI);
    // The position goes to the store as given, without the storedValue step that
    // SetMediaItemInfo_Value applies.
    it->track->project->store(it->position, position);
    it->track->project->itemsMoved = true;
    return true;
}

bool SetMediaItemLength(MediaItem* item, double length, bool refreshUI) {
    SIM_ENTER(it, itm, item, false, length, refreshUI);
    it->track->project->store(it->length, length);
    return true;
}

MediaItem* AddMediaItemToTrack(MediaTrack* tr) {
    SIM_ENTER(t, trk, tr, nullptr);
    // The item starts at position 0 with length 0; the caller sets both afterwards.
    Item& it = t->addItem(0.0, 0.0);
    t->project->changed();
    return it.handle();
}

bool DeleteTrackMediaItem(MediaTrack* tr, MediaItem* item) {
    SIM_ENTER(t, trk, tr, false, item);
    Item* it = itm(item, __func__);
    // The item must lie on the track passed in; with any other track nothing is deleted and the
    // answer is false.
    if (!it || it->track != t) return false;
    M().kill(it);
    return true;
}

MediaItem* SplitMediaItem(MediaItem* item, double position) {
    SIM_ENTER(it, itm, item, nullptr, position);
    Item* right = splitItem(*it, position);
    return right ? right->handle() : nullptr;
}

MediaItem* GetItemFromPoint(int x, int y, bool allow_locked, MediaItem_Take** takeOut) {
    LOG("GetItemFromPoint", x, y, allow_locked, takeOut);
    Item* it = M().itemAt(x, y);
    // A locked item counts as a miss. No second lookup follows, so an item underneath it is not
    // reported either.
    if (it && !allow_locked && it->locked()) it = nullptr;
    // The caller may pass null when it does not want the take. Otherwise the pointer is written on
    // a miss too, as null, so no earlier value stays in it.
    if (takeOut) {
        Take* t = it ? it->active() : nullptr;
        *takeOut = t ? t->handle() : nullptr;
    }
    return it ? it->handle() : nullptr;
}

// ---- takes and sources

MediaItem_Take* GetActiveTake(MediaItem* item) {
    SIM_ENTER(it, itm, item, nullptr);
    Take* t = it->active();
    return t ? t->handle() : nullptr;
}

MediaItem_Take* GetTake(MediaItem* item, int takeidx) {
    SIM_ENTER(it, itm, item, nullptr, takeidx);
    // Checked before indexing, so an item without takes answers null for every index.
    if (takeidx < 0 || takeidx >= static_cast<int>(it->takes.size())) return nullptr;
    return it->takes[takeidx]->handle();
}

MediaItem_Take* AddTakeToMediaItem(MediaItem* item) {
    SIM_ENTER(it, itm, item, nullptr);
    Take& t = it->addTake();
    it->track->project->changed();
    return t.handle();
}

double GetMediaItemTakeInfo_Value(MediaItem_Take* take, const char* parmname) {
    SIM_ENTER(t, tk, take, 0.0, parmname);
    const TakeField* f = findParam(kTakeFields, parmname, __func__);
    return f ? t->*(f->field) : 0.0;
}

bool SetMediaItemTakeInfo_Value(MediaItem_Take* take, const char* parmname, double newvalue) {
    SIM_ENTER(t, tk, take, false, parmname, newvalue);
    const TakeField* f = findParam(kTakeFields, parmname, __func__);
    if (!f) return false;
    // The project is reached through the take's item and track, so the take must belong to an item
    // that is on a track.
    t->item->track->project->store(t->*(f->field), storedValue(f->name, newvalue));
    return true;
}

PCM_source* GetMediaItemTake_Source(MediaItem_Take* take) {
    SIM_ENTER(t, tk, take, nullptr);
    // A take can exist without a source, and then the answer is null.
    return t->source ? t->source->handle() : nullptr;
}

int GetMediaSourceNumChannels(PCM_source* source) {
    SIM_ENTER(s, src, source, 0);
    return s->channels;
}

} // namespace

// The functions above have internal linkage, so a new one needs its own line here to reach the
// host.
void registerItems(Host& h) {
    SIM_REGISTER(h, CountMediaItems);
    SIM_REGISTER(h, GetMediaItem);
    SIM_REGISTER(h, CountSelectedMediaItems);
    SIM_REGISTER(h, GetSelectedMediaItem);
    SIM_REGISTER(h, CountTrackMediaItems);
    SIM_REGISTER(h, GetTrackMediaItem);
    SIM_REGISTER(h, GetMediaItem_Track);
    SIM_REGISTER(h, IsMediaItemSelected);
    SIM_REGISTER(h, SetMediaItemSelected);
    SIM_REGISTER(h, GetMediaItemInfo_Value);
    SIM_REGISTER(h, SetMediaItemInfo_Value);
    SIM_REGISTER(h, SetMediaItemPosition);
    SIM_REGISTER(h, SetMediaItemLength);
    SIM_REGISTER(h, AddMediaItemToTrack);
    SIM_REGISTER(h, DeleteTrackMediaItem);
    SIM_REGISTER(h, SplitMediaItem);
    SIM_REGISTER(h, GetItemFromPoint);
    SIM_REGISTER(h, GetActiveTake);
    SIM_REGISTER(h, GetTake);
    SIM_REGISTER(h, AddTakeToMediaItem);
    SIM_REGISTER(h, GetMediaItemTakeInfo_Value);
    SIM_REGISTER(h, SetMediaItemTakeInfo_Value);
    SIM_REGISTER(h, GetMediaItemTake_Source);
    SIM_REGISTER(h, GetMediaSourceNumChannels);

    // Before and after every action and tick: a track's items are in position order.
    const auto sort = [](Host& host) {
        for (auto& p : host.model->projects)
            p->sortItems();
    };
    // The lambda captures nothing and gets its host as an argument, so the same one can go into
    // both lists. An index from GetTrackMediaItem may name another item once this sort has run
    // after a position change.
    h.preparations.push_back(sort);
    h.balanceChecks.push_back(sort);
}

} // namespace sim
