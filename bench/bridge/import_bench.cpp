// The session-text parser against two floors over the same bytes (a scan for line ends, and
// a plain loop that splits every line at its tabs and writes the parser's records), and a
// whole import against the bare host calls it has to make, each set in one run.
#include "fake_protools.hpp"
#include "host.hpp"
#include "inprocess.hpp"
#include "modules/protools/conventions.hpp"
#include "modules/protools/import.hpp"
#include "modules/protools/session_text.hpp"
#include "project.hpp"
#include "ptsl.h"
#include "reaper/api.hpp"
#include "testing.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A session text of `tracks` blocks with `clips` edit-list rows each, laid out as an export
// with user timestamps: TIMESTAMP (filled on every other row) before STATE, sub-frames shown.
std::string sessionText(int tracks, int clips) {
    std::string s = "SESSION NAME:\tBench\nSAMPLE RATE:\t48000.000000\n"
                    "SESSION START TIMECODE:\t01:00:00:00\nTIMECODE FORMAT:\t30 Frame\n\n";
    char row[160];
    for (int t = 0; t < tracks; ++t) {
        s += "TRACK NAME:\tT" + std::to_string(t) +
             "\nPLUG-INS:\t\nCHANNEL \tEVENT   \tCLIP NAME\tSTART TIME    \tEND TIME      "
             "\tDURATION      \tTIMESTAMP   \tSTATE\n";
        for (int c = 0; c < clips; ++c) {
            // Rows start one second apart and last 15 frames: c = 499 runs from 01:08:19:00.00 to
            // 01:08:19:15.00. The modulo keeps the minutes below 60 for large counts.
            const int sec = c % 3600;
            // An empty timestamp still leaves its tab, so the row keeps eight fields. Row c = 0
            // has no timestamp and is Muted; c = 1 has one and is Unmuted. Clip names repeat after
            // C99, which matches the 100 files ImportSetup writes.
            std::snprintf(
                row, sizeof row,
                "1       \t%d\tC%d\t01:%02d:%02d:00.00\t01:%02d:%02d:15.00\t00:00:00:15.00"
                "\t%s\t%s\n",
                c + 1, c % 100, sec / 60, sec % 60, sec / 60, sec % 60, c % 2 ? "00:00:00:00" : "",
                c % 7 ? "Unmuted" : "Muted");
            s += row;
        }
        s += "\n";
    }
    return s;
}

