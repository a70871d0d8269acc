// Sound file decoding shared by the sound operations: WAV and MP3 into
// interleaved 16-bit samples, and rate conversion to the output rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// An MP3 played as it is decoded: block by block from its bytes, converted
// to out_rate in blocks, giving the same samples as decode_mp3 and a
// one-pass resample. Its length is found by reading the frame headers.
struct Mp3Stream;
struct Mp3StreamDeleter {
    void operator()(Mp3Stream* s) const;
};
using Mp3StreamPtr = std::unique_ptr<Mp3Stream, Mp3StreamDeleter>;
// nullptr when no audio can be decoded.
Mp3StreamPtr mp3_stream_open(std::vector<uint8_t> bytes, int out_rate);
int mp3_stream_rate(const Mp3Stream& s);
int mp3_stream_channels(const Mp3Stream& s);
long mp3_stream_frames(const Mp3Stream& s);      // of the file, at its own rate
long mp3_stream_out_frames(const Mp3Stream& s);  // at out_rate
// Up to `frames` frames at out_rate into out (interleaved); fewer only at
// the end, 0 once the whole sound is out.
long mp3_stream_read(Mp3Stream& s, int16_t* out, long frames);
void mp3_stream_rewind(Mp3Stream& s);  // back to the beginning

}  // namespace rtl
