// The boss framework, "Boss1" and "Boss2" with its turrets, run through the
// real active-sprite pass: the phase rows, the shared blocks in every form,
// the edge cases of each phase and the two music swaps.
#include "sprites/world.h"

#include "enemies/bosses.h"
#include "enemies/boss_checks.h"
#include "enemies/enemies.h"
#include "shell/shell.h"

#include <string>
#include <vector>

namespace {

// The three tunes, each a one-second test sound, all stopped.
void LoadTestMusic() {
    static int32_t tunes[3] = {};
    if (tunes[0] == 0) {
        WriteTestWav(TestWavPath());
        for (int32_t& t : tunes) t = sound_open(TestWavPath());
    }
    IntroMusic = tunes[0];
    LevelMusic = tunes[1];
    BossMusic = tunes[2];
    for (int32_t t : tunes) sound_stop(t);
}

bool Playing(int32_t sound) { return sound_is_playing(sound); }
double Position(int32_t sound) { return sound_test_info(sound).position; }

struct Shot {
    const char* name;
    float x, y, vx, vy;
    int life, size, delay;
};

// A collision box: its colour over the rows top to bottom (inclusive).
struct Box {
    uint32_t colour;
    int top, bottom;
};

class Bosses : public SpriteWorld {
protected:
    void SetUp() override {
        SpriteWorld::SetUp();
        LoadTestMusic();
        Player1.PosY = 200;
    }
    void TearDown() override {
        // Every test feeds exactly or drains what it fed.
        while (rand_test_pending()) (void)rand_next();
    }

    // As the script's spawn line puts it into slot 20 ("!" and "@").
    static ActiveSprite& Spawn(const std::string& name) {
        SpriteInit(float(W - 100), float(H / 2), 0, 4, name, 100, 0, 0, 1, 0, 20, 0, 100,
                   name == "Boss1" ? 100 : 300);
        return ActiveSprites(BossSlot);
    }
    static ActiveSprite& Boss() { return ActiveSprites(BossSlot); }

    // One frame of the active-sprite pass on fresh layers.
    static void Frame() {
        ClearLayer(CollisionLayer);
        ClearLayer(SpriteLayer);
        UpdateSprites();
    }
    // A frame in which every Chance misses.
    static void QuietFrame() {
        FeedMisses(40);
        Frame();
        while (rand_test_pending()) (void)rand_next();
    }
    // A frame with exactly these draws: every one of them is used, no more.
    static void FrameWith(const std::vector<float>& draws) {
        rand_test_feed(draws);
        rand_test_feed({0.5f});
        Frame();
        EXPECT_EQ(rand_test_pending(), 1u) << "draws made: " << draws.size() + 1 - rand_test_pending();
        while (rand_test_pending()) (void)rand_next();
    }

    // Boss2 in its open phase, its turrets shot away: the next frame runs
    // its phase-2 steps for the first time.
    static ActiveSprite& OpenBoss2() {
        ActiveSprite& b = Spawn("Boss2");
        QuietFrame();  // start, turrets created
        ActiveSprites(18).Active = 0;
        ActiveSprites(19).Active = 0;
        QuietFrame();  // phase 1 finds both slots free: phase 2, SpeedY 6
        return b;
    }

