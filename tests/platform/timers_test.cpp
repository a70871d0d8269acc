// Timer handlers on the virtual clock: when they come, in which order, and
// how they nest.
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;
std::function<void()> g_body[5];  // what handler n does after logging its start
int g_depth[5];
int g_max_depth[5];

std::string stamp(const char* what, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d@%.3f", what, n, rtl_test_clock());
    return buf;
}

template <int N>
void handler() {
    g_log.push_back(stamp("T", N));
    ++g_depth[N];
    g_max_depth[N] = std::max(g_max_depth[N], g_depth[N]);
    struct Leave {
        ~Leave() { --g_depth[N]; }
    } leave;
    if (g_body[N]) g_body[N]();
}

const timer_handler kHandlers[5] = {nullptr, handler<1>, handler<2>, handler<3>, handler<4>};

struct HandlerLeft {};

class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        rtl_test_init();
        g_log.clear();
        for (int i = 0; i < 5; ++i) {
            g_body[i] = nullptr;
            g_depth[i] = g_max_depth[i] = 0;
        }
    }
    // Timer n (1 to 4) bound to handler n with the period.
    static int make(double seconds) {
        int t = timer_new();
        timer_set_handler(t, seconds, kHandlers[t]);
        return t;
    }
};

struct TimerCase {
    const char* name;
    std::function<void()> script;
    std::vector<std::string> expected;
};

TEST_F(Timers, HandlersFollowTheRules) {
    const TimerCase cases[] = {
        {"first event one period after on",
         [] {
             timer_delay(0.25);
             timer_control(make(1), TIMER_ON);
             timer_delay(3.0);
         },
         {"T1@1.250", "T1@2.250", "T1@3.250"}},
        {"switching a running timer on again does not delay it",
         [] {
             int t = make(1);
             timer_control(t, TIMER_ON);
             timer_delay(0.5);
             timer_control(t, TIMER_ON);
             timer_delay(0.75);
         },
         {"T1@1.000"}},
        {"off drops a due event and the next on starts a full period",
         [] {
             int t = make(1);
             timer_control(t, TIMER_ON);
             rtl::advance_virtual(1.5);  // due, not yet served
             timer_control(t, TIMER_OFF);
             timer_control(t, TIMER_ON);
             timer_delay(2.0);
         },
         {"T1@2.500", "T1@3.500"}},
        {"missed periods are dropped, not made up",
         [] {
             timer_control(make(1), TIMER_ON);
             rtl::advance_virtual(3.5);
             timer_delay(1.25);
         },
         {"T1@3.500", "T1@4.500"}},
        {"timers due together run in ascending number",
         [] {
             int a = make(1), b = make(1), c = make(1);
             timer_control(c, TIMER_ON);
             timer_control(a, TIMER_ON);
             timer_control(b, TIMER_ON);
             timer_delay(1.0);
         },
         {"T1@1.000", "T2@1.000", "T3@1.000"}},
        {"a fresh timer is off",
         [] {
             make(0.5);
             timer_delay(2.0);
         },
         {}},
        {"a handler slower than its period is never re-entered",
         [] {
             int t = make(0.1);
             g_body[1] = [] { timer_delay(0.35); };
             timer_control(t, TIMER_ON);
             timer_delay(1.0);
         },
         {"T1@0.100", "T1@0.450", "T1@0.800"}},
        {"a running handler is interrupted by other timers at its waits",
         [] {
             int slow = make(1), fast = make(0.5);
             g_body[1] = [] {
                 for (int i = 0; i < 75; ++i) frame_limit(60);  // 1.25 s of frames
                 g_log.push_back(stamp("E", 1));
             };
             timer_control(slow, TIMER_ON);
             timer_control(fast, TIMER_ON);
             timer_delay(1.1);
         },
         {"T2@0.500", "T1@1.000", "T2@1.000", "T2@1.500", "T2@2.000", "E1@2.250"}},
        {"a handler left by an exception is served again; the others go on",
         [] {
             int bad = make(1), good = make(1);
             g_body[1] = [] { throw HandlerLeft{}; };
             timer_control(bad, TIMER_ON);
             timer_control(good, TIMER_ON);
             EXPECT_THROW(timer_delay(1.5), HandlerLeft);
             timer_control(bad, TIMER_OFF);
             timer_control(bad, TIMER_ON);
             g_body[1] = nullptr;
             timer_delay(2.0);
         },
         {"T1@1.000", "T2@1.000", "T1@2.000", "T2@2.000", "T1@3.000", "T2@3.000"}},
        {"a handler that starts a new game loop is not re-entered while the loop runs",
         [] {
             int first = make(1);
             g_body[1] = [] {
                 // the game over: fresh timers, a new loop that never returns here
                 timer_control(1, TIMER_OFF);
                 int next = timer_new();
                 timer_set_handler(next, 0.5, kHandlers[next]);
                 timer_control(next, TIMER_ON);
                 timer_control(1, TIMER_ON);
                 for (int i = 0; i < 120; ++i) frame_limit(60);
                 throw HandlerLeft{};  // stands for the end of the program
             };
             timer_control(first, TIMER_ON);
             EXPECT_THROW(timer_delay(5), HandlerLeft);
         },
         {"T1@1.000", "T2@1.500", "T2@2.000", "T2@2.500", "T2@3.000"}},
    };
    for (const TimerCase& c : cases) {
        SetUp();
        c.script();
        EXPECT_EQ(g_log, c.expected) << c.name;
        for (int i = 1; i < 5; ++i) EXPECT_LE(g_max_depth[i], 1) << c.name << ": timer " << i;
    }
}

