// WAV parsing, MP3 decoding through libmpg123 and rate conversion through
// the Speex resampler. Sounds are loaded whole, so everything works on
// memory buffers.
#include "platform/sound_decode.h"

#include <mpg123.h>
#include <speex/speex_resampler.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>

namespace rtl {

namespace {

constexpr int kResampleQuality = SPEEX_RESAMPLER_QUALITY_DEFAULT;

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool is_mp3_frame_header(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int version = (p[1] >> 3) & 3, layer = (p[1] >> 1) & 3;
    int bitrate = p[2] >> 4, rate = (p[2] >> 2) & 3;
    return version != 1 && layer == 1 && bitrate != 15 && rate != 3;
}

}  // namespace

bool sound_fits(int rate, uint64_t frames) {
    return rate >= kMinSoundRate && rate <= kMaxSoundRate && frames <= uint64_t(kMaxSoundSeconds) * uint64_t(rate);
}

SoundFormat sound_format_of(const std::vector<uint8_t>& b) {
    if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
        std::memcmp(b.data() + 8, "WAVE", 4) == 0)
        return SoundFormat::Wav;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) return SoundFormat::Mp3;
    if (b.size() >= 4 && is_mp3_frame_header(b.data())) return SoundFormat::Mp3;
    return SoundFormat::None;
}

bool decode_wav(const std::vector<uint8_t>& b, DecodedSound& out) {
    if (b.size() < 12) return false;
    const size_t n = b.size();
    int tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool have_fmt = false;
    const uint8_t* data = nullptr;
    size_t data_size = 0;
    for (size_t pos = 12; pos + 8 <= n;) {
        const uint8_t* chunk = b.data() + pos;
        uint64_t size = le32(chunk + 4);
        if (pos + 8 + size > n) return false;  // cut short
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            tag = le16(body);
            channels = le16(body + 2);
            rate = le32(body + 4);
            bits = le16(body + 14);
            // Extensible header: the real format is the sub-format's first word.
            if (tag == 0xFFFE && size >= 26) tag = le16(body + 24);
            have_fmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
            data = body;
            data_size = size_t(size);
        }
        pos += 8 + size + (size & 1);
    }
    if (!have_fmt || !data) return false;
    if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return false;
    const size_t frame_bytes = size_t(channels) * size_t(bits / 8);
    const size_t frames = data_size / frame_bytes;
    if (rate > uint32_t(kMaxSoundRate) || !sound_fits(int(rate), frames)) return false;
    out.rate = int(rate);
    out.channels = channels;
    out.samples.resize(frames * size_t(channels));
    if (bits == 8) {
        for (size_t i = 0; i < out.samples.size(); ++i)
            out.samples[i] = int16_t((int(data[i]) - 128) * 256);
    } else {
        for (size_t i = 0; i < out.samples.size(); ++i)
            out.samples[i] = int16_t(le16(data + 2 * i));
    }
    return true;
}

