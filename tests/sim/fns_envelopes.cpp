// Host functions over envelopes (envelopes.hpp): finding them on tracks, takes and FX, their
// points and automation items, evaluation and scaling, envelope and item state chunks, the
// selected envelope and the cursor context, the last touched FX parameter.
#include "envelopes.hpp"
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// A deleted track, item or take takes its envelopes with it (an item's deletion takes its
// takes' handles too).
bool ownerLive(const Envelope& e) {
    // The track pointer decides: when it is null the envelope counts as a take's, so one of the
    // two owners has to be set.
    return e.track ? M().isLive(e.track, Kind::Track) : M().isLive(e.take, Kind::Take);
}

// An envelope handle: live, and its owner too.
Envelope* envl(TrackEnvelope* e, const char* fn) {
    // This check has to come first: ownerLive reads fields of the envelope, which is only allowed
    // once the handle is known to be a live one.
    Envelope* env = checked<Envelope>(e, Kind::Envelope, "envelope", fn);
    if (!env) return nullptr;
    if (ownerLive(*env)) return env;
    H().fail(std::string(fn) + ": an envelope of a deleted track, item or take");
    return nullptr;
}

EnvelopeWorld& W() {
    return M().envelopes;
}

// A strict comparison: points at the same time count as equal, so is_sorted accepts them and
// stable_sort leaves them in the order they were inserted.
bool byTime(const EnvPoint& a, const EnvPoint& b) {
    return a.time < b.time;
}

bool sortList(Envelope& env, std::vector<EnvPoint>& pts) {
    // A list already in order returns here, so sorting it again does not raise the change count.
    // The result is true only when points were moved.
    if (std::is_sorted(pts.begin(), pts.end(), byTime)) return false;
    std::stable_sort(pts.begin(), pts.end(), byTime);
    env.project()->changed();
    return true;
}

bool validPoint(const char* fn, double time, double value, int shape) {
    // Besides being meaningless, a NaN time would break byTime: it compares false against every
    // other time, and the sort needs a consistent order.
    if (!std::isfinite(time) || !std::isfinite(value)) {
        H().fail(std::string(fn) + ": a point time or value that is not finite");
        return false;
    }
    if (shape < 0 || shape > 5) {
        H().fail(std::string(fn) + ": no point shape " + std::to_string(shape));
        return false;
    }
    return true;
}

// Shared by both insert functions; autoitem picks the list, -1 being the envelope's own. A list
// that does not exist answers false quietly, while a bad point also fails the test. Neither
// changes anything.
bool insertPoint(Envelope& env, int autoitem, double time, double value, int shape, double tension,
                 bool selected, const bool* noSort, const char* fn) {
    std::vector<EnvPoint>* pts = env.list(autoitem);
    if (!pts || !validPoint(fn, time, value, shape)) return false;
    pts->push_back({time, value, shape, tension, selected});
    env.project()->changed();
    // A null noSort means sort. Sorting counts as a change of its own when it moves points:
    // inserting at 1.0 into points at 0 and 2 raises the count twice, inserting at 3.0 once.
    if (!noSort || !*noSort) sortList(env, *pts);
    return true;
}

bool getPoint(Envelope& env, int autoitem, int ptidx, double* time, double* value, int* shape,
              double* tension, bool* selected) {
    std::vector<EnvPoint>* pts = env.list(autoitem);
    // The outputs are written only after this check, so a caller's variables keep their old values
    // when the answer is false.
    if (!pts || ptidx < 0 || ptidx >= static_cast<int>(pts->size())) return false;
    const EnvPoint& p = (*pts)[ptidx];
    if (time) *time = p.time;
    if (value) *value = p.value;
    if (shape) *shape = p.shape;
    if (tension) *tension = p.tension;
    if (selected) *selected = p.selected;
    return true;
}

