// The recreate export of 1,000 items on 50 tracks (new tracks, volume automation on every
// track) against its floor: the same PTSL round trips, bodies made beforehand, and the host
// calls the gathering must make, in one run. The fake listens on a loopback port of its own.
#include "audio_file.hpp"
#include "envelopes.hpp"
#include "fake_protools.hpp"
#include "host.hpp"
#include "inprocess.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/export.hpp"
#include "modules/protools/ptsl_send.hpp"
#include "project.hpp"
#include "ptsl.h"
#include "ptsl_commands.hpp"
#include "reaper/api.hpp"
#include "testing.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int kTracks = 50, kItemsPerTrack = 20;

// Both benchmarks share this host, fake and folder. The constructor does the untimed work once: it
// writes the audio files, fills the project, binds the host, connects, and prepares the floor's
// requests. Between runs resetSession empties the fake's session, while the project stays as
// built.
struct ExportSetup {
    sim::Host host;
    // The lambda is called on the spot, so the options are set before the fake is constructed; the
    // constructor body, which reads its port, runs later.
    fakept::FakeProTools fake{[] {
        fakept::Options o;
        o.record = false;
        o.maxLifetime = std::chrono::seconds(3600);
        return o;
    }()};
    fs::path dir;
    std::vector<std::pair<ptsl::Command, std::string>> floorRequests;

    ExportSetup() {
        host.logCalls = false;
        host.captureStderr = false;
        dir = fs::temp_directory_path() / ("vostrel-export-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::vector<std::string> files;
        // Twenty files serve all 1,000 items: item i of a track takes file i % 20, so each file is
        // used once per track and 50 times in the project.
        for (int k = 0; k < 20; ++k) {
            sim::audio::Silence s;
            s.channels = 1;
            s.seconds = 0.5;
            files.push_back((dir / ("C" + std::to_string(k) + ".wav")).string());
            sim::audio::writeSilence(files.back(), s);
        }
        fake.withModel(
            [](fakept::Model& m) { m.sessionInfo = "SESSION START TIMECODE:\t00:00:00:00\n"; });
        for (int t = 0; t < kTracks; ++t) {
            sim::Track& tr = host.project().addTrack("T" + std::to_string(t));
            for (int i = 0; i < kItemsPerTrack; ++i) {
                // One source object per item, even where items share a file. Channel count and
                // length are set by hand to match the silence written above: one channel, 0.5 s.
                sim::Source* src = &host.model->addSource(files[i % files.size()]);
                src->channels = 1;
                src->length = 0.5;
                src->attached = true;
                // Items start one second apart and last half a second, so those on a track do not
                // overlap; the last runs from 19.0 to 19.5.
                sim::Item& it = tr.addItem(i * 1.0, 0.5);
                it.selected = true;
                it.addTake("T", src);
            }
            sim::trackEnvelope(tr, "Volume").add(0.0, 0.5).add(10.0, 0.8).add(19.0, 1.0);
        }
        sim::bindInProcess(host);
        // The port has to be set before ptsl_connect, or the connection would not go to the fake's
        // own port.
        ptsl::testing::setPort(fake.port());
        ptsl_connect();
        // The floor's requests: what one export sends, bodies made now.
        floorRequests.push_back({ptsl::Command::ExportSessionInfoAsText, "{}"});
        // For each track: one create, twenty pairs of import and spot, one set of breakpoints, 42
        // requests in all. With the session info request that makes 2,101. The spots rely on this
        // order, since the floor derives their track from the creates passed so far.
        for (int t = 0; t < kTracks; ++t) {
            floorRequests.push_back(
                {ptsl::Command::CreateNewTracks,
                 R"({"number_of_tracks":1,"track_name":"T)" + std::to_string(t) +
                     R"(","track_format":"TFormat_Mono","track_type":"TType_Audio","track_timebase":"TTimebase_Samples"})"});
            for (int i = 0; i < kItemsPerTrack; ++i) {
                floorRequests.push_back({ptsl::Command::ImportAudioToClipList,
                                         R"({"file_list":[")" + files[i % files.size()] +
                                             R"("],"audio_operations":"AOperations_AddAudio"})"});
                // The empty body is a placeholder; BM_RoundTripsAndHostCalls builds the real one
                // with clip and track ids from its own counters.
                floorRequests.push_back({ptsl::Command::SpotClipsByID, ""}); // filled per run
            }
            // Track ids count from 1, so t = 0 is new-1. The points repeat the envelope above in
            // samples at 48,000 a second and in decibels, and have to change with it: 10 s becomes
            // 480000, and a gain of 0.8 becomes 20 * log10(0.8) = -1.9382.
            floorRequests.push_back(
                {ptsl::Command::SetTrackControlBreakpoints,
                 R"({"track_id":"new-)" + std::to_string(t + 1) +
                     R"(","control_id":{"section":"TSId_MainOut","control_type":"TCType_Volume"},"breakpoints":[{"time":{"location":"0","time_type":"TLType_Samples"},"value":-6.020600},{"time":{"location":"480000","time_type":"TLType_Samples"},"value":-1.938200},{"time":{"location":"912000","time_type":"TLType_Samples"},"value":0.000000}]})"});
        }
    }
    ~ExportSetup() {
        fs::remove_all(dir);
    }
    void resetSession() {
        // The floor names new-1, clip-1 and so on from the start in each run, so the lists and the
        // track count go back to zero together. sessionInfo is left alone, because the constructor
        // sets it just once.
        fake.withModel([](fakept::Model& m) {
            m.tracks.clear();
            m.clips.clear();
            m.spots.clear();
            m.volume.clear();
            m.createdTracks = 0;
        });
        host.console.clear();
    }
};

