// The tunes: a tiny sequencer (lead, bell, bass, pad, arpeggio, drums) playing
// our own compositions, encoded to MP3 with LAME.
#include "assets.h"
#include "synth.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <lame/lame.h>
#include <map>
#include <sstream>
#include <thread>

namespace synth {

// Composes six tunes as note lists, synthesises them and writes them out as stereo MP3s. A song
// builder adds its tracks in a fixed order, then helpers turn chord, melody, bass and drum strings
// into notes timed in beats. render_song converts beats to samples, has voice synthesise one note
// at a time into a scratch buffer and mixes that into left, right and echo-send buffers. It then
// adds the echo, removes DC and sets the level, leaving two equally long buffers for write_mp3.
// make_music does this in one thread per song.
bool write_mp3(const std::string& path, const std::vector<float>& l, const std::vector<float>& r, int rate, bool gapless) {
    lame_t lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 7);
    // The Info tag tells the decoder the encoder's delay and padding, so a
    // gapless decoder gives back exactly the samples put in: needed by tunes
    // that loop.
    lame_set_bWriteVbrTag(lame, gapless ? 1 : 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<unsigned char> out;
    const int chunk = 8192;
    // LAME's stated worst case for n samples is 1.25 n + 7200 bytes, here 17440 for a chunk of
    // 8192. The flush and the tag reuse the same buffer.
    std::vector<unsigned char> buf(size_t(1.25 * chunk + 7200));
    // Both channels are read at the same index, so r must be at least as long as l. The last round
    // takes what is left: 20000 samples go in as 8192, 8192 and 3616.
    for (size_t i = 0; i < l.size(); i += chunk) {
        int n = int(std::min<size_t>(chunk, l.size() - i));
        int got = lame_encode_buffer_ieee_float(lame, &l[i], &r[i], n, buf.data(), int(buf.size()));
        if (got < 0) break;
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    // The encoder holds samples back until it can fill a frame. Without the flush the end of the
    // tune would be missing, and a loop would no longer meet its start.
    int got = lame_encode_flush(lame, buf.data(), int(buf.size()));
    if (got > 0) out.insert(out.end(), buf.begin(), buf.begin() + got);
    if (gapless) {
        // The first frame was kept free for the tag; fill it in now.
        size_t tag = lame_get_lametag_frame(lame, buf.data(), buf.size());
        // The tag holds totals such as the padding, which are known only after the flush, and it
        // must be fetched before lame_close frees the encoder. It overwrites reserved bytes, so
        // the frames behind it don't move.
        if (tag > 0 && tag <= out.size()) std::copy_n(buf.begin(), tag, out.begin());
    }
    lame_close(lame);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(out.data(), 1, out.size(), f);
    return std::fclose(f) == 0;
}

}  // namespace synth

namespace art {
using namespace synth;

// Used for synthesis and passed on to the encoder; if the two differed, pitch and tempo would
// shift.
static const int RATE = 44100;

enum class Inst { Lead, Bell, Bass, Pad, Arp, Kick, Snare, Hat, Crash };

// One note, timed from the start of the song and not from its bar or the note before it, so notes
// in a track may overlap or be added out of order.
struct Note {
    double beat, len;  // in beats
    // MIDI number as midi_of counts it: a4 is 69. The percussion voices ignore it.
    double midi;
    float vel;
};
struct Track {
    Inst inst;
    // gain is linear. pan runs from -1, left, to 1, right. delay_send is the share of the already
    // panned signal that feeds the echo.
    float gain, pan, delay_send;
    std::vector<Note> notes;
};
struct Song {
    double bpm;
    // Fixes the rendered length at bars * 4 beats, whatever the notes say. The sections a builder
    // writes must add up to it: a note past the end is cut, or in a loop lands on the opening.
    int bars;
    std::vector<Track> tracks;
    // Rendered as a loop: what rings on past the last bar (note tails,
    // echoes) is laid over the first bars, so the end runs into the start.
    bool loop = false;
    // The returned reference is good only until the next call, since push_back may move the
    // tracks. The builders therefore ignore it and reach tracks by index through find.
    Track& track(Inst i, float gain, float pan = 0, float send = 0) {
        tracks.push_back({i, gain, pan, send, {}});
        return tracks.back();
    }
};

// One voice of one note, into a mono buffer starting at the note's start.
static void voice(Inst inst, double hz, double dur, float vel, uint32_t seed, std::vector<float>& out) {
    // Release time in seconds, added after the note's length, so a voice outlasts its note: a Pad
    // rings on 0.6 s into the next chord.
    double rel = inst == Inst::Pad ? 0.6 : inst == Inst::Bell ? 0.8 : inst == Inst::Crash ? 1.5 : 0.08;
    // Kick, Snare and Hat replace the written length with their own, so Note.len has no effect on
    // them. Crash keeps it.
    if (inst == Inst::Kick) dur = 0.35, rel = 0.05;
    if (inst == Inst::Snare) dur = 0.22, rel = 0.05;
    if (inst == Inst::Hat) dur = 0.05, rel = 0.03;
    size_t n = size_t((dur + rel) * RATE);
    out.assign(n, 0);
    // Oscillator phases in cycles. They are summed step by step, not computed as hz * t, because
    // vibrato and the kick's pitch drop change the frequency during the note, and hz * t would
    // then make the phase jump.
    double p1 = 0, p2 = 0, p3 = 0;
    SVF f;
    Noise nz(seed);
    LowPass lp;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / RATE;
        // Full level until dur, then a decay that reaches exp(-1 / 0.3), about 0.036, where the
        // buffer ends, so the cut there is barely heard.
        float env = t < dur ? 1.0f : float(std::exp(-(t - dur) / (rel * 0.3)));
        float s = 0;
        switch (inst) {
        case Inst::Lead: {
            double vib = t > 0.18 ? 0.004 * std::sin(PI2 * 5.5 * t) : 0;
            // Two saws 0.6% apart beat slowly against each other, about 2.6 times a second at 440
            // Hz. Both get the same vibrato, so the beating stays even.
            p1 += hz * (1 + vib) / RATE, p2 += hz * 1.006 * (1 + vib) / RATE;
            float a = float(std::min(1.0, t / 0.008)) * float(0.65 + 0.35 * std::exp(-t * 5));
            s = f.run((saw(p1) + saw(p2)) * 0.5f, float(900 + 3200 * std::exp(-t * 5)), 0.7f, RATE, 0) * a;
            break;
        }
        case Inst::Bell:
            p1 += hz / RATE;
            // Phase modulation by a partial at 3.5 times the pitch gives the metallic strike. Its
            // depth fades faster than the tone, leaving a nearly pure ring.
            s = (sine(p1 + 0.3 * sine(p1 * 3.5) * std::exp(-t * 4)) * 0.8f + sine(p1 * 2) * 0.15f) * float(std::exp(-t * 2.2));
            break;
        case Inst::Bass:
            p1 += hz / RATE, p2 += hz * 0.5 / RATE;
            s = f.run(saw(p1) * 0.6f + square(p2) * 0.4f, float(250 + 1500 * std::exp(-t * 12)), 0.8f, RATE, 0) *
                float(0.6 + 0.4 * std::exp(-t * 6)) * float(std::min(1.0, t / 0.004));
            break;
        case Inst::Pad:
            p1 += hz * 0.997 / RATE, p2 += hz * 1.004 / RATE, p3 += hz * 2.002 / RATE;
            s = lp.run((saw(p1) + saw(p2) + 0.4f * saw(p3)) * 0.4f, 1400, RATE) * float(std::min(1.0, t / 0.35));
            break;
        case Inst::Arp:
            p1 += hz / RATE;
            s = f.run(square(p1, 0.25), float(800 + 3500 * std::exp(-t * 18)), 0.6f, RATE, 0) * float(std::exp(-t * 9));
            break;
        case Inst::Kick:
            // The pitch falls from 155 Hz towards 45 Hz and is near 50 Hz after 0.1 s. hz is not
            // used here.
            p1 += (45 + 110 * std::exp(-t * 30)) / RATE;
            s = sine(p1) * float(std::exp(-t * 9)) + nz.next() * 0.15f * float(std::exp(-t * 200));
            break;
        case Inst::Snare:
            p1 += 185.0 / RATE;
            s = f.run(nz.next(), 3500, 0.5f, RATE, 1) * 1.4f * float(std::exp(-t * 16)) + sine(p1) * 0.5f * float(std::exp(-t * 25));
            break;
        case Inst::Hat:
            s = f.run(nz.next(), 9000, 0.4f, RATE, 2) * float(std::exp(-t * 60));
            break;
        case Inst::Crash:
            s = f.run(nz.next(), 7000, 0.5f, RATE, 2) * float(std::exp(-t * 2.5)) * 0.6f;
            break;
        }
        out[i] = s * env * vel;
    }
}

// Leaves L and R with exactly n samples each. The order matters: echo needs the finished sends,
// the DC filter must see the echo too, and the level is measured last.
static void render_song(const Song& song, std::vector<float>& L, std::vector<float>& R) {
    double spb = 60.0 / song.bpm;
    size_t n = size_t(song.bars * 4 * spb * RATE);
    // A looped song wraps every index into the piece; any other cuts at its end.
    auto put = [&](std::vector<float>& buf, size_t i, float v) {
        if (i < n) buf[i] += v;
        else if (song.loop) buf[i % n] += v;
    };
    L.assign(n, 0), R.assign(n, 0);
    std::vector<float> sendL(n, 0), sendR(n, 0), v;
    uint32_t seed = 1;
    for (const auto& tr : song.tracks) {
        // Equal-power panning: the squares of the two gains add up to gain squared, and pan 0
        // gives 0.707 of it to each side. A pan outside -1 to 1 would take the root of a negative
        // number.
        float gl = tr.gain * std::sqrt(0.5f * (1 - tr.pan)), gr = tr.gain * std::sqrt(0.5f * (1 + tr.pan));
        for (const auto& nt : tr.notes) {
            // A new seed per note keeps repeated snares and hats from sounding identical, while
            // starting at 1 makes every render of a song the same.
            voice(tr.inst, note_hz(nt.midi), nt.len * spb, nt.vel, seed++, v);
            // Computed from the absolute beat each time, so truncating to a sample never adds up
            // to drift.
            size_t at = size_t(nt.beat * spb * RATE);
            for (size_t i = 0; i < v.size() && (song.loop || at + i < n); ++i) {
                put(L, at + i, v[i] * gl), put(R, at + i, v[i] * gr);
                put(sendL, at + i, v[i] * gl * tr.delay_send), put(sendR, at + i, v[i] * gr * tr.delay_send);
            }
        }
    }
    // Ping-pong echo at three eighths of a beat... a dotted eighth. A loop
    // runs it round twice, so the echoes of the last bars sound in the first.
    size_t d = size_t(0.75 * spb * RATE);
    std::vector<float> dl(n, 0), dr(n, 0);
    if (song.loop) {
        // On the first pass the slots a delay before the start, which lie at the end of the
        // buffer, are still zero. The second pass finds there what the first one left.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                // n is added before d is taken off because size_t can't go negative: i = 0 reads
                // slot n - d.
                size_t j = (i + n - d) % n;
                // Each side is fed from the other, so repeats swap sides. With the 0.6 mix below,
                // a sound returns at 0.6, then 0.27 on the other side, then about 0.12.
                dl[i] = sendL[i] + dr[j] * 0.45f, dr[i] = sendR[i] + dl[j] * 0.45f;
            }
        // The mix waits for both passes; adding inside them would put the echo into L and R twice.
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + n - d) % n;
            L[i] += dl[j] * 0.6f, R[i] += dr[j] * 0.6f;
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            // Before sample d there is nothing to repeat, and i - d would wrap round.
            float inl = sendL[i] + (i >= d ? dr[i - d] * 0.45f : 0);
            float inr = sendR[i] + (i >= d ? dl[i - d] * 0.45f : 0);
            dl[i] = inl, dr[i] = inr;
            if (i >= d) L[i] += dl[i - d] * 0.6f, R[i] += dr[i - d] * 0.6f;
        }
    }
    // DC blocker; a loop starts it from the state its end leaves.
    float pl = 0, pr = 0, ol = 0, orr = 0;
    for (int pass = song.loop ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            float xl = L[i], xr = R[i];
            // A one-pole high-pass with its corner near 7 Hz at this rate: it removes offset and
            // leaves the bass alone.
            float yl = xl - pl + 0.999f * ol, yr = xr - pr + 0.999f * orr;
            pl = xl, pr = xr, ol = yl, orr = yr;
            // Pass 0 only warms up the state. If it wrote as well, a loop would be filtered twice.
            if (pass == 1) L[i] = yl, R[i] = yr;
        }
    // Starts above zero so that a silent song doesn't divide by zero.
    float peak = 1e-6f;
    for (size_t i = 0; i < n; ++i) peak = std::max({peak, std::fabs(L[i]), std::fabs(R[i])});
    float g = 1.3f / peak;
    // The loudest sample becomes 1.3 before tanh, which rounds off the peaks and lifts the quieter
    // parts. It ends at 0.85 * 0.862, about 0.73, leaving room for overshoot from MP3 coding.
    for (size_t i = 0; i < n; ++i) L[i] = 0.85f * std::tanh(L[i] * g), R[i] = 0.85f * std::tanh(R[i] * g);
}

