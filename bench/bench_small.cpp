// The small operations the game repeats hundreds of times a frame: pixel
// reads of the collision layer (probes and shot scans), 41 x 41 sprites,
// collision boxes and the HUD's text, each against plain code doing the same
// pixels on a bare array in the same run.
//
// Run: bw2_bench --benchmark_filter=Small
#include "platform/platform.h"
#include "platform/testing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int W = 1280, H = 720, S = 41, N = 100;

// Image handles; a layer of 0 means the scene has not been set up yet.
struct Scene {
    int32_t layer = 0, sprite = 0;
};

// A 41 x 41 ship: opaque body, soft rim, transparent corners.
int32_t make_sprite() {
    int32_t im = image_new(S, S, 32);
    uint32_t* p = image_pixels(im);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            double d = std::hypot(x - 20.0, y - 20.0);
            // Alpha falls linearly across the three-pixel rim: at d = 17 it is 255, at d = 18.5 it
            // is 255 * 1.5 / 3 = 127 after truncation, and from d = 20 on it is 0.
            uint32_t a = d < 17 ? 255 : d < 20 ? uint32_t(255 * (20 - d) / 3) : 0;
            // The multiplier 6 keeps each colour within its byte, since the largest coordinate
            // gives 40 * 6 = 240; a bigger factor or sprite could spill into the next channel.
            p[y * S + x] = a << 24 | uint32_t(x * 6) << 16 | uint32_t(y * 6) << 8 | 0x40;
        }
    return im;
}

// Sets up on the first call and hands back the same two images after that. The benchmarks share
// the one layer, so each must select its own destination or source and cannot count on what an
// earlier one left there.
Scene& scene() {
    static Scene s;
    if (s.layer) return s;
    rtl_test_init();
    s.layer = image_new(W, H, 32);
    s.sprite = make_sprite();
    return s;
}

// Scattered but repeatable top-left corners, the same for the layer and for the plain loops. The
// modulus keeps a whole sprite inside: x is at most 1238, so its last column is 1278, and y is at
// most 678, so its last row is 718. For i = 4 the corner is (109, 165).
int px(int i) { return (i * 337) % (W - S); }
int py(int i) { return (i * 211) % (H - S); }

// A collision layer as a frame leaves it: cleared, then boxes here and there.
void paint_boxes(int32_t layer) {
    image_set_dest(layer);
    screen_clear();
    // Every fourth index gives 25 boxes, with i stored in the blue channel.
    for (int i = 0; i < N; i += 4)
        draw_line(px(i), py(i), px(i) + S - 1, py(i) + S - 1, image_color_rgb(255, 1, i),
                  DRAW_FILLED);
}

// ---- pixel reads: 21 per shot for 50 shots

void Small_GetPixel(benchmark::State& state) {
    Scene& s = scene();
    // Repainted outside the timed loop, because other benchmarks draw on this layer too.
    paint_boxes(s.layer);
    image_set_source(s.layer);
    for (auto _ : state) {
        uint32_t acc = 0;
        // Each shot reads 21 pixels rightwards from the left edge of position i, along the middle
        // row of a 41-pixel box. Shots whose index is a multiple of 4 start on a painted box, the
        // others wherever they fall.
        for (int shot = 0; shot < 50; ++shot)
            for (int k = 0; k < 21; ++k) acc += image_get_pixel(px(shot) + k, py(shot) + 20);
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 50 * 21);
}
BENCHMARK(Small_GetPixel);

void Small_ArrayRead(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(W) * H, 0xFF000000u);
    for (auto _ : state) {
        uint32_t acc = 0;
        for (int shot = 0; shot < 50; ++shot)
            for (int k = 0; k < 21; ++k) {
                // These coordinates stay inside the array, so the test is paid for but its
                // fallback value is not used.
                int x = px(shot) + k, y = py(shot) + 20;
                // The same bounds test a layer read needs.
                acc += (x >= 0 && y >= 0 && x < W && y < H) ? a[size_t(y) * W + x] : 0xFFFFFFFFu;
            }
        benchmark::DoNotOptimize(acc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 50 * 21);
}
BENCHMARK(Small_ArrayRead);

// ---- 100 sprites of 41 x 41 with alpha, over a cleared layer

void Small_Sprites(benchmark::State& state) {
    Scene& s = scene();
    image_set_dest(s.layer);
    for (auto _ : state) {
        // The clear is part of the timed pass, matched by the std::fill in the hand-written
        // version; without it the translucent rims would blend over the previous pass.
        screen_clear();
        for (int i = 0; i < N; ++i) draw_image(s.sprite, px(i), py(i));
        benchmark::DoNotOptimize(image_pixels(s.layer));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * N);
}
BENCHMARK(Small_Sprites)->Unit(benchmark::kMicrosecond);

