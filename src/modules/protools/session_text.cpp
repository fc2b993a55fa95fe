#include "modules/protools/session_text.hpp"

#include "modules/kit/text.hpp"

#include "modules/protools/reaper_timecode.hpp"
#include "modules/protools/session_time.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace modules::protools::session {
namespace {

using types::Item;
using types::Text;
using types::Track;

constexpr kit::ByteSet kValueTrim(" \t\r\n");

bool startsWithLabel(std::string_view line, std::string_view label) {
    if (line.size() < label.size()) return false;
    for (size_t i = 0; i < label.size(); ++i) {
        char a = line[i], b = label[i];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
        if (a != b) return false;
    }
    return true;
}

// The value after the first exact occurrence of the search text, past blanks, tabs and
// colons; empty when the label was written in another case.
std::string_view labelValue(std::string_view line, std::string_view search) {
    const size_t at = line.find(search);
    if (at == std::string_view::npos) return {};
    std::string_view rest = line.substr(at + search.size());
    const size_t b = rest.find_first_not_of(" \t:");
    if (b == std::string_view::npos) return {};
    return kit::trim(rest.substr(b), kValueTrim);
}

// "Kick (Stereo)" -> "Kick"; a name ending in ")" without " (" stays.
std::string_view cutParenthesis(std::string_view name) {
    if (name.size() <= 1 || name.back() != ')') return name;
    const size_t open = name.rfind(" (");
    if (open == std::string_view::npos) return name;
    return kit::trim(name.substr(0, open), " \t");
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "Drop" or "drop" names a drop-frame format, but not inside "Non-Drop" and the like.
bool namesDropFrame(std::string_view value) {
    if (value.size() < 4) return false;
    for (size_t at = 0; at + 4 <= value.size(); ++at) {
        const std::string_view w = value.substr(at, 4);
        if (w != "Drop" && w != "drop") continue;
        std::string_view before = value.substr(0, at);
        if (!before.empty() && (before.back() == '-' || before.back() == ' '))
            before.remove_suffix(1);
        if (before.size() >= 3) {
            const std::string_view non = before.substr(before.size() - 3);
            if ((non[0] == 'N' || non[0] == 'n') && (non[1] == 'o' || non[1] == 'O') &&
                (non[2] == 'n' || non[2] == 'N'))
                continue;
        }
        return true;
    }
    return false;
}

template <typename F> void forEachLine(std::string_view text, F&& f) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        if (!f(text.substr(start, end - start))) return;
        if (nl == std::string_view::npos) return;
        start = nl + 1;
    }
}

void headerPass(std::string_view text, SessionInfo& info) {
    forEachLine(text, [&](std::string_view line) {
        if (line.size() < 11) return true;
        if (startsWithLabel(line, "TRACK NAME:")) return false;
        if (startsWithLabel(line, "SAMPLE RATE:")) {
            const auto v = readDecimal(labelValue(line, "SAMPLE RATE"));
            if (v && *v > 0) info.sample_rate = *v;
        } else if (startsWithLabel(line, "TIMECODE FORMAT:")) {
            const std::string_view value = labelValue(line, "TIMECODE FORMAT");
            info.drop_frame = namesDropFrame(value);
            const auto rate = readDecimal(value.substr(0, value.find_first_of(" \t")));
            if (rate && *rate > 0) info.frame_rate = *rate;
        } else if (startsWithLabel(line, "SESSION START TIMECODE:")) {
            info.start_timecode = labelValue(line, "SESSION START TIMECODE");
        } else if (startsWithLabel(line, "TIME SIGNATURE:") ||
                   startsWithLabel(line, "TIMECODE TIME SIGNATURE:")) {
            const std::string_view value = labelValue(line, "TIME SIGNATURE");
            const size_t slash = value.find('/');
            if (slash != std::string_view::npos) {
                info.time_signature_numerator = readInt(value.substr(0, slash)).value_or(4);
                info.time_signature_denominator = readInt(value.substr(slash + 1)).value_or(4);
            }
        }
        return true;
    });
}

