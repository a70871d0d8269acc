// One frame of each enemy ship kind: shots by controlled draws, rewards,
// retirement, the teleporter's states and the spawn lock.
#include "sprites/world.h"

#include "enemies/enemies.h"

#include <string>

namespace {

// Gives the tests one ship in slot 1, a one-frame step and a way to empty the queue of fed draws.
// Ship fills the slot, Run advances it, and the test then reads the sprite, projectile and
// power-up tables. Tests that loop over cases call ClearTables before each spawn, because Ship
// hands back slot 1 whatever was there before.
class EnemyShips : public SpriteWorld {
protected:
    void SetUp() override {
        SpriteWorld::SetUp();
        Player1.PosY = 300;
    }
    // A ship as the script spawns it, in slot 1, at (x, 300).
    static ActiveSprite& Ship(const std::string& name, float x = 640, float speedX = -3,
                              float speedY = 0, int health = 2, int score = 20) {
        SpriteInit(x, 300, speedX, speedY, name, 20, 0, 0, 1, 0, 0, name == "Ship0" ? 15 : 0,
                   float(health), float(score));
        // This refers to the table entry itself, so a test can change the ship between frames and
        // read it after each Run.
        return ActiveSprites(1);
    }
    static void Run(int slot = 1) {
        const float s = float(slot);
        UpdateEnemyShip(s);
    }
    // Leftover draws would be taken by the next case's first frame, so cases that feed more than a
    // frame uses empty the queue here.
    static void Drain() {
        while (rand_test_pending()) (void)rand_next();
    }
};

struct Shot {
    const char* name;
    float x, y, vx, vy;
    int life;
};

const char* const kKinds[] = {"Ship0", "Ship1", "Ship2", "Ship3", "Ship4",
                              "Ship5", "Ship6", "Ship7", "Ship8"};

}  // namespace

TEST_F(EnemyShips, EachKindsShotsByControlledDraws) {
    // Ships start at x 640 and move to 637 before they fire; size 20.
    struct {
        const char* kind;
        // Draws are taken in a fixed order. Ship7's first is its turn test and Ship6's its
        // teleport test; one per gun follows. For Ship4 a missed gun costs one draw and a hit
        // takes two more, for the drift and its sign: in 0.9, 0.0, 0.99, 0.6 the upper gun misses,
        // the lower one hits, 0.99 gives 4 and 0.6 makes it positive.
        std::vector<float> draws;
        std::vector<Shot> shots;
    } cases[] = {
        {"Ship8", {0.0f, 0.99f, 0.5f, 0.0f, 0.9f},
         {{"Lase4", 637, 280, -25, -4, 1}, {"Lase4", 637, 320, -25, 1, 1}}},
        {"Ship8", {0.11f}, {}},
        {"Ship7", {0.9f, 0.0f, 0.0f}, {{"Lase4", 637, 280, -25, 0, 1}, {"Lase4", 637, 320, -25, 0, 1}}},
        {"Ship7", {0.9f, 0.9f, 0.09f}, {{"Lase4", 637, 320, -25, 0, 1}}},
        {"Ship6", {0.9f, 0.0f, 0.0f}, {{"Ball1", 637, 280, -15, 0, 99}, {"Ball1", 637, 320, -15, 0, 99}}},
        {"Ship5", {0.09f, 0.11f}, {{"Ball1", 637, 280, -15, 0, 99}}},
        {"Ship4", {0.0f, 0.5f, 0.2f, 0.05f, 0.0f, 0.9f},
         {{"Ball1", 637, 280, -12, -3, 99}, {"Ball1", 637, 320, -12, 1, 99}}},
        {"Ship4", {0.9f, 0.0f, 0.99f, 0.6f}, {{"Ball1", 637, 320, -12, 4, 99}}},
        {"Ship3", {}, {}},
        {"Ship2", {0.049f}, {{"Ball1", 637, 300, -20, 0, 99}}},
        {"Ship2", {0.051f}, {}},
        {"Ship1", {0.0f, 0.99f, 0.3f}, {{"Ball1", 637, 300, -7, -3, 99}}},
        {"Ship1", {0.0f, 0.0f, 0.7f}, {{"Ball1", 637, 300, -7, 0, 99}}},
        {"Ship0", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " with " << c.draws.size() << " draws");
        ClearTables();
        Ship(c.kind);
        rand_test_feed(c.draws);
        // The spare draw makes the count a two-way check: a kind that draws too often eats it and
        // leaves 0, one that draws too seldom leaves more than 1.
        rand_test_feed({0.5f});
        Run();
        EXPECT_EQ(rand_test_pending(), 1u);  // exactly the draws the kind makes
        Drain();
        // A wrong count ends the test here, since the loop below would otherwise read slots that
        // hold no shot.
        ASSERT_EQ(CountProjectiles(), int(c.shots.size()));
        for (size_t k = 0; k < c.shots.size(); ++k) {
            SCOPED_TRACE(k);
            const ProjectileSprite& p = ProjectileSprites(int(k) + 1);
            const Shot& w = c.shots[k];
            EXPECT_EQ(p.Name.trimmed(), w.name);
            EXPECT_EQ(p.PosX, w.x);
            EXPECT_EQ(p.PosY, w.y);
            EXPECT_EQ(p.SpeedX, w.vx);
            EXPECT_EQ(p.SpeedY, w.vy);
            EXPECT_EQ(int(p.Life), w.life);
            EXPECT_EQ(int(p.Size), 5);
            EXPECT_EQ(int(p.FrameDelay), 1);
            EXPECT_EQ(int(p.Sound), 0);
        }
    }
}