ExportSetup& setup() {
    static auto* s = new ExportSetup();
    return *s;
}

void BM_RecreateExport(benchmark::State& state) {
    ExportSetup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        s.resetSession();
        state.ResumeTiming();
        modules::protools::export_::exportSelectedWithOptions(0, true);
    }
    // The reset before each run means these counts belong to the last run alone: 1,000 spots and
    // 50 tracks with volume are expected, not five times that.
    std::size_t spots = 0, tracksWithVolume = 0;
    s.fake.withModel([&](fakept::Model& m) {
        spots = m.spots.size();
        tracksWithVolume = m.volume.size();
    });
    if (spots != kTracks * kItemsPerTrack || tracksWithVolume != kTracks)
        state.SkipWithError("the export did not place every clip");
}

// The floor: the getters the gathering needs per item and per track, then the same round trips.
void BM_RoundTripsAndHostCalls(benchmark::State& state) {
    ExportSetup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        s.resetSession();
        state.ResumeTiming();
        const int n = reaper::CountSelectedMediaItems(nullptr);
        char buf[4096];
        for (int i = 0; i < n; ++i) {
            MediaItem* item = reaper::GetSelectedMediaItem(nullptr, i);
            MediaTrack* track = reaper::GetMediaItem_Track(item);
            MediaItem_Take* take = reaper::GetActiveTake(item);
            // The sums mean nothing; handing them to DoNotOptimize keeps the compiler from
            // dropping the results of the calls.
            benchmark::DoNotOptimize(reaper::GetMediaItemTakeInfo_Value(take, "D_PLAYRATE") +
                                     reaper::GetMediaItemTakeInfo_Value(take, "D_PITCH") +
                                     reaper::GetTakeNumStretchMarkers(take) +
                                     reaper::TakeFX_GetCount(take) +
                                     reaper::TrackFX_GetCount(track));
            PCM_source* src = reaper::GetMediaItemTake_Source(take);
            reaper::GetMediaSourceFileName(src, buf, sizeof buf);
            benchmark::DoNotOptimize(reaper::GetMediaSourceNumChannels(src) +
                                     reaper::GetMediaSourceSampleRate(src) +
                                     reaper::GetMediaItemInfo_Value(item, "D_POSITION") +
                                     reaper::GetMediaItemInfo_Value(item, "D_LENGTH") +
                                     reaper::GetMediaItemTakeInfo_Value(take, "D_STARTOFFS"));
            reaper::format_timestr_pos(reaper::GetMediaItemInfo_Value(item, "D_POSITION"), buf, 128,
                                       5);
        }
        for (int t = 0; t < kTracks; ++t) {
            TrackEnvelope* vol =
                reaper::GetTrackEnvelopeByName(reaper::GetTrack(nullptr, t), "Volume");
            for (int p = 0; p < 3; ++p) {
                double v = 0;
                reaper::Envelope_Evaluate(vol, p * 9.5, 48000, 1, &v, nullptr, nullptr, nullptr);
                benchmark::DoNotOptimize(reaper::ScaleFromEnvelopeMode(1, v));
            }
        }
        modules::protools::protools::Arena arena;
        // Ids are predicted, not read from the replies. The counters start over with the emptied
        // session: clips 1 to 20 go to new-1, and clip 21, after the second create, goes to new-2.
        int clip = 0, track = 0;
        for (const auto& [command, body] : s.floorRequests) {
            std::string spot;
            if (command == ptsl::Command::CreateNewTracks) ++track;
            if (command == ptsl::Command::SpotClipsByID)
                spot =
                    R"({"src_clips":["clip-)" + std::to_string(++clip) +
                    R"("],"dst_track_id":"new-)" + std::to_string(track) +
                    R"(","dst_location_data":{"location_type":"SLType_Start","location":{"location":"00:00:01:00","time_type":"TLType_TimeCode"}}})";
            // spot is filled just for SpotClipsByID; an empty one means the prepared body is sent.
            benchmark::DoNotOptimize(
                ptsl::sendRaw(arena, static_cast<int32_t>(command), spot.empty() ? body : spot));
        }
    }
    std::size_t spots = 0;
    s.fake.withModel([&](fakept::Model& m) { spots = m.spots.size(); });
    if (spots != kTracks * kItemsPerTrack)
        state.SkipWithError("the floor did not place every clip");
}

BENCHMARK(BM_RecreateExport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RoundTripsAndHostCalls)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
