// Small synthesis kit shared by the effects and the tunes.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr double PI2 = 6.283185307179586;

struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 12345) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xFFFFFF) / float(0x800000) - 1.0f;
    }
};

// One-pole low-pass; cut-off in Hz.
struct LowPass {
    float y = 0;
    float run(float x, float cutoff, float rate) {
        float a = 1.0f - std::exp(float(-PI2 * cutoff / rate));
        y += a * (x - y);
        return y;
    }
};
// State-variable filter (low, band and high outputs).
struct SVF {
    float low = 0, band = 0;
    float run(float x, float cutoff, float q, float rate, int mode) {
        float f = 2.0f * std::sin(float(3.14159265 * std::min(cutoff, rate * 0.22f) / rate));
        low += f * band;
        float high = x - low - q * band;
        band += f * high;
        return mode == 0 ? low : mode == 1 ? band : high;
    }
};

inline float saw(double ph) { return float(2.0 * (ph - std::floor(ph)) - 1.0); }
inline float square(double ph, double duty = 0.5) { return (ph - std::floor(ph)) < duty ? 1.0f : -1.0f; }
inline float tri(double ph) {
    double f = ph - std::floor(ph);
    return float(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
}
inline float sine(double ph) { return float(std::sin(PI2 * ph)); }
inline double note_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

bool write_wav(const std::string& path, const std::vector<float>& mono, int rate);
// gapless: with the Info tag that gives the encoder's delay and padding.
bool write_mp3(const std::string& path, const std::vector<float>& left, const std::vector<float>& right, int rate,
               bool gapless = false);

}  // namespace synth
