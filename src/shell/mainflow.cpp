// Main flow, the game loop, game over and the four periodic timers.
#include "leaderboard/leaderboard.h"
#include "player/player.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "sprites/sprites.h"
#include "stage/stage.h"

#include <cmath>
#include <string>

// The handler goes in before Init, so an error while pictures, sounds or music load still produces
// a report. Designer mode skips the title screen and goes straight to the stage.
void MainFlow() {
    error_set_handler(ErrorHandler);
    Init();
    if (Game.DesignerMode == 0) TitleScreen();
    KillAllSprites();
    ResetPlayer();
    StartStage();
    // The title's timer is stopped before the script's is started, so TitleLaserTimer no longer
    // fires once the stage is running.
    timer_control(TitleTimer, TIMER_OFF);
    timer_control(ScriptTimer, TIMER_ON);
    // A game over unwinds to here, so games never pile up on the stack; the
    // handler it may have left is never served again, and its timer is off.
    for (;;) {
        // PlayGame never returns. It leaves by NewGame, thrown when GameOver has already set up
        // the next stage, or by ending the program, so the catch has nothing left to do.
        try {
            PlayGame();
        } catch (const NewGame&) {
        }
    }
}

// ErrorDump ends the program, so control does not come back to the statement that failed.
void ErrorHandler() { ErrorDump(); }

namespace {

// One queued mouse event, while the controls are not locked.
void SteerShip() {
    float mx = mouse_x(), my = mouse_y();
    // The ship follows the mouse but is held between 5 and ResX: with ResX 800, a mouse at 900
    // puts it at 800.
    if (mx != Player1.PosX) {
        Player1.PosX = mx;
        if (Player1.PosX > Game.ResX) Player1.PosX = Game.ResX;
        if (Player1.PosX < 5) Player1.PosX = 5;
    }
    // Moving down shows frame 3 and moving up frame 2. PlayGame sets frame 1 at the start of each
    // frame, so the ship levels out when no event moves it vertically.
    if (my > Player1.PosY) {
        Player1.Frame = 3;
        Player1.PosY = my;
        if (Player1.PosY > Game.ResY - 20) Player1.PosY = Game.ResY - 20;
    }
    // Compares with the position the step above may just have changed. With ResY 600 and the mouse
    // at 590, the ship is held at 580; 590 is not below 580, so frame 3 stays.
    if (my < Player1.PosY) {
        Player1.Frame = 2;
        Player1.PosY = my;
        if (Player1.PosY < 0) Player1.PosY = 0;
    }
    // The fire timer follows the left button: FireLasers repeats while it is held and stops at the
    // first event that finds it released.
    timer_control(FireTimer, mouse_button(1) ? TIMER_ON : TIMER_OFF);
    bool charges = Player1.SpecialCharges > 0;
    bool idle = SpecialActive == 0;
    bool right = mouse_button(2);
    // &, not &&: a condition evaluates every one of its operands (no short-cut).
    if (charges & idle & right) {
        // SpecialActive keeps a second beam from starting while one runs, and the control lock
        // makes PlayGame drop mouse events meanwhile.
        SpecialActive = 1;
        Player1.ControlLock = 1;
        Player1.SpecialCharges -= 1;
        ShootSpecialBeam(Player1.PosX + 150, Player1.PosY + 5);
    }
}

// Runs once a frame in steps. LevelExit 1 flies the ship out to the right by 40 pixels a frame;
// with ResX 800 and a start at 25 it passes 850 on the 21st step. The next frame then finds 2,
// changes the stage and returns to 0, which means no exit is under way.
void StageExit() {
    if (Player1.LevelExit == 1) {
        timer_control(FireTimer, TIMER_OFF);
        timer_control(ScriptTimer, TIMER_OFF);
        Player1.ControlLock = 1;
        Player1.PosX += 40;
        if (Player1.PosX > Game.ResX + 50) Player1.LevelExit = 2;
    } else if (Player1.LevelExit == 2) {
        FadeOut();
        KillAllSprites();
        Player1.LevelExit = 0;
        Player1.PosX = 25;
        Player1.PosY = std::floor(Game.ResY / 2.0);
        // Position, script text and control lock are put back before StartStage, so the new stage
        // starts with a ship the player can steer.
        Player1.SpawnData = "";
        Player1.ControlLock = 0;
        Player1.Stage += 1;
        // Remembers the kill count at which the new stage begins; Kills itself runs on.
        Player1.StageStartKills = Player1.Kills;
        Game.LevelMusicLoaded = 0;
        Music("Level", "Stop");
        StartStage();
    }
}

// q, Q or Esc held; |, not ||: a condition evaluates every one of its operands (no short-cut).
bool QuitKeyHeld() {
    bool q = key_down(Key::LowerQ), Q = key_down(Key::UpperQ), esc = key_down(Key::Esc);
    return q | Q | esc;
}

}  // namespace

