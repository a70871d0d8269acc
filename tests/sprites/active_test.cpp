// The active table's pass: dispatch, explosion timelines, the burst, the
// crossing trigger and the debris scatter.
#include "world.h"

#include "enemies/enemies.h"

using ActivePass = SpriteWorld;

namespace {

// Frame shown after each pass, 0 once the explosion is gone.
std::vector<int> Timeline(int slot, int passes) {
    // Runs the real pass over all tables, so the world has moved on by that many passes when it
    // returns and a second call would continue from there. A freed slot counts as 0 even if its
    // Frame field still holds the last picture.
    std::vector<int> frames;
    for (int p = 0; p < passes; ++p) {
        UpdateSprites();
        frames.push_back(ActiveSprites(slot).Active == 1 ? int(ActiveSprites(slot).Frame) : 0);
    }
    return frames;
}

// Each of the 14 pictures is held for delay + 1 passes. Delay 1 with one play and a tail of 2
// gives 1, 1, 2, 2, up to 14, 14, then 0, 0: 30 entries.
std::vector<int> Expected(int delay, int plays, int tail) {
    std::vector<int> f;
    for (int p = 0; p < plays; ++p)
        for (int pic = 1; pic <= 14; ++pic)
            for (int k = 0; k <= delay; ++k) f.push_back(pic);
    for (int k = 0; k < tail; ++k) f.push_back(0);
    return f;
}

}  // namespace

// Mode 2 plays once whatever Loops says (Loops 5 still gives one play); mode 3 plays Loops + 1
// times, so Loops 2 gives three.
TEST_F(ActivePass, Expl1TimelinesByDelayModeAndLoops) {
    struct {
        int delay, mode, loops, plays;
    } cases[] = {{1, 2, 0, 1}, {0, 2, 5, 1}, {1, 3, 0, 1}, {0, 3, 2, 3}, {2, 3, 1, 2}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " mode " << c.mode << " loops "
                                        << c.loops);
        ClearTables();
        SpriteInit(100, 100, 2, -1, "Expl1", 20, 1, 1, c.mode, c.loops, 0, c.delay, 0, 0);
        // The two passes beyond the last picture prove that the slot is freed at once and stays
        // free. Delay 2 with two plays shows 14 * 3 * 2 = 84 passes.
        const int shown = 14 * (c.delay + 1) * c.plays;
        EXPECT_EQ(Timeline(1, shown + 2), Expected(c.delay, c.plays, 2));
        const ActiveSprite& e = ActiveSprites(1);
        // Every step moves and grows it, across the repeats too.
        const int steps = 14 * c.plays;
        // Steps follow pictures, not passes, so the delay does not change the distance. Three
        // plays make 42 steps: X 184, Y 58, Size 62. The fields can still be read here because
        // freeing a slot leaves them in place.
        EXPECT_EQ(e.PosX, 100 + 2 * steps);
        EXPECT_EQ(e.PosY, 100 - steps);
        EXPECT_EQ(int(e.Size), 20 + steps);
        EXPECT_EQ(int(e.LoopCount), c.mode == 3 ? c.loops : 0);
    }
}

TEST_F(ActivePass, Expl1DrawsIntoItsBoxFromItsFirstPass) {
    SpriteInit(200, 300, 0, 0, "Expl1", 20, 0, 1, 2, 0, 0, 1, 0, 0);
    UpdateSprites();
    // Size is half the box's side: 20 around (200, 300) covers 180 to 220 across and 280 to 320
    // down. The first two points lie just inside two opposite corners, the next two just outside
    // the left and bottom edges.
    EXPECT_EQ(Pixel(SpriteLayer, 180, 280), kPictureColour);
    EXPECT_EQ(Pixel(SpriteLayer, 218, 318), kPictureColour);
    EXPECT_EQ(Pixel(SpriteLayer, 178, 300), 0xFF000000u);
    EXPECT_EQ(Pixel(SpriteLayer, 200, 323), 0xFF000000u);
    EXPECT_EQ(CountColour(CollisionLayer, 0xFF000000u), W * H);  // no box: nothing hits it
}