// ---------------------------------------------------------------- writing music
// Note names: "e5", "f#4", "bb3"; "r" rests. "name:eighths".
static double midi_of(const std::string& s) {
    // Shared by the song threads: C++ guards the initialisation of a local static, and afterwards
    // the map is only read.
    static const std::map<char, int> base = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};
    int m = base.at(s[0]);
    size_t i = 1;
    // A second 'b' is a flat and a first one the note, so "bb3" is B flat: 11 - 1 + 12 * 4 = 58.
    // Letters must be lower case; base.at throws on others.
    if (s[i] == '#') m++, i++;
    else if (s[i] == 'b' && i + 1 < s.size()) m--, i++;
    return 12 * (std::stoi(s.substr(i)) + 1) + m;
}

// Appends a melody written in eighths from beat `at`, transposed by `tr`.
static double melody(Track& t, double at, const std::string& text, int tr = 0, float vel = 0.8f, double legato = 0.9) {
    std::string bars = text;
    // Bar lines are for the reader and aren't checked. Where two string literals meet, though, the
    // '|' is what keeps the last note of one from fusing with the first of the next.
    std::replace(bars.begin(), bars.end(), '|', ' ');
    std::istringstream in(bars);
    std::string tok;
    while (in >> tok) {
        size_t c = tok.find(':');
        double len = std::stod(tok.substr(c + 1)) / 2;
        std::string name = tok.substr(0, c);
        // "e5:3" moves on 1.5 beats but sounds for 1.35 at the default legato, so repeated notes
        // are struck apart. A rest just moves on.
        if (name != "r") t.notes.push_back({at, len * legato, midi_of(name) + tr, vel});
        at += len;
    }
    return at;
}