// A handler that leaves by an exception: the exception comes out of the
// operation whose service point ran it, the timer is not left running (it is
// served again at its next period, and the handler is entered once at a
// time), and a timer due at the same point is served at the next one.
TEST_F(Timers, AHandlerLeftByAnExceptionIsNotLeftRunning) {
    static int calls;
    calls = 0;
    g_body[1] = [] {
        if (++calls == 1) throw HandlerLeft{};
    };
    int bad = make(1), good = make(1);
    timer_control(bad, TIMER_ON);
    timer_control(good, TIMER_ON);
    rtl::advance_virtual(1.0);
    EXPECT_THROW(file_exists("anything"), HandlerLeft);
    EXPECT_EQ(g_log, (std::vector<std::string>{"T1@1.000"}));
    file_exists("anything");
    EXPECT_EQ(g_log, (std::vector<std::string>{"T1@1.000", "T2@1.000"}));
    timer_delay(2.0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"T1@1.000", "T2@1.000", "T1@2.000", "T2@2.000",
                                               "T1@3.000", "T2@3.000"}));
    EXPECT_EQ(calls, 3);
    EXPECT_LE(g_max_depth[1], 1);
}

TEST_F(Timers, NumbersAreFreshAndNeverZero) {
    int a = timer_new(), b = timer_new(), c = timer_new();
    EXPECT_GT(a, 0);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // switched on without a handler: nothing runs, nothing breaks
    timer_control(a, TIMER_ON);
    timer_delay(2);
    EXPECT_TRUE(g_log.empty());
}

// A layer operation on another thread is no place for a handler: it waits
// for the logic thread's next service point.
TEST_F(Timers, OnlyTheLogicThreadServes) {
    timer_control(make(1), TIMER_ON);
    rtl::advance_virtual(1.5);
    std::thread other([] {
        file_exists("anything");
        timer_monotonic();
    });
    other.join();
    EXPECT_TRUE(g_log.empty());
    file_exists("anything");
    EXPECT_EQ(g_log, (std::vector<std::string>{"T1@1.500"}));
}

TEST_F(Timers, UnknownTimerNumberIsError5) {
    static int code;
    code = 0;
    error_set_handler([] {
        code = error_code();
        throw HandlerLeft{};
    });
    EXPECT_THROW(timer_control(0, TIMER_ON), HandlerLeft);
    EXPECT_EQ(code, 5);
}

TEST_F(Timers, FrameLimiterStepsOnAFixedGrid) {
    long frames = rtl::frame_count();
    frame_limit(60);
    EXPECT_NEAR(rtl_test_clock(), 1.0 / 60, 1e-9);
    frame_limit(60);
    frame_limit(60);
    EXPECT_NEAR(rtl_test_clock(), 3.0 / 60, 1e-9);
    // a frame that took part of a period waits only for the rest
    rtl::advance_virtual(0.01);
    frame_limit(60);
    EXPECT_NEAR(rtl_test_clock(), 4.0 / 60, 1e-9);
    // a frame that took longer than a period skips to the next step
    rtl::advance_virtual(0.04);  // to 0.1067
    frame_limit(60);
    EXPECT_NEAR(rtl_test_clock(), 7.0 / 60, 1e-9);
    EXPECT_EQ(rtl::frame_count(), frames + 5);
}

TEST_F(Timers, DelayMovesTheVirtualClockAndServesOnTheWay) {
    int t = make(0.1);
    timer_control(t, TIMER_ON);
    timer_delay(1.0);
    EXPECT_NEAR(rtl_test_clock(), 1.0, 1e-9);
    EXPECT_EQ(g_log.size(), 10u);
    EXPECT_NEAR(timer_seconds(), 1.0, 1e-9);
}

}  // namespace

namespace {

int g_real_runs;
std::thread::id g_real_thread;

class RealClock : public ::testing::Test {
protected:
    void SetUp() override {
        rtl_test_init();
        rtl::settings().virtual_clock = false;
        g_real_runs = 0;
    }
    void TearDown() override { rtl_test_init(); }
};

// The timer thread only raises a flag; the next service point of any layer
// operation serves the timer once, however many periods were missed.
TEST_F(RealClock, AnyServicePointServesAndMissedPeriodsAreDropped) {
    int t = timer_new();
    timer_set_handler(t, 0.02, [] {
        ++g_real_runs;
        g_real_thread = std::this_thread::get_id();
    });
    timer_control(t, TIMER_ON);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // not a layer wait
    EXPECT_EQ(g_real_runs, 0);
    file_exists("anything");
    EXPECT_EQ(g_real_runs, 1);
    file_exists("anything");
    EXPECT_EQ(g_real_runs, 1);
    timer_delay(0.1);  // serves while it sleeps
    EXPECT_GE(g_real_runs, 2);
    EXPECT_EQ(g_real_thread, std::this_thread::get_id());  // never the timer thread
}

TEST_F(RealClock, FrameLimiterHoldsTheRate) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 13; ++i) frame_limit(60);
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(elapsed, 12.0 / 60);  // 13 steps of a 1/60 s grid span at least 12 periods
}

}  // namespace
