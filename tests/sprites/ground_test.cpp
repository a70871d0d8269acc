// Ground tiles: collision shapes as pixels, scrolling and the ground trigger,
// destruction, drawing by lane, turret fire and slowing down.
#include "world.h"

using GroundTiles = SpriteWorld;

TEST_F(GroundTiles, ShapesByKind) {
    // A tile centred at (400, 300): box 350..450 by 267..333.
    struct Probe {
        int x, y;
        bool ground;
    };
    struct {
        int kind;
        std::vector<Probe> probes;
    } cases[] = {
        {1, {{440, 275, true}, {360, 325, false}, {449, 332, true}, {351, 268, true}}},
        {3, {{360, 275, true}, {440, 325, false}, {351, 332, true}}},
        {7, {{440, 325, true}, {360, 275, false}, {449, 268, true}}},
        {9, {{360, 325, true}, {440, 275, false}, {351, 268, true}}},
        {5, {{350, 267, true}, {450, 333, true}, {349, 300, false}, {400, 334, false}}},
        {6, {{345, 300, true}, {344, 300, false}, {450, 333, true}, {451, 300, false}}},
        {10, {{390, 267, true}, {410, 300, true}, {389, 280, false}, {400, 301, false}}},
        {11, {{400, 280, true}, {411, 280, false}, {400, 310, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearTables();
        ClearLayer(CollisionLayer);
        Tile(5, c.kind, 400, 300);
        DrawGroundCollision();
        for (const Probe& p : c.probes)
            EXPECT_EQ(Pixel(CollisionLayer, p.x, p.y), p.ground ? Rgb(0, 10, 5) : Rgb(0, 0, 0))
                << p.x << "," << p.y;
    }
    // No substance: nothing painted at all.
    for (int kind : {0, 2, 4, 8, 12}) {
        SCOPED_TRACE(kind);
        ClearTables();
        ClearLayer(CollisionLayer);
        Tile(5, kind, 400, 300);
        DrawGroundCollision();
        EXPECT_EQ(CountColour(CollisionLayer, Rgb(0, 0, 0)), W * H);
    }
}

TEST_F(GroundTiles, SlotsAbove255KeepTheirOwnColour) {
    struct {
        int slot;
        uint32_t colour;
    } cases[] = {{1, Rgb(0, 10, 1)}, {255, Rgb(0, 10, 255)}, {256, Rgb(1, 10, 0)},
                 {300, Rgb(1, 10, 44)}};
    for (auto c : cases) {
        SCOPED_TRACE(c.slot);
        ClearTables();
        ClearLayer(CollisionLayer);
        Tile(c.slot, 5, 400, 300);
        DrawGroundCollision();
        const uint32_t px = Pixel(CollisionLayer, 400, 300);
        EXPECT_EQ(px, c.colour);
        EXPECT_EQ(GroundSlotOf(px), c.slot);
        EXPECT_EQ(GroundColour(c.slot), c.colour);
    }
}

TEST_F(GroundTiles, TriangleWithSeedOffScreenStaysAnOutline) {
    Tile(1, 1, 1300, 300);  // left edge 1250 is on screen, centre is not
    Tile(2, 5, 1330, 300);  // left edge at the right screen edge: not visible
    DrawGroundCollision();
    EXPECT_EQ(Pixel(CollisionLayer, 1260, 267), Rgb(0, 10, 1));  // top line
    EXPECT_EQ(Pixel(CollisionLayer, 1270, 275), Rgb(0, 0, 0));   // not filled
    const int painted = CountColour(CollisionLayer, Rgb(0, 10, 1));
    EXPECT_GT(painted, 30);
    EXPECT_LT(painted, 80);
    EXPECT_EQ(CountColour(CollisionLayer, Rgb(0, 10, 2)), 0);
}

TEST_F(GroundTiles, GroundTriggerFlagAndRetirement) {
    SpriteInit(W, 294, -1.5f, 0, "Trig+", 0, 0, 1, 1, 0, 2, 0, 1, 0);
    for (int p = 1; p <= 855; ++p) {
        ScrollGround();
        if (p == 1 || p == 852) {
            EXPECT_EQ(int(TriggerFlag), 1) << p;
        }
        if (p == 853) {
            EXPECT_EQ(GroundSprites(1).PosX, 0.5f);
            EXPECT_EQ(int(TriggerFlag), 0);
        }
        if (p == 854) {
            EXPECT_EQ(int(GroundSprites(1).Active), 1);
        }
    }
    EXPECT_EQ(int(GroundSprites(1).Active), 0);
    EXPECT_EQ(GroundSprites(1).PosX, -1);

    // Scroll speed scales the movement; a tile leaves once wholly off screen.
    ClearTables();
    Game.ScrollSpeed = 2;
    Tile(1, 5, -49, 300);
    ScrollGround();
    EXPECT_EQ(GroundSprites(1).PosX, -52);
    ScrollGround();
    EXPECT_EQ(int(GroundSprites(1).Active), 0);
    EXPECT_EQ(GroundSprites(1).PosX, -52);
}

TEST_F(GroundTiles, GroundTriggerSetsTheFlagRightOfXOneAndClearsItLeftOfIt) {
    // The flag is judged after the move.
    struct {
        const char* name;
        float x, speed;
        int before, after;
    } cases[] = {
        {"Trig+", 1.5f, 0, 0, 1},    {"Trig+", 1, 0, 0, 0},   {"Trig+", 1, 0, 1, 1},
        {"Trig+", 0.5f, 0, 1, 0},    {"Trig+", 2.5f, -1.5f, 0, 0}, {"Trig+", 0.5f, 1.5f, 0, 1},
        {"Dirt5", 1.5f, 0, 0, 0},    {"Dirt5", 0.5f, 0, 1, 1},  // only a trigger touches it
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.x << " moving " << c.speed << ", flag "
                                        << c.before);
        ClearTables();
        SpriteInit(c.x, 294, c.speed, 0, c.name, 0, 0, 1, 1, 0, 2, 0, 1, 0);
        TriggerFlag = c.before;
        ScrollGround();
        EXPECT_EQ(int(TriggerFlag), c.after);
    }
}

TEST_F(GroundTiles, ScrollDrawsTheRockBehindABlock) {
    // A block picture with a see-through pixel: the rock shows through it.
    const int32_t holed = image_new(4, 4, 32);
    uint32_t* px = image_pixels(holed);
    std::fill(px, px + 16, kPictureColour);
    px[5] = 0;
    TileImages(5) = holed;
    Tile(1, 5, 400, 300);
    Tile(2, 1, 800, 300);
    ScrollGround();
    EXPECT_EQ(Pixel(SpriteLayer, 400, 300), kPictureColour);
    EXPECT_EQ(Pixel(SpriteLayer, 800, 300), 0xFF000000u);
}

TEST_F(GroundTiles, RockCoveredByAnOpaqueBlockLooksTheSame) {
    // The rock in its own colour, so a rock that shows would be seen.
    const int32_t rock = image_new(4, 4, 32);
    uint32_t* px = image_pixels(rock);
    std::fill(px, px + 16, 0xFF8000FFu);
    TileImages(12) = rock;
    const float lanes[] = {34, 300, 684, 690};
    for (float y : lanes) {
        SCOPED_TRACE(y);
        // The block drawn as the frame draws it, with the rock first under it.
        ClearTables();
        ClearLayer(SpriteLayer);
        Tile(3, 5, 400.5f, y);
        image_set_dest(SpriteLayer);
        draw_image(rock, 400.5f - 50, y - 33, 400.5f + 50, y + 33);
        FeedMisses(2);
        UpdateGroundTiles();
        std::vector<uint32_t> want(image_pixels(SpriteLayer), image_pixels(SpriteLayer) + W * H);
        // The same through the scroll, which may leave the covered rock out.
        ClearTables();
        ClearLayer(SpriteLayer);
        Game.ScrollSpeed = 0;
        Tile(3, 5, 400.5f, y);
        ScrollGround();
        FeedMisses(2);
        UpdateGroundTiles();
        EXPECT_TRUE(std::equal(want.begin(), want.end(), image_pixels(SpriteLayer)));
    }
    // The last slot may be given to a new tile before the block is drawn: its
    // rock is always drawn.
    ClearTables();
    ClearLayer(SpriteLayer);
    Game.ScrollSpeed = 0;
    Tile(MAX_GROUND, 5, 400, 300);
    ScrollGround();
    EXPECT_EQ(Pixel(SpriteLayer, 400, 300), 0xFF8000FFu);
}

// The collision triangles against their first form: three lines and a fill
// from the seed, over the whole layer, at positions across and beyond every
// edge of the screen.
TEST_F(GroundTiles, TrianglesAreTheirLinesAndFill) {
    static int32_t reference = 0;
    if (reference == 0) reference = image_new(W, H, 32);
    struct Corners {
        int kind;
        float ax, ay, bx, by, cx, cy, sy;  // l/r and t/b as -1/+1, seed dy
    } kinds[] = {{1, -1, -1, 1, 1, 1, -1, -2}, {7, -1, 1, 1, -1, 1, 1, 2},
                 {9, -1, -1, 1, 1, -1, 1, 2}, {3, 1, -1, -1, 1, -1, -1, -2}};
    std::vector<float> xs, ys = {300, 34, 20, 1, -30, 684, 700, H - 2.0f, H + 30.0f};
    for (float x = -60; x < 60; x += 1.37f) xs.push_back(x);
    for (float x = W - 60; x < W + 60; x += 1.37f) xs.push_back(x);
    for (float x : {400.5f, 401.5f, 640.25f, 777.75f}) xs.push_back(x);
    int compared = 0;
    for (const Corners& k : kinds)
        for (float y : ys)
            for (float x : xs) {
                ClearTables();
                ClearLayer(CollisionLayer);
                Tile(7, k.kind, x, y);
                DrawGroundCollision();
                ClearLayer(reference);
                image_set_dest(reference);
                const uint32_t c = GroundColour(7);
                auto X = [&](float s) { return s < 0 ? x - 50 : x + 50; };
                auto Y = [&](float s) { return s < 0 ? y - 33 : y + 33; };
                draw_line(X(k.ax), Y(k.ay), X(k.bx), Y(k.by), c);
                draw_line(X(k.bx), Y(k.by), X(k.cx), Y(k.cy), c);
                draw_line(X(k.cx), Y(k.cy), X(k.ax), Y(k.ay), c);
                draw_fill(x, y + k.sy, c, c);
                const uint32_t* want = image_pixels(reference);
                const bool same = std::equal(want, want + W * H, image_pixels(CollisionLayer));
                EXPECT_TRUE(same) << "kind " << k.kind << " at " << x << "," << y;
                if (!same) return;
                ++compared;
            }
    EXPECT_GT(compared, 3000);
}

TEST_F(GroundTiles, DestroyedKindsExplodeAndChange) {
    struct {
        int kind, becomes, explosions, size;
        const char* shrapnel;
    } cases[] = {{6, 4, 3, 30, nullptr}, {11, 2, 1, 15, "Metal"}, {10, 8, 1, 15, "Metal"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.kind);
        ClearTables();
        Tile(4, c.kind, 600, 424, 0);
        FeedMisses(40);
        UpdateGroundTiles();
        EXPECT_EQ(int(GroundSprites(4).Frame), c.becomes);
        EXPECT_EQ(CountActive(), c.explosions);
        for (int i = 1; i <= c.explosions; ++i) {
            const ActiveSprite& e = ActiveSprites(i);
            EXPECT_EQ(e.Name.trimmed(), "Expl1");
            EXPECT_EQ(int(e.Size), c.size);
            EXPECT_EQ(e.SpeedX, -1.5f);  // drifts with the ground
            EXPECT_EQ(e.PosY, 424);
        }
        if (c.kind == 6) {
            EXPECT_EQ(ActiveSprites(1).PosX, 600);
            EXPECT_EQ(ActiveSprites(2).PosX, 650);
            EXPECT_EQ(ActiveSprites(3).PosX, 550);
            EXPECT_EQ(int(ActiveSprites(1).Sound), 1);
            EXPECT_EQ(int(ActiveSprites(2).Sound), 4);
            EXPECT_EQ(int(ActiveSprites(3).Sound), 1);
        } else {
            EXPECT_EQ(int(ActiveSprites(1).Sound), 0);
            EXPECT_EQ(CountProjectiles(c.shrapnel), 4);  // misses give the most pieces
        }
        // Destroyed kinds never react again.
        while (rand_test_pending()) (void)rand_next();
        FeedMisses(40);
        UpdateGroundTiles();
        EXPECT_EQ(CountActive(), c.explosions);
        while (rand_test_pending()) (void)rand_next();
    }
}

TEST_F(GroundTiles, DrawingByLane) {
    struct {
        int kind;
        float y;
        int drawnY, clearY;  // a row inside, a row outside the picture
    } cases[] = {{1, 34, 0, 68}, {12, 34, 1, 68}, {12, 684, 719, 650}, {3, 684, 651, 649},
                 {1, 424, 392, 390}, {12, 424, -1, 424}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.y);
        ClearTables();
        ClearLayer(SpriteLayer);
        Tile(1, c.kind, 600, c.y);
        FeedMisses(2);
        UpdateGroundTiles();
        if (c.drawnY >= 0) {
            EXPECT_EQ(Pixel(SpriteLayer, 600, c.drawnY), kPictureColour);
        }
        EXPECT_EQ(Pixel(SpriteLayer, 600, c.clearY), 0xFF000000u);
    }
}

TEST_F(GroundTiles, TurretShotsAndDrawsPerTile) {
    struct {
        int kind;
        std::vector<float> draws;
        float x, y, vx, vy;
    } cases[] = {
        // up-turret: Chance, vy draw pair, vx draw pair, then the down test
        {11, {0.0f, 0.99f, 0.5f, 0.0f, 0.5f, 0.0f}, 600, 295, -1, -7},
        // down-turret: the up test draws too, then Chance, vy pair, vx pair
        {10, {0.0f, 0.0f, 0.99f, 0.5f, 0.5f, 0.5f}, 600, 300, -3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearTables();
        Tile(1, c.kind, 600, 300, 1);
        rand_test_feed(c.draws);
        rand_test_feed({0.5f});
        UpdateGroundTiles();
        EXPECT_EQ(rand_test_pending(), 1u);
        (void)rand_next();
        ASSERT_EQ(CountProjectiles("Ball1"), 1);
        const ProjectileSprite& b = ProjectileSprites(1);
        EXPECT_EQ(b.PosX, c.x);
        EXPECT_EQ(b.PosY, c.y);
        EXPECT_EQ(b.SpeedX, c.vx);
        EXPECT_EQ(b.SpeedY, c.vy);
        EXPECT_EQ(int(b.Size), 5);
        EXPECT_EQ(int(b.Life), 3);
        EXPECT_EQ(int(b.Sound), 0);
    }
    // Two draws for every visible tile of any kind, none for a hidden one.
    ClearTables();
    Tile(1, 0, 600, 300);
    Tile(2, 5, 700, 300);
    Tile(3, 10, W + 50, 300);  // not visible
    rand_test_feed({0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    UpdateGroundTiles();
    EXPECT_EQ(rand_test_pending(), 1u);
}

TEST_F(GroundTiles, TurretRateOverAThousandFrames) {
    rand_seed(2026);
    Tile(1, 10, 600, 300, 1);
    int shots = 0;
    for (int f = 0; f < 1000; ++f) {
        UpdateGroundTiles();
        for (int i = 1; i <= MAX_PROJECTILES; ++i) {
            ProjectileSprite& b = ProjectileSprites(i);
            if (b.Active != 1) continue;
            ++shots;
            EXPECT_GE(b.SpeedX, -5);
            EXPECT_LE(b.SpeedX, -1);
            EXPECT_GE(b.SpeedY, 1);
            EXPECT_LE(b.SpeedY, 5);
            b.Active = 0;
        }
    }
    EXPECT_GT(shots, 20);
    EXPECT_LT(shots, 65);
}

TEST_F(GroundTiles, SlowGroundSetsEverySlot) {
    Tile(3, 5, 400, 300);
    GroundSprites(300).Speed = 4;
    SlowGround();
    for (int i = 1; i <= MAX_GROUND; ++i) ASSERT_EQ(GroundSprites(i).Speed, -0.25f) << i;
}