struct Chord {
    int root;  // midi of the bass root (octave 2)
    bool minor;
};
// Only the first letter is lowered, so an accidental survives: "F#m" becomes minor with root
// "f#2", 42, and "Bb" becomes "bb2", 46.
static Chord ch(const std::string& name) {
    bool minor = name.back() == 'm';
    std::string r = minor ? name.substr(0, name.size() - 1) : name;
    std::string lower = r;
    lower[0] = char(std::tolower(lower[0]));
    return {int(midi_of(lower + "2")), minor};
}
static std::vector<Chord> chords(const std::string& text) {
    std::istringstream in(text);
    std::vector<Chord> v;
    std::string tok;
    while (in >> tok) v.push_back(ch(tok));
    return v;
}
// Semitones above the root: root, minor or major third, fifth.
static std::vector<int> tones(Chord c) { return {0, c.minor ? 3 : 4, 7}; }

// Bass line in eighths: pattern chars per eighth: R root, O octave, F fifth, '.' rest.
static void bass(Track& t, double at, const std::vector<Chord>& cs, const std::string& pat, double step = 0.5) {
    for (const auto& c : cs) {
        for (size_t i = 0; i < pat.size(); ++i) {
            int off = pat[i] == 'R' ? 0 : pat[i] == 'O' ? 12 : pat[i] == 'F' ? 7 : -1;
            if (off >= 0) t.notes.push_back({at + i * step, step * 0.8, double(c.root + off), 0.9f});
        }
        // A chord lasts one bar whatever the pattern's length, so pat.size() * step should be 4: 8
        // characters at 0.5 or 16 at 0.25.
        at += 4;
    }
}
// Places the chord two octaves above the bass root. The notes stop just short of the bar, and the
// Pad's release covers the change of chord.
static void pad(Track& t, double at, const std::vector<Chord>& cs) {
    for (const auto& c : cs) {
        for (int k : tones(c)) t.notes.push_back({at, 3.9, double(c.root + 24 + k), 0.5f});
        at += 4;
    }
}
// Arpeggio in sixteenths (or eighths) over the chord tones, up and down.
static void arp(Track& t, double at, const std::vector<Chord>& cs, double step = 0.25, int octave = 36) {
    static const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (const auto& c : cs) {
        std::vector<int> tn = tones(c);
        // Adds the octave and the third above it, giving five tones for order to climb and
        // descend. Em with octave 36 plays 76, 79, 83, 88, 91, 88, 83, 79.
        tn.push_back(12), tn.push_back(tn[1] + 12);
        for (int i = 0; i < int(4 / step); ++i)
            t.notes.push_back({at + i * step, step * 0.9, double(c.root + octave + tn[order[i % 8]]), i % 4 == 0 ? 0.7f : 0.5f});
        at += 4;
    }
}
// Drums: 16 steps a bar; k kick, s snare, h hat, H open hat, c crash.
static void drums(Song& s, double at, int bars, const std::string& pat) {
    // These point into s.tracks, so no track may be added while they are in use; adding notes is
    // fine. Kick, snare and hat tracks must exist, which add_kit sees to.
    Track* k = nullptr;
    Track* sn = nullptr;
    Track* h = nullptr;
    Track* cr = nullptr;
    for (auto& tr : s.tracks) {
        if (tr.inst == Inst::Kick) k = &tr;
        if (tr.inst == Inst::Snare) sn = &tr;
        if (tr.inst == Inst::Hat) h = &tr;
        if (tr.inst == Inst::Crash) cr = &tr;
    }
    for (int b = 0; b < bars; ++b)
        for (size_t i = 0; i < pat.size(); ++i) {
            double beat = at + b * 4 + i * 0.25;
            char c = pat[i];
            // Besides the letters above, K is a full-strength kick, x a soft snare and b kick and
            // snare together; a crash brings its own kick. Other characters are rests.
            if (c == 'k' || c == 'K') k->notes.push_back({beat, 0.25, 36, c == 'K' ? 1.0f : 0.85f});
            if (c == 's' || c == 'x') sn->notes.push_back({beat, 0.25, 38, c == 'x' ? 0.5f : 0.8f});
            if (c == 'h') h->notes.push_back({beat, 0.1, 42, 0.35f});
            if (c == 'H') h->notes.push_back({beat, 0.3, 42, 0.5f});
            if (c == 'b') k->notes.push_back({beat, 0.25, 36, 0.9f}), sn->notes.push_back({beat, 0.25, 38, 0.8f});
            if (c == 'c' && cr) cr->notes.push_back({beat, 1.0, 49, 0.7f}), k->notes.push_back({beat, 0.25, 36, 1.0f});
        }
}
// Must come before a song's other tracks: it takes indices 0 to 3, and the builders count on their
// first own track being 4.
static void add_kit(Song& s, float level) {
    s.track(Inst::Kick, 0.9f * level);
    s.track(Inst::Snare, 0.55f * level, 0.1f);
    s.track(Inst::Hat, 0.3f * level, -0.25f);
    s.track(Inst::Crash, 0.3f * level, 0.2f);
}
// index is the order of the track calls. Inserting a track in a builder shifts the later ones and
// silently sends their notes to another instrument.
static Track& find(Song& s, int index) { return s.tracks[size_t(index)]; }

