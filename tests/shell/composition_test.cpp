// The star field, the HUD, frame composition and the two screen effects,
// checked on the pixels of the layers.
#include "shell_fixture.h"

#include <algorithm>

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
// Layers count from 1, so entry 0 is a filler.
const uint32_t kStarColour[4] = {0, 0xFFFFFFFFu, 0xFF00FF00u, 0xFF0000FFu};

// Layers of 1024 x 768 and one plain colour for each star layer, so a pixel tells which kind of
// star was drawn there.
class Composition : public ::testing::Test {
protected:
    void SetUp() override {
        // The loop below uses up random numbers that an earlier test fed but did not draw; they
        // would otherwise reach this test's stars.
        rtl_test_init();
        while (rand_test_pending()) rand_next();
        error_set_handler(ThrowingHandler);
        ClearRecords();
        MakeLayers(1024, 768);
        HudStep = 22;
        for (int l = 1; l <= 3; l++) {
            StarImages(l) = image_new(4, 4, 32);
            image_set_dest(StarImages(l));
            draw_line(0, 0, 3, 3, kStarColour[l], DRAW_FILLED);
        }
        // Otherwise the last star picture would stay the drawing target.
        image_set_dest(ScreenImage);
    }
    void TearDown() override {
        for (int l = 1; l <= 3; l++) image_free(StarImages(l));
        FreeLayers();
    }
    // Every star on the same layer and place, so all move alike.
    void AllStars(int layer, int x, int y) {
        for (int i = 1; i <= 45; i++) Stars(i) = Star{Int16(x), Int16(y), Int16(layer)};
    }
    // Lit pixels of a band of rows: the first and last lit column, -1 if none.
    std::pair<int, int> LitColumns(int32_t image, int y0, int y1) {
        int first = -1, last = -1;
        for (int y = y0; y <= y1; y++)
            for (int x = 0; x < image_width(image); x++) {
                uint32_t p = PixelAt(image, x, y);
                // Opaque black and see-through pixels both count as dark, so this works on the
                // text layer and on the screen alike.
                if ((p & 0xFF000000u) != 0 && (p & 0x00FFFFFFu) != 0) {
                    if (first < 0 || x < first) first = x;
                    last = std::max(last, x);
                }
            }
        return {first, last};
    }
};

// Stars move left by 5, 3 or 1 times the speed for layers 1, 2 and 3, and a half rounds to the
// even number. Layer 3 at 0.5 goes from 100 to 99.5 and back to 100, so it stands still, while
// from 99 it goes to 98.5 and so to 98.
TEST_F(Composition, StarsMoveByLayerAndSpeedWithHalfEvenRounding) {
    struct Case {
        int layer;
        float speed;
        int x0, x1, x2;
    } cases[] = {
        {1, 1.0f, 100, 95, 90},  {2, 1.0f, 100, 97, 94},  {3, 1.0f, 100, 99, 98},
        {3, 0.0f, 100, 100, 100}, {3, 0.5f, 100, 100, 100}, {3, 0.5f, 99, 98, 98},
        {2, 0.5f, 100, 98, 96},  {1, -1.0f, 100, 105, 110}, {3, 1.0f, 1, 0, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer) + " speed " + std::to_string(c.speed) +
                     " from " + std::to_string(c.x0));
        Game.ScrollSpeed = c.speed;
        AllStars(c.layer, c.x0, 300);
        // All draws are the same, so the row is 385 whichever one a wrap takes.
        rand_test_feed(std::vector<float>(180, 0.5f));  // a wrap's new row: 1 + 768/2
        MoveStars();
        EXPECT_EQ(int(Stars(1).X), c.x1);
        EXPECT_EQ(int(Stars(45).X), c.x1);
        MoveStars();
        EXPECT_EQ(int(Stars(7).X), c.x2);
        EXPECT_EQ(int(Stars(7).Y), c.x2 == 1024 ? 385 : 300);
    }
}

