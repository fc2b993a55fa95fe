/*
 * Runs a gRPC server inside the process, with a listening socket of its own whose accepted
 * connections are handed to gRPC as file descriptors, so that each request can be traced to a
 * numbered connection. One accept thread owns the listener, while gRPC's threads drive a Call per
 * RPC: it reads one message, serve decodes and checks it, choose picks a scripted or model answer,
 * and answer sends, drops or holds it. The mutex in Impl guards the state these threads share, and
 * its condition variable announces changes to it. Shutdown runs in a fixed order: accept thread,
 * held calls, server, remaining calls.
 */
#include "fake_protools.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grpc/support/log.h>
#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>
#include <grpcpp/server_posix.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "model.hpp"

namespace fakept {

Answer Answer::completed(std::string body, int64_t status) {
    Answer a;
    a.status = status;
    a.body = std::move(body);
    return a;
}
Answer Answer::failed(std::string errorJson, int64_t status) {
    Answer a;
    a.status = status;
    a.error = std::move(errorJson);
    return a;
}
Answer Answer::noHeader(std::string errorJson, std::string body) {
    Answer a;
    // Clearing the default status of 3 is what leaves the response header out.
    a.status.reset();
    a.error = std::move(errorJson);
    a.body = std::move(body);
    return a;
}
Answer Answer::ofSize(std::size_t bytes) {
    // Pad a JSON text until the whole message is exactly the size asked for; the length
    // prefixes grow with the text, so a few rounds settle it.
    const std::string head = R"({"pad":")", tail = R"("})";
    // This start value is only an estimate; the loop below corrects it from the real message
    // length.
    std::size_t pad = bytes > 16 ? bytes - 16 : 0;
    std::string msg;
    for (int round = 0; round < 8; ++round) {
        msg = wire::encodeResponse(3, head + std::string(pad, 'x') + tail, {});
        if (msg.size() == bytes) break;
        // A message 5 bytes too long takes 5 off the padding, one 5 bytes short adds 5, and the
        // next round measures again.
        pad = msg.size() > bytes ? pad - (msg.size() - bytes) : pad + (bytes - msg.size());
    }
    return rawBytes(std::move(msg));
}
Answer Answer::rawBytes(std::string bytes) {
    Answer a;
    a.kind = Kind::Raw;
    a.raw = std::move(bytes);
    return a;
}
Answer Answer::rawShared(std::shared_ptr<const std::string> bytes) {
    Answer a;
    a.kind = Kind::Raw;
    // answer() looks at the shared pointer first and uses raw only when it is null.
    a.shared = std::move(bytes);
    return a;
}
Answer Answer::callStatus(int code, std::string message) {
    Answer a;
    a.kind = Kind::CallStatus;
    a.code = code;
    a.message = std::move(message);
    return a;
}
Answer Answer::drop() {
    Answer a;
    a.kind = Kind::Drop;
    return a;
}
Answer Answer::hold() {
    Answer a;
    a.kind = Kind::Hold;
    return a;
}

std::string errorJson(const std::vector<std::optional<std::string>>& messages) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& m : messages) {
        nlohmann::json e = {{"command_error_type", "PT_UnknownError"}, {"is_warning", false}};
        // An empty string still sends the key, with an empty value; only nullopt leaves it out.
        if (m) e["command_error_message"] = *m;
        list.push_back(std::move(e));
    }
    return nlohmann::json{{"errors", list}}.dump();
}

// Binding to port 0 lets the kernel pick a free port, which getsockname then reads back. Nothing
// reserves the port once the socket is closed, and the result is 0 if either call fails.
int unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

namespace {

void quiet(gpr_log_func_args*) {}

// gRPC may deliver a message in several slices, so they are joined into one string. A failed dump
// gives an empty string, which is then decoded like an empty message.
std::string join(const grpc::ByteBuffer& bb) {
    std::vector<grpc::Slice> slices;
    std::string out;
    if (!bb.Dump(&slices).ok()) return out;
    for (const auto& s : slices)
        out.append(reinterpret_cast<const char*>(s.begin()), s.size());
    return out;
}

// Impl stores Call pointers, while the inline bodies of Call need the complete Impl, so the name
// has to be declared first.
class Call;

} // namespace

