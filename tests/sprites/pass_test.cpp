// The per-frame pass: the ground steps' conditions, who sees whom in the
// collision layer, the probes' conditions, and FindClearY.
#include "world.h"

namespace {

class SpritePass : public SpriteWorld {
protected:
    void SetUp() override {
        SpriteWorld::SetUp();
        // A live ship at (300, 300), pictures chosen, weapon level 1.
        Player1.PosX = 300;
        Player1.PosY = 300;
        Player1.Health = 10;
        Player1.MaxHealth = 20;
        Player1.Frame = 1;
        Player1.FlameFrame = 1;
        Player1.PodFrame = 1;
        Player1.WeaponLevel = 1;
        Player1.Lives = 3;
    }
};

// A ship that stands still, in the first free active slot.
ActiveSprite& StillShip(float x, float y, int health) {
    const int slot = int(FindEmptySprite("0"));
    SpriteInit(x, y, 0, 0, "Ship3", 20, 0, 0, 1, 0, 0, 0, float(health), 25);
    return ActiveSprites(slot);
}

// A resting debris piece in the next projectile slot, past its first pass.
ProjectileSprite& Piece(int slot, float x, float y) {
    EXPECT_EQ(FindEmptySprite("Projectile"), slot);
    SpriteInit(x, y, 0, 0, "Metal", 10, 0, 0, 0, 10, 4, 1, 0, 0);
    ProjectileSprite& p = ProjectileSprites(slot);
    p.Frame = 1;
    return p;
}

}  // namespace

TEST_F(SpritePass, GroundStepsNeedTexturesAndScrollingNeedsBackRock) {
    struct {
        int textures;
        float backRock;
        bool painted, moved;
    } cases[] = {{0, 1, false, false}, {1, 0, true, false}, {1, 1, true, true}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.textures << " " << c.backRock);
        ClearTables();
        Game.GroundTexturesLoaded = c.textures;
        Game.BackRock = c.backRock;
        TriggerFlag = 0;
        Tile(1, 5, 800, 424);
        Tile(2, 6, 1000, 424, 0);
        Tile(3, 0, 1100, 424);
        FeedMisses(20);
        UpdateSpriteTables();
        const size_t left = rand_test_pending();
        while (rand_test_pending()) (void)rand_next();
        EXPECT_EQ(Pixel(CollisionLayer, 800, 424) == Rgb(0, 10, 1), c.painted);
        EXPECT_EQ(Pixel(SpriteLayer, 800, 424) == kPictureColour, c.painted);
        EXPECT_EQ(GroundSprites(1).PosX, c.moved ? 798.5f : 800);
        EXPECT_EQ(int(TriggerFlag), c.moved ? 1 : 0);
        // Destruction and turret draws only with textures.
        EXPECT_EQ(int(GroundSprites(2).Frame), c.textures ? 4 : 6);
        EXPECT_EQ(CountActive(), c.textures ? 3 : 0);
        EXPECT_EQ(left, c.textures ? 20u - 6u : 20u);
    }
}

TEST_F(SpritePass, LayersAreClearedAndSpriteBlackIsTransparent) {
    ClearLayer(CollisionLayer);
    image_pixels(CollisionLayer)[5] = Rgb(0, 1, 9);
    Player1.Health = 0;
    Player1.Dead = 1;
    UpdateSpriteTables();
    EXPECT_EQ(Pixel(CollisionLayer, 5, 0), Rgb(0, 0, 0));
    EXPECT_EQ(image_color_alpha(Pixel(SpriteLayer, 5, 0)), 0);
}

TEST_F(SpritePass, ProjectileSeesOnlyLowerSlotsAndEnemies) {
    // Slot 2's probe point lies in slot 1's box: both go.
    Piece(1, 500, 200);
    Piece(2, 515, 200);
    // Slot 3's probe point lies in slot 4's box, painted after it: both stay.
    Piece(3, 515, 400);
    Piece(4, 500, 400);
    // A piece whose probe point lies on an enemy painted earlier this frame.
    ActiveSprite& ship = StillShip(700, 600, 3);
    Piece(5, 731, 600);
    UpdateSpriteTables();
    EXPECT_EQ(int(ProjectileSprites(1).Active), 0);
    EXPECT_EQ(int(ProjectileSprites(2).Active), 0);
    EXPECT_EQ(int(ProjectileSprites(3).Active), 1);
    EXPECT_EQ(int(ProjectileSprites(4).Active), 1);
    EXPECT_EQ(int(ProjectileSprites(5).Active), 0);
    EXPECT_EQ(int(ship.Health), 2);
}

