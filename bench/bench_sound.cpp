// Opening a long tune: a three-minute stereo MP3 is decoded whole (and
// converted to the output rate when the device runs at another rate).
#include "platform/internal.h"
#include "platform/sound_decode.h"
#include "platform/testing.h"

#include "../tests/platform/sound_files.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The part of opening that a device at 48000 Hz adds to the one above: the
// decoded 44100 Hz tune converted to the device's rate.
void BM_SoundResampleThreeMinutesTo48k(benchmark::State& state) {
    std::ifstream f(long_tune(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    rtl::DecodedSound s;
    if (!rtl::decode_mp3(bytes, s)) state.SkipWithError("could not decode the tune");
    for (auto _ : state) {
        std::vector<int16_t> out = rtl::resample(s, 48000, int(state.range(0)));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SoundResampleThreeMinutesTo48k)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