// The scroll speed eased toward the requested speed, 0.005 a frame.
void EaseScroll() {
    // The step is clamped, so the speed lands exactly on the requested value instead of swinging
    // around it: 0.998 plus 0.005 would give 1.003 and is set to 1. A change from 1 to 2 takes
    // about 200 frames.
    if (Game.ScrollSpeed == Game.SpeedRequested) return;
    if (Game.ScrollSpeed < Game.SpeedRequested) {
        Game.ScrollSpeed = float(double(Game.ScrollSpeed) + 0.005);
        if (Game.ScrollSpeed > Game.SpeedRequested) Game.ScrollSpeed = Game.SpeedRequested;
    } else {
        Game.ScrollSpeed = float(double(Game.ScrollSpeed) - 0.005);
        if (Game.ScrollSpeed < Game.SpeedRequested) Game.ScrollSpeed = Game.SpeedRequested;
    }
}

void PlayGame() {
    // Designer mode parks a disabled ship off the left edge with the controls locked, so the stage
    // can be watched without a player.
    if (Game.DesignerMode == 1) {
        Player1.ShipDisabled = 1;
        Player1.ControlLock = 1;
        Player1.PosX = -150;
        Player1.PosY = Game.ResY / 2.0f;
    }
    for (;;) {
        frame_limit(60);
        // Reset before the events are read, because SteerShip sets the banking frame for this
        // frame only.
        Player1.Frame = 1;
        // Comes before the events so that a control lock set by the exit already holds for this
        // frame's mouse input.
        StageExit();
        // The queue is emptied even while the controls are locked. Otherwise old movements would
        // wait there and steer the ship once the lock is lifted.
        while (mouse_next_event())
            if (Player1.ControlLock == 0) SteerShip();
        // The text, sprite and star layers are redrawn before ComposeFrame stacks them. EaseScroll
        // comes after, so a frame is drawn with one scroll speed throughout.
        DrawOverlay();
        UpdateSpriteTables();
        if (Game.StarsOn > 0) MoveStars();
        ComposeFrame();
        EaseScroll();
        if (QuitKeyHeld()) break;
    }
    if (Game.DesignerMode == 1) sys_end_program();
    timer_control(ScriptTimer, TIMER_OFF);
    timer_control(RespawnTimer, TIMER_OFF);
    GameOver();
}

