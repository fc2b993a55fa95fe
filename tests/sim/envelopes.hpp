// The simulated host's envelopes: track envelopes (by name, and FX parameter envelopes), take
// envelopes, their points and automation items, evaluation by REAPER's point shapes, the
// volume scaling, and the text state chunks REAPER hands out for envelopes and items.
//
// A track or take owns an EnvelopeSet; the host functions (fns_envelopes.cpp) and the
// built-in commands that show envelopes (commands_envelopes.cpp) reach the same objects.
// Envelope handles are the objects' addresses, checked like every other handle: an envelope
// whose track, item or take was deleted is a dead handle.
//
// Host choices, so tests know what they rely on:
// - Names. Track envelopes "Volume (Pre-FX)", "Pan (Pre-FX)", "Volume", "Pan", "Mute" (chunk
//   names VOLENV, PANENV, VOLENV2, PANENV2, MUTEENV); take envelopes "Volume", "Pan",
//   "Mute", "Pitch" (VOLENV, PANENV, MUTEENV, PITCHENV); FX parameter envelopes (PARMENV) are
//   named "Param <n> / <FX>" with <FX> the chain entry as the track lists it. Asking for a
//   name that no envelope of that owner could have fails the test; a possible one that does
//   not exist yet answers null.
// - Order. An owner lists its envelopes in the order of the names above, then FX parameter
//   envelopes by FX index and parameter index (GetTrackEnvelope, CountTrackEnvelopes, and the
//   item chunk's blocks). Every plug-in has EnvelopeWorld::fxParams parameters.
// - Points. Time, raw value (in the envelope's own scaling), shape (0 linear, 1 square,
//   2 slow start/end, 3 fast start, 4 fast end, 5 bezier), tension, selected. A shape outside
//   0 to 5 and a time or value that is not finite fail the test. Inserting with no-sort true
//   appends; otherwise the list is sorted at once (stable, by time). Evaluating a list that
//   is not in time order fails the test: REAPER's answer would be meaningless.
// - Point lists: -1 the envelope's own, 0 … n-1 automation item i. Automation item points
//   are in project time; take envelope points count from the item start. Only track
//   envelopes hold automation items.
// - Evaluation (Envelope_Evaluate): where an automation item with points covers the time
//   (position <= t < position + length) its points decide, the highest index winning; its
//   baseline and amplitude are kept but not applied. Otherwise the envelope's own points:
//   before the first point its value, after the last its value; no points: the envelope's
//   default (volume ScaleToEnvelopeMode(1, 1.0), pan 0, mute 1, pitch 0, an FX parameter
//   its default). A point's shape governs the segment after it: with f(x) for x from 0 to 1
//   across the segment, linear f = x; square holds the point's value up to the next point;
//   slow start/end f = (1 - cos(pi x)) / 2; fast start f = 1 - (1 - x)^3; fast end f = x^3;
//   bezier is the quadratic curve through (0,0), ((1+k)/2, (1-k)/2), (1,1) with k the
//   tension clamped to -1 … 1 (0 is the straight line, 1 bends it towards a fast end).
// - Volume scaling (mode 1, fader scaling): raw = amplitude^(1/4), amplitude = raw^4, each
//   coerced to 0 below 0; mode 0 is the identity; any other mode fails the test. Every
//   volume envelope (VOLTYPE 1) holds mode-1 raw values.
// - Range deletion removes points with start <= t < end (switchable in EnvelopeWorld).
// - Chunks. An envelope chunk reads
//       <VOLENV2                 (PARMENV: "<PARMENV <param> <min> <max> <default>")
//       EGUID {…}
//       ACT <active> -1
//       VIS <visible> <shown in lane> 1
//       LANEHEIGHT <pixels> 0
//       ARM <armed>
//       DEFSHAPE <shape> -1 -1
//       VOLTYPE 1                (volume envelopes only)
//       POOLEDENVINST <pool> <position> <length> <offset> <rate> <selected> <baseline>
//                     <amplitude> <loop>      (one line per automation item)
//       PT <time> <value> <shape>[ 0 <selected>[ 0 <tension>]]
//       >
//   with times to 15 and values to 10 significant digits (REAPER's chunks carry less than a
//   double, so a chunk written back sets the values it shows). Automation item points live
//   in the pool, not in the chunk; a POOLEDENVINST line keeps the points of the item of that
//   pool. Setting a chunk reads every line; a line or header it cannot read fails the test
//   and changes nothing; lines it lacks take a new envelope's values. An item chunk
//   (<ITEM … >) holds each take's envelope blocks after its source block, and FX parameter
//   envelopes inside the take's <TAKEFX block; setting an item chunk applies its envelope
//   blocks and must leave every other byte as the host wrote it (anything else is not
//   modelled and fails the test).
// - Getters told a size write nothing and return false when the chunk and its NUL do not fit.
// - Envelopes the show commands or GetFXEnvelope/TakeFX_GetEnvelope create are visible,
//   active, not armed and have no points. Every change raises the project's change count.
// - Envelope_Evaluate answers samplesRequested (at least 1) and per-sample derivatives by
//   finite differences. GetEnvelopeName cuts the name to the buffer. Envelope_GetParentTake
//   gives a take FX envelope's FX and parameter indexes, -1 and -1 otherwise.
// - The selected envelope is the one SetCursorContext(2, env) named last (or a test set);
//   the other contexts leave it selected. GetSelectedEnvelope answers it for its own project
//   only, and null once its owner is deleted.
// - GetLastTouchedFX answers what touchTrackFx/touchTakeFx set (false before any);
//   CSurf_TrackFromID counts 0 as the master, then the current tab's tracks from 1.
// - Splitting an item gives the right part's takes their own copies of the take envelopes.
#pragma once
#include "reaper/types.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class Host;
struct Project;
struct Track;
struct Item;
struct Take;

