// The set, var and rnd commands.
#include "stage_world.h"

using Commands = StageWorld;

TEST_F(Commands, SetEveryKey) {
    // Each row changes at most one of the values reset in the loop. Whole number keys round halves
    // to the even neighbour (2.5 to 2, 3.5 to 4) and wrap at 16 bits: 70000 - 65536 = 4464, and
    // -32769 + 65536 = 32767. A missing value counts as 0, "2x" as 2, and an unknown or empty key
    // changes nothing. The character after "set" may be a colon or a space.
    struct {
        const char* line;
        int health, charges, level, stars, ships;
        float speed, rock;
    } cases[] = {
        {"set:SHIELD:7", 7, 3, 1, 1, 1, 1, 0},
        {"set:shield:2.5", 2, 3, 1, 1, 1, 1, 0},
        {"set:SHIELD:3.5", 4, 3, 1, 1, 1, 1, 0},
        {"set:SHIELD:70000", 4464, 3, 1, 1, 1, 1, 0},  // the low 16 bits
        {"set:SHIELD:-32769", 32767, 3, 1, 1, 1, 1, 0},
        {"set:SHIELD", 0, 3, 1, 1, 1, 1, 0},
        {"SET:SPECIAL:&H10", 10, 16, 1, 1, 1, 1, 0},
        {"set:LASERS:4", 10, 3, 4, 1, 1, 1, 0},
        {"set:Lasers:1e1", 10, 3, 10, 1, 1, 1, 0},
        {"set:STARFIELD:0", 10, 3, 1, 0, 1, 1, 0},
        {"set:SHIPS:0", 10, 3, 1, 1, 0, 1, 0},
        {"set:SPEED:2.25", 10, 3, 1, 1, 1, 2.25f, 0},
        {"set:BACKROCK:1", 10, 3, 1, 1, 1, 1, 1},
        {"set BACKROCK:0.5", 10, 3, 1, 1, 1, 1, 0.5f},
        {"set:SPEEDY:5", 10, 3, 1, 1, 1, 1, 0},
        {"set:SPEED:2x", 10, 3, 1, 1, 1, 2, 0},
        {"set::SHIELD:5", 10, 3, 1, 1, 1, 1, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.line);
        // Reset for every row, so that a key writing to the wrong field shows up against these
        // values.
        Player1.Health = 10;
        Player1.SpecialCharges = 3;
        Player1.WeaponLevel = 1;
        Game.StarsOn = 1;
        Game.ShipsActive = 1;
        Game.SpeedRequested = 1;
        Game.BackRock = 0;
        ScriptSet(c.line);
        EXPECT_EQ(Player1.Health, c.health);
        EXPECT_EQ(Player1.SpecialCharges, c.charges);
        EXPECT_EQ(Player1.WeaponLevel, c.level);
        EXPECT_EQ(Game.StarsOn, c.stars);
        EXPECT_EQ(Game.ShipsActive, c.ships);
        EXPECT_EQ(Game.SpeedRequested, c.speed);
        EXPECT_EQ(Game.BackRock, c.rock);
    }
}

TEST_F(Commands, StarsOffClearsTheStarLayerAfterAnyKey) {
    const uint32_t star = Rgb(200, 200, 200);
    // What counts is StarsOn after the command has been carried out. SHIPS:1 clears the layer
    // because the stars were off already, while STARFIELD:1 switches them on first and so leaves
    // it alone.
    struct {
        const char* line;
        int starsBefore;
        bool cleared;
    } cases[] = {{"set:starfield:0", 1, true}, {"set:SHIPS:0", 1, false}, {"set:SHIPS:1", 0, true},
                 {"set:STARFIELD:1", 0, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.line);
        image_set_dest(StarLayer);
        draw_line(0, 0, W - 1, H - 1, star, DRAW_FILLED);
        // Set to another layer on purpose: finding ScreenImage afterwards proves that ScriptSet
        // selected it.
        image_set_dest(SpriteLayer);
        Game.StarsOn = c.starsBefore;
        ScriptSet(c.line);
        EXPECT_EQ(Pixel(StarLayer, 640, 360), c.cleared ? kBlack : star);
        if (c.cleared) {
            EXPECT_EQ(image_dest(), ScreenImage);
        }
    }
}

