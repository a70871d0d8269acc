// "Boss3" and its parts: the phase table, the objects it creates
// with their exact arguments, the random draws in the order of the steps,
// the pictures and boxes, and the edge cases. Phases are driven by setting
// health and slot states, never by playing whole fights.
#include "player/world_fixture.h"

#include "enemies/boss_checks.h"
#include "enemies/enemies.h"
#include "shell/shell.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float BodyX = world::W - 175.0f;  // as the script places it: 1105

class Boss3World : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Player1.PosY = 360;  // level with the body: TrackPlayerY keeps it still
        // Pictures 1 to 3 of one colour each; picture 4 covers only the left
        // half of its square, so what lies under it shows on the right.
        static int32_t pictures[5] = {};
        if (pictures[1] == 0) {
            for (int i = 1; i <= 4; ++i) {
                pictures[i] = image_new(4, 4, 32);
                uint32_t* px = image_pixels(pictures[i]);
                for (int p = 0; p < 16; ++p) px[p] = (i == 4 && p % 4 >= 2) ? 0u : BossColour(i);
            }
        }
        for (int i = 1; i <= 4; ++i) Boss3Images(i) = pictures[i];
        // Two one-second tunes, the level tune playing.
        static int32_t level = 0, boss = 0;
        if (level == 0) {
            WriteTestWav(TestWavPath());
            level = sound_open(TestWavPath());
            boss = sound_open(TestWavPath());
        }
        LevelMusic = level;
        BossMusic = boss;
        sound_stop(BossMusic);
        sound_play(LevelMusic);
        Drain();
    }
    void TearDown() override {
        sound_stop(LevelMusic);
        sound_stop(BossMusic);
        LevelMusic = BossMusic = 0;
        Drain();
    }

    static uint32_t BossColour(int picture) { return 0xFF000000u | uint32_t(0x30 + picture) << 16 | 0x4040u; }

    // The body as the script's "#" line creates it, in slot 20.
    static ActiveSprite& Spawn(int health = 100) {
        SpriteInit(BodyX, 360, 0, 4, "Boss3", 125, 0, 0, 1, 0, 20, 0, float(health), 500);
        return ActiveSprites(20);
    }
    // A body already in a phase, with its full health 100 kept in Loops.
    static ActiveSprite& Body(int phase, int health = 100) {
        ActiveSprite& s = Spawn(health);
        s.Frame = phase;
        s.Loops = 100;
        return s;
    }
    // A part as the body's start creates it.
    static ActiveSprite& Part(const char* name, int slot, float y = 360, int health = 50) {
        SpriteInit(BodyX, y, 0, 0, name, 125, 0, 0, 1, 0, float(slot), 0, float(health), 0);
        return ActiveSprites(slot);
    }
    // The front part as the split creates it, in slot 18.
    static ActiveSprite& Front(int health = 50) {
        SpriteInit(BodyX, 360, -2, 6, "Bos3f", 125, 0, 0, 1, 0, 18, 0, float(health), 0);
        return ActiveSprites(18);
    }
    // A record of something else holding an active slot.
    static void Occupy(int slot, const char* name = "Expl1") {
        ActiveSprite& s = ActiveSprites(slot);
        s = ActiveSprite{};
        s.Name = name;
        s.Active = 1;
    }
    static void OccupyShot(int slot) {
        ProjectileSprite& p = ProjectileSprites(slot);
        p = ProjectileSprite{};
        p.Name = "Ball1";
        p.Active = 1;
    }

    static void Run(int slot) {
        const float s = float(slot);
        UpdateBoss(s);
    }
    static void Frame() {
        ClearLayer(CollisionLayer);
        ClearLayer(SpriteLayer);
        UpdateSprites();
    }

    // Exactly these draws for the next step: n zeros (every Chance hits, and
    // RandomValue(4, 1, "~") gives -1) or n misses, then one spare.
    static void FeedHits(int n) { rand_test_feed(std::vector<float>(size_t(n), 0.0f)), Spare(); }
    static void FeedMisses(int n) { rand_test_feed(std::vector<float>(size_t(n), 0.999f)), Spare(); }
    static void Spare() { rand_test_feed({0.5f}); }
    static void Drain() {
        while (rand_test_pending()) (void)rand_next();
    }

    static std::vector<int> ShotsNamed(const char* name) {
        std::vector<int> slots;
        for (int i = 1; i <= MAX_PROJECTILES; ++i)
            if (ProjectileSprites(i).Active == 1 && ProjectileSprites(i).Name == name) slots.push_back(i);
        return slots;
    }
    static int CountShots() {
        int n = 0;
        for (int i = 1; i <= MAX_PROJECTILES; ++i) n += ProjectileSprites(i).Active == 1;
        return n;
    }
    static int Boxed(int slot) { return CountColour(CollisionLayer, Rgb(255, 1, slot)); }
    static bool Playing(int32_t s) { return sound_is_playing(s); }
};

