// The ship's and pods' probe points: ramming, ground and pick-ups.
#include "world_fixture.h"

#include "player/player.h"

using Probe = GameWorld;

namespace {
void PowerUp(int slot, const char* name, int score) {
    PowerUpSprites(slot).Active = 1;
    PowerUpSprites(slot).Name = name;
    PowerUpSprites(slot).Score = score;
}
}  // namespace

// Health stops at 20 and charges at 5, while an upgrade at level 5 goes back to 3. The item is
// taken and its 25 points are paid even when the limit leaves nothing to gain, as with Heal1 at
// 20.
TEST_F(Probe, PickUpsAndTheirLimits) {
    struct {
        const char* name;
        int health, level, charges, lives;
        int wantHealth, wantLevel, wantCharges, wantLives, sound;
    } cases[] = {
        {"Heal1", 10, 1, 3, 3, 11, 1, 3, 3, 14}, {"Heal1", 20, 1, 3, 3, 20, 1, 3, 3, 14},
        {"Heal5", 10, 1, 3, 3, 15, 1, 3, 3, 15}, {"Heal5", 18, 1, 3, 3, 20, 1, 3, 3, 15},
        {"Upgra", 10, 3, 3, 3, 10, 4, 3, 3, 16}, {"Upgra", 10, 4, 3, 3, 10, 5, 3, 3, 16},
        {"Upgra", 10, 5, 3, 3, 10, 3, 3, 3, 16}, {"SLasp", 10, 1, 4, 3, 10, 1, 5, 3, 17},
        {"SLasp", 10, 1, 5, 3, 10, 1, 5, 3, 17}, {"XLife", 10, 1, 3, 9, 10, 1, 3, 10, 20},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.health << " " << c.level << " "
                                        << c.charges);
        ClearTables();
        LoadTestSounds();
        Player1.Health = c.health;
        Player1.WeaponLevel = c.level;
        Player1.SpecialCharges = c.charges;
        Player1.Lives = c.lives;
        Player1.Score = 40;
        PowerUp(6, c.name, 25);
        Dot(200, 100, Rgb(0, 20, 6));
        // PlayerProbe reads its pixel from the current source image, so the collision layer has to
        // be selected before the call.
        image_set_source(CollisionLayer);
        PlayerProbe(200, 100, 0);
        EXPECT_EQ(Player1.Health, c.wantHealth);
        EXPECT_EQ(Player1.WeaponLevel, c.wantLevel);
        EXPECT_EQ(Player1.SpecialCharges, c.wantCharges);
        EXPECT_EQ(Player1.Lives, c.wantLives);
        EXPECT_EQ(Player1.Score, 65);
        EXPECT_EQ(PowerUpSprites(6).Active, 0);
        EXPECT_EQ(PlayingSounds(), std::vector<int>{c.sound});
        EXPECT_EQ(CollisionDetector, 6);
    }
}

// The painted box stays on the layer after the first probe takes the item, so the second still
// reads slot 2 and must see that it is no longer active. Counting it twice would give health 20
// and score 20.
TEST_F(Probe, APickUpReachedByTwoProbesIsCollectedOnce) {
    PowerUp(2, "Heal5", 10);
    Paint(200, 100, 230, 110, Rgb(0, 20, 2));
    image_set_source(CollisionLayer);
    PlayerProbe(200, 100, 0);
    PlayerProbe(230, 110, 1);
    EXPECT_EQ(Player1.Health, 15);
    EXPECT_EQ(Player1.Score, 10);
}

// A last argument of 0 probes for the ship and 1 for a pod. Ramming empties the enemy's health
// either way, but a pod's contact leaves the ship unharmed. CollisionDetector ends as the blue for
// an enemy and as the green for ground or a projectile.
TEST_F(Probe, RammingGroundAndEverythingElse) {
    struct {
        const char* what;
        uint32_t colour;
        float pod;
        int wantHealth, wantEnemy, wantDetector;
    } cases[] = {
        {"ship rams an enemy", Rgb(255, 1, 9), 0, 0, 0, 9},
        {"pod rams an enemy", Rgb(255, 1, 9), 1, 10, 0, 9},
        {"a boss part in red 100", Rgb(100, 1, 9), 1, 10, 0, 9},
        {"ship on ground", Rgb(0, 10, 40), 0, 0, 7, 10},
        {"pod on ground", Rgb(1, 10, 4), 1, 0, 7, 10},
        {"projectile box", Rgb(255, 30, 9), 0, 10, 7, 30},
        {"empty", kBlack, 0, 10, 7, 0},
        {"its own box", Rgb(255, 0, 254), 0, 10, 7, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        ClearLayer(CollisionLayer);
        Player1.Health = 10;
        ActiveSprites(9).Active = 1;
        // The projectile's colour has blue 9 as well, so the 7 left in that case shows that blue
        // alone does not make it an enemy.
        ActiveSprites(9).Health = 7;
        Dot(300, 300, c.colour);
        image_set_source(CollisionLayer);
        PlayerProbe(300, 300, c.pod);
        EXPECT_EQ(Player1.Health, c.wantHealth);
        EXPECT_EQ(ActiveSprites(9).Health, c.wantEnemy);
        EXPECT_EQ(CollisionDetector, c.wantDetector);
    }
}

TEST_F(Probe, ShieldAboveItsLimitIsCutWhateverThePixel) {
    Player1.Health = 25;
    image_set_source(CollisionLayer);
    PlayerProbe(10, 10, 0);
    EXPECT_EQ(Player1.Health, 20);
    // Health is already 20 here, so this shows just that a point off the layer changes nothing.
    PlayerProbe(-5, 10, 0);  // outside the layer
    EXPECT_EQ(Player1.Health, 20);
}
