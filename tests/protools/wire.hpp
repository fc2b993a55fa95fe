// Protocol Buffers wire format, written by hand for the few messages of the scripting service,
// so that the fake checks the client's bytes without sharing the client's schema.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fakept::wire {

// The request header as it arrived: each field present or not, as encoded.
struct RequestHeader {
    std::optional<std::string> task_id;                       // 1
    std::optional<int64_t> command;                           // 2
    std::optional<int64_t> version;                           // 3
    std::optional<std::string> session_id;                    // 4
    std::optional<int64_t> version_minor;                     // 5
    std::optional<int64_t> version_revision;                  // 6
    std::optional<std::string> versioned_request_header_json; // 7
};

struct Request {
    std::optional<RequestHeader> header; // 1
    std::optional<std::string> body;     // 2 (request_body_json)
    std::vector<std::string> problems;   // anything a strict reader objects to
};

// Decodes a request message; encoding faults and oddities go to problems.
Request decodeRequest(std::string_view bytes);

void putVarint(std::string& out, uint64_t v);
void putTag(std::string& out, int field, int wireType);
void putBytes(std::string& out, int field, std::string_view bytes);

// A response: header with status (absent: no header at all), body and error texts. Empty
// texts and a zero status are left out, as the encoding does for default values.
std::string encodeResponse(std::optional<int64_t> status, std::string_view body,
                           std::string_view error, int64_t command = 0,
                           std::string_view taskId = {});

} // namespace fakept::wire
