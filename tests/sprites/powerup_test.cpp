// Power-ups: the drop decision by controlled draws, their drift, pictures and
// collision boxes.
#include "world.h"

using PowerUpLife = SpriteWorld;

namespace {
// Only the position is set; both drop tests pass this same slot 7 to DropPowerUp and expect the
// power-up to appear at these coordinates.
void DeadShipAt(float x, float y) {
    ActiveSprites(7).PosX = x;
    ActiveSprites(7).PosY = y;
}
}  // namespace

TEST_F(PowerUpLife, DropTestsInOrderFirstWinEndsTheDraws) {
    // A draw is compared as a percentage, chance by chance. In the second row 0.06 is 6 %, over
    // the 5 of Heal1, then 0.015 is 1.5 %, under the 2 of Heal5, so Heal5 drops after two draws.
    struct {
        std::vector<float> draws;
        const char* dropped;  // nullptr: nothing
        int score;
        size_t used;
    } cases[] = {
        {{0.04f}, "Heal1", 10, 1},
        {{0.06f, 0.015f}, "Heal5", 15, 2},
        {{0.9f, 0.9f, 0.009f}, "Upgra", 15, 3},
        {{0.9f, 0.9f, 0.9f, 0.0f}, "SLasp", 10, 4},
        {{0.9f, 0.9f, 0.9f, 0.9f, 0.0019f}, "XLife", 10, 5},
        {{0.9f, 0.9f, 0.9f, 0.9f, 0.0021f}, nullptr, 0, 5},
        // Each chance is exactly its percentage: just under it wins, just over
        // it (5, 2, 1, 2 and 0.2 %) all five miss.
        {{0.0499f}, "Heal1", 10, 1},
        {{0.9f, 0.0199f}, "Heal5", 15, 2},
        {{0.9f, 0.9f, 0.0099f}, "Upgra", 15, 3},
        {{0.9f, 0.9f, 0.9f, 0.0199f}, "SLasp", 10, 4},
        {{0.0501f, 0.0201f, 0.0101f, 0.0201f, 0.0021f}, nullptr, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped ? c.dropped : "none");
        // Emptying the tables lets each case's drop land in slot 1, which is the slot read below.
        ClearTables();
        DeadShipAt(640, 333);
        rand_test_feed(c.draws);
        // Six spare values that miss all five chances: a draw too many shows up as a lower pending
        // count, not as another drop.
        rand_test_feed({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
        const float slot = 7;
        DropPowerUp(slot);
        // The leftovers are then drained, because feeds add up and the next case must start with
        // its own first value.
        EXPECT_EQ(rand_test_pending(), 6 + c.draws.size() - c.used);
        while (rand_test_pending()) (void)rand_next();
        const PowerUpSprite& p = PowerUpSprites(1);
        if (!c.dropped) {
            EXPECT_EQ(int(p.Active), 0);
            continue;
        }
        EXPECT_EQ(p.Name.trimmed(), c.dropped);
        EXPECT_EQ(int(p.Score), c.score);
        EXPECT_EQ(p.PosX, 640);
        EXPECT_EQ(p.PosY, 333);
        EXPECT_EQ(p.SpeedX, -5);
        EXPECT_EQ(int(p.Size), 20);
        EXPECT_EQ(int(p.FrameDelay), 3);
        EXPECT_EQ(int(p.Frame), 1);
        EXPECT_EQ(int(p.CollideG), 20);
        // The blue part of the box colour carries the slot number, here 1.
        EXPECT_EQ(int(p.CollideB), 1);
    }
}

TEST_F(PowerUpLife, NoDropUnderTheSpawnLockButTheDrawsHappen) {
    Game.SpawnLock = 1;
    DeadShipAt(640, 333);
    // The 0.0 would win Heal1. Exactly one value must go: two left would mean the lock skips the
    // draw, none left that it counts as a miss and the tests go on.
    rand_test_feed({0.0f, 0.7f});
    const float slot = 7;
    DropPowerUp(slot);
    EXPECT_EQ(rand_test_pending(), 1u);
    EXPECT_EQ(int(PowerUpSprites(1).Active), 0);
}

TEST_F(PowerUpLife, PictureSequenceDriftAndRetirement) {
    // The vertical speed of 7 is there to show that it has no effect on PosY.
    SpriteInit(1000, 300, -5, 7, "Upgra", 20, 0, 0, 3, 99, 3, 3, 1, 15);
    std::vector<int> frames;
    for (int f = 0; f < 9; ++f) {
        MovePowerUps();
        frames.push_back(PowerUpSprites(1).Frame);
    }
    // Picture 1 shows for three calls and picture 2 for four. At four calls each, picture 4 covers
    // calls 12 to 15 and picture 1 is back at call 16, which the checks on the 13th and 17th call
    // confirm.
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 3, 3}));
    for (int f = 0; f < 8; ++f) {
        MovePowerUps();
        frames.push_back(PowerUpSprites(1).Frame);
    }
    EXPECT_EQ(frames.back(), 1);  // 4 wraps to 1
    EXPECT_EQ(frames[12], 4);
    // 9 + 8 moves of -5 end at 915.
    EXPECT_EQ(PowerUpSprites(1).PosX, 1000 - 17 * 5);
    EXPECT_EQ(PowerUpSprites(1).PosY, 300);  // SpeedY is never applied

    // Dropped at x 3: gone in its first frame, never drawn.
    ClearTables();
    // The 17 frames above have drawn on both layers, which would spoil the colour counts below.
    ClearLayer(SpriteLayer);
    ClearLayer(CollisionLayer);
    SpriteInit(3, 300, -5, 0, "Heal1", 20, 0, 0, 3, 99, 3, 3, 1, 10);
    MovePowerUps();
    EXPECT_EQ(int(PowerUpSprites(1).Active), 0);
    // The move comes before the edge test: 3 - 5 = -2. The retired record keeps that position.
    EXPECT_EQ(PowerUpSprites(1).PosX, -2);
    EXPECT_EQ(CountColour(SpriteLayer, kPictureColour), 0);
    EXPECT_EQ(CountColour(CollisionLayer, Rgb(0, 20, 1)), 0);
}

