/*
 * Reads requests from and writes responses to the protobuf wire format by hand, without generated
 * classes. decodeRequest walks the outer message with a Cursor and passes the header bytes to
 * decodeHeader, which walks them with a Cursor of its own. Both report what is wrong as text in
 * the request's problems instead of failing, so a partly read request is still returned.
 * encodeResponse works the other way, building on putTag, putVarint and putBytes.
 */
#include "wire.hpp"

namespace fakept::wire {
namespace {

// Reads forward through a view it does not own. at never passes in.size(), which keeps the
// subtraction in bytes() from wrapping.
struct Cursor {
    std::string_view in;
    std::size_t at = 0;
    bool done() const {
        return at >= in.size();
    }

    // Seven bits per byte, lowest group first, with the top bit saying that more follow: AC 02
    // gives 44 + (2 << 7) = 300. Shifts run from 0 to 63, so a value has at most ten bytes; a
    // tenth byte that still asks for more gives false, as does input that ends early.
    bool varint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 70; shift += 7) {
            if (at >= in.size()) return false;
            const auto b = static_cast<uint8_t>(in[at++]);
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool bytes(std::string_view& out) {
        uint64_t n;
        // Compares the length with what is left rather than adding it to at, since a huge n could
        // overflow the sum. The result points into the input and lives only as long as that
        // buffer.
        if (!varint(n) || n > in.size() - at) return false;
        out = in.substr(at, n);
        at += n;
        return true;
    }
};

// Keeps the last value, as protobuf does for a repeated scalar field, but records the repeat so a
// test can notice it.
template <class T>
void once(std::optional<T>& slot, T v, const char* name, std::vector<std::string>& problems) {
    if (slot) problems.push_back(std::string("field repeated: ") + name);
    slot = std::move(v);
}

// Stops at the first field it cannot read, keeping the fields already stored in h.
void decodeHeader(std::string_view bytes, RequestHeader& h, std::vector<std::string>& problems) {
    Cursor c{bytes};
    while (!c.done()) {
        uint64_t key;
        if (!c.varint(key)) return problems.push_back("header: bad tag");
        // The low three bits are the wire type and the rest the field number: key 0x10 is field 2
        // with type 0.
        const int field = static_cast<int>(key >> 3), type = static_cast<int>(key & 7);
        const bool strField = field == 1 || field == 4 || field == 7;
        const bool intField = field == 2 || field == 3 || field == 5 || field == 6;
        if (strField && type == 2) {
            std::string_view s;
            if (!c.bytes(s)) return problems.push_back("header: truncated string");
            auto& slot = field == 1   ? h.task_id
                         : field == 4 ? h.session_id
                                      : h.versioned_request_header_json;
            once(slot, std::string(s),
                 field == 1   ? "task_id"
                 : field == 4 ? "session_id"
                              : "versioned_request_header_json",
                 problems);
        } else if (intField && type == 0) {
            uint64_t v;
            if (!c.varint(v)) return problems.push_back("header: truncated varint");
            // A negative int32 travels as a sign-extended 64-bit varint, so the cast brings -1
            // back from ten bytes. A value outside 32 bits is reported but still stored.
            const auto sv = static_cast<int64_t>(v);
            if (sv < INT32_MIN || sv > INT32_MAX)
                problems.push_back("header: field " + std::to_string(field) + " exceeds 32 bits");
            auto& slot = field == 2   ? h.command
                         : field == 3 ? h.version
                         : field == 5 ? h.version_minor
                                      : h.version_revision;
            once(slot, sv,
                 field == 2   ? "command"
                 : field == 3 ? "version"
                 : field == 5 ? "version_minor"
                              : "version_revision",
                 problems);
        } else {
            return problems.push_back("header: unexpected field " + std::to_string(field) +
                                      " wire type " + std::to_string(type));
        }
    }
}

} // namespace

// Writes at least one byte, so 0 becomes a single 00; 300 becomes AC 02, the form Cursor::varint
// reads.
void putVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7f) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

void putTag(std::string& out, int field, int wireType) {
    putVarint(out, (static_cast<uint64_t>(field) << 3) | static_cast<uint64_t>(wireType));
}

void putBytes(std::string& out, int field, std::string_view bytes) {
    putTag(out, field, 2);
    putVarint(out, bytes.size());
    out.append(bytes);
}

// Each problem in the outer message ends the loop, because the start of the next field is then
// unknown. Strings are copied out of the views, so the Request does not depend on the input
// buffer.
Request decodeRequest(std::string_view bytes) {
    Request r;
    Cursor c{bytes};
    while (!c.done()) {
        uint64_t key;
        if (!c.varint(key)) {
            r.problems.push_back("request: bad tag");
            break;
        }
        const int field = static_cast<int>(key >> 3), type = static_cast<int>(key & 7);
        std::string_view s;
        if ((field == 1 || field == 2) && type == 2) {
            if (!c.bytes(s)) {
                r.problems.push_back("request: truncated field");
                break;
            }
            if (field == 1) {
                RequestHeader h;
                decodeHeader(s, h, r.problems);
                // The header is stored even if decodeHeader stopped early; its problems are
                // already in the list by then.
                once(r.header, std::move(h), "header", r.problems);
            } else {
                once(r.body, std::string(s), "request_body_json", r.problems);
            }
        } else {
            r.problems.push_back("request: unexpected field " + std::to_string(field) +
                                 " wire type " + std::to_string(type));
            break;
        }
    }
    return r;
}

// No status means no header field at all, whereas status 0 writes a header but leaves the number
// out, as proto3 does with default values. Status 3 with command 70 and no task id gives 0A 04 10
// 46 18 03. Empty body and error are left out too, so a call with nothing set returns an empty
// string.
std::string encodeResponse(std::optional<int64_t> status, std::string_view body,
                           std::string_view error, int64_t command, std::string_view taskId) {
    std::string out;
    if (status) {
        // The client reads only the status; the other header fields test that it skips them.
        std::string h;
        if (!taskId.empty()) putBytes(h, 1, taskId);
        if (command != 0) {
            putTag(h, 2, 0);
            putVarint(h, static_cast<uint64_t>(command));
        }
        if (*status != 0) {
            putTag(h, 3, 0);
            putVarint(h, static_cast<uint64_t>(*status));
        }
        putBytes(out, 1, h);
    }
    if (!body.empty()) putBytes(out, 2, body);
    if (!error.empty()) putBytes(out, 3, error);
    return out;
}

} // namespace fakept::wire
