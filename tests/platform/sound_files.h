// Sound files made on the fly for tests and benchmarks: PCM WAV written by
// hand, MP3 encoded with LAME (loaded at run time, so nothing else links it).
#pragma once

#include <lame/lame.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace sound_files {

// A tone, interleaved 16-bit, so decoded data is not all zeros.
inline std::vector<int16_t> tone(int rate, int channels, long frames, double hz = 440) {
    std::vector<int16_t> s(size_t(frames) * size_t(channels));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[size_t(i) * size_t(channels) + size_t(c)] =
                int16_t(8000 * std::sin(2 * M_PI * hz * (c + 1) * double(i) / rate));
    return s;
}

inline void put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
}
inline void put16(std::string& b, uint16_t v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
}

// A PCM WAV of `frames` frames; 8-bit data is the high byte of the tone.
// declared_data, when not negative, is written as the data chunk's size
// instead of the real one.
inline std::string wav_bytes(int rate, int channels, int bits, long frames, long declared_data = -1,
                             uint16_t format_tag = 1) {
    std::vector<int16_t> s = tone(rate, channels, frames);
    std::string data;
    for (int16_t v : s) {
        if (bits == 8) data += char(uint8_t((v >> 8) + 128));
        else put16(data, uint16_t(v));
    }
    std::string b = "RIFF";
    put32(b, uint32_t(36 + data.size()));
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, format_tag);
    put16(b, uint16_t(channels));
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate * channels * bits / 8));
    put16(b, uint16_t(channels * bits / 8));
    put16(b, uint16_t(bits));
    b += "data";
    put32(b, uint32_t(declared_data >= 0 ? declared_data : long(data.size())));
    return b + data;
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// MP3 of a tone (CBR with the encoder's info frame, so decoders can drop the
// encoder's padding). Empty when LAME cannot be loaded.
inline std::string mp3_bytes(int rate, int channels, long frames, int kbps = 128) {
    void* lib = dlopen("libmp3lame.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return {};
#define LAME_FN(name) auto name##_f = reinterpret_cast<decltype(&name)>(dlsym(lib, #name))
    LAME_FN(lame_init);
    LAME_FN(lame_set_num_channels);
    LAME_FN(lame_set_in_samplerate);
    LAME_FN(lame_set_brate);
    LAME_FN(lame_set_quality);
    LAME_FN(lame_set_mode);
    LAME_FN(lame_init_params);
    LAME_FN(lame_encode_buffer_interleaved);
    LAME_FN(lame_encode_buffer);
    LAME_FN(lame_encode_flush);
    LAME_FN(lame_get_lametag_frame);
    LAME_FN(lame_close);
#undef LAME_FN
    std::string out;
    lame_global_flags* g = lame_init_f();
    lame_set_num_channels_f(g, channels);
    lame_set_in_samplerate_f(g, rate);
    lame_set_brate_f(g, kbps);
    lame_set_mode_f(g, channels == 2 ? JOINT_STEREO : MONO);
    lame_set_quality_f(g, 7);
    if (lame_init_params_f(g) >= 0) {
        std::vector<int16_t> pcm = tone(rate, channels, frames);
        const int chunk = 8192;
        std::vector<unsigned char> buf(size_t(1.25 * chunk + 7200));
        for (long i = 0; i < frames; i += chunk) {
            int n = int(std::min<long>(chunk, frames - i));
            short* p = pcm.data() + size_t(i) * size_t(channels);
            int k = channels == 2 ? lame_encode_buffer_interleaved_f(g, p, n, buf.data(), int(buf.size()))
                                  : lame_encode_buffer_f(g, p, p, n, buf.data(), int(buf.size()));
            if (k > 0) out.append(reinterpret_cast<char*>(buf.data()), size_t(k));
        }
        int k = lame_encode_flush_f(g, buf.data(), int(buf.size()));
        if (k > 0) out.append(reinterpret_cast<char*>(buf.data()), size_t(k));
        // The info frame at the start is written last, once the totals are known.
        size_t t = lame_get_lametag_frame_f(g, buf.data(), buf.size());
        if (t > 0 && t <= out.size()) out.replace(0, t, reinterpret_cast<char*>(buf.data()), t);
    }
    lame_close_f(g);
    dlclose(lib);
    return out;
}

}  // namespace sound_files