struct FakeProTools::Impl {
    Options options;
    int port = 0;

    mutable std::mutex m;
    // One condition variable serves every waiter: listener mode, log length, held calls and ending
    // calls. Each waiter tests its own predicate, so changes are announced with notify_all.
    std::condition_variable cv;
    Model model;
    std::map<int, Handler> handlers = defaultHandlers();
    // Pending scripted answers in the order given; script() with times = 3 adds three entries, and
    // each is used up by one request.
    std::deque<std::pair<int, Answer>> scripts;
    std::vector<Request> log;
    // Neither this list nor live owns its calls: a Call deletes itself in OnDone, after forget has
    // removed it from both.
    std::vector<Call*> held;
    std::set<Call*> live;
    std::function<void(const Request&)> observer;
    // The kernel reuses descriptor numbers, so a new connection overwrites the entry an earlier
    // one left under the same number.
    std::map<int, int> connectionOfFd;    // gRPC names a connection that we hand it "fd:<n>"
    // Keyed by connection number, which is not reused, so a client that reconnects has to register
    // again.
    std::map<int, std::string> sessionOf; // connection -> session id it registered
    std::map<int, int> fdOfConnection;
    int connections = 0;
    // Also counts connections closed at once in AcceptAndClose mode, which get no connection
    // number.
    int accepted = 0;
    uint64_t seq = 0;

    // Accept thread and listening socket (touched only by the accept thread).
    Listening wanted = Listening::Serve, applied = Listening::Refuse;
    int listenFd = -1;
    // An eventfd that other threads write to so that the accept thread leaves poll at once.
    int wakeFd = -1;
    // Set by the destructor or by the accept loop at its end, and not cleared again; waiters check
    // it so that they do not wait for a mode that will not come.
    bool stopping = false;
    std::thread acceptor;

    std::unique_ptr<grpc::CallbackGenericService> service;
    std::unique_ptr<grpc::Server> server;

    bool openListener();
    void acceptLoop();
    void serve(Call* call, grpc::GenericCallbackServerContext* ctx, const grpc::ByteBuffer& in);
    Answer choose(const Request& r);
    void answer(Call* call, const Answer& a, int64_t command, int connection);
    void forget(Call* call);
    void releaseAll(bool cancel);
};

namespace {

// The reactor for one RPC. The generic interface is a two-way stream, but this reads a single
// message and finishes with a single write or a bare status. It is created with new and deletes
// itself in OnDone.
class Call final : public grpc::ServerGenericBidiReactor {
  public:
    Call(FakeProTools::Impl* impl, grpc::GenericCallbackServerContext* ctx)
        : impl_(impl), ctx_(ctx) {
        // gRPC keeps back operations started here until CreateReactor has returned the reactor, so
        // OnReadDone cannot run before the call is entered in live.
        StartRead(&in_);
    }
    void OnReadDone(bool ok) override {
        // ok is false when the stream ends or breaks before a message arrives; Finish still leads
        // to OnDone, so the call is cleaned up the usual way.
        if (!ok) return Finish(grpc::Status(grpc::INTERNAL, "no request message"));
        impl_->serve(this, ctx_, in_);
    }
    void OnDone() override {
        // This has to precede the delete, or live could hold a dangling pointer. Once live is
        // empty the destructor may go on to destroy Impl, so impl_ is not used afterwards.
        impl_->forget(this);
        delete this;
    }
    void reply(const std::string& bytes) {
        // This Slice constructor copies the string, so the caller's text may go away as soon as
        // reply returns.
        grpc::Slice slice(bytes);
        send(slice);
    }
    void reply(std::shared_ptr<const std::string> bytes) {
        // The slice borrows the shared text and lets go of it when gRPC is done with it.
        auto* keep = new std::shared_ptr<const std::string>(std::move(bytes));
        grpc::Slice slice(
            const_cast<char*>((*keep)->data()), (*keep)->size(),
            [](void* p) { delete static_cast<std::shared_ptr<const std::string>*>(p); }, keep);
        send(slice);
    }
    void send(grpc::Slice& slice) {
        // The buffer is a member because StartWriteAndFinish returns before gRPC has sent the
        // bytes; a local would be gone too early.
        out_ = grpc::ByteBuffer(&slice, 1);
        StartWriteAndFinish(&out_, grpc::WriteOptions(), grpc::Status::OK);
    }
    void fail(const grpc::Status& s) {
        Finish(s);
    }
    Request request; // kept for a held call, answered later

