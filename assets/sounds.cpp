// The twenty sound effects, synthesised: 16-bit PCM mono WAV, 44.1 kHz.
#include "assets.h"
#include "synth.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace synth {

// Writes the header and then the samples, and returns false when the file cannot be opened or
// closed. Numbers go out as they lie in memory, which gives the little-endian order WAV needs on a
// little-endian machine.
bool write_wav(const std::string& path, const std::vector<float>& x, int rate) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t bytes = uint32_t(x.size() * 2);
    // The comma operators run from left to right, which keeps the header fields in order. One
    // second at 44100 Hz is 88200 data bytes, so the RIFF size is 88236.
    std::fwrite("RIFF", 1, 4, f), u32(36 + bytes), std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16), u16(1), u16(1), u32(uint32_t(rate)), u32(uint32_t(rate * 2)), u16(2), u16(16);
    std::fwrite("data", 1, 4, f), u32(bytes);
    std::vector<int16_t> pcm(x.size());
    // Clamping comes before the conversion because a mix may go slightly beyond 1, and a larger
    // value would not fit in 16 bits. Full scale becomes 32767 or -32767.
    for (size_t i = 0; i < x.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(x[i], -1.0f, 1.0f) * 32767));
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    return std::fclose(f) == 0;
}

}  // namespace synth