// Every field SpriteInit writes into an active record.
void ExpectActive(int slot, float x, float y, float vx, float vy, const char* name, int size, int grow,
                  int sound, int mode, int loops, int frameDelay, int health, int score) {
    SCOPED_TRACE(testing::Message() << "active slot " << slot);
    const ActiveSprite& a = ActiveSprites(slot);
    EXPECT_EQ(a.Name.trimmed(), name);
    EXPECT_EQ(int(a.Active), 1);
    EXPECT_EQ(a.PosX, x);
    EXPECT_EQ(a.PosY, y);
    EXPECT_EQ(a.SpeedX, vx);
    EXPECT_EQ(a.SpeedY, vy);
    EXPECT_EQ(int(a.Size), size);
    EXPECT_EQ(int(a.Grow), grow);
    EXPECT_EQ(int(a.Sound), sound);
    EXPECT_EQ(int(a.Mode), mode);
    EXPECT_EQ(int(a.Loops), loops);
    EXPECT_EQ(int(a.FrameDelay), frameDelay);
    EXPECT_EQ(int(a.Health), health);
    EXPECT_EQ(int(a.Score), score);
    EXPECT_EQ(int(a.Frame), 0);
    EXPECT_EQ(int(a.DelayCount), 0);
    EXPECT_EQ(int(a.Direction), 1);
    EXPECT_EQ(int(a.CollideB), slot);
}

// Every field SpriteInit writes into a projectile record (Loops lands in Life).
void ExpectShot(int slot, float x, float y, float vx, float vy, const char* name, int size, int life,
                int frameDelay) {
    SCOPED_TRACE(testing::Message() << "projectile slot " << slot);
    const ProjectileSprite& p = ProjectileSprites(slot);
    EXPECT_EQ(p.Name.trimmed(), name);
    EXPECT_EQ(int(p.Active), 1);
    EXPECT_EQ(p.PosX, x);
    EXPECT_EQ(p.PosY, y);
    EXPECT_EQ(p.SpeedX, vx);
    EXPECT_EQ(p.SpeedY, vy);
    EXPECT_EQ(int(p.Size), size);
    EXPECT_EQ(int(p.Sound), 0);
    EXPECT_EQ(int(p.Life), life);
    EXPECT_EQ(int(p.FrameDelay), frameDelay);
}

void ExpectBall(int slot, float x, float y) { ExpectShot(slot, x, y, -20, 0, "Ball1", 5, 99, 1); }
void ExpectLaser(int slot, float x, float y, float vy) { ExpectShot(slot, x, y, -25, vy, "Lase4", 5, 1, 1); }
void ExpectBeam(int slot, float x, float y) { ExpectShot(slot, x, y, 0, 0, "Lase3", 20, 1, 2); }
void ExpectDeathBlast(int slot, float x, float y) { ExpectActive(slot, x, y, 0, 0, "Expl3", 10, 1, 3, 3, 2, 1, 0, 0); }

}  // namespace

// ------------------------------------------------------------ the phase table

TEST_F(Boss3World, PhaseTableEnteredLeftHittableFires) {
    struct Row {
        const char* what;
        int phase;                       // the phase the update starts in
        std::function<void()> slots;     // the states of slots 17, 18 and projectile 9
        int health;
        int delay;                       // DelayCount
        int phaseAfter;
        bool hittable;                   // paints the body's box
        int draws;                       // with every Chance hitting
        std::vector<const char*> shots;  // created with every Chance hitting
        int drawsMissing;                // with every Chance missing
    };
    auto parts = [] { Part("Bos3t", 17), Part("Bos3b", 18); };
    auto none = [] {};
    auto front = [] { Front(); };
    const Row rows[] = {
        {"0: left at once, runs phase 1", 0, none, 100, 0, 1, false, 1, {"Ball1"}, 1},
        {"1: both parts there", 1, parts, 100, 0, 1, false, 1, {"Ball1"}, 1},
        {"1: left when 17 and 18 are free", 1, none, 100, 0, 2, false, 1, {"Ball1"}, 1},
        {"2: counting", 2, none, 100, 0, 2, false, 0, {}, 0},
        {"2: left after its 100th update", 2, none, 100, 99, 3, false, 0, {}, 0},
        {"3: left in the same update", 3, none, 100, 0, 4, false, 0, {}, 0},
        {"4: front part there", 4, front, 100, 0, 4, true, 4, {"Lase3", "Lase4"}, 2},
        {"4: left when 18 is free", 4, none, 100, 0, 5, true, 4, {"Lase3", "Lase4"}, 2},
        {"5: alive", 5, none, 1, 0, 5, true, 4, {"Lase3", "Lase4"}, 2},
        {"5: left when Health < 1", 5, none, 0, 0, 5, true, 4, {"Lase3", "Lase4"}, 2},
    };
    for (const Row& r : rows) {
        for (bool hits : {true, false}) {
            SCOPED_TRACE(testing::Message() << r.what << (hits ? ", hits" : ", misses"));
            ClearTables();
            ClearLayer(CollisionLayer);
            r.slots();
            ActiveSprite& s = Body(r.phase, r.health);
            s.DelayCount = r.delay;
            if (hits) FeedHits(r.draws);
            else FeedMisses(r.drawsMissing);
            Run(20);
            EXPECT_EQ(rand_test_pending(), 1u);  // exactly the draws of the steps
            Drain();
            EXPECT_EQ(int(s.Frame), r.phaseAfter);
            EXPECT_EQ(Boxed(20) > 0, r.hittable);
            const std::vector<const char*> want = hits ? r.shots : std::vector<const char*>{};
            EXPECT_EQ(CountShots(), int(want.size()));
            for (const char* name : want) EXPECT_EQ(ShotsNamed(name).size(), 1u) << name;
        }
    }
}

