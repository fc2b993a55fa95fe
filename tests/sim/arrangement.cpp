/*
 * Draws a project as plain text: a status line, a ruler with cursor and time selection, a row per
 * track with its items and razor areas, then a listing in figures. A first pass finds the latest
 * time in use, which fixes the seconds per column, and the drawing after it turns times into
 * columns with that scale. Columns are coarse, so the listing is where close values can be told
 * apart.
 */
#include "arrangement.hpp"

#include "arrange.hpp"
#include "host.hpp"
#include "project.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sim {
namespace {

constexpr int kColumns = 60;
constexpr int kLabel = 14;

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

std::string db(double gain) {
    // The negated test also catches NaN. 0 gives -inf dB, while a negative gain, which has no
    // logarithm, is printed as it is: -1 becomes "gain -1.000". Above 0, a gain of 0.5 gives -6.02
    // dB.
    if (!(gain > 0)) return gain == 0 ? "-inf dB" : "gain " + num(gain);
    char b[32];
    std::snprintf(b, sizeof b, "%+.2f dB", 20.0 * std::log10(gain));
    return b;
}

// The razor areas of a text as start/end pairs (the first two numbers of each five tokens).
std::vector<std::pair<double, double>> areas(const std::string& text) {
    const auto tok = razorFields(text);
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i + 1 < tok.size(); i += 5) {
        char* e1 = nullptr;
        char* e2 = nullptr;
        const double s = std::strtod(tok[i].c_str(), &e1);
        const double e = std::strtod(tok[i + 1].c_str(), &e2);
        // Both numbers must fill their tokens and be finite; the first pair that fails ends the
        // reading, and the pairs before it are kept.
        if (*e1 || *e2 || !std::isfinite(s) || !std::isfinite(e)) break;
        out.emplace_back(s, e);
    }
    return out;
}

} // namespace

std::string arrangement(const Project& p) {
    // Starts at one second so that an empty project does not make col divide by zero.
    double span = 1.0;
    for (const auto& t : p.tracks) {
        for (const auto& it : t->items)
            span = std::max(span, it->end());
        for (auto [s, e] : areas(*t->razor))
            span = std::max(span, e);
    }
    span = std::max({span, p.cursor, p.timeSelection.end, p.loop.end});
    const double perColumn = span / kColumns;
    auto col = [&](double t) {
        // The small addition makes up for division rounding: with a span of 3 a column is 0.05,
        // and 0.15 / 0.05 comes out just below 3, which floor alone would put in column 2. The
        // clamp lets 60 itself through, hence strings of kColumns + 1.
        return std::clamp(static_cast<int>(std::floor(t / perColumn + 1e-9)), 0, kColumns);
    };

    std::string out =
        "cursor " + num(p.cursor) + " | time selection " +
        (p.timeSelection.exists() ? num(p.timeSelection.start) + "-" + num(p.timeSelection.end)
                                  : std::string("none")) +
        " | loop " +
        (p.loop.exists() ? num(p.loop.start) + "-" + num(p.loop.end) : std::string("none")) +
        " | " + (p.playState ? "playing at " + num(p.playPosition) : "stopped") + " | changes " +
        std::to_string(p.changeCount) + "\n";

    std::string ruler(kColumns + 1, '.');
    std::string marks(kColumns + 1, ' ');
    for (int c = 0; c <= kColumns; c += 10)
        ruler[c] = '|';
    // The end column is left out, but a selection within a single column still gets one dash.
    if (p.timeSelection.exists())
        for (int c = col(p.timeSelection.start);
             c < std::max(col(p.timeSelection.end), col(p.timeSelection.start) + 1); ++c)
            marks[c] = '-';
    marks[col(p.cursor)] = 'v';
    char scale[64];
    std::snprintf(scale, sizeof scale, "%-*s", kLabel, ("1 col=" + num(perColumn) + "s").c_str());
    out += std::string(kLabel, ' ') + marks + "\n" + scale + ruler + "\n";

    for (size_t i = 0; i < p.tracks.size(); ++i) {
        const Track& t = *p.tracks[i];
        std::string row(kColumns + 1, ' ');
        for (const auto& it : t.items) {
            const int a = col(it->position);
            const int b = std::max(a + 1, col(it->end()));
            const char fill = it->selected ? '#' : '=';
            for (int c = a; c < b && c <= kColumns; ++c)
                row[c] = fill;
            // Later marks overwrite earlier ones. At one second per column, an item from 10 to 20
            // with a fade in of 2 and a fade out of 3 gets slashes in 10 and 11 and backslashes in
            // 17 to 19; the brackets then take 10 and 19.
            for (int c = a; c < std::min(b, a + col(it->fadeIn)); ++c)
                row[c] = '/';
            for (int c = std::max(a, b - col(it->fadeOut)); c < b; ++c)
                row[c] = '\\';
            row[a] = '[';
            if (b - 1 > a) row[b - 1] = ']';
        }
        char label[64];
        // Two digits, the selection mark and a 10 character name, plus the space added below, add
        // up to kLabel, which lines the row up with the ruler.
        std::snprintf(label, sizeof label, "%2zu%c%-*.*s", i + 1, t.selected ? '*' : ' ',
                      kLabel - 4, kLabel - 4, t.name.c_str());
        out += std::string(label) + " " + row + "\n";
        const auto ra = areas(*t.razor);
        if (!ra.empty()) {
            std::string r(kColumns + 1, ' ');
            for (auto [s, e] : ra)
                for (int c = col(s); c < std::max(col(s) + 1, col(e)) && c <= kColumns; ++c)
                    r[c] = '~';
            out += std::string(kLabel, ' ') + r + "\n";
        }
    }

    for (size_t i = 0; i < p.tracks.size(); ++i) {
        const Track& t = *p.tracks[i];
        // A held height is enough to list the track, since it can differ from the override printed
        // beside it.
        if (t.heightOverride != 0 || t.solo != 0 || t.spacer != 0 || t.shownHeight >= 0)
            out += "  track " + std::to_string(i + 1) + " height " +
                   std::to_string(shownHeight(t)) + " (override " +
                   std::to_string(static_cast<int>(t.heightOverride)) + ")" +
                   (t.solo != 0 ? " solo " + std::to_string(static_cast<int>(t.solo)) : "") +
                   (t.spacer != 0 ? " spacer above" : "") + "\n";
        for (size_t j = 0; j < t.items.size(); ++j) {
            const Item& it = *t.items[j];
            out += "  item " + std::to_string(i + 1) + "." + std::to_string(j + 1) +
                   (it.label.empty() ? "" : " \"" + it.label + "\"") + " " + num(it.position) +
                   "-" + num(it.end()) + " " + db(it.vol) + " fade in " + num(it.fadeIn) + " out " +
                   num(it.fadeOut);
            if (it.fadeInAuto != -1 || it.fadeOutAuto != -1)
                out += " auto " + num(it.fadeInAuto) + "/" + num(it.fadeOutAuto);
            const Take* take = it.active();
            out += std::string(it.selected ? " selected" : "") + (it.locked() ? " locked" : "") +
                   (take && take->reversed ? " reversed" : "") + "\n";
        }
        if (!t.razor->empty())
            out += "  razor " + std::to_string(i + 1) + " \"" + *t.razor + "\"\n";
    }
    return out;
}

std::string arrangement(Host& h) {
    return arrangement(h.project());
}

} // namespace sim
