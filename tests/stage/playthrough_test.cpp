// Both real stages played to their end by the real program on the virtual
// clock, in designer mode (the ship parked out of harm's way), so a broken
// stage file, picture or script fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status;
    bool startedPlaying, stillRunningLate, errorReport;
};

// Runs the game from a copy of the game folder whose configuration starts
// at the given stage in designer mode.
GameRun PlayInDesignerMode(const std::string& stage) {
    fs::path home = fs::path(testing::TempDir()) / ("bw2_play_" + fs::path(stage).stem().string());
    fs::remove_all(home);
    fs::create_directories(home);
    for (const char* dir : {"Images", "Sounds", "Music", "Stages", "Textures"})
        fs::copy(fs::path(BW2_GAME_DIR) / dir, home / dir, fs::copy_options::recursive);
    std::ofstream(home / "Brindlewake.inf", std::ios::binary)
        << "1.0\r\n 1280 \r\n 720 \r\n 32 \r\n 0 \r\n 0 \r\n"
        << stage << "\r\n 1 \r\nEDITME\r\nlocalhost\r\n";
    fs::create_directories(home / "snap");
    // A stage that never ends stops at the frame limit with its late picture taken.
    std::string cmd = "cd '" + home.string() +
                      "' && RTL_DISPLAY=headless RTL_CLOCK=virtual RTL_SEED=11 RTL_HOME=. "
                      "RTL_FRAMES=40000 RTL_SNAPSHOT=snap RTL_SNAPSHOT_FRAMES=3000,39000 '" BW2_EXE
                      "' > run.log 2>&1";
    int raw = std::system(cmd.c_str());
    GameRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.startedPlaying = fs::exists(home / "snap" / "frame_3000.png");
    r.stillRunningLate = fs::exists(home / "snap" / "frame_39000.png");
    r.errorReport = fs::exists(home / "Error.txt");
    return r;
}

}  // namespace

TEST(Playthrough, BothStagesRunToTheirEnd) {
    for (const char* stage : {"Stages\\Stage1.txt", "Stages\\Stage2.txt"}) {
        SCOPED_TRACE(stage);
        GameRun r = PlayInDesignerMode(stage);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.errorReport);
        EXPECT_TRUE(r.startedPlaying);
        EXPECT_FALSE(r.stillRunningLate);  // ended by its "end" or "gameover" line
    }
}
