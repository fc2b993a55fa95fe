// A stand-in for Pro Tools' scripting service on a loopback port: records every request,
// checks headers strictly, answers from a small session model, and injects faults on demand.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wire.hpp"

namespace fakept {

constexpr int kAnyCommand = -1;
constexpr const char* kMethod = "/ptsl.PTSL/SendGrpcRequest";

// One request as the service received it.
struct Request {
    uint64_t seq = 0;     // arrival order, from 1
    int connection = 0;   // which TCP connection, from 1 in accept order
    std::string method;   // HTTP/2 path
    std::string raw;      // the exact message bytes
    int64_t command = -1; // header command (0 when absent, -1 when no header)
    std::optional<wire::RequestHeader> header;
    std::string body;                  // exact body bytes
    std::vector<std::string> problems; // strict checks that failed; empty for a good request
};

// How the service answers one request.
struct Answer {
    enum class Kind { Reply, Raw, CallStatus, Drop, Hold };
    Kind kind = Kind::Reply;
    std::optional<int64_t> status = 3;         // Reply: task status; nullopt sends no header
    std::string body;                          // Reply: response_body_json
    std::string error;                         // Reply: response_error_json
    std::string raw;                           // Raw: the exact response message bytes
    std::shared_ptr<const std::string> shared; // Raw: the same, shared instead of copied
    int code = 0;                              // CallStatus: gRPC status code
    std::string message;                       // CallStatus: its message

    static Answer completed(std::string body, int64_t status = 3);
    static Answer failed(std::string errorJson, int64_t status = 4);
    static Answer noHeader(std::string errorJson = {}, std::string body = {});
    // A Completed reply whose response message is exactly `bytes` long.
    static Answer ofSize(std::size_t bytes);
    static Answer rawBytes(std::string bytes);
    // The same bytes for every call without copying them (large replies in benchmarks).
    static Answer rawShared(std::shared_ptr<const std::string> bytes);
    static Answer callStatus(int code, std::string message);
    // Closes the call's TCP connection after the request arrived, without an answer.
    static Answer drop();
    // No answer until releaseHeld(); then the model's answer.
    static Answer hold();
};

// PTSL's error JSON: {"errors":[{...},...]} with one entry per message; nullopt leaves the
// entry's "command_error_message" out.
std::string errorJson(const std::vector<std::optional<std::string>>& messages);

// Where a track-list entry carries its type, format, flags and parent folder: beside its
// name, or inside "track_attributes". Pro Tools answers in both shapes.
enum class TrackShape { Flat, Attributes };

// The small Pro Tools session that the default answers come from.
struct Track {
    std::string name, id;
    std::string type = "TT_Audio";
    std::string format = "TF_Mono";
    std::string color = "#ff808080";
    bool muted = false;
    bool selected = false;
    bool inactive = false;
    std::string parentFolderId;
    TrackShape shape = TrackShape::Flat;
};

// A clip of the session's clip list, made by ImportAudioToClipList from one file.
struct Clip {
    std::string id;
    std::string file;
    std::string operation; // "AOperations_AddAudio" or "AOperations_ConvertAudio"
    int channels = 0;
    int sampleRate = 0;
    double seconds = 0.0; // the file's length
};

// A clip placed on a track by SpotClipsByID, its start at a timecode.
struct Spot {
    std::string clipId;
    std::string trackId;
    std::string timecode;
};

struct Breakpoint {
    int64_t samples = 0; // after the session start
    double db = 0.0;
};

struct Model {
    std::vector<Track> tracks; // CreateNewTracks appends (ids "new-1", "new-2", ...)
    std::string sessionInfo;   // the session-info text (command 30), plain; escaped when served
    std::string sessionPath = "/Sessions/Demo/Demo.ptx";
    int sampleRate = 48000;             // files added without conversion must have it
    std::string inTime = "01:00:00:00"; // edit selection
    std::string outTime = "01:00:00:00";
    std::vector<std::string> files;      // audio files of the session (command 16)
    std::vector<std::string> videoFiles; // its video files
    std::vector<Clip> clips;             // the clip list, in import order
    std::vector<Spot> spots;             // clips on tracks, in spotting order
    // Volume automation of the main output by track id, as the last request set it.
    std::map<std::string, std::vector<Breakpoint>> volume;
    int createdTracks = 0;
};

enum class Listening { Serve, Refuse, AcceptAndClose };

struct Options {
    int port = 0;                          // 0: a free loopback port
    std::chrono::seconds maxLifetime{120}; // stops serving by itself after this
    bool record = true;                    // keep the request log (off for benchmarks)
};

class FakeProTools {
  public:
    using Handler = std::function<Answer(const Request&, Model&)>;

    explicit FakeProTools(Options options = {});
    ~FakeProTools();
    FakeProTools(const FakeProTools&) = delete;
    FakeProTools& operator=(const FakeProTools&) = delete;

    int port() const;
    bool ok() const; // listening socket bound

    // Scripted answers: the next `times` requests for `command` (or kAnyCommand) get `answer`
    // instead of the model's. Scripts are used in the order they were given.
    void script(int command, Answer answer, int times = 1);
    // Replaces (or adds) the model's answer for one command.
    void handle(int command, Handler handler);
    // Runs f on the model under the service's lock.
    void withModel(const std::function<void(Model&)>& f);

    void setListening(Listening mode);
    int acceptedConnections() const;

    std::vector<Request> requests() const;
    std::vector<int64_t> commands() const;
    void onRequest(std::function<void(const Request&)> observer);

    // Held calls: wait until `n` are held (false after the time-out), answer them all.
    bool waitForHeld(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void releaseHeld();
    bool waitForRequests(std::size_t n,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// A loopback port that nothing listens on (bound and closed again).
int unusedPort();

} // namespace fakept