// Changes only the fields whose pointer is not null; the others keep the point's present values.
bool setPoint(Envelope& env, int autoitem, int ptidx, const double* time, const double* value,
              const int* shape, const double* tension, const bool* selected, const bool* noSort,
              const char* fn) {
    std::vector<EnvPoint>* pts = env.list(autoitem);
    if (!pts || ptidx < 0 || ptidx >= static_cast<int>(pts->size())) return false;
    // The edits go into a copy, and the merged point is checked before it is stored. A call with a
    // good time and shape 7 therefore leaves the time unchanged too.
    EnvPoint p = (*pts)[ptidx];
    if (time) p.time = *time;
    if (value) p.value = *value;
    if (shape) p.shape = *shape;
    if (tension) p.tension = *tension;
    if (selected) p.selected = *selected;
    if (!validPoint(fn, p.time, p.value, p.shape)) return false;
    (*pts)[ptidx] = p;
    env.project()->changed();
    // After this ptidx may name another point. With points at 0, 2 and 4, moving point 0 to time 5
    // makes it point 2, and the one at 2 becomes point 0. Callers that edit several points by
    // index pass noSort and sort at the end.
    if (!noSort || !*noSort) sortList(env, *pts);
    return true;
}

bool deleteRange(Envelope& env, int autoitem, double start, double end) {
    std::vector<EnvPoint>* pts = env.list(autoitem);
    if (!pts) return false;
    const EnvelopeWorld& w = W();
    const auto inside = [&](const EnvPoint& p) {
        // With the default switches a range from 1 to 2 over points at 1, 1.5 and 2 removes the
        // first two. Equal start and end remove nothing, unless both ends are switched to
        // inclusive.
        return (w.rangeIncludesStart ? p.time >= start : p.time > start) &&
               (w.rangeIncludesEnd ? p.time <= end : p.time < end);
    };
    // remove_if keeps the remaining points in their order, so a sorted list stays sorted and needs
    // no new sort.
    const auto from = std::remove_if(pts->begin(), pts->end(), inside);
    if (from != pts->end()) {
        pts->erase(from, pts->end());
        env.project()->changed();
    }
    // True means that the list exists, not that a point was removed; the change count tells the
    // difference.
    return true;
}

// A chunk into a caller's buffer: all of it and its NUL, or nothing.
bool intoBuffer(const std::string& text, char* buf, int size, const char* fn) {
    // A null buffer is a wrong call and fails the test. A buffer that is too small is an ordinary
    // answer, which lets the caller try again with a larger one.
    if (!buf) {
        H().fail(std::string(fn) + ": a null buffer");
        return false;
    }
    // A text of 10 characters needs a size of 11. The test for size <= 0 comes first because a
    // negative size cast to size_t would turn into a huge one and let the copy run.
    if (size <= 0 || text.size() + 1 > static_cast<size_t>(size)) return false;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return true;
}

// ---- finding envelopes

int CountTrackEnvelopes(MediaTrack* track) {
    // SIM_ENTER logs the call, declares t as the resolved track and returns 0 from here when the
    // handle is not usable. The other functions in this file that take a handle open the same way.
    SIM_ENTER(t, trk, track, 0);
    return static_cast<int>(t->envelopes.list.size());
}

TrackEnvelope* GetTrackEnvelope(MediaTrack* track, int envidx) {
    SIM_ENTER(t, trk, track, nullptr, envidx);
    // An index outside the list answers null without failing the test, so a caller may walk the
    // list until it gets null.
    if (envidx < 0 || envidx >= static_cast<int>(t->envelopes.list.size())) return nullptr;
    // The list owns its envelopes through unique_ptr, so a handle stays good when the list grows.
    // An index does not: a new envelope that sorts earlier shifts those behind it.
    return t->envelopes.list[envidx]->handle();
}

int CountTakeEnvelopes(MediaItem_Take* take) {
    SIM_ENTER(t, tk, take, 0);
    return static_cast<int>(t->envelopes.list.size());
}

TrackEnvelope* GetTakeEnvelope(MediaItem_Take* take, int envidx) {
    SIM_ENTER(t, tk, take, nullptr, envidx);
    if (envidx < 0 || envidx >= static_cast<int>(t->envelopes.list.size())) return nullptr;
    return t->envelopes.list[envidx]->handle();
}