void GameOver() {
    if (Game.DesignerMode == 1) sys_end_program();
    // The timers stop first, so that neither the script nor the guns add sprites while the world
    // is being cleared.
    timer_control(ScriptTimer, TIMER_OFF);
    timer_control(FireTimer, TIMER_OFF);

    image_set_dest(TextLayer);
    screen_clear();
    image_clear_color(image_color_rgb(0, 0, 0));
    KillAllSprites();
    file_close(1);
    FadeOut();
    Music("Level", "Stop");
    Music("Boss", "Stop");

    image_set_dest(ScreenImage);
    screen_clear();
    screen_locate(12, 1);
    // Has to be read before ResetPlayer below sets GameComplete back to 0.
    if (Player1.GameComplete == 1)
        screen_print(std::string(69, ' ') + "Thank you for playing!");
    else
        screen_print(std::string(74, ' ') + "Game over!");

    // The board is fetched first because the score is measured against its last place. It must
    // beat entry 20, not equal it: with 50 there, 51 is sent and 50 is not. LeaderboardActive also
    // has to be 1, which StartUp sets only for a player name other than "EDITME".
    if (ConnectToServer() == ConnectLocked) {
        DownloadLeaderboard();
        if (Player1.Score > Leaderboard(20).Score && Game.LeaderboardActive == 1) {
            std::string name = Game.PlayerName.trimmed();
            if (SubmitScore(name, Player1.Score) == SubmitSent) {
                screen_print("");
                screen_print(std::string(72, ' ') + "NEW HIGH SCORE!");
                // Fetched a second time so that the board includes the score just sent.
                DownloadLeaderboard();
            }
        }
    }
    // Tests the handle and not the result of the connection attempt, so a connection still open is
    // closed whichever path was taken above.
    if (ServerHandle != 0) Disconnect();

    PlaySound(Effect::Gameover);
    timer_delay(5);
    FadeOut();

    // ResetPlayer leaves lives and score alone, so a new game has to set both itself.
    ResetPlayer();
    Player1.Lives = 3;
    Player1.Score = 0;
    Game.TitleMode = 1;
    Game.LevelMusicLoaded = 0;
    Game.SpawnLock = 0;
    Game.ScrollSpeed = 1.0f;
    Game.SpeedRequested = 1.0f;

    TitleScreen();
    SetupTimers();
    KillAllSprites();
    Music("Intro", "Stop");
    StartStage();
    // Started last, when the stage is in place and ScriptTimer holds the number that SetupTimers
    // has just given it.
    timer_control(ScriptTimer, TIMER_ON);
    // The next game's loop runs from the main flow.
    throw NewGame{};
}

// Resets the ship, its weapon and the scrolling, but not Stage, Lives, Score or Kills; callers
// that begin a new game set lives and score themselves.
void ResetPlayer() {
    Player1.PosX = 25;
    Player1.PosY = RoundHalfEven(Game.ResY / 2.0);
    Player1.Health = 10;
    Player1.SpecialCharges = 3;
    Player1.ControlLock = 0;
    Player1.SpawnData = "";
    Player1.ShipDisabled = 0;
    Player1.Wait = 0;
    Player1.GameComplete = 0;
    Player1.Dead = 0;
    Player1.WeaponLevel = 1;
    Player1.PodFrame = 1;
    Player1.PodSwing = -35;
    Player1.PodSwingDir = 0;
    LastGroundSlot = 0;
    Game.ScrollSpeed = 1.0f;
    Game.SpeedRequested = 1.0f;
    Game.StarsOn = 1;
    // Moves the cursor onto the ship. Without this the next mouse event would make SteerShip jump
    // the ship to wherever the cursor was left.
    SetCursorPos(int(RoundHalfEven(Player1.PosX)), int(RoundHalfEven(Player1.PosY)));
}

// Makes the four timers and ties each to its handler; switching them on is left to the callers.
// With intervals of 0.1 and 1, FireLasers can run ten times for each ScriptTick.
void SetupTimers() {
    ScriptTimer = timer_new();
    RespawnTimer = timer_new();
    FireTimer = timer_new();
    TitleTimer = timer_new();
    timer_set_handler(ScriptTimer, 1, ScriptTick);
    timer_set_handler(TitleTimer, 2, TitleLaserTimer);
    timer_set_handler(RespawnTimer, 5, RespawnPlayer);
    timer_set_handler(FireTimer, 0.1, FireLasers);
}
