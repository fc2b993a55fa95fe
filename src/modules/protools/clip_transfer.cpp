// One audio file onto one Pro Tools track at one timecode: ImportAudioToClipList, then
// SpotClipsByID with every clip id the import returned.
#include "modules/protools/conventions.hpp"
#include "modules/protools/json_escape.hpp"
#include "modules/protools/reaper_timecode.hpp"
#include "modules/protools/reply.hpp"
#include "modules/protools/types.hpp"

#include <cmath>
#include <new>

namespace modules::protools::types {
namespace {

// Decides whether the import has to resample. 44100 against a reference of 48000 converts, while
// 47999.5 differs by only 0.5 and is added as it is. A missing, zero, negative or NaN rate also
// means a plain add. Because the comparison is negated, a NaN reference counts as different and
// converts.
bool convertAudio(const std::optional<double>& rate, double reference) {
    return rate && *rate > 0 && !(std::fabs(*rate - reference) < 1.0);
}

} // namespace

// Works in two requests, the second built from the clip ids in the first one's reply. A
// start_timecode wins over position, which is converted only when there is no timecode. Every
// failure returns false, but false does not mean that nothing happened: the import may already
// have succeeded when reading its reply or spotting the clips fails.
bool Item::sendToProTools(std::pmr::memory_resource& alloc, std::string_view trackId,
                          double referenceSampleRate) const {
    if (!file_path) {
        protools::log("Export: Item has no file path");
        return false;
    }
    try {
        std::string_view timecode;
        if (start_timecode) {
            timecode = *start_timecode;
        } else if (position) {
            // The buffer comes from alloc, not from this block's stack, because timecode is only a
            // view and is read again when the spot request is built.
            char* buf = static_cast<char*>(alloc.allocate(utilities::kTimecodeBufferSize, 1));
            timecode = utilities::reaperPosToTimecode(buf, *position);
        } else {
            protools::log("Export: Item has no position");
            return false;
        }

        json_escape::Body import(alloc);
        import.fixed(R"({"file_list":[")");
        import.value(*file_path);
        import.fixed(R"("],"audio_operations":")");
        import.fixed(convertAudio(sample_rate, referenceSampleRate) ? "AOperations_ConvertAudio"
                                                                    : "AOperations_AddAudio");
        import.fixed(R"("})");
        protools::logFmt<"Export: ImportAudioToClipList: {}">(std::string_view(import.text));
        const auto imported = protools::request<"Export: ImportAudioToClipList transport error: {}",
                                                "Export: ImportAudioToClipList failed: {}">(
            alloc, ptsl::Command::ImportAudioToClipList, import.text);
        if (!imported.ok()) return false;
        // substr clamps the length, so a reply shorter than 500 bytes is logged whole.
        protools::logFmt<"Export: ImportAudioToClipList response: {}">(
            imported.reply.substr(0, 500));

        // Holds views, not copies: the text behind each id must stay alive until the spot body has
        // been written.
        std::pmr::vector<std::string_view> clips(&alloc);
        namespace r = reply;
        // Walks three nested arrays and flattens the ids in the order they are met: two
        // destinations holding [a] and [b, c] give a, b, c.
        const r::Read read =
            r::read(alloc, imported.reply, {r::array("file_list", [&](const r::Value& file) {
                        return r::readObject(
                            file, {r::array("destination_file_list", [&](const r::Value& dst) {
                                return r::readObject(
                                    dst, {r::array("clip_id_list", [&](const r::Value& id) {
                                        std::string_view text;
                                        if (!id.text(&text)) return false;
                                        clips.push_back(text);
                                        return true;
                                    })});
                            })});
                    })});
        if (read == r::Read::OutOfMemory) return false;
        if (read != r::Read::Ok) {
            protools::log("Export: Could not parse import response");
            return false;
        }
        // A reply can be read without error and still hold no id; stopping here avoids a spot
        // request with an empty src_clips.
        if (clips.empty()) {
            protools::logFmt<"Export: No clip IDs returned for '{}'">(*file_path);
            return false;
        }

        json_escape::Body spot(alloc);
        spot.fixed(R"({"src_clips":[)");
        for (std::size_t i = 0; i < clips.size(); ++i) {
            // Every id but the first is preceded by a comma, so a and b come out as "a","b" with
            // no trailing comma.
            spot.fixed(i ? R"(,")" : R"(")");
            spot.value(clips[i]);
            spot.fixed(R"(")");
        }
        spot.fixed(R"(],"dst_track_id":")");
        spot.value(trackId);
        spot.fixed(
            R"(","dst_location_data":{"location_type":"SLType_Start","location":{"location":")");
        spot.value(timecode);
        spot.fixed(R"(","time_type":"TLType_TimeCode"}}})");
        protools::logFmt<"Export: SpotClipsById: {}">(std::string_view(spot.text));
        const auto spotted = protools::request<"Export: SpotClipsById transport error: {}",
                                               "Export: SpotClipsById failed: {}">(
            alloc, ptsl::Command::SpotClipsByID, spot.text);
        return spotted.ok();
    } catch (const std::bad_alloc&) {
        // Running out of memory while building or reading either message ends as an ordinary
        // failure, without a log line; other exceptions are not caught here.
        return false;
    }
}

} // namespace modules::protools::types