TrackEnvelope* GetTrackEnvelopeByName(MediaTrack* track, const char* envname) {
    SIM_ENTER(t, trk, track, nullptr, envname);
    // The null test has to come first, since the name check takes a std::string, which cannot be
    // made from a null pointer. unknownParam accepts null and prints it as "(null)".
    if (!envname || !isTrackEnvelopeName(envname)) {
        unknownParam(__func__, envname);
        return nullptr;
    }
    Envelope* e = t->envelopes.byName(envname);
    return e ? e->handle() : nullptr;
}

TrackEnvelope* GetTakeEnvelopeByName(MediaItem_Take* take, const char* envname) {
    SIM_ENTER(t, tk, take, nullptr, envname);
    if (!envname || !isTakeEnvelopeName(envname)) {
        unknownParam(__func__, envname);
        return nullptr;
    }
    Envelope* e = t->envelopes.byName(envname);
    return e ? e->handle() : nullptr;
}

// A GUID text ("{…}") or a chunk name ("<VOLENV2").
TrackEnvelope* GetTrackEnvelopeByChunkName(MediaTrack* tr, const char* cfgchunkname_or_guid) {
    SIM_ENTER(t, trk, tr, nullptr, cfgchunkname_or_guid);
    if (!cfgchunkname_or_guid) return nullptr;
    const std::string key = cfgchunkname_or_guid;
    // Parameter envelopes share one chunk name, so they are matched by GUID only and "<PARMENV"
    // finds nothing. The "<" is part of the key: "VOLENV2" alone does not match.
    for (const auto& e : t->envelopes.list)
        if (e->guid == key || (e->fx < 0 && "<" + e->chunkName == key)) return e->handle();
    return nullptr;
}

TrackEnvelope* GetFXEnvelope(MediaTrack* track, int fxindex, int parameterindex, bool create) {
    SIM_ENTER(t, trk, track, nullptr, fxindex, parameterindex, create);
    Envelope* e = t->envelopes.fxParam(fxindex, parameterindex);
    // Reached only when the envelope is missing, so create does not add a second one. The result
    // can still be null, for an FX or parameter that does not exist.
    if (!e && create) e = trackFxEnvelope(*t, fxindex, parameterindex);
    return e ? e->handle() : nullptr;
}

TrackEnvelope* TakeFX_GetEnvelope(MediaItem_Take* take, int fxindex, int parameterindex,
                                  bool create) {
    SIM_ENTER(t, tk, take, nullptr, fxindex, parameterindex, create);
    Envelope* e = t->envelopes.fxParam(fxindex, parameterindex);
    if (!e && create) e = takeFxEnvelope(*t, fxindex, parameterindex);
    return e ? e->handle() : nullptr;
}

MediaItem_Take* Envelope_GetParentTake(TrackEnvelope* env, int* indexOut, int* index2Out) {
    SIM_ENTER(e, envl, env, nullptr, indexOut, index2Out);
    // The envelope's own indexes are handed out only for a take. An FX envelope of a track answers
    // null with -1 and -1, although its fx and param are set.
    if (indexOut) *indexOut = e->take ? e->fx : -1;
    if (index2Out) *index2Out = e->take ? e->param : -1;
    return e->take ? e->take->handle() : nullptr;
}

bool GetEnvelopeName(TrackEnvelope* env, char* bufOut, int bufOut_sz) {
    SIM_ENTER(e, envl, env, false, bufOut, bufOut_sz);
    if (!bufOut || bufOut_sz <= 0) return false;
    // One byte is kept for the NUL: a size of 4 turns "Volume" into "Vol", and a size of 1 gives
    // an empty text. Both still answer true.
    const size_t n = std::min(e->name.size(), static_cast<size_t>(bufOut_sz - 1));
    std::memcpy(bufOut, e->name.data(), n);
    bufOut[n] = '\0';
    return true;
}

// ---- points

