/*
 * Turns a track into state-chunk text and puts such text back onto a track. trackChunk writes the
 * fields, the track envelopes, the FX chain and the items. applyTrackChunk works in stages: it
 * splits the text into stripped lines, collects what they say in Parsed, matches the ITEM blocks
 * to items in the open tabs, and only then writes to the track. A refusal in the early stages
 * therefore comes before the track is changed. The two sides must agree: a new kind of line in the
 * writer needs a branch in the reader, or the chunk is refused.
 */
#include "track_chunk.hpp"

#include "clipboard.hpp"
#include "envelopes.hpp"
#include "host.hpp"
#include "project.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace sim {
namespace {

// Fifteen digits keep large whole numbers whole: 16777216 prints as such, where plain %g would
// give 1.67772e+07. 0.1 still prints as 0.1.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// The quoted text after a key ("NAME "), or nothing when it is not one quoted text.
std::optional<std::string> unquoted(const std::string& rest) {
    // A lone quote character would otherwise pass as both the opening and the closing one.
    if (rest.size() < 2) return std::nullopt;
    const char q = rest.front();
    if ((q != '"' && q != '\'' && q != '`') || rest.back() != q) return std::nullopt;
    const std::string inner = rest.substr(1, rest.size() - 2);
    // Refuses two texts on one line: "a" "b" also starts and ends with a quote, but has quotes
    // inside.
    if (inner.find(q) != std::string::npos) return std::nullopt;
    return inner;
}

// Strips only leading blanks, so the later exact comparisons with ">" work on indented text. A
// blank line stays in the list as an empty string.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        const size_t a = l.find_first_not_of(" \t");
        out.push_back(a == std::string::npos ? std::string() : l.substr(a));
    }
    return out;
}

// Numbers of a line after its key; nothing when one does not read whole as a number.
std::optional<std::vector<double>> numbers(const std::string& rest) {
    std::vector<double> out;
    std::istringstream in(rest);
    for (std::string t; in >> t;) {
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        // strtod stops at the first character it cannot use, so "1.5x" leaves end on the x and the
        // whole line is refused.
        if (end == t.c_str() || *end) return std::nullopt;
        out.push_back(v);
    }
    return out;
}

// Maps a chunk keyword to the envelope name that trackEnvelope takes. It returns a reference to
// one static map because the caller compares an iterator from one call with end() from another.
const std::map<std::string, std::string>& envelopeNames() {
    static const std::map<std::string, std::string> m{{"VOLENV", "Volume (Pre-FX)"},
                                                      {"PANENV", "Pan (Pre-FX)"},
                                                      {"VOLENV2", "Volume"},
                                                      {"PANENV2", "Pan"},
                                                      {"MUTEENV", "Mute"}};
    return m;
}

// Takes the word after "<": in "<VOLENV2 x" the space is at 8, so seven characters from index 1
// are kept. Without a space it takes the rest of the line.
std::string blockName(const std::string& header) {
    return header.substr(1, header.find(' ') == std::string::npos ? std::string::npos
                                                                  : header.find(' ') - 1);
}

// The block that starts at ls[i] (a "<" line), through its closing ">"; i moves onto it.
std::optional<std::string> block(const std::vector<std::string>& ls, size_t& i) {
    std::string out;
    int depth = 0;
    for (; i < ls.size(); ++i) {
        out += ls[i] + "\n";
        if (!ls[i].empty() && ls[i][0] == '<') ++depth;
        // Only a line that is exactly ">" closes a level, so nested blocks stay inside the text
        // returned. If the outermost one is missing, i ends at ls.size().
        if (ls[i] == ">" && --depth == 0) return out;
    }
    return std::nullopt;
}

struct EnvelopeBlock {
    std::string name; // track envelope name; empty for an FX parameter
    int fx = -1, param = -1;
    std::string text;
};

// What the chunk asks for, held apart from the track until the whole text has been read. A field
// or an optional that is not filled leaves the track's value alone.
struct Parsed {
    std::vector<std::pair<double Track::*, double>> fields;
    std::optional<std::string> name;
    std::optional<bool> selected;
    std::vector<std::string> fx;
    std::vector<EnvelopeBlock> envelopes;
    std::vector<std::string> items; // item blocks
};

} // namespace