void BM_ParseSessionText(benchmark::State& state) {
    const std::string text = sessionText(200, 500);
    for (auto _ : state) {
        // A fresh arena per iteration: its allocations and their release are part of the time, and
        // memory does not pile up across iterations.
        std::pmr::monotonic_buffer_resource arena;
        auto parsed = modules::protools::session::parseSessionText(text, &arena);
        benchmark::DoNotOptimize(parsed.tracks.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["MiB"] = text.size() / 1048576.0;
}

void BM_ScanLineEnds(benchmark::State& state) {
    const std::string text = sessionText(200, 500);
    for (auto _ : state) {
        size_t lines = 0;
        // memchr returns null when no newline is left, which ends the loop; ++p steps past the one
        // just found. After the final newline the length is 0, so nothing beyond the text is read.
        for (const char *p = text.data(), *end = p + text.size();
             (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// The floor the parser is held to: the same lines split at every tab, the same records (a
// track per block, an item per row of seven fields or more) landing in the arena the way the
// parser lands them (a block's rows gathered in one reused buffer, copied in once), and
// nothing read out of the fields beyond where they stand.
void BM_SplitFieldsFloor(benchmark::State& state) {
    using modules::protools::types::Item;
    using modules::protools::types::Track;
    const std::string text = sessionText(200, 500);
    constexpr std::string_view kTrackName = "TRACK NAME:";
    for (auto _ : state) {
        std::pmr::monotonic_buffer_resource arena;
        std::pmr::vector<Track> tracks(&arena);
        std::vector<Item> rows;
        // Gives the gathered rows to the block they belong to. clear keeps the buffer's capacity,
        // so later blocks of the same size do not allocate for it again.
        auto land = [&] {
            if (!tracks.empty()) tracks.back().items.assign(rows.begin(), rows.end());
            rows.clear();
        };
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (!nl) nl = end;
            std::string_view fields[8];
            size_t count = 0;
            // count goes on past eight while storing stops there. A line without tabs counts as
            // one field, an empty line included.
            for (const char* f = p;;) {
                const char* tab = static_cast<const char*>(std::memchr(f, '\t', nl - f));
                if (count < 8) fields[count] = {f, static_cast<size_t>((tab ? tab : nl) - f)};
                ++count;
                if (!tab) break;
                f = tab + 1;
            }
            const std::string_view line(p, nl - p);
            p = nl + 1;
            if (line.substr(0, kTrackName.size()) == kTrackName) {
                // The rows gathered so far belong to the previous block, so they must land before
                // the new track becomes tracks.back().
                land();
                tracks.emplace_back().name = fields[1];
                continue;
            }
            // Drops the session header, the PLUG-INS line and blank lines, which have one or two
            // fields. The column headings have eight, so they land as an item too: 501 items for a
            // block of 500 rows.
            if (count < 7 || tracks.empty()) continue;
            Item item;
            item.name = fields[2];
            item.start_timecode = fields[3];
            item.end_timecode = fields[4];
            // The widths of the fields fill the numeric members, so nothing is converted:
            // 01:00:00:00.00 gives 14.
            item.position = static_cast<double>(fields[3].size());
            item.length = static_cast<double>(fields[4].size());
            item.event = static_cast<int32_t>(fields[1].size());
            // The state is the eighth field, or the last of seven when there is no timestamp
            // column. Just its presence is noted, so Unmuted sets the flag as well.
            item.muted = !fields[count < 8 ? count - 1 : 7].empty();
            rows.push_back(item);
        }
        // No TRACK NAME line follows the last block, so its rows land here.
        land();
        benchmark::DoNotOptimize(tracks.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// ---- a whole import: 200 tracks x 100 clips, files on disk, the fake on a loopback port

constexpr int kTracks = 200, kClips = 100;

// The fake's session and the files are set up once and stay as they are; just the host's project
// is made anew between runs.
struct ImportSetup {
    sim::Host host;
    fakept::FakeProTools fake;
    fs::path dir;
    std::vector<std::string> files;

    ImportSetup() {
        host.logCalls = false;
        host.captureStderr = false;
        dir = fs::temp_directory_path() / ("vostrel-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (int c = 0; c < 100; ++c)
            files.push_back(writeWav(dir / ("C" + std::to_string(c) + ".wav")));
        fake.withModel([&](fakept::Model& m) {
            for (int t = 0; t < kTracks; ++t) {
                fakept::Track tr;
                tr.name = "T" + std::to_string(t);
                tr.id = "t" + std::to_string(t);
                m.tracks.push_back(tr);
            }
            m.sessionInfo = sessionText(kTracks, kClips);
            m.files = files;
        });
        sim::bindInProcess(host);
        ptsl::testing::setPort(fake.port());
        ptsl_connect();
    }
    ~ImportSetup() {
        fs::remove_all(dir);
    }
    static std::string writeWav(const fs::path& p) {
        const unsigned char header[44] = {
            'R', 'I', 'F', 'F', 36 + 96, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm', 't',
            ' ', 16,  0,   0,   0,       1, 0,   1,   0,   0x80, 0xbb, 0,   0,   0,   0x77,
            1,   0,   2,   0,   16,      0, 'd', 'a', 't', 'a',  96,   0,   0,   0};
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        // These 96 bytes agree with the two 96s in the header; a change of length has to reach all
        // three.
        out.write(std::string(96, '\0').data(), 96);
        return p.string();
    }
    void resetProject() {
        // The old model goes away with its tracks and items, so a pointer taken before a reset
        // must not be used after it.
        host.model = std::make_unique<sim::Model>(&host);
    }
};

ImportSetup& setup() {
    static auto* s = new ImportSetup();
    return *s;
}

void BM_ImportWhole(benchmark::State& state) {
    ImportSetup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        s.resetProject();
        s.host.messageBoxes.clear();
        s.host.console.clear();
        state.ResumeTiming();
        modules::protools::import_::importTracksWithFilter(false, -1.0, -1.0);
    }
    // The project is reset before each run, so this counts the last run's tracks. Items are not
    // counted.
    if (s.host.project().tracks.size() != kTracks) state.SkipWithError("import built nothing");
}

// The host calls the import makes, made directly: the floor.
void BM_ImportHostCallsOnly(benchmark::State& state) {
    ImportSetup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        s.resetProject();
        state.ResumeTiming();
        // Raised by one here and lowered by one near the end; the two have to balance, or the
        // interface would stay frozen.
        reaper::PreventUIRefresh(1);
        const int before = reaper::CountTracks(nullptr);
        char name[256];
        for (int t = 0; t < kTracks; ++t) {
            reaper::InsertTrackAtIndex(before + t, false);
            MediaTrack* tr = reaper::GetTrack(nullptr, before + t);
            std::snprintf(name, sizeof name, "T%d", t);
            reaper::GetSetMediaTrackInfo_String(tr, "P_NAME", name, true);
            reaper::SetMediaTrackInfo_Value(tr, "I_CUSTOMCOLOR",
                                            reaper::ColorToNative(128, 128, 128) | 0x1000000);
            reaper::SetMediaTrackInfo_Value(tr, "I_NCHAN", 1);
            for (int c = 0; c < kClips; ++c) {
                // One source for each of the 20,000 items, although the tracks share the same 100
                // files.
                PCM_source* src = reaper::PCM_Source_CreateFromFile(s.files[c % 100].c_str());
                MediaItem* it = reaper::AddMediaItemToTrack(tr);
                MediaItem_Take* take = reaper::AddTakeToMediaItem(it);
                reaper::SetMediaItemTake_Source(take, src);
                reaper::SetMediaItemTakeInfo_Value(take, "D_STARTOFFS", 0);
                // Fixed timecodes put all items at one place; the floor still pays for two parse
                // calls per item.
                reaper::SetMediaItemPosition(it, reaper::parse_timestr_pos("01:00:00:00", 5),
                                             false);
                reaper::SetMediaItemLength(it, reaper::parse_timestr_pos("01:00:00:15", 5), false);
                reaper::SetMediaItemInfo_Value(it, "B_LOOPSRC", 0);
            }
        }
        reaper::Main_OnCommand(40047, -1);
        reaper::PreventUIRefresh(-1);
        reaper::TrackList_AdjustWindows(false);
        reaper::UpdateArrange();
    }
}

// The three text benchmarks let the library choose the iteration count; the import pair is fixed
// at five runs of 20,000 items.
BENCHMARK(BM_ParseSessionText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLineEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitFieldsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWhole)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportHostCallsOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