    static uint32_t CollisionAt(int x, int y) { return Pixel(CollisionLayer, x, y) | world::kBlack; }
    static void ExpectBox(const Box& b) {
        SCOPED_TRACE(testing::Message() << "box " << std::hex << b.colour << std::dec << " rows "
                                        << b.top << " to " << b.bottom);
        for (int x : {W - 195, W - 100, W - 5}) {
            EXPECT_EQ(CollisionAt(x, b.top), b.colour);
            EXPECT_EQ(CollisionAt(x, b.bottom), b.colour);
            EXPECT_NE(CollisionAt(x, b.top - 2), b.colour);
            EXPECT_NE(CollisionAt(x, b.bottom + 2), b.colour);
        }
    }
    static void ExpectShots(const std::vector<Shot>& shots) {
        ASSERT_EQ(CountProjectiles(), int(shots.size()));
        for (size_t k = 0; k < shots.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "shot " << k);
            const ProjectileSprite& p = ProjectileSprites(int(k) + 1);
            const Shot& w = shots[k];
            EXPECT_EQ(p.Name.trimmed(), w.name);
            EXPECT_EQ(p.PosX, w.x);
            EXPECT_EQ(p.PosY, w.y);
            EXPECT_EQ(p.SpeedX, w.vx);
            EXPECT_EQ(p.SpeedY, w.vy);
            EXPECT_EQ(int(p.Life), w.life);
            EXPECT_EQ(int(p.Size), w.size);
            EXPECT_EQ(int(p.FrameDelay), w.delay);
        }
    }
};

const uint32_t kBossColour = world::Rgb(255, 1, 20);
const uint32_t kUpperTurretColour = world::Rgb(255, 1, 19);
const uint32_t kLowerTurretColour = world::Rgb(100, 1, 18);

}  // namespace

// One row per boss phase: how each phase moves, fires, can be
// hit and can die, each in the frame that first runs its steps.
TEST_F(Bosses, PhaseRows) {
    struct Row {
        const char* boss;
        int phase;
        float y1;  // PosY after the frame, from 360 (352 for the open phase)
        std::vector<float> fireDraws;  // every Chance hits, with the values drawn
        std::vector<Shot> shots;
        std::vector<Box> boxes;
        std::vector<uint32_t> noBoxes;
        bool canDie;
    } rows[] = {
        // "Boss1", its first frame: patrols up by 4, a ball from its centre,
        // the full box.
        {"Boss1", 1, 356, {0.0f, 0.5f, 0.9f},
         {{"Ball1", 1180, 356, -7, 3, 3, 5, 1}},
         {{kBossColour, 256, 456}}, {}, true},
        // "Boss2", its second frame (the turrets' first): patrols, the lower
        // turret (slot 18) and then the upper (slot 19) fire from where the
        // boss was at the end of the last frame; no body box, cannot die.
        {"Boss2", 1, 352, {0.0f, 0.0f, 0.5f, 0.9f, 0.0f, 0.99f, 0.2f, 0.0f},
         {{"Ball1", 1180, 406, -7, 3, 99, 5, 1}, {"Ball1", 1180, 306, -7, -4, 99, 5, 1}},
         {{kUpperTurretColour, 256, 355}, {kLowerTurretColour, 357, 456}}, {kBossColour}, false},
        // "Boss2", its first open frame: tracks the player with SpeedY 6, the
        // beam at its left edge, the half-height box.
        {"Boss2", 2, 346, {0.0f},
         {{"Lase3", 1080, 346, 0, 0, 1, 20, 2}},
         {{kBossColour, 296, 396}}, {kUpperTurretColour, kLowerTurretColour}, true},
    };
    auto enter = [](const Row& r) -> ActiveSprite& {
        ClearTables();
        Player1.Score = 0;
        Player1.Kills = 0;
        if (r.phase == 2) return OpenBoss2();
        ActiveSprite& b = Spawn(r.boss);
        if (std::string(r.boss) == "Boss2") QuietFrame();
        return b;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.boss << " phase " << r.phase);
        {
            SCOPED_TRACE("moves, fires, can be hit");
            ActiveSprite& b = enter(r);
            FrameWith(r.fireDraws);
            EXPECT_EQ(int(b.Frame), r.phase);
            EXPECT_EQ(b.PosY, r.y1);
            EXPECT_EQ(b.PosX, 1180);
            ExpectShots(r.shots);
            for (const Box& box : r.boxes) ExpectBox(box);
            for (uint32_t c : r.noBoxes) EXPECT_EQ(CountColour(CollisionLayer, c), 0);
            EXPECT_GT(CountColour(SpriteLayer, kPictureColour), 0);
        }
        {
            SCOPED_TRACE("can die");
            ActiveSprite& b = enter(r);
            b.Health = 0;
            QuietFrame();
            EXPECT_EQ(int(b.Active), r.canDie ? 0 : 1);
            EXPECT_EQ(int(Player1.Kills), r.canDie ? 1 : 0);
            EXPECT_EQ(int(Player1.Score), r.canDie ? int(b.Score) : 0);
            EXPECT_EQ(CountColour(CollisionLayer, kBossColour), 0);
        }
    }
}