TEST_F(Composition, StarIsDrawnWhereTheLastFrameLeftIt) {
    Game.ScrollSpeed = 1.0f;
    for (int layer = 1; layer <= 3; layer++) {
        SCOPED_TRACE(layer);
        // Stars are squares centred on their place, 15, 11 and 7 pixels wide for layers 1 to 3. At
        // speed 1 a layer 1 star has already moved on to 495, yet it must be drawn around 500.
        int h = layer == 1 ? 7 : layer == 2 ? 5 : 3;
        AllStars(layer, 500, 400);
        MoveStars();
        EXPECT_EQ(PixelAt(StarLayer, 500 - h, 400 - h), kStarColour[layer]);
        EXPECT_EQ(PixelAt(StarLayer, 500 + h, 400 + h), kStarColour[layer]);
        EXPECT_EQ(PixelAt(StarLayer, 500 - h - 1, 400), kBlack);
        EXPECT_EQ(PixelAt(StarLayer, 500 + h + 1, 400), kBlack);
        EXPECT_EQ(PixelAt(StarLayer, 500, 400 + h + 1), kBlack);
        EXPECT_EQ(image_dest(), StarLayer);
    }
}

TEST_F(Composition, StarReachingMinusOneWrapsToTheRightWithANewRow) {
    Game.ScrollSpeed = 1.0f;
    AllStars(3, 0, 300);
    std::vector<float> draws;
    // A wrap takes two draws. The first sets the row, 1 + 768 * 0.25 = 193; the 0.9 must not end
    // up there.
    for (int i = 0; i < 45; i++) draws.insert(draws.end(), {0.25f, 0.9f});
    rand_test_feed(draws);
    MoveStars();
    EXPECT_EQ(int(Stars(3).X), 1024);
    EXPECT_EQ(int(Stars(3).Y), 1 + 192);
    // Moving right past the edge + 5 comes back in at 0.
    Game.ScrollSpeed = -2.0f;
    // Layer 1 at speed -2 moves 10 to the right, to 1030, which is past 1029.
    AllStars(1, 1020, 300);
    rand_test_feed(draws);
    MoveStars();
    EXPECT_EQ(int(Stars(40).X), 0);
    EXPECT_EQ(int(Stars(40).Y), 193);
}

TEST_F(Composition, StarFillStaysOnScreenFarLayerFirst) {
    std::vector<float> draws;
    // Four draws for each star: the first gives the column and the third the row, 1 + the whole
    // part of 768 * 0.999 = 768, the last row.
    for (int i = 0; i < 45; i++) draws.insert(draws.end(), {float(i) / 45.0f, 0.9f, 0.999f, 0.9f});
    rand_test_feed(draws);
    FillStars();
    for (int i = 1; i <= 45; i++) {
        EXPECT_EQ(int(Stars(i).Layer), (i - 1) / 15 + 1);
        EXPECT_GE(int(Stars(i).X), 1);
        EXPECT_LE(int(Stars(i).X), 1024);
        EXPECT_EQ(int(Stars(i).Y), 768);
    }
    // Far stars draw first: entry 31 takes the first draw, entry 1 the 31st.
    EXPECT_EQ(int(Stars(31).X), 1);
    // The 31st draw is 30/45, so entry 1 lands on 1 + 682 = 683.
    EXPECT_EQ(int(Stars(1).X), 1 + int(1024 * (30 / 45.0f)));
}

// The HUD as one printed row with every item at its own column.
std::string HudRow(const std::vector<std::pair<int, std::string>>& items) {
    // Columns count from 1, so an item at column 22 gets 21 cells before it. Items must come in
    // rising order, as resize would cut off text that reaches past the next item's column.
    std::string row;
    for (auto& [col, text] : items) {
        row.resize(size_t(col - 1), ' ');
        row += text;
    }
    return row;
}

