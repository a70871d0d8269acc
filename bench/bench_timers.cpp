// What a service point costs while no timer is due, on both clocks, with
// timers switched on (due later) so the check is not trivially empty.
#include "platform/internal.h"
#include "platform/testing.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void quiet() {}

void with_timers(bool virtual_clock) {
    rtl_test_init();
    rtl::settings().virtual_clock = virtual_clock;
    for (int i = 0; i < 4; ++i) {
        int t = timer_new();
        timer_set_handler(t, 3600, quiet);
        timer_control(t, TIMER_ON);
    }
}

void BM_ServicePointVirtualClock(benchmark::State& state) {
    with_timers(true);
    for (auto _ : state) rtl::service();
    rtl_test_init();
}
BENCHMARK(BM_ServicePointVirtualClock);

void BM_ServicePointRealClock(benchmark::State& state) {
    with_timers(false);
    for (auto _ : state) rtl::service();
    rtl_test_init();
}
BENCHMARK(BM_ServicePointRealClock);

// Baselines in the same run: an empty loop pass, and the clock read that a
// service point avoids.
void BM_BaselineEmptyLoop(benchmark::State& state) {
    int x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_BaselineEmptyLoop);

void BM_BaselineClockRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}
BENCHMARK(BM_BaselineClockRead);

// A whole layer operation that does little else: the random draw.
void BM_RandNext(benchmark::State& state) {
    rtl_test_init();
    rand_seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(rand_next());
}
BENCHMARK(BM_RandNext);

}  // namespace