std::string trackChunk(const Track& t) {
    Model& m = *t.project->host->model;
    std::string out = "<TRACK\n";
    out += "NAME " + chunkQuoted(t.name) + "\n";
    out += "PEAKCOL " + num(t.customColor) + "\n";
    out += "MUTESOLO " + num(t.mute) + " " + num(t.solo) + " 0\n";
    out += "NCHAN " + num(t.nchan) + "\n";
    out += "ISBUS " + num(t.folderDepth) + " " + num(t.folderCompact) + "\n";
    out += "TRACKHEIGHT " + num(t.heightOverride) + " 0\n";
    out += "SHOWINTCP " + num(t.showInTcp) + "\n";
    out += std::string("SEL ") + (t.selected ? "1" : "0") + "\n";
    out += "TRACKID " + m.envelopes.guidOf(&t) + "\n";
    // Envelopes with an fx index are left to fxChainBlock below, as they belong inside the FX
    // chain.
    for (const auto& e : t.envelopes.list)
        if (e->fx < 0) out += e->chunk();
    out += fxChainBlock("FXCHAIN", t.fx, t.envelopes, [](const Envelope& e) { return e.chunk(); });
    for (const auto& it : t.items)
        out += itemChunk(*it);
    out += ">\n";
    return out;
}

bool applyTrackChunk(Track& track, const std::string& text, const char* fn) {
    Project& p = *track.project;
    Host& h = *p.host;
    Model& m = *h.model;
    auto bad = [&](const std::string& why) {
        h.fail(std::string(fn) + ": " + why);
        return false;
    };
    const auto ls = linesOf(text);
    if (ls.empty() || ls[0] != "<TRACK") return bad("the chunk does not start with <TRACK");
    Parsed parsed;
    bool closed = false;
    for (size_t i = 1; i < ls.size(); ++i) {
        const std::string& l = ls[i];
        if (l.empty()) continue;
        if (l == ">") {
            closed = true;
            // Even a blank line after the closing ">" counts as text here, since linesOf keeps it.
            // The newline that ends the chunk adds no line.
            if (i + 1 != ls.size()) return bad("text after the chunk's closing \">\"");
            break;
        }
        if (l[0] == '<') {
            // Kept for the messages and the block name, because block moves i to the closing line.
            const size_t at = i;
            auto b = block(ls, i);
            if (!b) return bad("a block without its closing \">\": " + ls[at]);
            const std::string name = blockName(ls[at]);
            if (name == "ITEM") {
                parsed.items.push_back(*b);
            } else if (auto e = envelopeNames().find(name); e != envelopeNames().end()) {
                parsed.envelopes.push_back({e->second, -1, -1, *b});
            } else if (name == "FXCHAIN") {
                const auto inner = linesOf(*b);
                // Skips the "<FXCHAIN" header and the closing ">", the first and last lines of the
                // block.
                for (size_t k = 1; k + 1 < inner.size(); ++k) {
                    const std::string& fl = inner[k];
                    if (fl == "SHOW 0" || fl == "LASTSEL 0" || fl == "DOCKED 0" ||
                        fl == "BYPASS 0 0 0" || fl == "WAK 0 0")
                        continue;
                    if (fl.rfind("<FX ", 0) == 0) {
                        auto fxName = unquoted(fl.substr(4));
                        // The FX block must close on the very next line. That line is stepped over
                        // by the extra ++k below.
                        if (!fxName || k + 1 >= inner.size() || inner[k + 1] != ">")
                            return bad("an FX block it cannot read: " + fl);
                        parsed.fx.push_back(*fxName);
                        ++k;
                        continue;
                    }
                    // A parameter envelope belongs to the FX read last, so one before the first FX
                    // is refused. After two FX lines its index is 2 - 1 = 1.
                    if (fl.rfind("<PARMENV ", 0) == 0 && !parsed.fx.empty()) {
                        const int param = std::atoi(fl.c_str() + 9);
                        size_t j = k;
                        auto eb = block(inner, j);
                        if (!eb) return bad("an FX envelope without its closing \">\"");
                        parsed.envelopes.push_back(
                            {{}, static_cast<int>(parsed.fx.size()) - 1, param, *eb});
                        k = j;
                        continue;
                    }
                    return bad("a line of the FX chain it cannot read: " + fl);
                }
            } else {
                return bad("a block it does not model: " + ls[at]);
            }
            continue;
        }
        const size_t sp = l.find(' ');
        const std::string key = l.substr(0, sp);
        const std::string rest = sp == std::string::npos ? std::string() : l.substr(sp + 1);
        if (key == "NAME") {
            parsed.name = unquoted(rest);
            if (!parsed.name) return bad("a NAME it cannot read: " + l);
            continue;
        }
        if (key == "TRACKID") continue; // the track keeps its own
        const auto v = numbers(rest);
        if (!v) return bad("a line it cannot read: " + l);
        // The count must match exactly. A known key with too few or too many numbers falls through
        // to the final refusal, as an unknown key does.
        auto need = [&](size_t n) { return v->size() == n; };
        if (key == "PEAKCOL" && need(1)) {
            parsed.fields.emplace_back(&Track::customColor, (*v)[0]);
        } else if (key == "MUTESOLO" && need(3)) {
            // The third number of this line, like the second of TRACKHEIGHT, has to be there but
            // is not used.
            parsed.fields.emplace_back(&Track::mute, (*v)[0]);
            parsed.fields.emplace_back(&Track::solo, (*v)[1]);
        } else if (key == "NCHAN" && need(1)) {
            parsed.fields.emplace_back(&Track::nchan, (*v)[0]);
        } else if (key == "ISBUS" && need(2)) {
            parsed.fields.emplace_back(&Track::folderDepth, (*v)[0]);
            parsed.fields.emplace_back(&Track::folderCompact, (*v)[1]);
        } else if (key == "TRACKHEIGHT" && need(2)) {
            parsed.fields.emplace_back(&Track::heightOverride, (*v)[0]);
        } else if (key == "SHOWINTCP" && need(1)) {
            parsed.fields.emplace_back(&Track::showInTcp, (*v)[0]);
        } else if (key == "SEL" && need(1)) {
            parsed.selected = (*v)[0] != 0.0;
        } else {
            return bad("a line it cannot read: " + l);
        }
    }
    if (!closed) return bad("a chunk without its closing \">\"");
    if (&track == p.master.get() && !parsed.items.empty())
        return bad("items in the master track's chunk");

    // Which item each block names: one of this track's, or one to copy.
    struct ItemPlan {
        Item* keep = nullptr;
        const Item* copyOf = nullptr;
    };
    std::vector<ItemPlan> plan;
    for (const std::string& b : parsed.items) {
        // "\nIGUID " is seven characters long, so the id starts at g + 7 and runs to the end of
        // that line.
        const size_t g = b.find("\nIGUID ");
        const std::string guid =
            g == std::string::npos ? std::string() : b.substr(g + 7, b.find('\n', g + 7) - g - 7);
        ItemPlan ip;
        // Searches the open tabs, and the first match wins. The id and the full text must both
        // agree, so a block edited after it was taken from an item finds no match. The comparison
        // also needs itemChunk to write unindented lines, because b was rebuilt from stripped
        // ones.
        for (const auto& proj : m.projects)
            for (Item* it : proj->allItems())
                if (!ip.keep && !ip.copyOf && m.envelopes.guidOf(it) == guid &&
                    itemChunk(*it) == b) {
                    if (it->track == &track)
                        ip.keep = it;
                    else
                        ip.copyOf = it;
                }
        if (!ip.keep && !ip.copyOf)
            return bad("an item block that is no item's chunk (not modelled): IGUID " + guid);
        plan.push_back(ip);
    }

    for (const auto& [field, value] : parsed.fields)
        p.store(track.*field, value);
    // An equal name is skipped, so that setting a track's own chunk again does not count as a
    // rename.
    if (parsed.name && *parsed.name != track.name) {
        track.name = *parsed.name;
        p.changed();
    }
    if (parsed.selected) p.select(track.selected, *parsed.selected);
    // A chunk without an FXCHAIN block has an empty list here and so removes the track's FX. This
    // has to precede the envelopes, whose fx index points into the new list.
    if (track.fx != parsed.fx) {
        track.fx = parsed.fx;
        p.changed();
    }
    for (const EnvelopeBlock& eb : parsed.envelopes) {
        Envelope* env =
            eb.fx < 0 ? &trackEnvelope(track, eb.name) : trackFxEnvelope(track, eb.fx, eb.param);
        if (!env) return bad("an FX envelope of a parameter the plug-in lacks");
        if (!applyEnvelopeChunk(*env, eb.text, fn)) return false;
    }
    // Holds the new copies as well as the items that stay, so the sweep below does not take a
    // fresh copy for one the chunk left out.
    std::vector<Item*> kept;
    for (const ItemPlan& ip : plan)
        kept.push_back(ip.keep ? ip.keep : &copyItemOnto(*ip.copyOf, track));
    // Gathered first, so that deleting does not disturb the list while it is being walked.
    std::vector<Item*> gone;
    for (const auto& it : track.items)
        if (std::find(kept.begin(), kept.end(), it.get()) == kept.end()) gone.push_back(it.get());
    for (Item* it : gone)
        m.kill(it);
    p.itemsMoved = true;
    return true;
}

} // namespace sim