struct EnvPoint {
    double time = 0.0;
    double value = 0.0;
    int shape = 0;
    double tension = 0.0;
    bool selected = false;
};

struct AutomationItem {
    int pool = 1;
    double position = 0.0;
    double length = 1.0;
    double startOffs = 0.0;
    double playRate = 1.0;
    bool selected = false;
    double baseline = 0.5;
    double amplitude = 1.0;
    bool loop = true;
    std::vector<EnvPoint> points; // project time

    AutomationItem& add(double time, double value, int shape = 0, double tension = 0.0,
                        bool selected = false);
};

struct Envelope {
    Track* track = nullptr; // owner: a track …
    Take* take = nullptr;   // … or a take
    std::string name;       // "Volume", "Param 2 / VST: Comp"
    std::string chunkName;  // "VOLENV2", "PARMENV"
    int fx = -1, param = -1;
    std::string guid;
    bool visible = true;
    bool inLane = false;
    bool active = true;
    bool armed = false;
    int laneHeight = 0;
    int defaultShape = 0;
    int scaling = 0; // 1 for volume envelopes
    double defaultValue = 0.0;
    double minValue = 0.0, maxValue = 1.0; // FX parameters
    std::vector<EnvPoint> points;
    std::vector<AutomationItem> items;
    // Test devices: the read fails, or hands out this text instead of the generated chunk
    // (a write then stores the text written, unparsed, so odd layouts can be checked).
    bool chunkReadFails = false;
    std::optional<std::string> chunkText;

    Project* project() const;
    Envelope& add(double time, double value, int shape = 0, double tension = 0.0,
                  bool selected = false);
    AutomationItem& addAutomationItem(double position, double length);
    std::vector<EnvPoint>* list(int autoitem); // null when there is no such list
    double evaluate(double time) const;        // the raw value (take envelopes: item time)
    std::string chunk() const;                 // the generated chunk
    TrackEnvelope* handle() {
        return reinterpret_cast<TrackEnvelope*>(this);
    }
};