TEST_F(Commands, VarEveryNameAndOperator) {
    // Set once for all rows, as ScriptVar only has to read these. TIME is compared with
    // StageClock.
    Player1.Health = 12;
    Player1.Lives = 0;
    Player1.Kills = 30;
    Player1.Score = 100;
    TriggerFlag = 1;
    Game.StageClock = 45;
    // The result is the last field if the test holds, otherwise 0. The operators that work are >,
    // <, =, <> and !=; others give 0 even where the comparison is true, as with SCORE:<=:200 at a
    // score of 100. An unknown name such as HEALTH reads as 0, and a missing last field gives 0.
    // Fractions and negative targets come back unchanged.
    struct {
        const char* line;
        float want;
    } cases[] = {
        {"var:SHIELD:>:11:40", 40},  {"var:SHIELD:>:12:40", 0},  {"var:shield:<:13:40", 40},
        {"var:LIVES:<:1:40", 40},    {"var:LIVES:=:0:41", 41},   {"var:LIVES:<>:0:40", 0},
        {"var:KILLS:<>:29:40", 40},  {"var:KILLS:!=:30:40", 0},  {"var:KILLS:!=:31:7.5", 7.5f},
        {"var:SCORE:=:100:40", 40},  {"var:SCORE:>=:100:40", 0}, {"var:SCORE:>=:0:40", 0},
        {"var:SCORE:<=:200:40", 0},  {"var:SCORE:=>:0:40", 0},   {"var:TRIGGER:=:1:60", 60},
        {"var:TIME:>:44:12", 12},    {"var:TIME:>:45:12", 0},    {"var:HEALTH:=:0:40", 40},
        {"var:SCORE:>:99", 0},       {"var", 0},                 {"var:", 0},
        {"Var SCORE:=:100:40", 40},  {"var:SCORE:=:&H64:40", 40}, {"var:SCORE:=:1E2:-3", -3},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ScriptVar(c.line), c.want);
    }
}

TEST_F(Commands, RndDrawsOnceAndJumpsOnChance) {
    // Equality wins as in Chance: 0.255 is 25.5 %. In "RND-50" the dash is just the separator, not
    // a minus sign.
    struct {
        const char* line;
        float draw, want;
    } cases[] = {
        {"rnd:100:12", 0.999f, 12}, {"rnd:0:12", 0.0f, 12},   {"rnd:0:12", 0.01f, 0},
        {"rnd:50:12", 0.5f, 12},    {"rnd:50:12", 0.51f, 0},  {"rnd 50:12", 0.2f, 12},
        {"RND-50:12", 0.2f, 12},    {"rnd:50", 0.2f, 0},      {"rnd:25.5:9", 0.255f, 9},
        {"rnd", 0.0f, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.line);
        rand_test_feed({c.draw});
        EXPECT_EQ(ScriptRnd(c.line), c.want);
        // The draw is taken even for a bare "rnd", so an incomplete line uses up as many random
        // values as a full one.
        EXPECT_EQ(rand_test_pending(), 0u);
    }
}

TEST_F(Commands, SurplusFieldsAreDropped) {
    Player1.Health = 10;
    // The second key and value pair is not carried out, so the weapon level stays at 1.
    ScriptSet("set:SHIELD:5:LASERS:4");
    EXPECT_EQ(Player1.Health, 5);
    EXPECT_EQ(Player1.WeaponLevel, 1);
    rand_test_feed({0.0f});
    EXPECT_EQ(ScriptRnd("rnd:100:12:13"), 12);
}