PositionFormat formatOf(std::string_view start) {
    if (start.empty()) return PositionFormat::none;
    // one walk for every mark the format is told by; "|" outranks "+", both outrank colons
    bool bar = false, plus = false;
    int colons = 0, points = 0;
    for (char c : start) {
        bar |= c == '|';
        plus |= c == '+';
        colons += c == ':' || c == ';';
        points += c == '.';
    }
    if (bar) return PositionFormat::bars_beats;
    if (plus) return PositionFormat::feet_frames;
    if (colons == 3) return PositionFormat::timecode;
    if (colons == 0 || points == 0) return PositionFormat::samples;
    return PositionFormat::min_sec;
}

// The session start in seconds, which timecode and minutes:seconds rows count from.
double sessionStartOffset(const SessionInfo& info) {
    const ParsedTimecode tc = parseTimecodeString(info.start_timecode);
    if (tc.valid)
        return timecodeToSeconds(tc.hours, tc.minutes, tc.seconds, tc.frames, info.drop_frame,
                                 info.frame_rate);
    const bool ntscDrop = info.drop_frame && info.frame_rate > 29.96 && info.frame_rate < 29.98;
    return ntscDrop ? 3599.9964 : 3600.0;
}

// Rows need at least this many fields; the state is the 7th unless the header says otherwise.
constexpr size_t kRowFields = 7;

// Calls f(index, field) for the tab-separated fields of line, untrimmed, until f returns
// false or the line ends; returns how many fields were handed out.
template <typename F> size_t forEachField(std::string_view line, F&& f) {
    const char* p = line.data();
    const char* const end = p + line.size();
    for (size_t index = 0;; ++index) {
        const char* tab =
            p == end ? nullptr : static_cast<const char*>(std::memchr(p, '\t', end - p));
        const char* fieldEnd = tab ? tab : end;
        if (!f(index, std::string_view(p, static_cast<size_t>(fieldEnd - p))) || !tab)
            return index + 1;
        p = tab + 1;
    }
}

// Where an edit list keeps its STATE: the header field of that name, else the last one.
size_t stateColumnOf(std::string_view header) {
    size_t found = std::string_view::npos, last = 0;
    forEachField(header, [&](size_t index, std::string_view field) {
        last = index;
        if (kit::trim(field, kValueTrim) == "STATE") found = index;
        return found == std::string_view::npos;
    });
    return found != std::string_view::npos ? found : last;
}

void readRow(std::string_view line, const SessionInfo& info, double startOffset, size_t stateColumn,
             std::vector<Item>& rows) {
    std::string_view lead[5], state; // fields 2 to 5: EVENT, CLIP NAME, START, END
    const size_t wanted = std::max(kRowFields, stateColumn + 1);
    const size_t count = forEachField(line, [&](size_t index, std::string_view field) {
        if (index >= 1 && index < 5) lead[index] = kit::trim(field, kValueTrim);
        if (index == stateColumn) state = kit::trim(field, kValueTrim);
        return index + 1 < wanted;
    });
    if (count < kRowFields) return;
    const std::string_view event = lead[1], name = lead[2], startText = lead[3], endText = lead[4];
    // Rows in plain timecode, nearly all, are read in one walk each; any other row the long way.
    ParsedTimecode startTc, endTc;
    const bool plain = readPlainTimecode(startText, startTc);
    const PositionFormat format = plain ? PositionFormat::timecode : formatOf(startText);
    const double offset =
        format == PositionFormat::timecode || format == PositionFormat::min_sec ? startOffset : 0.0;
    auto seconds = [&](const ParsedTimecode& tc) {
        return timecodeToSeconds(tc.hours, tc.minutes, tc.seconds, tc.frames, info.drop_frame,
                                 info.frame_rate);
    };
    const double s = plain ? seconds(startTc) : positionToSeconds(startText, format, info);
    const double e = plain && readPlainTimecode(endText, endTc)
                         ? seconds(endTc)
                         : positionToSeconds(endText, format, info);
    Item& item = rows.emplace_back();
    item.name = name;
    if (format == PositionFormat::timecode) {
        item.start_timecode = startText;
        item.end_timecode = endText;
    }
    item.position = s - offset;
    item.length = (e - offset) - (s - offset);
    if (const auto ev = readInt(event)) item.event = *ev;
    // the first byte before the search: most rows say "Unmuted"
    item.muted =
        state.size() >= 3 && state.front() == 'M' && state.find("ute") != std::string_view::npos;
}

