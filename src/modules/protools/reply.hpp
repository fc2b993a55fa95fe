// Reading Pro Tools' JSON replies into records of optional fields, leniently but strictly
// typed: unknown members are skipped with their whole value, null counts as absent, and a
// repeated member, a value of the wrong type or anything after the top-level object makes the
// whole reply unreadable. Decoded texts are copied into the operation's arena.
#pragma once
#include <simdjson.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory_resource>
#include <optional>
#include <string_view>

namespace modules::protools::reply {

enum class Read { Ok, Unreadable, OutOfMemory };

// One JSON value of a parsed reply, with the arena its texts are copied into.
struct Value {
    simdjson::dom::element element;
    std::pmr::memory_resource* arena = nullptr;

    bool isNull() const {
        return element.is_null();
    }
    // Each is false when the value has another JSON type.
    bool text(std::string_view* out) const; // decoded, copied into the arena
    bool boolean(bool* out) const;
    bool number(double* out) const;   // any finite JSON number
    bool integer(int64_t* out) const; // an integer that fits 64 signed bits
};

// How one named member is read. Absent or null leaves the destination as it was (its default).
struct Member {
    enum class Kind { Text, Boolean, Number, Integer, Object, Array };
    std::string_view key;
    Kind kind;
    void* out = nullptr;
    // Object: called once with the member's object. Array: called once per element, in order.
    // Returning false makes the whole reply unreadable.
    std::function<bool(const Value&)> nested;
};

Member text(std::string_view key, std::optional<std::string_view>* out);
Member boolean(std::string_view key, std::optional<bool>* out);
Member number(std::string_view key, std::optional<double>* out);
Member integer(std::string_view key, std::optional<int64_t>* out);
Member object(std::string_view key, std::function<bool(const Value&)> read);
// present (optional) is set when the member is an array, even an empty one.
Member array(std::string_view key, std::function<bool(const Value&)> eachElement,
             bool* present = nullptr);

// Reads an object's members; false when it is not an object or a member breaks the rules.
bool readObject(const Value& value, std::initializer_list<Member> members);

// Parses bytes as one JSON object and reads its members. Texts end up in the arena and stay
// readable as long as it lives; the parser's own memory is gone when this returns.
Read read(std::pmr::memory_resource& arena, std::string_view bytes,
          std::initializer_list<Member> members);

} // namespace modules::protools::reply