// ---------------------------------------------------------------- the songs
// Title: calm and wide, A minor, 96 bpm, 16 bars; ends on E leading home.
static Song intro() {
    Song s{96, 16, {}};
    add_kit(s, 0.6f);
    s.track(Inst::Bass, 0.55f);
    s.track(Inst::Pad, 0.35f, -0.3f);
    s.track(Inst::Arp, 0.22f, 0.35f, 0.5f);
    s.track(Inst::Bell, 0.45f, 0.1f, 0.45f);
    s.track(Inst::Lead, 0.3f, -0.1f, 0.3f);
    auto cs = chords("Am F C G Am F C E");
    const std::string mel = "e5:3 d5:1 c5:2 e5:2 | a5:4 g5:2 f5:2 | e5:3 g5:1 c6:2 b5:2 | b5:4 g5:2 d5:2 |"
                            "e5:3 d5:1 c5:2 a4:2 | f5:3 e5:1 d5:2 c5:2 | e5:2 g5:2 c5:2 e5:2 | g#5:6 b5:2";
    // Two halves of 32 beats, the same chords and tune each time. The second adds lead, drums and
    // a busier bass.
    for (int half = 0; half < 2; ++half) {
        double at = half * 32;
        bass(find(s, 4), at, cs, half ? "R..RO.R." : "R.......");
        pad(find(s, 5), at, cs);
        arp(find(s, 6), at, cs, 0.5, 36);
        melody(find(s, 7), at, mel, 0, 0.7f);
        if (half) {
            melody(find(s, 8), at, mel, 0, 0.75f);
            drums(s, at, 7, "k...x...k.k.x...");
            drums(s, at + 28, 1, "k...x...k.x.xxxx");
        }
    }
    return s;
}

