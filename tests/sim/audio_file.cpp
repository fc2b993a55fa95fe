/*
 * Reads a file's stream properties and writes silent files, both through libsndfile handles opened
 * and closed within one call. Two tables translate between libsndfile's subtype codes and bit
 * widths, and both answer 0 for what they do not know. The reader passes that 0 on to its caller,
 * while the writer refuses the spec before it touches the path.
 */
#include "audio_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sndfile.h>
#include <string_view>
#include <vector>

namespace sim::audio {
namespace {

// The mask drops the container bits, so 24-bit WAV and 24-bit AIFF both give 24. Float and 32-bit
// integer samples both give 32.
int bitsOf(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 32;
    case SF_FORMAT_DOUBLE:
        return 64;
    default:
        return 0;
    }
}

int subtypeOf(int bits) {
    switch (bits) {
    case 16:
        return SF_FORMAT_PCM_16;
    case 24:
        return SF_FORMAT_PCM_24;
    case 32:
        return SF_FORMAT_PCM_32;
    default:
        return 0;
    }
}

// Cuts text longer than the field and leaves the tail of a longer field as it was, so the struct
// must be zeroed first.
template <size_t N> void put(char (&field)[N], std::string_view text) {
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

} // namespace

std::optional<Header> readHeader(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return std::nullopt;
    sf_close(f);
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) return std::nullopt;
    return Header{info.channels, info.samplerate, bitsOf(info.format), info.frames};
}

bool writeSilence(const std::string& path, const Silence& spec) {
    const int subtype = subtypeOf(spec.bitsPerSample);
    // The product counts frames per channel: at 48000 Hz the limit is about 20833 seconds. It also
    // keeps the rounding to a frame count below in range.
    if (!subtype || spec.sampleRate <= 0 || spec.channels <= 0 || !std::isfinite(spec.seconds) ||
        spec.seconds < 0 || spec.seconds * spec.sampleRate > 1e9) // short files only
        return false;
    SF_INFO info{};
    info.samplerate = spec.sampleRate;
    info.channels = spec.channels;
    info.format = (spec.type == Type::Aiff ? SF_FORMAT_AIFF : SF_FORMAT_WAV) | subtype;
    if (!sf_format_check(&info)) return false;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    bool ok = true;
    if (spec.type == Type::Bwf) {
        // The extension chunk must be set before any audio is written.
        SF_BROADCAST_INFO bext{};
        put(bext.description, "silence");
        put(bext.originator, "vostrel-sim");
        put(bext.origination_date, "2000-01-01"); // fixed-width fields, no terminating NUL
        put(bext.origination_time, "00:00:00");
        bext.version = 1;
        ok = sf_command(f, SFC_SET_BROADCAST_INFO, &bext, sizeof bext) == SF_TRUE;
    }
    const sf_count_t frames = std::llround(spec.seconds * spec.sampleRate);
    constexpr sf_count_t kBlock = 4096;
    const std::vector<int> zeros(static_cast<size_t>(kBlock * spec.channels), 0);
    // Counts go in frames, not samples: 10000 frames are written as 4096, 4096 and 1808.
    for (sf_count_t done = 0; ok && done < frames;) {
        const sf_count_t n = std::min(kBlock, frames - done);
        ok = sf_writef_int(f, zeros.data(), n) == n;
        done += n;
    }
    // The close stands first so that it runs even after a failed write.
    ok = sf_close(f) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

} // namespace sim::audio
