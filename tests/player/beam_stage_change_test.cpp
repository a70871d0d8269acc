// A special beam cut off by a stage change, played through the real game
// loop: the next right click must still fire a beam that runs to its end.
#include "shell/shell_fixture.h"

#include "sprites/sprites.h"

namespace {

class BeamAcrossStageChange : public ::testing::Test {
protected:
    void SetUp() override {
        WriteWhole(dir.path / "Brindlewake.inf",
                   ConfigText({"t1", "1280", "720", "32", "0", "0", "Stages\\Stage1.txt", "0",
                               "EDITME", "127.0.0.61"}));
        dir.LinkGameData();
        rtl_test_init(dir.path.string());
        error_set_handler(ThrowingHandler);
        ClearRecords();
        StartUp();
        Init();
        SetupTimers();
        KillAllSprites();
        ResetPlayer();
        Player1.Lives = 3;
        Player1.SpecialCharges = 3;
        Game.StageFile = "Stages\\Stage1.txt";
    }
    void TearDown() override { rtl_test_end_at_frame(-1); }

    // Scripted mouse events; frame k counts from the next frame the loop runs.
    void Mouse(const std::vector<std::pair<int, std::string>>& events) {
        long base = rtl_test_frame_count();
        std::string text;
        for (auto& [k, e] : events) text += std::to_string(base + k) + " mouse " + e + "\n";
        WriteWhole(dir.path / "input.txt", text);
        input_test_script((dir.path / "input.txt").string());
    }
    // Runs the game loop for n whole frames.
    void RunFrames(int n) {
        rtl_test_end_at_frame(rtl_test_frame_count() + n + 1);
        try {
            PlayGame();
            ADD_FAILURE() << "the game loop ended by itself";
        } catch (const rtl_program_end&) {
        } catch (const RaisedError& e) {
            ADD_FAILURE() << "run-time error " << e.code << " in " << error_function();
        }
        rtl_test_end_at_frame(-1);
    }
    static int Beams() {
        int n = 0;
        for (int i = 1; i <= Game.MaxLasers; ++i)
            n += LaserSprites(i).Active == 1 && LaserSprites(i).Name.trimmed() == "SLase";
        return n;
    }

    ScratchDir dir;
};

}  // namespace

TEST_F(BeamAcrossStageChange, NextRightClickFiresABeam) {
    Mouse({{1, "1200 300 2"}});
    RunFrames(3);
    ASSERT_EQ(Beams(), 1);
    ASSERT_EQ(int(SpecialActive), 1);
    ASSERT_EQ(int(BeamRunning), 1);

    // The stage ends while the beam is still charging; the ship near the
    // right edge is out within a few frames, long before the beam's end.
    Player1.LevelExit = 1;
    const int stage = Player1.Stage;
    for (int f = 0; f < 10 && Player1.Stage == stage; ++f) RunFrames(1);
    ASSERT_EQ(int(Player1.Stage), stage + 1);
    EXPECT_EQ(Beams(), 0);
    EXPECT_EQ(int(SpecialActive), 0);
    EXPECT_EQ(int(BeamRunning), 0);
    EXPECT_EQ(int(Player1.ControlLock), 0);

    Mouse({{1, "300 300 0"}, {2, "300 300 2"}});
    RunFrames(2);
    EXPECT_EQ(Beams(), 1);  // created and not removed on its first pass
    EXPECT_EQ(int(Player1.SpecialCharges), 1);
    EXPECT_EQ(int(Player1.ControlLock), 1);
    RunFrames(23);
    EXPECT_EQ(Beams(), 1);
    RunFrames(1);  // the 25th pass ends it
    EXPECT_EQ(Beams(), 0);
    EXPECT_EQ(int(SpecialActive), 0);
    EXPECT_EQ(int(Player1.ControlLock), 0);
}