  private:
    FakeProTools::Impl* impl_;
    grpc::GenericCallbackServerContext* ctx_;
    grpc::ByteBuffer in_, out_;
};

// gRPC asks this for a reactor for every RPC, whatever its path, which is how a request with an
// unknown method reaches serve and gets reported there.
class Factory final : public grpc::CallbackGenericService {
  public:
    explicit Factory(FakeProTools::Impl* impl) : impl_(impl) {}
    grpc::ServerGenericBidiReactor*
    CreateReactor(grpc::GenericCallbackServerContext* ctx) override {
        auto* c = new Call(impl_, ctx);
        std::lock_guard lk(impl_->m);
        impl_->live.insert(c);
        return c;
    }

  private:
    FakeProTools::Impl* impl_;
};

} // namespace

bool FakeProTools::Impl::openListener() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // SO_REUSEADDR lets the listener bind the same port again while old connections from it still
    // linger in TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return false;
    }
    // Keeps the port the kernel chose when 0 was asked for, so that a later reopening binds the
    // same number.
    port = ntohs(a.sin_port);
    listenFd = fd;
    return true;
}

// Each round applies a requested mode change, then polls for at most 100 ms, so the lifetime
// deadline is noticed even when nothing happens. When the loop ends, connections already handed to
// gRPC go on being served; only new ones are no longer accepted.
void FakeProTools::Impl::acceptLoop() {
    const auto deadline = std::chrono::steady_clock::now() + options.maxLifetime;
    for (;;) {
        Listening want;
        {
            std::unique_lock lk(m);
            if (stopping || std::chrono::steady_clock::now() >= deadline) break;
            want = wanted;
        }
        // applied may be read without the lock here because this thread is the only one that
        // writes it.
        if (want != applied) {
            // Serve and AcceptAndClose both need an open socket, so switching between them keeps
            // the listener as it is.
            const bool open = want != Listening::Refuse;
            if (!open && listenFd >= 0) {
                ::close(listenFd);
                listenFd = -1;
            }
            if (open && listenFd < 0) openListener();
            std::lock_guard lk(m);
            applied = want;
            cv.notify_all();
        }
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {listenFd, POLLIN, 0}};
        const int n = ::poll(fds, listenFd >= 0 ? 2 : 1, 100);
        // A time-out or an interrupted poll goes back to the top, where stopping, deadline and
        // mode are checked.
        if (n <= 0) continue;
        if (fds[0].revents & POLLIN) {
            // Reading resets the eventfd's counter to zero; left unread, it would make every later
            // poll return immediately.
            uint64_t v;
            (void)!::read(wakeFd, &v, sizeof v);
        }
        if (listenFd < 0 || !(fds[1].revents & POLLIN)) continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;
        {
            std::lock_guard lk(m);
            ++accepted;
            if (applied == Listening::AcceptAndClose) {
                ::close(fd);
                continue;
            }
            // Both maps are filled before gRPC gets the socket, so even the first request finds
            // its number. If the first connection has descriptor 14, its peer name is "fd:14" and
            // its requests are logged as connection 1.
            connectionOfFd[fd] = ++connections;
            fdOfConnection[connections] = fd;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // gRPC owns the descriptor from here on; Impl keeps only its number, for lookups and for
        // shutting it down.
        grpc::AddInsecureChannelFromFd(server.get(), fd);
    }
    if (listenFd >= 0) ::close(listenFd);
    listenFd = -1;
    std::lock_guard lk(m);
    applied = Listening::Refuse;
    // Needed when the lifetime has run out, so that a later setListening returns at once instead
    // of waiting ten seconds.
    stopping = true;
    cv.notify_all();
}

