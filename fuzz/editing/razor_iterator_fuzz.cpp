// Arbitrary bytes as razor-edit texts: the input is split at NUL bytes into the texts of up
// to four tracks. Every field the number reader accepts must read as strtod reads it in the C
// locale (numbers beyond a double included). Every area the iterator yields must be finite
// with a short guid, written back by apply it must read back as the same area, and nothing
// may read or write past a buffer (ASan). The host calls are served by small stand-ins over these
// texts.
#include "modules/numbers.hpp"
#include "modules/razor_edits.hpp"
#include "reaper/api.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace re = modules::razor_edits;

namespace {

std::vector<std::string> g_texts; // one per track; a track handle is 1 + its index

size_t indexOf(MediaTrack* t) {
    return reinterpret_cast<uintptr_t>(t) - 1;
}

MediaTrack* getTrack(ReaProject*, int i) {
    if (i < 0 || static_cast<size_t>(i) >= g_texts.size()) return nullptr;
    return reinterpret_cast<MediaTrack*>(static_cast<uintptr_t>(i) + 1);
}

void* getSet(MediaTrack* t, const char* parm, void* value) {
    if (std::strcmp(parm, "P_RAZOREDITS_EXT") != 0) std::abort();
    std::string& s = g_texts.at(indexOf(t));
    if (value) s = static_cast<const char*>(value);
    return s.data();
}

bool getSetString(MediaTrack* t, const char* parm, char* buf, bool set) {
    if (std::strcmp(parm, "P_RAZOREDITS_EXT") != 0 || !set) std::abort(); // reads use pointers
    g_texts.at(indexOf(t)) = buf;
    return true;
}

bool same(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

void checkNumbers(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t from = text.find_first_not_of(" ,", at);
        if (from == std::string::npos) return;
        const size_t to = std::min(text.find_first_of(" ,", from), text.size());
        at = to;
        double v = 0.0;
        if (!modules::numbers::parseWhole(text.data() + from, text.data() + to, &v)) continue;
        std::string field = text.substr(from, to - from);
        if (field[0] == '+') field.erase(0, 1); // strtod would take "+-1" too
        char* end = nullptr;
        const double libc = std::strtod(field.c_str(), &end);
        if (end != field.c_str() + field.size()) std::abort();
        if (std::isnan(v) ? !std::isnan(libc) : !same(v, libc)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    reaper::GetTrack = &getTrack;
    reaper::GetSetMediaTrackInfo = &getSet;
    reaper::GetSetMediaTrackInfo_String = &getSetString;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_texts.clear();
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + size;
    while (g_texts.size() < 4) {
        const char* nul = static_cast<const char*>(std::memchr(p, 0, end - p));
        g_texts.emplace_back(p, nul ? nul : end);
        if (!nul) break;
        p = nul + 1;
    }
    for (const std::string& t : g_texts)
        checkNumbers(t);
    const bool present = re::hasRazorEdits();

    std::vector<re::RazorEdit> areas;
    re::Iterator it{};
    it.advanceToNextTrackWithEdits();
    while (auto a = it.next()) {
        if (!std::isfinite(a->start) || !std::isfinite(a->end) || !std::isfinite(a->top) ||
            !std::isfinite(a->bottom) || strnlen(a->guid, sizeof a->guid) > 63)
            std::abort();
        areas.push_back(*a);
        if (areas.size() > size) std::abort(); // every area takes at least ten bytes
    }
    if (!areas.empty() && !present) std::abort();

    // Round trip: an area written alone to a fresh track reads back the same.
    g_texts.emplace_back();
    for (re::RazorEdit& a : areas) {
        g_texts.back().clear();
        a.track = getTrack(nullptr, static_cast<int>(g_texts.size() - 1));
        a.apply();
        const std::string& written = g_texts.back();
        if (written.empty()) continue; // start >= end, a guid it cannot write, or too long
        re::Iterator back{};
        back.track_index = static_cast<int32_t>(g_texts.size() - 1);
        back.advanceToNextTrackWithEdits();
        auto r = back.next();
        if (!r || back.next() || !same(r->start, a.start) || !same(r->end, a.end) ||
            !same(r->top, a.top) || !same(r->bottom, a.bottom) || std::strcmp(r->guid, a.guid) != 0)
            std::abort();
    }
    // Copying a track onto another never loses the destination's areas.
    if (g_texts.size() >= 3) {
        const std::string before = g_texts[1];
        re::addRazorEditFromTrack(getTrack(nullptr, 0), getTrack(nullptr, 1));
        const std::string& after = g_texts[1];
        if (after != before &&
            (after.size() < before.size() ||
             after.compare(after.size() - before.size(), before.size(), before) != 0))
            std::abort();
    }
    return 0;
}