TEST_F(Bosses, FirstFrameStartsTheBossAndItsTurrets) {
    ActiveSprite& b = Spawn("Boss2");
    b.Direction = 2;
    b.Health = 101;
    QuietFrame();
    EXPECT_EQ(int(b.Frame), 1);
    EXPECT_EQ(int(b.Direction), 1);  // set to 1, then one step up
    EXPECT_EQ(b.PosY, 356);
    struct {
        int slot;
        const char* name;
    } parts[] = {{19, "Bos2a"}, {18, "Bos2b"}};
    for (auto p : parts) {
        SCOPED_TRACE(p.name);
        const ActiveSprite& t = ActiveSprites(p.slot);
        EXPECT_EQ(t.Name.trimmed(), p.name);
        EXPECT_EQ(int(t.Active), 1);
        EXPECT_EQ(t.PosX, 1180);
        EXPECT_EQ(t.PosY, 360);  // where the boss started
        EXPECT_EQ(t.SpeedX, 0);
        EXPECT_EQ(t.SpeedY, 0);
        EXPECT_EQ(int(t.Size), 100);
        EXPECT_EQ(int(t.Health), 50);  // floor(101 / 2)
        EXPECT_EQ(int(t.Score), 0);
        EXPECT_EQ(int(t.Mode), 1);
        EXPECT_EQ(int(t.Frame), 0);
        EXPECT_EQ(int(t.CollideB), p.slot);
    }
    // Only the body is drawn in the first frame, and it has no box.
    EXPECT_EQ(CountColour(CollisionLayer, kUpperTurretColour), 0);
    EXPECT_EQ(CountColour(CollisionLayer, kLowerTurretColour), 0);
    EXPECT_EQ(CountColour(CollisionLayer, kBossColour), 0);
    // The second frame: the turrets ride on the boss's position of the end
    // of the first frame and are drawn and boxed.
    QuietFrame();
    EXPECT_EQ(b.PosY, 352);
    EXPECT_EQ(ActiveSprites(18).PosY, 356);
    EXPECT_EQ(ActiveSprites(19).PosY, 356);
    EXPECT_GT(CountColour(CollisionLayer, kUpperTurretColour), 0);
    EXPECT_GT(CountColour(CollisionLayer, kLowerTurretColour), 0);
}

// The turn-phase move of both bosses is the patrol: it keeps its direction
// wherever the player is and turns only once past a bound.
TEST_F(Bosses, PatrolIgnoresThePlayerAndTurnsPastItsBounds) {
    struct {
        const char* boss;
        float y;
        int direction;
        float playerY;
        float after;
        int directionAfter;
    } cases[] = {
        {"Boss1", 360, 1, 600, 356, 1},  // going up, the player below
        {"Boss1", 360, 2, 100, 364, 2},  // going down, the player above
        {"Boss2", 360, 1, 600, 356, 1},
        {"Boss2", 360, 2, 100, 364, 2},
        {"Boss2", 360, 1, 360, 356, 1},  // level with the player
        {"Boss2", 108, 1, 50, 104, 2},   // above Size + 5 after the step: turns
        {"Boss2", 109, 1, 50, 105, 1},   // on the bound: not yet
        {"Boss2", 618, 2, 700, 622, 1},  // below ResY - Size after the step: turns
        {"Boss2", 616, 2, 700, 620, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boss << " from " << c.y << " direction " << c.direction
                                        << ", player at " << c.playerY);
        ClearTables();
        ActiveSprite& b = Spawn(c.boss);
        QuietFrame();  // started: its turrets are there, so Boss2 stays in phase 1
        b.PosY = c.y;
        b.Direction = c.direction;
        Player1.PosY = c.playerY;
        QuietFrame();
        EXPECT_EQ(int(b.Frame), 1);
        EXPECT_EQ(b.PosY, c.after);
        EXPECT_EQ(int(b.Direction), c.directionAfter);
    }
}

