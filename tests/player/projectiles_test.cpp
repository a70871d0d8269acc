// Enemy projectiles: what each kind does at its probe pixel, edges, the
// debris rules and the boss beam's timeline and lightning band.
#include "world_fixture.h"

#include "enemies/enemies.h"
#include "player/player.h"

using Projectiles = GameWorld;

namespace {

// A still projectile centred at (500, 300), half size 5: it probes (494, 300).
void Projectile(int slot, const char* name, int frame = 0, int life = 10) {
    // Half size 5 puts the left edge at 495, and the probe reads one pixel beyond it. Frame 0
    // stands for a projectile before its first pass, when launch sounds play and debris does not
    // hit yet; tests that need debris to hit at once pass 1. Sound 1 keeps the launch quiet.
    ProjectileSprite& p = ProjectileSprites(slot);
    p = ProjectileSprite{};
    p.Active = 1;
    p.Name = name;
    p.Frame = frame;
    p.Life = life;
    p.Size = 5;
    p.PosX = 500;
    p.PosY = 300;
    p.Sound = 1;
    p.CollideR = 255;
    p.CollideG = 30;
    p.CollideB = slot;
}

}  // namespace

// The debris kinds, Metal and Debri, also destroy other projectiles and hurt enemies, which Ball1
// and Lase4 fly through. A pod stops all four kinds at no cost in shield, and Lase4 takes 2 from
// the ship where the others take 1.
TEST_F(Projectiles, DamageTableRowByRow) {
    // Hit is size 15 with sound 2, GroundFlash is size 15 with sound 0 and the ground's speed, and
    // Small is size 10 with sound 0, standing still. Debris on ground makes a Small, so that flash
    // does not drift.
    enum Flash { None, Hit, GroundFlash, Small };
    const uint32_t ship = Rgb(255, 0, 254), pod = Rgb(250, 0, 250), ground = GroundColourOf(270),
                   other = Rgb(255, 30, 7), enemy = Rgb(255, 1, 9), empty = kBlack;
    struct {
        const char* kind;
        uint32_t target;
        bool removed;
        int shield;  // change of the ship's shield
        Flash flash;
        bool otherRemoved;
        int enemyHealth;
    } cases[] = {
        {"Ball1", ship, true, -1, Hit, false, 3},   {"Ball1", pod, true, 0, Hit, false, 3},
        {"Ball1", ground, true, 0, GroundFlash, false, 3},
        {"Ball1", other, false, 0, None, false, 3}, {"Ball1", enemy, false, 0, None, false, 3},
        {"Ball1", empty, false, 0, None, false, 3},
        {"Lase4", ship, true, -2, Hit, false, 3},   {"Lase4", pod, true, 0, Hit, false, 3},
        {"Lase4", ground, true, 0, GroundFlash, false, 3},
        {"Lase4", other, false, 0, None, false, 3}, {"Lase4", enemy, false, 0, None, false, 3},
        {"Lase4", empty, false, 0, None, false, 3},
        {"Metal", ship, true, -1, Hit, false, 3},   {"Metal", pod, true, 0, Hit, false, 3},
        {"Metal", ground, true, 0, Small, false, 3}, {"Metal", other, true, 0, Small, true, 3},
        {"Metal", enemy, true, 0, Small, false, 2}, {"Metal", empty, false, 0, None, false, 3},
        {"Debri", ship, true, -1, Hit, false, 3},   {"Debri", pod, true, 0, Hit, false, 3},
        {"Debri", ground, true, 0, Small, false, 3}, {"Debri", other, true, 0, Small, true, 3},
        {"Debri", enemy, true, 0, Small, false, 2}, {"Debri", empty, false, 0, None, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " on " << std::hex << c.target);
        ClearTables();
        ClearLayer(CollisionLayer);
        Player1.Health = 10;
        GroundSprites(270) = GroundSprite{1, 600, 300, 33, 50, 9999, -1.5f, 5};
        ActiveSprites(9).Active = 1;
        ActiveSprites(9).Name = "Ship4";
        ActiveSprites(9).Health = 3;
        Projectile(7, "Ball1");
        ProjectileSprites(7).PosX = 100;  // somewhere else, never hit itself
        Projectile(12, c.kind, 1);
        Dot(494, 300, c.target);
        MoveProjectiles();
        const ProjectileSprite& p = ProjectileSprites(12);
        EXPECT_EQ(p.Active, c.removed ? 0 : 1);
        EXPECT_EQ(Player1.Health, 10 + c.shield);
        EXPECT_EQ(ProjectileSprites(7).Active, c.otherRemoved ? 0 : 1);
        EXPECT_EQ(ActiveSprites(9).Health, c.enemyHealth);
        std::vector<int> flashes = ActiveNamed("Expl1");
        if (c.flash == None) {
            EXPECT_TRUE(flashes.empty());
        } else {
            ASSERT_EQ(flashes.size(), 1u);
            const ActiveSprite& f = ActiveSprites(flashes[0]);
            EXPECT_EQ(f.PosX, 500);
            EXPECT_EQ(f.PosY, 300);
            EXPECT_EQ(int(f.Size), c.flash == Small ? 10 : 15);
            EXPECT_EQ(int(f.Sound), c.flash == Hit ? 2 : 0);
            EXPECT_EQ(f.SpeedX, c.flash == GroundFlash ? -1.5f : 0);
        }
        // Only a projectile still in flight paints its box, after its test.
        EXPECT_EQ(Pixel(CollisionLayer, 500, 300), c.removed ? kBlack : Rgb(255, 30, 12));
    }
}

