// Arbitrary bytes through the readers of Pro Tools' texts: session timecodes and positions,
// and the track-list reply.
#include "modules/protools/session_time.hpp"
#include "modules/protools/track_list.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory_resource>
#include <string_view>
#include <variant>

using namespace modules::protools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const session::ParsedTimecode tc = session::parseTimecodeString(text);
    // An accepted timecode is converted both without and with drop-frame. The results are
    // discarded, as the calls only have to finish cleanly on whatever fields the parser let
    // through.
    if (tc.valid) {
        for (bool drop : {false, true})
            (void)session::timecodeToSeconds(tc.hours, tc.minutes, tc.seconds, tc.frames, drop,
                                             29.97);
    } else if (tc.hours || tc.minutes || tc.seconds || tc.frames) {
        std::abort(); // an invalid text must give all zero
    }
    SessionInfo info;
    // A first byte divisible by three sets the denominator to zero, so '0' (48) gives 0 and '1'
    // (49) gives 8. Empty input keeps the default, since there is no byte to read.
    if (size > 0) info.time_signature_denominator = data[0] % 3 == 0 ? 0 : 8;
    for (auto f : {session::PositionFormat::timecode, session::PositionFormat::min_sec,
                   session::PositionFormat::bars_beats, session::PositionFormat::samples})
        (void)session::positionToSeconds(text, f, info);

    // Declared before the reply, so it is destroyed after anything the reader placed in it.
    std::pmr::monotonic_buffer_resource arena;
    auto tracks = import_::readTrackListReply(arena, text);
    if (auto* list = std::get_if<import_::TrackList>(&tracks))
        for (const auto& t : *list)
            if (!t.stereo || !t.muted || !t.inactive || !t.selected || !t.folder) std::abort();
    return 0;
}