// Boss1's ball and Boss2's beam: a hit up to the percentage, a miss just over
// it (Boss2's turrets are pinned with their own tests below).
TEST_F(Bosses, FireRatesHitUpToTheirBoundAndMissJustOver) {
    struct {
        const char* what;
        bool open;      // Boss2 in its open phase, else Boss1 started
        float bound;    // the percentage as a draw
        int hitDraws;   // further draws of a hit: the ball's random SpeedY
        const char* shot;
    } rows[] = {
        {"Boss1 ball at 13 %", false, 0.13f, 2, "Ball1"},
        {"Boss2 beam at 1.5 %", true, 0.015f, 0, "Lase3"},
    };
    for (const auto& r : rows) {
        for (const BoundDraw& d : DrawsAround(r.bound)) {
            SCOPED_TRACE(testing::Message() << r.what << ", draw " << d.draw);
            ClearTables();
            if (r.open) {
                OpenBoss2();
            } else {
                Spawn("Boss1");
                QuietFrame();
            }
            std::vector<float> feed{d.draw};
            if (d.fires) feed.insert(feed.end(), size_t(r.hitDraws), 0.5f);
            FrameWith(feed);
            EXPECT_EQ(CountProjectiles(r.shot), d.fires ? 1 : 0);
            EXPECT_EQ(CountProjectiles(), d.fires ? 1 : 0);
        }
    }
}

// floor(Health / 2), not rounded: odd healths tell them apart.
TEST_F(Bosses, TurretsGetTheFloorOfHalfTheBossHealth) {
    struct {
        int health, turret;
    } cases[] = {{100, 50}, {101, 50}, {103, 51}, {3, 1}, {1, 0}, {0, 0}, {-1, -1}, {-3, -2}};
    for (auto c : cases) {
        SCOPED_TRACE(c.health);
        ClearTables();
        ActiveSprite& b = Spawn("Boss2");
        b.Health = c.health;
        QuietFrame();
        EXPECT_EQ(int(ActiveSprites(19).Health), c.turret);
        EXPECT_EQ(int(ActiveSprites(18).Health), c.turret);
        EXPECT_EQ(int(b.Health), c.health);
    }
}

TEST_F(Bosses, EachTurretDrawsBothTestsAndFiresOnlyOnItsOwn) {
    struct {
        std::vector<float> draws;  // slot 18 ("Bos2b") first, then slot 19 ("Bos2a")
        std::vector<float> shotYs;
    } cases[] = {
        {{0.0f, 0.2f, 0.2f, 0.0f}, {}},                          // only the other's tests hit
        {{0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f}, {406, 306}},
        {{0.13f, 0.1299f, 0.0f, 0.0f, 0.131f, 0.5f}, {406}},     // 13 % is the bound
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draws.size());
        ClearTables();
        Spawn("Boss2");
        QuietFrame();
        FrameWith(c.draws);
        ASSERT_EQ(CountProjectiles("Ball1"), int(c.shotYs.size()));
        for (size_t k = 0; k < c.shotYs.size(); ++k)
            EXPECT_EQ(ProjectileSprites(int(k) + 1).PosY, c.shotYs[k]);
    }
}