// The same hit on an enemy with 3 health leaves a small flash; here 1 becomes 0 and the piece
// vanishes without one.
TEST_F(Projectiles, DebrisOnAnEnemyWithOneHealthMakesNoFlash) {
    ActiveSprites(9).Active = 1;
    ActiveSprites(9).Health = 1;
    Projectile(12, "Metal", 1);
    Dot(494, 300, Rgb(255, 1, 9));
    MoveProjectiles();
    EXPECT_EQ(ActiveSprites(9).Health, 0);
    EXPECT_EQ(ProjectileSprites(12).Active, 0);
    EXPECT_TRUE(ActiveNamed("Expl1").empty());
}

// The move takes y from 1 to 0, which is off the top edge, yet the pixel at (494, 0) is still
// probed in that pass. If removal skipped the probe, a ship at the edge would escape the hit.
TEST_F(Projectiles, AShotTakenOffAtTheEdgeStillHits) {
    Projectile(3, "Ball1", 1);
    ProjectileSprites(3).PosY = 1;
    ProjectileSprites(3).SpeedY = -1;
    Dot(494, 0, Rgb(255, 0, 254));
    MoveProjectiles();
    EXPECT_EQ(ProjectileSprites(3).Active, 0);
    EXPECT_EQ(Player1.Health, 9);
    EXPECT_EQ(ActiveNamed("Expl1").size(), 1u);
}

// Positions are judged after the move. For Ball1, x 1 stays and 0 goes, y 719 stays and 720 goes.
// Lase4 ignores top and bottom and lives on at -54 and 904. Metal may stand at x 1280 but goes at
// 1281. The new position is stored even when the projectile is removed.
TEST_F(Projectiles, EdgesByKind) {
    struct {
        const char* kind;
        float x, y, vx, vy;
        bool stays;
    } cases[] = {
        {"Ball1", 2, 300, -1, 0, true},    {"Ball1", 1, 300, -1, 0, false},
        {"Ball1", 500, 1, 0, -1, false},   {"Ball1", 500, 718, 0, 1, true},
        {"Ball1", 500, 719, 0, 1, false},  {"Lase4", 1, 300, -1, 0, false},
        {"Lase4", 500, -50, 0, -4, true},  {"Lase4", 500, 900, 0, 4, true},
        {"Metal", 1280, 300, 0, 0, true},  {"Metal", 1280, 300, 1, 0, false},
        {"Debri", 1, 300, -1, 0, false},   {"Debri", 500, 719, 0, 1, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.x << "," << c.y);
        ClearTables();
        Projectile(4, c.kind, 1);
        ProjectileSprite& p = ProjectileSprites(4);
        p.PosX = c.x;
        p.PosY = c.y;
        p.SpeedX = c.vx;
        p.SpeedY = c.vy;
        MoveProjectiles();
        EXPECT_EQ(p.Active, c.stays ? 1 : 0);
        EXPECT_EQ(p.PosX, c.x + c.vx);
        EXPECT_EQ(p.PosY, c.y + c.vy);
    }
}

