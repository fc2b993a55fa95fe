/*
 * Carries a cursor position between REAPER and Pro Tools as timecode text. One direction formats
 * REAPER's edit cursor and sends it as a timeline selection; the other asks for the edit selection
 * and converts its in_time back to a position. The two user actions connect first and keep bodies
 * and replies in an arena that lives for one call. The query that returns a position leaves both
 * the connection and the memory to its caller.
 */
#include "modules/protools/cursor.hpp"

#include "modules/handlers.hpp"
#include "modules/kit/text.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/json_escape.hpp"
#include "modules/protools/reaper_timecode.hpp"
#include "modules/protools/reply.hpp"
#include "reaper/api.hpp"

#include <new>
#include <string>
#include <variant>

namespace modules::protools {
namespace {

constexpr const char* kNoCursor = "Could not get Pro Tools cursor position.";

// The Pro Tools in_time of a GetEditSelection reply, copied into buf (NUL-terminated).
enum class InTime { Ok, Missing, TooLong };

InTime readInTime(std::pmr::memory_resource& arena, std::string_view reply,
                  char (&buf)[utilities::kTimecodeBufferSize]) {
    std::optional<std::string_view> in;
    // An empty in_time counts as missing, like an unreadable reply, so no caller converts empty
    // text into a position.
    if (reply::read(arena, reply, {reply::text("in_time", &in)}) != reply::Read::Ok || !in ||
        in->empty())
        return InTime::Missing;
    return kit::intoBuffer(buf, *in) ? InTime::Ok : InTime::TooLong;
}

std::string_view setTimelineBody(std::pmr::memory_resource& arena, std::string_view tc) {
    const std::string_view v = json_escape::escape(arena, tc);
    std::pmr::string body(&arena);
    // The keys and fixed text take about 200 characters, so 256 plus five escaped timecodes avoids
    // regrowth, which would leave dead blocks in the arena.
    body.reserve(256 + 5 * v.size());
    // All five times get the same timecode, so the selection has no length and marks a point.
    for (const char* key : {"play_start_marker_time", "in_time", "out_time", "pre_roll_start_time",
                            "post_roll_stop_time"}) {
        // The body is empty on the first pass alone: that pass opens the object and the later ones
        // add a comma.
        body += body.empty() ? "{\"" : ",\"";
        body += key;
        body += "\":\"";
        body += v;
        body += '"';
    }
    body += R"(,"pre_roll_enabled":"TB_False","post_roll_enabled":"TB_False",)"
            R"("location_type":"TLType_TimeCode"})";
    // The result has to outlive the local string, hence the copy.
    return kit::arenaCopy(arena, body);
}

} // namespace

namespace export_ {

void matchPTCursorToReaper() {
    if (!protools::connect("Match Cursor to REAPER")) return;
    protools::Arena arena;
    char tcBuf[utilities::kTimecodeBufferSize];
    const std::string_view tc = utilities::reaperPosToTimecode(tcBuf, reaper::GetCursorPosition());
    protools::logFmt<"CursorMatch: sending TC '{}' to PT">(tc);
    std::string_view body;
    try {
        body = setTimelineBody(arena, tc);
    } catch (const std::bad_alloc&) {
        return;
    }
    const auto answer = protools::request<"PTSL: SetTimelineSelection transport error: {}",
                                          "CursorMatch: PT error: {}">(
        arena, ptsl::Command::SetTimelineSelection, body);
    if (answer.ok()) protools::log("CursorMatch: success");
}

std::optional<double> getPTEditCursorPos(std::pmr::memory_resource& alloc) {
    const auto answer = protools::request<"Export: Could not get PT edit cursor position",
                                          "Export: GetEditSelection error: {}">(
        alloc, ptsl::Command::GetEditSelection, kEditSelectionBody);
    if (!answer.ok()) return std::nullopt;
    char buf[utilities::kTimecodeBufferSize];
    if (readInTime(alloc, answer.reply, buf) != InTime::Ok) return std::nullopt;
    const double pos = utilities::timecodeToReaperPos(buf);
    protools::logFmt<"Export: PT edit cursor = '{}' \xE2\x86\x92 {}s">(std::string_view(buf), pos);
    return pos;
}

} // namespace export_

namespace import_ {

void matchReaperCursorToPT() {
    constexpr const char* kTitle = "Match Cursor to Pro Tools";
    if (!protools::connect(kTitle)) return;
    protools::Arena arena;
    const auto answer = protools::request<"", "PTSL: GetEditSelection PT error: {}">(
        arena, ptsl::Command::GetEditSelection, kEditSelectionBody);
    // The send pattern above is empty, so after a failed send this box is the user's sole notice.
    if (!answer.ok()) {
        reaper::ShowMessageBox(kNoCursor, kTitle, 0);
        return;
    }
    char buf[utilities::kTimecodeBufferSize];
    switch (readInTime(arena, answer.reply, buf)) {
    case InTime::Missing:
        reaper::ShowMessageBox(kNoCursor, kTitle, 0);
        return;
    case InTime::TooLong:
        return;
    case InTime::Ok:
        break;
    }
    // The two flags scroll the view to the new position and leave playback where it is.
    reaper::SetEditCurPos(utilities::timecodeToReaperPos(buf), true, false);
}

} // namespace import_
} // namespace modules::protools