TEST_F(Boss3World, PicturesAndBoxByPhase) {
    // Sample points in the body's square: left half (under picture 4's
    // visible half) and right half (picture 4 transparent there).
    const int left = 1000, right = 1200;
    for (int phase = 1; phase <= 5; ++phase) {
        // The player level with the body, above it and below it: phases 1, 4
        // and 5 first move one step of SpeedY 4 toward it, then draw and box
        // where they moved to; phases 2 and 3 stay put.
        for (int playerY : {360, 100, 620}) {
            SCOPED_TRACE(testing::Message() << "phase " << phase << ", player at " << playerY);
            const bool tracks = phase == 1 || phase >= 4;
            const int y = !tracks || playerY == 360 ? 360 : playerY < 360 ? 356 : 364;
            ClearTables();
            ClearLayer(SpriteLayer);
            ClearLayer(CollisionLayer);
            Player1.PosY = float(playerY);
            if (phase == 1) Part("Bos3t", 17), Part("Bos3b", 18);
            if (phase == 4) Front();
            ActiveSprite& s = Body(phase);
            FeedMisses(phase >= 4 ? 2 : phase == 1 ? 1 : 0);
            Run(20);
            Drain();
            EXPECT_EQ(s.PosY, y);
            const bool attached = phase <= 3;
            // Picture 1, then picture 4 over it while the front part is attached.
            EXPECT_EQ(Pixel(SpriteLayer, left, y), attached ? BossColour(4) : BossColour(1));
            EXPECT_EQ(Pixel(SpriteLayer, right, y), BossColour(1));
            // The whole square and nothing outside it.
            EXPECT_EQ(Pixel(SpriteLayer, 980, y - 125), attached ? BossColour(4) : BossColour(1));
            EXPECT_EQ(Pixel(SpriteLayer, 1230, y + 125), BossColour(1));
            EXPECT_EQ(Pixel(SpriteLayer, 979, y), kBlack);
            EXPECT_EQ(Pixel(SpriteLayer, 1231, y), kBlack);
            EXPECT_EQ(Pixel(SpriteLayer, right, y - 126), kBlack);
            EXPECT_EQ(Pixel(SpriteLayer, right, y + 126), kBlack);
            // Phases 4 and 5: the right half of the square, 120 pixels high.
            if (attached) {
                EXPECT_EQ(Boxed(20), 0);
            } else {
                EXPECT_EQ(Boxed(20), 126 * 121);
                EXPECT_EQ(Pixel(CollisionLayer, 1105, y - 60), Rgb(255, 1, 20));
                EXPECT_EQ(Pixel(CollisionLayer, 1230, y + 60), Rgb(255, 1, 20));
                EXPECT_EQ(Pixel(CollisionLayer, 1104, y), kBlack);
                EXPECT_EQ(Pixel(CollisionLayer, 1105, y - 61), kBlack);
                EXPECT_EQ(Pixel(CollisionLayer, 1105, y + 61), kBlack);
            }
            EXPECT_EQ(image_dest(), SpriteLayer);
        }
    }
}

// Every random shot of the body and its parts: a hit up to its percentage, a
// miss just over it, with exactly the draws of the steps.
TEST_F(Boss3World, EveryFireRateHitsUpToItsBoundAndMissesJustOver) {
    struct Row {
        const char* what;
        std::function<int()> enter;  // sets the slots up, gives the slot to update
        std::vector<float> before;   // misses for the Chances drawn first
        float bound;                 // the percentage as a draw
        int hitDraws;                // further draws of a hit: a laser's random SpeedY
        std::vector<float> after;    // misses for the Chances drawn after it
        const char* shot;
    };
    const Row rows[] = {
        {"phase 1: the body's ball at 13 %", [] { Part("Bos3t", 17), Part("Bos3b", 18), Body(1); return 20; },
         {}, 0.13f, 0, {}, "Ball1"},
        {"the top part's ball at 13 %", [] { Part("Bos3t", 17), Body(1); return 17; }, {}, 0.13f, 0, {}, "Ball1"},
        {"the bottom part's ball at 13 %", [] { Part("Bos3b", 18), Body(1); return 18; }, {}, 0.13f, 0, {},
         "Ball1"},
        {"phase 4: the beam at 2 %", [] { Front(), Body(4); return 20; }, {}, 0.02f, 0, {0.999f}, "Lase3"},
        {"phase 4: the laser at 10 %", [] { Front(), Body(4); return 20; }, {0.999f}, 0.1f, 2, {}, "Lase4"},
        {"phase 5: the beam at 1.5 %", [] { Body(5); return 20; }, {}, 0.015f, 0, {0.999f}, "Lase3"},
        {"phase 5: the laser at 5 %", [] { Body(5); return 20; }, {0.999f}, 0.05f, 2, {}, "Lase4"},
        {"the patrolling front part's laser at 5 %", [] { Front().Frame = 1; return 18; }, {}, 0.05f, 2, {},
         "Lase4"},
    };
    for (const Row& r : rows) {
        for (const BoundDraw& d : DrawsAround(r.bound)) {
            SCOPED_TRACE(testing::Message() << r.what << ", draw " << d.draw);
            ClearTables();
            const int slot = r.enter();
            std::vector<float> feed = r.before;
            feed.push_back(d.draw);
            if (d.fires) feed.insert(feed.end(), size_t(r.hitDraws), 0.5f);
            feed.insert(feed.end(), r.after.begin(), r.after.end());
            rand_test_feed(feed);
            Spare();
            Run(slot);
            EXPECT_EQ(rand_test_pending(), 1u);
            Drain();
            EXPECT_EQ(ShotsNamed(r.shot).size(), d.fires ? 1u : 0u);
            EXPECT_EQ(CountShots(), d.fires ? 1 : 0);
        }
    }
}

// ------------------------------------------------------------ phase 0 and 1

