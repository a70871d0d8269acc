// The layer's pseudo-random numbers: PCG32 (O'Neill's permuted congruential
// generator, XSH RR output), one generator touched only by the logic thread.
#include "platform/internal.h"
#include "platform/testing.h"

#include <chrono>

namespace rtl {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
// The stream whose increment is the reference's default one.
constexpr uint64_t kStream = 0x6d1f1ce5ca5cadedull;
constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bull;

struct Pcg32 {
    uint64_t state = 0, inc = (kStream << 1) | 1;

    uint32_t next() {
        uint64_t old = state;
        state = old * kMultiplier + inc;
        uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }
    // The reference seeding (pcg32_srandom_r).
    void seed(uint64_t initstate, uint64_t initseq = kStream) {
        state = 0;
        inc = (initseq << 1) | 1;
        next();
        state += initstate;
        next();
    }
};

Pcg32& gen() {
    static Pcg32 g = [] {
        Pcg32 p;
        p.seed(kDefaultSeed);
        return p;
    }();
    return g;
}

}  // namespace

void rand_reset() { gen().seed(kDefaultSeed); }

}  // namespace rtl

using namespace rtl;

float rand_next() {
    RTL_SERVICE();
    if (test_seams.fed_random) [[unlikely]] {
        float v;
        if (test_seams.fed_random(v)) return v;
    }
    // The top 24 bits: every value is a float, 0 <= v < 1.
    return float(gen().next() >> 8) * (1.0f / 16777216.0f);
}

void rand_seed() {
    RTL_SERVICE();
    if (settings().has_seed) {
        gen().seed(settings().seed);
        return;
    }
    auto t = std::chrono::system_clock::now().time_since_epoch();
    gen().seed(uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(t).count()));
}

void rand_seed(uint64_t seed) {
    RTL_SERVICE();
    gen().seed(seed);
}

std::vector<uint32_t> rand_test_pcg32(uint64_t initstate, uint64_t initseq, size_t n) {
    Pcg32 p;
    p.seed(initstate, initseq);
    std::vector<uint32_t> out(n);
    for (uint32_t& v : out) v = p.next();
    return out;
}