// The envelopes of one track or take. A copy starts empty: envelopes belong to one owner
// (splitTakeEnvelopes gives the right part of a split its own).
struct EnvelopeSet {
    EnvelopeSet() = default;
    EnvelopeSet(const EnvelopeSet&) {}
    EnvelopeSet& operator=(const EnvelopeSet&) {
        return *this;
    }
    std::vector<std::unique_ptr<Envelope>> list; // in the order described above
    Envelope* byName(const std::string& name) const;
    Envelope* fxParam(int fx, int param) const;
};

// Host-wide envelope state, reset with the model.
struct EnvelopeWorld {
    struct Touched {
        int track = 0, fx = 0, param = 0;
    };
    std::optional<Touched> lastTouched; // what GetLastTouchedFX answers
    Envelope* selected = nullptr;       // GetSelectedEnvelope (its own project only)
    int cursorContext = -1;             // the last SetCursorContext mode
    int fxParams = 16;                  // parameters of every plug-in
    bool rangeIncludesStart = true;     // DeleteEnvelopePointRange(Ex) ends
    bool rangeIncludesEnd = false;
    std::map<const Item*, std::string> itemChunkText; // test device, as Envelope::chunkText
    // Every envelope and item chunk the plug-in wrote, in order.
    struct Write {
        const void* object;
        std::string text;
    };
    std::vector<Write> envelopeWrites, itemWrites;
    int nextGuid = 1;
    std::map<const void*, std::string> guids; // items and takes, made on first use

    const std::string& guidOf(const void* object);
};

// Builders for tests and for the commands that create envelopes. A name no envelope of that
// owner can have fails the test (and returns the volume envelope's slot); an existing one is
// returned as it is. New envelopes are visible and have no points.
Envelope& trackEnvelope(Track& track, const std::string& name);
Envelope& takeEnvelope(Take& take, const std::string& name);
// Null when the FX or parameter does not exist.
Envelope* trackFxEnvelope(Track& track, int fx, int param);
Envelope* takeFxEnvelope(Take& take, int fx, int param);
// A take split `cut` seconds after its item's start: the right part's take gets a copy of
// each envelope, its points moved back by `cut` (both parts keep every point, as they keep
// the whole source).
void splitTakeEnvelopes(const Take& left, Take& right, double cut);
bool isTrackEnvelopeName(const std::string& name);
bool isTakeEnvelopeName(const std::string& name);

// What GetLastTouchedFX answers after the user touched a track FX parameter (track counted
// from 1, 0 = master) or a take FX parameter.
void touchTrackFx(Host& h, int trackNumber, int fx, int param);
void touchTakeFx(Host& h, int trackNumber, int itemIndex, int takeIndex, int fx, int param);

double scaleToEnvelope(int mode, double value);   // amplitude -> raw
double scaleFromEnvelope(int mode, double value); // raw -> amplitude
double evaluatePoints(const std::vector<EnvPoint>& points, double time, double fallback);

// Item chunks (GetItemStateChunk / SetItemStateChunk).
std::string itemChunk(const Item& item);
// Chunk text pieces shared with the track chunk (track_chunk.cpp). A text quoted as REAPER
// quotes it: with the first of " ' ` that it does not hold.
std::string chunkQuoted(const std::string& s);
// An FX chain block (tag "FXCHAIN" of a track, "TAKEFX" of a take): each plug-in followed by
// the blocks `block` gives for its parameter envelopes; empty without plug-ins.
std::string fxChainBlock(const char* tag, const std::vector<std::string>& fx,
                         const EnvelopeSet& envelopes,
                         const std::function<std::string(const Envelope&)>& block);
// Applies an item chunk as described above; false (and a failure) when it cannot.
bool applyItemChunk(Item& item, const std::string& text);
// Applies an envelope chunk; false (and a failure naming `fn`) when it cannot be read.
bool applyEnvelopeChunk(Envelope& env, const std::string& text, const char* fn);

} // namespace sim
