// The extension's side of the scripting client: the only caller of ptsl_send and ptsl_free.
// Replies are copied into the caller's scratch memory; the library's buffer goes straight back.
#pragma once
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "modules/protools/reply.hpp"

namespace ptsl {

struct RawReply {
    std::string_view bytes; // the reply JSON, in the caller's memory; never empty in practice
    bool is_error = false;  // true: PTSL's error JSON (the task did not complete)
};

enum class SendError { SendFailed, OutOfMemory };

// "SendFailed" or "OutOfMemory".
std::string_view name(SendError e);

std::variant<RawReply, SendError> sendRaw(std::pmr::memory_resource& memory, int32_t command,
                                          std::string_view body);

// PTSL's CommandError as read; every member optional.
struct CommandError {
    std::optional<std::string_view> command_error_type;
    std::optional<std::string_view> command_error_message;
    std::optional<bool> is_warning;
};

// PTSL's error JSON as read.
struct PtError {
    std::optional<std::pmr::vector<CommandError>> errors;

    // Reads the error JSON, texts and list in the arena: the top level must be an object whose
    // "errors" is an array of objects or null; a repeated or wrongly typed member that is read
    // makes it unreadable, other members are skipped.
    static modules::protools::reply::Read read(std::string_view bytes,
                                               std::pmr::memory_resource& arena, PtError* out);

    // The first entry's "command_error_message", or nothing when the text is not of that shape,
    // "errors" is missing, null or empty, or the first entry has no message. Never fails. The
    // decoded message is kept in `scratch` (the memory the reply itself lives in), so it stays
    // readable as long as the reply bytes do.
    static std::optional<std::string_view> message(std::string_view bytes,
                                                   std::pmr::memory_resource& scratch);
};

} // namespace ptsl
