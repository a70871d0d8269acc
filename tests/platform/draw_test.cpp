// Lines, boxes, flood fill and image copies, pixel by pixel.
#include "gfx_fixture.h"

#include <cmath>
#include <random>

namespace {

constexpr uint32_t kInk = 0xFF00FF00u;
constexpr uint32_t kBlack = 0xFF000000u;
using Art = std::vector<std::string>;

// Exact source-over of a translucent colour onto an opaque pixel.
uint32_t over_opaque(uint32_t d, uint32_t s) {
    double sa = (s >> 24) / 255.0;
    auto ch = [&](int sh) {
        double v = ((s >> sh) & 0xFF) * sa + ((d >> sh) & 0xFF) * (1 - sa);
        return uint32_t(std::floor(v + 0.5));
    };
    return 0xFF000000u | ch(16) << 16 | ch(8) << 8 | ch(0);
}

struct LineCase {
    const char* name;
    double x1, y1, x2, y2;
    DrawStyle style;
    Art expected;
};

// Case names, not bytes, in the test list.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class DrawLines : public Gfx, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DrawLines, PixelsOnAnImage) {
    const LineCase& c = GetParam();
    int32_t im = make(8, 5);
    draw_line(c.x1, c.y1, c.x2, c.y2, kInk, c.style);
    EXPECT_EQ(art(im, kInk), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DrawLines,
    ::testing::Values(
        LineCase{"horizontal, both ends included", 1, 2, 6, 2, DRAW_LINE,
                 {"........", "........", ".######.", "........", "........"}},
        LineCase{"vertical upwards", 3, 4, 3, 1, DRAW_LINE,
                 {"........", "...#....", "...#....", "...#....", "...#...."}},
        LineCase{"diagonal", 0, 0, 4, 4, DRAW_LINE,
                 {"#.......", ".#......", "..#.....", "...#....", "....#..."}},
        LineCase{"shallow slope, steps at the middle", 0, 0, 7, 2, DRAW_LINE,
                 {"##......", "..####..", "......##", "........", "........"}},
        LineCase{"steep slope", 1, 0, 2, 4, DRAW_LINE,
                 {".#......", ".#......", "..#.....", "..#.....", "..#....."}},
        LineCase{"single point", 5, 1, 5, 1, DRAW_LINE,
                 {"........", ".....#..", "........", "........", "........"}},
        LineCase{"coordinates round half to even", 0.5, 1.5, 2.5, 2.5, DRAW_LINE,
                 {"........", "........", "###.....", "........", "........"}},
        LineCase{"clipped where it leaves the image", -3, 1, 10, 1, DRAW_LINE,
                 {"........", "########", "........", "........", "........"}},
        LineCase{"box outline, corners swapped", 6, 3, 1, 1, DRAW_BOX,
                 {"........", ".######.", ".#....#.", ".######.", "........"}},
        LineCase{"filled box", 2, 1, 4, 3, DRAW_FILLED,
                 {"........", "..###...", "..###...", "..###...", "........"}},
        LineCase{"filled box clipped", -5, 3, 20, 9, DRAW_FILLED,
                 {"........", "........", "........", "########", "########"}},
        LineCase{"box entirely outside", 9, 0, 12, 4, DRAW_BOX,
                 {"........", "........", "........", "........", "........"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Gfx, ClippedLineKeepsThePixelsOfTheWholeLine) {
    // A steep line drawn on a big image, and the same line on a small image
    // that sees only part of it.
    int32_t big = make(40, 40);
    draw_line(3, -20, 25, 37, kInk);
    int32_t small = make(20, 20);
    draw_line(3, -20, 25, 37, kInk);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(pixel(small, x, y), pixel(big, x, y)) << x << "," << y;
    // Far-away end points neither hang nor crash.
    draw_line(-1e12, -1e12, 1e12, 1e12, kInk);
    EXPECT_EQ(pixel(small, 7, 7), kInk);
}

TEST_F(Gfx, TranslucentColoursBlendOverOpaqueAndTransparentPixels) {
    int32_t im = make(1, 1);
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t dst : {0xFF000000u, 0xFFFFFFFFu, 0xFF3080C0u}) {
            const uint32_t src = a << 24 | 0x00E01040u;
            set_pixel(im, 0, 0, dst);
            draw_line(0, 0, 0, 0, src, DRAW_FILLED);
            const uint32_t want = a == 0 ? dst : a == 255 ? src : over_opaque(dst, src);
            ASSERT_EQ(pixel(im, 0, 0), want) << "alpha " << a << " over " << std::hex << dst;
        }
        // Over a fully transparent pixel the colour lands as it is.
        set_pixel(im, 0, 0, 0x00123456u);
        draw_line(0, 0, 0, 0, a << 24 | 0x00E01040u, DRAW_LINE);
        ASSERT_EQ(pixel(im, 0, 0), a == 0 ? 0x00123456u : (a << 24 | 0x00E01040u)) << a;
    }
    // Both translucent: alpha 128 red over alpha 128 blue.
    set_pixel(im, 0, 0, 0x800000FFu);
    draw_line(0, 0, 0, 0, 0x80FF0000u, DRAW_FILLED);
    // alpha = 128 + 128 * 127 / 255 = 191.75; red = 255*128*255 / (128*255 + 128*127).
    EXPECT_EQ(pixel(im, 0, 0), 0xC0AA0055u);
}

TEST_F(Gfx, WideTranslucentBoxBlendsEachPixelAsAlone) {
    // Long runs take faster paths than single pixels; mixed runs must agree.
    const int w = 300;
    int32_t im = make(w, 2);
    for (int x = 0; x < w; ++x) {
        uint32_t c = uint32_t(x * 7919u) & 0x00FFFFFFu;
        uint32_t a = x < 128 ? 0xFFu : x < 200 ? uint32_t(x) : x < 260 ? 0u : 0xFFu;
        set_pixel(im, x, 0, a << 24 | c);
        set_pixel(im, x, 1, a << 24 | c);
    }
    const uint32_t src = 0x9C20A0E0u;
    draw_line(0, 0, w - 1, 0, src, DRAW_FILLED);
    for (int x = 0; x < w; ++x) draw_line(x, 1, x, 1, src, DRAW_FILLED);
    for (int x = 0; x < w; ++x) ASSERT_EQ(pixel(im, x, 0), pixel(im, x, 1)) << x;
}

TEST_F(Gfx, TranslucentBoxOutlineBlendsCornersOnce) {
    int32_t im = make(4, 3);
    const uint32_t c = 0x80FFFFFFu;
    draw_line(0, 0, 3, 2, c, DRAW_BOX);
    const uint32_t once = over_opaque(kBlack, c);
    EXPECT_EQ(art(im, once), (Art{"####", "#..#", "####"}));
}

TEST_F(Gfx, FadeBoxesEndOpaqueBlack) {
    int32_t im = make(70, 3);
    for (int x = 0; x < 70; ++x) set_pixel(im, x, 1, 0xFF000000u | uint32_t(x * 3) << 8);
    draw_line(0, 0, 69, 0, 0xFFFFFFFFu, DRAW_LINE);
    for (int a = 1; a <= 255; ++a) draw_line(0, 0, 69, 2, image_color_rgba(0, 0, 0, a), DRAW_FILLED);
    EXPECT_EQ(art(im, kBlack), (Art{std::string(70, '#'), std::string(70, '#'), std::string(70, '#')}));
}

// ---- flood fill

struct TriangleCase {
    const char* name;
    // corner indices into TL, TR, BL, BR for the three lines a->b, b->c, c->a
    int a, b, c;
    int seed_dy;
    Art expected;
};

// Case names, not bytes, in the test list.
void PrintTo(const TriangleCase& c, std::ostream* os) { *os << c.name; }

class FillTriangles : public Gfx, public ::testing::WithParamInterface<TriangleCase> {};

TEST_P(FillTriangles, ThreeLinesThenFillFromTheSeed) {
    const TriangleCase& t = GetParam();
    // A 9 x 7 box centred on (5, 4) in an 11 x 9 image.
    const double px = 5, py = 4, sx = 4, sy = 3;
    const double cx[4] = {px - sx, px + sx, px - sx, px + sx};
    const double cy[4] = {py - sy, py - sy, py + sy, py + sy};
    int32_t im = make(11, 9);
    const uint32_t col = image_color_rgb(0, 10, 7);
    draw_line(cx[t.a], cy[t.a], cx[t.b], cy[t.b], col);
    draw_line(cx[t.b], cy[t.b], cx[t.c], cy[t.c], col);
    draw_line(cx[t.c], cy[t.c], cx[t.a], cy[t.a], col);
    draw_fill(px, py + t.seed_dy, col, col);
    EXPECT_EQ(art(im, col), t.expected) << t.name;
}

enum { TL, TR, BL, BR };

INSTANTIATE_TEST_SUITE_P(
    GroundShapes, FillTriangles,
    ::testing::Values(
        TriangleCase{"upper right half", TL, BR, TR, -2,
                     {"...........", ".#########.", "..########.", "...#######.", ".....#####.",
                      "......####.", ".......###.", ".........#.", "..........."}},
        TriangleCase{"lower right half", BL, TR, BR, 2,
                     {"...........", ".........#.", ".......###.", "......####.", ".....#####.",
                      "...#######.", "..########.", ".#########.", "..........."}},
        TriangleCase{"lower left half", TL, BR, BL, 2,
                     {"...........", ".#.........", ".##........", ".####......", ".#####.....",
                      ".######....", ".########..", ".#########.", "..........."}},
        TriangleCase{"upper left half", TR, BL, TL, -2,
                     {"...........", ".#########.", ".########..", ".#######...", ".#####.....",
                      ".####......", ".###.......", ".#.........", "..........."}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Gfx, FillFromASeedOffTheImageLeavesTheOutline) {
    int32_t im = make(10, 6);
    const uint32_t col = image_color_rgb(0, 10, 3);
    // Triangle whose centre (12, 3) lies right of the image.
    draw_line(8, 0, 16, 6, col);
    draw_line(16, 6, 16, 0, col);
    draw_line(16, 0, 8, 0, col);
    const Art outline = art(im, col);
    draw_fill(12, 1, col, col);
    draw_fill(-1, 3, col, col);
    draw_fill(3, 6, col, col);
    EXPECT_EQ(art(im, col), outline);
    EXPECT_EQ(outline[0], "........##");
}

TEST_F(Gfx, FillStopsAtTheBorderColourOnly) {
    int32_t im = make(7, 5);
    const uint32_t border = 0xFFFF0000u, fill = 0xFF0000FFu;
    draw_line(1, 0, 5, 4, border, DRAW_BOX);
    set_pixel(im, 3, 2, 0xFF00FF00u);  // another colour inside is filled over
    draw_fill(2, 2, fill, border);
    EXPECT_EQ(art(im, fill, border), (Art{"?.....?", "?.###.?", "?.###.?", "?.###.?", "?.....?"}));
    // A seed on the border colour fills nothing.
    draw_fill(1, 1, 0xFFFFFFFFu, border);
    EXPECT_EQ(pixel(im, 0, 0), kBlack);
}

TEST_F(Gfx, FillCoversAFullScreenAndBlendsEachPixelOnce) {
    int32_t im = make(1920, 1080);
    // A maze-like comb so the fill turns back and forth many times.
    for (int x = 10; x < 1900; x += 20) {
        draw_line(x, 0, x, 1070, 0xFFFFFFFFu);
        draw_line(x + 10, 10, x + 10, 1079, 0xFFFFFFFFu);
    }
    const uint32_t half = 0x80FF0000u;
    draw_fill(0, 0, half, 0xFFFFFFFFu);
    const uint32_t once = over_opaque(kBlack, half);
    EXPECT_EQ(pixel(im, 0, 0), once);
    EXPECT_EQ(pixel(im, 15, 1079), once);
    EXPECT_EQ(pixel(im, 1919, 1079), once);
    size_t filled = 0, white = 0;
    const uint32_t* p = image_pixels(im);
    for (size_t i = 0; i < size_t(1920) * 1080; ++i) {
        filled += p[i] == once;
        white += p[i] == 0xFFFFFFFFu;
    }
    EXPECT_EQ(filled + white, size_t(1920) * 1080);
}

// ---- image copies

// A 3 x 2 source: letters a..f as distinct opaque colours.
uint32_t letter(char c) { return 0xFF000000u | uint32_t(c) << 16 | 0x0101u; }

std::vector<std::string> letters(int32_t im) {
    std::vector<std::string> rows;
    for (int y = 0; y < image_height(im); ++y) {
        std::string r;
        for (int x = 0; x < image_width(im); ++x) {
            uint32_t p = Gfx::pixel_at(im, x, y);
            r += p == kBlack ? '.' : (p & 0xFFFF) == 0x0101 ? char((p >> 16) & 0xFF) : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

struct CopyCase {
    const char* name;
    double x1, y1, x2, y2;
    Art expected;
};

// Case names, not bytes, in the test list.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class DrawImageBox : public Gfx, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(DrawImageBox, NearestPixelScalingAndMirroring) {
    const CopyCase& c = GetParam();
    int32_t src = image_new(3, 2, 32);
    const char* text = "abcdef";
    for (int i = 0; i < 6; ++i) image_pixels(src)[i] = letter(text[i]);
    int32_t dst = make(8, 5);
    draw_image(src, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(letters(dst), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, DrawImageBox,
    ::testing::Values(
        CopyCase{"same size", 1, 1, 3, 2, {"........", ".abc....", ".def....", "........", "........"}},
        CopyCase{"doubled", 0, 0, 5, 3, {"aabbcc..", "aabbcc..", "ddeeff..", "ddeeff..", "........"}},
        CopyCase{"mirrored left-right", 5, 0, 0, 3,
                 {"ccbbaa..", "ccbbaa..", "ffeedd..", "ffeedd..", "........"}},
        CopyCase{"mirrored upside down", 1, 1, 3, 0, {".def....", ".abc....", "........", "........", "........"}},
        CopyCase{"shrunk to one pixel: the middle", 4, 4, 4, 4,
                 {"........", "........", "........", "........", "....e..."}},
        CopyCase{"clipped at the left and bottom", -1, 3, 1, 4,
                 {"........", "........", "........", "bc......", "ef......"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Gfx, DrawImageAtAPointAndOverTheWholeDestination) {
    int32_t src = image_new(3, 2, 32);
    const char* text = "abcdef";
    for (int i = 0; i < 6; ++i) image_pixels(src)[i] = letter(text[i]);
    int32_t dst = make(6, 4);
    draw_image(src, 4.5, -1);  // 4.5 rounds to 4
    EXPECT_EQ(letters(dst), (Art{"....de", "......", "......", "......"}));
    draw_image(src);
    EXPECT_EQ(letters(dst), (Art{"aabbcc", "aabbcc", "ddeeff", "ddeeff"}));
}

TEST_F(Gfx, DrawImageSkipsTransparentBlendsTranslucentCopiesOpaque) {
    const int w = 200;  // long enough for the run-based paths
    int32_t src = image_new(w, 1, 32);
    for (int x = 0; x < w; ++x) {
        uint32_t a = x < 70 ? 0u : x < 140 ? 0xFFu : uint32_t(x);
        image_pixels(src)[x] = a << 24 | 0x00FF8040u;
    }
    int32_t dst = make(w, 1);
    for (int x = 0; x < w; ++x) set_pixel(dst, x, 0, 0xFF102030u);
    draw_image(src, 0, 0);
    for (int x = 0; x < w; ++x) {
        uint32_t s = image_pixels(src)[x];
        uint32_t want = x < 70 ? 0xFF102030u : x < 140 ? s : over_opaque(0xFF102030u, s);
        ASSERT_EQ(pixel(dst, x, 0), want) << x;
    }
    // Onto a transparent layer: copied as they are, holes left alone.
    for (int x = 0; x < w; ++x) set_pixel(dst, x, 0, 0xFF102030u);
    image_clear_color(0x102030u);
    draw_image(src, 0, 0);
    for (int x = 0; x < w; ++x)
        ASSERT_EQ(pixel(dst, x, 0), x < 70 ? 0x00102030u : image_pixels(src)[x]) << x;
}

TEST_F(Gfx, DrawImageBlendsEveryAlphaInMixedRuns) {
    // Every alpha once, shuffled so runs of pixels mix skip, copy and blend,
    // over opaque, transparent and mixed destinations. Each pixel must come
    // out as one translucent pixel drawn alone does.
    const int w = 256;
    int32_t src = image_new(w, 1, 32);
    for (int x = 0; x < w; ++x)
        image_pixels(src)[x] = uint32_t(x * 37 % 256) << 24 | uint32_t(x * 11 % 256) << 16 | uint32_t(255 - x) << 8 | 0x40;
    auto dst_pixel = [](int x, int y) {
        const uint32_t rgb = uint32_t(x * 5 % 256) << 16 | 0x8000 | uint32_t(x);
        const uint32_t alpha = y == 0 ? 0xFF : y == 1 ? 0 : x % 3 == 0 ? 0xFF : uint32_t(x * 7 % 256);
        return alpha << 24 | rgb;
    };
    int32_t dst = make(w, 3), alone = image_new(w, 3, 32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x) {
            set_pixel(dst, x, y, dst_pixel(x, y));
            set_pixel(alone, x, y, dst_pixel(x, y));
        }
    for (int y = 0; y < 3; ++y) draw_image(src, 0, y);
    image_set_dest(alone);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x) draw_line(x, y, x, y, image_pixels(src)[x], DRAW_FILLED);
    for (int x = 0; x < w; ++x) {
        const uint32_t sp = image_pixels(src)[x], a = sp >> 24;
        const uint32_t d0 = dst_pixel(x, 0), d1 = dst_pixel(x, 1);
        ASSERT_EQ(pixel(dst, x, 0), a == 0 ? d0 : a == 255 ? sp : over_opaque(d0, sp)) << x;
        ASSERT_EQ(pixel(dst, x, 1), a == 0 ? d1 : sp) << x;
        for (int y = 0; y < 3; ++y) ASSERT_EQ(pixel(dst, x, y), pixel(alone, x, y)) << x << "," << y;
    }
}

TEST_F(Gfx, NarrowImagesBlendLikeSinglePixelsAndLeaveTheirNeighbours) {
    // Sprite rows narrower than a vector step, or with a few pixels past
    // the last whole step: each source kind (see-through, opaque, mixed
    // alpha) over each destination kind (opaque, see-through, mixed, and
    // rows not drawn on since a clear to see-through), at an odd column.
    // Pixels beside the image stay as they were.
    struct Case {
        int w;
        uint32_t (*src)(int x);
    };
    auto clear = [](int) { return 0x00FFFFFFu; };
    auto solid = [](int x) { return 0xFF000000u | uint32_t(x * 40 % 256) << 8 | 0x11; };
    auto mixed = [](int x) { return uint32_t(x * 61 % 256) << 24 | uint32_t(x * 23 % 256) << 16 | 0x5566; };
    const Case cases[] = {{1, mixed}, {3, solid}, {5, clear}, {7, mixed}, {8, mixed},
                          {9, solid}, {11, mixed}, {13, clear}, {15, mixed}, {23, mixed}};
    auto dst_pixel = [](int x, int y) {
        const uint32_t alpha = y == 0 ? 0xFF : y == 1 ? 0 : x % 3 == 0 ? 0xFF : uint32_t(x * 29 % 256);
        return alpha << 24 | uint32_t(x * 9 % 256) << 16 | 0x3300;
    };
    const int dw = 40, at = 3;
    for (const Case& c : cases) {
        int32_t src = image_new(c.w, 1, 32);
        for (int x = 0; x < c.w; ++x) image_pixels(src)[x] = c.src(x);
        int32_t dst = make(dw, 3), alone = image_new(dw, 3, 32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < dw; ++x) {
                set_pixel(dst, x, y, dst_pixel(x, y));
                set_pixel(alone, x, y, dst_pixel(x, y));
            }
        for (int y = 0; y < 3; ++y) draw_image(src, at, y);
        image_set_dest(alone);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < c.w; ++x) draw_line(at + x, y, at + x, y, image_pixels(src)[x], DRAW_FILLED);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < dw; ++x) {
                ASSERT_EQ(pixel(dst, x, y), pixel(alone, x, y)) << "w " << c.w << " at " << x << "," << y;
                if (x < at || x >= at + c.w) {
                    ASSERT_EQ(pixel(dst, x, y), dst_pixel(x, y)) << "w " << c.w;
                }
            }
        int32_t cleared = make(dw, 1), cleared_alone = image_new(dw, 1, 32);
        for (int32_t im : {cleared, cleared_alone}) {
            image_set_dest(im);
            screen_clear();
            image_clear_color(0);
        }
        image_set_dest(cleared);
        draw_image(src, at, 0);
        image_set_dest(cleared_alone);
        for (int x = 0; x < c.w; ++x) draw_line(at + x, 0, at + x, 0, image_pixels(src)[x], DRAW_FILLED);
        for (int x = 0; x < dw; ++x) {
            ASSERT_EQ(pixel(cleared, x, 0), pixel(cleared_alone, x, 0)) << "w " << c.w << " cleared, at " << x;
            if (x < at || x >= at + c.w) {
                ASSERT_EQ(pixel(cleared, x, 0), 0u) << "w " << c.w << " cleared, at " << x;
            }
        }
        for (int32_t im : {src, dst, alone, cleared, cleared_alone}) image_free(im);
    }
}

TEST_F(Gfx, DrawImageOntoItselfReadsTheOriginal) {
    int32_t im = make(4, 1);
    const char* text = "abcd";
    for (int i = 0; i < 4; ++i) set_pixel(im, i, 0, letter(text[i]));
    draw_image(im, 3, 0, 0, 0);
    EXPECT_EQ(letters(im), (Art{"dcba"}));
}

TEST_F(Gfx, BadHandlesRaise258AtTheCaller) {
    int32_t dst = make(4, 4);
    int32_t gone = image_new(2, 2, 32);
    image_free(gone);
    EXPECT_RTL_ERROR(258, draw_image(-1, 0, 0));
    EXPECT_RTL_ERROR(258, draw_image(gone, 0, 0, 1, 1));
    EXPECT_RTL_ERROR(258, draw_image(0));
    EXPECT_RTL_ERROR(258, image_set_dest(gone));
    EXPECT_EQ(image_dest(), dst);
    // With no handler to end the program, the raise returns and nothing is drawn.
    error_set_handler(nullptr);
    error_set_handler([] {});
    draw_image(-1, 0, 0);
    EXPECT_EQ(error_code(), 258);
    EXPECT_EQ(pixel(dst, 0, 0), kBlack);
}

// ---- making a colour transparent

TEST_F(Gfx, ClearColorMakesExactMatchesTransparent) {
    int32_t im = make(4, 1);
    set_pixel(im, 0, 0, 0xFF000000u);
    set_pixel(im, 1, 0, 0x80000000u);  // same colour, translucent: alpha 0 too
    set_pixel(im, 2, 0, 0xFF000001u);  // one step off: kept
    set_pixel(im, 3, 0, 0xFFFFFFFFu);
    image_clear_color(image_color_rgb(0, 0, 0));
    EXPECT_EQ(pixel(im, 0, 0), 0x00000000u);
    EXPECT_EQ(pixel(im, 1, 0), 0x00000000u);
    EXPECT_EQ(pixel(im, 2, 0), 0xFF000001u);
    EXPECT_EQ(pixel(im, 3, 0), 0xFFFFFFFFu);
    // A named image other than the destination.
    int32_t other = image_new(2, 1, 32);
    image_clear_color(0xFFFFFFFFu, other);
    EXPECT_EQ(pixel(other, 0, 0), kBlack);
    image_clear_color(0, other);
    EXPECT_EQ(pixel(other, 1, 0), 0u);
    EXPECT_RTL_ERROR(258, image_clear_color(0, -1));
}

TEST_F(Gfx, ClearedLayersComposeLikeAnyOther) {
    // Clear, make black transparent, draw: every step on an image whose
    // pixels are all one colour must give what the same steps give on an
    // image that is not.
    int32_t a = make(64, 8);
    set_pixel(a, 5, 5, 0xFF808080u);
    screen_clear();
    image_clear_color(0);
    draw_line(2, 2, 10, 2, 0x80FFFFFFu, DRAW_FILLED);
    int32_t b = make(64, 8);
    image_clear_color(0);
    draw_line(2, 2, 10, 2, 0x80FFFFFFu, DRAW_FILLED);
    EXPECT_EQ(std::vector<uint32_t>(image_pixels(a), image_pixels(a) + 512),
              std::vector<uint32_t>(image_pixels(b), image_pixels(b) + 512));
    EXPECT_EQ(pixel(a, 2, 2), 0x80FFFFFFu);
    EXPECT_EQ(pixel(a, 0, 0), 0u);
    // A whole-image translucent box over a one-colour image, twice.
    int32_t c = make(8, 8);
    draw_line(0, 0, 7, 7, 0x40FF0000u, DRAW_FILLED);
    draw_line(0, 0, 7, 7, 0x40FF0000u, DRAW_FILLED);
    const uint32_t twice = over_opaque(over_opaque(kBlack, 0x40FF0000u), 0x40FF0000u);
    EXPECT_EQ(art(c, twice), Art(8, "########"));
}

// A whole-image copy onto an image of the same size takes only the chunks
// (32 pixels of a row) the source drew since its last clear: a chunk drawn
// and then cleared must leave the destination as it was, and a chunk with a
// few visible pixels must change those pixels alone.
struct WholeCopyCase {
    const char* name;
    bool draw_before_clear;     // a box drawn on the source, then cleared away
    bool dot_after_clear;       // a translucent dot drawn after the clear
    bool dest_drawn;            // the destination has drawing of its own
};

TEST_F(Gfx, WholeCopyTakesOnlyWhatTheSourceDrewSinceItsClear) {
    constexpr int W = 96, H = 4;
    constexpr uint32_t kDot = 0x80FFFFFFu, kOwn = 0xFF0000FFu;
    const WholeCopyCase cases[] = {
        {"drawn, cleared, not drawn again", true, false, false},
        {"drawn, cleared, onto a drawn destination", true, false, true},
        {"partly transparent chunk", false, true, false},
        {"partly transparent chunk onto a drawn destination", false, true, true},
        {"cleared chunk beside a partly transparent one", true, true, false},
        {"cleared chunk beside a partly transparent one, onto a drawn destination", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t src = make(W, H);
        if (c.draw_before_clear) draw_line(32, 0, 63, 3, kInk, DRAW_FILLED);
        screen_clear();
        image_clear_color(0);
        if (c.dot_after_clear) draw_line(70, 1, 70, 1, kDot, DRAW_FILLED);
        int32_t dst = make(W, H);
        screen_clear();
        if (c.dest_drawn) {
            draw_line(40, 2, 40, 2, kOwn, DRAW_FILLED);
            draw_line(71, 1, 71, 1, kOwn, DRAW_FILLED);
        }
        draw_image(src);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t want = kBlack;
                if (c.dest_drawn && ((x == 40 && y == 2) || (x == 71 && y == 1))) want = kOwn;
                if (c.dot_after_clear && x == 70 && y == 1) want = over_opaque(kBlack, kDot);
                ASSERT_EQ(pixel(dst, x, y), want) << "at " << x << "," << y;
            }
        image_free(src);
        image_free(dst);
    }
}

// An opaque image copied whole onto a drawn image of its size hands its
// pixels over: whatever comes next, each image must still read as if the
// copy had been made.
TEST_F(Gfx, HandedOverPixelsReadAsCopies) {
    constexpr int W = 40, H = 3;
    constexpr uint32_t kSrc = 0xFF102030u, kMark = 0xFF00FF00u, kOld = 0xFF0000FFu;
    enum Then { DrawOnTarget, DrawOnSource, ClearSource, FreeTarget, ReadSource, CopyBack };
    const struct {
        const char* name;
        Then then;
    } cases[] = {
        {"the target drawn on", DrawOnTarget}, {"the source drawn on", DrawOnSource},
        {"the source cleared", ClearSource},   {"the target freed", FreeTarget},
        {"a pixel of the source read", ReadSource}, {"the source copied back onto the target", CopyBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t src = make(W, H);
        screen_clear();
        draw_line(0, 0, W - 1, H - 1, kSrc, DRAW_FILLED);
        draw_line(33, 1, 33, 1, 0x80FFFFFFu, DRAW_FILLED);  // blended: still opaque
        const uint32_t dot = image_get_pixel(33, 1);  // not image_pixels: that writes
        const int32_t dst = make(W, H);
        screen_clear();
        draw_line(5, 0, 5, 0, kOld, DRAW_FILLED);
        draw_image(src);
        auto want_src = [&](int x, int y) { return x == 33 && y == 1 ? dot : kSrc; };
        std::vector<uint32_t> expect_src(W * H), expect_dst(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) expect_src[y * W + x] = expect_dst[y * W + x] = want_src(x, y);
        switch (c.then) {
        case DrawOnTarget:
            image_set_dest(dst);
            draw_line(1, 1, 1, 1, kMark, DRAW_FILLED);
            expect_dst[W + 1] = kMark;
            break;
        case DrawOnSource:
            image_set_dest(src);
            draw_line(2, 2, 2, 2, kMark, DRAW_FILLED);
            expect_src[2 * W + 2] = kMark;
            break;
        case ClearSource:
            image_set_dest(src);
            screen_clear();
            std::fill(expect_src.begin(), expect_src.end(), kBlack);
            break;
        case FreeTarget: image_free(dst); break;
        case ReadSource:
            image_set_source(src);
            EXPECT_EQ(image_get_pixel(33, 1), dot);
            break;
        case CopyBack:
            image_set_dest(dst);
            draw_line(1, 1, 1, 1, kMark, DRAW_FILLED);
            image_set_dest(src);
            draw_image(dst);  // the target now, whose pixels were the source's
            expect_dst[W + 1] = expect_src[W + 1] = kMark;
            break;
        }
        const uint32_t* ps = image_pixels(src);
        EXPECT_EQ(std::vector<uint32_t>(ps, ps + W * H), expect_src);
        if (c.then != FreeTarget) {
            const uint32_t* pd = image_pixels(dst);
            EXPECT_EQ(std::vector<uint32_t>(pd, pd + W * H), expect_dst);
            image_free(dst);
        }
        image_free(src);
    }
}

TEST_F(Gfx, SixteenColourScreensTakePaletteNumbers) {
    int32_t s12 = image_new(0, 0, 12);
    EXPECT_EQ(image_width(s12), 640);
    EXPECT_EQ(image_height(s12), 480);
    int32_t s0 = image_new(80, 25, 0);
    EXPECT_EQ(image_width(s0), 640);
    EXPECT_EQ(image_height(s0), 400);
    image_set_dest(s12);
    const uint32_t expect[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                 0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
    for (uint32_t i = 0; i < 16; ++i) {
        draw_line(i, 0, i, 0, i);
        EXPECT_EQ(pixel(s12, int(i), 0), expect[i]) << i;
    }
    // Yellow on red text, the credits' colours.
    screen_color(14, 4);
    screen_print(" ", PRINT_STAY);
    EXPECT_EQ(pixel(s12, 3, 10), 0xFFAA0000u);
    screen_print("T", PRINT_STAY);
    EXPECT_EQ(pixel(s12, 8 + 3, 5), 0xFFFFFF55u);
    EXPECT_RTL_ERROR(5, image_new(10, 10, 7));
    EXPECT_RTL_ERROR(5, image_new(0, 10, 32));
}

}  // namespace

// ---- skipped work must not show

// The drawing code skips what it knows (one-colour layers, clears, colour
// keys and translucent boxes not yet written, the undrawn chunks of a
// layer). Random sequences of operations must give the same pixels and the
// same reads as the same sequence with every image brought up to date and
// forgotten after each step.
class Shortcuts : public Gfx {
protected:
    struct Run {
        std::vector<uint32_t> reads;
        std::vector<std::vector<uint32_t>> images;
    };

    // wide: rows of more than 64 chunks of drawing state.
    Run play(unsigned seed, bool exact_each_step, bool wide) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        const uint32_t palette[] = {0xFF000000u, 0x00000000u, 0xFFFFFFFFu, 0x80FF0000u,
                                    0xFF00FF00u, 0x40102030u, 0xFF0000FFu, 0xC0000000u};
        auto colour = [&] { return palette[pick(8)]; };
        const int w = wide ? 2088 + pick(3) * 40 : 24 + pick(3) * 8, h = 32 + pick(2) * 16;
        int32_t ims[3] = {image_new(w, h, 32), image_new(w, h, 32), image_new(5, 3, 32)};
        uint32_t* sp = image_pixels(ims[2]);
        for (int i = 0; i < 15; ++i) sp[i] = palette[(i * 5) % 8];
        Run out;
        for (int step = 0; step < 80; ++step) {
            const int d = pick(8) == 0 ? 2 : pick(2);
            const int dw = image_width(ims[d]), dh = image_height(ims[d]);
            image_set_dest(ims[d]);
            image_set_source(ims[pick(3)]);
            auto coord = [&](int limit) { return double(pick(limit + 12) - 6); };
            switch (pick(13)) {
            case 0: screen_color(colour(), colour()); [[fallthrough]];
            case 1: screen_clear(); break;
            case 2: image_clear_color(colour() & 0x00FFFFFFu, pick(4) == 0 ? ims[pick(3)] : 0); break;
            case 3:
                draw_line(coord(dw), coord(dh), coord(dw), coord(dh), colour(), DrawStyle(pick(3)));
                break;
            case 4: draw_line(0, 0, dw - 1, dh - 1, colour(), DRAW_FILLED); break;
            case 5: draw_fill(coord(dw), coord(dh), colour(), colour()); break;
            case 6: draw_image(ims[pick(3)]); break;
            case 7: draw_image(ims[pick(3)], coord(dw), coord(dh)); break;
            case 8: draw_image(ims[pick(3)], coord(dw), coord(dh), coord(dw), coord(dh)); break;
            case 9:
                if (dh < 16) break;
                screen_locate(1 + pick(dh / 16), 1 + pick(dw / 8));
                screen_print(pick(2) ? "T x" : "#", PrintEnd(pick(3)));
                break;
            case 10:  // often near the right edge, past the first 64 chunks of a wide row
                out.reads.push_back(image_get_pixel(pick(2) ? coord(w) : w - 1 - pick(80), coord(h)));
                break;
            case 11: image_pixels(ims[pick(3)])[pick(15)] ^= 0x01010101u; break;  // by hand
            case 12: draw_image(ims[pick(2)], 0, 0); break;
            }
            if (exact_each_step)
                for (int32_t im : ims) image_pixels(im);
        }
        for (int32_t im : ims) {
            const uint32_t* p = image_pixels(im);
            out.images.emplace_back(p, p + size_t(image_width(im)) * image_height(im));
            image_free(im);  // so that handles such as -999 stay unknown to later tests
        }
        return out;
    }

    void compare(unsigned seeds, bool wide) {
        for (unsigned seed = 1; seed <= seeds; ++seed) {
            Run quick = play(seed, false, wide);
            Run exact = play(seed, true, wide);
            ASSERT_EQ(quick.reads, exact.reads) << "seed " << seed;
            for (size_t i = 0; i < quick.images.size(); ++i)
                ASSERT_EQ(quick.images[i], exact.images[i]) << "seed " << seed << " image " << i;
        }
    }
};

TEST_F(Shortcuts, RandomSequencesMatchStepByStepDrawing) { compare(600, false); }

TEST_F(Shortcuts, WideImagesMatchStepByStepDrawing) { compare(30, true); }