namespace art {
using namespace synth;

static const int RATE = 44100;

// Renders len seconds of fn(t, i) and normalises the peak to `peak`.
static std::vector<float> render(double len, const std::function<float(double t)>& fn, float peak = 0.85f) {
    size_t n = size_t(len * RATE);
    std::vector<float> x(n);
    // Starts just above zero so that a silent sound does not divide by zero when it is scaled.
    float mx = 1e-6f;
    // Pulse waves carry a DC offset: a gentle high-pass takes it out.
    float prev_in = 0, prev_out = 0;
    for (size_t i = 0; i < n; ++i) {
        float v = fn(double(i) / RATE);
        // Passes changes and lets a constant level die away by 0.995 per sample, a corner near 35
        // Hz. The peak is taken after this step, since removing the offset changes it.
        prev_out = v - prev_in + 0.995f * prev_out;
        prev_in = v;
        x[i] = prev_out;
        mx = std::max(mx, std::fabs(x[i]));
    }
    // Short fades at both ends so nothing clicks.
    size_t fin = std::min<size_t>(n, 40), fout = std::min<size_t>(n, 400);
    for (size_t i = 0; i < fin; ++i) x[i] *= float(i) / fin;
    for (size_t i = 0; i < fout; ++i) x[n - 1 - i] *= float(i) / fout;
    for (auto& v : x) v *= peak / mx;
    return x;
}

// Falls to 37% after decay seconds.
static float env_exp(double t, double decay) { return float(std::exp(-t / decay)); }
// Climbs in a straight line to 1 over a seconds, then decays with time constant d; both halves
// give 1 at t = a, so there is no step.
static float env_ad(double t, double a, double d) { return t < a ? float(t / a) : float(std::exp(-(t - a) / d)); }

// A phase accumulator for swept tones.
struct Osc {
    double ph = 0;
    double step(double hz) {
        ph += hz / RATE;
        return ph;
    }
};

// Mixes three layers: filtered noise, a falling thump and random crackle. With bright = 3500 the
// cutoff drops from 3700 Hz to about 1488 Hz after 0.2 s, and a 120 Hz thump sinks towards 48 Hz.
static std::vector<float> explosion(double len, double boom_hz, double bright, uint32_t seed) {
    Noise nz(seed);
    LowPass lp1, lp2;
    Osc thump;
    float crackle = 0;
    Noise cr(seed + 7);
    // Capturing by value with mutable gives the lambda its own generators, whose state carries
    // over from one sample to the next.
    return render(len, [=](double t) mutable {
        float n = nz.next();
        double cut = 200 + bright * std::exp(-t * 5.0);
        float body = lp2.run(lp1.run(n, float(cut), RATE), float(cut), RATE) * env_ad(t, 0.005, len * 0.3);
        float sub = sine(thump.step(boom_hz * (0.4 + 0.6 * std::exp(-t * 8)))) * env_exp(t, len * 0.18) * 0.9f;
        // The threshold rises from 0.990 to 0.994, so crackles become rarer. Each one restarts a
        // level that halves in about 46 samples, roughly 1 ms.
        if (cr.next() > 0.994f - 0.004f * std::exp(-t * 3)) crackle = 1.0f;
        crackle *= 0.985f;
        float c = crackle * nz.next() * 0.4f * env_exp(t, len * 0.4);
        return body * 2.2f + sub + c;
    });
}

// seq holds pairs of note number and start time in seconds, in any order; notes may overlap or
// start together.
static std::vector<float> notes(const std::vector<std::pair<double, double>>& seq, double note_len, double tail,
                                const std::function<float(double ph, double t)>& voice) {
    double len = 0;
    // The length covers the note that ends last: Heal1 needs 0.07 + 0.09 + 0.15 = 0.31 s.
    for (auto& n : seq) len = std::max(len, n.second + note_len + tail);
    // One oscillator per entry, so overlapping notes keep separate phases and each begins its
    // cycle at its own start.
    std::vector<Osc> osc(seq.size());
    return render(len, [&](double t) {
        float s = 0;
        for (size_t k = 0; k < seq.size(); ++k) {
            double lt = t - seq[k].second;
            if (lt < 0) continue;
            double ph = osc[k].step(note_hz(seq[k].first));
            // After note_len the release starts from the level the decay had reached, so nothing
            // jumps: for note_len 0.09 that is exp(-0.086 / 0.072), about 0.30. The 1e-3 keeps the
            // divisor above zero for a tail of 0.
            float e = lt < note_len ? env_ad(lt, 0.004, note_len * 0.8) : float(std::exp(-(note_len - 0.004) / (note_len * 0.8)) * std::exp(-(lt - note_len) / (tail * 0.3 + 1e-3)));
            s += voice(ph, lt) * e;
        }
        return s;
    });
}

static std::vector<float> laser() {
    Osc o, o2;
    Noise nz(3);
    return render(0.16, [=](double t) mutable {
        // Sweeps from 2000 Hz down towards 300 Hz; the saw runs about a fifth higher, slightly
        // off, for a rougher tone.
        double hz = 300 + 1700 * std::exp(-t * 28);
        float s = square(o.step(hz), 0.3) * 0.5f + saw(o2.step(hz * 1.503)) * 0.3f;
        return (s + nz.next() * 0.08f * env_exp(t, 0.02)) * env_ad(t, 0.002, 0.05);
    }, 0.7f);
}

static std::vector<float> ball_shot() {
    Osc o, v;
    return render(0.22, [=](double t) mutable {
        double hz = 180 + 520 * std::exp(-t * 14) + 20 * sine(v.step(28));
        // The triangle reads the sine's phase doubled, so it stays locked an octave above it
        // through sweep and wobble.
        return (sine(o.step(hz)) * 0.7f + tri(o.ph * 2) * 0.3f) * env_ad(t, 0.004, 0.07);
    }, 0.6f);
}

static std::vector<float> ship_hit() {
    Noise nz(5);
    LowPass lp;
    Osc a, b, c;
    return render(0.3, [=](double t) mutable {
        float n = lp.run(nz.next(), 3000, RATE) * env_exp(t, 0.03) * 1.5f;
        // The three pitches are not multiples of one another, which makes the ring sound like
        // metal. It outlasts the 30 ms noise burst.
        float ring = (sine(a.step(910)) * 0.5f + sine(b.step(1373)) * 0.35f + sine(c.step(2117)) * 0.25f) * env_exp(t, 0.08);
        return n + ring;
    }, 0.75f);
}

static std::vector<float> player_death() {
    std::vector<float> boom = explosion(1.6, 70, 5000, 9);
    Osc o, v;
    std::vector<float> whine = render(1.6, [=](double t) mutable {
        double hz = 1400 * std::exp(-t * 2.2) + 60;
        return saw(o.step(hz + 15 * sine(v.step(9)))) * env_ad(t, 0.01, 0.5) * 0.5f;
    });
    // Both parts must have the same length, as whine is indexed by the size of boom. Each peaks at
    // 0.85 at most, so the sum can reach 0.85 * 1.2 = 1.02, and write_wav clamps the rest.
    for (size_t i = 0; i < boom.size(); ++i) boom[i] = boom[i] * 0.75f + whine[i] * 0.45f;
    return boom;
}

static std::vector<float> charge(double len, double f0, double f1, double buzz) {
    Osc o, o2, trem;
    return render(len, [=](double t) mutable {
        double k = t / len;
        // The pitch rises by equal ratios, not equal steps: from 220 to 1700 Hz the halfway point
        // is about 612 Hz. f0 must not be zero.
        double hz = f0 * std::pow(f1 / f0, k);
        float s = sine(o.step(hz)) * (1 - float(buzz)) + saw(o2.step(hz * 0.5)) * float(buzz);
        float tr = 0.75f + 0.25f * sine(trem.step(18 + 30 * k));
        // The sound grows louder until 92% of its length, then a ramp takes it to zero; at k =
        // 0.96 that ramp is 0.5.
        return s * tr * float(0.3 + 0.7 * k) * (k > 0.92 ? float((1 - k) / 0.08) : 1.0f);
    }, 0.7f);
}

static std::vector<float> blast() {
    Noise nz(11);
    SVF f;
    Osc a, b, c, sub;
    return render(1.1, [=](double t) mutable {
        double cut = 300 + 6000 * std::exp(-t * 4);
        float n = f.run(nz.next(), float(cut), 0.5f, RATE, 0) * env_ad(t, 0.003, 0.35);
        double hz = 110 * (1 + 0.5 * std::exp(-t * 6));
        // A root gliding from 165 to 110 Hz with a fifth and an octave, both slightly off so that
        // they beat against it.
        float chord = (saw(a.step(hz)) + saw(b.step(hz * 1.498)) + saw(c.step(hz * 2.003))) * 0.25f * env_ad(t, 0.005, 0.4);
        float s2 = sine(sub.step(55 + 60 * std::exp(-t * 10))) * env_exp(t, 0.3);
        return n * 1.6f + chord + s2 * 0.8f;
    }, 0.9f);
}

static std::vector<float> boss_beam() {
    Noise nz(13);
    SVF f;
    Osc a, b, lfo;
    float zap = 0;
    Noise cr(14);
    return render(0.75, [=](double t) mutable {
        float buzz = (saw(a.step(82 + 6 * sine(lfo.step(30)))) + square(b.step(123.5), 0.3)) * 0.35f;
        float n = f.run(nz.next(), 2500, 0.3f, RATE, 1) * 0.8f;
        // Random peaks start a burst of noise that halves in about 69 samples, some 1.6 ms.
        if (cr.next() > 0.992f) zap = 1;
        zap *= 0.99f;
        return (buzz + n + zap * nz.next() * 0.6f) * env_ad(t, 0.01, 0.35);
    }, 0.85f);
}

static std::vector<float> teleport() {
    Osc o, o2, ph;
    return render(0.45, [=](double t) mutable {
        // The note changes every 25 ms and wraps within 24 steps: 72, 77, 82, 87, 92, then 73. The
        // running phase keeps these jumps free of clicks.
        double step = std::floor(t * 40);
        double hz = note_hz(72 + std::fmod(step * 5, 24));
        float s = sine(o.step(hz)) * 0.6f + sine(o2.step(hz * 2.01)) * 0.3f;
        float sweep = 0.5f + 0.5f * sine(ph.step(7));
        return s * sweep * env_ad(t, 0.02, 0.18);
    }, 0.6f);
}

static std::vector<float> laser4() {
    Osc o, o2;
    return render(0.17, [=](double t) mutable {
        double hz = 500 + 1100 * std::exp(-t * 20);
        return (square(o.step(hz), 0.25) * 0.4f + sine(o2.step(hz * 0.5)) * 0.5f) * env_ad(t, 0.002, 0.06);
    }, 0.6f);
}

static std::vector<float> separation() {
    std::vector<float> boom = explosion(1.0, 90, 3000, 17);
    Osc a, b;
    Noise nz(18);
    SVF f;
    std::vector<float> clank = render(1.0, [=](double t) mutable {
        float ring = (sine(a.step(310)) * 0.6f + sine(b.step(467)) * 0.4f) * env_exp(t, 0.15);
        // The hiss takes 0.1 s to build, so the ring is heard first and the hiss follows it.
        float hiss = f.run(nz.next(), 6000, 0.4f, RATE, 2) * env_ad(t, 0.1, 0.3) * 0.5f;
        return ring + hiss;
    });
    // Both parts last 1.0 s, which this loop needs, since it runs over boom and indexes clank.
    for (size_t i = 0; i < boom.size(); ++i) boom[i] = boom[i] * 0.6f + clank[i] * 0.5f;
    return boom;
}

// The partial at 3.01 instead of 3 drifts against the others and gives the bell its shimmer.
static float bell(double ph, double) { return sine(ph) * 0.7f + sine(ph * 2) * 0.2f + sine(ph * 3.01) * 0.1f; }
static float chip(double ph, double) { return square(ph, 0.25) * 0.35f + tri(ph) * 0.4f; }

void make_sounds(const std::string& dir) {
    auto put = [&](const char* name, const std::vector<float>& x) {
        // The Sounds folder has to exist under dir, because fopen creates a file but no folder.
        write_wav(dir + "/Sounds/" + name + ".wav", x, RATE);
    };
    put("SmallExplosion", explosion(0.7, 120, 3500, 1));
    put("BigExplosion", explosion(1.8, 60, 4500, 2));
    put("Laser", laser());
    put("Ball1", ball_shot());
    put("ShipHit", ship_hit());
    put("PlayerDeath", player_death());
    put("Charge", charge(0.4, 220, 1700, 0.25));
    put("Blast", blast());
    put("Laser3Charge", charge(0.5, 90, 700, 0.7));
    put("Laser3", boss_beam());
    put("Teleport", teleport());
    put("Laser4", laser4());
    put("Boss3sep", separation());
    put("Heal1", notes({{88, 0}, {95, 0.07}}, 0.09, 0.15, bell));
    put("Heal5", notes({{84, 0}, {88, 0.06}, {91, 0.12}, {96, 0.18}}, 0.08, 0.2, bell));
    put("Upgrade", notes({{72, 0}, {76, 0.06}, {79, 0.12}, {84, 0.18}, {88, 0.24}, {91, 0.3}, {96, 0.36}}, 0.07, 0.25, chip));
    put("SLaser", notes({{79, 0}, {86, 0.05}, {91, 0.1}, {98, 0.15}, {91, 0.2}, {98, 0.25}}, 0.06, 0.25, bell));
    // Four single notes, a short gap, then three notes starting together at 0.72 s as the closing
    // chord; the whole lasts 0.72 + 0.22 + 0.6 = 1.54 s.
    put("Start", notes({{60, 0}, {64, 0.12}, {67, 0.24}, {72, 0.36}, {67, 0.6}, {72, 0.72}, {76, 0.72}, {79, 0.72}}, 0.22, 0.6,
                       [](double ph, double t) { return saw(ph) * 0.25f * float(std::exp(-t * 2)) + square(ph, 0.5) * 0.15f + sine(ph) * 0.3f; }));
    // A slow descent whose last two notes, 57 and 45, start together at 1.4 s; the long tail
    // brings it to 2.73 s.
    put("Gameover", notes({{69, 0}, {67, 0.35}, {64, 0.7}, {60, 1.05}, {57, 1.4}, {45, 1.4}}, 0.33, 1.0,
                          [](double ph, double) { return tri(ph) * 0.5f + saw(ph * 0.5) * 0.15f; }));
    put("XLife", notes({{76, 0}, {79, 0.08}, {88, 0.16}, {84, 0.24}, {86, 0.32}, {91, 0.4}}, 0.08, 0.3, chip));
}

}  // namespace art