TEST_F(Bosses, Boss2CannotDieInPhase1ButItsLostHealthCountsInPhase2) {
    ActiveSprite& b = Spawn("Boss2");
    QuietFrame();
    b.Health = -5;  // the special beam hits by position, box or not
    for (int f = 0; f < 5; ++f) QuietFrame();
    EXPECT_EQ(int(b.Active), 1);
    EXPECT_EQ(int(b.Frame), 1);
    EXPECT_EQ(int(Player1.Score), 0);
    ActiveSprites(18).Active = 0;
    ActiveSprites(19).Active = 0;
    QuietFrame();  // phase 2 begins: still alive
    EXPECT_EQ(int(b.Frame), 2);
    EXPECT_EQ(int(b.Active), 1);
    EXPECT_EQ(b.SpeedY, 6);
    const float y = b.PosY;
    QuietFrame();  // the first phase-2 frame: dies
    EXPECT_EQ(int(b.Active), 0);
    EXPECT_EQ(int(Player1.Score), 300);
    EXPECT_EQ(int(Player1.Kills), 1);
    // The big explosion where it died, before it moved on once more.
    const ActiveSprite& e = ActiveSprites(1);
    EXPECT_EQ(e.Name.trimmed(), "Expl2");
    EXPECT_EQ(e.PosX, 1230);
    EXPECT_EQ(e.PosY, y + 50);
    EXPECT_EQ(int(e.Size), 20);
    EXPECT_EQ(int(e.Grow), 20);
    EXPECT_EQ(int(e.Mode), 2);
    EXPECT_EQ(int(e.Loops), 1);
    EXPECT_EQ(int(e.FrameDelay), 2);
    EXPECT_EQ(int(e.Sound), 0);
    EXPECT_EQ(b.PosY, y - 6);  // tracked toward the player after its death
    EXPECT_EQ(CountColour(CollisionLayer, kBossColour), 0);
}

TEST_F(Bosses, Phase2WaitsWhileAnyRecordHoldsATurretSlot) {
    ActiveSprite& b = Spawn("Boss2");
    QuietFrame();
    ActiveSprites(18).Active = 0;
    ActiveSprites(19).Active = 0;
    // Not a turret: any record in use in slot 19 keeps the boss shielded.
    SpriteInit(500, 500, 0, 0, "Expl1", 10, 0, 0, 2, 0, 19, 1, 0, 0);
    ActiveSprites(19).Name = "Other";  // left alone by the pass
    for (int f = 0; f < 3; ++f) QuietFrame();
    EXPECT_EQ(int(b.Frame), 1);
    ActiveSprites(19).Active = 0;
    QuietFrame();
    EXPECT_EQ(int(b.Frame), 2);
}

TEST_F(Bosses, TurretsOwnExplosionsDelayPhase2) {
    // Slots 1 to 17 taken, so the turrets' explosions land in their own slots.
    for (int i = 1; i <= 17; ++i) {
        ActiveSprites(i).Active = 1;
        ActiveSprites(i).Name = "Other";
    }
    ActiveSprite& b = Spawn("Boss2");
    QuietFrame();
    ActiveSprites(18).Health = 0;
    QuietFrame();
    EXPECT_EQ(ActiveSprites(18).Name.trimmed(), "Expl3");
    EXPECT_EQ(int(ActiveSprites(18).Active), 1);
    EXPECT_EQ(int(b.Frame), 1);
    ActiveSprites(19).Health = 0;
    int opened = 0;
    for (int f = 1; f <= 300 && opened == 0; ++f) {
        const int phase = b.Frame;
        QuietFrame();
        // Nothing is created after slot 20's update here, so the slots as
        // the frame left them are the slots the boss saw.
        const bool free = ActiveSprites(18).Active == 0 && ActiveSprites(19).Active == 0;
        EXPECT_EQ(int(b.Frame) == 2, phase == 2 || free) << "frame " << f;
        if (b.Frame == 2) opened = f;
    }
    EXPECT_GT(opened, 10);  // the explosions held the slots for a while
    EXPECT_EQ(int(Player1.Score), 0);  // turrets give nothing
    EXPECT_EQ(int(Player1.Kills), 0);
}

