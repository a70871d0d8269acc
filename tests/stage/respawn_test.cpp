// Death and respawn: the pause, the life taken, the stage read again one
// line later, and the game over when no life is left.
#include "stage_world.h"

#include "player/player.h"

using Respawn = StageWorld;

TEST_F(Respawn, DelayStopsScriptAndFireAndStartsTheRespawnTimer) {
    timer_control(ScriptTimer, TIMER_ON);
    timer_control(FireTimer, TIMER_ON);
    StartRespawnDelay();
    // Just short of the respawn timer's five seconds; the next 0.2 carries it past. Either of the
    // other timers would have shown up in its own count if left running.
    timer_delay(4.9);
    EXPECT_EQ(Fired[1], 0);
    timer_delay(0.2);
    EXPECT_EQ(Fired[0], 0);
    EXPECT_EQ(Fired[2], 0);
    EXPECT_EQ(Fired[1], 1);
}

TEST_F(Respawn, NoLifeLeftEndsTheGameWithoutGetReady) {
    Game.DesignerMode = 1;  // the game over then ends the program at once
    Script({"x"});
    Player1.Lives = 0;
    image_set_dest(ScreenImage);
    // Fills the whole screen with a marker colour, so that anything drawn before the program ends
    // lowers the count of W * H pixels.
    draw_line(0, 0, W - 1, H - 1, Rgb(9, 99, 199), DRAW_FILLED);
    // Switched on here so that the last check means something: 5.5 seconds would be enough for it
    // to fire. As the end of the program leaves RespawnPlayer by an exception, the timer has to be
    // off before that.
    timer_control(RespawnTimer, TIMER_ON);
    EXPECT_THROW(RespawnPlayer(), rtl_program_end);
    EXPECT_EQ(Player1.Lives, -1);
    EXPECT_EQ(CountColour(ScreenImage, Rgb(9, 99, 199)), W * H);  // no fade, no "Get Ready!"
    timer_delay(5.5);
    EXPECT_EQ(Fired[1], 0);  // switched off first
}

TEST_F(Respawn, TheStageStartsAgainOneLineLater) {
    // The fields are named by their position in the file. Without textures the header takes 2
    // fields, so the script starts at 3 and the respawn goes on at 4. With them it takes 14
    // (music, twelve pictures, one dropped line), so the script starts at 15 and the respawn goes
    // on at 16.
    struct {
        bool textures;
        std::string next;
    } cases[] = {{false, "field 4"}, {true, "field 16"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textures);
        std::vector<std::string> lines = {"tune.mp3"};
        if (c.textures) {
            WritePicture("t.ppm", 3);
            for (int n = 1; n <= 12; ++n) lines.push_back("t.ppm");
            lines.push_back("dropped");
            for (int f = 15; f <= 20; ++f) lines.push_back("field " + std::to_string(f));
        } else {
            lines.push_back("NONE");
            for (int f = 3; f <= 8; ++f) lines.push_back("field " + std::to_string(f));
        }
        Stage(lines);
        LoadStageHeader();
        // Moves the script on three lines, so that merely carrying on would give field 6 or 18
        // instead.
        Ticks(3);
        Player1.Lives = 3;
        // From here on the state is made the opposite of what a respawn must leave behind.
        Player1.Wait = 1;
        Player1.Dead = 1;
        Player1.Health = -1;
        Game.SpawnLock = 1;
        Game.StageClock = 9;
        ActiveSprites(4).Active = 1;
        GroundSprites(4).Active = 1;
        ProjectileSprites(4).Active = 1;
        image_set_dest(SpriteLayer);
        draw_line(0, 0, 10, 10, Rgb(1, 2, 3), DRAW_FILLED);
        const double t0 = rtl_test_clock();
        RespawnPlayer();
        EXPECT_GE(rtl_test_clock() - t0, 6.0);
        EXPECT_EQ(Player1.Lives, 2);
        EXPECT_EQ(Player1.Wait, 0);
        EXPECT_EQ(Player1.Dead, 0);
        EXPECT_EQ(Player1.Health, 10);
        EXPECT_EQ(Game.SpawnLock, 0);
        EXPECT_EQ(Game.StageClock, 0);
        EXPECT_EQ(Game.GroundTexturesLoaded, c.textures ? 1 : 0);
        EXPECT_EQ(ActiveSprites(4).Active, 0);
        EXPECT_EQ(GroundSprites(4).Active, 0);
        EXPECT_EQ(ProjectileSprites(4).Active, 0);
        EXPECT_EQ(Pixel(SpriteLayer, 5, 5), kBlack);
        EXPECT_EQ(image_dest(), ScreenImage);
        // Taken after the respawn, which itself lets at least six seconds pass, so only the
        // difference counts.
        const int before = Fired[0];
        timer_delay(1.05);
        EXPECT_EQ(Fired[0], before + 1);  // the script timer is on again
        EXPECT_EQ(Tick(), c.next);
        // Otherwise the timer would run on into the next case.
        timer_control(ScriptTimer, TIMER_OFF);
    }
}

TEST_F(Respawn, ADeathInAHeldWaitRestartsFromTheBeginning) {
    // The real handlers are needed here, since the whole chain from death to restart has to run by
    // itself.
    timer_set_handler(ScriptTimer, 1, ScriptTick);
    timer_set_handler(RespawnTimer, 5, RespawnPlayer);
    Game.GroundTexturesLoaded = 0;
    Script({".", "2", "wait", "after"});
    timer_control(ScriptTimer, TIMER_ON);
    // Four ticks: the third reads "wait" and the fourth is held there by the living ship.
    timer_delay(4.05);
    EXPECT_EQ(Player1.SpawnData.trimmed(), "wait");
    EXPECT_EQ(Player1.Wait, 1);  // the ship of field 4 is still about
    // The ship dies.
    Player1.Health = 0;
    Player1.PosX = 100;
    Player1.PosY = 300;
    UpdatePlayer();
    EXPECT_EQ(Player1.Dead, 1);
    // Up to 20 seconds in steps of 0.1, enough for the five second delay and the respawn. The loop
    // stops as soon as "2" is read, before the next tick can replace it.
    for (int i = 0; i < 200 && Player1.SpawnData.trimmed() != "2"; ++i) timer_delay(0.1);
    EXPECT_EQ(Player1.SpawnData.trimmed(), "2");
    EXPECT_EQ(Player1.Wait, 0);
    EXPECT_EQ(Player1.Lives, 2);
    // One ship, not two: the old one was removed and the "2" read again brought a new one.
    EXPECT_EQ(ActiveNamed("Ship1").size(), 1u);
    EXPECT_EQ(ActiveNamed("Expl3").size(), 0u);
    timer_control(ScriptTimer, TIMER_OFF);
}
