// The real stages played by the real program on the virtual clock, in
// designer mode (the ship parked out of harm's way), each up to its boss
// line, so a broken stage file, picture or script fails here. A parked ship
// never shoots, so no boss would ever go: the bosses are the campaign
// test's (tests/campaign).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status;
    bool startedPlaying, threeMinutesIn, pastFourMinutes, stillRunningLate, errorReport;
    std::string reportCode;  // the report's error code line
};

// A copy of the game folder whose configuration starts at the given stage,
// in designer mode or not.
fs::path GameFolder(const std::string& name, const std::string& stage, bool designer) {
    fs::path home = fs::path(testing::TempDir()) / ("bw2_play_" + name);
    fs::remove_all(home);
    fs::create_directories(home);
    for (const char* dir : {"Images", "Sounds", "Music", "Stages", "Textures"})
        fs::copy(fs::path(BW2_GAME_DIR) / dir, home / dir, fs::copy_options::recursive);
    std::ofstream(home / "Brindlewake.inf", std::ios::binary)
        << "1.0\r\n 1280 \r\n 720 \r\n 32 \r\n 0 \r\n 0 \r\n"
        << stage << "\r\n " << (designer ? 1 : 0) << " \r\nEDITME\r\nlocalhost\r\n";
    return home;
}

GameRun Play(const fs::path& home) {
    fs::create_directories(home / "snap");
    // Tab held from the start: outside designer mode the title screen starts
    // the game after its first pass.
    std::ofstream(home / "input.txt", std::ios::binary) << "0 key 9 down\n";
    // A stage that never ends stops at the frame limit with its late picture
    // taken; pictures 3 and 4 minutes after the stage start (which takes five
    // seconds) tell how long it ran.
    std::string cmd = "cd '" + home.string() +
                      "' && RTL_DISPLAY=headless RTL_CLOCK=virtual RTL_SEED=11 RTL_HOME=. RTL_INPUT=input.txt "
                      "RTL_FRAMES=40000 RTL_SNAPSHOT=snap RTL_SNAPSHOT_FRAMES=3000,11100,14700,39000 '" BW2_EXE
                      "' > run.log 2>&1";
    int raw = std::system(cmd.c_str());
    GameRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.startedPlaying = fs::exists(home / "snap" / "frame_3000.png");
    r.threeMinutesIn = fs::exists(home / "snap" / "frame_11100.png");
    r.pastFourMinutes = fs::exists(home / "snap" / "frame_14700.png");
    r.stillRunningLate = fs::exists(home / "snap" / "frame_39000.png");
    r.errorReport = fs::exists(home / "Error.txt");
    if (r.errorReport) {
        std::ifstream report(home / "Error.txt", std::ios::binary);
        std::string line;
        for (int i = 0; i < 3 && std::getline(report, line); ++i) r.reportCode = line;
    }
    return r;
}

// The stage file of the game folder cut just before its boss line and
// ended there, so that designer mode ends the program at that point.
GameRun PlayUpToTheBoss(const std::string& stage, const std::string& boss) {
    std::string name = stage.substr(stage.rfind('\\') + 1);
    fs::path home = GameFolder(fs::path(name).stem().string(), stage, true);
    std::ifstream in(fs::path(BW2_GAME_DIR) / "Stages" / name, std::ios::binary);
    std::string text, line;
    bool found = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == boss) {
            found = true;
            break;
        }
        text += line + "\r\n";
    }
    EXPECT_TRUE(found) << stage << " has no boss line " << boss;
    std::ofstream(home / "Stages" / name, std::ios::binary) << text << "end\r\n" << stage << "\r\n";
    return Play(home);
}

// A game folder with one more stage file of these lines (CR LF ended).
fs::path WithStage(const std::string& name, const std::vector<std::string>& lines, bool designer) {
    fs::path home = GameFolder(name, "Stages\\" + name + ".txt", designer);
    std::ofstream f(home / "Stages" / (name + ".txt"), std::ios::binary);
    for (const std::string& l : lines) f << l << "\r\n";
    return home;
}

}  // namespace

// Each stage plays three to four minutes before its boss comes.
TEST(Playthrough, EveryStageRunsUpToItsBoss) {
    struct {
        const char* stage;
        const char* boss;
    } stages[] = {{"Stages\\Stage1.txt", "!"}, {"Stages\\Stage2.txt", "@"},
                  {"Stages\\Stage3.txt", "#"}, {"Stages\\Stage4.txt", "$"}};
    // The four runs side by side.
    std::vector<std::future<GameRun>> runs;
    for (const auto& s : stages) runs.push_back(std::async(std::launch::async, PlayUpToTheBoss, s.stage, s.boss));
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(stages[i].stage);
        GameRun r = runs[i].get();
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.errorReport) << r.reportCode;
        EXPECT_TRUE(r.startedPlaying);
        EXPECT_TRUE(r.threeMinutesIn);
        EXPECT_FALSE(r.pastFourMinutes);
        EXPECT_FALSE(r.stillRunningLate);  // ended by the "end" in place of its boss
    }
}

TEST(Playthrough, BrokenStagesEndInTheErrorReport) {
    struct {
        const char* name;
        std::vector<std::string> lines;
        bool designer;
        const char* code;
    } cases[] = {
        // The script runs out: no "end" or "gameover" line.
        {"RunsOut", {"Stage1.mp3", "NONE", ".", "....1"}, true,
         "Error Code: 62 in source file: Misc on line: "},
        // The ship flies out and the next stage is not there.
        {"NextMissing", {"Stage1.mp3", "NONE", "end", "Stages\\Nowhere.txt"}, false,
         "Error Code: 53 in source file: Misc on line: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun r = Play(WithStage(c.name, c.lines, c.designer));
        EXPECT_EQ(r.status, 1);
        ASSERT_TRUE(r.errorReport);
        EXPECT_EQ(r.reportCode.rfind(c.code, 0), 0u) << r.reportCode;
        EXPECT_FALSE(r.stillRunningLate);
    }
}
