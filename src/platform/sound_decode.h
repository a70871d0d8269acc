// Sound file decoding shared by the sound operations: WAV and MP3 into
// interleaved 16-bit samples, and rate conversion to the output rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rtl {

struct DecodedSound {
    int rate = 0;      // frames per second
    int channels = 0;  // 1 or 2
    std::vector<int16_t> samples;  // interleaved
    long frames() const { return channels ? long(samples.size() / size_t(channels)) : 0; }
};

// What a sound may be: the rates audio files really use, and at most this
// long, so a damaged header cannot make loading ask for gigabytes.
constexpr int kMinSoundRate = 1000, kMaxSoundRate = 384000;
constexpr long kMaxSoundSeconds = 20 * 60;
// Whether `frames` frames at `rate` lie within those bounds.
bool sound_fits(int rate, uint64_t frames);

enum class SoundFormat { None, Wav, Mp3 };

// Recognised from the bytes, never from a file name.
SoundFormat sound_format_of(const std::vector<uint8_t>& bytes);
// PCM 8 or 16 bit, mono or stereo, a rate and length that fit. False for
// anything else, including a file cut short before the end of its samples.
bool decode_wav(const std::vector<uint8_t>& bytes, DecodedSound& out);
// False when no audio could be decoded, or more than fits.
bool decode_mp3(const std::vector<uint8_t>& bytes, DecodedSound& out);
bool decode_sound(const std::vector<uint8_t>& bytes, DecodedSound& out);
// The same sound at out_rate; the length in seconds is kept to the frame.
// threads 0: as many as are worth it; 1: one pass. Throws std::length_error
// for a sound or rate that does not fit, and passes on std::bad_alloc from
// any of its threads.
std::vector<int16_t> resample(const DecodedSound& in, int out_rate, int threads = 0);

}  // namespace rtl