int CountEnvelopePoints(TrackEnvelope* envelope) {
    SIM_ENTER(e, envl, envelope, 0);
    return static_cast<int>(e->points.size());
}

int CountEnvelopePointsEx(TrackEnvelope* envelope, int autoitem_idx) {
    SIM_ENTER(e, envl, envelope, 0, autoitem_idx);
    const auto* pts = e->list(autoitem_idx);
    // A list that does not exist counts as 0 points, so a wrong automation item index looks the
    // same as an empty item.
    return pts ? static_cast<int>(pts->size()) : 0;
}

bool GetEnvelopePoint(TrackEnvelope* envelope, int ptidx, double* timeOutOptional,
                      double* valueOutOptional, int* shapeOutOptional, double* tensionOutOptional,
                      bool* selectedOutOptional) {
    SIM_ENTER(e, envl, envelope, false, ptidx);
    return getPoint(*e, -1, ptidx, timeOutOptional, valueOutOptional, shapeOutOptional,
                    tensionOutOptional, selectedOutOptional);
}

bool GetEnvelopePointEx(TrackEnvelope* envelope, int autoitem_idx, int ptidx,
                        double* timeOutOptional, double* valueOutOptional, int* shapeOutOptional,
                        double* tensionOutOptional, bool* selectedOutOptional) {
    SIM_ENTER(e, envl, envelope, false, autoitem_idx, ptidx);
    return getPoint(*e, autoitem_idx, ptidx, timeOutOptional, valueOutOptional, shapeOutOptional,
                    tensionOutOptional, selectedOutOptional);
}

bool SetEnvelopePoint(TrackEnvelope* envelope, int ptidx, double* timeInOptional,
                      double* valueInOptional, int* shapeInOptional, double* tensionInOptional,
                      bool* selectedInOptional, bool* noSortInOptional) {
    SIM_ENTER(e, envl, envelope, false, ptidx);
    // __func__ is passed down so that a failure inside the shared helper names the host function
    // that was called.
    return setPoint(*e, -1, ptidx, timeInOptional, valueInOptional, shapeInOptional,
                    tensionInOptional, selectedInOptional, noSortInOptional, __func__);
}

bool SetEnvelopePointEx(TrackEnvelope* envelope, int autoitem_idx, int ptidx,
                        double* timeInOptional, double* valueInOptional, int* shapeInOptional,
                        double* tensionInOptional, bool* selectedInOptional,
                        bool* noSortInOptional) {
    SIM_ENTER(e, envl, envelope, false, autoitem_idx, ptidx);
    return setPoint(*e, autoitem_idx, ptidx, timeInOptional, valueInOptional, shapeInOptional,
                    tensionInOptional, selectedInOptional, noSortInOptional, __func__);
}

bool InsertEnvelopePoint(TrackEnvelope* envelope, double time, double value, int shape,
                         double tension, bool selected, bool* noSortInOptional) {
    // The flag is logged as a word, because the pointer itself would only print an address. "null"
    // and "sort" lead to the same behaviour, but the log keeps them apart.
    SIM_ENTER(e, envl, envelope, false, time, value, shape, tension, selected,
              noSortInOptional ? (*noSortInOptional ? "noSort" : "sort") : "null");
    return insertPoint(*e, -1, time, value, shape, tension, selected, noSortInOptional, __func__);
}

bool InsertEnvelopePointEx(TrackEnvelope* envelope, int autoitem_idx, double time, double value,
                           int shape, double tension, bool selected, bool* noSortInOptional) {
    SIM_ENTER(e, envl, envelope, false, autoitem_idx, time, value, shape, tension, selected,
              noSortInOptional ? (*noSortInOptional ? "noSort" : "sort") : "null");
    return insertPoint(*e, autoitem_idx, time, value, shape, tension, selected, noSortInOptional,
                       __func__);
}

bool DeleteEnvelopePointRange(TrackEnvelope* envelope, double time_start, double time_end) {
    SIM_ENTER(e, envl, envelope, false, time_start, time_end);
    return deleteRange(*e, -1, time_start, time_end);
}

