// Host functions over the project's tracks: counts and selection, folder structure, track
// parameters, names and the razor-edit texts, inserting and deleting.
#include "arrange.hpp"
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

// Ties a parameter name to the Track member that holds it, so that one lookup serves both reading
// and writing.
struct TrackField {
    const char* name;
    double Track::*field; // null: computed, read only
};
// A parameter backed by a double member of Track needs only a row here. A row with a null field
// also needs its own case in GetMediaTrackInfo_Value, where a computed name that is not tested for
// is answered with the track's height.
const TrackField kTrackFields[] = {
    {"I_FOLDERDEPTH", &Track::folderDepth},
    {"B_MUTE", &Track::mute},
    {"I_HEIGHTOVERRIDE", &Track::heightOverride},
    {"I_SOLO", &Track::solo},
    {"I_FOLDERCOMPACT", &Track::folderCompact},
    {"B_SHOWINTCP", &Track::showInTcp},
    {"I_NCHAN", &Track::nchan},
    {"I_CUSTOMCOLOR", &Track::customColor},
    {"I_SPACER", &Track::spacer},
    {"IP_TRACKNUMBER", nullptr},
    {"I_TCPH", nullptr},
};

int CountTracks(ReaProject* p) {
    SIM_ENTER(pr, proj, p, 0);
    return static_cast<int>(pr->tracks.size());
}

MediaTrack* GetTrack(ReaProject* p, int trackidx) {
    SIM_ENTER(pr, proj, p, nullptr, trackidx);
    Track* t = pr->track(trackidx);
    return t ? t->handle() : nullptr;
}

int CountSelectedTracks(ReaProject* p) {
    SIM_ENTER(pr, proj, p, 0);
    int n = 0;
    for (const auto& t : pr->tracks)
        n += t->selected;
    return n;
}

MediaTrack* GetSelectedTrack(ReaProject* p, int seltrackidx) {
    SIM_ENTER(pr, proj, p, nullptr, seltrackidx);
    if (seltrackidx < 0) return nullptr;
    // The index counts selected tracks only; the && keeps unselected ones from using it up. With
    // the first and third tracks selected, index 1 drops to 0 at the first and returns the third.
    for (const auto& t : pr->tracks)
        if (t->selected && seltrackidx-- == 0) return t->handle();
    return nullptr;
}

bool IsTrackSelected(MediaTrack* track) {
    SIM_ENTER(t, trk, track, false);
    return t->selected;
}

void SetTrackSelected(MediaTrack* track, bool selected) {
    SIM_ENTER(t, trk, track, , selected);
    t->project->select(t->selected, selected);
    // Deselecting a track does not make it the last touched one.
    if (selected) t->project->lastTouched = t;
}

void SetOnlyTrackSelected(MediaTrack* track) {
    SIM_ENTER(only, trk, track, );
    // Every track goes through select, so the others are cleared in the same pass that sets this
    // one.
    for (auto& t : only->project->tracks)
        only->project->select(t->selected, t.get() == only);
    only->project->lastTouched = only;
}

int GetTrackDepth(MediaTrack* track) {
    SIM_ENTER(t, trk, track, 0);
    return t->project->depthOf(t);
}

MediaTrack* GetParentTrack(MediaTrack* track) {
    SIM_ENTER(t, trk, track, nullptr);
    Track* parent = t->project->parentOf(t);
    return parent ? parent->handle() : nullptr;
}

double GetMediaTrackInfo_Value(MediaTrack* tr, const char* parmname) {
    SIM_ENTER(t, trk, tr, 0.0, parmname);
    const TrackField* f = findParam(kTrackFields, parmname, __func__);
    if (!f) return 0.0;
    if (f->field) return t->*(f->field);
    const Project& p = *t->project;
    // Track numbers start at 1 while indexOf starts at 0; the master answers -1.
    if (!std::strcmp(f->name, "IP_TRACKNUMBER"))
        return t == p.master.get() ? -1.0 : p.indexOf(t) + 1.0;
    return shownHeight(*t); // I_TCPH
}

bool SetMediaTrackInfo_Value(MediaTrack* tr, const char* parmname, double newvalue) {
    SIM_ENTER(t, trk, tr, false, parmname, newvalue);
    const TrackField* f = findParam(kTrackFields, parmname, __func__);
    if (!f) return false;
    // A null field has no member to store into, so this test must come before the field is
    // dereferenced below.
    if (!f->field) {
        H().fail(std::string(__func__) + ": " + f->name + " is read only");
        return false;
    }
    if (f->field == &Track::heightOverride) holdHeight(*t); // shows at the next layout
    t->project->store(t->*(f->field), storedValue(f->name, newvalue));
    return true;
}

// "P_RAZOREDITS" is derived from the extended text: start, end and guid of each area.
std::string razorShort(const std::string& ext) {
    const auto tokens = razorFields(ext);
    std::string out;
    // The extended text has five tokens for each area, of which the first three are kept: "0 4 {g}
    // a b" becomes "0 4 {g}". The bound skips a trailing group with fewer than three tokens.
    for (size_t i = 0; i + 2 < tokens.size(); i += 5)
        out += (out.empty() ? "" : " ") + tokens[i] + " " + tokens[i + 1] + " " + tokens[i + 2];
    return out;
}