// Stage 1: driving, E minor, 132 bpm, 40 bars.
static Song stage1() {
    // The 40 bars are 4 of intro, 8 + 8, a break of 4, then 8 + 8.
    Song s{132, 40, {}};
    add_kit(s, 1.0f);
    s.track(Inst::Bass, 0.6f);
    s.track(Inst::Pad, 0.25f, -0.3f);
    s.track(Inst::Arp, 0.2f, 0.4f, 0.4f);
    s.track(Inst::Lead, 0.42f, 0.0f, 0.3f);
    s.track(Inst::Lead, 0.2f, -0.4f, 0.2f);  // octave double
    auto A = chords("Em C D Bm Em C Am B");
    auto B = chords("C D Em Em C D B B");
    const std::string m1 = "e5:2 g5:2 b5:3 a5:1 | g5:2 e5:2 c5:2 e5:2 | f#5:2 a5:2 d6:3 c6:1 | b5:4 f#5:4 |"
                           "e5:2 g5:2 b5:2 e6:2 | d6:2 c6:2 b5:2 g5:2 | a5:2 c6:2 e5:2 a5:2 | d#6:4 b5:4";
    const std::string m2 = "g5:1 g5:1 e5:2 g5:2 c6:2 | a5:1 a5:1 f#5:2 a5:2 d6:2 | b5:6 g5:2 | e5:4 r:4 |"
                           "c6:2 b5:2 a5:2 g5:2 | a5:2 g5:2 f#5:2 d5:2 | d#5:2 f#5:2 b5:2 a5:2 | f#5:4 d#5:4";
    const std::string groove = "k.h.s.h.k.khs.hh";
    double at = 0;
    // Intro.
    auto intro_c = chords("Em Em C D");
    bass(find(s, 4), at, intro_c, "RRORRROR");
    drums(s, at, 3, "k.h.k.h.k.h.k.hh");
    drums(s, at + 12, 1, "k.h.s.h.k.s.ssss");
    at += 16;
    // A, B, break, A with the double, B again.
    for (int sec = 0; sec < 5; ++sec) {
        bool isA = sec == 0 || sec == 3;
        // The break drops bass and melody, and drums return only for the fill in its last bar. It
        // is 16 beats long, so it moves at itself and skips the rest of the loop.
        if (sec == 2) {
            auto brk = chords("Em C D B");
            pad(find(s, 5), at, brk);
            arp(find(s, 6), at, brk);
            drums(s, at + 12, 1, "....s...s.s.ssss");
            at += 16;
            continue;
        }
        const auto& cs = isA ? A : B;
        bass(find(s, 4), at, cs, "RRORRROR");
        pad(find(s, 5), at, cs);
        arp(find(s, 6), at, cs);
        melody(find(s, 7), at, isA ? m1 : m2);
        if (sec >= 3) melody(find(s, 8), at, isA ? m1 : m2, -12, 0.7f);
        // One crash bar, six of groove and one of fill make 8 bars, matching the eight chords and
        // the 64 eighths of melody.
        drums(s, at, 1, "c.h.s.h.k.khs.hh");
        drums(s, at + 4, 6, groove);
        drums(s, at + 28, 1, "k.h.s.h.k.s.sxss");
        at += 32;
    }
    return s;
}

