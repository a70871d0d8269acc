// Sound: WAV files decoded whole into one OpenAL buffer and one source per
// handle; MP3 files (the tunes) streamed: decoded and converted in blocks
// while they play, by a thread of their own that keeps a few buffers queued
// on the handle's source. Each handle also keeps a model of its voice on the layer's clock,
// which answers sound_is_playing; so the game behaves the same with a sound
// card, with OpenAL's silent backends, with no audio device at all and on the
// virtual clock.
#include "platform/internal.h"
#include "platform/sound_decode.h"
#include "platform/testing.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace rtl {

namespace {

enum class VoiceState { Stopped, Playing, Paused };

struct Voice {
    ALuint buffer = 0, source = 0;  // 0 when there is no audio device
    int source_rate = 0, channels = 0;
    long source_frames = 0;
    int buffer_rate = 0;
    long buffer_frames = 0;
    double length = 0;  // seconds
    VoiceState state = VoiceState::Stopped;
    bool looping = false;
    double started_at = 0;  // clock time at which position 0 played
    double paused_at = 0;   // position while paused
    double volume = 1;
    std::string name;  // the file name it was opened from
    // Streamed (with a device): the decoder and the buffers it fills.
    Mp3StreamPtr stream;
    ALuint queue[4] = {};
    bool feeding = false;  // the source is to be kept fed
};

constexpr long kBlockFrames = 8192;  // per queued buffer

struct Audio {
    bool started = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    int output_rate = 0;
    std::vector<Voice> voices;  // handle h is voices[h - 1]
    // Guards the voices and the streamed sources against the feeding thread.
    std::recursive_mutex mu;
    std::thread feeder;
    std::atomic<bool> feeder_stop{false};
    // A program that ends without sound_shutdown still stops the feeder:
    // a thread left joinable here would end the process with terminate.
    ~Audio() {
        feeder_stop = true;
        if (feeder.joinable()) feeder.join();
    }
};

Audio& audio() {
    static Audio a;
    return a;
}

Voice* voice(int32_t handle) {
    auto& v = audio().voices;
    if (handle < 1 || size_t(handle) > v.size()) return nullptr;
    return &v[size_t(handle) - 1];
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t chunk[1 << 16];
    size_t k;
    while ((k = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + k);
    bool ok = !std::ferror(f);  // a folder opens but cannot be read
    std::fclose(f);
    return ok;
}

// Position in seconds; a sound that has played to its end is stopped here.
double position(Voice& v) {
    if (v.state == VoiceState::Paused) return v.paused_at;
    if (v.state != VoiceState::Playing) return 0;
    double t = std::max(0.0, now() - v.started_at);
    if (v.looping) return v.length > 0 ? std::fmod(t, v.length) : 0;
    if (t >= v.length) {
        v.state = VoiceState::Stopped;
        return 0;
    }
    return t;
}

// The next block of a streamed sound into buffer b, queued; round to the
// beginning again when looping. False at the end.
bool feed(Voice& v, ALuint b) {
    const int ch = mp3_stream_channels(*v.stream);
    std::vector<int16_t> pcm(size_t(kBlockFrames) * size_t(ch));
    long got = mp3_stream_read(*v.stream, pcm.data(), kBlockFrames);
    while (v.looping && got < kBlockFrames) {
        mp3_stream_rewind(*v.stream);
        long more = mp3_stream_read(*v.stream, pcm.data() + size_t(got) * size_t(ch), kBlockFrames - got);
        if (more == 0) break;
        got += more;
    }
    if (got == 0) return false;
    alBufferData(b, ch == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 ALsizei(size_t(got) * size_t(ch) * sizeof(int16_t)), audio().output_rate);
    alSourceQueueBuffers(v.source, 1, &b);
    return true;
}

// A streamed sound from its beginning: the queue emptied and filled anew.
void prime(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    mp3_stream_rewind(*v.stream);
    for (ALuint b : v.queue)
        if (!feed(v, b)) break;
}

// One pass of the feeding thread: processed buffers refilled; a source that
// ran dry while it should play is started again.
void feed_all() {
    Audio& a = audio();
    std::lock_guard lock(a.mu);
    for (Voice& v : a.voices) {
        if (!v.stream || !v.source || !v.feeding) continue;
        ALint done = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &done);
        while (done-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(v.source, 1, &b);
            if (!feed(v, b)) v.feeding = false;
        }
        ALint state = 0, queued = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        if (v.feeding && state == AL_STOPPED && queued > 0) alSourcePlay(v.source);
    }
}

void start_feeder() {
    Audio& a = audio();
    if (a.feeder.joinable()) return;
    a.feeder_stop = false;
    a.feeder = std::thread([] {
        while (!audio().feeder_stop) {
            feed_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

void start(Voice& v, bool looping) {
    position(v);
    const bool resume = v.state == VoiceState::Paused;
    if (resume) {
        v.started_at = now() - v.paused_at;
    } else {
        v.started_at = now();
        if (v.source && !v.stream) alSourceRewind(v.source);
    }
    v.state = VoiceState::Playing;
    v.looping = looping;
    if (v.source && v.stream) {
        if (!resume) prime(v);
        v.feeding = true;
        alSourcePlay(v.source);
    } else if (v.source) {
        alSourcei(v.source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        alSourcePlay(v.source);
    }
}

// Without a sound card, OpenAL Soft and ALSA each print their own lines while
// the default device is looked for; the layer says it once, in its own words.
//
// OpenAL Soft reads its log level once, at its first call, and only from the
// environment, so its messages stay off for the run. The environment is set
// here, before main, while the process has a single thread; a level the user
// chose (ALSOFT_LOGLEVEL) is kept.
const bool g_openal_quiet = [] {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    return true;
}();

// ALSA reports through a handler; its local one applies to this thread
// alone, which is the thread that opens the device.
using AlsaLocalHandler = void (*)(const char*, int, const char*, int, const char*, va_list);
void alsa_say_nothing(const char*, int, const char*, int, const char*, va_list) {}

class QuietAlsa {
public:
    QuietAlsa() {
        // The same library OpenAL Soft uses; without it there is nothing to
        // quieten.
        lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (lib_) set_ = reinterpret_cast<Set>(dlsym(lib_, "snd_lib_error_set_local"));
        if (set_) old_ = set_(alsa_say_nothing);
    }
    ~QuietAlsa() {
        if (set_) set_(old_);
        if (lib_) dlclose(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Set = AlsaLocalHandler (*)(AlsaLocalHandler);
    void* lib_ = nullptr;
    Set set_ = nullptr;
    AlsaLocalHandler old_ = nullptr;
};

ALCdevice* open_default_device() {
    QuietAlsa quiet;
    return alcOpenDevice(nullptr);
}

}  // namespace

void sound_startup() {
    Audio& a = audio();
    if (a.started) return;
    a.started = true;
    a.device = open_default_device();
    if (a.device) a.context = alcCreateContext(a.device, nullptr);
    if (!a.context || !alcMakeContextCurrent(a.context)) {
        if (a.context) alcDestroyContext(a.context);
        if (a.device) alcCloseDevice(a.device);
        a.context = nullptr;
        a.device = nullptr;
        static bool told = false;  // once per run, however often audio is restarted
        if (!told) std::fprintf(stderr, "No audio device: running without sound.\n");
        told = true;
        return;
    }
    ALCint rate = 0;
    alcGetIntegerv(a.device, ALC_FREQUENCY, 1, &rate);
    a.output_rate = rate > 0 ? rate : 44100;
}

std::string sound_snapshot_text() {
    std::lock_guard lock(audio().mu);
    std::string text;
    char pos[32];
    for (Voice& v : audio().voices) {
        const double p = position(v);
        if (v.state == VoiceState::Stopped) continue;
        std::snprintf(pos, sizeof pos, " %.3f ", p);
        text += (v.state == VoiceState::Playing ? "playing" : "paused") + std::string(pos) + v.name + "\n";
    }
    return text;
}

void sound_shutdown() {
    Audio& a = audio();
    a.feeder_stop = true;
    if (a.feeder.joinable()) a.feeder.join();
    std::lock_guard lock(a.mu);
    for (Voice& v : a.voices) {
        if (v.source) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        if (v.buffer) alDeleteBuffers(1, &v.buffer);
        for (ALuint& b : v.queue)
            if (b) alDeleteBuffers(1, &b);
    }
    a.voices.clear();
    if (a.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(a.context);
    }
    if (a.device) alcCloseDevice(a.device);
    a.context = nullptr;
    a.device = nullptr;
    a.started = false;
}

// An MP3 handle: without a device only its length is kept; with one, its
// stream, a source and the buffers the feeding thread keeps queued.
int32_t open_stream(std::vector<uint8_t> bytes, std::string_view file_name) {
    Audio& a = audio();
    Mp3StreamPtr stream = mp3_stream_open(std::move(bytes), a.context ? a.output_rate : 0);
    if (!stream) return 0;
    std::lock_guard lock(a.mu);
    Voice v;
    v.name = std::string(file_name);
    v.source_rate = mp3_stream_rate(*stream);
    v.channels = mp3_stream_channels(*stream);
    v.source_frames = mp3_stream_frames(*stream);
    v.length = double(v.source_frames) / v.source_rate;
    if (a.context) {
        alGetError();
        alGenSources(1, &v.source);
        if (alGetError() == AL_NO_ERROR) alGenBuffers(4, v.queue);
        if (alGetError() != AL_NO_ERROR) {
            // Out of sources or memory: this sound is kept, silent.
            if (v.source) alDeleteSources(1, &v.source);
            for (ALuint& b : v.queue)
                if (b) alDeleteBuffers(1, &b);
            alGetError();
            v.source = 0;
            for (ALuint& b : v.queue) b = 0;
        } else {
            v.buffer_rate = a.output_rate;
            v.buffer_frames = mp3_stream_out_frames(*stream);
            v.stream = std::move(stream);
            start_feeder();
        }
    }
    a.voices.push_back(std::move(v));
    return int32_t(a.voices.size());
}

}  // namespace rtl

using namespace rtl;

int32_t sound_open(std::string_view file_name) {
    RTL_SERVICE();
    Audio& a = audio();
    // Only in-process tests and tools get here before start-up opened the
    // device: they stay silent, on the clock model alone.
    a.started = true;
    std::vector<uint8_t> bytes;
    DecodedSound s;
    std::vector<int16_t> pcm;
    try {
        if (!read_whole_file(host_path(file_name), bytes)) return 0;
        if (sound_format_of(bytes) == SoundFormat::Mp3) return open_stream(std::move(bytes), file_name);
        if (!decode_sound(bytes, s)) return 0;
        bytes = {};
        if (a.context) pcm = resample(s, a.output_rate);
    } catch (const std::exception&) {
        return 0;  // out of memory or beyond what a sound may be: not loaded, as a missing file
    }

    std::lock_guard lock(a.mu);
    Voice v;
    v.name = std::string(file_name);
    v.source_rate = s.rate;
    v.channels = s.channels;
    v.source_frames = s.frames();
    v.length = double(s.frames()) / s.rate;
    if (a.context) {
        s.samples = {};
        alGetError();
        alGenBuffers(1, &v.buffer);
        alBufferData(v.buffer, s.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(int16_t)), a.output_rate);
        alGenSources(1, &v.source);
        if (alGetError() == AL_NO_ERROR) alSourcei(v.source, AL_BUFFER, ALint(v.buffer));
        if (alGetError() != AL_NO_ERROR) {
            // Out of sources or memory: this sound is kept, silent.
            if (v.source) alDeleteSources(1, &v.source);
            if (v.buffer) alDeleteBuffers(1, &v.buffer);
            alGetError();
            v.source = v.buffer = 0;
        } else {
            v.buffer_rate = a.output_rate;
            v.buffer_frames = long(pcm.size() / size_t(s.channels));
        }
    }
    a.voices.push_back(std::move(v));
    return int32_t(a.voices.size());
}

void sound_play(int32_t sound) {
    RTL_SERVICE();
    std::lock_guard lock(audio().mu);
    if (Voice* v = voice(sound)) start(*v, false);
}

void sound_loop(int32_t sound) {
    RTL_SERVICE();
    std::lock_guard lock(audio().mu);
    if (Voice* v = voice(sound)) start(*v, true);
}

void sound_pause(int32_t sound) {
    RTL_SERVICE();
    std::lock_guard lock(audio().mu);
    Voice* v = voice(sound);
    if (!v) return;
    double p = position(*v);
    if (v->state != VoiceState::Playing) return;
    v->paused_at = p;
    v->state = VoiceState::Paused;
    v->feeding = false;
    if (v->source) alSourcePause(v->source);
}

void sound_stop(int32_t sound) {
    RTL_SERVICE();
    std::lock_guard lock(audio().mu);
    Voice* v = voice(sound);
    if (!v) return;
    v->state = VoiceState::Stopped;
    v->feeding = false;
    if (v->source) alSourceStop(v->source);
}

void sound_volume(int32_t sound, double volume) {
    RTL_SERVICE();
    std::lock_guard lock(audio().mu);
    Voice* v = voice(sound);
    if (!v) return;
    v->volume = volume > 1 ? 1 : volume >= 0 ? volume : 0;  // NaN reads as silence
    if (v->source) alSourcef(v->source, AL_GAIN, float(v->volume));
}

bool sound_is_playing(int32_t sound) {
    RTL_SERVICE();
    std::lock_guard lock(audio().mu);
    Voice* v = voice(sound);
    if (!v) return false;
    position(*v);
    return v->state == VoiceState::Playing;
}

// ---------------------------------------------------------------- test seam

bool sound_test_device() { return audio().context != nullptr; }

SoundTestInfo sound_test_info(int32_t sound) {
    std::lock_guard lock(audio().mu);
    SoundTestInfo info;
    Voice* v = voice(sound);
    if (!v) return info;
    info.live = true;
    info.source_rate = v->source_rate;
    info.channels = v->channels;
    info.source_frames = v->source_frames;
    info.length = v->length;
    info.position = position(*v);
    info.looping = v->looping;
    info.volume = v->volume;
    info.buffer_rate = v->buffer_rate;
    info.buffer_frames = v->buffer_frames;
    if (v->source) {
        ALint state = 0, looping = 0;
        ALfloat gain = 0;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        alGetSourcei(v->source, AL_LOOPING, &looping);
        alGetSourcef(v->source, AL_GAIN, &gain);
        info.source_state = state == AL_PLAYING  ? SoundTestInfo::AlPlaying
                            : state == AL_PAUSED ? SoundTestInfo::AlPaused
                            : state == AL_STOPPED ? SoundTestInfo::AlStopped
                                                 : SoundTestInfo::AlInitial;
        // A streamed source loops by being fed its beginning again.
        info.source_looping = v->stream ? v->looping && v->state == VoiceState::Playing : looping == AL_TRUE;
        info.source_gain = gain;
    }
    return info;
}
