// In-process test seams of the layer's core.
#include "platform/internal.h"
#include "platform/testing.h"

#include <cstdio>
#include <unistd.h>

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