// Stage 2: icy and airy, B minor, 118 bpm, 36 bars, half-time beat.
static Song stage2() {
    Song s{118, 36, {}};
    add_kit(s, 0.85f);
    s.track(Inst::Bass, 0.55f);
    s.track(Inst::Pad, 0.35f, -0.35f);
    s.track(Inst::Arp, 0.24f, 0.4f, 0.6f);
    s.track(Inst::Bell, 0.5f, 0.15f, 0.5f);
    s.track(Inst::Lead, 0.3f, -0.15f, 0.35f);
    auto A = chords("Bm G D A Bm G Em F#");
    auto Br = chords("Em G D A Em G F# F#");
    const std::string m1 = "f#5:3 e5:1 d5:2 b4:2 | d5:2 e5:2 g5:4 | f#5:3 a5:1 f#5:2 d5:2 | e5:6 c#5:2 |"
                           "b5:3 a5:1 f#5:2 d5:2 | g5:2 f#5:2 e5:2 d5:2 | e5:2 g5:2 b5:2 e5:2 | f#5:4 a#4:2 c#5:2";
    const std::string m2 = "g5:4 b5:4 | d6:4 b5:4 | a5:3 f#5:1 d5:4 | e5:4 c#5:4 |"
                           "g5:2 f#5:2 e5:2 b4:2 | d5:2 e5:2 g5:2 b5:2 | a#5:4 f#5:4 | c#6:4 a#5:4";
    double at = 0;
    auto in = chords("Bm G D A");
    pad(find(s, 5), at, in);
    arp(find(s, 6), at, in, 0.5);
    at += 16;
    // The layers build up: section 0 has no drums, a sparse bass and a slower arpeggio. Section 2
    // changes chords and tune and rests the lead.
    for (int sec = 0; sec < 4; ++sec) {
        const auto& cs = sec == 2 ? Br : A;
        bass(find(s, 4), at, cs, sec == 0 ? "R...R..." : "R..R..OR");
        pad(find(s, 5), at, cs);
        arp(find(s, 6), at, cs, sec == 0 ? 0.5 : 0.25);
        melody(find(s, 7), at, sec == 2 ? m2 : m1, 0, 0.7f);
        if (sec >= 1) {
            if (sec != 2) melody(find(s, 8), at, m1, 0, 0.6f);
            drums(s, at, 1, "c.......s.......");
            drums(s, at + 4, 6, "k..h..h.s..h.khh");
            drums(s, at + 28, 1, "k..h..h.s.s.sxss");
        }
        at += 32;
    }
    return s;
}

