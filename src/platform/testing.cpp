// In-process test seams of the layer's core.
#include "platform/internal.h"
#include "platform/testing.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unistd.h>

rtl::TestSeams rtl::test_seams;

namespace {

std::deque<float> g_fed;  // values rand_next returns before it draws again
std::string g_title;      // the window title as last set

// Hands out fed values oldest first; once they run out it returns false and leaves value
// untouched.
bool take_fed(float& value) {
    if (g_fed.empty()) return false;
    value = g_fed.front();
    g_fed.pop_front();
    return true;
}

void note_title(const std::string& title) { g_title = title; }

}  // namespace

void rand_test_feed(std::initializer_list<float> values) {
    g_fed.insert(g_fed.end(), values);
    // Stays installed after the queue empties; further feeds add behind what is still pending.
    rtl::test_seams.fed_random = take_fed;
}
void rand_test_feed(const std::vector<float>& values) {
    g_fed.insert(g_fed.end(), values.begin(), values.end());
    rtl::test_seams.fed_random = take_fed;
}
size_t rand_test_pending() { return g_fed.size(); }

std::string screen_test_title() { return g_title; }

void net_test_lookup(LookupFunction lookup) { rtl::test_seams.lookup.store(lookup); }

void input_test_script(const std::string& file) { rtl::input_load_script(file); }

// Handlers don't run here: a due timer is flagged for the next service point. Jumping 5 seconds
// with a 1 second timer calls it once, as missed periods are dropped.
void rtl_test_advance_clock(double seconds) { rtl::advance_virtual(seconds); }

long rtl_test_frame_count() { return rtl::frame_count(); }

void rtl_test_end_at_frame(long frame) { rtl::settings().frames = frame; }

void rtl_test_snapshots(const std::string& folder, std::vector<long> frames) {
    std::sort(frames.begin(), frames.end());
    // Tested before the move below, which leaves frames unspecified. An empty list clears the
    // folder too.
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
    // Sets the virtual clock back to 0 and drops the timers, so timer_new numbers from 1 again.
    rtl::timers_reset();
    rtl::error_reset();
    g_fed.clear();
    rtl::rand_reset();
    rtl::test_seams.title_set = note_title;
    input_test_clear();
    // A failed change is only reported; the run goes on in the folder it was in.
    if (!home.empty() && ::chdir(home.c_str()) != 0) std::perror(("rtl_test_init: " + home).c_str());
}

RtlBenchHooks rtl::bench_hooks;

void rtl_test_set_bench_hooks(const RtlBenchHooks& hooks) { rtl::bench_hooks = hooks; }
