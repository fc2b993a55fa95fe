// ptsl_send against a bare gRPC unary call of the same request to the same in-process fake
// service, side by side in one run: a small reply and a reply of nearly 4 MiB.
#include <benchmark/benchmark.h>
#include <grpcpp/grpcpp.h>

#include <cstdio>
#include <map>
#include <memory>

#include "fake_protools.hpp"
#include "ptsl.grpc.pb.h"
#include "ptsl.h"
#include "testing.hpp"

namespace {

// Command numbers. The large one gets its reply from the handler installed in main; both are sent
// with the same request body.
constexpr int kSmall = 131, kLarge = 30;
const std::string kBody = R"({"location_type":"TLType_TimeCode"})";

fakept::FakeProTools* g_fake = nullptr;

// The bare client: one channel, registered once, sending the request ptsl_send builds.
struct Bare {
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<ptsl::PTSL::Stub> stub;
    std::string sessionId;

    // Registers with an empty session id, then cuts the id out of the reply: from "fake-session-"
    // up to the next quote, so a body holding "fake-session-7" yields fake-session-7. Later calls
    // send that id in their header.
    bool open(int port) {
        grpc::ChannelArguments args;
        // Gives this channel its own connection. By default gRPC may share one between channels
        // with the same target and arguments.
        args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
        channel = grpc::CreateCustomChannel("127.0.0.1:" + std::to_string(port),
                                            grpc::InsecureChannelCredentials(), args);
        stub = ptsl::PTSL::NewStub(channel);
        ptsl::Response r;
        if (!call(70, R"({"company_name":"Vostrel","application_name":"Brellin"})", &r))
            return false;
        const std::string& b = r.response_body_json();
        const auto at = b.find("fake-session-");
        if (at == std::string::npos) return false;
        sessionId = b.substr(at, b.find('"', at) - at);
        return true;
    }
    bool call(int command, const std::string& body, ptsl::Response* out) {
        ptsl::Request req;
        auto* h = req.mutable_header();
        h->set_command(static_cast<ptsl::CommandId>(command));
        h->set_version(2025);
        h->set_session_id(sessionId);
        h->set_version_minor(10);
        req.set_request_body_json(body);
        // A ClientContext serves one call only, so it is built anew each time and its cost is part
        // of the floor.
        grpc::ClientContext ctx;
        return stub->SendGrpcRequest(&ctx, req, out).ok();
    }
};

Bare* g_bare = nullptr;

void viaPtsl(benchmark::State& state, int command) {
    for (auto _ : state) {
        size_t len = 0;
        // Starts as an error, so a call that never writes err counts as failed.
        uint32_t err = 1;
        uint8_t* p = ptsl_send(command, reinterpret_cast<const uint8_t*>(kBody.data()),
                               kBody.size(), &len, &err);
        if (!p || err) {
            state.SkipWithError("ptsl_send failed");
            break;
        }
        benchmark::DoNotOptimize(p[len - 1]);
        // The buffer is handed back inside the timed loop, so its release counts towards the
        // ptsl_send side.
        ptsl_free(p, len);
    }
}

// Needs g_bare, which main sets only after the bare client has registered.
void viaBareGrpc(benchmark::State& state, int command) {
    for (auto _ : state) {
        ptsl::Response r;
        if (!g_bare->call(command, kBody, &r)) {
            state.SkipWithError("bare call failed");
            break;
        }
        benchmark::DoNotOptimize(r.response_body_json().back());
    }
}

void BM_Small_PtslSend(benchmark::State& s) {
    viaPtsl(s, kSmall);
}
void BM_Small_BareGrpc(benchmark::State& s) {
    viaBareGrpc(s, kSmall);
}
void BM_4MiB_PtslSend(benchmark::State& s) {
    viaPtsl(s, kLarge);
}
void BM_4MiB_BareGrpc(benchmark::State& s) {
    viaBareGrpc(s, kLarge);
}

// Alternating order, several rounds, medians compared.
BENCHMARK(BM_Small_BareGrpc)->Repetitions(12)->ReportAggregatesOnly(true)->UseRealTime();
// Each pair shares its settings. The ratio needs the median that repetitions produce, and wall
// time is used because the waiting on the service would not show up in this thread's CPU time.
BENCHMARK(BM_Small_PtslSend)->Repetitions(12)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_4MiB_BareGrpc)
    ->Repetitions(12)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_4MiB_PtslSend)
    ->Repetitions(12)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Keeps the medians so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Keyed by the plain function name, without suffixes such as "/real_time", which is how main
    // looks the values up.
    std::map<std::string, double> median;
    void ReportRuns(const std::vector<Run>& runs) override {
        // Only the median aggregate is kept, and the normal console output still follows. Times
        // are in each benchmark's own unit, so two can be divided only if their units agree, as
        // they do within each pair.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    fakept::Options o;
    o.record = false;
    o.maxLifetime = std::chrono::seconds(600);
    fakept::FakeProTools fake(o);
    if (!fake.ok()) return 1;
    g_fake = &fake;
    // A reply message just under the 4 MiB limit, served without copying it for each call.
    auto large = std::make_shared<const std::string>(fakept::Answer::ofSize(4194304).raw);
    // The lambda holds its own reference to the shared string, so the reply stays alive as long as
    // the handler does.
    fake.handle(kLarge, [large](const fakept::Request&, fakept::Model&) {
        return fakept::Answer::rawShared(large);
    });
    // The port must be set before ptsl_connect, so that the library connects to this fake.
    ptsl::testing::setPort(fake.port());
    if (ptsl_connect() != 0) return 1;
    Bare bare;
    if (!bare.open(fake.port())) return 1;
    g_bare = &bare;

    // Rounds of the two sides interleave, so drift in the machine's load hits both alike.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Goes in right after the program name, ahead of the flags given on the command line.
    args.insert(args.begin() + 1, interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* what, const char* ours, const char* floor, double goal) {
        // A filter on the command line can leave out either side; the ratio is then not printed.
        // With medians of 105 and 100 it prints 1.050, which meets a goal of 1.10. A missed goal
        // does not change the exit code.
        if (!reporter.median.count(ours) || !reporter.median.count(floor)) return;
        const double r = reporter.median[ours] / reporter.median[floor];
        std::printf("ratio %-28s ptsl_send / bare gRPC = %.3f (goal <= %.2f) %s\n", what, r, goal,
                    r <= goal ? "met" : "NOT MET");
    };
    ratio("small reply", "BM_Small_PtslSend", "BM_Small_BareGrpc", 1.10);
    ratio("4 MiB reply, copies included", "BM_4MiB_PtslSend", "BM_4MiB_BareGrpc", 1.25);
    benchmark::Shutdown();
    return 0;
}
