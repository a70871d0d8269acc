// The game loop run in-process on the virtual clock: start-up and loading
// screen, steering and its clamps, firing, the scroll easing, the fly-out
// and stage change, the quit keys and the next game after a game over.
#include "shell_fixture.h"

#include "sprites/sprites.h"
#include "stage/stage.h"

namespace {

const int W = 640, H = 720;
// Tab is held in every test, so a game over's title screen starts the next
// game after its one pass and the fly-off: 1 + (W + 90) / 50 + 1 frames.
const int TitleFrames = 1 + (W + 90) / 50 + 1;

// No leaderboard server listens on this loopback address.
std::vector<std::string> LoopConfig() {
    return {"t1", std::to_string(W), std::to_string(H), "32", "0", "0",
            "Stages\\Stage1.txt", "0", "EDITME", "127.0.0.61"};
}

// Folder, start-up and Init once for the suite: pictures and sounds load once.
ScratchDir* g_dir = nullptr;

class GameLoop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_dir = new ScratchDir;
        g_dir->LinkGameData();
        WriteWhole(g_dir->path / "Brindlewake.inf", ConfigText(LoopConfig()));
        rtl_test_init(g_dir->path.string());
        error_set_handler(ThrowingHandler);
        ClearRecords();
        StartUp();
        Init();
    }
    static void TearDownTestSuite() {
        delete g_dir;
        g_dir = nullptr;
    }
    void SetUp() override {
        rtl_test_init(g_dir->path.string());
        error_set_handler(ThrowingHandler);
        input_test_key(9, true);
        SetupTimers();
        KillAllSprites();
        ResetPlayer();
        Player1.Lives = 3;
        Player1.LevelExit = 0;
        Player1.Score = 0;
        SpecialActive = 0;
        Game.DesignerMode = 0;
        Game.StageFile = "Stages\\Stage1.txt";
    }
    void TearDown() override { rtl_test_end_at_frame(-1); }

    // Scripted input: frame k counts from the next frame the loop runs.
    void Script(const std::vector<std::pair<int, std::string>>& events) {
        long base = rtl_test_frame_count();
        std::string text;
        for (auto& [k, e] : events) text += std::to_string(base + k) + " " + e + "\n";
        fs::path file = g_dir->path / "input.txt";
        WriteWhole(file, text);
        input_test_script(file.string());
    }

    enum class End { FrameLimit, ProgramEnd, NextGame };
    struct Run {
        End end;
        long frames;  // whole frames run
    };
    // Runs the game loop until n whole frames have run or it ends by itself.
    Run RunFrames(int n) {
        long base = rtl_test_frame_count();
        rtl_test_end_at_frame(base + n + 1);
        End end;
        try {
            PlayGame();
        } catch (const rtl_program_end&) {
            end = rtl_test_frame_count() == base + n + 1 ? End::FrameLimit : End::ProgramEnd;
        } catch (const NewGame&) {
            end = End::NextGame;
        } catch (const RaisedError& e) {
            ADD_FAILURE() << "run-time error " << e.code << " in " << error_function() << ", "
                          << error_file() << " line " << error_line();
            end = End::ProgramEnd;
        }
        rtl_test_end_at_frame(-1);
        long frames = rtl_test_frame_count() - base;
        return {end, end == End::FrameLimit ? frames - 1 : frames};
    }
    int ActiveLasers(const char* name) {
        int n = 0;
        for (int i = 1; i <= Game.MaxLasers; i++)
            n += LaserSprites(i).Active == 1 && LaserSprites(i).Name.trimmed() == name;
        return n;
    }
};

TEST_F(GameLoop, LoadingScreenWithoutAServer) {
    // Init ran in the suite's set-up; its screen is still there.
    int32_t expected = image_new(W, H, 32);
    image_set_dest(expected);
    for (const char* line : {"Brindlewake 2 t1        ", "", "Init Complete..", "Loading Sprites..",
                             "Loading Sounds..", "Loading Music..", "Contacting Scoreboard Server..",
                             "Could not connect to server..", "Done!"})
        screen_print(line);
    int differing = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) differing += PixelAt(ScreenImage, x, y) != PixelAt(expected, x, y);
    EXPECT_EQ(differing, 0);
    image_free(expected);
    EXPECT_EQ(int(Game.LeaderboardLoaded), 0);
    EXPECT_EQ(int(Player1.Lives), 3);
    EXPECT_EQ(screen_selected(), ScreenImage);
    for (int i = 1; i <= 45; i++) {
        EXPECT_GE(int(Stars(i).X), 1);
        EXPECT_LE(int(Stars(i).X), W);
    }
}