bool DeleteEnvelopePointRangeEx(TrackEnvelope* envelope, int autoitem_idx, double time_start,
                                double time_end) {
    SIM_ENTER(e, envl, envelope, false, autoitem_idx, time_start, time_end);
    return deleteRange(*e, autoitem_idx, time_start, time_end);
}

bool DeleteEnvelopePointEx(TrackEnvelope* envelope, int autoitem_idx, int ptidx) {
    SIM_ENTER(e, envl, envelope, false, autoitem_idx, ptidx);
    std::vector<EnvPoint>* pts = e->list(autoitem_idx);
    if (!pts || ptidx < 0 || ptidx >= static_cast<int>(pts->size())) return false;
    // The points behind ptidx move down by one, so a caller deleting several by index goes from
    // the last to the first. The order in time is not affected.
    pts->erase(pts->begin() + ptidx);
    e->project()->changed();
    return true;
}

bool Envelope_SortPoints(TrackEnvelope* envelope) {
    SIM_ENTER(e, envl, envelope, false);
    // The answer is true even when nothing had to be moved; sortList raises the change count only
    // if it reorders.
    sortList(*e, e->points);
    return true;
}

bool Envelope_SortPointsEx(TrackEnvelope* envelope, int autoitem_idx) {
    SIM_ENTER(e, envl, envelope, false, autoitem_idx);
    std::vector<EnvPoint>* pts = e->list(autoitem_idx);
    if (!pts) return false;
    sortList(*e, *pts);
    return true;
}

int CountAutomationItems(TrackEnvelope* env) {
    SIM_ENTER(e, envl, env, 0);
    return static_cast<int>(e->items.size());
}

// The raw value at a time (take envelopes: time from the item start); the derivatives per
// sample by finite differences at the given rate (0 when the rate is not positive). Answers
// samplesRequested (at least 1): the sim's envelopes have no block-rate limits.
int Envelope_Evaluate(TrackEnvelope* envelope, double time, double samplerate, int samplesRequested,
                      double* valueOut, double* dVdSOut, double* ddVdSOut, double* dddVdSOut) {
    SIM_ENTER(e, envl, envelope, 0, time, samplerate, samplesRequested);
    // The own points and those of every automation item must be in order, even items that do not
    // cover the requested time.
    bool sorted = std::is_sorted(e->points.begin(), e->points.end(), byTime);
    for (const auto& a : e->items)
        sorted = sorted && std::is_sorted(a.points.begin(), a.points.end(), byTime);
    // The failure does not stop the call; the values below are still computed from the unsorted
    // points.
    if (!sorted) H().fail("Envelope_Evaluate: points inserted unsorted and not sorted since");
    const double v0 = e->evaluate(time);
    if (valueOut) *valueOut = v0;
    double d1 = 0.0, d2 = 0.0, d3 = 0.0;
    if (samplerate > 0.0) {
        // The step is one sample, and the differences are not divided by it, so they are per
        // sample and not per second: a line rising by 1 per second gives d1 = 0.01 at a rate of
        // 100, with d2 and d3 near 0.
        const double h = 1.0 / samplerate;
        const double v1 = e->evaluate(time + h);
        const double v2 = e->evaluate(time + 2 * h);
        const double v3 = e->evaluate(time + 3 * h);
        // Forward differences over the next three samples, so a corner just ahead already shows in
        // them. Samples 0, 1, 4, 9 give d1 = 1, d2 = 4 - 2 + 0 = 2 and d3 = 9 - 12 + 3 - 0 = 0.
        d1 = v1 - v0;
        d2 = v2 - 2 * v1 + v0;
        d3 = v3 - 3 * v2 + 3 * v1 - v0;
    }
    if (dVdSOut) *dVdSOut = d1;
    if (ddVdSOut) *ddVdSOut = d2;
    if (dddVdSOut) *dddVdSOut = d3;
    return std::max(1, samplesRequested);
}

