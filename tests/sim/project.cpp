/*
 * Builds and edits the simulated project: tracks own items, items own takes, and the builders
 * enter each new object's address in the model's live map. Killing an item or track takes it out
 * of that map and parks it in a dead list. Edits raise the count through changed(), while
 * selection writes may wait in selectionBefore until flushSelection compares them. Additions and
 * splits set itemsMoved, and sortItems restores the order later. The remaining functions rewrite
 * razor texts, narrow parameter values and map pixels to tracks and items.
 */
#include "project.hpp"

#include "arrange.hpp"
#include "host.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

// An item without takes, or with an index out of range, has no active take and gives null.
Take* Item::active() const {
    if (activeTake < 0 || activeTake >= static_cast<int>(takes.size())) return nullptr;
    return takes[activeTake].get();
}

// The item must already sit on a track, because the model is reached through it. The take lives on
// the heap, so the returned reference survives growth of the vector.
Take& Item::addTake(std::string name, Source* source) {
    auto t = std::make_unique<Take>();
    t->item = this;
    t->name = std::move(name);
    t->source = source;
    Take& ref = *t;
    takes.push_back(std::move(t));
    track->project->host->model->add(&ref, Kind::Take);
    return ref;
}

Item& Track::addItem(double pos, double len, std::string label) {
    auto it = std::make_unique<Item>();
    it->track = this;
    it->position = pos;
    it->length = len;
    it->label = std::move(label);
    Item& ref = *it;
    items.push_back(std::move(it));
    project->itemsMoved = true;
    project->host->model->add(&ref, Kind::Item);
    return ref;
}

void Track::setRazor(const std::string& written) {
    const std::string text =
        project->host->model->razorVerbatim ? written : razorAsReaperWrites(written);
    // Compared before the old buffer goes, and after any rewriting, so the same areas written in
    // another spelling are no change when razorVerbatim is off.
    const bool same = *razor == text;
    razor = std::make_unique<std::string>(text); // the old pointer dies on every write
    if (!same) project->changed();
}

Track& Project::addTrack(std::string name, int depth) {
    auto t = std::make_unique<Track>();
    t->project = this;
    t->name = std::move(name);
    t->folderDepth = depth;
    Track& ref = *t;
    tracks.push_back(std::move(t));
    host->model->add(&ref, Kind::Track);
    return ref;
}

Track* Project::track(int index) const {
    if (index < 0 || index >= static_cast<int>(tracks.size())) return nullptr;
    return tracks[index].get();
}

int Project::indexOf(const Track* t) const {
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].get() == t) return static_cast<int>(i);
    return -1;
}

// Adds up the folder depths of the tracks before t, so a folder's own opening counts only for
// those after it: 1, 0, -1, 0 gives depths 0, 1, 1, 0. Surplus closings stop at 0.
int Project::depthOf(const Track* t) const {
    int depth = 0;
    for (const auto& tr : tracks) {
        if (tr.get() == t) return depth;
        depth = std::max(0, depth + static_cast<int>(tr->folderDepth));
    }
    return 0;
}

// The nearest track above with a smaller depth is the parent; siblings and their children are
// passed over. At depth 0 nothing is smaller, so the result is null.
Track* Project::parentOf(const Track* t) const {
    const int i = indexOf(t);
    if (i <= 0) return nullptr;
    const int d = depthOf(t);
    for (int j = i - 1; j >= 0; --j)
        if (depthOf(tracks[j].get()) < d) return tracks[j].get();
    return nullptr;
}

std::vector<Item*> Project::allItems() const {
    std::vector<Item*> out;
    for (const auto& t : tracks)
        for (const auto& it : t->items)
            out.push_back(it.get());
    return out;
}

double Project::length() const {
    double end = 0.0;
    for (const auto& t : tracks)
        for (const auto& it : t->items)
            end = std::max(end, it->end());
    return end;
}

std::vector<Item*> Project::selectedItems() const {
    std::vector<Item*> out;
    for (const auto& t : tracks)
        for (const auto& it : t->items)
            if (it->selected) out.push_back(it.get());
    return out;
}

std::vector<Track*> Project::selectedTracks() const {
    std::vector<Track*> out;
    for (const auto& t : tracks)
        if (t->selected) out.push_back(t.get());
    return out;
}

void Project::changed() {
    ++changeCount;
    dirty = true;
}

void Project::store(double& field, double v) {
    // NaN is unequal to itself, so without the second test writing NaN over NaN would count every
    // time.
    if (field == v || (std::isnan(field) && std::isnan(v))) return;
    field = v;
    changed();
}

void Project::moveCursor(double time) {
    if (cursor == time) return;
    cursor = time;
    if (host->model->countMode == CountMode::EveryChange) changed();
}

void Project::select(bool& flag, bool selected) {
    if (flag == selected) return;
    if (host->model->countMode == CountMode::EveryChange) {
        flag = selected;
        changed();
        return;
    }
    // The flag's address is the key, so the flag must stay in memory until the flush; killed
    // tracks and items do, in the dead lists.
    selectionBefore.emplace(&flag, flag); // keeps the first value since the last flush
    flag = selected;
}

