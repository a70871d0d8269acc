// The real program on the virtual clock, in designer mode, with a stage that
// spawns "Boss1" and then "Boss2", and one that spawns "Boss4": each runs to
// the stage's end without an error report, and whenever a boss is on the
// screen the boss tune plays and the level tune is paused (seen in the
// layer's snapshots: the picture shown and the sounds heard at a frame).
#include <gtest/gtest.h>

#include <lodepng.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    unsigned w = 0, h = 0;
    std::vector<unsigned char> rgba;
    uint32_t at(unsigned x, unsigned y) const {
        const unsigned char* p = &rgba[4 * (size_t(y) * w + x)];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

Picture Load(const fs::path& file) {
    Picture p;
    EXPECT_EQ(lodepng::decode(p.rgba, p.w, p.h, file.string()), 0u) << file;
    return p;
}

// Whether the boss picture is shown with its left edge at x left (1080 by
// default: the x of 1180 of "Boss1" and "Boss2" less their Size of 100) at
// some height: nearly all of its non-black pixels (black is transparent)
// found there. Shots may cover a few.
bool Shows(const Picture& screen, const Picture& boss, unsigned left = 1080) {
    if (screen.w != 1280 || screen.h != 720) return false;
    for (unsigned top = 0; top + boss.h <= screen.h; ++top) {
        int opaque = 0, same = 0;
        for (unsigned y = 0; y < boss.h; y += 3)
            for (unsigned x = 0; x + left < screen.w && x < boss.w; x += 3) {
                const uint32_t c = boss.at(x, y);
                if (c == 0) continue;
                ++opaque;
                same += screen.at(left + x, top + y) == c;
            }
        if (opaque > 0 && same * 10 >= opaque * 9) return true;
    }
    return false;
}

// "playing" or "paused" for each sound file heard, from a snapshot's list.
std::string StateOf(const fs::path& soundsFile, const std::string& name) {
    std::ifstream in(soundsFile);
    std::string state, position, file;
    while (in >> state >> position >> file)
        if (file == name) return state;
    return "silent";
}

constexpr int kStep = 60, kLimit = 6000;

// The real program run on a copy of the game folder whose configuration
// starts, in designer mode, at the stage Stages\<name>.txt of these lines
// (CR LF ended), with a snapshot and its list of sounds every kStep frames up
// to kLimit. It must end with status 0, no error report, by the stage's
// "end" long before the frame limit. Gives the game folder.
fs::path RunStage(const std::string& name, const std::vector<std::string>& lines) {
    const fs::path home = fs::path(testing::TempDir()) / ("bw2_boss_program_" + name);
    fs::remove_all(home);
    fs::create_directories(home);
    for (const char* dir : {"Images", "Sounds", "Music", "Stages", "Textures"})
        fs::copy(fs::path(BW2_GAME_DIR) / dir, home / dir, fs::copy_options::recursive);
    std::ofstream(home / "Brindlewake.inf", std::ios::binary)
        << "1.0\r\n 1280 \r\n 720 \r\n 32 \r\n 0 \r\n 0 \r\n"
        << "Stages\\" << name << ".txt\r\n 1 \r\nEDITME\r\nlocalhost\r\n";
    {
        std::ofstream f(home / "Stages" / (name + ".txt"), std::ios::binary);
        for (const std::string& l : lines) f << l << "\r\n";
    }
    std::string frames;
    for (int f = kStep; f <= kLimit; f += kStep) frames += (frames.empty() ? "" : ",") + std::to_string(f);
    fs::create_directories(home / "snap");
    const std::string cmd = "cd '" + home.string() +
                            "' && RTL_DISPLAY=headless RTL_CLOCK=virtual RTL_SEED=5 RTL_HOME=. "
                            "RTL_FRAMES=" + std::to_string(kLimit) +
                            " RTL_SNAPSHOT=snap RTL_SNAPSHOT_FRAMES=" + frames + " '" BW2_EXE
                            "' > run.log 2>&1";
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
    EXPECT_FALSE(fs::exists(home / "Error.txt"));
    // Ended by the stage's "end", long before the frame limit.
    EXPECT_FALSE(fs::exists(home / "snap" / ("frame_" + std::to_string(kLimit) + ".png")));
    return home;
}

}  // namespace