// Sound 0 asks for the kind's own launch sound, 1 or 2 keeps it quiet, and the debris kinds have
// none even at 0.
TEST_F(Projectiles, LaunchSoundsOnTheFirstPassOnly) {
    struct {
        const char* kind;
        int sound;
        std::vector<int> played;
    } cases[] = {{"Ball1", 0, {4}}, {"Ball1", 1, {}}, {"Lase4", 0, {12}}, {"Lase4", 2, {}},
                 {"Lase3", 0, {9}}, {"Metal", 0, {}}, {"Debri", 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearTables();
        LoadTestSounds();
        Projectile(4, c.kind);
        ProjectileSprites(4).Sound = c.sound;
        MoveProjectiles();
        EXPECT_EQ(PlayingSounds(), c.played);
        LoadTestSounds();
        MoveProjectiles();
        EXPECT_EQ(PlayingSounds(), std::vector<int>{});
    }
}

// Ball1 goes round 1 to 4, Metal 1 to 8 and Debri 1 to 3. From frame 0 Ball1 lands on 2 in its
// first pass, while debris starts with 1. A life of 50 outlasts the longest run of ten passes, so
// no piece expires midway.
TEST_F(Projectiles, AnimationCycles) {
    struct {
        const char* kind;
        std::vector<int> frames;
    } cases[] = {{"Ball1", {2, 3, 4, 1, 2, 3}},
                 {"Metal", {1, 2, 3, 4, 5, 6, 7, 8, 1, 2}},
                 {"Debri", {1, 2, 3, 1, 2, 3, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearTables();
        Projectile(4, c.kind, 0, 50);
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            MoveProjectiles();
            seen.push_back(ProjectileSprites(4).Frame);
        }
        EXPECT_EQ(seen, c.frames);
    }
}

TEST_F(Projectiles, DebrisLivesItsLifeAndSkipsItsFirstPass) {
    Projectile(4, "Metal", 0, 20);
    Dot(494, 300, Rgb(255, 0, 254));  // born on the ship: no hit yet
    MoveProjectiles();
    EXPECT_EQ(Player1.Health, 10);
    EXPECT_EQ(ProjectileSprites(4).Life, 19);
    // Without this the piece would hit the ship's pixel in its second pass and never reach the end
    // of its life.
    ClearLayer(CollisionLayer);
    int drawn = 1;
    // A piece is still in flight after the pass that brings Life to 0: 20 passes count it down
    // from 20, and the 21st removes it with a size 10 flash. The limit of 100 ends the loop should
    // the piece never go.
    while (ProjectileSprites(4).Active == 1 && drawn < 100) {
        MoveProjectiles();
        drawn += ProjectileSprites(4).Active == 1;
    }
    EXPECT_EQ(drawn, 20);
    EXPECT_EQ(ProjectileSprites(4).Life, 0);
    ASSERT_EQ(ActiveNamed("Expl1").size(), 1u);
    EXPECT_EQ(int(ActiveSprites(ActiveNamed("Expl1")[0]).Size), 10);

    // With no life left a piece on an enemy still hits it.
    ClearTables();
    ActiveSprites(9).Active = 1;
    ActiveSprites(9).Health = 5;
    Projectile(4, "Debri", 1, 0);
    Dot(494, 300, Rgb(255, 1, 9));
    MoveProjectiles();
    EXPECT_EQ(ActiveSprites(9).Health, 4);
}

class BossBeam : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ActiveSprites(BossSlot).Active = 1;
        ActiveSprites(BossSlot).Name = "Boss4";
        ActiveSprites(BossSlot).PosY = 300;
        // The beam as a boss creates it: Size 20, FrameDelay 2.
        ProjectileSprite& b = ProjectileSprites(9);
        b.Active = 1;
        b.Name = "Lase3";
        b.Size = 20;
        b.FrameDelay = 2;
        b.PosX = 1000;
        // This y does not matter, since a pass of the running beam takes it from the boss.
        b.PosY = 0;
        b.CollideR = 255;
        b.CollideG = 30;
        b.CollideB = 9;
    }
    int Laser3At(int x, int y) {
        for (int i = 1; i <= 7; ++i)
            if (Pixel(SpriteLayer, x, y) == PictureColour(40 + i)) return i;
        return 0;
    }
    int LightningAt(int x, int y) {
        for (int i = 1; i <= 10; ++i)
            if (Pixel(SpriteLayer, x, y) == PictureColour(50 + i)) return i;
        return 0;
    }
};