// Decodes and checks a request, chooses its answer and logs it under the lock, then calls the
// observer and answers without the lock. Problems gather in order: decoding, method, header,
// session.
void FakeProTools::Impl::serve(Call* call, grpc::GenericCallbackServerContext* ctx,
                               const grpc::ByteBuffer& in) {
    Request r;
    r.method = ctx->method();
    r.raw = join(in);
    wire::Request decoded = wire::decodeRequest(r.raw);
    r.header = decoded.header;
    r.body = decoded.body.value_or("");
    r.problems = std::move(decoded.problems);
    if (r.method != kMethod) r.problems.push_back("unknown method " + r.method);

    Answer chosen;
    std::function<void(const Request&)> observer_;
    {
        std::lock_guard lk(m);
        r.seq = ++seq;
        const std::string peer = ctx->peer();
        int fd = -1;
        // rfind with position 0 is a prefix test. A peer name of another form leaves fd at -1,
        // which gives connection 0.
        if (peer.rfind("fd:", 0) == 0) fd = std::atoi(peer.c_str() + 3);
        r.connection = connectionOfFd.count(fd) ? connectionOfFd[fd] : 0;

        if (!r.header) {
            r.problems.push_back("no request header");
        } else {
            const wire::RequestHeader& h = *r.header;
            r.command = h.command.value_or(0);
            // A proto3 writer leaves out fields that hold their default value, so a field that is
            // present with its default is reported, though its meaning would be the same.
            auto defaulted = [&](const char* name, bool present, bool isDefault) {
                if (present && isDefault)
                    r.problems.push_back(std::string(name) + " sent with its default value");
            };
            defaulted("task_id", h.task_id.has_value(), h.task_id && h.task_id->empty());
            defaulted("command", h.command.has_value(), h.command && *h.command == 0);
            defaulted("session_id", h.session_id.has_value(),
                      h.session_id && h.session_id->empty());
            // An empty optional never equals 0, so an absent field is not taken for a default one.
            defaulted("version_minor", h.version_minor.has_value(), h.version_minor == 0);
            defaulted("version_revision", h.version_revision.has_value(), h.version_revision == 0);
            if (h.task_id && !h.task_id->empty()) r.problems.push_back("task_id not empty");
            if (h.versioned_request_header_json)
                r.problems.push_back("versioned_request_header_json not empty");
            if (h.version.value_or(0) != 2025) r.problems.push_back("version is not 2025");
            if (h.version_minor.value_or(0) != 10) r.problems.push_back("version_minor is not 10");
            // An absent revision passes as 0. An explicit 0 passes here too but has already been
            // reported above.
            if (h.version_revision.value_or(0) != 0)
                r.problems.push_back("version_revision is not 0");
            if (r.command < 0 || r.command > 159 || r.command == 60)
                r.problems.push_back("command outside the enumeration");
            const std::string sid = h.session_id.value_or("");
            // Command 70 registers the connection and must not carry a session id; any other
            // command must carry the id registered on its own connection. Testing count first
            // keeps operator[] from adding an empty entry.
            if (r.command == 70) {
                if (!sid.empty()) r.problems.push_back("registration carries a session id");
            } else if (!sessionOf.count(r.connection)) {
                r.problems.push_back("request before registration on this connection");
            } else if (sessionOf[r.connection] != sid) {
                r.problems.push_back("session id is not the one registered on this connection");
            }
        }
        // A request with a problem does not reach choose, so it uses up no script and cannot
        // change the model. The client is told the first problem; the log keeps them all.
        chosen = r.problems.empty() ? choose(r) : Answer::failed(errorJson({r.problems.front()}));
        // The connection counts as registered only after a normal reply with status 3 or 6; a
        // scripted fault or a held answer leaves it unregistered.
        if (r.problems.empty() && r.command == 70 && chosen.kind == Answer::Kind::Reply &&
            chosen.status && (*chosen.status == 3 || *chosen.status == 6))
            sessionOf[r.connection] = sessionIdOf(chosen);
        // Stored before answer() runs, because a held call is later answered from this copy.
        call->request = r;
        if (options.record) log.push_back(r);
        observer_ = observer;
        cv.notify_all();
    }
    // Called on a copy and outside the lock, so the observer may use the service's public methods.
    // The reply waits until it returns.
    if (observer_) observer_(r);
    // The call may finish and delete itself on another thread as soon as it is answered, so it
    // must not be touched after this.
    answer(call, chosen, r.command, r.connection);
}

