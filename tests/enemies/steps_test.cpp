// The movement and drawing steps shared by ships and bosses.
#include "sprites/world.h"

#include "enemies/enemies.h"

using EnemySteps = SpriteWorld;

namespace {
ActiveSprite& Record(float y, float speedY, int direction = 1, int size = 20) {
    SpriteInit(600, y, 0, speedY, "Ship3", float(size), 0, 0, 1, 0, 0, 0, 1, 25);
    ActiveSprite& s = ActiveSprites(1);
    s.Direction = direction;
    return s;
}
}  // namespace

TEST_F(EnemySteps, TrackPlayerYSettlesJustAboveOrOnThePlayer) {
    struct {
        float start, speed, afterOne, settled;
    } cases[] = {
        {298, 4, 298, 298},  // less than a step above: down and straight back up
        {280, 4, 284, 300},  // above: comes down; 300 reached exactly and kept
        {281, 4, 285, 297},  // above, off the grid: stops short below 300
        {310, 4, 306, 298},  // below: climbs, ends up to a step above
        {300, 4, 300, 300},  // on the player's y: stays
        {300.5f, 3, 297.5f, 297.5f},
    };
    Player1.PosY = 300;
    for (auto c : cases) {
        SCOPED_TRACE(c.start);
        ClearTables();
        ActiveSprite& s = Record(c.start, c.speed);
        TrackPlayerY(1);
        EXPECT_EQ(s.PosY, c.afterOne);
        for (int i = 0; i < 50; ++i) TrackPlayerY(1);
        EXPECT_EQ(s.PosY, c.settled);
        EXPECT_GT(s.PosY, Player1.PosY - c.speed);
        EXPECT_LE(s.PosY, Player1.PosY);
    }
}

TEST_F(EnemySteps, VerticalPatrolCrossesABoundByOneStep) {
    // Bounds for Size 20 at height 720: up to 25, down to 700; for Size 40
    // up to 45, down to 680.
    struct {
        int direction;
        float y, speed;
        float y1;
        int dir1;
        float y2;
        int size = 20;
    } cases[] = {
        {1, 27, 4, 23, 2, 27},    // crosses the top bound, turns, moves back
        {1, 29, 4, 25, 1, 21},    // exactly on the bound is not past it
        {2, 698, 4, 702, 1, 698}, // crosses the bottom bound
        {2, 696, 4, 700, 2, 704}, // exactly on it: goes on once more
        {0, 300, 4, 300, 0, 300}, // no direction: no movement
        {1, 28.5f, 4, 24.5f, 2, 28.5f},     // half a pixel past the top bound
        {2, 696.5f, 4, 700.5f, 1, 696.5f},  // half a pixel past the bottom bound
        {1, 49, 4, 45, 1, 41, 40},  {1, 48.5f, 4, 44.5f, 2, 48.5f, 40},
        {2, 676, 4, 680, 2, 684, 40}, {2, 676.5f, 4, 680.5f, 1, 676.5f, 40},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " from " << c.y << " size " << c.size);
        ClearTables();
        ActiveSprite& s = Record(c.y, c.speed, c.direction, c.size);
        VerticalPatrol(1);
        EXPECT_EQ(s.PosY, c.y1);
        EXPECT_EQ(int(s.Direction), c.dir1);
        VerticalPatrol(1);
        EXPECT_EQ(s.PosY, c.y2);
    }
}

TEST_F(EnemySteps, DrawInSquareAndPaintCollisionBox) {
    ActiveSprite& s = Record(300, 0);
    s.CollideR = 100;  // a boss part's red
    image_set_dest(CollisionLayer);
    DrawInSquare(1, Picture);
    EXPECT_EQ(Pixel(SpriteLayer, 581, 281), kPictureColour);
    EXPECT_EQ(Pixel(CollisionLayer, 600, 300), Rgb(0, 0, 0));
    PaintCollisionBox(1);
    EXPECT_EQ(Pixel(CollisionLayer, 580, 280), Rgb(100, 1, 1));
    EXPECT_EQ(Pixel(CollisionLayer, 620, 320), Rgb(100, 1, 1));
    EXPECT_EQ(Pixel(CollisionLayer, 579, 300), Rgb(0, 0, 0));
    EXPECT_EQ(Pixel(CollisionLayer, 600, 321), Rgb(0, 0, 0));
    EXPECT_EQ(image_dest(), SpriteLayer);
    PaintCollisionBox(1, 10, 10, 12, 11, Rgb(255, 1, 7));
    EXPECT_EQ(CountColour(CollisionLayer, Rgb(255, 1, 7)), 6);
    EXPECT_EQ(image_dest(), SpriteLayer);
}
