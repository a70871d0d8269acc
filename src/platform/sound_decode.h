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

enum class SoundFormat { None, Wav, Mp3 };

// Recognised from the bytes, never from a file name.
SoundFormat sound_format_of(const std::vector<uint8_t>& bytes);
// PCM 8 or 16 bit, mono or stereo, any rate. False for anything else,
// including a file cut short before the end of its sample data.
bool decode_wav(const std::vector<uint8_t>& bytes, DecodedSound& out);
// False when no audio could be decoded.
bool decode_mp3(const std::vector<uint8_t>& bytes, DecodedSound& out);
bool decode_sound(const std::vector<uint8_t>& bytes, DecodedSound& out);
// The same sound at out_rate; the length in seconds is kept to the frame.
// threads 0: as many as are worth it; 1: one pass.
std::vector<int16_t> resample(const DecodedSound& in, int out_rate, int threads = 0);

}  // namespace rtl
