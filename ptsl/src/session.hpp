// One registered connection to the scripting service, and the single request exchange.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "ptsl.grpc.pb.h"
#include "ptsl.pb.h"

namespace ptsl {
// The generated messages live in package "ptsl"; these names read as the service's own.
namespace ptsl = ::ptsl;
namespace ptsl_client {
using PtslClient = ::ptsl::PTSL::Stub;
}

// A failure: one line, the outermost description only.
struct Failure {
    std::string description;
};

template <class T> using Outcome = std::variant<T, Failure>;

struct Reply {
    std::string text; // never empty
    bool is_error = false;
};

struct Session {
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<ptsl::ptsl_client::PtslClient> client;
    std::string session_id;

    // Opens a fresh connection to the endpoint and registers it (command 70).
    static Outcome<std::unique_ptr<Session>> connect();

    // One unary call; everything the service answers is a Reply, only transport faults fail.
    Outcome<Reply> send_inner(int32_t command, std::string_view body) const;
};

// "127.0.0.1:<port>", the port being 31416 unless a test moved it.
std::string endpoint();

// At most two attempts, each under the session lock (see client.cpp).
Outcome<Reply> send_raw(int32_t command, std::string_view body);

} // namespace ptsl