TEST_F(Composition, HudShowsItsFourItemsOnRow45) {
    struct Case {
        // Health of 0 or less shows as 0 with no space after it; a minus sign takes the place of
        // the space before a number, as with -1 lives.
        int health, lives, special, score;
        std::string shield, livesText, specialText, scoreText;
    } cases[] = {
        {10, 3, 3, 0, "SHIELD: 10 ", "LIVES: 3 ", "SPECIAL: 3 ", "SCORE: 0 "},
        {1, 0, 0, 12345, "SHIELD: 1 ", "LIVES: 0 ", "SPECIAL: 0 ", "SCORE: 12345 "},
        {0, -1, 5, 7, "SHIELD: 0", "LIVES:-1 ", "SPECIAL: 5 ", "SCORE: 7 "},
        {-4, 2, 1, 7, "SHIELD: 0", "LIVES: 2 ", "SPECIAL: 1 ", "SCORE: 7 "},
    };
    struct Size {
        int w, h, step;
    } sizes[] = {{1024, 768, 22}, {1280, 720, 30}};  // 720: row 45 is the last one
    for (const Size& size : sizes) {
        FreeLayers();
        MakeLayers(size.w, size.h);
        HudStep = size.step;
        int32_t expected = image_new(size.w, size.h, 32);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(size.w) + ": " + c.shield + c.livesText);
            Player1.Health = c.health;
            Player1.Lives = c.lives;
            Player1.SpecialCharges = c.special;
            Player1.Score = c.score;
            image_set_dest(TextLayer);
            draw_line(0, 0, size.w - 1, size.h - 1, 0xFF123456u, DRAW_FILLED);  // leftovers
            DrawOverlay();
            EXPECT_EQ(Game.SubData.trimmed(), "-DrawOverlay");

            // The same text printed as one row, with black made see-through, is the yardstick, so
            // the two images must agree in alpha as well as in colour.
            image_set_dest(expected);
            screen_clear();
            screen_locate(45, 1);
            int s = size.step;
            screen_print(HudRow({{s, c.shield}, {2 * s, c.livesText}, {3 * s, c.specialText},
                                 {4 * s, c.scoreText}}),
                         PRINT_STAY);
            image_clear_color(image_color_rgb(0, 0, 0));
            int differing = 0;
            for (int y = 0; y < size.h; y++)
                for (int x = 0; x < size.w; x++)
                    differing += PixelAt(TextLayer, x, y) != PixelAt(expected, x, y);
            EXPECT_EQ(differing, 0);
            // Cells are 8 wide and 16 high, so row 45 covers pixel rows 704 to 719, and a first
            // lit pixel between 168 and 175 means column 22.
            EXPECT_EQ(LitColumns(TextLayer, 704, 719).first / 8 + 1, s);
        }
        image_free(expected);
    }
}

TEST_F(Composition, HudTraceNamesTheColumnStepBeforeDrawing) {
    HudStep = 0;  // no column 0: the cursor placement fails
    Game.DesignerMode = 0;
    try {
        DrawOverlay();
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.code, 5);
    }
    // The trace is written before the cursor is placed, so after a failure it still names the
    // column step; a finished call leaves -DrawOverlay instead.
    EXPECT_EQ(Game.SubData.trimmed(), "Drawoverlay: 0");
}

TEST_F(Composition, DesignerLineReplacesTheHud) {
    Game.DesignerMode = 1;
    Player1.Stage = 2;
    Game.StageClock = 17;
    DrawOverlay();
    int32_t expected = image_new(1024, 768, 32);
    image_set_dest(expected);
    screen_print("Designer Mode! Stage: 2  @: 17 ");
    image_clear_color(image_color_rgb(0, 0, 0));
    int differing = 0;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++) differing += PixelAt(TextLayer, x, y) != PixelAt(expected, x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(LitColumns(TextLayer, 704, 719).first, -1);
    image_free(expected);
}

