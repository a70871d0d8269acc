// Timers, the layer's clock and the service points.
//
// Handlers run only on the logic thread, at service points (the start of every
// layer operation and the waits). A service point costs one relaxed atomic
// load while nothing is due: on the real clock a small timer thread raises the
// flag when the earliest deadline passes; the virtual clock only moves inside
// the waits, which raise the flag themselves.
//
// Times are kept in whole nanoseconds so the virtual clock never drifts.
#include "platform/internal.h"
#include "platform/testing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace rtl {

namespace {

using ns_t = int64_t;
constexpr ns_t kNever = INT64_MAX;
constexpr ns_t kSecond = 1'000'000'000;
// A timer period shorter than this would make a virtual wait spin.
constexpr ns_t kMinPeriod = 1'000'000;

struct Timer {
    ns_t period = kSecond;
    timer_handler handler = nullptr;
    bool on = false;
    bool has_ref = false;
    bool running = false;  // its handler was called and has not returned or thrown yet
    ns_t ref = 0;
};

std::atomic<bool> g_maybe_due{false};
std::vector<Timer> g_timers;  // number n is g_timers[n - 1]; logic thread only
ns_t g_next_due = kNever;     // earliest deadline of a timer that may be served
ns_t g_virtual_now = 0;
bool g_stop = false;
int g_hold = 0;

std::atomic<bool> g_logic_set{false};
std::thread::id g_logic_id;

bool virtual_clock() { return settings().virtual_clock; }

ns_t real_ns() {
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                origin)
        .count();
}

ns_t clock_ns() { return virtual_clock() ? g_virtual_now : real_ns(); }

ns_t to_ns(double seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds > 1e9) return kSecond * 1'000'000'000;
    return ns_t(std::llround(seconds * 1e9));
}

bool on_logic_thread() {
    return !g_logic_set.load(std::memory_order_acquire) || std::this_thread::get_id() == g_logic_id;
}

// ---- the real clock's watcher: raises the flag when the deadline passes
struct Watcher {
    std::mutex m;
    std::condition_variable cv;
    ns_t deadline = kNever;
};

Watcher& watcher() {
    // Never destroyed: the detached thread may outlive static destruction.
    static Watcher* w = [] {
        auto* p = new Watcher;
        std::thread([p] {
            std::unique_lock lock(p->m);
            for (;;) {
                if (p->deadline == kNever) {
                    p->cv.wait(lock);
                    continue;
                }
                ns_t left = p->deadline - real_ns();
                if (left <= 0) {
                    p->deadline = kNever;
                    g_maybe_due.store(true, std::memory_order_release);
                    continue;
                }
                p->cv.wait_for(lock, std::chrono::nanoseconds(left));
            }
        }).detach();
        return p;
    }();
    return *w;
}

void recompute_next_due() {
    ns_t next = kNever;
    if (!g_stop)
        for (const Timer& t : g_timers)
            if (t.on && t.handler && !t.running && t.has_ref) next = std::min(next, t.ref + t.period);
    g_next_due = next;
    if (g_hold > 0 || next == kNever) return;
    if (virtual_clock()) {
        if (next <= g_virtual_now) g_maybe_due.store(true, std::memory_order_relaxed);
        return;
    }
    if (next <= real_ns()) {
        g_maybe_due.store(true, std::memory_order_relaxed);
        return;
    }
    Watcher& w = watcher();
    {
        std::lock_guard lock(w.m);
        w.deadline = next;
    }
    w.cv.notify_one();
}

struct RecomputeOnExit {
    ~RecomputeOnExit() { recompute_next_due(); }
};

// Timer number i + 1 is no longer running once its handler is left, also by
// an exception (the vector may have grown meanwhile, or been cleared).
struct NotRunningOnExit {
    size_t i;
    ~NotRunningOnExit() {
        if (i < g_timers.size()) g_timers[i].running = false;
    }
};

void serve_due() {
    if (!on_logic_thread()) return;
    g_maybe_due.store(false, std::memory_order_relaxed);
    if (g_stop || g_hold > 0) return;
    RecomputeOnExit recompute;  // also when a handler leaves by an exception
    ns_t now = clock_ns();
    for (size_t i = 0; i < g_timers.size(); ++i) {
        if (g_stop || g_hold > 0) break;
        Timer& t = g_timers[i];
        if (!t.on || !t.handler || t.running || !t.has_ref) continue;
        if (now - t.ref < t.period) continue;
        t.ref += t.period;
        if (now - t.ref >= t.period) t.ref = now;  // missed periods are dropped
        t.running = true;
        timer_handler h = t.handler;
        {
            NotRunningOnExit done{i};
            h();
        }
        now = clock_ns();
    }
}

Timer* find_timer(int number, const rtl_loc& loc) {
    if (!(number >= 1 && size_t(number) <= g_timers.size())) {
        error_raise(5, loc);
        return nullptr;
    }
    return &g_timers[size_t(number) - 1];
}

