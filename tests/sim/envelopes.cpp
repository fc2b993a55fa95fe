/*
 * Builds track and take envelopes, evaluates their curves and converts them to and from chunk
 * text. New envelopes end up in insertEnvelope, which gives them a GUID, a sorted place in the
 * owner's list and an entry in the model. Incoming chunk text is first parsed into copies; the
 * real envelopes change only after all of it has been accepted, and otherwise the host's fail is
 * called and they stay as they were. Item chunks are matched to envelopes by position, so the code
 * that writes blocks and the code that lists envelopes must keep the same order.
 */
#include "envelopes.hpp"

#include "host.hpp"
#include "project.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <sstream>

namespace sim {
namespace {

// One built-in envelope. Lookups go by name, so names must be unique within a table, while
// chunkName may mean different things per owner: VOLENV is the pre-FX volume on a track but the
// plain volume on a take.
struct Builtin {
    const char* name;
    const char* chunkName;
    int scaling;
    double defaultValue; // raw
    double minValue, maxValue;
};
// In list order (see the header).
const Builtin kTrackBuiltins[] = {
    {"Volume (Pre-FX)", "VOLENV", 1, 1.0, 0.0, 2.0}, {"Pan (Pre-FX)", "PANENV", 0, 0.0, -1.0, 1.0},
    {"Volume", "VOLENV2", 1, 1.0, 0.0, 2.0},         {"Pan", "PANENV2", 0, 0.0, -1.0, 1.0},
    {"Mute", "MUTEENV", 0, 1.0, 0.0, 1.0},
};
// Row order matters twice in both tables: rankOf sorts by it, and the builders fall back to a
// fixed row (track row 2, take row 0) for an unknown name.
const Builtin kTakeBuiltins[] = {
    {"Volume", "VOLENV", 1, 1.0, 0.0, 2.0},
    {"Pan", "PANENV", 0, 0.0, -1.0, 1.0},
    {"Mute", "MUTEENV", 0, 1.0, 0.0, 1.0},
    {"Pitch", "PITCHENV", 0, 0.0, -3.0, 3.0},
};

// The match is exact, case included; null means the table has no such name.
template <size_t N> const Builtin* findBuiltin(const Builtin (&table)[N], const std::string& n) {
    for (const Builtin& b : table)
        if (n == b.name) return &b;
    return nullptr;
}

// Where an envelope sorts in its owner's list: built-ins by table row, then FX parameters.
long rankOf(const Envelope& e) {
    // FX envelopes sort by FX, then by parameter: FX 0 parameter 3 ranks 1003, FX 1 parameter 0
    // ranks 101000. The order holds while parameter numbers stay below 100000.
    if (e.fx >= 0) return 1000 + static_cast<long>(e.fx) * 100000 + e.param;
    const auto row = [&](const auto& table) {
        long i = 0;
        for (const Builtin& b : table) {
            if (e.name == b.name) return i;
            ++i;
        }
        // A name in no row ranks after the built-ins but still ahead of the FX parameters.
        return i;
    };
    return e.track ? row(kTrackBuiltins) : row(kTakeBuiltins);
}

// Reached through the owner, so the envelope's track or take must already be set.
Model& modelOf(const Envelope& e) {
    return *e.project()->host->model;
}

EnvelopeSet& setOf(const Envelope& e) {
    return e.track ? e.track->envelopes : e.take->envelopes;
}

// Takes ownership and returns a reference to the stored envelope. The caller must have set the
// track or take, since the list, the model and the project are all found through it.
Envelope& insertEnvelope(std::unique_ptr<Envelope> env) {
    EnvelopeSet& set = setOf(*env);
    Model& m = modelOf(*env);
    // Keyed by the object's address, which moving the unique_ptr leaves unchanged. It also
    // replaces a GUID that came along with a copied envelope, as in splitTakeEnvelopes.
    env->guid = m.envelopes.guidOf(env.get());
    const long rank = rankOf(*env);
    // Inserting before the first higher rank keeps the list sorted: rank 2 goes between ranks 0
    // and 4, and an equal rank goes after its equals.
    auto at = std::find_if(set.list.begin(), set.list.end(),
                           [&](const auto& e) { return rankOf(*e) > rank; });
    Envelope& ref = **set.list.insert(at, std::move(env));
    m.add(&ref, Kind::Envelope);
    ref.project()->changed();
    return ref;
}

// The result has no owner yet; the caller sets track or take before passing it to insertEnvelope.
std::unique_ptr<Envelope> fromBuiltin(const Builtin& b) {
    auto e = std::make_unique<Envelope>();
    e->name = b.name;
    e->chunkName = b.chunkName;
    e->scaling = b.scaling;
    e->defaultValue = b.defaultValue;
    e->minValue = b.minValue;
    e->maxValue = b.maxValue;
    return e;
}

// Parameters count from 0 but are shown from 1: parameter 0 of an FX called X gives "Param 1 / X".
std::string fxEnvelopeName(const std::string& fxName, int param) {
    return "Param " + std::to_string(param + 1) + " / " + fxName;
}

bool looksLikeFxEnvelopeName(const std::string& name) {
    return name.find(" / ") != std::string::npos;
}

// One of track and take is given, the other is null. An index outside the chain or the parameter
// count gives null; an envelope that already exists is returned, so repeated calls add no
// duplicate.
Envelope* makeFxEnvelope(Track* track, Take* take, const std::vector<std::string>& chain, int fx,
                         int param) {
    Model& m = track ? *track->project->host->model : *take->item->track->project->host->model;
    if (fx < 0 || fx >= static_cast<int>(chain.size()) || param < 0 ||
        param >= m.envelopes.fxParams)
        return nullptr;
    EnvelopeSet& set = track ? track->envelopes : take->envelopes;
    if (Envelope* e = set.fxParam(fx, param)) return e;
    auto e = std::make_unique<Envelope>();
    e->track = track;
    e->take = take;
    e->fx = fx;
    e->param = param;
    e->name = fxEnvelopeName(chain[fx], param);
    e->chunkName = "PARMENV";
    return &insertEnvelope(std::move(e));
}

// ---- shapes

double shapeFraction(int shape, double tension, double x) {
    // Turns the fraction x of the way through a segment into the fraction of the value change
    // reached there. At x = 0.5 shape 2 gives 0.5, shape 3 gives 0.875 and shape 4 gives 0.125.
    // Shape 1 is answered by evaluatePoints before it calls this.
    switch (shape) {
    case 2:
        return (1.0 - std::cos(std::numbers::pi * x)) / 2.0;
    case 3:
        return 1.0 - std::pow(1.0 - x, 3);
    case 4:
        return x * x * x;
    case 5: {
        // A quadratic curve from (0, 0) to (1, 1) whose control point (cx, cy) moves with the
        // tension: 0 puts it at (0.5, 0.5), a straight line; 1 at (1, 0), a slow start; -1 at (0,
        // 1), a fast start.
        const double k = std::clamp(tension, -1.0, 1.0);
        const double cx = (1.0 + k) / 2.0;
        const double cy = (1.0 - k) / 2.0;
        // x(u) = 2u(1-u)cx + u^2 = (1 - 2cx)u^2 + 2cx u, solved for u in [0, 1].
        const double a = 1.0 - 2.0 * cx;
        double u;
        // At tension 0 the quadratic term vanishes and the formula below would divide by zero;
        // x(u) is then simply u. With tension 1 and x = 0.75, a is -1, u comes out as 0.5 and the
        // result is 0.25.
        if (std::fabs(a) < 1e-12)
            u = x;
        else
            u = (-2.0 * cx + std::sqrt(4.0 * cx * cx + 4.0 * a * x)) / (2.0 * a);
        // Rounding in the square root can push u slightly past either end.
        u = std::clamp(u, 0.0, 1.0);
        return 2.0 * u * (1.0 - u) * cy + u * u;
    }
    default:
        return x;
    }
}

// ---- chunk text

std::string num(double v, int digits) {
    if (v == 0.0) return "0"; // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}
// Positions, lengths and times get 15 digits.
std::string t15(double v) {
    return num(v, 15);
}
// Envelope values get 10 digits, so one third is written as 0.3333333333 and reads back as that
// rounded number.
std::string v10(double v) {
    return num(v, 10);
}

// Splits on runs of whitespace, so indentation and double spaces do not matter, but quotes do not
// hold a field together.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

// The whole token has to be a finite number: "1.5x", "inf" and "nan" are refused.
bool number(const std::string& token, double& v) {
    if (token.empty()) return false;
    char* end = nullptr;
    v = std::strtod(token.c_str(), &end);
    return end == token.c_str() + token.size() && std::isfinite(v);
}

// Accepts any spelling of a whole number, such as "3.0" or "1e3". The limit of 1e9 keeps the cast
// within int, and v is left alone on failure.
bool integer(const std::string& token, int& v) {
    double d;
    if (!number(token, d) || d != std::floor(d) || std::fabs(d) > 1e9) return false;
    v = static_cast<int>(d);
    return true;
}

// A final newline adds no empty line, while empty lines in between are kept: "a\n\nb\n" gives "a",
// "" and "b". A last line without a newline counts too.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from < text.size()) {
        const size_t nl = std::min(text.find('\n', from), text.size());
        out.push_back(text.substr(from, nl - from));
        from = nl + 1;
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Only FX parameter envelopes carry fields here, for example "<PARMENV 3 0 1 0.5" for parameter 3
// with range 0 to 1 and default 0.5. parseEnvelope expects those five tokens.
std::string header(const Envelope& e) {
    std::string h = "<" + e.chunkName;
    if (e.chunkName == "PARMENV")
        h += " " + std::to_string(e.param) + " " + v10(e.minValue) + " " + v10(e.maxValue) + " " +
             v10(e.defaultValue);
    return h;
}

// Reads an envelope chunk into a copy of `env`: the envelope as the chunk describes it.
std::optional<Envelope> parseEnvelope(const Envelope& env, const std::string& text,
                                      std::string& error) {
    // The copy keeps what the text does not describe, such as owner, name and scaling. The fields
    // reset below take these values when their line is absent, instead of keeping the old state;
    // the GUID is not reset, so text without EGUID keeps the current one.
    Envelope e = env;
    e.visible = true;
    e.inLane = false;
    e.active = true;
    e.armed = false;
    e.laneHeight = 0;
    e.defaultShape = 0;
    e.points.clear();
    e.items.clear();
    std::vector<bool> poolUsed(env.items.size(), false);

    const auto ls = lines(text);
    size_t i = 0;
    while (i < ls.size() && trimmed(ls[i]).empty())
        ++i;
    if (i == ls.size()) {
        error = "an empty chunk";
        return std::nullopt;
    }
    const auto head = tokens(ls[i]);
    // The full token is compared, so a VOLENV2 chunk is refused by a VOLENV envelope.
    if (head.empty() || head[0] != "<" + env.chunkName) {
        error = "a chunk of another kind of envelope: \"" + trimmed(ls[i]) + "\"";
        return std::nullopt;
    }
    if (env.chunkName == "PARMENV") {
        int param = -1;
        double lo, hi, def;
        // The parameter number must be this envelope's own; the range and default are taken over
        // from the text.
        if (head.size() != 5 || !integer(head[1], param) || param != env.param ||
            !number(head[2], lo) || !number(head[3], hi) || !number(head[4], def)) {
            error = "an FX parameter header that is not this envelope's: \"" + ls[i] + "\"";
            return std::nullopt;
        }
        e.minValue = lo;
        e.maxValue = hi;
        e.defaultValue = def;
    } else if (head.size() != 1) {
        error = "an envelope header with fields: \"" + ls[i] + "\"";
        return std::nullopt;
    }
    bool closed = false;
    for (++i; i < ls.size(); ++i) {
        const auto t = tokens(ls[i]);
        // Past the closing line only blank lines are accepted.
        if (closed) {
            if (!t.empty()) {
                error = "text after the chunk's end: \"" + ls[i] + "\"";
                return std::nullopt;
            }
            continue;
        }
        if (t.empty()) continue;
        const std::string& key = t[0];
        // Sets the message and yields the empty result, so each branch can refuse its line with
        // one return.
        const auto bad = [&] {
            error = "a line it cannot read: \"" + ls[i] + "\"";
            return std::nullopt;
        };
        std::vector<double> n;
        // Fields are converted up front, so n[0] is t[1], n[1] is t[2] and so on. EGUID is left
        // out because its field is not a number.
        for (size_t k = 1; k < t.size(); ++k) {
            double v;
            if (key == "EGUID") break;
            if (!number(t[k], v)) return bad();
            n.push_back(v);
        }
        const auto flag = [](double v) { return v != 0.0; };
        if (key == ">") {
            if (t.size() != 1) return bad();
            closed = true;
        } else if (key == "EGUID") {
            if (t.size() != 2 || t[1].size() < 3 || t[1].front() != '{' || t[1].back() != '}')
                return bad();
            e.guid = t[1];
        } else if (key == "ACT") {
            if (n.size() != 2) return bad();
            e.active = flag(n[0]);
        } else if (key == "VIS") {
            if (n.size() != 3) return bad();
            e.visible = flag(n[0]);
            e.inLane = flag(n[1]);
        } else if (key == "LANEHEIGHT") {
            if (n.size() != 2 || !integer(t[1], e.laneHeight)) return bad();
        } else if (key == "ARM") {
            if (n.size() != 1) return bad();
            e.armed = flag(n[0]);
        } else if (key == "DEFSHAPE") {
            if (n.size() != 3 || !integer(t[1], e.defaultShape)) return bad();
        } else if (key == "VOLTYPE") {
            // Accepted only with the value 1 and only for envelopes with scaling 1, the same ones
            // for which Envelope::chunk writes the line.
            if (env.scaling != 1 || n.size() != 1 || n[0] != 1.0) return bad();
        } else if (key == "POOLEDENVINST") {
            // A take envelope refuses automation items.
            if (env.take || n.size() != 9) return bad();
            AutomationItem a;
            if (!integer(t[1], a.pool)) return bad();
            a.position = n[1];
            a.length = n[2];
            a.startOffs = n[3];
            a.playRate = n[4];
            a.selected = flag(n[5]);
            a.baseline = n[6];
            a.amplitude = n[7];
            a.loop = flag(n[8]);
            // The text carries no points for automation items, so they come from a current item of
            // the same pool. Marking each as used pairs repeated pools one to one in order; an
            // instance with no partner left starts without points.
            for (size_t k = 0; k < env.items.size(); ++k)
                if (!poolUsed[k] && env.items[k].pool == a.pool) {
                    poolUsed[k] = true;
                    a.points = env.items[k].points;
                    break;
                }
            e.items.push_back(std::move(a));
        } else if (key == "PT") {
            // Three fields give time, value and shape, five add the selection and seven add the
            // tension. "PT 1 0.5 5 0 1 0 0.3" is a selected point with tension 0.3; n[3] and n[5]
            // must be numbers but are otherwise ignored.
            if (n.size() != 3 && n.size() != 5 && n.size() != 7) return bad();
            EnvPoint p;
            p.time = n[0];
            p.value = n[1];
            if (!integer(t[3], p.shape) || p.shape < 0 || p.shape > 5) return bad();
            if (n.size() >= 5) p.selected = flag(n[4]);
            if (n.size() == 7) p.tension = n[6];
            e.points.push_back(p);
        } else {
            // An unknown key refuses the whole chunk instead of being skipped, so nothing in the
            // text is lost silently.
            return bad();
        }
    }
    if (!closed) {
        error = "a chunk without its closing \">\"";
        return std::nullopt;
    }
    return e;
}

// Lines of an envelope block that the item chunk scan recognises.
bool isEnvelopeHeader(const std::string& line) {
    const std::string t = trimmed(line);
    for (const char* k : {"<VOLENV", "<PANENV", "<MUTEENV", "<PITCHENV", "<PARMENV"}) {
        const size_t n = std::strlen(k);
        // The key must end the line or be followed by a space; otherwise "<VOLENV2" would pass as
        // "<VOLENV".
        if (t.compare(0, n, k) == 0 && (t.size() == n || t[n] == ' ')) return true;
    }
    return false;
}

void fadeLine(std::string& out, const char* key, double shape, double len, double lenAuto,
              double dir) {
    out += std::string(key) + " " + t15(shape) + " " + t15(len) + " " + t15(lenAuto) + " 0 0 " +
           t15(dir) + " 0\n";
}

// The item chunk with each envelope's block given by `block`.
std::string itemChunkWith(const Item& item,
                          const std::function<std::string(const Envelope&)>& block) {
    // The callback supplies the envelope text: itemChunk passes each envelope's own chunk,
    // applyItemChunk the reprinted form of what it parsed. As that one compares the result byte
    // for byte, a line added or changed here also changes which texts it accepts.
    Model& m = *item.track->project->host->model;
    std::string out = "<ITEM\n";
    out += "POSITION " + t15(item.position) + "\n";
    out += "SNAPOFFS " + t15(item.snapOffset) + "\n";
    out += "LENGTH " + t15(item.length) + "\n";
    out += "LOOP " + t15(item.loopSrc) + "\n";
    out += "ALLTAKES 0\n";
    fadeLine(out, "FADEIN", item.fadeInShape, item.fadeIn, item.fadeInAuto, item.fadeInDir);
    fadeLine(out, "FADEOUT", item.fadeOutShape, item.fadeOut, item.fadeOutAuto, item.fadeOutDir);
    out += "MUTE " + t15(item.mute) + " 0\n";
    out += std::string("SEL ") + (item.selected ? "1" : "0") + "\n";
    out += "IGUID " + m.envelopes.guidOf(&item) + "\n";
    if (!item.label.empty()) out += "NOTES " + chunkQuoted(item.label) + "\n";
    out += "VOLPAN " + t15(item.vol) + " 0 1 -1\n";
    for (size_t k = 0; k < item.takes.size(); ++k) {
        const Take& t = *item.takes[k];
        // The first take gets no TAKE line. With three takes and activeTake 1, the second starts
        // with "TAKE SEL" and the third with "TAKE".
        if (k > 0) out += static_cast<int>(k) == item.activeTake ? "TAKE SEL\n" : "TAKE\n";
        out += "NAME " + chunkQuoted(t.name) + "\n";
        out += "SOFFS " + t15(t.startOffs) + "\n";
        out += "PLAYRATE " + t15(t.playRate) + " 1 " + t15(t.pitch) + " -1 0 0.0025\n";
        out += "CHANMODE " + t15(t.chanMode) + "\n";
        out += "GUID " + m.envelopes.guidOf(&t) + "\n";
        if (t.source)
            out += "<SOURCE WAVE\nFILE " + chunkQuoted(t.source->file) + "\n>\n";
        else
            out += "<SOURCE EMPTY\n>\n";
        // Built-in envelopes come first and FX envelopes follow inside the chain block;
        // itemEnvelopes walks them in the same order.
        for (const auto& e : t.envelopes.list)
            if (e->fx < 0) out += block(*e);
        out += fxChainBlock("TAKEFX", t.fx, t.envelopes, block);
    }
    out += ">\n";
    return out;
}

// Envelopes of an item in the order their blocks stand in its chunk.
std::vector<Envelope*> itemEnvelopes(const Item& item) {
    // applyItemChunk pairs the k-th entry with the k-th block of the text, so this order must
    // follow itemChunkWith and fxChainBlock. An envelope whose FX index lies beyond the chain
    // appears in neither.
    std::vector<Envelope*> out;
    for (const auto& t : item.takes) {
        for (const auto& e : t->envelopes.list)
            if (e->fx < 0) out.push_back(e.get());
        for (size_t f = 0; f < t->fx.size(); ++f)
            for (const auto& e : t->envelopes.list)
                if (e->fx == static_cast<int>(f)) out.push_back(e.get());
    }
    return out;
}

// Copies what a chunk sets; raises the count when anything differs.
void applyParsed(Envelope& env, const Envelope& parsed) {
    // Taken before any field is overwritten, to be compared with the new text at the end.
    const std::string before = env.chunk();
    env.guid = parsed.guid;
    env.visible = parsed.visible;
    env.inLane = parsed.inLane;
    env.active = parsed.active;
    env.armed = parsed.armed;
    env.laneHeight = parsed.laneHeight;
    env.defaultShape = parsed.defaultShape;
    env.minValue = parsed.minValue;
    env.maxValue = parsed.maxValue;
    env.defaultValue = parsed.defaultValue;
    // Points are compared directly as well, because the text rounds values to 10 digits and would
    // hide a smaller change. This has to happen before the points are replaced.
    const bool pointsDiffer =
        env.points.size() != parsed.points.size() ||
        !std::equal(env.points.begin(), env.points.end(), parsed.points.begin(),
                    [](const EnvPoint& a, const EnvPoint& b) {
                        return a.time == b.time && a.value == b.value && a.shape == b.shape &&
                               a.tension == b.tension && a.selected == b.selected;
                    });
    env.points = parsed.points;
    env.items = parsed.items;
    if (pointsDiffer || env.chunk() != before) env.project()->changed();
}

} // namespace

// ---- points and lists

AutomationItem& AutomationItem::add(double time, double value, int shape, double tension,
                                    bool sel) {
    // Appends without sorting, so points must be added in time order for evaluation; returning the
    // item lets calls be chained.
    points.push_back({time, value, shape, tension, sel});
    return *this;
}

Project* Envelope::project() const {
    return track ? track->project : take->item->track->project;
}

Envelope& Envelope::add(double time, double value, int shape, double tension, bool sel) {
    // Like the automation item's add, this neither sorts nor reports a change to the project.
    points.push_back({time, value, shape, tension, sel});
    return *this;
}

AutomationItem& Envelope::addAutomationItem(double position, double length) {
    AutomationItem a;
    // The new pool is one above the highest in use, so the item shares points with no other: pools
    // 1 and 4 lead to 5, and an empty list to 1.
    int pool = 1;
    for (const auto& i : items)
        pool = std::max(pool, i.pool + 1);
    a.pool = pool;
    a.position = position;
    a.length = length;
    items.push_back(std::move(a));
    return items.back();
}

std::vector<EnvPoint>* Envelope::list(int autoitem) {
    // -1 selects the envelope's own points and 0 upwards an automation item; any other index gives
    // null.
    if (autoitem == -1) return &points;
    if (autoitem < 0 || autoitem >= static_cast<int>(items.size())) return nullptr;
    return &items[autoitem].points;
}

double evaluatePoints(const std::vector<EnvPoint>& pts, double time, double fallback) {
    // Without points the fallback applies; outside the points the first or last value holds. In
    // between, points (0, 0) and (2, 1) with shape 0 give x = 0.25 and value 0.25 at time 0.5.
    if (pts.empty()) return fallback;
    if (time <= pts.front().time) return pts.front().value;
    if (time >= pts.back().time) return pts.back().value;
    // The last point at or before the time starts the segment (the list is in time order;
    // Envelope_Evaluate fails the test when it is not).
    const auto next = std::upper_bound(pts.begin(), pts.end(), time,
                                       [](double t, const EnvPoint& p) { return t < p.time; });
    // The two early returns leave a time strictly inside the list, so next is neither its first
    // element nor its end. Of several points at one time, the last starts the segment.
    const EnvPoint& a = *(next - 1);
    const EnvPoint& b = *next;
    // Shape 1 holds its value until the next point; the second test avoids dividing by a
    // zero-length segment.
    if (a.shape == 1 || b.time == a.time) return a.value;
    const double x = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * shapeFraction(a.shape, a.tension, x);
}

double Envelope::evaluate(double time) const {
    // Searched from the back, so the later item wins where two overlap. The end is exclusive:
    // position 2 with length 3 covers 2 up to but not including 5. An item without points lets the
    // ones beneath it show through.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (!it->points.empty() && it->position <= time && time < it->position + it->length)
            return evaluatePoints(it->points, time, defaultValue);
    return evaluatePoints(points, time, defaultValue);
}

// parseEnvelope checks the field count of each line, constant fields included, so a change to a
// line's layout here needs the same change there.
std::string Envelope::chunk() const {
    std::string out = header(*this) + "\n";
    out += "EGUID " + guid + "\n";
    out += std::string("ACT ") + (active ? "1" : "0") + " -1\n";
    out += std::string("VIS ") + (visible ? "1" : "0") + " " + (inLane ? "1" : "0") + " 1\n";
    out += "LANEHEIGHT " + std::to_string(laneHeight) + " 0\n";
    out += std::string("ARM ") + (armed ? "1" : "0") + "\n";
    out += "DEFSHAPE " + std::to_string(defaultShape) + " -1 -1\n";
    if (scaling == 1) out += "VOLTYPE 1\n";
    for (const auto& a : items)
        out += "POOLEDENVINST " + std::to_string(a.pool) + " " + t15(a.position) + " " +
               t15(a.length) + " " + t15(a.startOffs) + " " + t15(a.playRate) + " " +
               (a.selected ? "1" : "0") + " " + v10(a.baseline) + " " + v10(a.amplitude) + " " +
               (a.loop ? "1" : "0") + "\n";
    for (const auto& p : points) {
        out += "PT " + t15(p.time) + " " + v10(p.value) + " " + std::to_string(p.shape);
        // Fields are known by position, so a tension forces the selection to be written too: an
        // unselected point with tension 0.3 ends in " 0 0 0 0.3", and a plain point stops after
        // its shape.
        if (p.selected || p.tension != 0.0) out += std::string(" 0 ") + (p.selected ? "1" : "0");
        if (p.tension != 0.0) out += " 0 " + v10(p.tension);
        out += "\n";
    }
    out += ">\n";
    return out;
}

Envelope* EnvelopeSet::byName(const std::string& name) const {
    for (const auto& e : list)
        if (e->name == name) return e.get();
    return nullptr;
}

Envelope* EnvelopeSet::fxParam(int fx, int param) const {
    for (const auto& e : list)
        if (e->fx == fx && e->param == param) return e.get();
    return nullptr;
}

// An object gets its GUID on first request and the same one afterwards. The numbers come from a
// counter, so a test that asks in the same order sees the same GUIDs on each run.
const std::string& EnvelopeWorld::guidOf(const void* object) {
    auto it = guids.find(object);
    if (it != guids.end()) return it->second;
    char buf[48];
    std::snprintf(buf, sizeof buf, "{5E4A0000-0000-4000-8000-%012X}", nextGuid++);
    return guids.emplace(object, buf).first->second;
}

// ---- builders

bool isTrackEnvelopeName(const std::string& name) {
    // For FX names only the " / " pattern is tested, not whether such an FX or parameter exists.
    return findBuiltin(kTrackBuiltins, name) || looksLikeFxEnvelopeName(name);
}
bool isTakeEnvelopeName(const std::string& name) {
    return findBuiltin(kTakeBuiltins, name) || looksLikeFxEnvelopeName(name);
}

// Returns the existing envelope or creates a built-in one. An FX parameter envelope is found here
// by name once it exists, but only trackFxEnvelope creates it.
Envelope& trackEnvelope(Track& track, const std::string& name) {
    if (Envelope* e = track.envelopes.byName(name)) return *e;
    const Builtin* b = findBuiltin(kTrackBuiltins, name);
    if (!b) {
        track.project->host->fail("no track envelope is called \"" + name + "\"");
        b = &kTrackBuiltins[2];
        // After reporting the unknown name the caller still needs a valid reference and gets
        // Volume; this second lookup prevents a duplicate of it.
        if (Envelope* e = track.envelopes.byName(b->name)) return *e;
    }
    auto e = fromBuiltin(*b);
    e->track = &track;
    return insertEnvelope(std::move(e));
}

// Works as trackEnvelope does, with the take's own Volume standing in for an unknown name.
Envelope& takeEnvelope(Take& take, const std::string& name) {
    if (Envelope* e = take.envelopes.byName(name)) return *e;
    const Builtin* b = findBuiltin(kTakeBuiltins, name);
    if (!b) {
        take.item->track->project->host->fail("no take envelope is called \"" + name + "\"");
        b = &kTakeBuiltins[0];
        if (Envelope* e = take.envelopes.byName(b->name)) return *e;
    }
    auto e = fromBuiltin(*b);
    e->take = &take;
    return insertEnvelope(std::move(e));
}

Envelope* trackFxEnvelope(Track& track, int fx, int param) {
    return makeFxEnvelope(&track, nullptr, track.fx, fx, param);
}

Envelope* takeFxEnvelope(Take& take, int fx, int param) {
    return makeFxEnvelope(nullptr, &take, take.fx, fx, param);
}

// The left take keeps its envelopes whole. The right one gets copies moved back by the cut: with a
// cut at 2, points at 1 and 3 land at -1 and 1. The negative one stays, so the curve across the
// cut keeps its form.
void splitTakeEnvelopes(const Take& left, Take& right, double cut) {
    for (const auto& e : left.envelopes.list) {
        auto copy = std::make_unique<Envelope>(*e);
        copy->take = &right;
        for (auto& p : copy->points)
            p.time -= cut;
        insertEnvelope(std::move(copy));
    }
}

// The track number stands alone here, with nothing added in the high bits.
void touchTrackFx(Host& h, int trackNumber, int fx, int param) {
    h.model->envelopes.lastTouched = EnvelopeWorld::Touched{trackNumber, fx, param};
}

void touchTakeFx(Host& h, int trackNumber, int itemIndex, int takeIndex, int fx, int param) {
    // Item and take are packed above bit 16. Item 0 on track 1 gives 65537, the added 1 telling it
    // apart from a plain track FX; take 1 with FX 2 gives 65538.
    h.model->envelopes.lastTouched = EnvelopeWorld::Touched{((itemIndex + 1) << 16) | trackNumber,
                                                            (takeIndex << 16) | fx, param};
}

// ---- scaling

double scaleToEnvelope(int mode, double value) {
    if (mode == 0) return value;
    if (mode != 1) {
        Host::current().fail("ScaleToEnvelopeMode: no scaling mode " + std::to_string(mode));
        return value;
    }
    // Written as a negated test so that NaN gets in here too and is passed through, while zero and
    // negative values become 0.
    if (!(value > 0.0)) return std::isnan(value) ? value : 0.0;
    // Mode 1 is a fourth root: 0.0625 becomes 0.5 and 1 stays 1.
    return std::pow(value, 0.25);
}

double scaleFromEnvelope(int mode, double value) {
    if (mode == 0) return value;
    if (mode != 1) {
        Host::current().fail("ScaleFromEnvelopeMode: no scaling mode " + std::to_string(mode));
        return value;
    }
    if (!(value > 0.0)) return std::isnan(value) ? value : 0.0;
    // Squaring twice gives the fourth power, undoing scaleToEnvelope: 0.5 becomes 0.0625.
    const double sq = value * value;
    return sq * sq;
}

// ---- chunks

std::string chunkQuoted(const std::string& s) {
    // The text itself is never altered; the first quote character it does not contain is used,
    // with the backtick as the last choice. A name holding double quotes is thus wrapped in single
    // ones.
    if (s.find('"') == std::string::npos) return '"' + s + '"';
    if (s.find('\'') == std::string::npos) return '\'' + s + '\'';
    return '`' + s + '`';
}

std::string fxChainBlock(const char* tag, const std::vector<std::string>& fx,
                         const EnvelopeSet& envelopes,
                         const std::function<std::string(const Envelope&)>& block) {
    // An empty chain writes nothing at all, not even an empty block.
    if (fx.empty()) return {};
    std::string out = "<" + std::string(tag) + "\nSHOW 0\nLASTSEL 0\nDOCKED 0\n";
    for (size_t f = 0; f < fx.size(); ++f) {
        out += "BYPASS 0 0 0\n<FX " + chunkQuoted(fx[f]) + "\n>\n";
        // Each FX is followed by its own envelopes in list order, which insertEnvelope keeps
        // sorted by parameter.
        for (const auto& e : envelopes.list)
            if (e->fx == static_cast<int>(f)) out += block(*e);
        out += "WAK 0 0\n";
    }
    return out + ">\n";
}

std::string itemChunk(const Item& item) {
    return itemChunkWith(item, [](const Envelope& e) { return e.chunk(); });
}

bool applyEnvelopeChunk(Envelope& env, const std::string& text, const char* fn) {
    std::string error;
    // Parsing works on a copy, so a refused text leaves the envelope untouched.
    auto parsed = parseEnvelope(env, text, error);
    if (!parsed) {
        env.project()->host->fail(std::string(fn) + ": " + error);
        return false;
    }
    applyParsed(env, *parsed);
    return true;
}

// Accepts the item's own chunk with changes in its take envelopes only. It cuts out the envelope
// blocks, parses them all, rebuilds the chunk from the results and compares that with the text
// before it changes anything.
bool applyItemChunk(Item& item, const std::string& text) {
    Host& h = *item.track->project->host;
    const auto envs = itemEnvelopes(item);
    // The envelope blocks of the text, in order.
    std::vector<std::string> blocks;
    const auto ls = lines(text);
    for (size_t i = 0; i < ls.size(); ++i) {
        if (!isEnvelopeHeader(ls[i])) continue;
        std::string block;
        size_t j = i;
        // A block runs up to the first line holding only ">", and the scan goes on after it.
        // Without such a line it takes the rest of the text, and parseEnvelope then refuses it as
        // unclosed.
        for (; j < ls.size(); ++j) {
            block += ls[j] + "\n";
            if (trimmed(ls[j]) == ">") break;
        }
        blocks.push_back(block);
        i = j;
    }
    // Blocks are paired by position, so the text can neither add nor remove an envelope.
    if (blocks.size() != envs.size()) {
        h.fail("SetItemStateChunk: " + std::to_string(blocks.size()) +
               " envelope blocks for an item with " + std::to_string(envs.size()) +
               " take envelopes");
        return false;
    }
    std::vector<Envelope> parsed;
    std::map<const Envelope*, std::string> parsedChunk;
    for (size_t k = 0; k < envs.size(); ++k) {
        std::string error;
        auto e = parseEnvelope(*envs[k], blocks[k], error);
        if (!e) {
            h.fail("SetItemStateChunk: envelope block " + std::to_string(k) + ": " + error);
            return false;
        }
        // This is the reprinted form, not the block as given, so the text must use the same
        // spelling: "1.0" where the writer puts "1" counts as a difference.
        parsedChunk[envs[k]] = e->chunk();
        parsed.push_back(std::move(*e));
    }
    const std::string expected =
        itemChunkWith(item, [&](const Envelope& e) { return parsedChunk.at(&e); });
    if (expected != text) {
        // Finds the first differing byte, counted from 0; when one text is the start of the other,
        // this is the shorter length.
        size_t at = 0;
        while (at < expected.size() && at < text.size() && expected[at] == text[at])
            ++at;
        h.fail("SetItemStateChunk: the chunk differs from the item's beyond its take envelopes "
               "(not modelled) at byte " +
               std::to_string(at));
        return false;
    }
    // Reached only when each block has parsed and the rest matches, so an error in a later block
    // cannot leave earlier envelopes changed.
    for (size_t k = 0; k < envs.size(); ++k)
        applyParsed(*envs[k], parsed[k]);
    return true;
}

} // namespace sim