TEST_F(Bosses, DestroyedBossOrTurretStillFiresOnceInThatFrame) {
    {
        SCOPED_TRACE("Boss1");
        ActiveSprite& b = Spawn("Boss1");
        b.Health = 0;
        FrameWith({0.0f, 0.0f, 0.9f});
        EXPECT_EQ(int(b.Active), 0);
        EXPECT_EQ(int(Player1.Score), 100);
        EXPECT_EQ(int(Player1.Kills), 1);
        ExpectShots({{"Ball1", 1180, 356, -7, 1, 3, 5, 1}});
        EXPECT_EQ(ActiveSprites(1).Name.trimmed(), "Expl2");
        EXPECT_EQ(ActiveSprites(1).PosY, 410);  // where it died, before the move
        EXPECT_EQ(CountColour(CollisionLayer, kBossColour), 0);
        EXPECT_EQ(CountColour(SpriteLayer, kPictureColour), 0);  // the explosion comes next frame
    }
    {
        SCOPED_TRACE("Boss2");
        ClearTables();
        Player1.Score = 0;
        ActiveSprite& b = OpenBoss2();
        b.Health = 0;
        FrameWith({0.015f});
        EXPECT_EQ(int(b.Active), 0);
        EXPECT_EQ(int(Player1.Score), 300);
        ExpectShots({{"Lase3", 1080, 346, 0, 0, 1, 20, 2}});
    }
    {
        SCOPED_TRACE("turret");
        ClearTables();
        Player1.Score = 0;
        Player1.Kills = 0;
        Spawn("Boss2");
        QuietFrame();
        ActiveSprites(19).Health = 0;
        // Slot 18 misses twice; slot 19 dies, moves and fires.
        FrameWith({0.9f, 0.9f, 0.0f, 0.5f, 0.2f, 0.9f});
        const ActiveSprite& t = ActiveSprites(19);
        EXPECT_EQ(int(t.Active), 0);
        EXPECT_EQ(t.PosY, 356);  // moved with the boss
        ExpectShots({{"Ball1", 1180, 306, -7, -3, 99, 5, 1}});
        // Its explosion, at its centre, in the first free slot.
        const ActiveSprite& e = ActiveSprites(1);
        EXPECT_EQ(e.Name.trimmed(), "Expl3");
        EXPECT_EQ(e.PosX, 1180);
        EXPECT_EQ(e.PosY, 360);
        ExpectPartExplosion(e);
        EXPECT_EQ(CountColour(CollisionLayer, kUpperTurretColour), 0);
        EXPECT_GT(CountColour(CollisionLayer, kLowerTurretColour), 0);
        EXPECT_EQ(int(Player1.Score), 0);
        EXPECT_EQ(int(Player1.Kills), 0);
    }
}

TEST_F(Bosses, StartedUnderTheSpawnLock) {
    struct {
        bool slot18Held;
        int phaseAfterFirst;
    } cases[] = {{false, 2}, {true, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.slot18Held);
        ClearTables();
        Game.SpawnLock = 0;
        ActiveSprite& b = Spawn("Boss2");
        if (c.slot18Held) SpriteInit(500, 500, 0, 0, "Expl1", 10, 0, 0, 3, 99, 18, 1, 0, 0);
        Game.SpawnLock = 1;  // the player died between the spawn and the first frame
        QuietFrame();
        EXPECT_TRUE(Playing(BossMusic));
        EXPECT_EQ(ActiveSprites(19).Active, 0);
        EXPECT_EQ(int(ActiveSprites(18).Active), c.slot18Held ? 1 : 0);
        if (c.slot18Held) {
            EXPECT_EQ(ActiveSprites(18).Name.trimmed(), "Expl1");
        }
        EXPECT_EQ(int(b.Frame), c.phaseAfterFirst);
        EXPECT_EQ(b.SpeedY, c.phaseAfterFirst == 2 ? 6 : 4);
        if (!c.slot18Held) {
            // Open from the second frame: boxed; the beam is rolled but refused.
            FrameWith({0.0f});
            EXPECT_GT(CountColour(CollisionLayer, kBossColour), 0);
            EXPECT_EQ(CountProjectiles(), 0);
        }
    }
    Game.SpawnLock = 0;
}