void addPlugins(std::string_view line, std::pmr::vector<Text>& plugins) {
    const std::string_view value = labelValue(line, "PLUG-INS");
    size_t start = 0;
    for (;;) {
        const size_t tab = value.find('\t', start);
        std::string_view piece = kit::trim(
            value.substr(start, tab == std::string_view::npos ? tab : tab - start), " \t");
        piece = cutParenthesis(piece);
        if (!piece.empty()) plugins.push_back(piece);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
}

struct Block {
    Block(Text n, std::pmr::memory_resource* arena) : name(n), plugins(arena) {}
    Text name;
    std::pmr::vector<Text> plugins;
};

// The rows of a block are gathered in one reused buffer and land in the arena once, sized
// exactly: growing them in the arena would leave every outgrown copy behind.
void finish(Block& b, std::vector<Item>& rows, std::pmr::memory_resource* arena,
            std::pmr::vector<Track>& out) {
    Track t(arena);
    t.name = b.name;
    t.plugins = std::move(b.plugins);
    t.items.assign(rows.begin(), rows.end());
    rows.clear();
    applyFades(t.items);
    out.push_back(std::move(t));
}

// The length of a fade row: by its timecodes as REAPER reads them, else its length.
double fadeLength(const Item& row) {
    char a[utilities::kTimecodeBufferSize], b[utilities::kTimecodeBufferSize];
    if (row.start_timecode && row.end_timecode && kit::intoBuffer(a, *row.start_timecode) &&
        kit::intoBuffer(b, *row.end_timecode))
        return utilities::timecodeToReaperPos(b) - utilities::timecodeToReaperPos(a);
    return row.length.value_or(0.0);
}

} // namespace

std::string_view unescapeSessionText(std::string_view in, std::pmr::memory_resource* arena) {
    if (in.empty()) return {};
    char* out = static_cast<char*>(arena->allocate(in.size(), 1));
    size_t n = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '\\' && i + 1 < in.size()) {
            const char next = in[i + 1];
            const char* from = "ntr\"\\";
            const char* to = "\n\t\r\"\\";
            if (const char* k = std::strchr(from, next); k && next != '\0') {
                c = to[k - from];
                ++i;
            }
        }
        out[n++] = c;
    }
    return {out, n};
}

ParsedSession parseSessionText(std::string_view text, std::pmr::memory_resource* arena) {
    ParsedSession parsed(arena);
    headerPass(text, parsed.info);
    const double startOffset = sessionStartOffset(parsed.info); // header values are final now
    std::optional<Block> block;
    std::vector<Item> rows;
    bool inEditList = false;
    size_t stateColumn = kRowFields - 1;
    forEachLine(text, [&](std::string_view line) {
        // A row starts with a digit, so it can be no label: rows, the bulk of the text, go first.
        if (inEditList && !line.empty() && isDigit(line.front())) {
            readRow(line, parsed.info, startOffset, stateColumn, rows);
            return true;
        }
        if (line.size() >= 11 && startsWithLabel(line, "TRACK NAME:")) {
            if (block) finish(*block, rows, arena, parsed.tracks);
            block.emplace(cutParenthesis(labelValue(line, "TRACK NAME")), arena);
            inEditList = false;
            return true;
        }
        if (!block) return true;
        if (line.size() >= 7 && startsWithLabel(line, "CHANNEL") &&
            line.find("EVENT") != std::string_view::npos) {
            inEditList = true;
            stateColumn = stateColumnOf(line); // exports with user timestamps put one before it
            return true;
        }
        if (inEditList && kit::trim(line, kValueTrim).empty()) {
            inEditList = false;
            return true;
        }
        if (line.size() >= 9 && startsWithLabel(line, "PLUG-INS:"))
            addPlugins(line, block->plugins);
        return true;
    });
    if (block) finish(*block, rows, arena, parsed.tracks);
    return parsed;
}

