// The player's volleys, the shots' scan for targets and the special beam.
#include "world_fixture.h"

#include "player/player.h"

#include <tuple>

using Lasers = GameWorld;

namespace {

using Shot = std::tuple<float, float, float, int>;  // x, y, speed y, sound

// Lists the active shots as tuples in slot order. Fields that do not vary between volleys are
// checked here, so a table row holds just position, vertical speed and sound.
std::vector<Shot> Shots() {
    std::vector<Shot> s;
    for (int i = 1; i <= MAX_LASERS; ++i) {
        const LaserSprite& l = LaserSprites(i);
        if (l.Active != 1) continue;
        EXPECT_EQ(l.Name.trimmed(), "Laser");
        EXPECT_EQ(l.SpeedX, 20);
        EXPECT_EQ(int(l.FrameDelay), 30);
        EXPECT_EQ(int(l.Size), 0);
        s.emplace_back(l.PosX, l.PosY, l.SpeedY, int(l.Sound));
    }
    return s;
}

// A silent shot whose scan after one pass covers x 160 to 180 on row 311.
void SilentShot(float x = 100, float y = 300) {
    // The eighth argument is the sound: 1 keeps the shot quiet, where the launch sound test passes
    // 0. The pass moves the shot from 100 to 120 first, so the scan starts 40 pixels ahead of it
    // and 11 rows below y 300.
    SpriteInit(x, y, 20, 0, "Laser", 0, 0, 1, 1, 0, 1, 30, 0, 0);
}

// Fills the slot but paints nothing. A shot finds the enemy through a pixel whose blue is the slot
// number, so a test must also put that colour on the collision layer.
void Enemy(int slot, float health) {
    ActiveSprites(slot).Active = 1;
    ActiveSprites(slot).Name = "Ship1";
    ActiveSprites(slot).Health = health;
}

}  // namespace