double ScaleToEnvelopeMode(int scaling_mode, double val) {
    LOG("ScaleToEnvelopeMode", scaling_mode, val);
    return scaleToEnvelope(scaling_mode, val);
}

double ScaleFromEnvelopeMode(int scaling_mode, double val) {
    LOG("ScaleFromEnvelopeMode", scaling_mode, val);
    return scaleFromEnvelope(scaling_mode, val);
}

// ---- chunks

bool GetEnvelopeStateChunk(TrackEnvelope* env, char* strNeedBig, int strNeedBig_sz,
                           bool isundoOptional) {
    SIM_ENTER(e, envl, env, false, strNeedBig_sz, isundoOptional);
    // Tested before chunkText, so a read set to fail does so even when a replacement text is
    // present, and the buffer is left alone.
    if (e->chunkReadFails) return false;
    return intoBuffer(e->chunkText ? *e->chunkText : e->chunk(), strNeedBig, strNeedBig_sz,
                      __func__);
}

bool SetEnvelopeStateChunk(TrackEnvelope* env, const char* str, bool isundoOptional) {
    SIM_ENTER(e, envl, env, false, str, isundoOptional);
    if (!str) {
        H().fail("SetEnvelopeStateChunk: a null chunk");
        return false;
    }
    // Recorded before the text is parsed, so envelopeWrites also holds chunks that
    // applyEnvelopeChunk then refuses.
    W().envelopeWrites.push_back({e, str});
    if (e->chunkText) {
        // The comparison has to precede the assignment below. Writing back the same text raises no
        // change, and in this mode the envelope's points and flags stay as they were.
        if (*e->chunkText != str) e->project()->changed();
        e->chunkText = str;
        return true;
    }
    return applyEnvelopeChunk(*e, str, __func__);
}

bool GetItemStateChunk(MediaItem* item, char* strNeedBig, int strNeedBig_sz, bool isundoOptional) {
    SIM_ENTER(it, itm, item, false, strNeedBig_sz, isundoOptional);
    // The replacement text is looked up by the item's address; without an entry the chunk is
    // generated from the model at each call.
    const auto over = W().itemChunkText.find(it);
    return intoBuffer(over != W().itemChunkText.end() ? over->second : itemChunk(*it), strNeedBig,
                      strNeedBig_sz, __func__);
}

bool SetItemStateChunk(MediaItem* item, const char* str, bool isundoOptional) {
    SIM_ENTER(it, itm, item, false, str, isundoOptional);
    if (!str) {
        H().fail("SetItemStateChunk: a null chunk");
        return false;
    }
    W().itemWrites.push_back({it, str});
    const auto over = W().itemChunkText.find(it);
    // Only an item that already has a replacement text takes this path. Writing to it stores the
    // text as it is and leaves the model's envelopes alone; all other items go through
    // applyItemChunk.
    if (over != W().itemChunkText.end()) {
        if (over->second != str) it->track->project->changed();
        over->second = str;
        return true;
    }
    return applyItemChunk(*it, str);
}

// ---- selection, context, FX

TrackEnvelope* GetSelectedEnvelope(ReaProject* p) {
    SIM_ENTER(pr, proj, p, nullptr);
    Envelope* e = W().selected;
    // selected is a plain pointer that can outlast its envelope, so isLive is asked about the
    // address before project() reads through it. The order of these tests matters.
    if (!e || !M().isLive(e, Kind::Envelope) || e->project() != pr) return nullptr;
    // The owner is asked directly and not through envl, because a selection whose owner is gone is
    // an ordinary null here and must not fail the test.
    return ownerLive(*e) ? e->handle() : nullptr;
}

// Mode 0 tracks, 1 items, 2 envelopes; mode 2 with an envelope selects it.
void SetCursorContext(int mode, TrackEnvelope* envInOptional) {
    LOG("SetCursorContext", mode, envInOptional);
    if (mode < 0 || mode > 2) {
        H().fail("SetCursorContext: no cursor context " + std::to_string(mode));
        return;
    }
    // Set before the envelope handle is checked: mode 2 with a dead handle fails the test and
    // keeps the earlier selection, but the context is already 2.
    W().cursorContext = mode;
    if (mode == 2 && envInOptional) {
        if (Envelope* e = envl(envInOptional, "SetCursorContext")) W().selected = e;
    }
}

