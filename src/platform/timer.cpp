// Timers, the layer's clock and the service points.
#include "platform/internal.h"

#include <atomic>

namespace rtl {

namespace {
// Set when a timer may be due (by the timer thread on the real clock, by the
// clock itself on the virtual one). Service points only look at this flag.
std::atomic<bool> g_maybe_due{false};
void serve_due();
}  // namespace

void service() {
    if (g_maybe_due.load(std::memory_order_relaxed)) [[unlikely]]
        serve_due();
}

namespace {
void serve_due() { g_maybe_due.store(false, std::memory_order_relaxed); }
}  // namespace

}  // namespace rtl
