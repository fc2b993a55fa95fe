#include "model.hpp"

#include <atomic>
#include <nlohmann/json.hpp>

namespace fakept {
namespace {

using nlohmann::json;

// Bodies the bridge builds are JSON objects; anything else is answered as PTSL would reject it.
std::optional<json> object(const std::string& body) {
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

Answer badBody() {
    return Answer::failed(errorJson({"invalid request body"}));
}

Answer registerConnection(const Request&, Model&) {
    static std::atomic<int> next{0};
    return Answer::completed(json{{"session_id", "fake-session-" + std::to_string(++next)}}.dump());
}

Answer getTrackList(const Request& r, Model& m) {
    auto body = object(r.body);
    if (!body) return badBody();
    bool selectedOnly = false;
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

Answer getSessionPath(const Request&, Model& m) {
    return Answer::completed(json{{"session_path", m.sessionPath}}.dump());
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
    int id = 0;
    if (auto it = body->find("file_filters"); it != body->end() && it->is_array())
        for (const json& f : *it) {
            const std::vector<std::string>* files = f == "OnTimeline_Files" ? &m.files
                                                    : f == "Video_Files"    ? &m.videoFiles
                                                                            : nullptr;
            if (files)
                for (const std::string& path : *files)
                    list.push_back({{"path", path}, {"file_id", "file-" + std::to_string(++id)}});
        }
    return Answer::completed(json{{"file_locations", list}}.dump());
}

Answer setTimelineSelection(const Request& r, Model& m) {
    auto body = object(r.body);
    if (!body) return badBody();
    if (auto it = body->find("in_time"); it != body->end() && it->is_string()) m.inTime = *it;
    if (auto it = body->find("out_time"); it != body->end() && it->is_string()) m.outTime = *it;
    return Answer::completed("");
}

} // namespace

std::map<int, FakeProTools::Handler> defaultHandlers() {
    return {
        {3, getTrackList},       {16, getFileLocation},    {30, exportSessionInfo},
        {43, getSessionPath},    {70, registerConnection}, {81, setTimelineSelection},
        {131, getEditSelection},
    };
}

std::string sessionIdOf(const Answer& a) {
    if (a.kind != Answer::Kind::Reply || !a.status || (*a.status != 3 && *a.status != 6)) return {};
    json j = json::parse(a.body, nullptr, false);
    if (j.is_object())
        if (auto it = j.find("session_id"); it != j.end() && it->is_string())
            return it->get<std::string>();
    return {};
}

} // namespace fakept