// The Sound argument is a selector, not the number of the sound played: for Expl1, 2 plays sound 5
// and 4 plays sound 13, while 1 and 5 are silent. The name matters too, as selector 0 gives sound
// 1 for Expl1 but 2 for Expl2.
TEST_F(ActivePass, ExplosionStartSounds) {
    LoadTestSounds();
    struct {
        const char* name;
        int sound;
        std::vector<int> played;
    } cases[] = {{"Expl1", 0, {1}}, {"Expl1", 1, {}}, {"Expl1", 2, {5}}, {"Expl1", 3, {6}},
                 {"Expl1", 4, {13}}, {"Expl1", 5, {}}, {"Expl2", 0, {2}}, {"Expl2", 3, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " sound " << c.sound);
        ClearTables();
        LoadTestSounds();
        // Started silent bursts make no sound of their own.
        SpriteInit(50, 50, 0, 0, c.name, 10, 0, c.sound, 2, 0, 0, 1, 0, 0);
        UpdateSprites();
        EXPECT_EQ(PlayingSounds(), c.played);
        // Loading again between the passes keeps a sound started by the first one from being
        // counted for the second.
        LoadTestSounds();
        UpdateSprites();  // only the first pass plays
        EXPECT_EQ(PlayingSounds(), std::vector<int>{});
    }
}

TEST_F(ActivePass, Expl2TimelineAndBurst) {
    SpriteInit(400, 300, 0, 0, "Expl2", 20, 20, 1, 2, 1, 0, 2, 0, 0);
    std::vector<int> frames;
    for (int p = 0; p < 17; ++p) {
        UpdateSprites();
        // The name is checked as well as Active, so another record that took over slot 1 would not
        // be counted as this explosion.
        frames.push_back(ActiveSprites(1).Name == "Expl2" && ActiveSprites(1).Active == 1
                             ? int(ActiveSprites(1).Frame)
                             : 0);
        if (p == 0) {
            // The burst ran in the same pass from slot 2: eight Expl1 in slots 2 to 9.
            const float v[8][2] = {{7, 0}, {0, 7}, {-7, 0}, {0, -7},
                                   {-5, -5}, {5, -5}, {-5, 5}, {5, 5}};
            // The eight pieces have been placed but not yet stepped: X is still 400 and Size still
            // 10 although their speeds are set.
            for (int k = 0; k < 8; ++k) {
                const ActiveSprite& e = ActiveSprites(2 + k);
                SCOPED_TRACE(k);
                EXPECT_EQ(e.Name.trimmed(), "Expl1");
                EXPECT_EQ(e.SpeedX, v[k][0]);
                EXPECT_EQ(e.SpeedY, v[k][1]);
                EXPECT_EQ(e.PosX, 400);
                EXPECT_EQ(int(e.Size), 10);
                EXPECT_EQ(int(e.Grow), 1);
                EXPECT_EQ(int(e.Mode), 3);
                EXPECT_EQ(int(e.Loops), 2);
                EXPECT_EQ(int(e.FrameDelay), 1);
                EXPECT_EQ(int(e.Sound), 1);  // the burst's own sound 1: silent
            }
            // The explosion in slot 1 plus eight pieces: the record that made the burst is gone,
            // its slot 2 taken by the first piece.
            EXPECT_EQ(CountActive(), 9);
        }
    }
    // Pictures 1 to 5, three passes each, then gone; growing by 20 a step.
    std::vector<int> want;
    for (int pic = 1; pic <= 5; ++pic) want.insert(want.end(), 3, pic);
    want.insert(want.end(), 2, 0);
    EXPECT_EQ(frames, want);
    EXPECT_EQ(int(ActiveSprites(1).Size), 20 + 5 * 20);
}

// A pass visits slots in rising order, and Expl2 starts its burst through an Expl3 record in the
// first free slot. With Expl2 in slot 10, a record put in slot 11 is still ahead and bursts in the
// same pass; one put in slot 3 has been passed and waits for the next.
TEST_F(ActivePass, BurstFromALowerSlotComesOnePassLater) {
    auto expl1Count = [] {
        int n = 0;
        for (int i = 1; i <= MAX_SPRITES; ++i)
            n += ActiveSprites(i).Active == 1 && ActiveSprites(i).Name == "Expl1";
        return n;
    };
    for (int freeSlot : {3, 11}) {
        SCOPED_TRACE(freeSlot);
        ClearTables();
        // Records that match no rule of the pass hold the other slots.
        for (int i = 1; i <= 30; ++i) {
            ActiveSprites(i).Active = i == freeSlot ? 0 : 1;
            ActiveSprites(i).Name = "Xxxxx";
        }
        SpriteInit(300, 300, 0, 0, "Expl2", 20, 20, 1, 2, 1, 10, 2, 0, 0);
        UpdateSprites();
        EXPECT_EQ(ActiveSprites(freeSlot).Name.trimmed(), freeSlot == 3 ? "Expl3" : "Expl1");
        EXPECT_EQ(expl1Count(), freeSlot == 3 ? 0 : 8);
        UpdateSprites();
        EXPECT_EQ(expl1Count(), 8);
    }
}