TEST_F(Bosses, BeamOnlyWhileProjectileSlot9IsFree) {
    ActiveSprite& b = OpenBoss2();
    (void)b;
    SpriteInit(100, 100, -1, 0, "Ball1", 5, 0, 0, 3, 99, 9, 1, 0, 0);
    FrameWith({0.0f});  // the Chance is drawn, but slot 9 is taken
    EXPECT_EQ(CountProjectiles("Lase3"), 0);
    ProjectileSprites(9).Active = 0;
    FrameWith({0.0151f});  // just over 1.5 %
    EXPECT_EQ(CountProjectiles("Lase3"), 0);
    FrameWith({0.015f});
    EXPECT_EQ(CountProjectiles("Lase3"), 1);
    EXPECT_EQ(ProjectileSprites(1).Name.trimmed(), "Lase3");  // the first free slot
}

TEST_F(Bosses, MusicSwapsAtTheStartAndTheDeath) {
    for (const char* name : {"Boss1", "Boss2"}) {
        SCOPED_TRACE(name);
        ClearTables();
        LoadTestMusic();
        Music("Level", "Play");
        timer_delay(0.3);
        ActiveSprite& b = std::string(name) == "Boss1" ? Spawn(name) : OpenBoss2();
        if (std::string(name) == "Boss1") QuietFrame();
        // The level tune paused where it was, the boss tune from its start.
        EXPECT_FALSE(Playing(LevelMusic));
        EXPECT_TRUE(Playing(BossMusic));
        EXPECT_LT(Position(BossMusic), 0.01);
        const double paused = Position(LevelMusic);
        EXPECT_NEAR(paused, 0.3, 0.01);
        timer_delay(0.2);
        QuietFrame();
        EXPECT_TRUE(Playing(BossMusic));
        EXPECT_FALSE(Playing(LevelMusic));
        EXPECT_DOUBLE_EQ(Position(LevelMusic), paused);
        b.Health = 0;
        QuietFrame();
        EXPECT_EQ(int(b.Active), 0);
        EXPECT_FALSE(Playing(BossMusic));
        EXPECT_TRUE(Playing(LevelMusic));
        EXPECT_NEAR(Position(LevelMusic), paused, 0.01);
        EXPECT_FALSE(Playing(IntroMusic));
    }
}

TEST_F(Bosses, BossesRunWhateverShipsActiveSays) {
    Game.ShipsActive = 0;
    ActiveSprite& b = Spawn("Boss1");
    QuietFrame();
    EXPECT_EQ(int(b.Frame), 1);
    EXPECT_EQ(b.PosY, 356);
}

