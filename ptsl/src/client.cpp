// The three C functions and the process-wide state behind them.
#include <google/protobuf/stubs/logging.h>
#include <grpc/grpc.h>
#include <grpc/support/log.h>
#include <simdjson.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "ptsl.h"
#include "session.hpp"
#include "testing.hpp"

namespace ptsl {
namespace {

constexpr int kDefaultPort = 31416;

// Leaked on purpose: gRPC's threads outlive static destructors, so nothing here is destroyed.
struct State {
    std::mutex lock;            // guards session and runtime
    Session* session = nullptr; // SESSION: empty, or one registered session
    bool runtime = false;       // RUNTIME created
};

State& state() {
    static State* s = new State;
    return *s;
}

std::atomic<int> g_port{kDefaultPort};

// Reply buffers handed out and not yet given back. The reply text moves out whole (a 4 MiB
// session text is not copied again), and ptsl_free releases only what this table knows, so a
// stray or repeated free does no harm. Leaked like State.
struct Buffers {
    std::mutex lock;
    std::unordered_map<const uint8_t*, std::string*> live;
};

Buffers& buffers() {
    static Buffers* b = new Buffers;
    return *b;
}

uint8_t* handOut(std::string&& text) {
    auto owned = std::make_unique<std::string>(std::move(text));
    auto* p = reinterpret_cast<uint8_t*>(owned->data());
    Buffers& b = buffers();
    std::lock_guard<std::mutex> guard(b.lock);
    b.live.emplace(p, owned.get());
    owned.release();
    return p;
}

void quietGrpc(gpr_log_func_args*) {}
void quietProtobuf(google::protobuf::LogLevel, const char*, int, const std::string&) {}

// RUNTIME: gRPC's core and its threads, started once and never shut down. The libraries' own
// log lines are silenced first: standard error carries only this client's lines.
void ensureRuntime(State& s) {
    if (s.runtime) return;
    gpr_set_log_function(quietGrpc);
    google::protobuf::SetLogHandler(quietProtobuf);
    grpc_init();
    s.runtime = true;
}

// One line in one write where the system allows, so lines from several threads never
// interleave; no heap, so it works when memory is short.
void writeLine(std::string_view prefix, std::string_view text) noexcept {
    iovec parts[3] = {{const_cast<char*>(prefix.data()), prefix.size()},
                      {const_cast<char*>(text.data()), text.size()},
                      {const_cast<char*>("\n"), 1}};
    int first = 0;
    // Each turn writes at least one byte, so this ends after at most that many turns.
    while (first < 3) {
        const ssize_t w = ::writev(2, parts + first, 3 - first);
        if (w <= 0) return;
        std::size_t left = static_cast<std::size_t>(w);
        while (first < 3 && left >= parts[first].iov_len)
            left -= parts[first++].iov_len;
        if (first < 3) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
            parts[first].iov_len -= left;
        }
    }
}

bool validCommand(int32_t id) {
    return id >= 0 && id <= 159 && id != 60;
}

uint8_t* failSend(size_t* out_len, uint32_t* out_is_error) {
    *out_len = 0;
    *out_is_error = 1;
    return nullptr;
}

} // namespace

std::string endpoint() {
    return "127.0.0.1:" + std::to_string(g_port.load());
}

Outcome<Reply> send_raw(int32_t command, std::string_view body) {
    State& s = state();
    for (int attempt = 1;; ++attempt) {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.session) {
            ensureRuntime(s);
            auto made = Session::connect();
            if (auto* f = std::get_if<Failure>(&made)) return std::move(*f);
            s.session = std::get<std::unique_ptr<Session>>(made).release();
        }
        auto sent = s.session->send_inner(command, body);
        if (std::holds_alternative<Reply>(sent)) return sent;
        // Dropping the session closes its channel; the next attempt connects and registers anew.
        delete s.session;
        s.session = nullptr;
        if (attempt == 2) return sent;
    }
}

namespace testing {
void setPort(int port) {
    g_port = port;
}
std::size_t liveBuffers() {
    Buffers& b = buffers();
    std::lock_guard<std::mutex> guard(b.lock);
    return b.live.size();
}
} // namespace testing

} // namespace ptsl

extern "C" int32_t ptsl_connect(void) {
    using namespace ptsl;
    try {
        State& s = state();
        std::lock_guard<std::mutex> guard(s.lock);
        ensureRuntime(s);
        auto made = Session::connect();
        if (auto* f = std::get_if<Failure>(&made)) {
            writeLine("ptsl_connect: ", f->description);
            return -1;
        }
        delete s.session;
        s.session = std::get<std::unique_ptr<Session>>(made).release();
        return 0;
    } catch (const std::bad_alloc&) {
        writeLine("ptsl_connect: ", "out of memory");
    } catch (...) {
        writeLine("ptsl_connect: ", "internal error");
    }
    return -1;
}

extern "C" uint8_t* ptsl_send(int32_t command_id, const uint8_t* body_json, size_t body_len,
                              size_t* out_len, uint32_t* out_is_error) {
    using namespace ptsl;
    // Nowhere to report the result: touch nothing.
    if (!out_len || !out_is_error) return nullptr;
    if (!validCommand(command_id)) {
        char num[16];
        std::snprintf(num, sizeof num, "%d", static_cast<int>(command_id));
        writeLine("ptsl_send: unknown command_id ", num);
        return failSend(out_len, out_is_error);
    }
    if (!body_json && body_len != 0) return failSend(out_len, out_is_error);
    const char* body = body_json ? reinterpret_cast<const char*>(body_json) : "";
    if (!simdjson::validate_utf8(body, body_len)) return failSend(out_len, out_is_error);

    try {
        auto sent = send_raw(command_id, std::string_view(body, body_len));
        if (auto* f = std::get_if<Failure>(&sent)) {
            writeLine("ptsl_send: transport error: ", f->description);
            return failSend(out_len, out_is_error);
        }
        Reply& reply = std::get<Reply>(sent);
        const std::size_t len = reply.text.size();
        const uint32_t isError = reply.is_error ? 1 : 0;
        uint8_t* buf = handOut(std::move(reply.text));
        *out_len = len;
        *out_is_error = isError;
        return buf;
    } catch (const std::bad_alloc&) {
        writeLine("ptsl_send: transport error: ", "out of memory");
    } catch (...) {
        writeLine("ptsl_send: transport error: ", "internal error");
    }
    return failSend(out_len, out_is_error);
}

extern "C" void ptsl_free(uint8_t* ptr, size_t len) {
    if (!ptr || len == 0) return;
    std::string* owned = nullptr;
    {
        ptsl::Buffers& b = ptsl::buffers();
        std::lock_guard<std::mutex> guard(b.lock);
        auto it = b.live.find(ptr);
        if (it == b.live.end() || it->second->size() != len) return;
        owned = it->second;
        b.live.erase(it);
    }
    delete owned;
}
