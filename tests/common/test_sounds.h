// Effects for in-process tests: every effect 1 to 20 gets a one-second
// sound, all stopped, so that sound_is_playing tells which ones the code
// under test started.
#pragma once

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "shell/records.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A one-second 8 kHz mono 16-bit WAV.
inline void WriteTestWav(const std::string& path) {
    const uint32_t rate = 8000, frames = rate;
    std::string b;
    // Both writers put the low byte first, as WAV requires, whatever the byte order of the host.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += char(v >> 8 * i); };
    auto u16 = [&](uint16_t v) { b += char(v); b += char(v >> 8); };
    auto tag = [&](const char* t) { b.append(t, 4); };
    // The RIFF size leaves out its own first 8 bytes: 16000 bytes of samples give 16036, in a file
    // of 16044.
    tag("RIFF"); u32(36 + frames * 2); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    tag("data"); u32(frames * 2);
    // A sawtooth that climbs from -4000 to 3800 over 40 samples, so 200 Hz at this rate.
    for (uint32_t i = 0; i < frames; ++i) u16(uint16_t(int16_t((i % 40) * 200 - 4000)));
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

inline std::string TestWavPath() { return testing::TempDir() + "bw2_test_effect.wav"; }

inline void LoadTestSounds() {
    static bool loaded = false;
    // Slot 0 stays unused so that the effect number is the index.
    static int32_t handles[21] = {};
    // The file is written and opened once per process; later calls reuse the handles.
    if (!loaded) {
        const std::string path = TestWavPath();
        WriteTestWav(path);
        for (int n = 1; n <= 20; ++n) handles[n] = sound_open(path);
        loaded = true;
    }
    // Runs on every call, so entries changed or sounds left playing by an earlier test are reset.
    for (int n = 1; n <= 20; ++n) {
        Sounds(n) = handles[n];
        sound_stop(handles[n]);
    }
}

// Lists effect numbers in ascending order; empty when nothing plays.
inline std::vector<int> PlayingSounds() {
    std::vector<int> playing;
    for (int n = 1; n <= 20; ++n)
        if (sound_is_playing(Sounds(n))) playing.push_back(n);
    return playing;
}