TEST_F(Bosses, DispatchLeavesOtherNamesAndUnusedPartsAlone) {
    struct {
        const char* name;
        int active;
    } cases[] = {{"Boss1", 0}, {"Boss2", 0}, {"Bos2a", 0}, {"Bos2b", 0}, {"Bos2c", 1},
                 {"boss1", 1}, {"Bos3t", 0}, {"Bos4a", 0}, {"Bossy", 1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        ClearTables();
        SpriteInit(640, 300, 0, 4, "Boss1", 100, 0, 0, 1, 0, 20, 0, 0, 100);  // a dying boss
        ActiveSprite& s = ActiveSprites(19);
        s.Name = c.name;
        s.Active = c.active;
        s.PosX = 10;
        s.PosY = 20;
        s.Health = 0;
        const float slot = 19;
        UpdateBoss(slot);
        EXPECT_EQ(s.PosX, 10);
        EXPECT_EQ(s.PosY, 20);
        EXPECT_EQ(int(s.Frame), 0);
        EXPECT_EQ(int(s.Active), c.active);
        EXPECT_EQ(CountActive(), 1 + c.active);  // no explosion anywhere
        EXPECT_FALSE(Playing(BossMusic));
    }
}

// The forms Boss3 and Boss4 use, on a record of their own.
TEST_F(Bosses, SharedBlocksInEveryForm) {
    auto body = [] {
        ClearTables();
        LoadTestMusic();
        Player1.Score = 10;
        Player1.Kills = 2;
        SpriteInit(1105, 360, 0, 4, "Boss3", 125, 0, 0, 1, 0, 20, 0, 100, 500);
        ActiveSprite& b = ActiveSprites(BossSlot);
        b.Direction = 2;
        return &b;
    };
    {
        SCOPED_TRACE("start, keeping the full health");
        ActiveSprite& b = *body();
        b.Health = 77;
        BossStart(BossSlot, BossStartForm::KeepFullHealth,
                  {{"Bos3t", 17, 0, 0, 38}, {"Bos3f", 18, -2, 6, 39}});
        EXPECT_EQ(int(b.Frame), 1);
        EXPECT_EQ(int(b.Loops), 77);
        EXPECT_EQ(int(b.Direction), 2);  // not set in this form
        EXPECT_TRUE(Playing(BossMusic));
        const ActiveSprite& f = ActiveSprites(18);
        EXPECT_EQ(f.Name.trimmed(), "Bos3f");
        EXPECT_EQ(f.SpeedX, -2);
        EXPECT_EQ(f.SpeedY, 6);
        EXPECT_EQ(int(f.Health), 39);
        EXPECT_EQ(int(f.Size), 125);
        EXPECT_EQ(int(f.Grow), 0);
        EXPECT_EQ(int(f.Sound), 0);
        EXPECT_EQ(int(f.Mode), 1);
        EXPECT_EQ(int(f.Loops), 0);
        EXPECT_EQ(int(f.FrameDelay), 0);
        EXPECT_EQ(int(f.Score), 0);
        EXPECT_EQ(ActiveSprites(17).Name.trimmed(), "Bos3t");
    }
    struct {
        BossDeathForm form;
        const char* blast;
        float x, y;
        bool levelBack, introLooping;
    } deaths[] = {
        {BossDeathForm::BigBlastLevelTune, "Expl2", 1155, 410, true, false},
        {BossDeathForm::LevelTuneSmallBlast, "Expl3", 1105, 360, true, false},
        {BossDeathForm::BigBlastIntroTune, "Expl2", 1155, 410, false, true},
    };
    for (const auto& d : deaths) {
        SCOPED_TRACE(d.blast);
        ActiveSprite& b = *body();
        Music("Level", "Play");
        Music("Boss", "Swap");
        BossDeath(BossSlot, d.form);
        EXPECT_EQ(int(b.Active), 0);
        EXPECT_EQ(int(Player1.Score), 510);
        EXPECT_EQ(int(Player1.Kills), 3);
        const ActiveSprite& e = ActiveSprites(1);
        EXPECT_EQ(e.Name.trimmed(), d.blast);
        EXPECT_EQ(e.PosX, d.x);
        EXPECT_EQ(e.PosY, d.y);
        EXPECT_EQ(CountActive(), 1);
        EXPECT_FALSE(Playing(BossMusic));
        EXPECT_EQ(Playing(LevelMusic), d.levelBack);
        EXPECT_EQ(Playing(IntroMusic), d.introLooping);
        EXPECT_EQ(sound_test_info(IntroMusic).looping, d.introLooping);
    }
    {
        SCOPED_TRACE("part death at a point");
        ClearTables();
        Player1.Score = 10;
        SpriteInit(1105, 360, 4, 4, "Bos4a", 125, 0, 0, 1, 0, 21, 0, 0, 0);
        PartDeath(21, 1105, 297.5f);
        EXPECT_EQ(int(ActiveSprites(21).Active), 0);
        const ActiveSprite& e = ActiveSprites(1);
        EXPECT_EQ(e.Name.trimmed(), "Expl3");
        EXPECT_EQ(e.PosX, 1105);
        EXPECT_EQ(e.PosY, 297.5f);
        EXPECT_EQ(int(Player1.Score), 10);
    }
}
