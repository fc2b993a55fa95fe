/*
 * Turns reply bytes into optionals the caller owns, steered by a table of Member descriptors. read
 * parses the bytes and gives the root to readObject, which matches each JSON field to a descriptor
 * by key and lets readMember convert it by kind. Callbacks receive a Value carrying the same
 * arena, so they can call readObject again for nested records. A false at any depth travels up and
 * ends as Unreadable, while destinations filled before it keep their values.
 */
#include "modules/protools/reply.hpp"

#include "modules/kit/text.hpp"

#include <cmath>
#include <new>

namespace modules::protools::reply {

using simdjson::SUCCESS;

bool Value::text(std::string_view* out) const {
    std::string_view s;
    // The view points into the parser's memory, which dies when read returns, hence the copy
    // below.
    if (element.get_string().get(s) != SUCCESS) return false;
    *out = kit::arenaCopy(*arena, s);
    return true;
}

bool Value::boolean(bool* out) const {
    return element.get_bool().get(*out) == SUCCESS;
}

bool Value::number(double* out) const {
    double d;
    // simdjson also converts integers here, so 3 reads as 3.0.
    if (element.get_double().get(d) != SUCCESS || !std::isfinite(d)) return false;
    *out = d;
    return true;
}

// Stricter than number: 3.0 is refused because simdjson types it as a double.
bool Value::integer(int64_t* out) const {
    return element.get_int64().get(*out) == SUCCESS;
}

Member text(std::string_view key, std::optional<std::string_view>* out) {
    return {key, Member::Kind::Text, out, {}};
}
Member boolean(std::string_view key, std::optional<bool>* out) {
    return {key, Member::Kind::Boolean, out, {}};
}
Member number(std::string_view key, std::optional<double>* out) {
    return {key, Member::Kind::Number, out, {}};
}
Member integer(std::string_view key, std::optional<int64_t>* out) {
    return {key, Member::Kind::Integer, out, {}};
}
Member object(std::string_view key, std::function<bool(const Value&)> read) {
    return {key, Member::Kind::Object, nullptr, std::move(read)};
}
Member array(std::string_view key, std::function<bool(const Value&)> eachElement, bool* present) {
    return {key, Member::Kind::Array, present, std::move(eachElement)};
}

namespace {

// The cast is unchecked: T must match the optional type that the factory for this kind took, since
// out has lost its type.
template <class T> void store(void* out, T v) {
    *static_cast<std::optional<T>*>(out) = v;
}

bool readMember(const Member& m, const Value& v) {
    switch (m.kind) {
    case Member::Kind::Text: {
        std::string_view s;
        if (!v.text(&s)) return false;
        store(m.out, s);
        return true;
    }
    case Member::Kind::Boolean: {
        bool b = false;
        if (!v.boolean(&b)) return false;
        store(m.out, b);
        return true;
    }
    case Member::Kind::Number: {
        double d = 0;
        if (!v.number(&d)) return false;
        store(m.out, d);
        return true;
    }
    case Member::Kind::Integer: {
        int64_t i = 0;
        if (!v.integer(&i)) return false;
        store(m.out, i);
        return true;
    }
    case Member::Kind::Object:
        return v.element.is_object() && m.nested(v);
    case Member::Kind::Array: {
        simdjson::dom::array arr;
        if (v.element.get_array().get(arr) != SUCCESS) return false;
        // A plain bool, not an optional; set before the elements are read, so it stays true even
        // if one fails.
        if (m.out) *static_cast<bool*>(m.out) = true;
        // Null elements are not skipped as null members are; they reach the callback.
        for (simdjson::dom::element e : arr)
            if (!m.nested(Value{e, v.arena})) return false;
        return true;
    }
    }
    return false;
}

} // namespace

bool readObject(const Value& value, std::initializer_list<Member> members) {
    simdjson::dom::object obj;
    if (value.element.get_object().get(obj) != SUCCESS) return false;
    // Records name a handful of members; the seen flags live on the stack.
    constexpr std::size_t kMaxMembers = 64;
    bool seen[kMaxMembers] = {};
    if (members.size() > kMaxMembers) return false;
    for (auto field : obj) {
        std::size_t i = 0;
        const Member* m = members.begin();
        // i advances with m, so seen[i] belongs to *m: with keys b, a, the field "a" stops at i =
        // 1.
        for (; m != members.end() && m->key != field.key; ++m, ++i) {
        }
        if (m == members.end()) continue; // unknown: skipped with its whole value
        if (seen[i]) return false;        // repeated, even when both are null
        seen[i] = true;
        const Value v{field.value, value.arena};
        if (v.isNull()) continue;
        if (!readMember(*m, v)) return false;
    }
    // Listed keys that never appeared are no failure: {} succeeds.
    return true;
}

Read read(std::pmr::memory_resource& arena, std::string_view bytes,
          std::initializer_list<Member> members) {
    // No text is no object; and a view without data never reaches the parser's copy.
    if (bytes.empty()) return Read::Unreadable;
    try {
        // Elements refer into this parser, so callbacks must not keep a Value beyond the call.
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        // The reply has no padding after it; the parser takes a padded copy.
        if (parser.parse(bytes.data(), bytes.size(), true).get(root) != SUCCESS)
            return Read::Unreadable;
        return readObject(Value{root, &arena}, members) ? Read::Ok : Read::Unreadable;
    } catch (const std::bad_alloc&) {
        // Callbacks run inside the try, so their failed allocations end here too.
        return Read::OutOfMemory;
    }
}

} // namespace modules::protools::reply