// From x 1 a step of -3 ends at -2, past the left edge. With health 0 as well, destruction wins
// over retirement: the ship pays its 30 and becomes an explosion.
TEST_F(EnemyShips, DestroyedShipPaysOutRetiredShipDoesNot) {
    for (const char* kind : kKinds) {
        const bool asteroid = std::string(kind) == "Ship0";
        struct {
            float x;
            int health;
            bool destroyed, retired;
        } cases[] = {{640, 0, true, false}, {1, 1, false, true}, {1, 0, true, true}, {640, 1, false, false}};
        for (auto c : cases) {
            SCOPED_TRACE(testing::Message() << kind << " x " << c.x << " health " << c.health);
            ClearTables();
            // The checks below count colours over whole layers, so a picture left from the case
            // before would be counted too.
            ClearLayer(CollisionLayer);
            ClearLayer(SpriteLayer);
            Player1.Score = 100;
            Player1.Kills = 4;
            Ship(kind, c.x, -3, 0, c.health, 30);
            FeedMisses(60);  // no shots, no drop, the most shrapnel
            Run();
            Drain();
            // The asteroid retires only once below 0, one frame later.
            const bool gone = c.destroyed || (c.retired && !asteroid);
            EXPECT_EQ(int(Player1.Score), c.destroyed ? 130 : 100);
            // A destroyed asteroid adds to the score but not to the kills.
            EXPECT_EQ(int(Player1.Kills), c.destroyed && !asteroid ? 5 : 4);
            EXPECT_EQ(ActiveSprites(1).Name.trimmed(), c.destroyed ? "Expl1" : kind);
            // A destroyed ship keeps its slot as the explosion, so Active stays 1 even at x -2.
            EXPECT_EQ(int(ActiveSprites(1).Active), gone && !c.destroyed ? 0 : 1);
            EXPECT_EQ(CountProjectiles(asteroid ? "Debri" : "Metal"), c.destroyed ? 4 : 0);
            EXPECT_EQ(int(PowerUpSprites(1).Active), 0);
            if (c.destroyed) {
                const ActiveSprite& e = ActiveSprites(1);
                EXPECT_EQ(int(e.Size), asteroid ? 15 : 20);
                EXPECT_EQ(e.PosX, c.x - 3);
                EXPECT_EQ(e.PosY, 300);
                EXPECT_EQ(int(e.Mode), 2);
                EXPECT_EQ(int(e.FrameDelay), 1);
                EXPECT_EQ(int(e.Sound), 0);
                EXPECT_EQ(int(e.Grow), 1);
                EXPECT_EQ(int(e.Loops), 0);
                EXPECT_EQ(e.SpeedX, 0);
                EXPECT_EQ(e.SpeedY, 0);
            }
            // Only a ship still flying is drawn and boxed.
            EXPECT_EQ(CountColour(CollisionLayer, Rgb(255, 1, 1)) > 0, !gone);
            // The live asteroid at x -2 still counts as drawn: its square reaches 20 pixels to
            // each side, so part of it is on the screen.
            EXPECT_EQ(CountColour(SpriteLayer, kPictureColour) > 0, !gone);
        }
    }
}