TEST_F(ActivePass, TriggerCrossesIn854Passes) {
    SpriteInit(W, 294, -1.5f, 0, "Trig-", 0, 0, 1, 1, 0, 0, 0, 1, 0);
    // 0 means not cleared yet and also ends the loop early; the limit of 900 stops a trigger that
    // never clears.
    int firstClear = 0;
    for (int p = 1; p <= 900 && firstClear == 0; ++p) {
        UpdateSprites();
        if (p == 1) {
            EXPECT_EQ(int(TriggerFlag), 1);
        }
        // 853 passes of 1.5 take 1279.5 off the start at W, leaving 0.5, which still holds the
        // flag. The next pass reaches -1, and that clears the flag and frees the slot.
        if (p == 853) {
            EXPECT_EQ(int(TriggerFlag), 1);
            EXPECT_EQ(ActiveSprites(1).PosX, 0.5f);
        }
        if (TriggerFlag == 0) firstClear = p;
    }
    EXPECT_EQ(firstClear, 854);
    EXPECT_EQ(int(ActiveSprites(1).Active), 0);
    EXPECT_EQ(ActiveSprites(1).PosX, -1);
    EXPECT_EQ(CountColour(SpriteLayer, kPictureColour), 0);  // never drawn
}

TEST_F(ActivePass, ShipsRunOnlyWhileShipsActiveIsOne) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        ClearTables();
        Game.ShipsActive = on;
        SpriteInit(500, 300, -3, 0, "Ship3", 20, 0, 0, 1, 0, 0, 0, 1, 25);
        SpriteInit(500, 300, 0, 0, "Expl1", 20, 0, 1, 2, 0, 0, 1, 0, 0);
        UpdateSprites();
        EXPECT_EQ(ActiveSprites(1).PosX, on ? 497 : 500);
        EXPECT_EQ(int(ActiveSprites(2).Frame), 1);  // explosions run either way
    }
}

TEST_F(ActivePass, ShrapnelCountsSpeedsAndLife) {
    // Count draw 0.5 -> 3 pieces; sign draw; then three draws a piece.
    rand_test_feed({0.5f, 0.9f, 0.0f, 0.99f, 0.0f, 0.5f, 0.25f, 0.99f, 0.999f, 0.1f, 0.3f, 0.42f});
    // The feed holds twelve draws and three pieces use 2 + 3 * 3 = 11, so one stays pending. The
    // expected values fit whole-number steps of each draw: 0.25 gives speed 2 - 5 = -3, and 0.3
    // gives life 20 + 6 = 26.
    GenerateShrapnel(100, 200, 4, "Metal");
    EXPECT_EQ(rand_test_pending(), 1u);
    EXPECT_EQ(CountProjectiles("Metal"), 3);
    struct {
        float vx, vy;
        int life;
    } want[] = {{-5, 4, 20}, {0, -3, 39}, {4, -4, 26}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const ProjectileSprite& p = ProjectileSprites(k + 1);
        EXPECT_EQ(p.SpeedX, want[k].vx);
        EXPECT_EQ(p.SpeedY, want[k].vy);
        EXPECT_EQ(int(p.Life), want[k].life);
        EXPECT_EQ(int(p.Size), 10);
        EXPECT_EQ(int(p.FrameDelay), 1);
        EXPECT_EQ(int(p.Sound), 0);
        EXPECT_EQ(p.PosX, 100);
        EXPECT_EQ(p.PosY, 200);
    }
    EXPECT_EQ(Game.SubData.trimmed(), "Generated Shrapnel ( 3)");

    (void)rand_next();

    // Locked: the same draws, no pieces.
    ClearTables();
    // The lock stops the pieces but not the draws, so the random sequence stays the same either
    // way. 0.99 draws four pieces, which takes 2 + 4 * 3 = 14 draws: the two fed here and the
    // twelve misses. The trace still reports 4.
    Game.SpawnLock = 1;
    rand_test_feed({0.99f, 0.9f});
    FeedMisses(12);
    GenerateShrapnel(100, 200, 4, "Debri");
    EXPECT_EQ(rand_test_pending(), 0u);
    EXPECT_EQ(CountProjectiles(), 0);
    EXPECT_EQ(Game.SubData.trimmed(), "Generated Shrapnel ( 4)");
}
