// The ship and its pods: screen limits, boxes, flames, the pod swing and
// pushes, and the death sequence.
#include "world_fixture.h"

#include "player/player.h"

using Ship = GameWorld;

// The ship is held on screen while LevelExit and TitleMode are both 0. With either one set, as in
// the rows that keep 1300 or -40, the position must come back untouched.
TEST_F(Ship, ClampsAtEveryEdgeOnlyWhilePlaying) {
    // On a 1280 x 720 screen unless told: x from 3 to 1216, y from 3 to 701.
    struct {
        float x, y;
        int levelExit, titleMode;
        float wantX, wantY;
        // Rows that leave these two out keep the fixture's screen size. On both sizes the limits
        // are width minus 64 and height minus 19: 1280 gives 1216 and 720 gives 701, 800 gives 736
        // and 600 gives 581.
        int resX = W, resY = H;
    } cases[] = {
        {0, 300, 0, 0, 3, 300},       {2.9f, 300, 0, 0, 3, 300},   {3, 300, 0, 0, 3, 300},
        {1300, 300, 0, 0, 1216, 300}, {1216, 300, 0, 0, 1216, 300}, {1216.5f, 300, 0, 0, 1216, 300},
        {100, 0, 0, 0, 100, 3},       {100, 701, 0, 0, 100, 701},   {100, 710, 0, 0, 100, 701},
        {-40, 800, 0, 0, 3, 701},     {1300, -5, 1, 0, 1300, -5},   {-40, 800, 0, 1, -40, 800},
        {1300, 710, 2, 0, 1300, 710},
        // Just inside every edge nothing moves.
        {3.5f, 3.5f, 0, 0, 3.5f, 3.5f}, {1215.5f, 700.5f, 0, 0, 1215.5f, 700.5f},
        // The right and bottom limits follow the screen size.
        {900, 700, 0, 0, 736, 581, 800, 600},   {736.5f, 581.5f, 0, 0, 736, 581, 800, 600},
        {735.5f, 580.5f, 0, 0, 735.5f, 580.5f, 800, 600},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " exit " << c.levelExit << " title "
                                        << c.titleMode << " screen " << c.resX << "x" << c.resY);
        Player1.PosX = c.x;
        Player1.PosY = c.y;
        Player1.LevelExit = c.levelExit;
        Game.TitleMode = c.titleMode;
        Game.ResX = c.resX;
        Game.ResY = c.resY;
        UpdatePlayer();
        EXPECT_EQ(Player1.PosX, c.wantX);
        EXPECT_EQ(Player1.PosY, c.wantY);
    }
}

// The box runs from 2 left of and 2 above the ship's position to 62 right of and 17 below it. At
// 100, 200 that is columns 98 to 162 and rows 198 to 217.
TEST_F(Ship, PaintsItsBoxAndDrawsItsPicture) {
    Player1.PosX = 100;
    Player1.PosY = 200;
    Player1.Frame = 2;
    UpdatePlayer();
    const uint32_t box = Rgb(255, 0, 254);
    EXPECT_EQ(Pixel(CollisionLayer, 98, 198), box);
    EXPECT_EQ(Pixel(CollisionLayer, 162, 217), box);
    EXPECT_EQ(Pixel(CollisionLayer, 97, 198), kBlack);
    EXPECT_EQ(Pixel(CollisionLayer, 163, 217), kBlack);
    EXPECT_EQ(Pixel(CollisionLayer, 130, 218), kBlack);
    EXPECT_EQ(CountColour(CollisionLayer, box), 65 * 20);
    EXPECT_EQ(Pixel(SpriteLayer, 100, 200), PictureColour(12));  // the climbing picture
    EXPECT_EQ(image_dest(), SpriteLayer);
}