TEST_F(SpritePass, LaterStepsPaintOverEarlierOnes) {
    // Ground, ship, power-up, enemy and shot boxes overlap along y 300; where
    // two overlap, the step that runs later owns the pixel. No probes run.
    Game.GroundTexturesLoaded = 1;
    Player1.LevelExit = 1;
    Player1.PosX = 470;  // box 468 to 532
    Player1.PosY = 290;
    Tile(1, 5, 500, 300);                                             // 450 to 550
    SpriteInit(520, 300, 0, 0, "Heal1", 15, 0, 0, 3, 99, 3, 3, 1, 10);  // 505 to 535
    StillShip(550, 300, 5);                                           // 530 to 570
    SpriteInit(547, 300, 0, 0, "Ball1", 2, 0, 1, 3, 99, 4, 1, 0, 0);  // 545 to 549
    UpdateSpriteTables();
    struct {
        int x;
        uint32_t colour;
    } cases[] = {{455, Rgb(0, 10, 1)},  {490, Rgb(255, 0, 254)}, {520, Rgb(0, 20, 1)},
                 {533, Rgb(255, 1, 1)}, {547, Rgb(255, 30, 1)},  {560, Rgb(255, 1, 1)}};
    for (auto c : cases) EXPECT_EQ(Pixel(CollisionLayer, c.x, 300), c.colour) << c.x;
    EXPECT_EQ(int(PowerUpSprites(1).Active), 1);
    EXPECT_EQ(int(ProjectileSprites(1).Active), 1);  // an enemy does not stop a shot
}

TEST_F(SpritePass, ProbesSeeEverythingButOnlyWhileTheShipFlies) {
    // Probe 2 lies at (363, 307): an enemy box there is rammed.
    struct {
        int levelExit, health;
        bool rammed;
    } cases[] = {{0, 10, true}, {1, 10, false}, {2, 10, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.levelExit);
        ClearTables();
        Player1.LevelExit = c.levelExit;
        Player1.Health = c.health;
        ActiveSprite& ship = StillShip(380, 307, 5);
        UpdateSpriteTables();
        EXPECT_EQ(int(ship.Health), c.rammed ? 0 : 5);
        EXPECT_EQ(int(Player1.Health), c.rammed ? 0 : 10);
        if (c.rammed) {
            EXPECT_EQ(image_source(), ScreenImage);
        }
    }
    // A power-up under probe 3 at (331, 318) is picked up.
    ClearTables();
    Player1.LevelExit = 0;
    Player1.Health = 10;
    SpriteInit(331, 330, 0, 0, "Heal1", 20, 0, 0, 3, 99, 3, 3, 1, 10);
    UpdateSpriteTables();
    EXPECT_EQ(int(PowerUpSprites(1).Active), 0);
    EXPECT_EQ(int(Player1.Health), 11);
}

TEST_F(SpritePass, PodProbesOnlyAboveWeaponLevelThree) {
    // The upper pod's probe at (315, PosY - 35 - 3).
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        ClearTables();
        Player1.WeaponLevel = level;
        Player1.Health = 10;
        ActiveSprite& ship = StillShip(315, 300 - 38 - 15, 5);
        UpdateSpriteTables();
        EXPECT_EQ(int(ship.Health), level == 4 ? 0 : 5);
        EXPECT_EQ(int(Player1.Health), 10);  // a pod ramming costs no shield
    }
}

TEST_F(SpritePass, FindClearYWalksOutOfTheGround) {
    Game.GroundTexturesLoaded = 1;
    Tile(1, 5, 400, 300);  // rows 267 to 333
    Tile(2, 5, 800, 700);  // rows 667 to the bottom edge
    DrawGroundCollision();
    image_set_source(CollisionLayer);
    struct {
        float x, y, step, result;
    } cases[] = {{400, 280, 1, 334},  {400, 280, -1, 266}, {400, 100, 1, 100},
                 {400, 267, -1, 266}, {800, 700, 1, 720},  {800, 700, -1, 666}};
    for (auto c : cases) EXPECT_EQ(FindClearY(c.x, c.y, c.step), c.result) << c.x << "," << c.y;
}

TEST_F(SpritePass, PodsMeetTheGroundPaintedBeforeThem) {
    // Level 4 puts the upper pod at PosY - 35 = 265; it reads (299, 262).
    Game.GroundTexturesLoaded = 1;
    Player1.WeaponLevel = 4;
    Tile(1, 5, 300, 240);  // rows 207 to 273
    UpdateSpriteTables();
    EXPECT_EQ(Player1.UpperPodY, 274);  // pushed below the ground
    EXPECT_EQ(Player1.LowerPodY, 351);
}