// Stage 3, the lava fields: heavy and hot, D minor with a flat sixth and a
// raised third at each turn, 140 bpm, 44 bars. Rendered as a loop: the last
// bars stand on A and run back into the opening pulse.
static Song stage3() {
    Song s{140, 44, {}};
    // With the loop on, the sections must fill the 44 bars exactly (4 + 8 + 8 + 4 + 8 + 8 + 4), or
    // the seam would fall into silence or onto overlapping notes.
    s.loop = true;
    add_kit(s, 1.05f);
    s.track(Inst::Bass, 0.7f);
    s.track(Inst::Pad, 0.22f, -0.3f);
    s.track(Inst::Arp, 0.18f, 0.45f, 0.35f);
    s.track(Inst::Lead, 0.42f, 0.05f, 0.3f);
    s.track(Inst::Lead, 0.2f, -0.45f, 0.2f);  // octave double
    auto A = chords("Dm Bb C Am Dm Bb Eb A");
    auto B = chords("Gm Bb Dm C Gm Bb Eb A");
    const std::string m1 = "d5:2 f5:2 a5:3 g5:1 | f5:2 d5:2 bb4:2 d5:2 | e5:2 g5:2 c6:3 bb5:1 | a5:4 e5:4 |"
                           "d6:2 c6:2 a5:2 f5:2 | g5:2 f5:2 d5:2 f5:2 | eb5:2 g5:2 bb5:2 g5:2 | c#6:4 a5:4";
    const std::string m2 = "bb5:1 bb5:1 g5:2 d5:2 g5:2 | f5:1 f5:1 d5:2 bb4:2 d5:2 | a5:6 f5:2 | g5:4 e5:4 |"
                           "d6:2 bb5:2 g5:2 bb5:2 | c6:2 bb5:2 f5:2 d5:2 | eb5:2 g5:2 bb5:2 eb6:2 | e5:4 c#5:4";
    const std::string groove = "k.hks.hkk.hks.hh";
    double at = 0;
    // Intro: the bass pulse alone over a kick, a fill into the first section.
    auto pulse = chords("Dm Dm Bb A");
    bass(find(s, 4), at, pulse, "RRRRRRRRRRRRRRRR", 0.25);
    drums(s, at, 3, "k...k...k...k.k.");
    drums(s, at + 12, 1, "k...s...s.s.ssss");
    at += 16;
    // A, B, a break, A with the double, B again.
    for (int sec = 0; sec < 5; ++sec) {
        if (sec == 2) {
            auto brk = chords("Dm Eb Dm A");
            pad(find(s, 5), at, brk);
            bass(find(s, 4), at, brk, "R.......");
            // 24 instead of the default 36 puts the arpeggio an octave lower for the break.
            arp(find(s, 6), at, brk, 0.25, 24);
            drums(s, at + 12, 1, "k.k.s.s.ssssxsss");
            at += 16;
            continue;
        }
        bool isA = sec == 0 || sec == 3;
        const auto& cs = isA ? A : B;
        bass(find(s, 4), at, cs, "RRORRFOR");
        pad(find(s, 5), at, cs);
        arp(find(s, 6), at, cs);
        melody(find(s, 7), at, isA ? m1 : m2);
        if (sec >= 3) melody(find(s, 8), at, isA ? m1 : m2, -12, 0.7f);
        drums(s, at, 1, "c.hks.hkk.hks.hh");
        drums(s, at + 4, 6, groove);
        drums(s, at + 28, 1, "k.hks.hks.s.sxss");
        at += 32;
    }
    // Outro: back down to the pulse, standing on A, into the top again.
    auto out = chords("Dm Bb Eb A");
    bass(find(s, 4), at, out, "RRRRRRRRRRRRRRRR", 0.25);
    pad(find(s, 5), at, out);
    drums(s, at, 3, "k...k.h.k...k.h.");
    drums(s, at + 12, 1, "k...s...s.s.ssss");
    return s;
}

// Stage 4, the derelict station: tense and grand, F# minor, 126 bpm, 40
// bars, bells over a steady beat. Rendered as a loop: it ends on C# major,
// the turn back to its F# minor start.
static Song stage4() {
    Song s{126, 40, {}};
    s.loop = true;
    add_kit(s, 0.95f);
    s.track(Inst::Bass, 0.6f);
    s.track(Inst::Pad, 0.32f, -0.35f);
    s.track(Inst::Arp, 0.22f, 0.4f, 0.5f);
    s.track(Inst::Bell, 0.42f, 0.2f, 0.45f);
    s.track(Inst::Lead, 0.4f, -0.05f, 0.3f);
    auto A = chords("F#m D E C#m F#m D Bm C#");
    auto B = chords("Bm D A E Bm D E C#");
    // The f5 over C# is the chord's major third: root 37 + 4 is 41, the same note three octaves
    // down.
    const std::string m1 = "c#5:2 f#5:2 a5:2 c#6:2 | b5:3 a5:1 f#5:2 d5:2 | e5:2 g#5:2 b5:3 a5:1 | g#5:4 e5:4 |"
                           "f#5:2 a5:2 c#6:2 f#6:2 | e6:2 d6:2 a5:2 f#5:2 | d6:2 c#6:2 b5:2 f#5:2 | f5:4 g#5:4";
    const std::string m2 = "d5:1 d5:1 f#5:2 b5:2 d6:2 | c#6:2 a5:2 f#5:4 | e5:1 e5:1 a5:2 c#6:2 e6:2 | d6:2 b5:2 g#5:4 |"
                           "f#5:2 b5:2 d6:3 c#6:1 | b5:2 a5:2 f#5:2 a5:2 | g#5:2 b5:2 e6:2 d6:2 | c#6:4 g#5:2 f5:2";
    double at = 0;
    // Intro: pad and arpeggio, the kick coming in.
    auto in = chords("F#m D E C#");
    pad(find(s, 5), at, in);
    arp(find(s, 6), at, in, 0.5);
    drums(s, at + 8, 1, "k.......k.......");
    drums(s, at + 12, 1, "k.......k.k.xxxx");
    at += 16;
    // A, B, A with bells, a break, B with bells.
    for (int sec = 0; sec < 4; ++sec) {
        bool isA = sec == 0 || sec == 2;
        const auto& cs = isA ? A : B;
        bass(find(s, 4), at, cs, sec == 0 ? "R..R..R." : "R.RR.ROR");
        pad(find(s, 5), at, cs);
        arp(find(s, 6), at, cs, 0.25);
        melody(find(s, 8), at, isA ? m1 : m2, 0, 0.75f);
        if (sec >= 2) melody(find(s, 7), at, isA ? m1 : m2, 0, 0.6f);
        drums(s, at, 1, "c...s..hk.h.s.hh");
        drums(s, at + 4, 6, "k..hs..hk.khs.hh");
        drums(s, at + 28, 1, "k..hs..hk.s.sxss");
        at += 32;
        // The break comes after the third section has moved at on, so 4 + 24 + 4 + 8 bars make the
        // 40.
        if (sec == 2) {
            auto brk = chords("Bm C# Bm C#");
            pad(find(s, 5), at, brk);
            melody(find(s, 7), at, "f#5:8 | f5:8 | d5:8 | g#5:8", 0, 0.6f);
            drums(s, at + 12, 1, "k.k.s.s.ssssssss");
            at += 16;
        }
    }
    return s;
}