TEST_F(Ship, DisabledShipIsNeitherBoxedNorDrawnButItsPodsAre) {
    Player1.ShipDisabled = 1;
    Player1.PosX = 100;
    Player1.PosY = 710;  // never clamped
    Player1.WeaponLevel = 4;
    // UpdatePlayer takes the pods' rows as stored and does not work them out from PosY, so they
    // stay at 265 and 351 although the ship is at 710.
    Player1.UpperPodY = 265;
    Player1.LowerPodY = 351;
    UpdatePlayer();
    EXPECT_EQ(Player1.PosY, 710);
    EXPECT_EQ(CountColour(CollisionLayer, Rgb(255, 0, 254)), 0);
    EXPECT_EQ(CountColour(SpriteLayer, PictureColour(11)), 0);
    EXPECT_EQ(CountColour(SpriteLayer, PictureColour(1)), 0);  // no flames
    const uint32_t pod = Rgb(250, 0, 250);
    // Each pod's box is 36 wide and 12 high, columns 99 to 134 and from 2 rows above the pod to 9
    // below, so two pods make 864 pixels.
    EXPECT_EQ(CountColour(CollisionLayer, pod), 2 * 36 * 12);
    for (float y : {265.0f, 351.0f}) {
        EXPECT_EQ(Pixel(CollisionLayer, 99, int(y) - 2), pod);
        EXPECT_EQ(Pixel(CollisionLayer, 134, int(y) + 9), pod);
        EXPECT_EQ(Pixel(CollisionLayer, 98, int(y)), kBlack);
        EXPECT_EQ(Pixel(SpriteLayer, 100, int(y)), PictureColour(14));  // pod picture 1
    }
}

TEST_F(Ship, FlamesShowTwoFramesInFiveAndStepTheirPicture) {
    // The fixture gives all four entries the same picture; different ones let the loop below tell
    // which was drawn.
    for (int i = 1; i <= 4; ++i) FlameImages(i) = Pictures[i];
    Player1.PosX = 100;
    Player1.PosY = 300;
    Player1.FlameDelay = 1;
    std::vector<int> shown;
    for (int f = 0; f < 10; ++f) {
        ClearLayer(SpriteLayer);
        UpdatePlayer();
        int pic = 0;
        for (int i = 1; i <= 4; ++i)
            if (Pixel(SpriteLayer, 95, 311) == PictureColour(i)) pic = i;
        shown.push_back(pic);
    }
    // Two lit and three dark frames make a cycle of five, and the picture steps on each lit frame,
    // so ten frames use up all four pictures and FlameFrame is back at 1.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 0, 0, 3, 4, 0, 0, 0}));
    EXPECT_EQ(Player1.FlameFrame, 1);
}

TEST_F(Ship, FlameBoxesBehindTheShipAndBothPods) {
    Player1.PosX = 100;
    Player1.PosY = 300;
    Player1.WeaponLevel = 4;
    Player1.UpperPodY = 265;
    Player1.LowerPodY = 351;
    UpdatePlayer();
    const uint32_t flame = PictureColour(1);
    EXPECT_EQ(CountColour(SpriteLayer, flame), 3 * 10 * 7);
    // Flames start 8 rows below the ship's position but 1 row below a pod's: 300 gives 308, 265
    // gives 266 and 351 gives 352. Each is 10 wide and 7 high and ends just left of column 100.
    for (int top : {308, 266, 352}) {
        SCOPED_TRACE(top);
        EXPECT_EQ(Pixel(SpriteLayer, 90, top), flame);
        EXPECT_EQ(Pixel(SpriteLayer, 99, top + 6), flame);
        EXPECT_EQ(Pixel(SpriteLayer, 89, top), kBlack);
        EXPECT_EQ(Pixel(SpriteLayer, 95, top - 1), kBlack);
        EXPECT_EQ(Pixel(SpriteLayer, 95, top + 7), kBlack);
    }
}

TEST_F(Ship, PodPictureStepsEveryTenFrames) {
    Player1.WeaponLevel = 4;
    Player1.PosX = 100;
    Player1.PosY = 300;
    Player1.UpperPodY = 265;
    Player1.LowerPodY = 351;
    Player1.PodDelay = 1;
    std::vector<int> frames;
    for (int f = 0; f < 31; ++f) {
        UpdatePlayer();
        frames.push_back(Player1.PodFrame);
    }
    std::vector<int> want;
    // Starting with PodDelay at 1 shortens the first picture to nine frames; the next two last ten
    // each, and from f = 29 on it is picture 1 again.
    for (int f = 0; f < 31; ++f) want.push_back(f < 9 ? 1 : f < 19 ? 2 : f < 29 ? 3 : 1);
    EXPECT_EQ(frames, want);
}