TEST_F(GameLoop, MouseSteersTheShipWithinTheScreen) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> events;
        int frames, lock;
        float x, y;
        int frame;
    } cases[] = {
        {"no events", {}, 1, 0, 25, 360, 1},
        {"left edge, climbing", {{1, "mouse 2 100 0"}}, 1, 0, 5, 100, 2},
        {"bottom right, diving", {{1, "mouse 700 715 0"}}, 1, 0, W, H - 20, 3},
        {"above the top", {{1, "mouse 300 -30 0"}}, 1, 0, 300, 0, 2},
        {"same row", {{1, "mouse 300 360 0"}}, 1, 0, 300, 360, 1},
        {"dive then climb", {{1, "mouse 300 400 0"}, {1, "mouse 310 380 0"}}, 1, 0, 310, 380, 2},
        {"level again without events", {{1, "mouse 300 100 0"}}, 2, 0, 300, 100, 1},
        {"controls locked", {{1, "mouse 300 100 0"}}, 1, 1, 25, 360, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPlayer();
        Game.TitleMode = 1;  // the ship's own pass keeps out of the way of the loop's clamps
        Player1.ControlLock = c.lock;
        Script(c.events);
        Run r = RunFrames(c.frames);
        EXPECT_EQ(r.end, End::FrameLimit);
        EXPECT_EQ(Player1.PosX, c.x);
        EXPECT_EQ(Player1.PosY, c.y);
        EXPECT_EQ(int(Player1.Frame), c.frame);
    }
    Game.TitleMode = 0;
}

TEST_F(GameLoop, LeftButtonFiresUntilReleased) {
    Script({{1, "mouse 100 300 0"}});
    RunFrames(30);
    EXPECT_EQ(ActiveLasers("Laser"), 0);
    Script({{1, "mouse 100 300 1"}});
    RunFrames(30);
    EXPECT_GT(ActiveLasers("Laser"), 0);
    Script({{1, "mouse 100 300 0"}});
    RunFrames(90);
    EXPECT_EQ(ActiveLasers("Laser"), 0);
}

TEST_F(GameLoop, RightButtonSpendsOneChargeOnOneBeam) {
    struct Case {
        int charges, active;
        int chargesAfter, beams;
    } cases[] = {{3, 0, 2, 1}, {0, 0, 0, 0}, {2, 1, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charges * 10 + c.active);
        KillAllSprites();
        ResetPlayer();
        Player1.SpecialCharges = c.charges;
        SpecialActive = c.active;
        Script({{1, "mouse 100 300 2"}, {1, "mouse 100 300 2"}});
        RunFrames(1);
        EXPECT_EQ(int(Player1.SpecialCharges), c.chargesAfter);
        EXPECT_EQ(ActiveLasers("SLase"), c.beams);
        if (c.beams == 1) {
            EXPECT_EQ(int(SpecialActive), 1);
        }
        SpecialActive = 0;
    }
}

TEST_F(GameLoop, ScrollSpeedEasesByAStepAFrame) {
    struct Case {
        float from, to;
        // Float stores of each step leave 200 steps of 0.005 a hair short
        // of a whole 1.0, so the last frame only closes that gap.
        int framesBefore;
        int framesToReach;
    } cases[] = {{1.0f, 2.0f, 200, 201}, {2.0f, 1.0f, 200, 201}, {1.0f, 1.003f, 0, 1},
                 {1.0f, 0.5f, 100, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Game.ScrollSpeed = c.from;
        Game.SpeedRequested = c.to;
        if (c.framesBefore > 0) {
            RunFrames(c.framesBefore);
            EXPECT_NE(Game.ScrollSpeed, c.to);
            EXPECT_NEAR(Game.ScrollSpeed, c.to, 1e-5);
            EXPECT_EQ(c.to > c.from, Game.ScrollSpeed < c.to);  // never past it
        }
        RunFrames(c.framesToReach - c.framesBefore);
        EXPECT_EQ(Game.ScrollSpeed, c.to);
    }
}

TEST_F(GameLoop, FlyOutThenStageChangeOneFrameLater) {
    Player1.LevelExit = 1;
    Player1.Stage = 1;
    Player1.Kills = 9;
    Player1.StageStartKills = 2;
    RunFrames(16);
    EXPECT_EQ(int(Player1.LevelExit), 1);
    EXPECT_EQ(int(Player1.ControlLock), 1);
    RunFrames(1);
    EXPECT_EQ(int(Player1.LevelExit), 2);
    EXPECT_EQ(Player1.PosX, 25 + 17 * 40);
    RunFrames(1);
    EXPECT_EQ(int(Player1.LevelExit), 0);
    EXPECT_EQ(int(Player1.Stage), 2);
    EXPECT_EQ(int(Player1.StageStartKills), 9);
    EXPECT_EQ(int(Player1.ControlLock), 0);
    EXPECT_EQ(Player1.PosX, 25);
    EXPECT_EQ(Player1.PosY, 360);
}

TEST_F(GameLoop, QuitKeysEndTheGame) {
    struct Case {
        int key, designer;
        End end;
        long frames;
    } cases[] = {
        {113, 1, End::ProgramEnd, 2}, {81, 1, End::ProgramEnd, 2}, {27, 1, End::ProgramEnd, 2},
        {119, 1, End::FrameLimit, 4}, {113, 0, End::NextGame, 2 + TitleFrames},
        // Esc still held on the title screen: its first pass shows the credits, which end the program.
        {27, 0, End::ProgramEnd, 2 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + (c.designer ? " designer" : ""));
        rtl_test_init(g_dir->path.string());
        error_set_handler(ThrowingHandler);
        input_test_key(9, true);
        SetupTimers();
        ResetPlayer();
        Game.DesignerMode = c.designer;
        Script({{2, "key " + std::to_string(c.key) + " down"}});
        Run r = RunFrames(c.designer ? 4 : 4 + TitleFrames);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.frames, c.frames);
    }
    Game.DesignerMode = 0;
    screen_select(ScreenImage);  // the credits showed their own screen
}