bool GetLastTouchedFX(int* tracknumberOut, int* fxnumberOut, int* paramnumberOut) {
    LOG("GetLastTouchedFX", tracknumberOut, fxnumberOut, paramnumberOut);
    const auto& t = W().lastTouched;
    // Before any touch the answer is false and the three outputs keep what the caller had in them.
    if (!t) return false;
    if (tracknumberOut) *tracknumberOut = t->track;
    if (fxnumberOut) *fxnumberOut = t->fx;
    if (paramnumberOut) *paramnumberOut = t->param;
    return true;
}

// 0 the master track, 1 … n the tracks of the current tab.
MediaTrack* CSurf_TrackFromID(int idx, bool mcpView) {
    LOG("CSurf_TrackFromID", idx, mcpView);
    Project& p = H().project();
    if (idx == 0) return p.master->handle();
    // Ids count from 1 while track() counts from 0, so id 1 asks for track 0. The id 0 was taken
    // by the master above.
    Track* t = p.track(idx - 1);
    return t ? t->handle() : nullptr;
}

} // namespace

// Both the Ex and the plain variants need their own line. The lowercase helpers they share, such
// as getPoint and deleteRange, are not host functions and stay out; a function missing from this
// list gets no entry in impls.
void registerEnvelopes(Host& h) {
    SIM_REGISTER(h, CountTrackEnvelopes);
    SIM_REGISTER(h, GetTrackEnvelope);
    SIM_REGISTER(h, CountTakeEnvelopes);
    SIM_REGISTER(h, GetTakeEnvelope);
    SIM_REGISTER(h, GetTrackEnvelopeByName);
    SIM_REGISTER(h, GetTakeEnvelopeByName);
    SIM_REGISTER(h, GetTrackEnvelopeByChunkName);
    SIM_REGISTER(h, GetFXEnvelope);
    SIM_REGISTER(h, TakeFX_GetEnvelope);
    SIM_REGISTER(h, Envelope_GetParentTake);
    SIM_REGISTER(h, GetEnvelopeName);
    SIM_REGISTER(h, CountEnvelopePoints);
    SIM_REGISTER(h, CountEnvelopePointsEx);
    SIM_REGISTER(h, GetEnvelopePoint);
    SIM_REGISTER(h, GetEnvelopePointEx);
    SIM_REGISTER(h, SetEnvelopePoint);
    SIM_REGISTER(h, SetEnvelopePointEx);
    SIM_REGISTER(h, InsertEnvelopePoint);
    SIM_REGISTER(h, InsertEnvelopePointEx);
    SIM_REGISTER(h, DeleteEnvelopePointRange);
    SIM_REGISTER(h, DeleteEnvelopePointRangeEx);
    SIM_REGISTER(h, DeleteEnvelopePointEx);
    SIM_REGISTER(h, Envelope_SortPoints);
    SIM_REGISTER(h, Envelope_SortPointsEx);
    SIM_REGISTER(h, CountAutomationItems);
    SIM_REGISTER(h, Envelope_Evaluate);
    SIM_REGISTER(h, ScaleToEnvelopeMode);
    SIM_REGISTER(h, ScaleFromEnvelopeMode);
    SIM_REGISTER(h, GetEnvelopeStateChunk);
    SIM_REGISTER(h, SetEnvelopeStateChunk);
    SIM_REGISTER(h, GetItemStateChunk);
    SIM_REGISTER(h, SetItemStateChunk);
    SIM_REGISTER(h, GetSelectedEnvelope);
    SIM_REGISTER(h, SetCursorContext);
    SIM_REGISTER(h, GetLastTouchedFX);
    SIM_REGISTER(h, CSurf_TrackFromID);
}

} // namespace sim
