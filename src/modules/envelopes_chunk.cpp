// Finding and changing the visibility flags in envelope and item state chunks: plain text
// work over a buffer of known length, so it can be fuzzed on its own.
#include "modules/envelopes.hpp"

#include <cstring>

namespace modules::envelopes {
namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// The end of the line that starts at `at` (the offset of its '\n', or len).
std::size_t lineEnd(const char* text, std::size_t len, std::size_t at) {
    const void* nl = std::memchr(text + at, '\n', len - at);
    return nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text) : len;
}

// The offset of the first non-blank byte of a line from `at` to `end`.
std::size_t firstWord(const char* text, std::size_t at, std::size_t end) {
    while (at < end && blank(text[at]))
        ++at;
    return at;
}

// A line whose first word is "VIS " and whose flag lies inside the text and the buffer:
// the flag's offset, else -1.
long flagOfLine(const char* text, std::size_t len, std::size_t word, std::size_t end) {
    if (end - word < 4 || std::memcmp(text + word, "VIS ", 4) != 0) return -1;
    if (word > kLastVisStart || word + 4 >= len || word + 4 >= end) return -1;
    return static_cast<long>(word + 4);
}

// "<TAG…" where TAG is capitals ending in "ENV" after at least one more, then optional
// digits, then a blank or the line's end.
bool envelopeBlockStart(const char* text, std::size_t word, std::size_t end) {
    if (word >= end || text[word] != '<') return false;
    std::size_t p = word + 1;
    const std::size_t letters = p;
    while (p < end && text[p] >= 'A' && text[p] <= 'Z')
        ++p;
    if (p - letters < 4 || std::memcmp(text + p - 3, "ENV", 3) != 0) return false;
    while (p < end && text[p] >= '0' && text[p] <= '9')
        ++p;
    return p == end || blank(text[p]) || text[p] == '\r';
}

bool closesBlock(const char* text, std::size_t word, std::size_t end) {
    if (word >= end || text[word] != '>') return false;
    std::size_t p = word + 1;
    while (p < end && (blank(text[p]) || text[p] == '\r'))
        ++p;
    return p == end;
}

} // namespace

long visibilityFlagAt(const char* text, std::size_t len) {
    for (std::size_t at = 0; at < len;) {
        const std::size_t end = lineEnd(text, len, at);
        const std::size_t word = firstWord(text, at, end);
        if (end - word >= 4 && std::memcmp(text + word, "VIS ", 4) == 0)
            return flagOfLine(text, len, word, end);
        at = end + 1;
    }
    return -1;
}

int hideItemEnvelopeFlags(char* text, std::size_t len) {
    int set = 0;
    int depth = 0;      // blocks open inside the current envelope block; 0: outside one
    bool found = false; // the current envelope block's flag was seen
    for (std::size_t at = 0; at < len;) {
        const std::size_t end = lineEnd(text, len, at);
        const std::size_t word = firstWord(text, at, end);
        if (depth == 0) {
            if (envelopeBlockStart(text, word, end)) {
                depth = 1;
                found = false;
            }
        } else if (word < end && text[word] == '<') {
            ++depth;
        } else if (closesBlock(text, word, end)) {
            --depth;
        } else if (depth == 1 && !found) {
            const long flag = flagOfLine(text, len, word, end);
            if (end - word >= 4 && std::memcmp(text + word, "VIS ", 4) == 0) found = true;
            if (flag >= 0) {
                text[flag] = '0';
                ++set;
            }
        }
        at = end + 1;
    }
    return set;
}

} // namespace modules::envelopes