TEST_F(Ship, PodsSitAtFixedOffsetsAtLevelFourAndSwingAtFive) {
    Player1.PosX = 300;
    Player1.PosY = 360;
    Player1.WeaponLevel = 4;
    UpdatePods();
    // At level 4 the offsets from PosY are -35 and +51.
    EXPECT_EQ(Player1.UpperPodY, 325);
    EXPECT_EQ(Player1.LowerPodY, 411);
    EXPECT_EQ(Player1.PodSwing, -35);  // level 4 does not swing

    Player1.WeaponLevel = 5;
    std::vector<int> swing, upper, lower;
    // Sixty frames take in the turn at each end: the swing moves by 2 a frame, reaching -1 after
    // 17 frames and -77 after 38 more.
    for (int f = 0; f < 60; ++f) {
        UpdatePods();
        swing.push_back(Player1.PodSwing);
        upper.push_back(int(Player1.UpperPodY));
        lower.push_back(int(Player1.LowerPodY));
    }
    // Up to -1, down to -77, up again; positions use the value before the step.
    EXPECT_EQ(swing[0], -33);
    EXPECT_EQ(swing[16], -1);
    EXPECT_EQ(swing[17], -3);
    EXPECT_EQ(swing[54], -77);
    EXPECT_EQ(swing[55], -75);
    // The upper pod sits at PosY plus the swing and the lower at PosY + 15 minus the swing. The
    // first frame uses -35: 360 - 35 = 325 and 360 + 15 + 35 = 410, one row above its place at
    // level 4.
    EXPECT_EQ(upper[0], 325);
    EXPECT_EQ(lower[0], 410);
    EXPECT_EQ(upper[17], 359);
    EXPECT_EQ(lower[17], 376);
    EXPECT_EQ(upper[55], 283);
    EXPECT_EQ(lower[55], 452);
    EXPECT_EQ(*std::min_element(upper.begin(), upper.end()), 283);
    EXPECT_EQ(*std::max_element(lower.begin(), lower.end()), 452);
}

TEST_F(Ship, PodsStayOnScreen) {
    Player1.PosX = 300;
    Player1.WeaponLevel = 4;
    Player1.PosY = 20;
    UpdatePods();
    EXPECT_EQ(Player1.UpperPodY, 3);
    Player1.PosY = 700;
    UpdatePods();
    // 700 + 51 would be 751, so the lower pod is held at 715, just as 20 - 35 was held at 3 above.
    EXPECT_EQ(Player1.LowerPodY, 715);
}

// Kinds 1, 5 and 9 push the pod, the upper one down by 3 and the lower one up by 12. Kinds 10 to
// 12 leave it in place and lose all their health instead.
TEST_F(Ship, PodsArePushedOutOfGroundOrTakeATurret) {
    // Ground slots beyond 255 carry their high part in red.
    struct {
        int kind;
        bool upper, leftProbe;
        float wantUpper, wantLower;
        int wantHealth;
    } cases[] = {
        {5, true, true, 328, 411, 9},    {5, true, false, 328, 411, 9},
        {1, false, true, 325, 399, 9},   {9, false, false, 325, 399, 9},
        {10, true, true, 325, 411, 0},   {11, false, false, 325, 411, 0},
        {12, true, false, 325, 411, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.upper ? " upper" : " lower")
                                        << (c.leftProbe ? " left" : " right"));
        ClearLayer(CollisionLayer);
        ClearTables();
        // 260 is stored as red 1 and blue 4, so reading blue alone would hit slot 4 instead.
        const int slot = 260;
        GroundSprites(slot).Active = 1;
        GroundSprites(slot).Frame = c.kind;
        GroundSprites(slot).Health = 9;
        Player1.PosX = 300;
        Player1.PosY = 360;
        Player1.WeaponLevel = 4;
        // The probes lie one column left of the pod and 34 columns right of it, the outer columns
        // of its collision box.
        int x = c.leftProbe ? 299 : 334;
        if (c.upper)
            Paint(x, 316, x, 327, GroundColourOf(slot));  // 6 rows at and below the probe
        else
            Paint(x, 409, x, 421, GroundColourOf(slot));
        UpdatePods();
        if (c.upper) {
            EXPECT_EQ(Player1.UpperPodY, c.wantUpper);
            EXPECT_EQ(Player1.LowerPodY, 411);
        } else {
            EXPECT_EQ(Player1.UpperPodY, 325);
            EXPECT_EQ(Player1.LowerPodY, c.wantLower);
        }
        EXPECT_EQ(GroundSprites(slot).Health, c.wantHealth);
        EXPECT_EQ(image_source(), CollisionLayer);
    }
}