TEST_F(EnemyShips, DeathDropsAPowerUpAtTheShip) {
    Ship("Ship5", 640, -3, 0, 0, 20);
    // Shots miss; the first drop test wins; then one piece of shrapnel.
    rand_test_feed({0.9f, 0.9f, 0.0f, 0.0f, 0.9f, 0.5f, 0.5f, 0.5f});
    Run();
    // Eight draws in all: two shot tests, one drop test and five for the shrapnel. Winning the
    // first drop test skips the other four.
    EXPECT_EQ(rand_test_pending(), 0u);
    EXPECT_EQ(PowerUpSprites(1).Name.trimmed(), "Heal1");
    EXPECT_EQ(PowerUpSprites(1).PosX, 637);
    EXPECT_EQ(PowerUpSprites(1).PosY, 300);
    EXPECT_EQ(CountProjectiles("Metal"), 1);
}

// These two kinds handle death before their shot test, so a ship with health 0 still fires from
// its last position. The order of the fed draws depends on this; Ship5 above draws for its shots
// first.
TEST_F(EnemyShips, ShipsTwoAndOneFireAfterTheirDeath) {
    for (const char* kind : {"Ship2", "Ship1"}) {
        SCOPED_TRACE(kind);
        ClearTables();
        Ship(kind, 640, -1.5f, 0, 0, 10);
        // Five drop misses, one piece of shrapnel, then the shot test hits.
        rand_test_feed({0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.0f, 0.9f, 0.5f, 0.5f, 0.5f, 0.0f});
        // Ship1 takes these two for the vertical speed of its shot. Ship2 does not need them, so
        // Drain has to follow.
        rand_test_feed({0.5f, 0.9f});
        Run();
        Drain();
        EXPECT_EQ(CountProjectiles("Ball1"), 1);
        // The one piece of shrapnel took slot 1, which puts the ball in slot 2, at 640 - 1.5 =
        // 638.5.
        EXPECT_EQ(ProjectileSprites(2).PosX, 638.5f);
        EXPECT_EQ(ProjectileSprites(2).PosY, 300);
    }
}

// The step from 27 to 23 passes the bound and turns the ship down, direction 2. The random turn
// comes after that in the same frame, so a draw of 0.0 flips it back to 1 and the next frame
// climbs to 19, while 0.9 leaves it at 2 and it returns to 27.
TEST_F(EnemyShips, Ship7RandomTurnUndoesABoundTurn) {
    struct {
        float turnDraw;
        int direction;
        float nextY;
    } cases[] = {{0.0f, 1, 19}, {0.9f, 2, 27}};
    for (auto c : cases) {
        SCOPED_TRACE(c.turnDraw);
        ClearTables();
        ActiveSprite& s = Ship("Ship7", 640, -3, 4, 3, 30);
        s.PosY = 27;  // one step above the top bound of 25
        rand_test_feed({c.turnDraw, 0.9f, 0.9f});
        Run();
        EXPECT_EQ(s.PosY, 23);
        EXPECT_EQ(int(s.Direction), c.direction);
        FeedMisses(3);
        Run();
        EXPECT_EQ(s.PosY, c.nextY);
    }
}

TEST_F(EnemyShips, AsteroidAnimatesAndRetiresOnlyBelowZero) {
    ActiveSprite& s = Ship("Ship0", 640, -1.5f, 0, 1, 5);
    std::vector<int> changes;
    int last = 0;
    for (int f = 1; f <= 50; ++f) {
        Run();
        // The comma keeps the update of last under the if. Since last starts at 0, frame 1 is
        // recorded for the first picture.
        if (s.Frame != last) changes.push_back(f), last = s.Frame;
    }
    EXPECT_EQ(changes, (std::vector<int>{1, 16, 32, 48}));
    EXPECT_EQ(int(s.Frame), 1);  // 3 wrapped to 1

    ClearTables();
    // Two steps of 1.5 pass through exactly 0, which does not retire the asteroid. Frame 2 tests 0
    // and then moves to -1.5, so only frame 3 sees a negative position.
    ActiveSprite& a = Ship("Ship0", 1.5f, -1.5f, 0, 1, 5);
    Run();
    EXPECT_EQ(a.PosX, 0);
    EXPECT_EQ(int(a.Active), 1);
    Run();
    EXPECT_EQ(a.PosX, -1.5f);
    EXPECT_EQ(int(a.Active), 1);  // moved below 0 after the test
    Run();
    EXPECT_EQ(int(a.Active), 0);
    EXPECT_EQ(int(Player1.Score), 0);
}