void Small_SpritesByHand(benchmark::State& state) {
    std::vector<uint32_t> dst(size_t(W) * H), src(size_t(S) * S);
    // Going through scene() creates the sprite even when the filter runs this benchmark alone. The
    // copy gives the loop the same pixels in a bare array.
    std::memcpy(src.data(), image_pixels(scene().sprite), src.size() * 4);
    for (auto _ : state) {
        std::fill(dst.begin(), dst.end(), 0xFF000000u);
        for (int i = 0; i < N; ++i)
            for (int y = 0; y < S; ++y) {
                uint32_t* d = dst.data() + size_t(py(i) + y) * W + px(i);
                const uint32_t* p = src.data() + size_t(y) * S;
                for (int x = 0; x < S; ++x) {
                    const uint32_t a = p[x] >> 24;
                    // Opaque pixels are copied, fully transparent ones skipped, and only the rim
                    // pays for blending.
                    if (a == 255) {
                        d[x] = p[x];
                    } else if (a) {  // source over, per channel
                        uint32_t o = 0xFF000000u;
                        for (int sh = 0; sh < 24; sh += 8) {
                            // Adding 127 before dividing by 255 rounds to nearest: colour 200 at
                            // alpha 127 over black gives 25527 / 255 = 100, where plain truncation
                            // would give 99. The shifts bind tighter than the masks, so no further
                            // brackets are needed.
                            uint32_t c = ((p[x] >> sh & 255) * a + (d[x] >> sh & 255) * (255 - a) + 127) / 255;
                            o |= c << sh;
                        }
                        d[x] = o;
                    }
                }
            }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * N);
}
BENCHMARK(Small_SpritesByHand)->Unit(benchmark::kMicrosecond);

// ---- 100 opaque collision boxes of 41 x 41

void Small_Boxes(benchmark::State& state) {
    Scene& s = scene();
    image_set_dest(s.layer);
    for (auto _ : state) {
        // No clear here: the boxes are redrawn at the same places in the same order, so only the
        // box drawing is timed.
        for (int i = 0; i < N; ++i)
            draw_line(px(i), py(i), px(i) + S - 1, py(i) + S - 1, image_color_rgb(255, 1, i),
                      DRAW_FILLED);
        benchmark::DoNotOptimize(image_pixels(s.layer));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * N);
}
BENCHMARK(Small_Boxes)->Unit(benchmark::kMicrosecond);

void Small_BoxesByHand(benchmark::State& state) {
    std::vector<uint32_t> dst(size_t(W) * H);
    for (auto _ : state) {
        // Filled row by row; i stays below 100, so OR-ing it in changes only the blue byte.
        for (int i = 0; i < N; ++i)
            for (int y = 0; y < S; ++y)
                std::fill_n(dst.data() + size_t(py(i) + y) * W + px(i), S, 0xFFFF0100u | uint32_t(i));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * N);
}
BENCHMARK(Small_BoxesByHand)->Unit(benchmark::kMicrosecond);

// ---- the HUD: four items on the last row

const char* const kHud[] = {"SHIELD: 10 ", "LIVES: 3 ", "SPECIAL: 2 ", "SCORE: 12345 "};

void Small_PrintHud(benchmark::State& state) {
    Scene& s = scene();
    image_set_dest(s.layer);
    for (auto _ : state) {
        // Text columns 30, 60, 90 and 120 leave room for the longest item, 13 characters.
        for (int i = 0; i < 4; ++i) {
            screen_locate(45, 30 * (i + 1));
            screen_print(kHud[i], PRINT_STAY);
        }
        benchmark::DoNotOptimize(image_pixels(s.layer));
    }
}
BENCHMARK(Small_PrintHud)->Unit(benchmark::kMicrosecond);

// Painting the same cells as bare 8 x 16 bit patterns.
void Small_PrintHudByHand(benchmark::State& state) {
    std::vector<uint32_t> dst(size_t(W) * H);
    unsigned char glyph[16];
    // One made-up pattern serves for every character, so only the length of each string affects
    // the work.
    for (int r = 0; r < 16; ++r) glyph[r] = uint8_t(0x3C ^ r);
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            // Turns the one-based text position into zero-based pixels: row 45 starts at y = 44 *
            // 16 = 704 and ends on the last line, 719; column 30 starts at x = 29 * 8 = 232.
            const int x0 = (30 * (i + 1) - 1) * 8, y0 = 44 * 16;
            for (int c = 0; kHud[i][c]; ++c)
                for (int r = 0; r < 16; ++r) {
                    uint32_t* d = dst.data() + size_t(y0 + r) * W + x0 + c * 8;
                    // The highest bit is the leftmost pixel. Row 0 holds 0x3C, which lights pixels
                    // 2 to 5; the unlit ones are written as black, so the whole cell is
                    // overwritten.
                    for (int b = 0; b < 8; ++b)
                        d[b] = (glyph[r] << b & 0x80) ? 0xFFFFFFFFu : 0xFF000000u;
                }
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Small_PrintHudByHand)->Unit(benchmark::kMicrosecond);

}  // namespace
