// Runs of the real program with a stage that spawns bosses: a scratch game
// folder with its own Brindlewake.inf (designer mode) and stage file, the
// program headless on the virtual clock with a snapshot every few frames,
// and readers for what a snapshot shows (a picture at a given left edge) and
// what it hears (the state of each tune).
#pragma once

#include <gtest/gtest.h>

#include <lodepng.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace boss_program {

namespace fs = std::filesystem;

struct Picture {
    unsigned w = 0, h = 0;
    std::vector<unsigned char> rgba;
    uint32_t at(unsigned x, unsigned y) const {
        const unsigned char* p = &rgba[4 * (size_t(y) * w + x)];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

inline Picture Load(const fs::path& file) {
    Picture p;
    EXPECT_EQ(lodepng::decode(p.rgba, p.w, p.h, file.string()), 0u) << file;
    return p;
}

// Whether the picture is shown unscaled with its left edge at x = left, at
// some height: nearly all of its non-black pixels (black is transparent)
// found there. Shots and explosions may cover a few.
inline bool Shows(const Picture& screen, const Picture& picture, unsigned left) {
    if (screen.w == 0 || picture.h > screen.h) return false;
    for (unsigned top = 0; top + picture.h <= screen.h; ++top) {
        int opaque = 0, same = 0;
        for (unsigned y = 0; y < picture.h; y += 3)
            for (unsigned x = 0; x + left < screen.w && x < picture.w; x += 3) {
                const uint32_t c = picture.at(x, y);
                if (c == 0) continue;
                ++opaque;
                same += screen.at(left + x, top + y) == c;
            }
        if (opaque > 0 && same * 10 >= opaque * 9) return true;
    }
    return false;
}

// "playing", "paused" or "silent" for a sound file, from a snapshot's list.
inline std::string StateOf(const fs::path& soundsFile, const std::string& name) {
    std::ifstream in(soundsFile);
    std::string state, position, file;
    while (in >> state >> position >> file)
        if (file == name) return state;
    return "silent";
}

struct StageRun {
    fs::path home;
    int status = -1;
    bool errorReport = false;
    int step = 0, limit = 0;
    fs::path Png(int frame) const { return home / "snap" / ("frame_" + std::to_string(frame) + ".png"); }
    fs::path Heard(int frame) const {
        return home / "snap" / ("frame_" + std::to_string(frame) + "_sounds.txt");
    }
    // The frames with a picture snapshot, every step frames up to the
    // first that has none.
    std::vector<int> SnapshotFrames() const {
        std::vector<int> frames;
        for (int f = step; f < limit && fs::exists(Png(f)); f += step) frames.push_back(f);
        return frames;
    }
    // Ended before the frame limit (by the stage's "end" in designer mode).
    bool EndedEarly() const { return !fs::exists(Png(limit)); }
};

// A copy of the game folder that starts, in designer mode, the stage
// Stages\<name>.txt made of these lines; the program runs on the virtual
// clock for at most limit frames with a snapshot every step frames.
inline StageRun PlayStage(const std::string& name, const std::vector<std::string>& lines, int limit = 6000,
                     int step = 60) {
    StageRun r;
    r.step = step;
    r.limit = limit;
    r.home = fs::path(testing::TempDir()) / ("bw2_boss_program_" + name);
    fs::remove_all(r.home);
    fs::create_directories(r.home / "snap");
    for (const char* dir : {"Images", "Sounds", "Music", "Stages", "Textures"})
        fs::copy(fs::path(BW2_GAME_DIR) / dir, r.home / dir, fs::copy_options::recursive);
    std::ofstream(r.home / "Brindlewake.inf", std::ios::binary)
        << "1.0\r\n 1280 \r\n 720 \r\n 32 \r\n 0 \r\n 0 \r\n"
        << "Stages\\" << name << ".txt\r\n 1 \r\nEDITME\r\nlocalhost\r\n";
    {
        std::ofstream f(r.home / "Stages" / (name + ".txt"), std::ios::binary);
        for (const std::string& l : lines) f << l << "\r\n";
    }
    std::string frames;
    for (int f = step; f <= limit; f += step) frames += (frames.empty() ? "" : ",") + std::to_string(f);
    const std::string cmd = "cd '" + r.home.string() +
                            "' && RTL_DISPLAY=headless RTL_CLOCK=virtual RTL_SEED=5 RTL_HOME=. "
                            "RTL_FRAMES=" + std::to_string(limit) +
                            " RTL_SNAPSHOT=snap RTL_SNAPSHOT_FRAMES=" + frames + " '" BW2_EXE
                            "' > run.log 2>&1";
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.errorReport = fs::exists(r.home / "Error.txt");
    return r;
}

}  // namespace boss_program