// A flag that went false, true, false matches its first value and adds nothing; several that
// differ raise the count by one together.
void Project::flushSelection() {
    bool differs = false;
    for (const auto& [flag, before] : selectionBefore)
        differs |= *flag != before;
    selectionBefore.clear();
    if (differs) changed();
}

void Project::sortItems() {
    if (!itemsMoved) return;
    itemsMoved = false;
    // Only positions are compared, and the stable sort keeps items at equal positions in list
    // order, which decides the one itemAt takes as the top one.
    const auto byPosition = [](const auto& a, const auto& b) { return a->position < b->position; };
    for (auto& t : tracks)
        if (!std::is_sorted(t->items.begin(), t->items.end(), byPosition))
            std::stable_sort(t->items.begin(), t->items.end(), byPosition);
}

namespace {

// Runs of spaces give no empty fields, so callers may read the front of any field.
std::vector<std::string> blankSeparated(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        const size_t end = std::min(s.find(' ', i), s.size());
        out.push_back(s.substr(i, end - i));
        i = end;
    }
    return out;
}

// Writes v even when it returns false: "5x" leaves 5 there, and text that is no number leaves 0.
bool wholeNumber(const std::string& token, double& v) {
    char* end = nullptr;
    v = std::strtod(token.c_str(), &end);
    return !token.empty() && end == token.c_str() + token.size();
}

std::string plainDecimal(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    // The first call only measures, as a huge value has hundreds of digits before the point; the
    // extra byte holds the terminator.
    std::vector<char> buf(static_cast<size_t>(std::snprintf(nullptr, 0, "%.14f", v)) + 1);
    std::snprintf(buf.data(), buf.size(), "%.14f", v);
    return buf.data();
}

} // namespace