TEST_F(Composition, LayersStackStarsSpritesTextThenBoard) {
    auto dot = [](int32_t image, int x, uint32_t colour) {
        image_set_dest(image);
        draw_line(x, 10, x, 10, colour, DRAW_FILLED);
    };
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        Game.LeaderboardLoaded = loaded ? 1 : 0;
        for (int32_t layer : {StarLayer, SpriteLayer, TextLayer, LeaderboardLayer}) {
            image_set_dest(layer);
            screen_clear();
            // Black turns see-through on the upper layers; the star layer stays opaque black as
            // the backdrop.
            if (layer != StarLayer) image_clear_color(image_color_rgb(0, 0, 0));
        }
        // Column x shows the top-most layer painted there.
        dot(StarLayer, 1, 0xFF0000FFu);
        dot(StarLayer, 2, 0xFF0000FFu);
        dot(SpriteLayer, 2, 0xFF00FF00u);
        dot(SpriteLayer, 3, 0xFF00FF00u);
        dot(TextLayer, 3, 0xFFFF0000u);
        dot(LeaderboardLayer, 4, 0xFFFFFF00u);
        image_set_dest(LeaderboardLayer);
        draw_line(5, 10, 5, 10, kBlack, DRAW_FILLED);  // black on the board is see-through
        dot(SpriteLayer, 5, 0xFF00FF00u);
        ComposeFrame();
        EXPECT_EQ(PixelAt(ScreenImage, 1, 10), 0xFF0000FFu);
        EXPECT_EQ(PixelAt(ScreenImage, 2, 10), 0xFF00FF00u);
        EXPECT_EQ(PixelAt(ScreenImage, 3, 10), 0xFFFF0000u);
        EXPECT_EQ(PixelAt(ScreenImage, 4, 10), loaded ? 0xFFFFFF00u : kBlack);
        EXPECT_EQ(PixelAt(ScreenImage, 5, 10), 0xFF00FF00u);
        EXPECT_EQ(PixelAt(ScreenImage, 6, 10), kBlack);
        EXPECT_EQ(image_dest(), loaded ? LeaderboardLayer : ScreenImage);
    }
}

TEST_F(Composition, FadeOutEndsInPureBlack) {
    image_set_dest(ScreenImage);
    // Strips of 16 columns get widely differing colours; the unsigned product wraps, and the shift
    // leaves 24 bits under a full alpha.
    for (int x = 0; x < 1024; x += 16)
        draw_line(x, 0, x + 15, 767, 0xFF000000u | uint32_t(x * 2654435761u >> 8), DRAW_FILLED);
    draw_line(0, 0, 9, 9, 0xFF010203u, DRAW_FILLED);  // a see-through corner too
    image_clear_color(0xFF010203u);
    // Drawing is aimed elsewhere so that the check on image_dest shows FadeOut setting it.
    image_set_dest(TextLayer);
    FadeOut();
    EXPECT_EQ(image_dest(), ScreenImage);
    const uint32_t* px = image_pixels(ScreenImage);
    EXPECT_TRUE(std::all_of(px, px + 1024 * 768, [](uint32_t p) { return p == kBlack; }));
}

TEST_F(Composition, GetReadyStandsOnRow12FromColumn75) {
    image_set_dest(ScreenImage);
    // A grey screen shows that GetReady clears it first: afterwards no pixel outside row 12 may be
    // lit.
    draw_line(0, 0, 1023, 767, 0xFF808080u, DRAW_FILLED);
    GetReady();
    EXPECT_EQ(image_dest(), ScreenImage);
    auto [first, last] = LitColumns(ScreenImage, 176, 191);
    // Column 75 begins at 74 * 8 = 592 and row 12 at 11 * 16 = 176. Ten cells from there end at
    // 671.
    EXPECT_GE(first, 592);
    EXPECT_LT(first, 600);  // the G's cell
    EXPECT_GE(last, 664);   // the ! is the 10th cell
    EXPECT_LT(last, 672);
    EXPECT_EQ(LitColumns(ScreenImage, 0, 175).first, -1);
    EXPECT_EQ(LitColumns(ScreenImage, 192, 767).first, -1);
}

}  // namespace