// Frame holds the stage (1 flying, 2 vanishing, 3 hidden, 4 returning) and Loops counts within it.
// Health drops to 0 before frame 5, yet nothing is paid until frame 22, because death is not acted
// on during the teleport.
TEST_F(EnemyShips, TeleporterStatesBoxesAndDeathOnReturn) {
    ActiveSprite& s = Ship("Ship6", 1000, -3, 0, 2, 20);
    Player1.PosY = 500;
    // Frame 1 starts the teleport; no draws until it is back in frame 22.
    rand_test_feed({0.0f, 0.9f, 0.9f});
    std::vector<std::pair<int, int>> states;
    std::vector<bool> boxed;
    for (int f = 1; f <= 21; ++f) {
        ClearLayer(CollisionLayer);
        if (f == 5) s.Health = 0;  // hit by position while vanishing
        Run();
        states.push_back({s.Frame, s.Loops});
        boxed.push_back(CountColour(CollisionLayer, Rgb(255, 1, 1)) > 0);
        if (f == 10) {
            EXPECT_EQ(s.PosY, 300);
        }
        if (f == 11) {
            EXPECT_EQ(s.PosY, 500);  // jumped to the player's height
        }
    }
    EXPECT_EQ(rand_test_pending(), 0u);
    // The pairs are read after each frame: Loops is 2 to 10 in frames 1 to 9, 11 in frame 10, 10
    // in frame 11 with the jump, then 9 down to 1, and 0 in frame 21.
    std::vector<std::pair<int, int>> want;
    for (int l = 2; l <= 10; ++l) want.push_back({2, l});
    want.push_back({3, 11});
    want.push_back({4, 10});
    for (int l = 9; l >= 1; --l) want.push_back({4, l});
    want.push_back({1, 0});
    EXPECT_EQ(states, want);
    EXPECT_EQ(boxed, std::vector<bool>(21, false));
    EXPECT_EQ(int(s.Active), 1);
    EXPECT_EQ(int(Player1.Score), 0);
    EXPECT_EQ(s.PosX, 1000 - 21 * 3);  // drifted on meanwhile

    // First frame back: it fires, and dies.
    ClearLayer(CollisionLayer);
    rand_test_feed({0.9f, 0.0f, 0.9f});
    // Five drop tests, two draws for the amount of shrapnel, and three for each of its four
    // pieces.
    FeedMisses(5 + 2 + 12);
    Run();
    Drain();
    EXPECT_EQ(int(Player1.Score), 20);
    EXPECT_EQ(int(Player1.Kills), 1);
    EXPECT_EQ(CountProjectiles("Ball1"), 1);
    EXPECT_EQ(CountColour(CollisionLayer, Rgb(255, 1, 1)), 0);
}

TEST_F(EnemyShips, TeleporterBoxedWhileFlying) {
    Ship("Ship6", 1000, -3, 0, 2, 20);
    FeedMisses(3);
    Run();
    EXPECT_GT(CountColour(CollisionLayer, Rgb(255, 1, 1)), 0);
    EXPECT_EQ(int(ActiveSprites(1).Frame), 1);
}

TEST_F(EnemyShips, UnderTheSpawnLockShipsExplodeButLeaveNothing) {
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        ClearTables();
        Player1.Score = 0;
        // The kind before leaves the lock at 1, so it is released for the spawn and set again only
        // once the ship is in its slot.
        Game.SpawnLock = 0;
        Ship(kind, 640, -3, 4, 0, 10);
        Game.SpawnLock = 1;  // the player died after the ship came
        // Every test succeeds: fire, drop, shrapnel all asked for.
        rand_test_feed(std::vector<float>(40, 0.0f));
        Run();
        Drain();
        EXPECT_EQ(ActiveSprites(1).Name.trimmed(), "Expl1");
        EXPECT_EQ(CountActive(), 1);
        EXPECT_EQ(CountProjectiles(), 0);
        EXPECT_EQ(int(PowerUpSprites(1).Active), 0);
        EXPECT_EQ(int(Player1.Score), 10);
    }
}

