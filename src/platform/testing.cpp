// In-process test seams of the layer's core.
#include "platform/internal.h"
#include "platform/testing.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

void input_test_script(const std::string& file) { rtl::input_load_script(file); }

void rtl_test_advance_clock(double seconds) { rtl::advance_virtual(seconds); }

long rtl_test_frame_count() { return rtl::frame_count(); }

void rtl_test_end_at_frame(long frame) { rtl::settings().frames = frame; }

void rtl_test_snapshots(const std::string& folder, std::vector<long> frames) {
    std::sort(frames.begin(), frames.end());
    rtl::settings().snapshot_dir = frames.empty() ? std::string() : folder;
    rtl::settings().snapshot_frames = std::move(frames);
}

bool net_test_is_open(int32_t handle) { return rtl::net_is_handle(handle); }

void rtl_test_init(const std::string& home) {
    rtl::Settings& s = rtl::settings();
    s.headless = true;
    s.virtual_clock = true;
    rtl::set_logic_thread();
    rtl::close_all_files();
    rtl::timers_reset();
    rtl::error_reset();
    rtl::rand_reset();
    input_test_clear();
    if (!home.empty() && ::chdir(home.c_str()) != 0) std::perror(("rtl_test_init: " + home).c_str());
}

RtlBenchHooks rtl::bench_hooks;

void rtl_test_set_bench_hooks(const RtlBenchHooks& hooks) { rtl::bench_hooks = hooks; }
