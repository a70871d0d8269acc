// The title screen: the title tune, the attract demo in the live sprite
// world (the parked ship shoots at a stationary "Ship3" every two seconds),
// the title texts, the leaderboard and the name entry, and the fly-off when
// Tab starts a game. Esc leaves through the credits (credits.cpp).
//
// The steps are lambdas of TitleScreen. The layer records an error in one as
// a routine named "operator()", which the report's table of units gives
// TitleScreen's unit, "Graphics".
#include "shell/records.h"
#include "shell/shell.h"
#include "sprites/sprites.h"

#include <string>

void TitleScreen() {
    const uint32_t white = image_color_rgb(255, 255, 255), red = image_color_rgb(255, 0, 0),
                   black = image_color_rgb(0, 0, 0);

    // Title bar, version and the two prompts on TextLayer.
    auto printTexts = [&] {
        image_set_dest(TextLayer);
        screen_locate(1, 1);
        screen_color(white, red);
        screen_print(std::string(73, ' ') + "Brindlewake 2" + std::string(74, ' '));
        screen_print("");
        screen_color(white, black);
        screen_print(Game.Version.str());
        screen_locate(11, 1);
        screen_color(red, black);
        screen_print("PRESS TAB TO START, ESC TO QUIT");
        screen_color(white, black);
        bool inactive = Game.LeaderboardActive == 0;
        bool loaded = Game.LeaderboardLoaded == 1;
        // &, not &&: a condition evaluates every one of its operands (no short-cut).
        if (inactive & loaded)
            screen_print("PRESS N TO ACTIVATE LEADERBOARD");
        else if (loaded)
            screen_print("Welcome: " + Game.PlayerName.trimmed());
    };

    // The board on LeaderboardLayer, nine print zones in from row 10.
    auto drawBoard = [&] {
        image_set_dest(LeaderboardLayer);
        screen_locate(10, 1);
        for (int z = 1; z <= 9; z++) screen_print_next_zone();
        screen_print("Current Leaderboard:");
        for (int i = 1; i <= 20; i++) {
            screen_color(white, black);
            for (int z = 1; z <= 9; z++) screen_print_next_zone();
            const LeaderboardEntry& entry = Leaderboard(i);
            screen_print(entry.Name.str() + ":" + Str(entry.Score) + " ");
        }
    };

    // N or n with the board loaded: a new name, saved at once.
    auto nameEntry = [&] {
        bool upper = key_down(78), lower = key_down(110);
        bool loaded = Game.LeaderboardLoaded == 1;
        // | and &, not || and &&: a condition evaluates every one of its operands (no short-cut).
        if (!((upper | lower) & loaded)) return;
        image_set_dest(ScreenImage);
        screen_print("Enter Name:", PRINT_STAY);
        Game.PlayerName = key_input_vars();
        Game.LeaderboardActive = 1;
        SaveSettings();
        image_set_dest(TextLayer);
        screen_clear();
        image_clear_color(black);
    };

    // ---- on entry
    if (!sound_is_playing(IntroMusic)) Music("Intro", "Loop");
    Game.TitleMode = 1;
    Player1.Frame = 1;
    float savedX = Player1.PosX, savedY = Player1.PosY;
    Player1.PosX = 10;
    Player1.PosY = Game.ResY - 40;
    timer_control(TitleTimer, TIMER_ON);
    SpriteInit(Game.ResX - 20, Game.ResY - 30, 0, 0, "Ship3", 20, 0, 1, 1, 0, 0, 0, 20, 0);
    // Before the first game nothing has made the text layer's black
    // transparent yet: without this the loading screen hides the demo.
    image_set_dest(TextLayer);
    screen_clear();
    image_clear_color(black);

    // ---- the title loop, until Tab is held at the end of a pass
    for (;;) {
        frame_limit(60);
        printTexts();
        if (key_down(27)) Credits();
        if (Game.LeaderboardLoaded == 1) drawBoard();
        MoveStars();
        UpdateSpriteTables();
        ComposeFrame();
        nameEntry();
        if (key_down(9)) break;
    }

    // ---- the game starts: the ship flies off to the right
    PlaySound(18);
    KillAllSprites();
    timer_control(TitleTimer, TIMER_OFF);
    for (;;) {
        frame_limit(30);
        Player1.PosX = Player1.PosX + 50;
        if (Player1.PosX > Game.ResX + 100) break;
        MoveStars();
        UpdateSpriteTables();
        ComposeFrame();
    }
    Player1.PosX = savedX;
    Player1.PosY = savedY;
    Game.TitleMode = 0;
    FadeOut();
    image_set_dest(StarLayer);
    screen_clear();
    image_set_dest(LeaderboardLayer);
    screen_clear();
    image_clear_color(black);
    image_set_dest(ScreenImage);
}

void TitleLaserTimer() {
    if (Game.DesignerMode == 0)
        SpriteInit(10, Game.ResY - 37, 20, 0, "Laser", 0, 0, 1, 1, 0, 1, 30, 0, 0);
}
