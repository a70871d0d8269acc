// Fuzz target: a stage file with its script: flow words, spawn
// lines and the commands set, var and rnd.
//
// The input is the stage file. The game is set up as start-up sets it (a
// 640 x 480 screen, the game's own pictures and sounds, no tunes), the
// stage is started as StartStage starts it, and then played as PlayGame
// plays it, with the ship firing all the time: the script tick, the fire
// and the respawn timers run on the layer's clock between frames, and each
// frame is the sprite pass. Frames are 1/10 s apart, so the script moves on
// every 10 frames. An input ends after 600 frames, at the end of its stage,
// at a game over (which the target does not play), or with a run-time
// error, which writes the error report as in the game.
#include "fuzz_support.h"

#include "shell/records.h"
#include "shell/shell.h"
#include "sprites/sprites.h"
#include "stage/stage.h"

#include <cstring>
#include <fstream>

namespace {

constexpr int kFramesPerSecond = 5;
constexpr int kFrames = 300;

struct StopInput {};

void WriteConfig() {
    std::ofstream(fuzz::Home() / "Brindlewake.inf", std::ios::binary)
        << "fuzz\r\n 320 \r\n 240 \r\n 32 \r\n 0 \r\n 0 \r\nStages\\Fuzz.txt\r\n 0 \r\nEDITME\r\n127.0.0.61\r\n";
}

int32_t g_last_kept_image = 0;  // images made at set-up: this handle and above

void SetUpOnce() {
    fuzz::LinkGameData({"Images", "Textures", "Sounds"});
    fuzz::fs::create_directories(fuzz::Home() / "Stages");
    WriteConfig();
    fuzz::ResetLayer();
    StartUp();
    int w = Game.ResX, h = Game.ResY;
    TextLayer = image_new(w, h, 32);
    ScreenImage = image_new(w, h, 32);
    SpriteLayer = image_new(w, h, 32);
    StarLayer = image_new(w, h, 32);
    FrameImage = image_new(w, h, 32);
    CollisionLayer = image_new(w, h, 32);
    LeaderboardLayer = image_new(w, h, 32);
    screen_select(ScreenImage);
    LoadImages();
    LoadSounds();
    g_last_kept_image = image_new(1, 1, 32);
}

// Ground textures the last stage header loaded.
void FreeStageImages() {
    for (int n = 1; n <= 12; ++n) {
        int32_t h = TileImages(n);
        if (h < g_last_kept_image && rtl::image_peek(h)) image_free(h);
        TileImages(n) = 0;
    }
}

// The script and respawn handlers, stopping where the game over would come.
void ScriptTickUntilGameOver() {
    if (Player1.SpawnData.trimmed() == "gameover") throw StopInput{};
    ScriptTick();
}

void RespawnUntilGameOver() {
    if (Player1.Lives <= 0) throw StopInput{};
    RespawnPlayer();
}

void PlayStage() {
    // Start-up and the main flow up to the game loop, from records as the
    // program starts with them.
    Game = GameState{};
    Player1 = PlayerState{};
    SpecialActive = 0;
    BeamRunning = 0;
    CollisionDetector = 0;
    StartUp();
    error_set_handler(ErrorHandler);
    SetupTimers();
    timer_set_handler(ScriptTimer, 1, ScriptTickUntilGameOver);
    timer_set_handler(RespawnTimer, 5, RespawnUntilGameOver);
    ResetPlayer();
    Player1.Lives = 3;
    KillAllSprites();
    // StartStage without its pauses and fade.
    file_close(1);
    file_open(Game.StageFile.trimmed(), FILE_INPUT, 1);
    LoadStageHeader();
    timer_control(ScriptTimer, TIMER_ON);
    timer_control(FireTimer, TIMER_ON);
    for (int frame = 0; frame < kFrames; ++frame) {
        frame_limit(kFramesPerSecond);
        Player1.Frame = 1;
        if (Player1.LevelExit != 0) break;  // the fly-out to the next stage
        UpdateSpriteTables();
        EaseScroll();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SetUpOnce(), true);
    (void)ready;
    fuzz::ResetLayer();
    FreeStageImages();
    fuzz::WriteFile(fuzz::Home() / "Stages" / "Fuzz.txt", data, size);
    try {
        PlayStage();
    } catch (const rtl_program_end&) {
        // The error report was written and the program would end here.
    } catch (const StopInput&) {
    } catch (const NewGame&) {
    }
    FreeStageImages();
    return 0;
}