TEST_F(GameLoop, QuitDuringTheFlyOutEndsThatFrame) {
    Player1.LevelExit = 1;
    Script({{3, "key 81 down"}});
    Run r = RunFrames(20 + TitleFrames);
    EXPECT_EQ(r.end, End::NextGame);
    EXPECT_EQ(r.frames, 3 + TitleFrames);
}

TEST_F(GameLoop, NextGameKeepsStageFileStageAndKills) {
    Game.StageFile = "Stages\\Stage2.txt";
    Player1.Stage = 2;
    Player1.Kills = 17;
    Player1.StageStartKills = 12;
    Player1.Score = 500;
    Player1.Lives = 0;
    Player1.Health = 3;
    Player1.WeaponLevel = 4;
    Player1.SpecialCharges = 0;
    Game.SpawnLock = 1;
    TriggerFlag = 1;
    Game.SpeedRequested = 1.7f;
    float oldScriptTimer = ScriptTimer;
    Script({{1, "key 113 down"}});
    Run r = RunFrames(5 + TitleFrames);
    ASSERT_EQ(r.end, End::NextGame);
    EXPECT_EQ(r.frames, 1 + TitleFrames);
    EXPECT_EQ(Game.StageFile.trimmed(), "Stages\\Stage2.txt");
    EXPECT_EQ(int(Player1.Stage), 2);
    EXPECT_EQ(int(Player1.Kills), 17);
    EXPECT_EQ(int(Player1.StageStartKills), 12);
    EXPECT_EQ(int(Player1.Score), 0);
    EXPECT_EQ(int(Player1.Lives), 3);
    EXPECT_EQ(int(Player1.Health), 10);
    EXPECT_EQ(int(Player1.WeaponLevel), 1);
    EXPECT_EQ(int(Player1.SpecialCharges), 3);
    EXPECT_EQ(int(Game.SpawnLock), 0);
    EXPECT_EQ(int(TriggerFlag), 1);
    EXPECT_EQ(Game.SpeedRequested, 1.0f);
    EXPECT_EQ(int(Game.TitleMode), 0);
    EXPECT_GT(ScriptTimer, oldScriptTimer);  // fresh timers
    EXPECT_EQ(int(Game.LevelMusicLoaded), 1);  // the stage start loaded the tune again
}

TEST_F(GameLoop, GameOverInsideATimerHandlerStartsTheNextGameTwice) {
    // The last life lost: the respawn handler ends the game from inside the
    // loop's frame limiter, and the next game's fresh timers work the same.
    for (int game = 1; game <= 2; game++) {
        SCOPED_TRACE(game);
        Player1.Lives = 0;
        float respawnTimer = RespawnTimer;
        StartRespawnDelay();
        Run r = RunFrames(400);
        ASSERT_EQ(r.end, End::NextGame);
        EXPECT_NEAR(r.frames, 300 + TitleFrames, 2);  // five seconds, then the title screen
        EXPECT_EQ(int(Player1.Lives), 3);
        EXPECT_GT(RespawnTimer, respawnTimer);
    }
    // The game after that runs on: no old handler comes back.
    Run r = RunFrames(400);
    EXPECT_EQ(r.end, End::FrameLimit);
}

}  // namespace