std::vector<std::string> razorFields(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    // The added blank ends the last field, so it needs no push of its own after the loop.
    for (char c : text + " ") {
        if (c == ' ' || c == ',') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

std::string razorAsReaperWrites(const std::string& text) {
    std::string out;
    for (size_t from = 0; from <= text.size();) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const auto fields = blankSeparated(text.substr(from, comma - from));
        // Moved on before the check below can skip the area, or the loop would read it forever.
        // After the last area this passes text.size() and ends the loop.
        from = comma + 1;
        double start = 0, end = 0, top = 0, bottom = 1;
        if (fields.size() < 2 || !wholeNumber(fields[0], start) || !wholeNumber(fields[1], end))
            continue;
        std::string guid;
        if (fields.size() > 2 && fields[2].front() == '"') {
            guid = fields[2].substr(1);
            // A field that is a single quote mark leaves guid empty, and back() must not be called
            // then.
            if (!guid.empty() && guid.back() == '"') guid.pop_back();
        }
        // The failed parse has already overwritten top, so the default is put back.
        if (fields.size() > 3 && !wholeNumber(fields[3], top)) top = 0;
        if (fields.size() > 4 && !wholeNumber(fields[4], bottom)) bottom = 1;
        out += (out.empty() ? "" : ",") + plainDecimal(start) + " " + plainDecimal(end) + " \"" +
               guid + "\" " + plainDecimal(top) + " " + plainDecimal(bottom);
    }
    return out;
}

double storedValue(const char* name, double v) {
    const bool isInt = !std::strncmp(name, "I_", 2);
    const bool isChar = !std::strncmp(name, "C_", 2);
    if (!std::strncmp(name, "B_", 2)) return v != 0.0 ? 1.0 : 0.0;
    if (!isInt && !isChar) return v;
    // The range is tested before the cast because converting a double outside it is undefined; NaN
    // fails both comparisons.
    const int i = v > -2147483649.0 && v < 2147483648.0 ? static_cast<int>(v) : INT_MIN;
    // 200 reads back as -56, and 256 as 0.
    if (isChar) return static_cast<signed char>(static_cast<unsigned char>(i & 0xff));
    // 5 becomes 6, 0 becomes 2 and 200 becomes 128.
    if (!std::strcmp(name, "I_NCHAN")) return std::clamp(i + (i & 1), 2, 128);
    return i;
}

Model::Model(Host* h) : host(h) {
    current = &addProject();
    configVars = {{"deffadelen", 0.01}, {"defsplitxfadelen", 0.01}};
}

// The master is live as a track but stays out of the track list, so loops over tracks don't meet
// it.
Project& Model::addProject() {
    auto p = std::make_unique<Project>();
    p->host = host;
    p->master = std::make_unique<Track>();
    p->master->project = p.get();
    p->master->name = "MASTER";
    add(p.get(), Kind::Project);
    add(p->master.get(), Kind::Track);
    projects.push_back(std::move(p));
    return *projects.back();
}

Source& Model::addSource(std::string file) {
    sources.push_back(std::make_unique<Source>());
    Source& s = *sources.back();
    s.file = std::move(file);
    add(&s, Kind::Source);
    return s;
}

void Model::kill(Item* item) {
    Track* t = item->track;
    auto it = std::find_if(t->items.begin(), t->items.end(),
                           [&](const auto& p) { return p.get() == item; });
    if (it == t->items.end()) return;
    live.erase(item);
    for (auto& take : item->takes)
        live.erase(take.get());
    // Moved out first, since erasing the slot while it still owned the item would destroy it.
    deadItems.push_back(std::move(*it));
    t->items.erase(it);
    t->project->changed();
}

void Model::kill(Track* track) {
    Project* p = track->project;
    auto it = std::find_if(p->tracks.begin(), p->tracks.end(),
                           [&](const auto& q) { return q.get() == track; });
    if (it == p->tracks.end()) return;
    // Killing the items one by one retires their handles too, and each raises the count: a track
    // with three items adds four in all. Every item must point back to this track, or the list
    // would never empty.
    while (!track->items.empty())
        kill(track->items.back().get());
    live.erase(track);
    deadTracks.push_back(std::move(*it));
    p->tracks.erase(it);
    p->changed();
}

// Aims at the middle of the panel. Whole pixels limit the way back: with the default view, 1.234 s
// lands on pixel 123, which mouseTime reads as 1.23.
void Model::moveMouseTo(const Track& track, double time) {
    const Project& p = *track.project;
    mouse.y = view.top + panelTop(p, track) + shownHeight(track) / 2;
    mouse.x = view.left + static_cast<int>(std::lround((time - view.start) * view.pixelsPerSecond));
}

double Model::mouseTime() const {
    return std::max(0.0, view.start + (mouse.x - view.left) / view.pixelsPerSecond);
}

// Looks through the current project only. A spacer moves the top down before the test, so a point
// in the gap hits no track.
Track* Model::trackAtY(int y) const {
    int top = view.top;
    for (const auto& t : current->tracks) {
        if (t->spacer != 0) top += current->spacerHeight;
        const int h = shownHeight(*t);
        if (y >= top && y < top + h) return t.get();
        top += h;
    }
    return nullptr;
}

// The start belongs to an item and the end does not, so where two items touch the right one is
// found.
Item* Model::itemAt(int x, int y) const {
    Track* t = trackAtY(y);
    if (!t) return nullptr;
    const double time = view.start + (x - view.left) / view.pixelsPerSecond;
    // The last one drawn is on top.
    for (auto it = t->items.rbegin(); it != t->items.rend(); ++it)
        if ((*it)->position <= time && time < (*it)->end()) return it->get();
    return nullptr;
}

Item* splitItem(Item& item, double position) {
    // Phrased as a negation so that a NaN position is refused as well.
    if (!(position > item.position && position < item.end())) return nullptr;
    Track& track = *item.track;
    Model& m = *track.project->host->model;
    auto right = std::make_unique<Item>();
    Item& r = *right;
    // An item at 10 with length 4, split at 11, has a cut of 1: the left part keeps length 1 and
    // the right part gets 3.
    const double cut = position - item.position;
    r.track = &track;
    r.label = item.label.empty() ? std::string() : item.label + "'";
    r.position = position;
    r.length = item.length - cut;
    r.vol = item.vol;
    // The new inner edge has no fades on either side; the old fade-out moves to the right part and
    // is cleared on the left below.
    r.fadeIn = 0.0;
    r.fadeInAuto = -1.0;
    r.fadeOut = item.fadeOut;
    r.fadeOutAuto = item.fadeOutAuto;
    r.fadeOutDir = item.fadeOutDir;
    r.fadeOutShape = item.fadeOutShape;
    r.mute = item.mute;
    r.lock = item.lock;
    r.loopSrc = item.loopSrc;
    r.selected = item.selected;
    r.activeTake = item.activeTake;
    for (const auto& t : item.takes) {
        auto nt = std::make_unique<Take>(*t);
        nt->item = &r;
        // The cut is in project seconds, so the play rate scales it: a cut of 1 at rate 2 starts 2
        // seconds further into the source.
        nt->startOffs = t->startOffs + cut * t->playRate;
        nt->stretchMarkers.clear();
        // Markers count from the item's start, so with a cut of 2 one at 3 moves to 1. One exactly
        // on the cut stays left.
        for (const StretchMarker& m : t->stretchMarkers)
            if (m.pos > cut) nt->stretchMarkers.push_back({m.pos - cut, m.srcPos});
        std::erase_if(t->stretchMarkers, [cut](const StretchMarker& m) { return m.pos > cut; });
        m.add(nt.get(), Kind::Take);
        splitTakeEnvelopes(*t, *nt, cut);
        r.takes.push_back(std::move(nt));
    }
    item.length = cut;
    item.fadeOut = 0.0;
    item.fadeOutAuto = -1.0;
    auto at = std::find_if(track.items.begin(), track.items.end(),
                           [&](const auto& p) { return p.get() == &item; });
    if (at != track.items.end()) ++at;
    while (at != track.items.end() && (*at)->position <= position)
        ++at;
    track.items.insert(at, std::move(right));
    track.project->itemsMoved = true;
    m.add(&r, Kind::Item);
    track.project->changed();
    return &r;
}

} // namespace sim
