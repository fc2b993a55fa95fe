/*
 * Answers scripting commands out of an in-memory Model. The table from defaultHandlers picks a
 * handler by command number, and each handler takes the Request and the Model and returns an
 * Answer. Handlers that change the Model finish all their checks first, so a failed answer leaves
 * it as it was. What one command stores, later ones see: a created track appears in the track list
 * and can be a spot target, and an imported clip can be spotted by its id. The handlers take no
 * lock on the Model themselves.
 */
#include "model.hpp"

#include "audio_file.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace fakept {
namespace {

using nlohmann::json;

// Bodies the bridge builds are JSON objects; anything else is answered as PTSL would reject it.
std::optional<json> object(const std::string& body) {
    // The false turns parse exceptions off, so malformed text comes back as a discarded value and
    // is tested like any other non-object. An empty body does not parse either and gives nullopt,
    // while "{}" passes.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// For a body of the wrong shape; a well-formed body whose values cannot be accepted goes through
// refused() and names the reason.
Answer badBody() {
    return Answer::failed(errorJson({"invalid request body"}));
}

Answer registerConnection(const Request&, Model&) {
    // The counter belongs to the process, not to the Model, so two fakes in one test program still
    // hand out different ids: "fake-session-1", then "fake-session-2". Being atomic, it needs no
    // other guard. The request body is not looked at.
    static std::atomic<int> next{0};
    return Answer::completed(json{{"session_id", "fake-session-" + std::to_string(++next)}}.dump());
}

Answer getTrackList(const Request& r, Model& m) {
    auto body = object(r.body);
    if (!body) return badBody();
    bool selectedOnly = false;
    // Only the selected filter has an effect. A missing list, one that is not an array, or one
    // with other filters alone returns all the tracks.
    if (auto it = body->find("track_filter_list"); it != body->end() && it->is_array())
        for (const json& f : *it)
            if (f.is_object() && f.value("filter", "") == "TLFilter_Selected") selectedOnly = true;
    json list = json::array();
    for (const Track& t : m.tracks) {
        if (selectedOnly && !t.selected) continue;
        json e = {{"name", t.name}, {"id", t.id}, {"color", t.color}};
        json attributes = {{"type", t.type},
                           {"format", t.format},
                           {"is_muted", t.muted},
                           // the state texts Pro Tools answers: "None" when the flag is off
                           {"is_inactive", t.inactive ? "SetExplicitly" : "None"},
                           {"is_selected", t.selected ? "SetExplicitly" : "None"}};
        if (!t.parentFolderId.empty()) attributes["parent_folder_id"] = t.parentFolderId;
        // The track's shape decides where the same attributes go: nested under "track_attributes",
        // or merged by update() beside name, id and color. This lets a test feed the bridge either
        // layout.
        if (t.shape == TrackShape::Attributes)
            e["track_attributes"] = std::move(attributes);
        else
            e.update(attributes);
        list.push_back(std::move(e));
    }
    return Answer::completed(json{{"track_list", list}}.dump());
}

// Pro Tools escapes the session text once before it goes into the JSON string, so the reply
// carries it escaped twice: a line break arrives as backslash-n inside the decoded string.
std::string escapedOnce(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        // The backslash must be escaped too, or a literal backslash followed by n in the text
        // would read the same as an escaped line break. The second round of escaping comes from
        // dump() in exportSessionInfo, which turns each backslash written here into two.
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

Answer exportSessionInfo(const Request& r, Model& m) {
    if (!object(r.body)) return badBody();
    return Answer::completed(json{{"session_info", escapedOnce(m.sessionInfo)}}.dump());
}

// The body's members are exactly these names (no more, none missing).
bool exactly(const json& j, std::initializer_list<const char*> names) {
    // Keys in a JSON object are unique, so equal size plus the presence of each name proves there
    // is no extra member. The names passed in must be distinct for this to hold. A non-object
    // gives false, so callers can pass a value of whatever type and use at() afterwards without a
    // missing-key exception.
    if (!j.is_object() || j.size() != names.size()) return false;
    for (const char* n : names)
        if (!j.contains(n)) return false;
    return true;
}

bool isText(const json& j, const char* name) {
    return j.contains(name) && j.at(name).is_string();
}

Answer refused(const std::string& why) {
    return Answer::failed(errorJson({why}));
}

// Returns a pointer into m.tracks itself, or null when no track has the id; use it before the
// track list changes.
Track* trackById(Model& m, const std::string& id) {
    for (Track& t : m.tracks)
        if (t.id == id) return &t;
    return nullptr;
}

// Timecode as Pro Tools reads a spot location: hh:mm:ss:ff, sub-frames after a point.
bool isTimecode(const std::string& tc) {
    // %n stores how many characters were read and does not count towards the 4 conversions. For
    // "01:02:03:04.50" n is 11, tc[11] is the point and "50" must be all digits. "01:02:03:04"
    // ends at n and is accepted at once, while "01:02:03:04." is refused because nothing follows
    // the point. Hours and frames have no upper limit beyond their two digits.
    int h, mi, se, fr, n = 0;
    if (std::sscanf(tc.c_str(), "%2d:%2d:%2d:%2d%n", &h, &mi, &se, &fr, &n) != 4) return false;
    if (mi > 59 || se > 59 || h < 0 || mi < 0 || se < 0 || fr < 0) return false;
    if (static_cast<size_t>(n) == tc.size()) return true;
    if (tc[n] != '.' || static_cast<size_t>(n) + 1 == tc.size()) return false;
    return std::all_of(tc.begin() + n + 1, tc.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Answer getSessionPath(const Request& r, Model& m) {
    // Stricter than the handlers that accept whatever object they get: the body must be exactly
    // "{}".
    auto body = object(r.body);
    if (!body || !body->empty()) return badBody();
    return Answer::completed(json{{"session_path", m.sessionPath}}.dump());
}

// CreateNewTracks: audio tracks only, timebase samples; a name already taken gets ".1",
// ".2", ... as Pro Tools numbers duplicates.
Answer createNewTracks(const Request& r, Model& m) {
    auto b = object(r.body);
    // The order of the tests matters: exactly() proves the members exist before at() reads them,
    // and the type tests come before the conversions below, which would throw on a wrong type.
    if (!b ||
        !exactly(*b, {"number_of_tracks", "track_name", "track_format", "track_type",
                      "track_timebase"}) ||
        !b->at("number_of_tracks").is_number_integer() || !isText(*b, "track_name") ||
        !isText(*b, "track_format") || !isText(*b, "track_type") || !isText(*b, "track_timebase"))
        return badBody();
    const int64_t count = b->at("number_of_tracks");
    const std::string format = b->at("track_format");
    if (count < 1 || count > 64) return refused("number_of_tracks out of range");
    if (format != "TFormat_Mono" && format != "TFormat_Stereo") return refused("bad track_format");
    if (b->at("track_type") != "TType_Audio" || b->at("track_timebase") != "TTimebase_Samples")
        return refused("unsupported track type or timebase");
    const std::string name = b->at("track_name");
    if (name.empty()) return refused("empty track_name");
    json ids = json::array();
    // Each track is added before the next name is searched, so one request also avoids its own
    // names: two tracks called "Vox" in an empty session become "Vox" and "Vox.1". If "Vox" and
    // "Vox.1" are already there, the next is "Vox.2".
    for (int64_t i = 0; i < count; ++i) {
        std::string unique = name;
        for (int k = 1; std::any_of(m.tracks.begin(), m.tracks.end(),
                                    [&](const Track& t) { return t.name == unique; });
             ++k)
            unique = name + "." + std::to_string(k);
        Track t;
        t.name = unique;
        t.id = "new-" + std::to_string(++m.createdTracks);
        // The request and the track list name formats differently, so the value is translated
        // here: "TFormat_Stereo" is stored, and later listed, as "TF_Stereo".
        t.format = format == "TFormat_Stereo" ? "TF_Stereo" : "TF_Mono";
        ids.push_back(t.id);
        m.tracks.push_back(std::move(t));
    }
    return Answer::completed(json{{"created_track_ids", ids}}.dump());
}

// ImportAudioToClipList: each file is opened; a missing file, one that is not audio, or one
// added (not converted) at another rate than the session's is refused, and nothing is added.
Answer importAudioToClipList(const Request& r, Model& m) {
    auto b = object(r.body);
    if (!b || !exactly(*b, {"file_list", "audio_operations"}) || !b->at("file_list").is_array() ||
        b->at("file_list").empty() || !isText(*b, "audio_operations"))
        return badBody();
    const std::string op = b->at("audio_operations");
    if (op != "AOperations_AddAudio" && op != "AOperations_ConvertAudio")
        return refused("bad audio_operations");
    // New clips wait here until the whole list has passed; a refusal at the third file drops the
    // first two with this vector.
    std::vector<Clip> made;
    for (const json& f : b->at("file_list")) {
        if (!f.is_string()) return badBody();
        const std::string path = f;
        const auto header = sim::audio::readHeader(path);
        if (!header) return refused("could not open audio file: " + path);
        if (op == "AOperations_AddAudio" && header->sampleRate != m.sampleRate)
            return refused("sample rate of " + path + " does not match the session");
        Clip c;
        // Counts both the stored clips and those waiting in made: with 2 stored and 1 waiting, the
        // next is "clip-4". The ids stay unique because m.clips only grows here.
        c.id = "clip-" + std::to_string(m.clips.size() + made.size() + 1);
        c.file = path;
        c.operation = op;
        c.channels = header->channels;
        c.sampleRate = header->sampleRate;
        c.seconds = header->seconds();
        made.push_back(std::move(c));
    }
    json list = json::array();
    for (Clip& c : made) {
        // The reply entry has to be built before the move on the next statement empties c. The
        // destination path is the input path, also for a conversion, as no file is written.
        list.push_back({{"original_input_path", c.file},
                        {"destination_file_list",
                         json::array({{{"file_path", c.file}, {"clip_id_list", {c.id}}}})}});
        m.clips.push_back(std::move(c));
    }
    return Answer::completed(json{{"file_list", list}}.dump());
}

Answer spotClipsById(const Request& r, Model& m) {
    auto b = object(r.body);
    if (!b || !exactly(*b, {"src_clips", "dst_track_id", "dst_location_data"}) ||
        !b->at("src_clips").is_array() || b->at("src_clips").empty() || !isText(*b, "dst_track_id"))
        return badBody();
    const json& where = b->at("dst_location_data");
    // exactly() also rejects a location that is not an object, so the nested at() calls here and
    // below are reached only when their members exist.
    if (!exactly(where, {"location_type", "location"}) ||
        where.at("location_type") != "SLType_Start")
        return badBody();
    const json& at = where.at("location");
    if (!exactly(at, {"location", "time_type"}) || !isText(at, "location") ||
        at.at("time_type") != "TLType_TimeCode")
        return badBody();
    const std::string tc = at.at("location");
    if (!isTimecode(tc)) return refused("bad location: " + tc);
    const std::string trackId = b->at("dst_track_id");
    const Track* track = trackById(m, trackId);
    if (!track || track->type != "TT_Audio") return refused("no audio track " + trackId);
    // Ids are checked and collected first, and spots recorded afterwards, so one unknown clip
    // means none is spotted. All clips of a request get the same track and the same timecode text,
    // and an id listed twice is recorded twice.
    std::vector<std::string> clips;
    for (const json& c : b->at("src_clips")) {
        if (!c.is_string()) return badBody();
        const std::string id = c;
        if (std::none_of(m.clips.begin(), m.clips.end(), [&](const Clip& k) { return k.id == id; }))
            return refused("no clip " + id);
        clips.push_back(id);
    }
    for (const std::string& id : clips)
        m.spots.push_back({id, trackId, tc});
    return Answer::completed("");
}

Answer setTrackControlBreakpoints(const Request& r, Model& m) {
    auto b = object(r.body);
    if (!b || !exactly(*b, {"track_id", "control_id", "breakpoints"}) || !isText(*b, "track_id") ||
        !b->at("breakpoints").is_array())
        return badBody();
    const json& control = b->at("control_id");
    if (!exactly(control, {"section", "control_type"}) || control.at("section") != "TSId_MainOut" ||
        control.at("control_type") != "TCType_Volume")
        return badBody();
    const std::string trackId = b->at("track_id");
    if (!trackById(m, trackId)) return refused("no track " + trackId);
    std::vector<Breakpoint> points;
    for (const json& p : b->at("breakpoints")) {
        if (!exactly(p, {"time", "value"}) || !p.at("value").is_number()) return badBody();
        const json& t = p.at("time");
        if (!exactly(t, {"location", "time_type"}) || !isText(t, "location") ||
            t.at("time_type") != "TLType_Samples")
            return badBody();
        const std::string loc = t.at("location");
        // The empty test is needed because all_of is true for an empty range. Digits only means a
        // sign is refused, so positions are never negative.
        if (loc.empty() ||
            !std::all_of(loc.begin(), loc.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return refused("bad sample location: " + loc);
        points.push_back({std::stoll(loc), p.at("value").get<double>()});
    }
    // Replaces the track's earlier points instead of adding to them; an empty breakpoints array
    // leaves the track with an empty list. Points keep the order of the request.
    m.volume[trackId] = std::move(points);
    return Answer::completed("");
}

Answer getEditSelection(const Request& r, Model& m) {
    if (!object(r.body)) return badBody();
    return Answer::completed(json{{"in_time", m.inTime}, {"out_time", m.outTime}}.dump());
}

// GetFileLocation: the session's audio files for "OnTimeline_Files", its video files for
// "Video_Files".
Answer getFileLocation(const Request& r, Model& m) {
    auto body = object(r.body);
    if (!body) return badBody();
    json list = json::array();
    // Numbering runs on across the filters of one reply and starts again with the next. With two
    // audio files and one video file, asking for both gives "file-1" to "file-3". The ids
    // therefore depend on the filters and their order.
    int id = 0;
    if (auto it = body->find("file_filters"); it != body->end() && it->is_array())
        for (const json& f : *it) {
            const std::vector<std::string>* files = f == "OnTimeline_Files" ? &m.files
                                                    : f == "Video_Files"    ? &m.videoFiles
                                                                            : nullptr;
            // An unknown filter has no list and adds nothing, so the answer is still completed,
            // possibly with an empty array.
            if (files)
                for (const std::string& path : *files)
                    list.push_back({{"path", path}, {"file_id", "file-" + std::to_string(++id)}});
        }
    return Answer::completed(json{{"file_locations", list}}.dump());
}

Answer setTimelineSelection(const Request& r, Model& m) {
    auto body = object(r.body);
    if (!body) return badBody();
    // Each end is optional: one that is missing or not a string keeps its stored value. The text
    // is stored unchecked and getEditSelection returns it as it is.
    if (auto it = body->find("in_time"); it != body->end() && it->is_string()) m.inTime = *it;
    if (auto it = body->find("out_time"); it != body->end() && it->is_string()) m.outTime = *it;
    return Answer::completed("");
}

} // namespace

// Builds a fresh map on each call, so replacing an entry in one copy does not affect another. The
// keys are the command numbers of the requests.
std::map<int, FakeProTools::Handler> defaultHandlers() {
    return {
        {3, getTrackList},
        {16, getFileLocation},
        {30, exportSessionInfo},
        {43, getSessionPath},
        {70, registerConnection},
        {81, setTimelineSelection},
        {131, getEditSelection},
        {72, createNewTracks},
        {123, importAudioToClipList},
        {124, spotClipsById},
        {150, setTrackControlBreakpoints},
    };
}

// Only a Reply with status 3 or 6 can carry an id. A body that does not parse is discarded rather
// than thrown, fails is_object() and gives "" like a missing or non-string id.
std::string sessionIdOf(const Answer& a) {
    if (a.kind != Answer::Kind::Reply || !a.status || (*a.status != 3 && *a.status != 6)) return {};
    json j = json::parse(a.body, nullptr, false);
    if (j.is_object())
        if (auto it = j.find("session_id"); it != j.end() && it->is_string())
            return it->get<std::string>();
    return {};
}

} // namespace fakept