// Boss: urgent, C minor with a flat second, 150 bpm, 32 bars.
static Song boss() {
    Song s{150, 32, {}};
    add_kit(s, 1.1f);
    s.track(Inst::Bass, 0.65f);
    s.track(Inst::Pad, 0.25f, -0.3f);
    s.track(Inst::Arp, 0.22f, 0.45f, 0.3f);
    s.track(Inst::Lead, 0.45f, 0.05f, 0.25f);
    s.track(Inst::Lead, 0.22f, -0.4f, 0.2f);
    auto A = chords("Cm Cm Ab Bb Cm Cm Db Bb");
    const std::string m1 = "c5:1 c5:1 eb5:1 c5:1 g5:2 f5:2 | eb5:2 d5:2 c5:2 g4:2 | ab4:2 c5:2 eb5:2 ab5:2 | g5:3 f5:1 d5:4 |"
                           "c6:2 bb5:1 g5:1 c6:2 d6:2 | eb6:2 d6:2 c6:2 g5:2 | f5:2 ab5:2 db6:2 c6:2 | bb5:4 d5:4";
    const std::string m2 = "g5:1 r:1 g5:1 ab5:1 g5:2 eb5:2 | c5:2 eb5:2 g5:4 | ab5:1 r:1 ab5:1 bb5:1 ab5:2 eb5:2 | f5:4 d5:4 |"
                           "g5:1 r:1 g5:1 ab5:1 g5:2 c6:2 | bb5:2 ab5:2 g5:4 | db6:2 c6:2 ab5:2 f5:2 | d5:4 f5:4";
    double at = 0;
    auto intro_c = chords("Cm Cm Ab Bb");
    bass(find(s, 4), at, intro_c, "RRRRRRRRRRRRRRRR", 0.25);
    drums(s, at, 3, "k.h.k.h.k.h.k.h.");
    drums(s, at + 12, 1, "k.s.k.s.ssssssss");
    at += 16;
    // The sections share one chord chart and differ in tune: m1, m2, then m1 again with a second
    // lead an octave below.
    for (int sec = 0; sec < 3; ++sec) {
        bass(find(s, 4), at, A, "RRORRRFRRRORRRFO", 0.25);
        pad(find(s, 5), at, A);
        arp(find(s, 6), at, A, 0.25, 24);
        melody(find(s, 7), at, sec == 1 ? m2 : m1);
        if (sec == 2) melody(find(s, 8), at, m1, -12, 0.7f);
        drums(s, at, 1, "c.hhs.hhk.hhs.hh");
        drums(s, at + 4, 6, "k.hhs.hkk.hhs.hh");
        drums(s, at + 28, 1, "k.s.k.s.ssssssss");
        at += 32;
    }
    // A short break that leads back to the top.
    auto brk = chords("Cm Db Cm Bb");
    pad(find(s, 5), at, brk);
    bass(find(s, 4), at, brk, "R.......R.......", 0.25);
    drums(s, at, 3, "k...............");
    drums(s, at + 12, 1, "k.k.k.k.ssssssss");
    return s;
}

// The Music folder under dir must already exist, since fopen creates files but not folders.
void make_music(const std::string& dir) {
    struct Item {
        const char* name;
        Song (*make)();
    };
    const Item items[] = {{"Intro", intro}, {"Stage1", stage1}, {"Stage2", stage2},
                          {"Stage3", stage3}, {"Stage4", stage4}, {"Boss", boss}};
    // The threads hold dir by reference, which works because they are joined before this function
    // returns. Each gets its own copy of the item and its own buffers.
    std::vector<std::thread> work;
    for (const auto& it : items)
        work.emplace_back([&dir, it] {
            std::vector<float> l, r;
            Song song = it.make();
            render_song(song, l, r);
            write_mp3(dir + "/Music/" + it.name + ".mp3", l, r, RATE, song.loop);
        });
    for (auto& t : work) t.join();
}

}  // namespace art
