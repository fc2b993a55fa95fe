// Audio files as audio tools read and write them, through libsndfile: what a file holds
// (channels, rate, sample width, length) and short silent files of a chosen format, for the
// sim's media sources, its render and the tests' own files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sim::audio {

struct Header {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0; // 0 for encodings without a fixed sample width
    int64_t frames = 0;
    double seconds() const {
        return sampleRate > 0 ? double(frames) / sampleRate : 0.0;
    }
};

// Nothing when the file is missing or not audio the library knows.
std::optional<Header> readHeader(const std::string& path);

// "Bwf" is a WAV file with a broadcast extension chunk, as recorders and Pro Tools write.
enum class Type { Wav, Bwf, Aiff };

struct Silence {
    Type type = Type::Wav;
    int sampleRate = 48000;
    int channels = 2;
    double seconds = 1.0;   // rounded to whole frames
    int bitsPerSample = 24; // 16, 24 or 32 (integer samples)
};

// Writes the file (replacing one that is there); false, with nothing left behind, when the
// format is not one of the above or the file cannot be written.
bool writeSilence(const std::string& path, const Silence& spec);

} // namespace sim::audio