TEST_F(Ship, LeftPodProbeWinsOverTheRight) {
    GroundSprites(3).Active = 1;
    GroundSprites(3).Frame = 10;
    GroundSprites(3).Health = 1;
    GroundSprites(4).Active = 1;
    GroundSprites(4).Frame = 5;
    Player1.PosX = 300;
    Player1.PosY = 360;
    Player1.WeaponLevel = 4;
    // One pixel is enough: the upper probe reads row 322, three above the pod at 325.
    Paint(299, 322, 299, 322, GroundColourOf(3));
    // Kind 5 would push the pod to 328 if this side were read.
    Paint(334, 322, 334, 330, GroundColourOf(4));
    UpdatePods();
    EXPECT_EQ(GroundSprites(3).Health, 0);
    EXPECT_EQ(Player1.UpperPodY, 325);  // the right probe was not read
}

// The penalty is 100 points with a floor of 0, so 60 becomes 0 and 250 becomes 150. At levels 4
// and 5 both pods explode as well.
TEST_F(Ship, DeathSequenceRunsOnceWithExplosionsAndPenalty) {
    struct {
        int level, health, score;
        size_t pods;
        int wantScore;
    } cases[] = {{1, 0, 60, 0, 0}, {3, -2, 250, 0, 150}, {4, 0, 100, 2, 0}, {5, -1, 1000, 2, 900}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        ClearTables();
        // The case before leaves the respawn timer running, and its event would be counted in this
        // one.
        for (float t : {ScriptTimer, RespawnTimer, FireTimer}) timer_control(t, TIMER_OFF);
        for (int& f : Fired) f = 0;
        timer_control(ScriptTimer, TIMER_ON);
        timer_control(FireTimer, TIMER_ON);
        Game.SpawnLock = 0;
        GroundSprites(7).Speed = -1.5f;
        GroundSprites(200).Speed = -1.5f;
        // The sequence sets Dead, ControlLock and SpawnLock to 1, so each case has to put all
        // three back to start with a living ship.
        Player1.Dead = 0;
        Player1.ControlLock = 0;
        Player1.Health = c.health;
        Player1.WeaponLevel = c.level;
        Player1.PosX = 200;
        Player1.PosY = 300;
        Player1.UpperPodY = 265;
        Player1.LowerPodY = 351;
        Player1.Score = c.score;
        Player1.Kills = 17;
        Player1.StageStartKills = 12;
        UpdatePlayer();
        EXPECT_EQ(ActiveNamed("Expl3").size(), 1u);
        EXPECT_EQ(ActiveNamed("Expl1").size(), c.pods);
        const ActiveSprite& e = ActiveSprites(ActiveNamed("Expl3")[0]);
        EXPECT_EQ(e.PosX, 200);
        EXPECT_EQ(e.PosY, 300);
        EXPECT_EQ(e.Sound, 3);
        EXPECT_EQ(Player1.Health, -1);
        EXPECT_EQ(Player1.Dead, 1);
        EXPECT_EQ(Player1.ControlLock, 1);
        EXPECT_EQ(Game.SpawnLock, 1);
        EXPECT_EQ(Player1.Kills, 12);
        EXPECT_EQ(Player1.Score, c.wantScore);
        EXPECT_EQ(GroundSprites(7).Speed, -0.25f);
        EXPECT_EQ(GroundSprites(200).Speed, -0.25f);
        EXPECT_EQ(CountColour(CollisionLayer, Rgb(250, 0, 250)), 0);
        // Once only: nothing more the next frame.
        UpdatePlayer();
        EXPECT_EQ(ActiveNamed("Expl3").size(), 1u);
        EXPECT_EQ(Player1.Score, c.wantScore);
        // Script and fire timers off, the respawn timer on.
        timer_delay(5.05);
        EXPECT_EQ(Fired[0], 0);
        EXPECT_EQ(Fired[2], 0);
        EXPECT_EQ(Fired[1], 1);
    }
}
