// The sound loader as the game uses it, shared by the WAV and MP3 targets:
// sound_open with an audio device (OpenAL Soft's silent backend), so that
// a sound that decodes is also converted to the device's rate and handed to
// OpenAL, as with a sound card; then played, paused and stopped.
#pragma once

#include "fuzz_support.h"
#include "platform/sound_decode.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace fuzz {

inline bool SoundDevice() {
    static const bool device = [] {
        setenv("ALSOFT_DRIVERS", "null", 1);
        rtl::sound_startup();
        if (!sound_test_device())
            std::fprintf(stderr, "fuzz: no audio device, so the rate conversion is called directly\n");
        return sound_test_device();
    }();
    return device;
}

// A loaded sound may grow by the ratio of the device's rate to the file's,
// and no more: audio files use 1,000 Hz and more, devices at most 384,000
// Hz. A sound that grows further would take memory out of all proportion
// to its file (the WAV rate of 1 to 8 Hz takes gigabytes), so it counts as
// a finding.
inline void CheckGrowth(long in_frames, long out_frames) {
    if (out_frames <= 384 * std::max(in_frames, 1L)) return;
    std::fprintf(stderr, "fuzz: a sound of %ld frames was loaded as %ld frames (more than 384 times)\n", in_frames,
                 out_frames);
    std::abort();
}

inline void LoadSound(const uint8_t* data, size_t size, const char* file_name) {
    const bool device = SoundDevice();
    std::vector<uint8_t> bytes(data, data + size);
    ResetLayer();
    const fs::path file = Home() / file_name;
    WriteFile(file, data, size);
    int32_t sound = sound_open(file.string());
    if (!sound) return;
    const SoundTestInfo info = sound_test_info(sound);
    if (device) CheckGrowth(info.source_frames, info.buffer_frames);
    sound_volume(sound, 0.5);
    sound_play(sound);
    sound_pause(sound);
    sound_loop(sound);
    (void)sound_is_playing(sound);
    sound_stop(sound);
    if (!device) {
        rtl::DecodedSound s;
        if (rtl::decode_sound(bytes, s) && s.channels)
            CheckGrowth(s.frames(), long(rtl::resample(s, 48000).size() / size_t(s.channels)));
    }
    // Loaded sounds stay for the run, as in the game: the device is opened
    // anew now and then so that they do not pile up.
    static int loaded = 0;
    if (device && ++loaded % 64 == 0) {
        rtl::sound_shutdown();
        rtl::sound_startup();
    }
}

}  // namespace fuzz