// Waits until the layer's clock reaches `target`, serving timers on the way.
void wait_until(ns_t target, bool publish) {
    if (virtual_clock()) {
        for (;;) {
            if (g_next_due <= g_virtual_now) serve_due();
            if (g_virtual_now >= target) break;  // handlers may have waited past it
            ns_t next = (g_stop || g_hold > 0 || !on_logic_thread()) ? kNever : g_next_due;
            if (next <= g_virtual_now) continue;  // a handler moved the clock: serve again
            if (next > target) break;
            g_virtual_now = next;
        }
        g_virtual_now = std::max(g_virtual_now, target);
        if (g_next_due <= g_virtual_now) g_maybe_due.store(true, std::memory_order_relaxed);
        if (publish) display_offer(Offer::WhenDue);
        return;
    }
    for (;;) {
        ns_t now = real_ns();
        if (g_next_due <= now) serve_due();
        now = real_ns();
        if (now >= target) break;
        ns_t until = target;
        if (!g_stop && g_hold == 0) until = std::min(until, g_next_due);
        if (publish) {
            display_offer(Offer::WhenDue);
            const double offer_in = display_seconds_to_offer();
            if (offer_in < double(until - now) / 1e9) until = now + to_ns(offer_in);
        }
        if (until > now) std::this_thread::sleep_for(std::chrono::nanoseconds(until - now));
    }
    if (publish) display_offer(Offer::WhenDue);
}

}  // namespace

void service() {
    if (g_maybe_due.load(std::memory_order_relaxed)) [[unlikely]]
        serve_due();
}

double now() { return double(clock_ns()) / 1e9; }

void advance_virtual(double seconds) {
    if (!virtual_clock()) return;
    g_virtual_now += to_ns(seconds);
    if (g_next_due <= g_virtual_now) g_maybe_due.store(true, std::memory_order_relaxed);
}

void wait_serving(double seconds) { wait_until(clock_ns() + to_ns(seconds), true); }

bool stop_timers() { return g_stop; }

void set_stop_timers() {
    g_stop = true;
    g_next_due = kNever;
}

void set_logic_thread() {
    g_logic_id = std::this_thread::get_id();
    g_logic_set.store(true, std::memory_order_release);
}

void timers_hold(bool hold) {
    g_hold += hold ? 1 : -1;
    if (g_hold < 0) g_hold = 0;
    if (g_hold == 0) recompute_next_due();
}

void timers_reset() {
    g_timers.clear();
    g_stop = false;
    g_hold = 0;
    g_virtual_now = 0;
    g_next_due = kNever;
    g_maybe_due.store(false, std::memory_order_relaxed);
}

}  // namespace rtl

using namespace rtl;

// The timer operations are no service points: switching a timer off drops an
// event that is due but not yet served, so nothing may be served first.
int timer_new() {
    // The game makes its timers on the logic thread: a safe default when the
    // start-up code did not name that thread.
    if (!g_logic_set.load(std::memory_order_acquire)) set_logic_thread();
    g_timers.emplace_back();
    return int(g_timers.size());
}

void timer_set_handler(int timer, double seconds, timer_handler handler, rtl_loc loc) {
    Timer* t = find_timer(timer, loc);
    if (!t) return;
    t->period = std::max(to_ns(seconds), kMinPeriod);
    t->handler = handler;
    recompute_next_due();
}

void timer_control(int timer, TimerState state, rtl_loc loc) {
    Timer* t = find_timer(timer, loc);
    if (!t) return;
    if (state == TIMER_ON) {
        if (!t->on && !t->has_ref) {
            t->ref = clock_ns();
            t->has_ref = true;
        }
        t->on = true;
    } else {
        // Drops an event not yet served; the next on starts a full period.
        t->on = false;
        t->has_ref = false;
    }
    recompute_next_due();
}

double timer_seconds() {
    RTL_SERVICE();
    if (virtual_clock()) return std::fmod(double(g_virtual_now) / 1e9, 86400.0);
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t tt = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&tt, &local);
    double frac = double(duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000) / 1e6;
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
}

void timer_delay(double seconds) {
    RTL_SERVICE();
    wait_until(clock_ns() + to_ns(seconds), true);
}

void frame_limit(int passes_per_second) {
    RTL_SERVICE();
    if (passes_per_second > 0) {
        // The next step of a fixed grid of 1/n seconds: a slow frame skips
        // to the following step instead of making the rate drift.
        __int128 n = passes_per_second;
        __int128 k = __int128(clock_ns()) * n / kSecond + 1;
        ns_t target = ns_t((k * kSecond + n - 1) / n);
        wait_until(target, false);
    }
    on_frame_counted(frame_count() + 1);
}

double rtl_test_clock() { return double(g_virtual_now) / 1e9; }
