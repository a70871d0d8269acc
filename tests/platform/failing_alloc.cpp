/*
 * Replaces the program's global operator new and delete with malloc and free, and lets a Failing
 * object set a size from which requests are refused. The constructor stores owner and mode before
 * it publishes that size with release order. allocate loads the size first, with acquire order, so
 * a thread that sees it set also sees the other two.
 */
#include "failing_alloc.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<size_t> g_from{0};  // 0: nothing fails
std::atomic<bool> g_others_only{false};
std::thread::id g_owner;
std::atomic<size_t> g_refused{0};

void* allocate(size_t n) {
    size_t from = g_from.load(std::memory_order_acquire);
    if (from != 0 && n >= from && !(g_others_only.load() && std::this_thread::get_id() == g_owner)) {
        g_refused.fetch_add(1);
        throw std::bad_alloc();
    }
    // A request for zero bytes asks malloc for one, since malloc(0) may return null, which would
    // be taken here for exhausted memory.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

failing_alloc::Failing::Failing(size_t bytes, bool others_only) {
    g_owner = std::this_thread::get_id();
    g_others_only.store(others_only);
    g_from.store(bytes, std::memory_order_release);
}

failing_alloc::Failing::~Failing() { g_from.store(0, std::memory_order_release); }

size_t failing_alloc::refused() { return g_refused.load(); }

void* operator new(size_t n) { return allocate(n); }
void* operator new[](size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