TEST(BossProgram, BossesSpawnedByTheScriptFightToTheBossTune) {
    // A boss two seconds in, the second one over it twelve seconds
    // later, and the end (which ends the program in designer mode).
    std::vector<std::string> lines = {"Stage1.mp3", "NONE", ".", "."};
    lines.push_back("!");
    for (int i = 0; i < 12; ++i) lines.push_back(".");
    lines.push_back("@");
    for (int i = 0; i < 12; ++i) lines.push_back(".");
    lines.push_back("end");
    lines.push_back("Stages\\Bosses.txt");
    const fs::path home = RunStage("Bosses", lines);

    const Picture boss1 = Load(home / "Images" / "Boss1.png");
    const Picture boss2 = Load(home / "Images" / "Boss2.png");
    ASSERT_EQ(boss1.w, 201u);
    ASSERT_EQ(boss2.w, 201u);
    int levelOnly = 0, withBoss1 = 0, withBoss2 = 0, lastBoss1 = 0, firstBoss2 = 0;
    for (int f = kStep; f < kLimit; f += kStep) {
        const fs::path png = home / "snap" / ("frame_" + std::to_string(f) + ".png");
        if (!fs::exists(png)) break;
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const fs::path heard = home / "snap" / ("frame_" + std::to_string(f) + "_sounds.txt");
        ASSERT_TRUE(fs::exists(heard));
        const Picture shown = Load(png);
        const bool one = Shows(shown, boss1), two = Shows(shown, boss2);
        const std::string level = StateOf(heard, "Music\\Stage1.mp3");
        const std::string boss = StateOf(heard, "Music\\Boss.mp3");
        if (one || two) {
            EXPECT_EQ(boss, "playing");
            EXPECT_EQ(level, "paused");
        } else if (withBoss1 == 0 && level == "playing") {
            EXPECT_EQ(boss, "silent");
            ++levelOnly;
        }
        EXPECT_EQ(StateOf(heard, "Music\\Intro.mp3"), "silent");
        if (one) withBoss1++, lastBoss1 = f;
        if (two) {
            withBoss2++;
            if (firstBoss2 == 0) firstBoss2 = f;
        }
        // From the first boss on a boss lives to the end: the level tune stays paused.
        if (withBoss1 > 0) {
            EXPECT_EQ(level, "paused");
        }
    }
    EXPECT_GT(levelOnly, 0);  // the level tune alone before the first boss
    EXPECT_GE(withBoss1, 5);
    EXPECT_GE(withBoss2, 5);
    EXPECT_LT(lastBoss1, firstBoss2);  // the second boss took over slot 20
}

TEST(BossProgram, Boss4SpawnedByTheScriptFightsToTheBossTune) {
    // "$" two seconds in; the body with its halves attached then patrols for
    // the rest of the stage (nothing shoots them down in designer mode).
    std::vector<std::string> lines = {"Stage1.mp3", "NONE", ".", ".", "$"};
    for (int i = 0; i < 40; ++i) lines.push_back(".");
    lines.push_back("end");
    lines.push_back("Stages\\Boss4.txt");
    const fs::path home = RunStage("Boss4", lines);

    // The lower half ("Images\\Boss4a.png", Boss4Images(2)) is drawn last, on
    // top of the body and the upper half, with its left edge at x 980 (the
    // body's x of 1105 less its Size of 125).
    const Picture lower = Load(home / "Images" / "Boss4a.png");
    ASSERT_EQ(lower.w, 251u);
    int levelOnly = 0, withBoss4 = 0;
    for (int f = kStep; f < kLimit; f += kStep) {
        const fs::path png = home / "snap" / ("frame_" + std::to_string(f) + ".png");
        if (!fs::exists(png)) break;
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const fs::path heard = home / "snap" / ("frame_" + std::to_string(f) + "_sounds.txt");
        ASSERT_TRUE(fs::exists(heard));
        const bool shown = Shows(Load(png), lower, 980);
        const std::string level = StateOf(heard, "Music\\Stage1.mp3");
        const std::string boss = StateOf(heard, "Music\\Boss.mp3");
        if (shown) {
            EXPECT_EQ(boss, "playing");
            EXPECT_EQ(level, "paused");
            ++withBoss4;
        } else if (withBoss4 == 0 && level == "playing") {
            EXPECT_EQ(boss, "silent");
            ++levelOnly;
        }
        // The body never dies here: no intro tune.
        EXPECT_EQ(StateOf(heard, "Music\\Intro.mp3"), "silent");
        if (withBoss4 > 0) {
            EXPECT_EQ(level, "paused");
        }
    }
    EXPECT_GT(levelOnly, 0);
    EXPECT_GE(withBoss4, 20);
}
