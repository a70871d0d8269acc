// "Boss4" and its halves "Bos4a" and "Bos4b": the body's phases and the
// halves' stages by controlled draws, the hits through the collision layer,
// the break-away health, the bounds, the death with its music, and the
// respawn after it.
#include "stage/stage_world.h"

#include "enemies/bosses.h"
#include "enemies/boss_checks.h"
#include "enemies/enemies.h"
#include "player/player.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The spawn line's body: slot 20 at (ResX - 175, floor(ResY / 2)).
constexpr float kX = 1280 - 175, kY = 360;
constexpr int kSize = 125;

// The three pictures, 4 x 4 each, told apart by colour: the body fills its
// square; the upper half's picture covers the top two rows, the lower half's
// the bottom row, the rest of each transparent, so all three show.
constexpr uint32_t kBody = 0xFF30C040u, kUpper = 0xFFC03040u, kLower = 0xFF4030C0u;

int32_t Picture(uint32_t colour, int firstRow, int lastRow) {
    int32_t p = image_new(4, 4, 32);
    uint32_t* px = image_pixels(p);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px[y * 4 + x] = y >= firstRow && y <= lastRow ? colour : 0u;
    return p;
}

struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    int pixels = 0;
    bool operator==(const Box& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ") " << b.pixels;
}

// A box of the collision layer, corners inclusive.
Box Corners(int x1, int y1, int x2, int y2) {
    Box b;
    b.x1 = x1, b.y1 = y1, b.x2 = x2, b.y2 = y2;
    return b;
}

class Boss4Fight : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        LoadTestSounds();
        // Tunes and pictures stay alive between tests (the layer keeps them).
        static int32_t tunes[3] = {}, pictures[3] = {};
        if (tunes[0] == 0) {
            for (int32_t& t : tunes) t = sound_open(TestWavPath());
            pictures[0] = Picture(kBody, 0, 3);
            pictures[1] = Picture(kLower, 3, 3);  // Boss4Images(2), the lower half
            pictures[2] = Picture(kUpper, 0, 1);  // Boss4Images(3), the upper half
        }
        IntroMusic = tunes[0];
        LevelMusic = tunes[1];
        BossMusic = tunes[2];
        for (int32_t t : tunes) sound_stop(t);
        for (int i = 1; i <= 3; ++i) Boss4Images(i) = pictures[i - 1];
        Player1.PosX = 100;
        Player1.PosY = 360;
    }
    void TearDown() override { IntroMusic = LevelMusic = BossMusic = 0; }

    // The body as the spawn line "$" creates it.
    static ActiveSprite& Body(float y = kY, int health = 150) {
        SpriteInit(kX, y, 4, 4, "Boss4", kSize, 0, 0, 1, 0, 20, 0, float(health), 500);
        return ActiveSprites(BossSlot);
    }
    // A half as the body's start creates it, then put into a stage.
    static ActiveSprite& Half(int slot, int stage, float x, float y, int health = 150) {
        SpriteInit(x, y, 4, 4, slot == 21 ? "Bos4a" : "Bos4b", kSize, 0, 0, 1, 0, float(slot), 0,
                   float(health), 0);
        ActiveSprite& h = ActiveSprites(slot);
        h.Frame = stage;
        return h;
    }
    static void Update(int slot) {
        const float s = float(slot);
        UpdateBoss(s);
    }
    // Exactly these draws are made, checked with one left over.
    static void Feed(const std::vector<float>& draws) {
        rand_test_feed(draws);
        rand_test_feed({0.5f});
    }
    static void ExpectAllDrawsTaken() {
        EXPECT_EQ(rand_test_pending(), 1u);
        while (rand_test_pending()) (void)rand_next();
    }
    static void Misses(int n) { rand_test_feed(std::vector<float>(size_t(n), 0.999f)); }
    void Fresh() {
        ClearTables();
        ClearLayer(CollisionLayer);
        ClearLayer(SpriteLayer);
    }

    static Box BoxOf(int32_t layer, uint32_t colour) {
        Box b;
        const uint32_t* px = image_pixels(layer);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if ((px[y * W + x] | kBlack) == colour) {
                    b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
                    b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
                    ++b.pixels;
                }
        return b;
    }
    static uint32_t Colour(int slot) { return Rgb(255, 1, slot); }
    static bool Playing(int32_t s) { return sound_is_playing(s); }
    static std::vector<int> Named(const char* name) { return ActiveNamed(name); }
};

