/*
 * Asks Pro Tools for its tracks and turns the reply into track records. getTrackList sends the
 * request, maps a failed answer to an error and passes the reply to readTrackListReply, which
 * reads each list element into an Entry, drops the filtered kinds and appends the others through
 * toTrack. A property may stand on the element itself or in its nested track_attributes; both are
 * read, and the element's own value wins.
 */
#include "modules/protools/track_list.hpp"

#include "modules/protools/conventions.hpp"
#include "modules/protools/reply.hpp"

#include <new>

namespace modules::protools::import_ {
namespace {

using OptText = std::optional<std::string_view>;

// The properties that may stand in the nested object. An unset optional is what lets the fallback
// tell a missing value from an empty or false one.
struct Attributes {
    OptText type, format, is_inactive, is_selected, parent_folder_id;
    std::optional<bool> is_muted;
};

// One list element as read, before any fallback is applied. Name, id and color have no nested
// counterpart.
struct Entry {
    OptText name, id, type, color, format, is_inactive, is_selected, parent_folder_id;
    std::optional<bool> is_muted;
    Attributes attributes;
};

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Matches any part of the type text, case included, so a kind is found behind a prefix too.
// "Unknown" is also the caller's default, which drops elements that give no type.
bool filteredKind(std::string_view type) {
    for (std::string_view kind : {"Unknown", "Vca", "Master", "Tempo", "Markers", "Meter",
                                  "KeySignature", "ChordSymbols", "Heat", "CompLane"})
        if (contains(type, kind)) return true;
    return false;
}

// Returns a reference to one of its arguments, so both must outlive the result. An own text that
// is present but empty still wins.
const OptText& orAttribute(const OptText& own, const OptText& attribute) {
    return own ? own : attribute;
}

// The texts are views and are not copied here: the track is usable only while the memory behind
// the entry's views lives. The allocator serves the track's lists.
types::Track toTrack(const Entry& e, std::pmr::memory_resource& alloc) {
    types::Track t(&alloc);
    t.name = e.name.value_or("(unnamed)");
    t.id = e.id.value_or("");
    t.color = e.color.value_or("");
    t.parent_folder_id =
        orAttribute(e.parent_folder_id, e.attributes.parent_folder_id).value_or("");
    const std::string_view type = orAttribute(e.type, e.attributes.type).value_or("Unknown");
    t.stereo = contains(orAttribute(e.format, e.attributes.format).value_or(""), "Stereo");
    // An own value of false counts as present and beats a nested true.
    t.muted = e.is_muted ? *e.is_muted : e.attributes.is_muted.value_or(false);
    const std::string_view inactive =
        orAttribute(e.is_inactive, e.attributes.is_inactive).value_or("");
    // The state is a word, not a flag: empty and the three words listed mean active, and any other
    // word, even one not known here, marks the track inactive.
    t.inactive = !inactive.empty() && inactive != "None" && inactive != "TAState_None" &&
                 inactive != "TAState_Unknown";
    const std::string_view selected =
        orAttribute(e.is_selected, e.attributes.is_selected).value_or("");
    t.selected = !selected.empty() && selected != "None";
    t.folder = contains(type, "BasicFolder") || contains(type, "RoutingFolder");
    return t;
}

} // namespace

std::variant<TrackList, TrackListError> getTrackList(std::pmr::memory_resource& alloc,
                                                     bool selectedOnly) {
    const auto answer = protools::request<"", "PTSL: GetTrackList failed: {}">(
        alloc, ptsl::Command::GetTrackList,
        selectedOnly ? kTrackListSelectedBody : kTrackListAllBody);
    // Running out of memory keeps its own error; all other request failures become SendFailed.
    if (answer.failure)
        return *answer.failure == protools::Answer::Failure::OutOfMemory
                   ? TrackListError::OutOfMemory
                   : TrackListError::SendFailed;
    // The size is logged in full but the text only up to 500 bytes, so a large session does not
    // flood the log.
    protools::logFmt<"PTSL: GetTrackList response ({} bytes): {}">(answer.reply.size(),
                                                                   answer.reply.substr(0, 500));
    auto tracks = readTrackListReply(alloc, answer.reply);
    if (auto* list = std::get_if<TrackList>(&tracks))
        protools::logFmt<"PTSL: GetTrackList returned {} tracks">(list->size());
    return tracks;
}

std::variant<TrackList, TrackListError> readTrackListReply(std::pmr::memory_resource& alloc,
                                                           std::string_view bytes) {
    try {
        // The list and the lists inside its tracks take their memory from alloc, so the result
        // must not outlive it.
        TrackList tracks(&alloc);
        namespace r = reply;
        const r::Read read = r::read(
            alloc, bytes, {r::array("track_list", [&](const r::Value& v) {
                // A fresh entry for each element, so a key missing from one track cannot take over
                // the value of the track before.
                Entry e;
                Attributes& a = e.attributes;
                if (!r::readObject(
                        v, {r::text("name", &e.name), r::text("id", &e.id),
                            r::text("type", &e.type), r::text("color", &e.color),
                            r::text("format", &e.format), r::boolean("is_muted", &e.is_muted),
                            r::text("is_inactive", &e.is_inactive),
                            r::text("is_selected", &e.is_selected),
                            r::text("parent_folder_id", &e.parent_folder_id),
                            r::object("track_attributes", [&](const r::Value& attrs) {
                                return r::readObject(
                                    attrs, {r::text("type", &a.type), r::text("format", &a.format),
                                            r::boolean("is_muted", &a.is_muted),
                                            r::text("is_inactive", &a.is_inactive),
                                            r::text("is_selected", &a.is_selected),
                                            r::text("parent_folder_id", &a.parent_folder_id)});
                            })}))
                    return false;
                // Uses the same type fallback as toTrack, so both judge the same text. A filtered
                // element still returns true: it is skipped, not an error.
                if (!filteredKind(orAttribute(e.type, a.type).value_or("Unknown")))
                    tracks.push_back(toTrack(e, alloc));
                return true;
            })});
        if (read == r::Read::OutOfMemory) return TrackListError::OutOfMemory;
        // An error discards the tracks read so far; a partial list is not returned.
        if (read != r::Read::Ok) return TrackListError::Unreadable;
        tracks.shrink_to_fit();
        return tracks;
    } catch (const std::bad_alloc&) {
        // Growing the list can throw as well as the reader, and callers expect an error value
        // rather than an exception.
        return TrackListError::OutOfMemory;
    }
}

} // namespace modules::protools::import_