// The caller must hold m. The first script that fits wins: with scripts for 70 and then for any
// command, a request for 131 takes the second and leaves the first waiting.
Answer FakeProTools::Impl::choose(const Request& r) {
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
        if (it->first == kAnyCommand || it->first == r.command) {
            Answer a = std::move(it->second);
            scripts.erase(it);
            return a;
        }
    }
    auto h = handlers.find(static_cast<int>(r.command));
    if (h == handlers.end())
        return Answer::failed(
            errorJson({"command " + std::to_string(r.command) + " is not in the fake's model"}));
    // The handler runs with m locked, so it must not call FakeProTools methods that take the lock.
    return h->second(r, model);
}

// Must be called without m, which several cases lock for themselves; std::mutex is not recursive.
void FakeProTools::Impl::answer(Call* call, const Answer& a, int64_t command, int connection) {
    switch (a.kind) {
    case Answer::Kind::Reply: {
        std::string task;
        {
            std::lock_guard lk(m);
            task = "fake-task-" + std::to_string(seq);
        }
        return call->reply(wire::encodeResponse(a.status, a.body, a.error, command, task));
    }
    case Answer::Kind::Raw:
        return a.shared ? call->reply(a.shared) : call->reply(a.raw);
    case Answer::Kind::CallStatus:
        return call->fail(grpc::Status(static_cast<grpc::StatusCode>(a.code), a.message));
    case Answer::Kind::Drop: {
        std::unique_lock lk(m);
        const int fd = fdOfConnection.count(connection) ? fdOfConnection[connection] : -1;
        // The connection is gRPC's; shutting it down (not closing) makes both ends see it end.
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
        // Ending the call leads to forget, which takes m, so the lock is released before Finish.
        lk.unlock();
        return call->fail(grpc::Status(grpc::UNAVAILABLE, "connection dropped"));
    }
    case Answer::Kind::Hold: {
        std::lock_guard lk(m);
        // With no write and no Finish the RPC simply stays open until releaseAll takes it from
        // this list.
        held.push_back(call);
        cv.notify_all();
        return;
    }
    }
}

void FakeProTools::Impl::forget(Call* call) {
    std::lock_guard lk(m);
    live.erase(call);
    std::erase(held, call);
    cv.notify_all();
}

// Swapping the list out lets the calls be answered without the lock, which answer() needs for
// itself. A call held meanwhile goes into the emptied list and waits for the next release.
void FakeProTools::Impl::releaseAll(bool cancel) {
    std::vector<Call*> calls;
    {
        std::lock_guard lk(m);
        calls.swap(held);
    }
    for (Call* c : calls) {
        if (cancel) {
            c->fail(grpc::Status(grpc::CANCELLED, "service stopped"));
            continue;
        }
        Answer a;
        {
            std::lock_guard lk(m);
            // Only handlers are asked, so releasing uses up no script. A command without a handler
            // gets an empty completed reply here, where choose would answer with a failure.
            auto h = handlers.find(static_cast<int>(c->request.command));
            a = h != handlers.end() ? h->second(c->request, model) : Answer::completed("");
        }
        answer(c, a, c->request.command, c->request.connection);
    }
}

FakeProTools::FakeProTools(Options options) : impl_(std::make_unique<Impl>()) {
    // This setting is process-wide: it silences gRPC's log for everything else in the process too.
    gpr_set_log_function(quiet);
    Impl& d = *impl_;
    d.options = options;
    d.port = options.port;
    d.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    d.service = std::make_unique<Factory>(&d);
    grpc::ServerBuilder builder;
    builder.RegisterCallbackGenericService(d.service.get());
    // -1 lifts gRPC's limit on the size of received messages.
    builder.SetMaxReceiveMessageSize(-1);
    // The builder gets no port, as connections come from acceptLoop. The server must exist before
    // that thread starts, because the loop hands sockets to it.
    d.server = builder.BuildAndStart();
    // The listener opens on the accept thread, which alone touches it; wait until it has.
    d.acceptor = std::thread([&d] { d.acceptLoop(); });
    // applied starts as Refuse and wanted as Serve, so the first round of the loop makes the
    // change this waits for.
    std::unique_lock lk(d.m);
    d.cv.wait_for(lk, std::chrono::seconds(10),
                  [&d] { return d.applied == Listening::Serve || d.stopping; });
}

