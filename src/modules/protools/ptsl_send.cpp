/*
 * Sends one command to PTSL, copies the answer into memory the caller owns, and digs the first
 * message out of an error answer. sendRaw hands back the raw bytes with the is_error flag.
 * PtError::message runs PtError::read over such bytes in a throwaway arena and keeps one text.
 * Running out of memory becomes a result value here, so callers get no std::bad_alloc from the
 * copying or the reading.
 */
#include "modules/protools/ptsl_send.hpp"

#include <new>

#include "modules/kit/text.hpp"
#include "modules/protools/reply.hpp"
#include "ptsl.h"

namespace ptsl {

std::string_view name(SendError e) {
    return e == SendError::SendFailed ? "SendFailed" : "OutOfMemory";
}

std::variant<RawReply, SendError> sendRaw(std::pmr::memory_resource& memory, int32_t command,
                                          std::string_view body) {
    size_t len = 0;
    uint32_t isError = 0;
    uint8_t* buf = ptsl_send(command, reinterpret_cast<const uint8_t*>(body.data()), body.size(),
                             &len, &isError);
    if (!buf) return SendError::SendFailed;
    RawReply reply;
    reply.is_error = isError != 0;
    try {
        // The copy must come before ptsl_free, as buf is gone afterwards; both ways out of the
        // copy release it exactly once.
        reply.bytes = modules::kit::arenaCopy(memory, {reinterpret_cast<const char*>(buf), len});
    } catch (const std::bad_alloc&) {
        ptsl_free(buf, len);
        return SendError::OutOfMemory;
    }
    ptsl_free(buf, len);
    return reply;
}

modules::protools::reply::Read PtError::read(std::string_view bytes,
                                             std::pmr::memory_resource& arena, PtError* out) {
    namespace r = modules::protools::reply;
    try {
        PtError e;
        std::pmr::vector<CommandError> list(&arena);
        bool present = false;
        const r::Read result = r::read(
            arena, bytes,
            {
                r::array(
                    "errors",
                    [&](const r::Value& entry) {
                        CommandError c;
                        if (!r::readObject(
                                entry, {r::text("command_error_type", &c.command_error_type),
                                        r::text("command_error_message", &c.command_error_message),
                                        r::boolean("is_warning", &c.is_warning)}))
                            return false;
                        list.push_back(c);
                        return true;
                    },
                    &present),
            });
        // The list moves with its arena, so the entries stay where they were built. Without
        // "errors", or with null, e.errors stays unset, which message tells apart from an empty
        // list only to treat both alike.
        if (present) e.errors = std::move(list);
        // The caller's object changes only on Ok; a half-read error never reaches it.
        if (result == r::Read::Ok) *out = std::move(e);
        return result;
    } catch (const std::bad_alloc&) {
        return r::Read::OutOfMemory;
    }
}

std::optional<std::string_view> PtError::message(std::string_view bytes,
                                                 std::pmr::memory_resource& scratch) {
    namespace r = modules::protools::reply;
    // Everything the reading needs goes to a local arena released on return; only the one
    // message is copied into the caller's memory.
    std::pmr::monotonic_buffer_resource local(1024);
    // Declared after local, so its list is destroyed before the memory it sits in.
    PtError e;
    if (read(bytes, local, &e) != r::Read::Ok || !e.errors || e.errors->empty())
        return std::nullopt;
    const std::optional<std::string_view>& first = e.errors->front().command_error_message;
    if (!first) return std::nullopt;
    try {
        return modules::kit::arenaCopy(scratch, *first);
    } catch (const std::bad_alloc&) {
        return std::nullopt; // the caller falls back to the whole reply text
    }
}

} // namespace ptsl