TEST_F(PowerUpLife, PictureAndBoxLaterSlotWins) {
    // Size is a half width: this box spans x 485 to 525 and the next 505 to 545, so x 515 lies in
    // both.
    SpriteInit(505, 300, 0, 0, "Heal5", 20, 0, 0, 3, 99, 3, 3, 1, 15);
    SpriteInit(525, 300, 0, 0, "XLife", 20, 0, 0, 3, 99, 3, 3, 1, 10);
    PowerUpSprites(3) = PowerUpSprites(2);
    PowerUpSprites(3).Name = "Other";
    PowerUpSprites(3).PosX = 900;
    // The copy brought along the blue value of slot 2, so it is set by hand.
    PowerUpSprites(3).CollideB = 3;
    MovePowerUps();
    EXPECT_EQ(Pixel(SpriteLayer, 485, 280), kPictureColour);
    EXPECT_EQ(Pixel(SpriteLayer, 543, 318), kPictureColour);
    EXPECT_EQ(Pixel(CollisionLayer, 485, 280), Rgb(0, 20, 1));
    EXPECT_EQ(Pixel(CollisionLayer, 515, 300), Rgb(0, 20, 2));  // overlap: slot 2
    EXPECT_EQ(Pixel(CollisionLayer, 545, 320), Rgb(0, 20, 2));
    // A record of another name has a box but no picture.
    EXPECT_EQ(Pixel(CollisionLayer, 900, 300), Rgb(0, 20, 3));
    EXPECT_EQ(Pixel(SpriteLayer, 900, 300), 0xFF000000u);
    // The boxes go to the collision layer, yet the sprite layer must be the destination again
    // afterwards.
    EXPECT_EQ(image_dest(), SpriteLayer);
}
