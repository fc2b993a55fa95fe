// 20,000 clips against the media file map of 20,000 files, each clip found by a different
// step of the lookup, beside the same clips found by their exact key. Each case runs twice:
// building the map and looking every clip up, and the lookups alone on a map built before.
#include "modules/protools/media_map.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory_resource>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using modules::protools::import_::MediaFileMap;

constexpr int kFiles = 20000;

enum class Clips { exactKey, exactStem, longerName, shorterName };

std::vector<std::string> files() {
    std::vector<std::string> out;
    char buf[128];
    for (int i = 0; i < kFiles; ++i) {
        std::snprintf(buf, sizeof buf, "/Volumes/Media/Session/Audio Files/Vox_%05d_take.wav", i);
        out.push_back(buf);
    }
    return out;
}

// One clip per file, named so that it is found by the step the case names.
std::vector<std::string> clips(Clips kind) {
    const char* pattern = kind == Clips::exactKey     ? "Vox_%05d_take.wav"
                          : kind == Clips::exactStem  ? "Vox_%05d_take"
                          : kind == Clips::longerName ? "Vox_%05d_take-02"
                                                      : "Vox_%05d_ta";
    std::vector<std::string> out;
    char buf[64];
    for (int i = 0; i < kFiles; ++i) {
        std::snprintf(buf, sizeof buf, pattern, i);
        out.push_back(buf);
    }
    return out;
}

void fill(MediaFileMap& map, const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
        map.putFile(p);
}

// Every clip must find its own file, or the case would time something else.
void check(const MediaFileMap& map, const std::vector<std::string>& names,
           const std::vector<std::string>& paths) {
    for (size_t i = 0; i < names.size(); ++i)
        if (map.lookup(names[i]) != std::string_view(paths[i]))
            throw std::logic_error("clip " + names[i] + " found another file");
}

void lookUpAll(benchmark::State& state, const MediaFileMap& map,
               const std::vector<std::string>& names) {
    size_t found = 0;
    for (const std::string& n : names)
        found += map.lookup(n).has_value();
    if (found != names.size()) state.SkipWithError("a clip found no file");
    benchmark::DoNotOptimize(found);
}

void BM_BuildAndLookUp(benchmark::State& state, Clips kind) {
    const auto paths = files();
    const auto names = clips(kind);
    {
        std::pmr::monotonic_buffer_resource arena;
        MediaFileMap map(&arena);
        fill(map, paths);
        check(map, names, paths);
    }
    for (auto _ : state) {
        std::pmr::monotonic_buffer_resource arena;
        MediaFileMap map(&arena);
        fill(map, paths);
        lookUpAll(state, map, names);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_LookUp(benchmark::State& state, Clips kind) {
    const auto paths = files();
    const auto names = clips(kind);
    std::pmr::monotonic_buffer_resource arena;
    MediaFileMap map(&arena);
    fill(map, paths);
    check(map, names, paths); // builds what the lookup builds on demand, once
    for (auto _ : state)
        lookUpAll(state, map, names);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK_CAPTURE(BM_BuildAndLookUp, exact_key, Clips::exactKey)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildAndLookUp, exact_stem, Clips::exactStem)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildAndLookUp, name_starts_with_stem, Clips::longerName)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildAndLookUp, stem_starts_with_name, Clips::shorterName)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUp, exact_key, Clips::exactKey)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUp, exact_stem, Clips::exactStem)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUp, name_starts_with_stem, Clips::longerName)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUp, stem_starts_with_name, Clips::shorterName)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
