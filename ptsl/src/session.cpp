/*
 * Opens a gRPC channel to the local scripting service, registers on it and carries single commands
 * over it. connect waits for the channel, sends the registration through send_inner while the
 * session id is still empty, and stores the id from the reply for later requests. An error
 * answered by the service is a Reply from send_inner, but connect turns it into a Failure. Neither
 * method locks or retries; send_raw does both and drops the session after a Failure.
 */
#include "session.hpp"

#include <grpcpp/grpcpp.h>
#include <simdjson.h>

#include "ptsl_commands.hpp"

namespace ptsl {
namespace {

constexpr std::string_view kRegistrationBody =
    R"({"company_name":"Vostrel","application_name":"Brellin"})";

const char* codeName(grpc::StatusCode c) {
    switch (c) {
    case grpc::OK:
        return "OK";
    case grpc::CANCELLED:
        return "CANCELLED";
    case grpc::UNKNOWN:
        return "UNKNOWN";
    case grpc::INVALID_ARGUMENT:
        return "INVALID_ARGUMENT";
    case grpc::DEADLINE_EXCEEDED:
        return "DEADLINE_EXCEEDED";
    case grpc::NOT_FOUND:
        return "NOT_FOUND";
    case grpc::ALREADY_EXISTS:
        return "ALREADY_EXISTS";
    case grpc::PERMISSION_DENIED:
        return "PERMISSION_DENIED";
    case grpc::RESOURCE_EXHAUSTED:
        return "RESOURCE_EXHAUSTED";
    case grpc::FAILED_PRECONDITION:
        return "FAILED_PRECONDITION";
    case grpc::ABORTED:
        return "ABORTED";
    case grpc::OUT_OF_RANGE:
        return "OUT_OF_RANGE";
    case grpc::UNIMPLEMENTED:
        return "UNIMPLEMENTED";
    case grpc::INTERNAL:
        return "INTERNAL";
    case grpc::UNAVAILABLE:
        return "UNAVAILABLE";
    case grpc::DATA_LOSS:
        return "DATA_LOSS";
    case grpc::UNAUTHENTICATED:
        return "UNAUTHENTICATED";
    default:
        return "UNKNOWN";
    }
}

// Status code and message on one line; the message can carry line breaks from the peer.
std::string describe(const grpc::Status& st) {
    std::string d = codeName(st.error_code());
    if (!st.error_message().empty()) {
        d += ": ";
        for (char c : st.error_message())
            d += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return d;
}

// A missing or non-string "session_id" is no failure: the id is empty then.
Outcome<std::string> readSessionId(const std::string& text) {
    // The parser owns the document and the characters its views point to, so the id is copied into
    // a std::string before the parser goes. Broken JSON is a Failure, while valid JSON that is not
    // an object, such as [], gives an empty id.
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (auto err = parser.parse(simdjson::padded_string(text)).get(doc))
        return Failure{std::string("registration reply: ") + simdjson::error_message(err)};
    simdjson::dom::object obj;
    if (doc.get_object().get(obj) != simdjson::SUCCESS) return std::string();
    std::string_view id;
    if (obj["session_id"].get_string().get(id) != simdjson::SUCCESS) return std::string();
    return std::string(id);
}

} // namespace

Outcome<std::unique_ptr<Session>> Session::connect() {
    grpc::ChannelArguments args;
    // Without a local pool, channels to one target share a connection; each session wants its own.
    args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    // Read once, so the failure text names the address that was tried even if setPort runs
    // meanwhile.
    const std::string target = endpoint();
    auto channel = grpc::CreateCustomChannel(target, grpc::InsecureChannelCredentials(), args);

    // Eager connect, so that nothing listening fails here rather than at the first call.
    // Each turn waits for one state change; a healthy connect takes two or three.
    grpc_connectivity_state state = channel->GetState(true);
    for (int turn = 0; state != GRPC_CHANNEL_READY; ++turn) {
        // The wait below has no deadline, so the turn count bounds a channel that keeps changing
        // state: after 64 waits without READY the connect fails.
        if (state == GRPC_CHANNEL_TRANSIENT_FAILURE || state == GRPC_CHANNEL_SHUTDOWN || turn == 64)
            return Failure{"could not connect to " + target};
        channel->WaitForStateChange(state, gpr_inf_future(GPR_CLOCK_REALTIME));
        state = channel->GetState(true);
    }

    // From here the unique_ptr owns the session, so each early return below destroys it together
    // with its stub and its hold on the channel.
    auto session = std::make_unique<Session>();
    session->channel = channel;
    session->client = ::ptsl::PTSL::NewStub(channel);

    auto sent =
        session->send_inner(static_cast<int32_t>(Command::RegisterConnection), kRegistrationBody);
    if (auto* f = std::get_if<Failure>(&sent)) return std::move(*f);
    Reply& reply = std::get<Reply>(sent);
    if (reply.is_error) return Failure{"RegisterConnection failed: " + reply.text};

    auto id = readSessionId(reply.text);
    if (auto* f = std::get_if<Failure>(&id)) return std::move(*f);
    session->session_id = std::move(std::get<std::string>(id));
    return session;
}

Outcome<Reply> Session::send_inner(int32_t command, std::string_view body) const {
    ptsl::Request request;
    ptsl::RequestHeader* header = request.mutable_header();
    header->set_command(static_cast<ptsl::CommandId>(command));
    header->set_version(2025);
    header->set_session_id(session_id);
    header->set_version_minor(10);
    header->set_version_revision(0);
    request.set_request_body_json(body.data(), body.size());

    grpc::ClientContext context;
    ptsl::Response response;
    grpc::Status status = client->SendGrpcRequest(&context, request, &response);
    if (!status.ok()) return Failure{describe(status)};

    // A reply without a header, or with a status other than these two, counts as an error, and its
    // text then comes from the error field. CompletedWithBadResponse still counts as completed.
    const bool completed =
        response.has_header() && (response.header().status() == ptsl::Completed ||
                                  response.header().status() == ptsl::CompletedWithBadResponse);
    Reply reply;
    reply.is_error = !completed;
    reply.text = std::move(completed ? *response.mutable_response_body_json()
                                     : *response.mutable_response_error_json());
    // Keeps the text non-empty and parseable: a registration answered with an empty body becomes
    // "{}", which readSessionId reads as an empty id instead of failing on empty input.
    if (reply.text.empty()) reply.text = "{}";
    return reply;
}

} // namespace ptsl