struct Shot {
    float x, y, vx, vy;
};

void ExpectShots(const char* name, const std::vector<Shot>& want) {
    std::vector<int> slots;
    for (int i = 1; i <= MAX_PROJECTILES; ++i)
        if (ProjectileSprites(i).Active == 1) slots.push_back(i);
    ASSERT_EQ(slots.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        const ProjectileSprite& p = ProjectileSprites(slots[k]);
        EXPECT_EQ(p.Name.trimmed(), name);
        EXPECT_EQ(p.PosX, want[k].x);
        EXPECT_EQ(p.PosY, want[k].y);
        EXPECT_EQ(p.SpeedX, want[k].vx);
        EXPECT_EQ(p.SpeedY, want[k].vy);
        EXPECT_EQ(int(p.Size), 5);
        EXPECT_EQ(int(p.FrameDelay), 1);
        EXPECT_EQ(int(p.Sound), 0);
        EXPECT_EQ(int(p.Life), std::string(name) == "Ball1" ? 99 : 1);
    }
}

}  // namespace

// ------------------------------------------------------------ the body's phases

TEST_F(Boss4Fight, BodyPhasesEnteredLeftMovesFiresBox) {
    // The body alone, one update, at (1105, 360) rising by 4 with Direction 1.
    // Shots of the body leave from PosX - Size / 2 = 1042.5, 30 above or below.
    const float sx = kX - 62.5f;
    struct {
        const char* what;
        int phase;
        bool halves;  // slots 21 and 22 in use
        int health;
        std::vector<float> draws;
        int wantPhase;
        std::vector<Shot> shots;
        bool alive, box, drawn;
    } rows[] = {
        {"0: the start, then phase 1 at once", 0, false, 150, {0.999f, 0.999f}, 1, {}, true, false, true},
        {"1: both chances at 5 %", 1, true, 150, {0.0499f, 0.0f, 0.0f, 0.0499f, 0.99f, 0.9f}, 1,
         {{sx, 330, -25, -1}, {sx, 390, -25, 4}}, true, false, true},
        {"1: only the second chance", 1, true, 150, {0.0501f, 0.0f, 0.5f, 0.0f}, 1,
         {{sx, 390, -25, -3}}, true, false, true},
        {"1: just above 5 % fires nothing", 1, true, 150, {0.0501f, 0.0501f}, 1, {}, true, false, true},
        {"1: health not tested", 1, true, 0, {0.999f, 0.999f}, 1, {}, true, false, true},
        {"1: both slots free: exposed from the next update", 1, false, 150, {0.999f, 0.999f}, 2, {},
         true, false, true},
        {"2: both chances at 15 %", 2, false, 150, {0.1499f, 0.5f, 0.9f, 0.1499f, 0.25f, 0.1f}, 2,
         {{sx, 330, -25, 3}, {sx, 390, -25, -2}}, true, true, true},
        {"2: just above 15 % fires nothing", 2, false, 150, {0.1501f, 0.1501f}, 2, {}, true, true, true},
        {"2: halves back in their slots change nothing", 2, true, 150, {0.999f, 0.999f}, 2, {}, true,
         true, true},
        {"2: death, boxed once more, not drawn", 2, false, 0, {0.999f, 0.999f}, 2, {}, false, true,
         false},
        {"2: death after a last shot", 2, false, -7, {0.0f, 0.0f, 0.0f, 0.999f}, 2, {{sx, 330, -25, -1}},
         false, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Fresh();
        ActiveSprite& b = Body(kY, r.health);
        b.Frame = r.phase;
        if (r.halves && r.phase != 0) {
            Half(21, 0, kX, kY);
            Half(22, 0, kX, kY);
        }
        Feed(r.draws);
        Update(BossSlot);
        ExpectAllDrawsTaken();
        EXPECT_EQ(int(b.Frame), r.wantPhase);
        ExpectShots("Lase4", r.shots);
        EXPECT_EQ(int(b.Active), r.alive ? 1 : 0);
        // VerticalPatrol in every phase, also at the death.
        EXPECT_EQ(b.PosY, kY - 4);
        EXPECT_EQ(b.PosX, kX);
        EXPECT_EQ(int(b.Direction), 1);
        // The box is painted before the move: the square around y 360.
        if (r.box)
            EXPECT_EQ(BoxOf(CollisionLayer, Colour(20)), Corners(980, 235, 1230, 485));
        else
            EXPECT_EQ(BoxOf(CollisionLayer, Colour(20)).pixels, 0);
        // The picture after the move: the square around y 356.
        if (r.drawn)
            EXPECT_EQ(BoxOf(SpriteLayer, kBody), Corners(980, 231, 1230, 481));
        else
            EXPECT_EQ(BoxOf(SpriteLayer, kBody).pixels, 0);
    }
}

TEST_F(Boss4Fight, FirstUpdateCreatesBothHalvesBoxedAndDrawnInTheSamePass) {
    ActiveSprite& b = Body();
    sound_play(LevelMusic);
    // Body: two shot chances; each half: one shot chance; nothing else.
    Feed({0.999f, 0.999f, 0.999f, 0.999f});
    UpdateSprites();
    ExpectAllDrawsTaken();

    // The music swap: the level tune paused, the boss tune playing.
    EXPECT_FALSE(Playing(LevelMusic));
    EXPECT_TRUE(Playing(BossMusic));
    EXPECT_FALSE(Playing(IntroMusic));

    EXPECT_EQ(int(b.Frame), 1);
    EXPECT_EQ(int(b.Direction), 1);
    EXPECT_EQ(b.PosY, kY - 4);
    for (int slot : {21, 22}) {
        SCOPED_TRACE(slot);
        const ActiveSprite& h = ActiveSprites(slot);
        EXPECT_EQ(h.Name.trimmed(), slot == 21 ? "Bos4a" : "Bos4b");
        EXPECT_EQ(int(h.Active), 1);
        EXPECT_EQ(int(h.Frame), 0);
        EXPECT_EQ(int(h.Size), 125);
        EXPECT_EQ(h.SpeedX, 4);
        EXPECT_EQ(h.SpeedY, 4);
        EXPECT_EQ(int(h.Health), 150);
        EXPECT_EQ(int(h.Score), 0);
        EXPECT_EQ(int(h.Direction), 1);
        EXPECT_EQ(int(h.CollideB), slot);
        // Created at the body's centre, then riding on its new position.
        EXPECT_EQ(h.PosX, kX);
        EXPECT_EQ(h.PosY, kY - 4);
    }
    // Both halves boxed in this very frame, the lower one last (it owns the
    // middle row); the body paints no box of its own.
    EXPECT_EQ(BoxOf(CollisionLayer, Colour(21)), Corners(980, 231, 1230, 355));
    EXPECT_EQ(BoxOf(CollisionLayer, Colour(22)), Corners(980, 356, 1230, 481));
    EXPECT_EQ(BoxOf(CollisionLayer, Colour(20)).pixels, 0);
    // All three pictures in the same square, the halves' on top of the body's.
    EXPECT_EQ(Pixel(SpriteLayer, 1100, 231 + 30), kUpper);
    EXPECT_EQ(Pixel(SpriteLayer, 1100, 231 + 150), kBody);
    EXPECT_EQ(Pixel(SpriteLayer, 1100, 231 + 230), kLower);
}

TEST_F(Boss4Fight, EveryHitThroughTheCollisionLayerLandsOnAHalf) {
    Body();
    Misses(4);
    UpdateSprites();
    // Every pixel of the square names a half: the rows above the centre (356)
    // the upper one, the rest the lower one.
    for (int y = 231; y <= 481; ++y)
        for (int x = 980; x <= 1230; x += 25) {
            const uint32_t c = Pixel(CollisionLayer, x, y);
            ASSERT_EQ(c, Colour(y < 356 ? 21 : 22)) << x << ", " << y;
        }
    EXPECT_EQ(BoxOf(CollisionLayer, Colour(20)).pixels, 0);

    // Two player shots, one a row above the centre line, one a row below.
    struct {
        float row;
        int hit;
    } shots[] = {{355, 21}, {357, 22}};
    for (auto s : shots) {
        SCOPED_TRACE(s.row);
        for (int i = 1; i <= MAX_LASERS; ++i) LaserSprites(i).Active = 0;
        SpriteInit(925, s.row - 11, 20, 0, "Laser", 0, 0, 1, 1, 0, 1, 30, 0, 0);
        MoveLasers();
        EXPECT_EQ(int(LaserSprites(1).Active), 0);  // stopped at the box
        EXPECT_EQ(int(CollisionDetector), s.hit);
    }
    EXPECT_EQ(int(ActiveSprites(21).Health), 149);
    EXPECT_EQ(int(ActiveSprites(22).Health), 149);
    EXPECT_EQ(int(ActiveSprites(BossSlot).Health), 150);
}

// ------------------------------------------------------------ the halves' stages

TEST_F(Boss4Fight, HalfStagesEnteredLeftMovesFiresBox) {
    // The body rests in slot 20 at (1105, 300) with health 150; the half alone
    // is updated once. Speeds 4 and 4, Size 125: floor(Size / 2) is 62 for the
    // shots, Size / 2 = 62.5 for the explosions.
    struct {
        const char* what;
        int slot, stage;
        float x, y;
        int direction, health;
        std::vector<float> draws;
        int wantStage;
        float wantX, wantY;
        int wantDirection, wantHealth;
        std::vector<Shot> shots;
        int expl1;  // break-away explosions
        bool alive;
    } rows[] = {
        // Stage 0: riding on the body, firing left from its top or bottom.
        {"0 upper rides and fires at 13 %", 21, 0, 0, 0, 1, 150, {0.1299f, 0.5f, 0.9f}, 0, kX, 300, 1,
         150, {{kX, 238, -15, 3}}, 0, true},
        {"0 lower fires from its bottom", 22, 0, 0, 0, 1, 150, {0.0f, 0.99f, 0.0f}, 0, kX, 300, 1, 150,
         {{kX, 362, -15, -4}}, 0, true},
        {"0 just above 13 % fires nothing", 21, 0, 0, 0, 1, 150, {0.1301f}, 0, kX, 300, 1, 150, {}, 0,
         true},
        {"0 shot down: breaks away with half the body's health", 21, 0, 0, 0, 1, 0, {0.999f}, 1, kX,
         300, 1, 75, {}, 0, true},
        {"0 shot down after a last shot", 22, 0, 0, 0, 1, -4, {0.0f, 0.0f, 0.0f}, 1, kX, 300, 1, 75,
         {{kX, 362, -15, -1}}, 0, true},
        // Stage 1: ten explosions along its middle line, one update, no death.
        {"1 upper breaks away", 21, 1, 500, 300, 1, 0, {}, 2, 500, 300, 1, 0, {}, 10, true},
        {"1 lower breaks away", 22, 1, 500, 300, 1, -9, {}, 2, 500, 300, 1, -9, {}, 10, true},
        // Stage 2: drifting by SpeedY / 2 to its edge, no death.
        {"2 upper drifts up", 21, 2, 500, 300, 1, 0, {}, 2, 500, 298, 1, 0, {}, 0, true},
        {"2 lower drifts down", 22, 2, 500, 300, 1, -3, {}, 2, 500, 302, 1, -3, {}, 0, true},
        {"2 upper reaches 130: not below it", 21, 2, 500, 132, 1, 75, {}, 2, 500, 130, 1, 75, {}, 0,
         true},
        {"2 upper below 130: patrols from the next update", 21, 2, 500, 131, 1, 75, {}, 3, 500, 129, 1,
         75, {}, 0, true},
        {"2 lower reaches 590: not above it", 22, 2, 500, 588, 1, 75, {}, 2, 500, 590, 1, 75, {}, 0,
         true},
        {"2 lower above 590: patrols from the next update", 22, 2, 500, 589, 1, 75, {}, 3, 500, 591, 1,
         75, {}, 0, true},
        // Stage 3: left and right along its edge, firing across the screen.
        {"3 upper moves right and fires down from its top", 21, 3, 500, 129, 1, 75,
         {0.0f, 0.5f, 0.9f}, 3, 504, 129, 1, 75, {{504, 67, 3, 15}}, 0, true},
        {"3 lower moves left and fires up from its bottom", 22, 3, 500, 591, 0, 75,
         {0.1299f, 0.0f, 0.0f}, 3, 496, 591, 0, 75, {{496, 653, -1, -15}}, 0, true},
        {"3 just above 13 % fires nothing", 21, 3, 500, 129, 1, 75, {0.1301f}, 3, 504, 129, 1, 75, {},
         0, true},
        {"3 reaches 1151 on the right: no turn", 21, 3, 1147, 129, 1, 75, {0.999f}, 3, 1151, 129, 1, 75,
         {}, 0, true},
        {"3 past 1151: turns left", 21, 3, 1148, 129, 1, 75, {0.999f}, 3, 1152, 129, 0, 75, {}, 0, true},
        {"3 reaches 129 on the left: no turn", 22, 3, 133, 591, 0, 75, {0.999f}, 3, 129, 591, 0, 75, {},
         0, true},
        {"3 below 129: turns right", 22, 3, 132, 591, 0, 75, {0.999f}, 3, 128, 591, 1, 75, {}, 0, true},
        {"3 death after its move and a last shot", 21, 3, 500, 129, 1, 0, {0.0f, 0.0f, 0.9f}, 3, 504,
         129, 1, 0, {{504, 67, 1, 15}}, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Fresh();
        Player1.Score = 10;
        Player1.Kills = 2;
        Body(300);
        ActiveSprite& h = Half(r.slot, r.stage, r.x, r.y, r.health);
        h.Direction = r.direction;
        Feed(r.draws);
        Update(r.slot);
        ExpectAllDrawsTaken();
        EXPECT_EQ(int(h.Frame), r.wantStage);
        EXPECT_EQ(h.PosX, r.wantX);
        EXPECT_EQ(h.PosY, r.wantY);
        EXPECT_EQ(int(h.Direction), r.wantDirection);
        EXPECT_EQ(int(h.Health), r.wantHealth);
        EXPECT_EQ(int(h.Active), r.alive ? 1 : 0);
        ExpectShots("Ball1", r.shots);
        EXPECT_EQ(int(Player1.Score), 10);  // a half scores nothing
        EXPECT_EQ(int(Player1.Kills), 2);

        const bool upper = r.slot == 21;
        const std::vector<int> row = Named("Expl1");
        ASSERT_EQ(int(row.size()), r.expl1);
        for (int i = 1; i <= r.expl1; ++i) {
            const ActiveSprite& e = ActiveSprites(row[i - 1]);
            EXPECT_EQ(e.PosX, r.x + 10 * i);
            EXPECT_EQ(e.PosY, upper ? r.y - 62.5f : r.y + 62.5f);
            EXPECT_EQ(e.SpeedX, 0);
            EXPECT_EQ(e.SpeedY, 0);
            EXPECT_EQ(int(e.Size), 15);
            EXPECT_EQ(int(e.Grow), 0);
            EXPECT_EQ(int(e.Sound), 4);
            EXPECT_EQ(int(e.Mode), 2);
            EXPECT_EQ(int(e.Loops), 0);
            EXPECT_EQ(int(e.FrameDelay), 1);
        }

        const std::vector<int> burst = Named("Expl3");
        if (r.alive) {
            EXPECT_TRUE(burst.empty());
            // The half's box, painted before the picture.
            const int x = int(r.wantX), y = int(r.wantY);
            EXPECT_EQ(BoxOf(CollisionLayer, Colour(r.slot)),
                      upper ? Corners(x - kSize, y - kSize, x + kSize, y)
                            : Corners(x - kSize, y, x + kSize, std::min(y + kSize, H - 1)));
            EXPECT_EQ(BoxOf(SpriteLayer, upper ? kUpper : kLower).pixels > 0, true);
        } else {
            // Death on the middle line of its box: no box, no picture.
            ASSERT_EQ(burst.size(), 1u);
            const ActiveSprite& e = ActiveSprites(burst[0]);
            EXPECT_EQ(e.PosX, r.wantX);
            EXPECT_EQ(e.PosY, upper ? r.wantY - 62.5f : r.wantY + 62.5f);
            ExpectPartExplosion(e);
            EXPECT_EQ(BoxOf(CollisionLayer, Colour(r.slot)).pixels, 0);
            EXPECT_EQ(BoxOf(SpriteLayer, kUpper).pixels + BoxOf(SpriteLayer, kLower).pixels, 0);
        }
        EXPECT_EQ(int(ActiveSprites(BossSlot).Health), 150);
    }
}

TEST_F(Boss4Fight, HalfShotDownGetsHalfTheBodysHealth) {
    struct {
        int body, half;
    } rows[] = {{150, 75}, {151, 75}, {2, 1}, {1, 0}, {0, 0}, {-1, -1}, {-3, -2}, {-32768, -16384}};
    for (auto r : rows) {
        SCOPED_TRACE(r.body);
        Fresh();
        ActiveSprite& b = Body(300, 0);
        b.Health = r.body;
        ActiveSprite& h = Half(22, 0, 0, 0, 0);
        Misses(1);
        Update(22);
        EXPECT_EQ(int(h.Frame), 1);
        EXPECT_EQ(int(h.Health), r.half);
        EXPECT_EQ(int(h.Active), 1);
    }
}

TEST_F(Boss4Fight, AHalfWithNoHealthLeftDiesAtItsFirstPatrolUpdate) {
    // The body at 1 when the lower half is shot down: the half gets 0, tears
    // off, drifts untested to its edge and dies at its first patrol update.
    ActiveSprite& b = Body(300, 1);
    b.Frame = 1;
    ActiveSprite& h = Half(22, 0, kX, 300, 0);
    Misses(1);
    Update(22);
    ASSERT_EQ(int(h.Frame), 1);
    ASSERT_EQ(int(h.Health), 0);
    Update(22);  // breaking away
    EXPECT_EQ(int(h.Frame), 2);
    int drifting = 0;
    while (h.Frame == 2 && drifting < 1000) {
        Update(22);
        ++drifting;
        EXPECT_EQ(int(h.Active), 1);
    }
    // From 300 by 2 an update until above 590: 146 updates.
    EXPECT_EQ(drifting, 146);
    EXPECT_EQ(h.PosY, 592);
    EXPECT_EQ(h.PosX, kX);
    Feed({0.0f, 0.5f, 0.0f});  // its one firing roll fires
    Update(22);
    ExpectAllDrawsTaken();
    EXPECT_EQ(int(h.Active), 0);
    EXPECT_EQ(h.PosX, kX + 4);  // after one move
    ExpectShots("Ball1", {{kX + 4, 592 + 62, -3, -15}});
    ASSERT_EQ(Named("Expl3").size(), 1u);
    EXPECT_EQ(ActiveSprites(Named("Expl3")[0]).PosY, 592 + 62.5f);
}

TEST_F(Boss4Fight, ASlotInUseKeepsTheBodyShielded) {
    ActiveSprite& b = Body();
    b.Frame = 1;
    // Both halves gone, but an explosion took slot 21 as the first free slot.
    SpriteInit(0, 0, 0, 0, "Expl3", 10, 1, 3, 3, 2, 21, 1, 0, 0);
    ActiveSprites(22).Active = 0;
    for (int f = 0; f < 3; ++f) {
        Misses(2);
        Update(BossSlot);
        EXPECT_EQ(int(b.Frame), 1);
    }
    // A record of any name there keeps the shield: the test reads the slots.
    ActiveSprites(21).Active = 0;
    SpriteInit(0, 0, 0, 0, "Ship3", 20, 0, 0, 1, 0, 22, 0, 1, 25);
    Misses(2);
    Update(BossSlot);
    EXPECT_EQ(int(b.Frame), 1);
    ActiveSprites(22).Active = 0;
    Misses(2);
    Update(BossSlot);
    EXPECT_EQ(int(b.Frame), 2);
}

TEST_F(Boss4Fight, ExposedTheFrameAfterTheSecondHalfDied) {
    // Through the whole pass: the body (slot 20) is updated before its halves.
    ActiveSprite& b = Body();
    Misses(4);
    UpdateSprites();
    ActiveSprite& up = ActiveSprites(21);
    ActiveSprite& low = ActiveSprites(22);
    // Both halves already patrolling their edges, the lower about to die.
    up.Frame = 3, up.PosY = 129, up.Health = 0;
    low.Frame = 3, low.PosY = 591, low.Health = 5;
    Misses(4);
    UpdateSprites();  // the upper half dies
    EXPECT_EQ(int(up.Active), 0);
    EXPECT_EQ(int(b.Frame), 1);
    low.Health = 0;
    Misses(3);
    UpdateSprites();  // the lower half dies, after the body's update
    EXPECT_EQ(int(low.Active), 0);
    EXPECT_EQ(int(b.Frame), 1);
    // The two bursts took free slots below 20, not 21 or 22.
    EXPECT_EQ(int(ActiveSprites(21).Active) + int(ActiveSprites(22).Active), 0);
    ClearLayer(CollisionLayer);
    Feed({0.999f, 0.999f});
    UpdateSprites();  // exposed now, but no box yet
    ExpectAllDrawsTaken();
    EXPECT_EQ(int(b.Frame), 2);
    EXPECT_EQ(BoxOf(CollisionLayer, Colour(20)).pixels, 0);
    ClearLayer(CollisionLayer);
    Feed({0.1499f, 0.0f, 0.0f, 0.999f});
    UpdateSprites();  // the box and the phase-2 rate
    ExpectAllDrawsTaken();
    EXPECT_GT(BoxOf(CollisionLayer, Colour(20)).pixels, 0);
    EXPECT_EQ(Named("Boss4").size(), 1u);
}

TEST_F(Boss4Fight, HealthLostWhileShieldedCountsOnceExposed) {
    // The special beam strikes by position: the body's health can fall in
    // phase 1, but it dies only at its first phase-2 update.
    ActiveSprite& b = Body();
    b.Frame = 1;
    b.Health = -40;
    Misses(2);
    Update(BossSlot);
    EXPECT_EQ(int(b.Active), 1);
    EXPECT_EQ(int(b.Frame), 2);
    Misses(2);
    Update(BossSlot);
    EXPECT_EQ(int(b.Active), 0);
    EXPECT_EQ(int(Player1.Score), 500);
}

TEST_F(Boss4Fight, InPhaseTwoTheBoxLagsThePictureByOneStep) {
    struct {
        int direction;
        float y;
    } rows[] = {{1, 300}, {2, 300}};
    for (auto r : rows) {
        SCOPED_TRACE(r.direction);
        Fresh();
        ActiveSprite& b = Body(r.y);
        b.Frame = 2;
        b.Direction = r.direction;
        for (int f = 0; f < 3; ++f) {
            ClearLayer(CollisionLayer);
            ClearLayer(SpriteLayer);
            const int top = int(b.PosY) - kSize;
            Misses(2);
            Update(BossSlot);
            EXPECT_EQ(BoxOf(CollisionLayer, Colour(20)), Corners(980, top, 1230, top + 250));
            const int moved = r.direction == 1 ? -4 : 4;
            EXPECT_EQ(BoxOf(SpriteLayer, kBody), Corners(980, top + moved, 1230, top + moved + 250));
        }
    }
}

TEST_F(Boss4Fight, DeathGivesScoreKillBlastAndTheIntroTune) {
    ActiveSprite& b = Body(300);
    b.Frame = 2;
    b.Health = 0;
    Player1.Score = 1000;
    Player1.Kills = 7;
    sound_play(LevelMusic);
    Music("Boss", "Swap");  // as at the start
    ASSERT_TRUE(Playing(BossMusic));
    Misses(2);
    Update(BossSlot);
    EXPECT_EQ(int(b.Active), 0);
    EXPECT_EQ(int(Player1.Score), 1500);
    EXPECT_EQ(int(Player1.Kills), 8);
    const std::vector<int> blast = Named("Expl2");
    ASSERT_EQ(blast.size(), 1u);
    const ActiveSprite& e = ActiveSprites(blast[0]);
    EXPECT_EQ(e.PosX, kX + 50);
    EXPECT_EQ(e.PosY, 350);  // where the body was before its last move
    EXPECT_EQ(int(e.Size), 20);
    EXPECT_EQ(int(e.Grow), 20);
    EXPECT_EQ(int(e.Sound), 0);
    EXPECT_EQ(int(e.Mode), 2);
    EXPECT_EQ(int(e.Loops), 1);
    EXPECT_EQ(int(e.FrameDelay), 2);
    // The boss tune stopped, the intro tune looping, the level tune still paused.
    EXPECT_FALSE(Playing(BossMusic));
    EXPECT_TRUE(Playing(IntroMusic));
    EXPECT_TRUE(sound_test_info(IntroMusic).looping);
    EXPECT_FALSE(Playing(LevelMusic));
    // A dead body is not updated again.
    Update(BossSlot);
    EXPECT_EQ(int(Player1.Score), 1500);
}

TEST_F(Boss4Fight, DeathWhenTheBlastTakesTheBodysOwnSlot) {
    // Slots 1 to 19 in use: the big explosion takes slot 20 itself. The box is
    // still the body's, and the explosion is neither moved nor drawn as the body.
    for (int i = 1; i <= 19; ++i) {
        ActiveSprites(i).Active = 1;
        ActiveSprites(i).Name = "Trig-";
    }
    ActiveSprite& b = Body(300);
    b.Frame = 2;
    b.Health = 0;
    Misses(2);
    Update(BossSlot);
    EXPECT_EQ(b.Name.trimmed(), "Expl2");
    EXPECT_EQ(b.PosX, kX + 50);
    EXPECT_EQ(b.PosY, 350);
    EXPECT_EQ(BoxOf(CollisionLayer, Colour(20)), Corners(980, 175, 1230, 425));
    EXPECT_EQ(BoxOf(SpriteLayer, kBody).pixels, 0);
    EXPECT_EQ(int(Player1.Score), 500);
}

TEST_F(Boss4Fight, AHalfsBurstInItsOwnSlotIsNotBoxedAsTheHalf) {
    // Slots 1 to 20 in use: the dying upper half's "Expl3" takes slot 21
    // itself, which then keeps the body shielded.
    for (int i = 1; i <= 19; ++i) {
        ActiveSprites(i).Active = 1;
        ActiveSprites(i).Name = "Trig-";
    }
    ActiveSprite& b = Body();
    b.Frame = 1;
    ActiveSprite& h = Half(21, 3, 500, 129, 0);
    Misses(1);
    Update(21);
    EXPECT_EQ(h.Name.trimmed(), "Expl3");
    EXPECT_EQ(h.PosY, 129 - 62.5f);
    EXPECT_EQ(BoxOf(CollisionLayer, Colour(21)).pixels, 0);
    EXPECT_EQ(BoxOf(SpriteLayer, kUpper).pixels, 0);
    Misses(2);
    Update(BossSlot);
    EXPECT_EQ(int(b.Frame), 1);
}

TEST_F(Boss4Fight, StartUnderTheSpawnLockIsExposedAtOnce) {
    ActiveSprite& b = Body();
    Game.SpawnLock = 1;  // the player died between the spawn and the first update
    Feed({0.0f, 0.0f, 0.0f, 0.999f});
    Update(BossSlot);
    ExpectAllDrawsTaken();
    ExpectShots("Lase4", {});  // the shot rolled is refused too
    EXPECT_EQ(int(ActiveSprites(21).Active), 0);
    EXPECT_EQ(int(ActiveSprites(22).Active), 0);
    EXPECT_EQ(int(b.Frame), 2);
    EXPECT_TRUE(Playing(BossMusic));
}

TEST_F(Boss4Fight, ASecondBodyWritesFreshHalves) {
    Body();
    Misses(4);
    UpdateSprites();
    ActiveSprites(21).Frame = 3;
    ActiveSprites(21).PosY = 129;
    ActiveSprites(22).Frame = 2;
    Body(200);  // a second "$"
    Misses(4);
    UpdateSprites();
    for (int slot : {21, 22}) {
        EXPECT_EQ(int(ActiveSprites(slot).Frame), 0);
        EXPECT_EQ(ActiveSprites(slot).PosY, 196);
        EXPECT_EQ(int(ActiveSprites(slot).Health), 150);
    }
}

// ------------------------------------------------------------ the respawn after the death

TEST_F(Boss4Fight, RespawnAfterTheDeathStopsTheIntroTune) {
    // A stage whose tune is open; the boss starts and dies, so the intro tune
    // loops; then the player's respawn reads the header again.
    std::filesystem::create_directories(Home / "Music");
    Stage({"tune.mp3", "NONE", ".", ".", "."});
    Game.LevelMusicLoaded = 1;
    LoadStageHeader();
    ASSERT_TRUE(Playing(LevelMusic));
    ActiveSprite& b = Body();
    Misses(2);
    Update(BossSlot);
    ASSERT_TRUE(Playing(BossMusic));
    b.Frame = 2;
    b.Health = 0;
    Misses(2);
    Update(BossSlot);
    ASSERT_TRUE(Playing(IntroMusic));

    Player1.Lives = 3;
    Game.SpawnLock = 1;
    RespawnPlayer();
    EXPECT_EQ(int(Player1.Lives), 2);
    EXPECT_FALSE(Playing(IntroMusic));
    EXPECT_FALSE(Playing(BossMusic));
    EXPECT_EQ(Named("Boss4").size(), 0u);

    // The header alone: the level tune from its start and nothing else.
    sound_loop(IntroMusic);
    file_seek(1, 1);
    LoadStageHeader();
    EXPECT_TRUE(Playing(LevelMusic));
    EXPECT_LT(sound_test_info(LevelMusic).position, 0.01);
    EXPECT_FALSE(Playing(IntroMusic));
    EXPECT_FALSE(Playing(BossMusic));
}