void* GetSetMediaTrackInfo(MediaTrack* tr, const char* parmname, void* setNewValue) {
    SIM_ENTER(t, trk, tr, nullptr, parmname, setNewValue);
    // Only reading the name is served here. Setting P_NAME through this function falls through to
    // unknownParam; GetSetMediaTrackInfo_String is the way to set it.
    if (parmname && !std::strcmp(parmname, "P_NAME") && !setNewValue) {
        // Static because the pointer is handed to the caller and must outlive this call.
        static char empty[1] = "";
        return t == t->project->master.get() ? empty : t->name.data(); // the host's own text
    }
    if (!parmname || std::strcmp(parmname, "P_RAZOREDITS_EXT") != 0) {
        unknownParam(__func__, parmname);
        return nullptr;
    }
    if (setNewValue) t->setRazor(static_cast<const char*>(setNewValue)); // copied first
    // The model chooses how a track without razor edits answers, with null or with a pointer to
    // empty text, so that tests can put callers through both.
    if (t->razor->empty() && M().razorNullWhenEmpty) return nullptr;
    return t->razor->data();
}

bool GetSetMediaTrackInfo_String(MediaTrack* tr, const char* parmname, char* str, bool set) {
    // On a get, str is an output buffer that may hold no text yet, so the log takes a fixed word
    // in its place.
    SIM_ENTER(t, trk, tr, false, parmname, set ? str : "(get)", set);
    if (!str) {
        H().fail("GetSetMediaTrackInfo_String with a null buffer");
        return false;
    }
    const std::string name = parmname ? parmname : "";
    if (name == "P_RAZOREDITS_EXT") {
        if (set)
            t->setRazor(str);
        else
            std::memcpy(str, t->razor->c_str(), t->razor->size() + 1); // no size: all of it
        return true;
    }
    // The short form is derived, so it can only be read; a set ends at unknownParam and returns
    // false.
    if (name == "P_RAZOREDITS" && !set) {
        const std::string s = razorShort(*t->razor);
        std::memcpy(str, s.c_str(), s.size() + 1);
        return true;
    }
    if (name == "P_NAME") {
        if (set) {
            // Compared before the assignment, so that writing the same name again does not count
            // as a project change.
            if (t->name != str) t->project->changed();
            t->name = str;
        } else if (t == t->project->master.get()) {
            *str = '\0'; // the master's name is not one REAPER gives through this parameter
        } else {
            // The call carries no size, so the caller's buffer must have room for the whole name
            // and its terminator.
            std::memcpy(str, t->name.c_str(), t->name.size() + 1);
        }
        return true;
    }
    unknownParam(__func__, parmname);
    return false;
}

void InsertTrackAtIndex(int idx, bool wantDefaults) {
    LOG("InsertTrackAtIndex", idx, wantDefaults);
    Project& p = *M().current;
    p.addTrack();
    // addTrack puts the new track at the end, so it is taken off again and inserted where it was
    // asked for. Only the owning pointer moves, and the Track keeps its address.
    auto t = std::move(p.tracks.back());
    p.tracks.pop_back();
    // Clamped against the list without the new track: with three tracks, index 9 appends at 3 and
    // -1 inserts at 0.
    const size_t at = std::clamp<long>(idx, 0, static_cast<long>(p.tracks.size()));
    p.tracks.insert(p.tracks.begin() + at, std::move(t));
    p.changed();
}

// As REAPER does, the other tracks keep their nesting when a track goes: a deleted folder's
// children move out one level (the track that closed the folder closes one level less), and
// the folders a deleted last child closed are closed by the track before it.
void keepNestingWithout(Track& t) {
    Project& p = *t.project;
    const int i = p.indexOf(&t);
    const int depth = static_cast<int>(t.folderDepth);
    if (depth > 0) {
        const int level = p.depthOf(&t);
        // Looks for the first later track after which the nesting is back at the deleted folder's
        // level, and gives it the folder's depth. For A +1, B 0, C -1 with A at the top level,
        // that is C: it goes from -1 to 0, and B and C end up at the top level. If no track closes
        // the folder, nothing is adjusted.
        for (size_t j = i + 1; j < p.tracks.size(); ++j) {
            Track& c = *p.tracks[j];
            if (p.depthOf(&c) + static_cast<int>(c.folderDepth) <= level) {
                c.folderDepth += depth;
                break;
            }
        }
    } else if (depth < 0 && i > 0) {
        // The closings pass to the track above. Deleting C from A +1, B 0, C -1 leaves B with -1.
        // If the track above is the folder itself, +1 and -1 cancel and it becomes an ordinary
        // track.
        p.tracks[i - 1]->folderDepth += depth;
    }
}

void DeleteTrack(MediaTrack* tr) {
    SIM_ENTER(t, trk, tr, );
    if (t == t->project->master.get()) {
        H().fail("DeleteTrack of the master track");
        return;
    }
    // Has to run before the kill, as it needs the track's place in the list and its folder depth
    // to correct the neighbours.
    keepNestingWithout(*t);
    M().kill(t);
}

} // namespace

void registerTracks(Host& h) {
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
}

} // namespace sim