FakeProTools::~FakeProTools() {
    Impl& d = *impl_;
    {
        std::lock_guard lk(d.m);
        d.stopping = true;
    }
    const uint64_t one = 1;
    (void)!::write(d.wakeFd, &one, sizeof one);
    // With the accept thread gone, no new connection can reach the server while it shuts down.
    if (d.acceptor.joinable()) d.acceptor.join();
    // Held calls would otherwise stay open and keep Shutdown waiting until its deadline.
    d.releaseAll(true);
    if (d.server) d.server->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(2));
    // Calls end (OnDone) before the server goes; wait for the last of them.
    std::unique_lock lk(d.m);
    d.cv.wait_for(lk, std::chrono::seconds(5), [&d] { return d.live.empty(); });
    // A call that ends late still needs m in forget, so the lock must not be held while the server
    // is destroyed.
    lk.unlock();
    d.server.reset();
    ::close(d.wakeFd);
}

int FakeProTools::port() const {
    return impl_->port;
}

// Also false in the Refuse and AcceptAndClose modes and once the lifetime has run out.
bool FakeProTools::ok() const {
    std::lock_guard lk(impl_->m);
    return impl_->applied == Listening::Serve && impl_->server != nullptr;
}

void FakeProTools::script(int command, Answer answer, int times) {
    std::lock_guard lk(impl_->m);
    for (int i = 0; i < times; ++i)
        impl_->scripts.emplace_back(command, answer);
}

void FakeProTools::handle(int command, Handler handler) {
    std::lock_guard lk(impl_->m);
    impl_->handlers[command] = std::move(handler);
}

// f must not call other methods that take the lock, such as requests() or script(), or it would
// deadlock.
void FakeProTools::withModel(const std::function<void(Model&)>& f) {
    std::lock_guard lk(impl_->m);
    f(impl_->model);
}

void FakeProTools::setListening(Listening mode) {
    Impl& d = *impl_;
    std::unique_lock lk(d.m);
    d.wanted = mode;
    const uint64_t one = 1;
    (void)!::write(d.wakeFd, &one, sizeof one);
    // Waiting releases the lock, which the accept thread needs to read wanted. The wait ends
    // without the mode if the service stops or ten seconds pass.
    d.cv.wait_for(lk, std::chrono::seconds(10),
                  [&d, mode] { return d.applied == mode || d.stopping; });
}

int FakeProTools::acceptedConnections() const {
    std::lock_guard lk(impl_->m);
    return impl_->accepted;
}

// Returns a copy, so a caller can walk it while requests keep arriving; it stays empty when
// Options::record is off.
std::vector<Request> FakeProTools::requests() const {
    std::lock_guard lk(impl_->m);
    return impl_->log;
}

std::vector<int64_t> FakeProTools::commands() const {
    std::lock_guard lk(impl_->m);
    std::vector<int64_t> out;
    for (const Request& r : impl_->log)
        out.push_back(r.command);
    return out;
}

void FakeProTools::onRequest(std::function<void(const Request&)> observer) {
    std::lock_guard lk(impl_->m);
    impl_->observer = std::move(observer);
}

bool FakeProTools::waitForHeld(std::size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock lk(impl_->m);
    return impl_->cv.wait_for(lk, timeout, [&] { return impl_->held.size() >= n; });
}

void FakeProTools::releaseHeld() {
    impl_->releaseAll(false);
}

// Counts all requests logged since the start, not just new ones. With recording off the log stays
// empty, so any n above 0 times out.
bool FakeProTools::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock lk(impl_->m);
    return impl_->cv.wait_for(lk, timeout, [&] { return impl_->log.size() >= n; });
}

} // namespace fakept