TEST_F(EnemyShips, SelectionNeedsAKnownNameAndActive) {
    for (const char* name : {"Ship9", "ShipA"}) {
        SCOPED_TRACE(name);
        ClearTables();
        // The slot is filled by hand with an active, moving sprite, so the name alone can stop the
        // update. If it were accepted, x would become 497.
        ActiveSprite& s = ActiveSprites(1);
        s.Active = 1;
        s.Name = name;
        s.PosX = 500;
        s.SpeedX = -3;
        Run();
        EXPECT_EQ(s.PosX, 500);
    }
    ClearTables();
    ActiveSprite& s = Ship("Ship3", 500);
    s.Active = 0;
    Run();
    EXPECT_EQ(s.PosX, 500);
}

TEST_F(EnemyShips, EachKindDrawsItsOwnPictureAndTheTeleportRunsItsPictures) {
    // A picture of its own colour in every entry the ships use.
    std::vector<int32_t> made;
    auto picture = [&](uint32_t colour) {
        int32_t p = image_new(4, 4, 32);
        std::fill(image_pixels(p), image_pixels(p) + 16, colour);
        made.push_back(p);
        return p;
    };
    // The first channel tells the table and the last one the entry, so a single pixel shows which
    // picture was drawn.
    for (int n = 1; n <= 8; ++n) ShipImages(n) = picture(Rgb(10, 0, n));
    for (int n = 1; n <= 3; ++n) AsteroidImages(n) = picture(Rgb(20, 0, n));
    for (int n = 1; n <= 10; ++n) TeleportImages(n) = picture(Rgb(30, 0, n));
    // What the ship in slot 1 drew this frame at its centre.
    auto drawn = [&] {
        ClearLayer(SpriteLayer);
        Run();
        const ActiveSprite& s = ActiveSprites(1);
        return Pixel(SpriteLayer, int(s.PosX), int(s.PosY));
    };

    for (int n = 1; n <= 8; ++n) {
        const std::string kind = "Ship" + std::to_string(n);
        SCOPED_TRACE(kind);
        ClearTables();
        Ship(kind);
        FeedMisses(10);
        EXPECT_EQ(drawn(), Rgb(10, 0, n));
        Drain();
    }

    ClearTables();
    const ActiveSprite& rock = Ship("Ship0");
    for (int f = 1; f <= 40; ++f) {
        // This has to come before rock.Frame is read: drawn() runs the frame and may advance the
        // picture.
        const uint32_t got = drawn();
        EXPECT_EQ(got, Rgb(20, 0, int(rock.Frame))) << "frame " << f;
    }
    EXPECT_EQ(int(rock.Frame), 3);

    // The teleport: pictures 1 to 10, one empty frame, 10 down to 1, then
    // the ship again; effect 11 when it starts to vanish and when it jumps.
    ClearTables();
    Ship("Ship6");
    rand_test_feed({0.0f, 0.9f, 0.9f});
    std::vector<uint32_t> pictures, want;
    std::vector<int> soundAt;
    for (int f = 1; f <= 22; ++f) {
        LoadTestSounds();
        // Frame 22 is the first since frame 1 to take draws: the teleport test and both guns.
        if (f == 22) FeedMisses(3);
        pictures.push_back(drawn());
        if (PlayingSounds() == std::vector<int>{11}) soundAt.push_back(f);
        else EXPECT_EQ(PlayingSounds(), std::vector<int>{}) << "frame " << f;
    }
    for (int n = 1; n <= 10; ++n) want.push_back(Rgb(30, 0, n));
    want.push_back(Rgb(0, 0, 0));
    for (int n = 10; n >= 1; --n) want.push_back(Rgb(30, 0, n));
    want.push_back(Rgb(10, 0, 6));
    EXPECT_EQ(pictures, want);
    EXPECT_EQ(soundAt, (std::vector<int>{1, 11}));
    Drain();

    for (int32_t p : made) image_free(p);
}