namespace {

struct MemoryReader {
    const std::vector<uint8_t>* bytes;
    size_t pos = 0;
};

mpg123_ssize_t mem_read(void* handle, void* buf, size_t count) {
    auto* r = static_cast<MemoryReader*>(handle);
    size_t left = r->bytes->size() - r->pos;
    size_t k = std::min(count, left);
    std::memcpy(buf, r->bytes->data() + r->pos, k);
    r->pos += k;
    return mpg123_ssize_t(k);
}

off_t mem_seek(void* handle, off_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(handle);
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off_t(r->pos) : off_t(r->bytes->size());
    off_t to = base + offset;
    if (to < 0 || to > off_t(r->bytes->size())) return -1;
    r->pos = size_t(to);
    return to;
}

void mpg123_init_once() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

bool decode_mp3(const std::vector<uint8_t>& bytes, DecodedSound& out) {
    mpg123_init_once();
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return false;
    // Deleted also when running out of memory below (deleting closes it too).
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> owner(mh, mpg123_delete);
    // Quiet: a damaged file must not print anything.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t nrates = 0;
    mpg123_rates(&rates, &nrates);
    for (size_t i = 0; i < nrates; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    MemoryReader reader{&bytes};
    bool ok = mpg123_replace_reader_handle(mh, mem_read, mem_seek, nullptr) == MPG123_OK &&
              mpg123_open_handle(mh, &reader) == MPG123_OK;
    out = DecodedSound{};
    bool too_long = false;
    if (ok) {
        std::vector<unsigned char> buf(1 << 16);
        for (;;) {
            size_t done = 0;
            int r = mpg123_read(mh, buf.data(), buf.size(), &done);
            if (r == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0, enc = 0;
                mpg123_getformat(mh, &rate, &channels, &enc);
                // A stream that changes its format midway keeps the first part.
                if (out.channels && (rate != out.rate || channels != out.channels)) break;
                out.rate = int(rate);
                out.channels = channels;
                continue;
            }
            if (done && out.channels) {
                size_t k = done / sizeof(int16_t);
                size_t old = out.samples.size();
                if (!sound_fits(out.rate, (old + k) / size_t(out.channels))) {
                    too_long = true;
                    break;
                }
                out.samples.resize(old + k);
                std::memcpy(out.samples.data() + old, buf.data(), k * sizeof(int16_t));
            }
            if (r != MPG123_OK) break;  // MPG123_DONE, or an error after the good part
        }
        mpg123_close(mh);
    }
    owner.reset();
    // Keep whole frames only.
    if (out.channels) out.samples.resize(out.samples.size() / size_t(out.channels) * size_t(out.channels));
    return ok && !too_long && out.channels && sound_fits(out.rate, uint64_t(out.frames())) && !out.samples.empty();
}

bool decode_sound(const std::vector<uint8_t>& bytes, DecodedSound& out) {
    switch (sound_format_of(bytes)) {
        case SoundFormat::Wav: return decode_wav(bytes, out);
        case SoundFormat::Mp3: return decode_mp3(bytes, out);
        case SoundFormat::None: break;
    }
    return false;
}

namespace {

// One stretch of the conversion: input frames [from, to) into output frames
// starting at to_frame. The stretch is fed with the input around it, so its
// output matches a single pass over the whole sound.
void resample_stretch(const DecodedSound& in, int out_rate, uint64_t from, uint64_t to,
                      uint64_t step_in, uint64_t step_out, uint64_t want, std::vector<int16_t>& out) {
    const uint64_t ch = uint64_t(in.channels), n = uint64_t(in.frames());
    int err = 0;
    SpeexResamplerState* st = speex_resampler_init(spx_uint32_t(ch), spx_uint32_t(in.rate),
                                                   spx_uint32_t(out_rate), kResampleQuality, &err);
    if (!st) return;
    // Destroyed also when an allocation below fails.
    std::unique_ptr<SpeexResamplerState, void (*)(SpeexResamplerState*)> owner(st, speex_resampler_destroy);
    speex_resampler_skip_zeros(st);
    const uint64_t latency = uint64_t(speex_resampler_get_input_latency(st));
    // History before the stretch, a whole number of steps so the phase agrees.
    const uint64_t history = std::min(from, (latency + step_in - 1) / step_in * step_in);
    const uint64_t feed_from = from - history;
    const uint64_t feed_to = std::min(n, to + latency + step_in);
    const uint64_t skip = history / step_in * step_out;
    const uint64_t out_from = from / step_in * step_out;
    const uint64_t out_to = to == n ? want : to / step_in * step_out;

    std::vector<int16_t> tmp(size_t((skip + (out_to - out_from) + 64) * ch));
    uint64_t made = 0;
    auto run = [&](const int16_t* src, uint64_t frames) {
        while (frames > 0 && made < tmp.size() / ch) {
            spx_uint32_t in_len = spx_uint32_t(std::min<uint64_t>(frames, 1 << 20));
            spx_uint32_t out_len = spx_uint32_t(std::min<uint64_t>(tmp.size() / ch - made, 1u << 30));
            speex_resampler_process_interleaved_int(st, src, &in_len, tmp.data() + made * ch, &out_len);
            made += out_len;
            src += uint64_t(in_len) * ch;
            frames -= in_len;
            if (in_len == 0 && out_len == 0) break;
        }
    };
    run(in.samples.data() + feed_from * ch, feed_to - feed_from);
    std::vector<int16_t> silence(size_t((latency + 1) * ch), 0);
    run(silence.data(), latency + 1);  // flush the filter's tail at the end of the sound
    owner.reset();
    for (uint64_t f = out_from; f < out_to && skip + (f - out_from) < made; ++f)
        for (uint64_t c = 0; c < ch; ++c) out[size_t(f * ch + c)] = tmp[size_t((skip + f - out_from) * ch + c)];
}

}  // namespace

std::vector<int16_t> resample(const DecodedSound& in, int out_rate, int threads) {
    if (in.channels == 0 || in.rate == out_rate || out_rate <= 0 || in.rate <= 0) return in.samples;
    const uint64_t n = uint64_t(in.frames());
    // The output is frames x out_rate / in_rate: both rates and the length
    // bounded keep it to what a real sound needs.
    if (!sound_fits(in.rate, n) || out_rate < kMinSoundRate || out_rate > kMaxSoundRate)
        throw std::length_error("sound beyond the bounds of the resampler");
    const uint64_t g = std::gcd(uint64_t(in.rate), uint64_t(out_rate));
    const uint64_t step_in = uint64_t(in.rate) / g, step_out = uint64_t(out_rate) / g;
    const uint64_t want = (n * step_out + step_in / 2) / step_in;
    std::vector<int16_t> out(size_t(want * uint64_t(in.channels)), 0);
    // A long tune is converted in stretches on several threads: it is loaded
    // while the loading screen shows, and one pass would hold it up visibly.
    if (threads <= 0) threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const uint64_t min_stretch = uint64_t(in.rate);  // not worth a thread below a second
    uint64_t parts = std::clamp<uint64_t>(n / min_stretch, 1, uint64_t(threads));
    uint64_t block = ((n + parts - 1) / parts + step_in - 1) / step_in * step_in;
    if (block == 0) block = step_in;
    // Nothing may leave a worker by an exception (it would end the program):
    // the first one is kept and passed on here once every worker is done.
    std::mutex failed_mu;
    std::exception_ptr failed;
    auto stretch = [&](uint64_t from) {
        try {
            resample_stretch(in, out_rate, from, std::min(n, from + block), step_in, step_out, want, out);
        } catch (...) {
            std::lock_guard lock(failed_mu);
            if (!failed) failed = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (uint64_t from = block; from < n; from += block) {
        try {
            workers.emplace_back(stretch, from);
        } catch (...) {
            stretch(from);  // no thread to be had: this one does the stretch
        }
    }
    stretch(0);
    for (auto& w : workers) w.join();
    if (failed) std::rethrow_exception(failed);
    return out;
}

// ---------------------------------------------------------------- streams

struct Mp3Stream {
    std::vector<uint8_t> bytes;
    MemoryReader reader{&bytes};
    mpg123_handle* mh = nullptr;
    int rate = 0, channels = 0, out_rate = 0;
    long frames = 0, out_frames = 0;
    // Decoding: frames handed to the resampler so far, and what is waiting.
    long fed = 0;
    std::vector<int16_t> in;  // interleaved, not yet resampled
    size_t in_at = 0;         // frames of `in` used
    bool flushed = false;
    SpeexResamplerState* st = nullptr;
    long made = 0;  // frames given out
    ~Mp3Stream() {
        if (st) speex_resampler_destroy(st);
        if (mh) {
            mpg123_close(mh);
            mpg123_delete(mh);
        }
    }
};

void Mp3StreamDeleter::operator()(Mp3Stream* s) const { delete s; }

namespace {

bool open_decoder(Mp3Stream& s) {
    if (s.mh) {
        mpg123_close(s.mh);
        mpg123_delete(s.mh);
        s.mh = nullptr;
    }
    int err = 0;
    s.mh = mpg123_new(nullptr, &err);
    if (!s.mh) return false;
    mpg123_param(s.mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(s.mh);
    const long* rates = nullptr;
    size_t nrates = 0;
    mpg123_rates(&rates, &nrates);
    for (size_t i = 0; i < nrates; ++i)
        mpg123_format(s.mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    s.reader = MemoryReader{&s.bytes};
    return mpg123_replace_reader_handle(s.mh, mem_read, mem_seek, nullptr) == MPG123_OK &&
           mpg123_open_handle(s.mh, &s.reader) == MPG123_OK;
}

// The next decoded block into s.in; false at the end of the audio (as
// decode_mp3 ends it: the end, an error, or a change of format).
bool decode_block(Mp3Stream& s) {
    s.in.clear();
    s.in_at = 0;
    if (!s.mh) return false;
    unsigned char buf[1 << 15];
    for (;;) {
        size_t done = 0;
        int r = mpg123_read(s.mh, buf, sizeof buf, &done);
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, enc = 0;
            mpg123_getformat(s.mh, &rate, &channels, &enc);
            if (s.channels && (rate != s.rate || channels != s.channels)) return false;
            s.rate = int(rate);
            s.channels = channels;
            continue;
        }
        if (done && s.channels) {
            size_t k = done / sizeof(int16_t) / size_t(s.channels) * size_t(s.channels);
            s.in.assign(reinterpret_cast<int16_t*>(buf), reinterpret_cast<int16_t*>(buf) + k);
        }
        if (!s.in.empty()) return true;
        if (r != MPG123_OK) return false;
    }
}

void start_pass(Mp3Stream& s) {
    s.fed = 0;
    s.made = 0;
    s.in.clear();
    s.in_at = 0;
    s.flushed = false;
    if (s.st) speex_resampler_destroy(s.st);
    s.st = nullptr;
    if (s.rate != s.out_rate) {
        int err = 0;
        s.st = speex_resampler_init(spx_uint32_t(s.channels), spx_uint32_t(s.rate), spx_uint32_t(s.out_rate),
                                    kResampleQuality, &err);
        if (s.st) speex_resampler_skip_zeros(s.st);
    }
}

// Frames of the file still to come into s.in: decoded, cut at the file's
// length; past the end of the audio, silence up to it.
bool next_input(Mp3Stream& s) {
    if (s.fed >= s.frames) return false;
    if (!decode_block(s)) {
        s.in.assign(size_t(std::min<long>(s.frames - s.fed, 4096)) * size_t(s.channels), 0);
    }
    long n = long(s.in.size() / size_t(s.channels));
    if (s.fed + n > s.frames) {
        n = s.frames - s.fed;
        s.in.resize(size_t(n) * size_t(s.channels));
    }
    s.fed += n;
    return n > 0;
}

}  // namespace

Mp3StreamPtr mp3_stream_open(std::vector<uint8_t> bytes, int out_rate) {
    mpg123_init_once();
    Mp3StreamPtr s(new Mp3Stream);
    s->bytes = std::move(bytes);
    if (!open_decoder(*s)) return nullptr;
    // The length from the frame headers (and the encoder's info frame).
    if (mpg123_scan(s->mh) != MPG123_OK) return nullptr;
    const off_t length = mpg123_length(s->mh);
    long rate = 0;
    int channels = 0, enc = 0;
    if (mpg123_getformat(s->mh, &rate, &channels, &enc) != MPG123_OK || length <= 0 || rate <= 0) return nullptr;
    s->rate = int(rate);
    s->channels = channels;
    s->frames = long(length);
    // Some audio must decode, as for a whole file.
    if (!open_decoder(*s) || !decode_block(*s)) return nullptr;
    s->out_rate = out_rate > 0 ? out_rate : s->rate;
    s->out_frames = s->rate == s->out_rate
                        ? s->frames
                        : long((uint64_t(s->frames) * uint64_t(s->out_rate) + uint64_t(s->rate) / 2) /
                               uint64_t(s->rate));
    mp3_stream_rewind(*s);
    return s;
}

int mp3_stream_rate(const Mp3Stream& s) { return s.rate; }
int mp3_stream_channels(const Mp3Stream& s) { return s.channels; }
long mp3_stream_frames(const Mp3Stream& s) { return s.frames; }
long mp3_stream_out_frames(const Mp3Stream& s) { return s.out_frames; }

void mp3_stream_rewind(Mp3Stream& s) {
    const int rate = s.rate, channels = s.channels;
    open_decoder(s);
    s.rate = rate;
    s.channels = channels;
    start_pass(s);
}

long mp3_stream_read(Mp3Stream& s, int16_t* out, long frames) {
    const size_t ch = size_t(s.channels);
    long given = 0;
    while (given < frames && s.made < s.out_frames) {
        const long room = std::min(frames - given, s.out_frames - s.made);
        if (s.in_at * ch >= s.in.size()) {
            if (!next_input(s)) {
                if (!s.st || s.flushed) {
                    // Nothing more comes: silence to the length.
                    std::fill(out + size_t(given) * ch, out + size_t(given + room) * ch, int16_t(0));
                    given += room;
                    s.made += room;
                    break;
                }
                // The filter's tail: as much silence as it holds back.
                s.in.assign(size_t(speex_resampler_get_input_latency(s.st) + 1) * ch, 0);
                s.in_at = 0;
                s.flushed = true;
            }
        }
        const long avail = long(s.in.size() / ch - s.in_at);
        if (!s.st) {
            const long k = std::min(room, avail);
            std::copy_n(s.in.data() + s.in_at * ch, size_t(k) * ch, out + size_t(given) * ch);
            s.in_at += size_t(k);
            given += k;
            s.made += k;
            continue;
        }
        spx_uint32_t in_len = spx_uint32_t(avail), out_len = spx_uint32_t(room);
        speex_resampler_process_interleaved_int(s.st, s.in.data() + s.in_at * ch, &in_len,
                                                out + size_t(given) * ch, &out_len);
        s.in_at += in_len;
        given += long(out_len);
        s.made += long(out_len);
        if (in_len == 0 && out_len == 0) {
            // The filter will give nothing more: silence to the length.
            s.in.clear();
            s.in_at = 0;
            if (s.flushed) {
                std::fill(out + size_t(given) * ch, out + size_t(given + room) * ch, int16_t(0));
                given += room;
                s.made += room;
                break;
            }
        }
    }
    return given;
}

}  // namespace rtl