TEST_F(Boss3World, FirstUpdateSwapsTheTuneCreatesBothPartsAndRunsPhaseOne) {
    Player1.PosY = 300;
    ActiveSprite& s = Spawn();
    FeedHits(1);
    Run(20);
    EXPECT_EQ(rand_test_pending(), 1u);
    EXPECT_TRUE(Playing(BossMusic));
    EXPECT_FALSE(Playing(LevelMusic));
    EXPECT_EQ(int(s.Frame), 1);
    EXPECT_EQ(int(s.Loops), 100);  // the full health
    EXPECT_EQ(int(s.Direction), 1);
    // Both parts at the body's position before it moved, half its health each.
    ExpectActive(17, BodyX, 360, 0, 0, "Bos3t", 125, 0, 0, 1, 0, 0, 50, 0);
    ExpectActive(18, BodyX, 360, 0, 0, "Bos3b", 125, 0, 0, 1, 0, 0, 50, 0);
    // Phase 1 ran: tracked the player, drew itself, fired its ball, no box.
    EXPECT_EQ(s.PosY, 356);
    ExpectBall(1, BodyX, 356);
    EXPECT_EQ(Pixel(SpriteLayer, 1200, 356), BossColour(1));
    EXPECT_EQ(Pixel(SpriteLayer, 1000, 356), BossColour(4));
    EXPECT_EQ(Boxed(20), 0);
    EXPECT_EQ(Boxed(17), 0);
    EXPECT_EQ(Boxed(18), 0);
}

TEST_F(Boss3World, PartsGetTheFloorOfHalfTheBodysHealth) {
    struct {
        int health, part;
    } cases[] = {{100, 50}, {37, 18}, {35, 17}, {3, 1}, {1, 0}, {0, 0}, {-1, -1}, {-3, -2}};
    for (auto c : cases) {
        SCOPED_TRACE(c.health);
        ClearTables();
        Spawn(c.health);
        FeedMisses(1);
        Run(20);
        Drain();
        EXPECT_EQ(int(ActiveSprites(17).Health), c.part);
        EXPECT_EQ(int(ActiveSprites(18).Health), c.part);
        EXPECT_EQ(int(ActiveSprites(20).Loops), c.health);
    }
}

TEST_F(Boss3World, InThePassThePartsActFirstInTheNextFrame) {
    Player1.PosY = 300;
    Spawn();
    FeedMisses(1);
    Frame();
    EXPECT_EQ(rand_test_pending(), 1u);  // the body's ball test only
    Drain();
    EXPECT_EQ(ActiveSprites(17).PosY, 360);
    EXPECT_EQ(ActiveSprites(18).PosY, 360);
    EXPECT_EQ(Boxed(17), 0);
    EXPECT_EQ(Boxed(18), 0);
    // Next frame: each part draws its ball test, then the body its own.
    FeedMisses(3);
    Frame();
    EXPECT_EQ(rand_test_pending(), 1u);
    Drain();
    // The parts show where the body was at the end of the previous frame.
    EXPECT_EQ(ActiveSprites(17).PosY, 356);
    EXPECT_EQ(ActiveSprites(18).PosY, 356);
    EXPECT_EQ(ActiveSprites(20).PosY, 352);
    EXPECT_EQ(Boxed(17), 251 * 125);  // the bottom box, painted after it, takes the middle row
    EXPECT_EQ(Boxed(18), 251 * 126);
}

