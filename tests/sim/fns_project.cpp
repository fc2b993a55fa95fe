// Host functions over the project model: tracks, items, takes, sources, razor edits, cursor,
// time selection, transport, undo and the change count, mouse, config variables, input box.
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sim {
namespace {

// The host is looked up on each call and not cached, so these functions follow whichever host is
// current.
Host& H() { return Host::current(); }
Model& M() { return *H().model; }

#define LOG(...) SIM_LOG(H(), __VA_ARGS__)

// A null name is spelled out as "(null)", since a std::string cannot be built from a null pointer.
void unknownName(const char* fn, const char* name) {
    H().fail(std::string(fn) + ": unknown parameter name \"" + (name ? name : "(null)") + "\"");
}

// Stores v in a field; a change raises the project's count.
void store(Project& p, double& field, double v) {
    // NaN never equals itself, so the second test treats NaN written over NaN as no change.
    // Without it, each such write would raise the count again.
    if (field == v || (field != field && v != v)) return;
    field = v;
    p.changed();
}

// ---- parameter tables (REAPER's names; anything else fails the test)

struct Field {
    const char* name;
    // A pointer to member, not to a value, so one constant table serves all items.
    double Item::*item;
};
// Getter and setter both search this table, so a row added here makes a name readable and writable
// at once. Flags and shapes are doubles too, which lets store() handle each row alike.
const Field kItemFields[] = {
    {"D_POSITION", &Item::position},     {"D_LENGTH", &Item::length},
    {"D_VOL", &Item::vol},               {"D_FADEINLEN", &Item::fadeIn},
    {"D_FADEOUTLEN", &Item::fadeOut},    {"D_FADEINLEN_AUTO", &Item::fadeInAuto},
    {"D_FADEOUTLEN_AUTO", &Item::fadeOutAuto}, {"D_FADEINDIR", &Item::fadeInDir},
    {"D_FADEOUTDIR", &Item::fadeOutDir}, {"C_FADEINSHAPE", &Item::fadeInShape},
    {"C_FADEOUTSHAPE", &Item::fadeOutShape}, {"B_MUTE", &Item::mute},
    {"C_LOCK", &Item::lock},             {"B_LOOPSRC", &Item::loopSrc},
};
// The result points into the item itself: the getter reads through it and the setter writes
// through it. On null the test has already been failed here, so callers just return their neutral
// value.
double* itemField(Item& it, const char* name, const char* fn) {
    if (name)
        for (const Field& f : kItemFields)
            if (!std::strcmp(f.name, name)) return &(it.*f.item);
    unknownName(fn, name);
    return nullptr;
}

struct TrackField {
    const char* name;
    double Track::*field; // null: computed, read only
};
const TrackField kTrackFields[] = {
    {"I_FOLDERDEPTH", &Track::folderDepth},   {"B_MUTE", &Track::mute},
    {"I_HEIGHTOVERRIDE", &Track::heightOverride}, {"I_SOLO", &Track::solo},
    {"I_FOLDERCOMPACT", &Track::folderCompact}, {"B_SHOWINTCP", &Track::showInTcp},
    {"I_NCHAN", &Track::nchan},               {"I_CUSTOMCOLOR", &Track::customColor},
    {"IP_TRACKNUMBER", nullptr},              {"I_TCPH", nullptr},
};
// Returns the table row instead of a pointer to the value, because computed names have no field to
// point at. Callers must check the row's field for null before using it.
const TrackField* trackField(const char* name, const char* fn) {
    if (name)
        for (const TrackField& f : kTrackFields)
            if (!std::strcmp(f.name, name)) return &f;
    unknownName(fn, name);
    return nullptr;
}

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
// Works like itemField: a pointer into the take, or null once the unknown name has been reported.
double* takeField(Take& t, const char* name, const char* fn) {
    if (name)
        for (const TakeField& f : kTakeFields)
            if (!std::strcmp(f.name, name)) return &(t.*f.field);
    unknownName(fn, name);
    return nullptr;
}

// ---- tracks

int CountTracks(ReaProject* p) {
    LOG("CountTracks", p);
    Project* pr = proj(p, "CountTracks");
    return pr ? static_cast<int>(pr->tracks.size()) : 0;
}

MediaTrack* GetTrack(ReaProject* p, int trackidx) {
    LOG("GetTrack", p, trackidx);
    Project* pr = proj(p, "GetTrack");
    Track* t = pr ? pr->track(trackidx) : nullptr;
    return t ? t->handle() : nullptr;
}

int CountSelectedTracks(ReaProject* p) {
    LOG("CountSelectedTracks", p);
    Project* pr = proj(p, "CountSelectedTracks");
    if (!pr) return 0;
    int n = 0;
    // The flag adds 0 or 1, so the sum is the number of selected tracks.
    for (const auto& t : pr->tracks) n += t->selected;
    return n;
}

MediaTrack* GetSelectedTrack(ReaProject* p, int seltrackidx) {
    LOG("GetSelectedTrack", p, seltrackidx);
    Project* pr = proj(p, "GetSelectedTrack");
    // A negative index must be refused here, because the countdown below would only move further
    // from 0.
    if (!pr || seltrackidx < 0) return nullptr;
    // The index is decremented only at selected tracks, since && skips the right side for the
    // others. With tracks 0, 2 and 3 selected, index 1 passes track 0 and returns track 2.
    for (const auto& t : pr->tracks)
        if (t->selected && seltrackidx-- == 0) return t->handle();
    return nullptr;
}

bool IsTrackSelected(MediaTrack* track) {
    LOG("IsTrackSelected", track);
    Track* t = trk(track, "IsTrackSelected");
    return t && t->selected;
}

void SetTrackSelected(MediaTrack* track, bool selected) {
    LOG("SetTrackSelected", track, selected);
    Track* t = trk(track, "SetTrackSelected");
    // Selection goes through the project's select() and not through store(). The undo blocks and
    // the change count query call flushSelection() before they read the count.
    if (t) t->project->select(t->selected, selected);
}

void SetOnlyTrackSelected(MediaTrack* track) {
    LOG("SetOnlyTrackSelected", track);
    Track* only = trk(track, "SetOnlyTrackSelected");
    if (!only) return;
    // Walks the tracks of the given track's own project, which need not be the current one.
    // Selections in other projects stay as they are.
    for (auto& t : only->project->tracks) only->project->select(t->selected, t.get() == only);
}

int GetTrackDepth(MediaTrack* track) {
    LOG("GetTrackDepth", track);
    Track* t = trk(track, "GetTrackDepth");
    return t ? t->project->depthOf(t) : 0;
}

MediaTrack* GetParentTrack(MediaTrack* track) {
    LOG("GetParentTrack", track);
    Track* t = trk(track, "GetParentTrack");
    Track* parent = t ? t->project->parentOf(t) : nullptr;
    return parent ? parent->handle() : nullptr;
}

double GetMediaTrackInfo_Value(MediaTrack* tr, const char* parmname) {
    LOG("GetMediaTrackInfo_Value", tr, parmname);
    Track* t = trk(tr, "GetMediaTrackInfo_Value");
    const TrackField* f = trackField(parmname, "GetMediaTrackInfo_Value");
    if (!t || !f) return 0.0;
    // Stored fields are answered here, so only the computed names go on below.
    if (f->field) return t->*(f->field);
    const Project& p = *t->project;
    // Track numbers count from 1, so the track at index 0 answers 1, and the master answers -1.
    if (!std::strcmp(f->name, "IP_TRACKNUMBER"))
        return t == p.master.get() ? -1.0 : p.indexOf(t) + 1.0;
    // A height override above 0 wins, otherwise the project's default applies. This line answers
    // whatever computed name is left, so a new computed row in the table needs its own branch
    // above it.
    return t->heightOverride > 0 ? t->heightOverride : p.defaultTrackHeight; // I_TCPH
}

bool SetMediaTrackInfo_Value(MediaTrack* tr, const char* parmname, double newvalue) {
    LOG("SetMediaTrackInfo_Value", tr, parmname, newvalue);
    Track* t = trk(tr, "SetMediaTrackInfo_Value");
    const TrackField* f = trackField(parmname, "SetMediaTrackInfo_Value");
    if (!t || !f) return false;
    // A computed value has nothing to write to, so setting it fails the test instead of being
    // ignored.
    if (!f->field) {
        H().fail(std::string("SetMediaTrackInfo_Value: ") + f->name + " is read only");
        return false;
    }
    store(*t->project, t->*(f->field), newvalue);
    return true;
}

// "P_RAZOREDITS" is derived from the extended text: start, end and guid of each area.
std::string razorShort(const std::string& ext) {
    std::vector<std::string> tokens;
    std::string cur;
    // The added space closes the last token, which would otherwise be lost. Runs of separators
    // give no empty tokens, because only a non-empty cur is kept.
    for (char c : ext + " ") {
        if (c == ' ' || c == ',') {
            if (!cur.empty()) tokens.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    std::string out;
    // Each area takes five tokens, of which the first three are copied: "0 1 x 0 1,2 3 y 0 1"
    // becomes "0 1 x 2 3 y". Testing i + 2 against the size drops an incomplete tail and avoids an
    // unsigned underflow on empty text.
    for (size_t i = 0; i + 2 < tokens.size(); i += 5)
        out += (out.empty() ? "" : " ") + tokens[i] + " " + tokens[i + 1] + " " + tokens[i + 2];
    return out;
}

void* GetSetMediaTrackInfo(MediaTrack* tr, const char* parmname, void* setNewValue) {
    LOG("GetSetMediaTrackInfo", tr, parmname, setNewValue);
    Track* t = trk(tr, "GetSetMediaTrackInfo");
    if (!t) return nullptr;
    // The comparison is exact, and this is the one name served through the pointer form. Others,
    // such as a track's name, go through the string form below.
    if (!parmname || std::strcmp(parmname, "P_RAZOREDITS_EXT") != 0) {
        unknownName("GetSetMediaTrackInfo", parmname);
        return nullptr;
    }
    if (setNewValue) t->setRazor(static_cast<const char*>(setNewValue)); // copied first
    // The model decides whether a track without razor edits answers null or an empty string, so
    // callers can be run against both.
    if (t->razor->empty() && M().razorNullWhenEmpty) return nullptr;
    // This is the track's own buffer and not a copy, so the caller must not free it.
    return t->razor->data();
}

bool GetSetMediaTrackInfo_String(MediaTrack* tr, const char* parmname, char* str, bool set) {
    // On a get, str is an output buffer that may not be initialised yet, so its content is logged
    // only on a set.
    LOG("GetSetMediaTrackInfo_String", tr, parmname, set ? str : "(get)", set);
    Track* t = trk(tr, "GetSetMediaTrackInfo_String");
    if (!t) return false;
    if (!str) {
        H().fail("GetSetMediaTrackInfo_String with a null buffer");
        return false;
    }
    // A null name becomes empty, matches no branch and ends in the unknown name failure at the
    // bottom.
    const std::string name = parmname ? parmname : "";
    if (name == "P_RAZOREDITS_EXT") {
        if (set)
            t->setRazor(str);
        else
            std::memcpy(str, t->razor->c_str(), t->razor->size() + 1); // no size: all of it
        return true;
    }
    // The short form is derived, so it can only be read. A set falls through to the unknown name
    // failure.
    if (name == "P_RAZOREDITS" && !set) {
        const std::string s = razorShort(*t->razor);
        // The extra byte is the terminator. The caller's buffer must hold the whole text, since
        // the call carries no size to cut it to.
        std::memcpy(str, s.c_str(), s.size() + 1);
        return true;
    }
    if (name == "P_NAME") {
        if (set) {
            // The comparison has to come before the assignment, otherwise a new name would never
            // be seen as a change.
            if (t->name != str) t->project->changed();
            t->name = str;
        } else {
            std::memcpy(str, t->name.c_str(), t->name.size() + 1);
        }
        return true;
    }
    unknownName("GetSetMediaTrackInfo_String", parmname);
    return false;
}

void InsertTrackAtIndex(int idx, bool wantDefaults) {
    LOG("InsertTrackAtIndex", idx, wantDefaults);
    // The call carries no project handle, so it acts on the current project.
    Project& p = *M().current;
    // addTrack() appends, so the new track is taken off the end and put back at the wanted index.
    // Only the owning pointer moves; the track object keeps its address.
    p.addTrack();
    auto t = std::move(p.tracks.back());
    p.tracks.pop_back();
    // Clamped after the new track has been taken out, so the size is that of the old list. With 3
    // tracks, -1 gives 0 and 9 gives 3, which appends.
    const size_t at = std::clamp<long>(idx, 0, static_cast<long>(p.tracks.size()));
    p.tracks.insert(p.tracks.begin() + at, std::move(t));
    p.changed();
}

void DeleteTrack(MediaTrack* tr) {
    LOG("DeleteTrack", tr);
    Track* t = trk(tr, "DeleteTrack");
    if (!t) return;
    // The master is reached through a handle like any other track, so it has to be turned away
    // explicitly.
    if (t == t->project->master.get()) {
        H().fail("DeleteTrack of the master track");
        return;
    }
    M().kill(t);
}

// ---- items

int CountMediaItems(ReaProject* p) {
    LOG("CountMediaItems", p);
    Project* pr = proj(p, "CountMediaItems");
    if (!pr) return 0;
    size_t n = 0;
    for (const auto& t : pr->tracks) n += t->items.size();
    return static_cast<int>(n);
}

MediaItem* GetMediaItem(ReaProject* p, int itemidx) {
    LOG("GetMediaItem", p, itemidx);
    Project* pr = proj(p, "GetMediaItem");
    if (!pr || itemidx < 0) return nullptr;
    for (const auto& t : pr->tracks) {
        // Item indexes run through the project track by track. With 2 items on the first track and
        // 3 on the second, index 3 becomes 1 after the first track and gives the second track's
        // second item.
        if (itemidx < static_cast<int>(t->items.size())) return t->items[itemidx]->handle();
        itemidx -= static_cast<int>(t->items.size());
    }
    return nullptr;
}

int CountSelectedMediaItems(ReaProject* p) {
    LOG("CountSelectedMediaItems", p);
    Project* pr = proj(p, "CountSelectedMediaItems");
    if (!pr) return 0;
    int n = 0;
    for (const auto& t : pr->tracks)
        for (const auto& it : t->items) n += it->selected;
    return n;
}

MediaItem* GetSelectedMediaItem(ReaProject* p, int selitem) {
    LOG("GetSelectedMediaItem", p, selitem);
    Project* pr = proj(p, "GetSelectedMediaItem");
    if (!pr || selitem < 0) return nullptr;
    // Same order as GetMediaItem, with the countdown of GetSelectedTrack: only selected items use
    // up the index.
    for (const auto& t : pr->tracks)
        for (const auto& it : t->items)
            if (it->selected && selitem-- == 0) return it->handle();
    return nullptr;
}

int CountTrackMediaItems(MediaTrack* track) {
    LOG("CountTrackMediaItems", track);
    Track* t = trk(track, "CountTrackMediaItems");
    return t ? static_cast<int>(t->items.size()) : 0;
}

MediaItem* GetTrackMediaItem(MediaTrack* tr, int itemidx) {
    LOG("GetTrackMediaItem", tr, itemidx);
    Track* t = trk(tr, "GetTrackMediaItem");
    // An index out of range is an ordinary null answer and does not fail the test, so callers may
    // loop until null.
    if (!t || itemidx < 0 || itemidx >= static_cast<int>(t->items.size())) return nullptr;
    return t->items[itemidx]->handle();
}

MediaTrack* GetMediaItem_Track(MediaItem* item) {
    LOG("GetMediaItem_Track", item);
    Item* it = itm(item, "GetMediaItem_Track");
    return it ? it->track->handle() : nullptr;
}

bool IsMediaItemSelected(MediaItem* item) {
    LOG("IsMediaItemSelected", item);
    Item* it = itm(item, "IsMediaItemSelected");
    return it && it->selected;
}

void SetMediaItemSelected(MediaItem* item, bool selected) {
    LOG("SetMediaItemSelected", item, selected);
    Item* it = itm(item, "SetMediaItemSelected");
    if (it) it->track->project->select(it->selected, selected);
}

double GetMediaItemInfo_Value(MediaItem* item, const char* parmname) {
    LOG("GetMediaItemInfo_Value", item, parmname);
    Item* it = itm(item, "GetMediaItemInfo_Value");
    if (!it) return 0.0;
    const double* f = itemField(*it, parmname, "GetMediaItemInfo_Value");
    return f ? *f : 0.0;
}

bool SetMediaItemInfo_Value(MediaItem* item, const char* parmname, double newvalue) {
    LOG("SetMediaItemInfo_Value", item, parmname, newvalue);
    Item* it = itm(item, "SetMediaItemInfo_Value");
    if (!it) return false;
    double* f = itemField(*it, parmname, "SetMediaItemInfo_Value");
    if (!f) return false;
    store(*it->track->project, *f, newvalue);
    // Comparing addresses tells whether the name resolved to the position, without matching the
    // string again. The flag only records the move: the item is not sorted here and keeps its
    // index for now.
    if (f == &it->position) it->track->project->itemsMoved = true;
    return true;
}

bool SetMediaItemPosition(MediaItem* item, double position, bool refreshUI) {
    LOG("SetMediaItemPosition", item, position, refreshUI);
    Item* it = itm(item, "SetMediaItemPosition");
    if (!it) return false;
    store(*it->track->project, it->position, position);
    // Set even if the position equals the old one, whereas store() leaves the change count alone
    // in that case.
    it->track->project->itemsMoved = true;
    return true;
}

bool SetMediaItemLength(MediaItem* item, double length, bool refreshUI) {
    LOG("SetMediaItemLength", item, length, refreshUI);
    Item* it = itm(item, "SetMediaItemLength");
    if (!it) return false;
    store(*it->track->project, it->length, length);
    return true;
}

MediaItem* AddMediaItemToTrack(MediaTrack* tr) {
    LOG("AddMediaItemToTrack", tr);
    Track* t = trk(tr, "AddMediaItemToTrack");
    if (!t) return nullptr;
    Item& it = t->addItem(0.0, 0.0);
    // No field passes through store() here, so the change is reported directly.
    t->project->changed();
    return it.handle();
}

bool DeleteTrackMediaItem(MediaTrack* tr, MediaItem* item) {
    LOG("DeleteTrackMediaItem", tr, item);
    Track* t = trk(tr, "DeleteTrackMediaItem");
    Item* it = itm(item, "DeleteTrackMediaItem");
    // An item that lives on another track is refused with false, and nothing is deleted.
    if (!t || !it || it->track != t) return false;
    M().kill(it);
    return true;
}

MediaItem* SplitMediaItem(MediaItem* item, double position) {
    LOG("SplitMediaItem", item, position);
    Item* it = itm(item, "SplitMediaItem");
    // A null from splitItem is passed on as null, so callers must check the result before using it
    // as the right-hand part.
    Item* right = it ? splitItem(*it, position) : nullptr;
    return right ? right->handle() : nullptr;
}

MediaItem* GetItemFromPoint(int x, int y, bool allow_locked, MediaItem_Take** takeOut) {
    LOG("GetItemFromPoint", x, y, allow_locked, takeOut);
    Item* it = M().itemAt(x, y);
    // A locked item counts as no item at all: the take output becomes null too, and no other item
    // is looked for at that point.
    if (it && !allow_locked && it->lock != 0.0) it = nullptr;
    if (takeOut) {
        Take* t = it ? it->active() : nullptr;
        *takeOut = t ? t->handle() : nullptr;
    }
    return it ? it->handle() : nullptr;
}

// ---- takes and sources

MediaItem_Take* GetActiveTake(MediaItem* item) {
    LOG("GetActiveTake", item);
    Item* it = itm(item, "GetActiveTake");
    // An item may have no active take, so null is a normal answer here.
    Take* t = it ? it->active() : nullptr;
    return t ? t->handle() : nullptr;
}

MediaItem_Take* GetTake(MediaItem* item, int takeidx) {
    LOG("GetTake", item, takeidx);
    Item* it = itm(item, "GetTake");
    if (!it || takeidx < 0 || takeidx >= static_cast<int>(it->takes.size())) return nullptr;
    return it->takes[takeidx]->handle();
}

MediaItem_Take* AddTakeToMediaItem(MediaItem* item) {
    LOG("AddTakeToMediaItem", item);
    Item* it = itm(item, "AddTakeToMediaItem");
    if (!it) return nullptr;
    Take& t = it->addTake();
    it->track->project->changed();
    return t.handle();
}

double GetMediaItemTakeInfo_Value(MediaItem_Take* take, const char* parmname) {
    LOG("GetMediaItemTakeInfo_Value", take, parmname);
    Take* t = tk(take, "GetMediaItemTakeInfo_Value");
    if (!t) return 0.0;
    const double* f = takeField(*t, parmname, "GetMediaItemTakeInfo_Value");
    return f ? *f : 0.0;
}

bool SetMediaItemTakeInfo_Value(MediaItem_Take* take, const char* parmname, double newvalue) {
    LOG("SetMediaItemTakeInfo_Value", take, parmname, newvalue);
    Take* t = tk(take, "SetMediaItemTakeInfo_Value");
    if (!t) return false;
    double* f = takeField(*t, parmname, "SetMediaItemTakeInfo_Value");
    if (!f) return false;
    // A take does not know its project directly; it is reached through the item and its track.
    store(*t->item->track->project, *f, newvalue);
    return true;
}

PCM_source* GetMediaItemTake_Source(MediaItem_Take* take) {
    LOG("GetMediaItemTake_Source", take);
    Take* t = tk(take, "GetMediaItemTake_Source");
    // A take without a source gives null without failing the test.
    return t && t->source ? t->source->handle() : nullptr;
}

int GetMediaSourceNumChannels(PCM_source* source) {
    LOG("GetMediaSourceNumChannels", source);
    Source* s = src(source, "GetMediaSourceNumChannels");
    return s ? s->channels : 0;
}

// ---- cursor, time selection, transport

double GetCursorPosition() {
    LOG("GetCursorPosition");
    return M().current->cursor;
}

void SetEditCurPos(double time, bool moveview, bool seekplay) {
    LOG("SetEditCurPos", time, moveview, seekplay);
    Project& p = *M().current;
    // Only NaN differs from itself. It must be caught before the clamp, because std::max(0.0, NaN)
    // returns 0.0 and would quietly send the cursor to the start.
    if (!(time == time)) {
        H().fail("SetEditCurPos with NaN");
        return;
    }
    p.cursor = std::max(0.0, time); // REAPER keeps the cursor at 0 or after
    // Playback follows only if asked and if the transport is running, and it uses the clamped
    // cursor: a time of -2 seeks to 0. Cursor moves do not raise the change count.
    if (seekplay && p.playState) p.playPosition = p.cursor;
}

void GetSet_LoopTimeRange2(ReaProject* p, bool isSet, bool isLoop, double* startOut,
                           double* endOut, bool allowautoseek) {
    // The two pointers are inputs only on a set, so their values are read for the log only then.
    // They are tested here as well because the null check comes later.
    LOG("GetSet_LoopTimeRange2", p, isSet, isLoop, isSet && startOut ? *startOut : 0.0,
        isSet && endOut ? *endOut : 0.0, allowautoseek);
    Project* pr = proj(p, "GetSet_LoopTimeRange2");
    if (!pr || !startOut || !endOut) {
        if (pr) H().fail("GetSet_LoopTimeRange2 without a start or an end");
        return;
    }
    // A reference, so the assignments below write straight into the project's loop or time
    // selection.
    Range& r = isLoop ? pr->loop : pr->timeSelection;
    if (!isSet) {
        *startOut = r.start;
        *endOut = r.end;
        return;
    }
    double s = *startOut;
    double e = *endOut;
    // Has to come before the ordering and the clamps, whose comparisons give no useful result for
    // NaN.
    if (!std::isfinite(s) || !std::isfinite(e)) {
        H().fail("GetSet_LoopTimeRange2 set to a number that is not finite");
        return;
    }
    // Swapped first and clamped second: 5 and -1 become -1 and 5, then 0 and 5.
    if (s > e) std::swap(s, e);
    s = std::max(0.0, s);
    e = std::max(0.0, e);
    // Setting the range it already has is no change, and it does not seek either.
    if (r.start == s && r.end == e) return;
    r.start = s;
    r.end = e;
    pr->changed();
    // The seek goes to the start of the range after swapping and clamping, and only while the
    // transport is running.
    if (allowautoseek && pr->playState) pr->playPosition = s;
}

int GetPlayState() {
    LOG("GetPlayState");
    return M().current->playState;
}

double GetPlayPosition() {
    LOG("GetPlayPosition");
    const Project& p = *M().current;
    // While stopped, the edit cursor stands in for the play position.
    return p.playState ? p.playPosition : p.cursor;
}

// ---- undo and the change count

void Undo_BeginBlock() {
    LOG("Undo_BeginBlock");
    Host& h = H();
    Project& p = *M().current;
    // Only the outermost block starts a record. Selection changes still pending are flushed before
    // the count is noted, so they are not credited to this block. The depth is kept on the host
    // but the record on the current project, so the same project must be current at both ends.
    if (h.undoDepth++ == 0) {
        p.flushSelection();
        p.openInner.clear();
        p.openStartCount = p.changeCount;
    }
}

void Undo_EndBlock(const char* descchange, int extraflags) {
    LOG("Undo_EndBlock", descchange, extraflags);
    Host& h = H();
    Project& p = *M().current;
    // Checked before the decrement, so an unmatched end cannot take the depth below zero and upset
    // later blocks.
    if (h.undoDepth == 0) {
        h.fail("Undo_EndBlock without an open block");
        return;
    }
    const std::string name = descchange ? descchange : "";
    // An inner block leaves no undo point, only its name. Begin, Begin, End "a", End "b" gives one
    // entry "b" with "a" in its inner list.
    if (--h.undoDepth > 0) {
        p.openInner.push_back(name);
        return;
    }
    // Flushed before the difference is taken, so selection changes made inside the block count
    // towards it. A block opened at count 10 and closed at 13 records 3; changed() comes after
    // that, so the undo point itself is not included.
    p.flushSelection();
    p.undo.push_back({name, extraflags, false, p.openInner, p.changeCount - p.openStartCount});
    p.openInner.clear();
    p.changed();
}

void Undo_OnStateChange(const char* descchange) {
    LOG("Undo_OnStateChange", descchange);
    Project& p = *M().current;
    // Adds a point at once, whether or not a block is open. The true marks it apart from the block
    // entries, which store false, and it has no inner names and a count of 0.
    p.undo.push_back({descchange ? descchange : "", 0, true, {}, 0});
    p.changed();
}

int GetProjectStateChangeCount(ReaProject* p) {
    LOG("GetProjectStateChangeCount", p);
    Project* pr = proj(p, "GetProjectStateChangeCount");
    if (!pr) return 0;
    // Without the flush, the caller would get a count that leaves out the latest selection
    // changes.
    pr->flushSelection();
    return pr->changeCount;
}

// ---- mouse, configuration, input box

void GetMousePosition(int* xOut, int* yOut) {
    LOG("GetMousePosition", xOut, yOut);
    // Both outputs are required, and if either is null neither is written.
    if (!xOut || !yOut) {
        H().fail("GetMousePosition with a null output");
        return;
    }
    *xOut = M().mouse.x;
    *yOut = M().mouse.y;
}

void* get_config_var(const char* name, int* szOut) {
    LOG("get_config_var", name, szOut);
    // Names listed here may be asked for even if the model has no value for them; any other name
    // fails the test.
    static const char* const known[] = {"deffadelen", "defsplitxfadelen"};
    if (!name || std::none_of(std::begin(known), std::end(known),
                              [&](const char* k) { return !std::strcmp(k, name); })) {
        H().fail(std::string("get_config_var of an unknown name: ") + (name ? name : "(null)"));
        return nullptr;
    }
    auto it = M().configVars.find(name);
    // A known name without a value gives null and no failure, so a test can play a host that lacks
    // the setting. Callers need a fallback for it.
    if (it == M().configVars.end()) return nullptr;
    if (szOut) *szOut = sizeof(double);
    // Points at the model's stored value, so a write through it changes the setting for later
    // calls.
    return &it->second;
}

bool GetUserInputs(const char* title, int num_inputs, const char* captions_csv,
                   char* retvals_csv, int retvals_csv_sz) {
    LOG("GetUserInputs", title, num_inputs, captions_csv, retvals_csv, retvals_csv_sz);
    Model& m = M();
    if (!retvals_csv || retvals_csv_sz <= 0) {
        H().fail("GetUserInputs without an answer buffer");
        return false;
    }
    // Recorded before an answer is looked for, so cancelled and unscripted calls show up as well.
    // strnlen stops at the buffer's size, so the prefilled text need not be terminated.
    m.userInputsCalls.push_back({title ? title : "", num_inputs, captions_csv ? captions_csv : "",
                                 std::string(retvals_csv, strnlen(retvals_csv, retvals_csv_sz)),
                                 retvals_csv_sz});
    if (m.userInputs.empty()) {
        H().fail("GetUserInputs without a scripted answer");
        return false;
    }
    // Copied, because pop_front destroys the element that a reference would point to.
    const UserInputsAnswer a = m.userInputs.front();
    m.userInputs.pop_front();
    // A cancelled dialog still uses up its scripted answer, and it leaves the caller's buffer as
    // it was.
    if (!a.ok) return false;
    // One byte is kept for the terminator, so a longer answer is cut: "abcdefg" in a buffer of 5
    // becomes "abcd".
    const size_t n = std::min(a.text.size(), static_cast<size_t>(retvals_csv_sz - 1));
    std::memcpy(retvals_csv, a.text.data(), n);
    retvals_csv[n] = '\0';
    return true;
}

} // namespace

// The balance check added at the end belongs with these functions: the position setters leave
// items unsorted and rely on it to restore the order.
void registerProject(Host& h) {
    SIM_REGISTER(h, CountTracks);
    SIM_REGISTER(h, GetTrack);
    SIM_REGISTER(h, CountSelectedTracks);
    SIM_REGISTER(h, GetSelectedTrack);
    SIM_REGISTER(h, IsTrackSelected);
    SIM_REGISTER(h, SetTrackSelected);
    SIM_REGISTER(h, SetOnlyTrackSelected);
    SIM_REGISTER(h, GetTrackDepth);
    SIM_REGISTER(h, GetParentTrack);
    SIM_REGISTER(h, GetMediaTrackInfo_Value);
    SIM_REGISTER(h, SetMediaTrackInfo_Value);
    SIM_REGISTER(h, GetSetMediaTrackInfo);
    SIM_REGISTER(h, GetSetMediaTrackInfo_String);
    SIM_REGISTER(h, InsertTrackAtIndex);
    SIM_REGISTER(h, DeleteTrack);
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
    SIM_REGISTER(h, GetCursorPosition);
    SIM_REGISTER(h, SetEditCurPos);
    SIM_REGISTER(h, GetSet_LoopTimeRange2);
    SIM_REGISTER(h, GetPlayState);
    SIM_REGISTER(h, GetPlayPosition);
    SIM_REGISTER(h, Undo_BeginBlock);
    SIM_REGISTER(h, Undo_EndBlock);
    SIM_REGISTER(h, Undo_OnStateChange);
    SIM_REGISTER(h, GetProjectStateChangeCount);
    SIM_REGISTER(h, GetMousePosition);
    SIM_REGISTER(h, get_config_var);
    SIM_REGISTER(h, GetUserInputs);

    // After every action and tick: a track's items are sorted by position again.
    h.balanceChecks.push_back([](Host& host) {
        // Covers all projects and not just the current one, since a handle can lead to a change in
        // any of them. The flush settles selection changes that no undo block or count query has
        // picked up.
        for (auto& p : host.model->projects) {
            p->sortItems();
            p->flushSelection();
        }
    });
}

} // namespace sim