// Level 0 and below fire nothing, and the levels above 4 repeat its volley. The first shot has
// sound 0 and the rest 1, so a volley makes one launch sound however many shots it holds.
TEST_F(Lasers, VolleysByWeaponLevel) {
    struct {
        int level;
        std::vector<Shot> want;
    } cases[] = {
        {-1, {}},
        {0, {}},
        {1, {{115, 303, 0, 0}}},
        {2, {{115, 303, 0.5f, 0}, {115, 303, -0.5f, 1}}},
        {3, {{115, 303, 1, 0}, {115, 303, 0, 1}, {115, 303, -1, 1}}},
        {4, {{115, 303, 0, 0}, {110, 261, 0, 1}, {110, 347, 0, 1}}},
        {5, {{115, 303, 0, 0}, {110, 261, 0, 1}, {110, 347, 0, 1}}},
        {9, {{115, 303, 0, 0}, {110, 261, 0, 1}, {110, 347, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        ClearTables();
        Player1.PosX = 100;
        Player1.PosY = 300;
        // Pod shots start 4 pixels above the pod's y, 265 giving 261 and 351 giving 347, at x 100
        // + 10. The ship's own shots start at (100 + 15, 300 + 3).
        Player1.UpperPodY = 265;
        Player1.LowerPodY = 351;
        Player1.WeaponLevel = c.level;
        FireLasers();
        EXPECT_EQ(Shots(), c.want);
    }
}

TEST_F(Lasers, OnlyAShotWithSoundZeroPlaysTheLaunchSound) {
    LoadTestSounds();
    SilentShot();
    MoveLasers();
    EXPECT_EQ(PlayingSounds(), std::vector<int>{});
    SpriteInit(100, 400, 20, 0, "Laser", 0, 0, 0, 1, 0, 1, 30, 0, 0);
    MoveLasers();
    EXPECT_EQ(PlayingSounds(), std::vector<int>{3});
    // Loading the sounds again forgets what has played, so the next check sees just what the
    // second pass starts.
    LoadTestSounds();
    MoveLasers();  // the first pass only
    EXPECT_EQ(PlayingSounds(), std::vector<int>{});
}

// The scan reads x 160 to 180 inclusive and ends at the first pixel that names an enemy; pick-ups,
// projectiles, pods and the ship do not stop it. A hit takes one health and flashes if some is
// left: 3 becomes 2 with a flash, 1 becomes 0 without.
TEST_F(Lasers, ShotScansTwentyOnePixelsAheadForATarget) {
    const uint32_t enemy = Rgb(255, 1, 5);
    struct {
        const char* what;
        std::vector<std::pair<int, uint32_t>> dots;  // x on row 311, colour
        int health;
        bool hit;
        int wantHealth;
        int flashX;  // 0: no flash
    } cases[] = {
        {"health 1 dies without a flash", {{170, enemy}}, 1, true, 0, 0},
        {"health 3 flashes at the scan point", {{170, enemy}}, 3, true, 2, 170},
        {"health 0 stops the shot", {{170, enemy}}, 0, true, 0, 0},
        {"passes a power-up", {{165, Rgb(0, 20, 3)}, {175, enemy}}, 3, true, 2, 175},
        {"passes projectile and pod",
         {{161, Rgb(255, 30, 4)}, {163, Rgb(250, 0, 250)}, {178, enemy}}, 3, true, 2, 178},
        {"never its own ship", {{160, Rgb(255, 0, 254)}, {170, Rgb(255, 0, 254)}}, 3, false, 3, 0},
        {"first pixel", {{160, enemy}}, 3, true, 2, 160},
        {"before the first pixel", {{159, enemy}}, 3, false, 3, 0},
        {"last pixel", {{180, enemy}}, 3, true, 2, 180},
        {"past the last pixel", {{181, enemy}}, 3, false, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearTables();
        ClearLayer(CollisionLayer);
        Enemy(5, c.health);
        CollisionDetector = 0;
        for (auto [x, colour] : c.dots) Dot(x, 311, colour);
        SilentShot();
        MoveLasers();
        EXPECT_EQ(LaserSprites(1).Active, c.hit ? 0 : 1);
        EXPECT_EQ(LaserSprites(1).PosX, 120);
        EXPECT_EQ(ActiveSprites(5).Health, c.wantHealth);
        std::vector<int> flashes = ActiveNamed("Expl1");
        if (c.flashX == 0) {
            EXPECT_TRUE(flashes.empty());
        } else {
            ASSERT_EQ(flashes.size(), 1u);
            const ActiveSprite& f = ActiveSprites(flashes[0]);
            EXPECT_EQ(f.PosX, c.flashX);
            EXPECT_EQ(f.PosY, 311);
            EXPECT_EQ(int(f.Size), 15);
            EXPECT_EQ(int(f.Sound), 0);
        }
        // Empty pixels and the ship's own box are not even read as targets.
        EXPECT_EQ(CollisionDetector, c.hit ? 5 : 0);
    }
}

// From 1200 the shot moves to 1220 and scans 1260 to 1280, so both columns lie in its reach. A
// target in column 1278 is hit, but one in 1279 is passed over.
TEST_F(Lasers, PixelsAtTheRightEdgeNeverCount) {
    for (int x : {1279, 1278}) {
        SCOPED_TRACE(x);
        ClearTables();
        ClearLayer(CollisionLayer);
        Enemy(5, 3);
        Dot(x, 311, Rgb(255, 1, 5));
        SilentShot(1200);
        MoveLasers();
        EXPECT_EQ(ActiveSprites(5).Health, x == 1279 ? 3 : 2);
    }
}

TEST_F(Lasers, ShotLeavesPastTheRightEdge) {
    SilentShot(1301);
    MoveLasers();
    EXPECT_EQ(LaserSprites(1).Active, 1);
    EXPECT_EQ(LaserSprites(1).PosX, 1321);
    // The edge is tested against the position before the step: 1301 still moves on to 1321, and
    // the next pass removes the shot there without moving it.
    MoveLasers();
    EXPECT_EQ(LaserSprites(1).Active, 0);
    EXPECT_EQ(LaserSprites(1).PosX, 1321);
}

// Slot 270 is 256 + 14, so its blue is 14 and blue alone cannot find it. Unlike an enemy, ground
// flashes even at health 0, which does not go negative. The flash sits at x 172, the first painted
// column in the scan, and takes the ground's speed.
TEST_F(Lasers, ShotHitsGroundInAHighSlotAndTheFlashDrifts) {
    for (int health : {5, 0}) {
        SCOPED_TRACE(health);
        ClearTables();
        ClearLayer(CollisionLayer);
        GroundSprites(270).Active = 1;
        GroundSprites(270).Frame = 5;
        GroundSprites(270).Health = health;
        GroundSprites(270).Speed = -1.5f;
        GroundSprites(14).Active = 1;
        GroundSprites(14).Health = 5;  // the slot blue alone would name
        Paint(172, 300, 200, 320, GroundColourOf(270));
        SilentShot();
        MoveLasers();
        EXPECT_EQ(LaserSprites(1).Active, 0);
        EXPECT_EQ(GroundSprites(270).Health, health == 5 ? 4 : 0);
        EXPECT_EQ(GroundSprites(14).Health, 5);
        std::vector<int> flashes = ActiveNamed("Expl1");
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(ActiveSprites(flashes[0]).PosX, 172);
        EXPECT_EQ(ActiveSprites(flashes[0]).SpeedX, -1.5f);
    }
}

class Beam : public GameWorld {
protected:
    // The beam as the game loop creates it, for a ship at (100, 300).
    void FireBeam() {
        Player1.PosX = 100;
        Player1.PosY = 300;
        // The creator of the beam sets these two but not BeamRunning, which the first MoveLasers
        // pass raises. All three are 0 again once the beam ends.
        SpecialActive = 1;
        Player1.ControlLock = 1;
        // The beam is centred at (250, 305) and 80 is its half size, so its head covers 170 to 330
        // across and 225 to 385 down.
        SpriteInit(Player1.PosX + 150, Player1.PosY + 5, 0, 0, "SLase", 80, 0, 0, 1, 0, 1, 1, 0, 0);
    }
    // Picture number whose colour is at (x, y) of the sprite layer, 0 for none.
    int PictureAt(int x, int y) {
        for (int i = 1; i <= 17; ++i)
            if (Pixel(SpriteLayer, x, y) == PictureColour(20 + i)) return i;
        return 0;
    }
};

TEST_F(Beam, TwentyFivePassTimeline) {
    FireBeam();
    Enemy(5, 60);
    ActiveSprites(5).PosX = 600;
    ActiveSprites(5).PosY = 305;
    std::vector<int> heads, bodies, health;
    for (int pass = 1; pass <= 26; ++pass) {
        ClearLayer(SpriteLayer);
        MoveLasers();
        heads.push_back(PictureAt(250, 305));
        bodies.push_back(PictureAt(600, 305));
        health.push_back(ActiveSprites(5).Health);
        // Pass 25 still draws the head but also ends the beam, so the flags are expected at 1 for
        // passes 1 to 24.
        if (pass < 25) {
            EXPECT_EQ(Player1.ControlLock, 1) << pass;
            EXPECT_EQ(BeamRunning, 1) << pass;
            EXPECT_EQ(SpecialActive, 1) << pass;
        }
    }
    EXPECT_EQ(heads, (std::vector<int>{17, 17, 16, 16, 15, 15, 13, 13, 11, 11, 11, 9, 7,
                                       7, 5, 5, 3, 3, 1, 1, 15, 15, 16, 16, 17, 0}));
    EXPECT_EQ(bodies, (std::vector<int>{0, 0, 0, 0, 0, 0, 14, 14, 12, 12, 12, 10, 8,
                                        8, 6, 6, 4, 4, 2, 2, 0, 0, 0, 0, 0, 0}));
    // The blast comes once, in the eleventh pass.
    EXPECT_EQ(health[9], 60);
    // Index 10 is pass 11: the blast takes 50 from the enemy, 60 to 10, and the later passes take
    // nothing more.
    EXPECT_EQ(health[10], 10);
    EXPECT_EQ(health[25], 10);
    EXPECT_EQ(LaserSprites(1).Active, 0);
    EXPECT_EQ(Player1.ControlLock, 0);
    EXPECT_EQ(SpecialActive, 0);
    EXPECT_EQ(BeamRunning, 0);
    // Body and head boxes.
    EXPECT_EQ(Pixel(SpriteLayer, 170, 225), kBlack);
}

TEST_F(Beam, BodyAndHeadBoxes) {
    FireBeam();
    for (int pass = 1; pass <= 7; ++pass) MoveLasers();  // step 4: body 14, head 13
    EXPECT_EQ(PictureAt(170, 225), 13);
    EXPECT_EQ(PictureAt(330, 385), 13);
    EXPECT_EQ(PictureAt(169, 305), 0);
    EXPECT_EQ(PictureAt(331, 305), 14);
    EXPECT_EQ(PictureAt(1279, 385), 14);
    EXPECT_EQ(PictureAt(600, 224), 0);
    EXPECT_EQ(PictureAt(600, 386), 0);
}

// The band excludes its edges: y must lie between 225 and 385, which is 305 less and plus 80, and
// x must be above 100. Enemies in it lose 50 health and projectiles are removed outright, while
// ground and power-ups are untouched.
TEST_F(Beam, BlastBandAndItsSounds) {
    LoadTestSounds();
    FireBeam();
    struct {
        float x, y;
        bool hit;
    } sprites[] = {{600, 225, false}, {600, 226, true}, {600, 384, true}, {600, 385, false},
                   {100, 305, false}, {101, 305, true}, {1279, 305, true}};
    int slot = 1;
    for (auto s : sprites) {
        Enemy(slot, 100);
        ActiveSprites(slot).PosX = s.x;
        ActiveSprites(slot).PosY = s.y;
        ProjectileSprites(slot).Active = 1;
        ProjectileSprites(slot).Name = "Ball1";
        ProjectileSprites(slot).PosX = s.x;
        ProjectileSprites(slot).PosY = s.y;
        ++slot;
    }
    ActiveSprites(slot).PosX = 600;  // not in use: untouched
    ActiveSprites(slot).PosY = 305;
    ActiveSprites(slot).Health = 100;
    GroundSprites(1) = GroundSprite{1, 600, 305, 33, 50, 9, -1.5f, 5};
    PowerUpSprites(1).Active = 1;
    PowerUpSprites(1).PosX = 600;
    PowerUpSprites(1).PosY = 305;

    MoveLasers();
    EXPECT_EQ(PlayingSounds(), std::vector<int>{7});
    for (int pass = 2; pass <= 10; ++pass) MoveLasers();
    // Sounds are reset just before pass 11 so that the list holds the blast's sound 8 and not the
    // 7 of the first pass.
    LoadTestSounds();
    MoveLasers();
    EXPECT_EQ(PlayingSounds(), std::vector<int>{8});
    for (int i = 0; i < int(std::size(sprites)); ++i) {
        SCOPED_TRACE(testing::Message() << sprites[i].x << "," << sprites[i].y);
        EXPECT_EQ(ActiveSprites(i + 1).Health, sprites[i].hit ? 50 : 100);
        EXPECT_EQ(ProjectileSprites(i + 1).Active, sprites[i].hit ? 0 : 1);
    }
    EXPECT_EQ(ActiveSprites(slot).Health, 100);
    EXPECT_EQ(GroundSprites(1).Health, 9);
    EXPECT_EQ(PowerUpSprites(1).Active, 1);
    EXPECT_TRUE(ActiveNamed("Expl1").empty());  // removed without explosions
}

TEST_F(Beam, ASecondBeamWhileOneRunsIsRemoved) {
    FireBeam();
    // This pass must come first, because it raises BeamRunning and so marks the next beam as the
    // extra one. Removing that one must leave the flag at 1 for the beam still running.
    MoveLasers();
    FireBeam();
    MoveLasers();
    EXPECT_EQ(LaserSprites(1).Active, 1);
    EXPECT_EQ(LaserSprites(2).Active, 0);
    EXPECT_EQ(BeamRunning, 1);
}
