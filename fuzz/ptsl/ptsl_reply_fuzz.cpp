// The bridge's reply reader on arbitrary bytes, and the body escaper read back through it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <simdjson.h>
#include <string>
#include <vector>

#include "modules/protools/json_escape.hpp"
#include "modules/protools/reply.hpp"

namespace reply = modules::protools::reply;

namespace {

// One "track_list" element, with a field for each kind of value asked of the reader: text,
// boolean, number, integer and, in inner, the "type" text of the nested "track_attributes" object.
struct Entry {
    std::optional<std::string_view> name, id;
    std::optional<bool> muted;
    std::optional<double> level;
    std::optional<int64_t> count;
    std::optional<std::string_view> inner;
};

reply::Read readTracks(std::pmr::memory_resource& arena, std::string_view text,
                       std::vector<Entry>* out) {
    return reply::read(
        arena, text,
        {
            reply::array(
                "track_list",
                [&](const reply::Value& v) {
                    Entry e;
                    if (!reply::readObject(
                            v, {reply::text("name", &e.name), reply::text("id", &e.id),
                                reply::boolean("is_muted", &e.muted),
                                reply::number("level", &e.level), reply::integer("count", &e.count),
                                reply::object("track_attributes", [&](const reply::Value& a) {
                                    return reply::readObject(a, {reply::text("type", &e.inner)});
                                })}))
                        return false;
                    // Reached only when the whole element reads, so a half-filled Entry is not
                    // kept. Elements read before a bad one stay in out whatever the final result
                    // is.
                    out->push_back(e);
                    return true;
                }),
        });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        std::pmr::monotonic_buffer_resource arena;
        std::vector<Entry> first, second;
        const reply::Read a = readTracks(arena, text, &first);
        const reply::Read b = readTracks(arena, text, &second);
        // Both reads share one arena, so what the first leaves there must not change the second.
        // The counts are compared only on Ok, because a refused text may have delivered some
        // elements first.
        if (a != b || (a == reply::Read::Ok && first.size() != second.size())) std::abort();
        for (const Entry& e : first)
            if (e.level && !std::isfinite(*e.level)) std::abort();
    }
    {
        // Any text escaped into a body reads back as itself, or the whole body is refused
        // (when the text is not UTF-8); never anything else.
        std::pmr::monotonic_buffer_resource arena;
        // Without the escaping, a text such as a"b would end the string after the a and break the
        // body.
        const std::string body = "{\"name\":\"" +
                                 std::string(modules::protools::json_escape::escape(arena, text)) +
                                 "\"}";
        std::optional<std::string_view> name;
        const reply::Read r = reply::read(arena, body, {reply::text("name", &name)});
        const bool utf8 = simdjson::validate_utf8(text.data(), text.size());
        if (utf8 != (r == reply::Read::Ok)) std::abort();
        // The !name test matters for empty input: it is valid UTF-8, so "name" must come back
        // present and empty, not absent.
        if (utf8 && (!name || *name != text)) std::abort();
    }
    return 0;
}