void applyFades(std::pmr::vector<Item>& rows) {
    // Marks need no memory of their own: a fade row's name says what it is, and no neighbour
    // ever takes over a name.
    auto isFade = [](const Item& row) {
        const std::string_view name = row.name.value_or(std::string_view());
        return name == "(fade in)" || name == "(fade out)" || name == "(cross fade)";
    };
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string_view name = rows[i].name.value_or(std::string_view());
        const bool fadeIn = name == "(fade in)", fadeOut = name == "(fade out)",
                   cross = name == "(cross fade)";
        if (!fadeIn && !fadeOut && !cross) continue;
        any = true;
        const double length = fadeLength(rows[i]);
        if ((fadeIn || cross) && i + 1 < rows.size()) {
            Item& next = rows[i + 1];
            next.start_timecode = rows[i].start_timecode;
            next.position = rows[i].position;
            next.fade_in_length = length;
            next.fade_in_shape = cross ? 2 : 0;
        }
        if ((fadeOut || cross) && i > 0) {
            Item& prev = rows[i - 1];
            prev.end_timecode = rows[i].end_timecode;
            prev.fade_out_length = length;
            prev.fade_out_shape = cross ? 2 : 0;
        }
    }
    if (any) rows.erase(std::remove_if(rows.begin(), rows.end(), isFade), rows.end());
}

namespace {

bool overlaps(const Item& item, double rangeStart, double rangeEnd) {
    return item.position && item.length && *item.position + *item.length > rangeStart &&
           *item.position < rangeEnd;
}

bool finiteOrAbsent(const std::optional<double>& v) {
    return !v || std::isfinite(*v);
}

} // namespace

void joinSessionTracks(std::pmr::vector<Track>& listed,
                       const std::pmr::vector<Track>& sessionTracks,
                       const import_::MediaFileMap& files, double rangeStart, double rangeEnd,
                       std::pmr::vector<SkippedClip>* skipped) {
    std::pmr::memory_resource* arena = listed.get_allocator().resource();
    std::pmr::unordered_map<std::string_view, const Track*> byName(arena);
    for (const Track& t : sessionTracks) {
        try {
            byName[t.name] = &t; // a later block of the same name wins
        } catch (const std::bad_alloc&) {
        }
    }
    const bool ranged = rangeStart >= 0 && rangeEnd > rangeStart;
    for (Track& track : listed) {
        auto found = byName.find(track.name);
        if (found == byName.end()) continue;
        const Track& session = *found->second;
        if (!session.plugins.empty())
            track.plugins.assign(session.plugins.begin(), session.plugins.end());
        std::pmr::unordered_set<int32_t> events(arena);
        std::pmr::vector<Item> items(arena);
        for (const Item& item : session.items) {
            try {
                if (item.event && *item.event != 0) {
                    if (!events.insert(*item.event).second) continue;
                }
                const std::string_view name = item.name.value_or(std::string_view());
                const auto path = files.lookup(name);
                const bool finite = finiteOrAbsent(item.position) && finiteOrAbsent(item.length);
                if (!path || !finite) {
                    // A clip whose numbers are not finite cannot be placed against the range:
                    // it is reported rather than lost.
                    if (skipped && (!ranged || !finite || overlaps(item, rangeStart, rangeEnd)))
                        skipped->push_back(
                            {path ? SkippedClip::Why::notFinite : SkippedClip::Why::noFile, name});
                    continue;
                }
                if (!item.length || *item.length <= 0) continue;
                Item kept = item;
                kept.file_path = *path;
                items.push_back(kept);
            } catch (const std::bad_alloc&) {
                // the entry being added is left out; the import goes on
            }
        }
        if (ranged) {
            std::pmr::vector<Item> inRange(arena);
            for (const Item& item : items) {
                if (overlaps(item, rangeStart, rangeEnd)) {
                    try {
                        inRange.push_back(item);
                    } catch (const std::bad_alloc&) {
                    }
                }
            }
            items = std::move(inRange);
        }
        track.items = std::move(items);
    }
}

} // namespace modules::protools::session