// Each beam picture from 1 to 7 lasts three passes, 1 to 21. Lightning follows in passes 22 to 28,
// pass 29 shows neither and plays sound 10, and passes 30 to 36 run the pictures back from 7 to 1.
// Pass 37 draws nothing.
TEST_F(BossBeam, ThirtySixFrameTimelineFollowingTheBoss) {
    LoadTestSounds();
    Player1.PosY = 600;  // out of the band
    std::vector<int> beam, lightning;
    std::vector<std::vector<int>> sounds;
    for (int pass = 1; pass <= 37; ++pass) {
        // The boss moves one pixel a pass, so a beam that kept its first y would be caught.
        ActiveSprites(BossSlot).PosY = 300 + pass;
        ClearLayer(SpriteLayer);
        LoadTestSounds();
        MoveProjectiles();
        const int y = 300 + pass;
        // Row y + 15 lies inside the beam, which reaches 20 pixels up and down. Row y - 45 lies
        // outside it, where the lightning can be seen on its own.
        beam.push_back(Laser3At(500, y + 15));
        lightning.push_back(LightningAt(500, y - 45));
        sounds.push_back(PlayingSounds());
        if (ProjectileSprites(9).Active == 1) {
            EXPECT_EQ(ProjectileSprites(9).PosY, y);
        }
    }
    std::vector<int> wantBeam, wantLightning;
    for (int pic = 1; pic <= 7; ++pic)
        for (int k = 0; k < 3; ++k) wantBeam.push_back(pic), wantLightning.push_back(0);
    // The lightning is drawn over the beam and covers it.
    for (int pic = 1; pic <= 7; ++pic) wantBeam.push_back(0), wantLightning.push_back(pic);
    wantBeam.push_back(0), wantLightning.push_back(0);
    for (int pic = 7; pic >= 1; --pic) wantBeam.push_back(pic), wantLightning.push_back(0);
    wantBeam.push_back(0), wantLightning.push_back(0);
    EXPECT_EQ(beam, wantBeam);
    EXPECT_EQ(lightning, wantLightning);
    EXPECT_EQ(sounds[0], std::vector<int>{9});
    EXPECT_EQ(sounds[28], std::vector<int>{10});
    EXPECT_EQ(ProjectileSprites(9).Active, 0);
    EXPECT_EQ(Player1.Health, 10);
    EXPECT_EQ(CountColour(CollisionLayer, Rgb(255, 30, 9)), 0);  // it paints no box
}

// The box runs from the screen's left edge to the beam's x of 1000, both included, and 20 pixels
// up and down from the boss's y of 300.
TEST_F(BossBeam, ReachesFromItsXToTheLeftEdge) {
    ProjectileSprites(9).Frame = 3;
    MoveProjectiles();
    EXPECT_EQ(Laser3At(0, 280), 3);
    EXPECT_EQ(Laser3At(1000, 320), 3);
    EXPECT_EQ(Laser3At(1001, 300), 0);
    EXPECT_EQ(Laser3At(500, 279), 0);
    EXPECT_EQ(Laser3At(500, 321), 0);
}

// The ship is struck when its y lies strictly between 280 and 320, the boss's 300 less and plus
// 20. The strike sets health to 0 whatever was left, and a ship already at -1 is not lifted back
// to 0.
TEST_F(BossBeam, LightningBandEdges) {
    struct {
        float shipY;
        int health, want;
    } cases[] = {{280, 10, 10}, {280.5f, 10, 0}, {300, 10, 0}, {319, 10, 0},
                 {320, 10, 10}, {300, -1, -1},   {300, 0, 0},  {300, 1, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.shipY << " health " << c.health);
        // A pass moves the beam's frame on, so the beam is put back to its lightning stage for
        // each ship position.
        ProjectileSprites(9).Active = 1;
        ProjectileSprites(9).Frame = 8;
        Player1.PosX = 5;  // the whole width of the screen
        Player1.PosY = c.shipY;
        Player1.Health = c.health;
        MoveProjectiles();
        EXPECT_EQ(Player1.Health, c.want);
    }
}

// Ground slots 250 and 254 carry the blue of a pod's and the ship's box; a shot
// on such ground is a ground hit only, whatever its kind.
TEST_F(Projectiles, GroundWhoseSlotLooksLikeTheShipIsOnlyGround) {
    // Blue is the same in both readings, 250 for a pod and 254 for the ship, so the probe has to
    // look at the other channels before it takes the pixel for either.
    for (const char* kind : {"Ball1", "Lase4", "Metal"}) {
        for (int slot : {250, 254}) {
            SCOPED_TRACE(testing::Message() << kind << " on ground slot " << slot);
            ClearTables();
            ClearLayer(CollisionLayer);
            Player1.Health = 10;
            GroundSprites(slot) = GroundSprite{1, 600, 300, 33, 50, 9, -1.5f, 5};
            Projectile(12, kind, 1);
            Dot(494, 300, GroundColourOf(slot));
            MoveProjectiles();
            EXPECT_EQ(ProjectileSprites(12).Active, 0);
            EXPECT_EQ(Player1.Health, 10);
            std::vector<int> flashes = ActiveNamed("Expl1");
            ASSERT_EQ(flashes.size(), 1u);
            // A pod hit would cost no shield either, so the flash has to tell them apart: sound 2
            // for ship or pod, 0 for ground.
            EXPECT_EQ(int(ActiveSprites(flashes[0]).Sound), 0);
        }
    }
}
