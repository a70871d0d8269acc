// Opening a long tune: a three-minute stereo MP3 is decoded whole (and
// converted to the output rate when the device runs at another rate).
#include "platform/internal.h"
#include "platform/testing.h"

#include "../tests/platform/sound_files.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string& long_tune() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "bw2_bench_tune.mp3").string();
        if (!std::filesystem::exists(p))
            sound_files::write_file(p, sound_files::mp3_bytes(44100, 2, 180L * 44100));
        return p;
    }();
    return path;
}

void BM_SoundOpenThreeMinuteMp3(benchmark::State& state) {
    const std::string& path = long_tune();
    rtl::sound_startup();
    for (auto _ : state) {
        int32_t h = sound_open(path);
        if (h == 0) state.SkipWithError("could not open the tune");
        benchmark::DoNotOptimize(h);
    }
    state.counters["device"] = sound_test_device() ? 1 : 0;
    rtl::sound_shutdown();  // frees every buffer the runs made
}
BENCHMARK(BM_SoundOpenThreeMinuteMp3)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