TEST_F(Boss3World, AnyRecordInSlot17Or18KeepsTheBodyShielded) {
    struct {
        const char* what;
        std::function<void()> slots;
        int phaseAfter;
    } cases[] = {
        {"both parts", [] { Part("Bos3t", 17), Part("Bos3b", 18); }, 1},
        {"the top part alone", [] { Part("Bos3t", 17); }, 1},
        {"the bottom part alone", [] { Part("Bos3b", 18); }, 1},
        {"an explosion in 17", [] { Occupy(17, "Expl1"); }, 1},
        {"an explosion in 18", [] { Occupy(18, "Expl3"); }, 1},
        {"a ship in 18", [] { Occupy(18, "Ship3"); }, 1},
        {"nothing", [] {}, 2},
        {"two freed parts", [] { Part("Bos3t", 17).Active = 0, Part("Bos3b", 18).Active = 0; }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearTables();
        c.slots();
        ActiveSprite& s = Body(1);
        FeedMisses(1);
        Run(20);
        Drain();
        EXPECT_EQ(int(s.Frame), c.phaseAfter);
    }
}

TEST_F(Boss3World, WithOnePartLeftThatPartAndTheBodyKeepFiring) {
    Part("Bos3b", 18);
    ActiveSprite& s = Body(1);
    s.PosY = 380;  // the part copies it
    Player1.PosY = 380;
    rand_test_feed({0.0f, 0.0f});  // the part's ball test, then the body's
    Spare();
    Run(18);
    Run(20);
    EXPECT_EQ(rand_test_pending(), 1u);
    Drain();
    EXPECT_EQ(int(s.Frame), 1);
    ExpectBall(1, BodyX, 380 + 62);  // the bottom part's, below the body's centre
    ExpectBall(2, BodyX, 380);       // the body's
}

TEST_F(Boss3World, APartsOwnDeathExplosionInItsSlotKeepsTheBodyShielded) {
    for (int i = 1; i <= 16; ++i) Occupy(i);
    ActiveSprite& top = Part("Bos3t", 17, 360, 0);
    ActiveSprite& s = Body(1);
    s.PosY = 370;
    Player1.PosY = 370;
    FeedHits(1);
    Run(17);
    // The explosion took the part's slot: it stays where the part was, is not
    // drawn as the part, and the part's last ball still flies.
    ExpectDeathBlast(17, BodyX, 360);
    EXPECT_EQ(top.PosY, 360);
    EXPECT_EQ(Boxed(17), 0);
    EXPECT_EQ(CountColour(SpriteLayer, BossColour(2)), 0);
    ExpectBall(1, BodyX, 370 - 62);
    Drain();
    FeedMisses(1);
    Run(20);
    Drain();
    EXPECT_EQ(int(s.Frame), 1);
    // Once the explosion has gone, the next body update leaves phase 1.
    ActiveSprites(17).Active = 0;
    FeedMisses(1);
    Run(20);
    Drain();
    EXPECT_EQ(int(s.Frame), 2);
}

// ------------------------------------------------------------ the parts

TEST_F(Boss3World, PartsFollowTheBodyFireFromItAndPaintHalfBoxes) {
    struct {
        const char* name;
        int slot, picture;
        float ballY;
        int y1, y2;  // the half box's rows
    } cases[] = {{"Bos3t", 17, 2, 400 - 62, 275, 400}, {"Bos3b", 18, 3, 400 + 62, 400, 525}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearTables();
        ClearLayer(SpriteLayer);
        ClearLayer(CollisionLayer);
        ActiveSprite& p = Part(c.name, c.slot);
        ActiveSprite& body = Body(1);
        body.PosX = 1100;  // wherever slot 20 is
        body.PosY = 400;
        FeedHits(1);
        Run(c.slot);
        EXPECT_EQ(rand_test_pending(), 1u);
        Drain();
        EXPECT_EQ(p.PosX, 1100);
        EXPECT_EQ(p.PosY, 400);
        ExpectBall(1, 1100, c.ballY);
        EXPECT_EQ(Boxed(c.slot), 251 * 126);
        EXPECT_EQ(Pixel(CollisionLayer, 975, c.y1), Rgb(255, 1, c.slot));
        EXPECT_EQ(Pixel(CollisionLayer, 1225, c.y2), Rgb(255, 1, c.slot));
        EXPECT_EQ(Pixel(CollisionLayer, 1100, c.y1 - 1), kBlack);
        EXPECT_EQ(Pixel(CollisionLayer, 1100, c.y2 + 1), kBlack);
        EXPECT_EQ(Pixel(SpriteLayer, 1100, 300), BossColour(c.picture));
        EXPECT_EQ(Pixel(SpriteLayer, 1100, 500), BossColour(c.picture));
        EXPECT_EQ(image_dest(), SpriteLayer);
        // With a miss no ball.
        FeedMisses(1);
        Run(c.slot);
        Drain();
        EXPECT_EQ(CountShots(), 1);
    }
}

// A part's ball leaves floor(Size / 2) above or below the body's centre, not
// the rounded half: odd sizes tell them apart.
TEST_F(Boss3World, APartsBallLeavesTheFloorOfHalfItsSizeFromTheBody) {
    struct {
        const char* name;
        int slot, size;
        float ballY;
    } cases[] = {{"Bos3t", 17, 125, 400 - 62}, {"Bos3b", 18, 125, 400 + 62}, {"Bos3t", 17, 123, 400 - 61},
                 {"Bos3b", 18, 123, 400 + 61}, {"Bos3t", 17, 127, 400 - 63}, {"Bos3b", 18, 127, 400 + 63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " of size " << c.size);
        ClearTables();
        Part(c.name, c.slot).Size = float(c.size);
        Body(1).PosY = 400;
        FeedHits(1);
        Run(c.slot);
        EXPECT_EQ(rand_test_pending(), 1u);
        Drain();
        ASSERT_EQ(CountShots(), 1);
        ExpectBall(1, BodyX, c.ballY);
    }
}

TEST_F(Boss3World, ADyingPartStillFollowsAndFiresButIsNotDrawn) {
    for (const char* name : {"Bos3t", "Bos3b"}) {
        SCOPED_TRACE(name);
        ClearTables();
        ClearLayer(SpriteLayer);
        ClearLayer(CollisionLayer);
        const int slot = std::string(name) == "Bos3t" ? 17 : 18;
        Player1.Score = 7;
        Player1.Kills = 3;
        ActiveSprite& p = Part(name, slot, 360, 0);
        ActiveSprite& body = Body(1);
        body.PosY = 380;
        FeedHits(1);
        Run(slot);
        EXPECT_EQ(rand_test_pending(), 1u);
        Drain();
        EXPECT_EQ(int(p.Active), 0);
        ExpectDeathBlast(1, BodyX, 360);  // where the part was
        EXPECT_EQ(p.PosY, 380);
        ExpectBall(1, BodyX, slot == 17 ? 380 - 62 : 380 + 62);
        EXPECT_EQ(Boxed(slot), 0);
        EXPECT_EQ(CountColour(SpriteLayer, BossColour(slot == 17 ? 2 : 3)), 0);
        EXPECT_EQ(int(Player1.Score), 7);
        EXPECT_EQ(int(Player1.Kills), 3);
        // A part no longer active does nothing at all.
        Spare();
        Run(slot);
        EXPECT_EQ(rand_test_pending(), 1u);
        Drain();
    }
}

// ------------------------------------------------------------ phase 2 and 3

TEST_F(Boss3World, PhaseTwoLastsExactly100UpdatesAndPhaseThreeOne) {
    ActiveSprite& s = Body(1);
    FeedMisses(1);
    Run(20);
    Drain();
    ASSERT_EQ(int(s.Frame), 2);
    Player1.PosY = 100;  // phases 2 and 3 do not move
    Spare();
    int pause = 0, split = 0;
    while (s.Frame == 2 && pause < 1000) {
        ClearLayer(CollisionLayer);
        ClearLayer(SpriteLayer);
        Run(20);
        ++pause;
        EXPECT_EQ(Boxed(20), 0);
        EXPECT_EQ(Pixel(SpriteLayer, 1000, 360), BossColour(4));
        EXPECT_EQ(Pixel(SpriteLayer, 1200, 360), BossColour(1));
    }
    EXPECT_EQ(pause, 100);
    EXPECT_EQ(int(s.DelayCount), 100);
    while (s.Frame == 3 && split < 10) {
        Run(20);
        ++split;
    }
    EXPECT_EQ(split, 1);
    EXPECT_EQ(int(s.Frame), 4);
    EXPECT_EQ(rand_test_pending(), 1u);  // neither phase draws
    Drain();
    EXPECT_EQ(s.PosY, 360);
    EXPECT_EQ(CountShots(), 0);
}

TEST_F(Boss3World, TheSplitThrowsTenExplosionsAndReleasesTheFrontPart) {
    ActiveSprite& s = Body(3);
    s.PosY = 330;
    Spare();
    Run(20);
    EXPECT_EQ(rand_test_pending(), 1u);
    Drain();
    // A column from 40 pixels above to 50 below the centre, 20 to its right.
    for (int i = 1; i <= 10; ++i) ExpectActive(i, BodyX + 20, 330 - 50 + 10 * i, 0, 0, "Expl1", 15, 0, 4, 2, 0, 1, 0, 0);
    EXPECT_EQ(int(ActiveSprites(11).Active), 0);
    EXPECT_EQ(s.SpeedY, 6);
    ExpectActive(18, BodyX, 330, -2, 6, "Bos3f", 125, 0, 0, 1, 0, 0, 50, 0);
    EXPECT_EQ(int(s.Frame), 4);
    EXPECT_EQ(Boxed(20), 0);
    EXPECT_EQ(Pixel(SpriteLayer, 1000, 330), BossColour(4));
}

TEST_F(Boss3World, TheFrontPartGetsHalfTheHealthAtTheSplit) {
    struct {
        int health, front;
    } cases[] = {{100, 50}, {37, 18}, {35, 17}, {3, 1}, {1, 0}, {-1, -1}, {-3, -2}};
    for (auto c : cases) {
        SCOPED_TRACE(c.health);
        ClearTables();
        Body(3, c.health);
        Run(20);
        EXPECT_EQ(int(ActiveSprites(18).Health), c.front);
        EXPECT_EQ(int(ActiveSprites(20).Health), c.health);  // not tested before phase 4
    }
}

TEST_F(Boss3World, AFrontPartBornDeadLetsTheBodyExposeItselfInTheSameFrame) {
    // Health lowered to 1 by what needs no box: the front part gets 0.
    ActiveSprite& s = Body(3, 1);
    Frame();
    ASSERT_EQ(int(ActiveSprites(18).Health), 0);
    // Next frame: the front part (slot 18) dies first, then the body finds 18 free.
    FeedMisses(2);
    Frame();
    Drain();
    EXPECT_EQ(int(ActiveSprites(18).Active), 0);
    EXPECT_EQ(int(s.Frame), 5);
    EXPECT_EQ(int(s.Health), 100);
    // Still boxed in its dying update (the body's box, painted later, covers its right end).
    EXPECT_EQ(Pixel(CollisionLayer, 1043, 330), Rgb(255, 1, 18));
    EXPECT_EQ(Pixel(CollisionLayer, 1104, 390), Rgb(255, 1, 18));
}

// ------------------------------------------------------------ phase 4

TEST_F(Boss3World, InPhaseFourHealthBelowTwentyBecomesTheFullHealth) {
    struct {
        int health, after;
    } cases[] = {{-5, 100}, {0, 100}, {1, 100}, {19, 100}, {20, 20}, {21, 21}, {150, 150}};
    for (auto c : cases) {
        SCOPED_TRACE(c.health);
        ClearTables();
        Front();
        ActiveSprite& s = Body(4, c.health);
        FeedMisses(2);
        Run(20);
        Drain();
        EXPECT_EQ(int(s.Health), c.after);
        EXPECT_EQ(int(s.Active), 1);  // it cannot die here
        EXPECT_EQ(int(s.Frame), 4);
    }
}

TEST_F(Boss3World, EnteringPhaseFiveAlwaysRefills) {
    for (int health : {-5, 0, 19, 20, 60, 150}) {
        SCOPED_TRACE(health);
        ClearTables();
        ActiveSprite& s = Body(4, health);
        FeedMisses(2);
        Run(20);
        Drain();
        EXPECT_EQ(int(s.Frame), 5);
        EXPECT_EQ(int(s.Health), 100);
    }
}

TEST_F(Boss3World, PhaseFourBeamGoesIntoSlotNineAndItsChanceIsDrawnEvenWhenTaken) {
    struct {
        const char* what;
        bool slotNineTaken;
        std::vector<float> draws;
        bool beam, laser;
        float laserSpeedY;
    } cases[] = {
        {"beam and laser", false, {0.0f, 0.0f, 0.99f, 0.9f}, true, true, 4},
        {"beam only", false, {0.019f, 0.5f}, true, false, 0},
        {"beam missed at 2 %", false, {0.021f, 0.5f}, false, false, 0},
        {"laser only", false, {0.5f, 0.09f, 0.0f, 0.0f}, false, true, -1},
        {"laser missed at 10 %", false, {0.5f, 0.11f}, false, false, 0},
        // The beam's hit is spent on a taken slot; the next draw is the laser's.
        {"slot 9 taken, both hit", true, {0.0f, 0.0f, 0.5f, 0.5f}, false, true, -3},
        {"slot 9 taken, laser misses", true, {0.0f, 0.5f}, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearTables();
        Front();
        ActiveSprite& s = Body(4);
        s.PosY = 350;
        Player1.PosY = 350;
        if (c.slotNineTaken) OccupyShot(9);
        rand_test_feed(c.draws);
        Spare();
        Run(20);
        EXPECT_EQ(rand_test_pending(), 1u);
        Drain();
        if (c.beam) ExpectBeam(9, BodyX, 350);
        EXPECT_EQ(ShotsNamed("Lase3").size(), c.beam ? 1u : 0u);
        // The laser takes the first free projectile slot.
        ASSERT_EQ(ShotsNamed("Lase4").size(), c.laser ? 1u : 0u);
        if (c.laser) ExpectLaser(1, BodyX, 350, c.laserSpeedY);
    }
}

// ------------------------------------------------------------ phase 5

TEST_F(Boss3World, PhaseFiveBeamTakesTheFirstFreeSlotOnlyWhileSlotNineIsFree) {
    struct {
        const char* what;
        int taken;  // projectile slots 1 to this one in use
        bool nine;  // slot 9 in use
        std::vector<float> draws;
        int beamSlot;  // 0: none
    } cases[] = {
        {"free table", 0, false, {0.014f, 0.5f}, 1},
        {"missed at 1.5 %", 0, false, {0.016f, 0.5f}, 0},
        {"slots 1 to 4 taken", 4, false, {0.0f, 0.5f}, 5},
        {"slot 9 taken", 0, true, {0.0f, 0.5f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearTables();
        for (int i = 1; i <= c.taken; ++i) OccupyShot(i);
        if (c.nine) OccupyShot(9);
        Body(5);
        rand_test_feed(c.draws);
        Spare();
        Run(20);
        EXPECT_EQ(rand_test_pending(), 1u);
        Drain();
        const std::vector<int> beams = ShotsNamed("Lase3");
        ASSERT_EQ(beams.size(), c.beamSlot ? 1u : 0u);
        if (c.beamSlot) ExpectBeam(c.beamSlot, BodyX, 360);
    }
}

TEST_F(Boss3World, PhaseFiveLaserAtFivePercentAndTheBodyTracksThePlayer) {
    ActiveSprite& s = Body(5);
    Player1.PosY = 500;
    rand_test_feed({0.9f, 0.05f, 0.99f, 0.2f});
    Spare();
    Run(20);
    EXPECT_EQ(rand_test_pending(), 1u);
    Drain();
    ExpectLaser(1, BodyX, 360, -4);  // fired before the move
    EXPECT_EQ(s.PosY, 364);
    EXPECT_EQ(Boxed(20), 126 * 121);
}

TEST_F(Boss3World, TheDyingUpdateStillFiresDrawsAndBoxesOnce) {
    Player1.Score = 1000;
    Player1.Kills = 9;
    Music("Boss", "Swap");
    ActiveSprite& s = Body(5, 0);
    s.PosY = 340;
    Player1.PosY = 300;
    FeedHits(4);
    Run(20);
    EXPECT_EQ(rand_test_pending(), 1u);
    Drain();
    EXPECT_EQ(int(s.Active), 0);
    EXPECT_EQ(int(Player1.Score), 1500);
    EXPECT_EQ(int(Player1.Kills), 10);
    EXPECT_FALSE(Playing(BossMusic));
    EXPECT_TRUE(Playing(LevelMusic));
    ExpectDeathBlast(1, BodyX, 340);  // at its centre, not the big "Expl2"
    EXPECT_TRUE(ActiveNamed("Expl2").empty());
    ExpectBeam(1, BodyX, 340);
    ExpectLaser(2, BodyX, 340, -1);
    EXPECT_EQ(s.PosY, 336);  // still tracks
    EXPECT_EQ(Boxed(20), 126 * 121);
    EXPECT_EQ(Pixel(CollisionLayer, 1105, 276), Rgb(255, 1, 20));
    EXPECT_EQ(Pixel(SpriteLayer, 1000, 336), BossColour(1));
    // Once gone, it is not updated again.
    ClearLayer(CollisionLayer);
    Spare();
    Run(20);
    EXPECT_EQ(rand_test_pending(), 1u);
    EXPECT_EQ(Boxed(20), 0);
    EXPECT_EQ(int(Player1.Score), 1500);
}

TEST_F(Boss3World, PhaseFiveDiesOnlyBelowOne) {
    for (int health : {1, 0, -7}) {
        SCOPED_TRACE(health);
        ClearTables();
        ActiveSprite& s = Body(5, health);
        FeedMisses(2);
        Run(20);
        Drain();
        EXPECT_EQ(int(s.Active), health < 1 ? 0 : 1);
        EXPECT_EQ(int(s.Health), health);  // no refill in phase 5
    }
}

// ------------------------------------------------------------ the front part

TEST_F(Boss3World, TheFrontPartSlides50UpdatesAndEnds100PixelsLeftOfTheBody) {
    ActiveSprite& body = Body(3);
    Run(20);
    ActiveSprite& f = ActiveSprites(18);
    Spare();
    for (int k = 1; k <= 50; ++k) {
        ClearLayer(CollisionLayer);
        ClearLayer(SpriteLayer);
        Run(18);
        EXPECT_EQ(f.PosX, BodyX - 2 * k);
        EXPECT_EQ(f.PosY, 360);
        EXPECT_EQ(int(f.DelayCount), k);
        EXPECT_EQ(int(f.Frame), k == 50 ? 1 : 0);
        EXPECT_EQ(Boxed(18), 91 * 61);
    }
    EXPECT_EQ(rand_test_pending(), 1u);  // sliding draws nothing
    Drain();
    EXPECT_EQ(f.PosX, body.PosX - 100);
    // Its box: from (PosX - 60, PosY - 30) to (PosX + 30, PosY + 30); its picture 4.
    EXPECT_EQ(Pixel(CollisionLayer, 945, 330), Rgb(255, 1, 18));
    EXPECT_EQ(Pixel(CollisionLayer, 1035, 390), Rgb(255, 1, 18));
    EXPECT_EQ(Pixel(CollisionLayer, 944, 360), kBlack);
    EXPECT_EQ(Pixel(CollisionLayer, 1036, 360), kBlack);
    EXPECT_EQ(Pixel(CollisionLayer, 1000, 329), kBlack);
    EXPECT_EQ(Pixel(SpriteLayer, 900, 360), BossColour(4));
    EXPECT_EQ(image_dest(), SpriteLayer);
    // Then it patrols, upwards first at the raised SpeedY, and fires at 5 %.
    rand_test_feed({0.04f, 0.0f, 0.99f});
    Spare();
    Run(18);
    EXPECT_EQ(rand_test_pending(), 1u);
    Drain();
    EXPECT_EQ(f.PosX, 1005);
    EXPECT_EQ(f.PosY, 354);
    ExpectLaser(1, 1005, 354, 1);
    FeedMisses(1);
    Run(18);
    Drain();
    EXPECT_EQ(f.PosY, 348);
    EXPECT_EQ(CountShots(), 1);
}

TEST_F(Boss3World, TheFrontPartsPatrolTurnsAtTheBodysSizeBounds) {
    struct {
        float y;
        int direction;
        float after;
        int turned;
    } cases[] = {{136, 1, 130, 1}, {135, 1, 129, 2}, {589, 2, 595, 2}, {590, 2, 596, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.y);
        ClearTables();
        ActiveSprite& f = Front();
        f.Frame = 1;
        f.PosY = c.y;
        f.Direction = c.direction;
        FeedMisses(1);
        Run(18);
        Drain();
        EXPECT_EQ(f.PosY, c.after);
        EXPECT_EQ(int(f.Direction), c.turned);
    }
}

TEST_F(Boss3World, TheFrontPartStillMovesFiresDrawsAndBoxesInItsDyingUpdate) {
    struct {
        int stage;
        float x, y;
        int draws;
    } cases[] = {{0, 1103, 360, 0}, {1, 1105, 354, 3}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stage);
        ClearTables();
        ClearLayer(CollisionLayer);
        ClearLayer(SpriteLayer);
        Player1.Score = 0;
        Player1.Kills = 0;
        ActiveSprite& f = Front(0);
        f.Frame = c.stage;
        FeedHits(c.draws);
        Run(18);
        EXPECT_EQ(rand_test_pending(), 1u);
        Drain();
        EXPECT_EQ(int(f.Active), 0);
        ExpectDeathBlast(1, BodyX, 360);  // where it was before this update's move
        EXPECT_EQ(f.PosX, c.x);
        EXPECT_EQ(f.PosY, c.y);
        EXPECT_EQ(Boxed(18), 91 * 61);
        EXPECT_EQ(Pixel(CollisionLayer, int(c.x) - 60, int(c.y) - 30), Rgb(255, 1, 18));
        EXPECT_EQ(Pixel(SpriteLayer, int(c.x) - 100, int(c.y)), BossColour(4));
        EXPECT_EQ(ShotsNamed("Lase4").size(), c.stage == 1 ? 1u : 0u);
        if (c.stage == 1) ExpectLaser(1, c.x, c.y, -1);
        EXPECT_EQ(int(Player1.Score), 0);
        EXPECT_EQ(int(Player1.Kills), 0);
    }
}

// ------------------------------------------------------------ dispatch and spawn lock

TEST_F(Boss3World, OnlyActiveRecordsOfTheFourNamesAreUpdated) {
    ActiveSprite& s = Spawn();
    s.Active = 0;
    Front().Active = 0;
    Spare();
    Run(20);
    Run(18);
    EXPECT_EQ(rand_test_pending(), 1u);
    EXPECT_EQ(int(s.Frame), 0);
    EXPECT_EQ(ActiveSprites(18).PosX, BodyX);
    EXPECT_FALSE(Playing(BossMusic));
}

TEST_F(Boss3World, UnderTheSpawnLockOnlyTheExplosionsAppear) {
    ActiveSprite& s = Spawn();
    Game.SpawnLock = 1;  // the player died after the spawn line
    FeedHits(1);
    Run(20);
    Drain();
    // No parts: slots 17 and 18 are free in the first update already.
    EXPECT_EQ(int(ActiveSprites(17).Active), 0);
    EXPECT_EQ(int(ActiveSprites(18).Active), 0);
    EXPECT_EQ(int(s.Frame), 2);
    EXPECT_TRUE(Playing(BossMusic));
    EXPECT_EQ(CountShots(), 0);
    // The split: ten explosions, no front part; phase 4 goes on to 5 at once.
    s.Frame = 3;
    Run(20);
    EXPECT_EQ(ActiveNamed("Expl1").size(), 10u);
    EXPECT_EQ(int(ActiveSprites(18).Active), 0);
    FeedHits(4);
    Run(20);
    Drain();
    EXPECT_EQ(int(s.Frame), 5);
    EXPECT_EQ(CountShots(), 0);
}
