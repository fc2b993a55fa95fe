// Arbitrary bytes as a state chunk (up to the first NUL, at most the 64 KiB buffer's text):
// the item-chunk edit may change only visibility flags of "VIS " lines to '0', nothing at or
// after the text's end (the copy is sized exactly, so ASan sees any byte past it), and a
// second pass must change nothing. The envelope-chunk flag, when found, must be the byte after
// a "VIS " that begins a line, inside the text and at an offset the buffer allows.
#include "modules/envelopes.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace env = modules::envelopes;

namespace {

// The byte after a "VIS " at the start of a line (after blanks).
bool flagOfAVisLine(const char* text, std::size_t at) {
    if (at < 4 || std::memcmp(text + at - 4, "VIS ", 4) != 0) return false;
    std::size_t p = at - 4;
    while (p > 0 && (text[p - 1] == ' ' || text[p - 1] == '\t'))
        --p;
    return p == 0 || text[p - 1] == '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const void* nul = std::memchr(data, 0, size);
    std::size_t len =
        nul ? static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - data) : size;
    if (len > env::kChunkBuffer - 1) len = env::kChunkBuffer - 1;

    std::vector<char> before(data, data + len);
    before.push_back('\0');
    std::vector<char> text = before;

    const long flag = env::visibilityFlagAt(text.data(), len);
    if (flag >= 0) {
        const auto at = static_cast<std::size_t>(flag);
        if (at >= len || at - 4 > env::kLastVisStart || !flagOfAVisLine(text.data(), at))
            std::abort();
    } else if (flag != -1) {
        std::abort();
    }

    const int set = env::hideItemEnvelopeFlags(text.data(), len);
    if (set < 0 || text[len] != '\0') std::abort();
    int changed = 0;
    for (std::size_t i = 0; i < len; ++i) {
        if (text[i] == before[i]) continue;
        ++changed;
        if (text[i] != '0' || i - 4 > env::kLastVisStart || !flagOfAVisLine(before.data(), i))
            std::abort();
    }
    if (changed > set) std::abort();
    const std::vector<char> once = text;
    if (env::hideItemEnvelopeFlags(text.data(), len) != set || text != once) std::abort();
    return 0;
}
