// Full-screen drawing as the game does it every frame, against a memcpy of
// one image and against pixman doing the same work.
//
// Run: bw2_bench --benchmark_filter=Draw   (all sizes in one run)
#include "platform/platform.h"
#include "platform/testing.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Layers {
    int w = 0, h = 0;
    int32_t screen = 0, frame = 0, stars = 0, sprites = 0, text = 0, board = 0, collision = 0;
    int32_t star_pic = 0, ship_pic = 0;
};

// A 48 x 48 ship: opaque body, a translucent rim, transparent corners.
int32_t make_ship() {
    int32_t im = image_new(48, 48, 32);
    uint32_t* p = image_pixels(im);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            double d = std::hypot(x - 23.5, y - 23.5);
            uint32_t a = d < 20 ? 255 : d < 23 ? uint32_t(255 * (23 - d) / 3) : 0;
            p[y * 48 + x] = a << 24 | uint32_t(x * 5) << 16 | uint32_t(y * 5) << 8 | 0x80;
        }
    return im;
}

void draw_sprites(const Layers& L) {
    for (int i = 0; i < 40; ++i) {
        double x = (i * 337) % (L.w - 48), y = (i * 211) % (L.h - 48);
        draw_image(L.ship_pic, x, y);
    }
}

void draw_stars(const Layers& L) {
    for (int i = 0; i < 45; ++i) {
        double x = (i * 523) % L.w, y = (i * 307) % L.h, r = 3 + 2 * (i % 3);
        draw_image(L.star_pic, x - r, y - r, x + r, y + r);
    }
}

void print_hud(const Layers& L) {
    const int step = (L.w / 8 - 40) / 4;
    const char* items[] = {"SHIELD: 10 ", "LIVES: 3 ", "SPECIAL: 2 ", "SCORE: 12345 "};
    for (int i = 0; i < 4; ++i) {
        screen_locate(45, step * (i + 1));
        screen_print(items[i]);
    }
}

Layers& layers(int w, int h) {
    static Layers cache[2];
    Layers& L = cache[w == 1280 ? 0 : 1];
    if (L.w == w) return L;
    rtl_test_init();
    L.w = w;
    L.h = h;
    L.text = image_new(w, h, 32);
    L.screen = image_new(w, h, 32);
    L.sprites = image_new(w, h, 32);
    L.stars = image_new(w, h, 32);
    L.frame = image_new(w, h, 32);
    L.collision = image_new(w, h, 32);
    L.board = image_new(w, h, 32);
    L.ship_pic = make_ship();
    L.star_pic = image_new(7, 7, 32);
    image_set_dest(L.star_pic);
    draw_line(0, 0, 6, 6, 0xFFFFFFE0u, DRAW_FILLED);
    image_set_dest(L.board);
    screen_locate(10, 127 > w / 8 ? 1 : 127);
    for (int i = 0; i < 21; ++i) screen_print("PLAYER NAME    : 1000 ");
    image_clear_color(0);
    return L;
}

// One frame of the game's drawing: the sprite pass's layers, the stars, the
// HUD, then the composition of four layers and the copy to the screen.
void game_frame(const Layers& L) {
    image_set_dest(L.collision);
    screen_clear();
    image_set_dest(L.sprites);
    screen_clear();
    image_clear_color(0);
    draw_sprites(L);
    image_set_dest(L.stars);
    screen_clear();
    draw_stars(L);
    image_set_dest(L.text);
    screen_clear();
    print_hud(L);
    image_clear_color(0);
    image_set_dest(L.frame);
    screen_clear();
    image_clear_color(0);
    draw_image(L.stars);
    draw_image(L.sprites);
    draw_image(L.text);
    image_set_dest(L.board);
    image_clear_color(0);
    image_set_dest(L.frame);
    draw_image(L.board);
    image_set_dest(L.screen);
    draw_image(L.frame);
}

// Something on an image, so nothing is known about its pixels.
void scribble(int32_t im) { image_pixels(im)[7] ^= 0x00010101u; }

void set_bytes(benchmark::State& state, int w, int h) {
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
    state.counters["w"] = w;
}

#define SIZES ->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond)

// ---- baseline

void Draw_Memcpy(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    std::vector<uint32_t> a(size_t(w) * h, 0xFF102030u), b(size_t(w) * h);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    set_bytes(state, w, h);
}
BENCHMARK(Draw_Memcpy) SIZES;

// ---- the layer

void Draw_Clear(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    image_set_dest(L.sprites);
    for (auto _ : state) {
        scribble(L.sprites);
        screen_clear();
    }
    set_bytes(state, L.w, L.h);
}
BENCHMARK(Draw_Clear) SIZES;

void Draw_ClearColor(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    image_set_dest(L.text);
    screen_clear();
    print_hud(L);
    for (auto _ : state) {
        scribble(L.text);
        image_clear_color(0);
    }
    set_bytes(state, L.w, L.h);
}
BENCHMARK(Draw_ClearColor) SIZES;

void Draw_ImageOpaque(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    image_set_dest(L.stars);
    screen_clear();
    draw_stars(L);
    image_set_dest(L.frame);
    for (auto _ : state) {
        scribble(L.stars);
        draw_image(L.stars);
    }
    set_bytes(state, L.w, L.h);
}
BENCHMARK(Draw_ImageOpaque) SIZES;

void Draw_ImageSpriteLayer(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    image_set_dest(L.sprites);
    screen_clear();
    image_clear_color(0);
    draw_sprites(L);
    image_set_dest(L.frame);
    for (auto _ : state) draw_image(L.sprites);
    set_bytes(state, L.w, L.h);
}
BENCHMARK(Draw_ImageSpriteLayer) SIZES;

// An opaque layer (the frame, stars under everything) copied whole onto a
// drawn image of its size, as the frame goes onto the screen: its pixels are
// handed over, and clearing it for the next frame costs nothing either.
// drawn_again: the layer is drawn on before it is cleared, so it first takes
// a copy of the pixels it handed over (one whole-image copy).
void hand_over(benchmark::State& state, bool drawn_again) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    image_set_dest(L.screen);
    draw_stars(L);
    for (auto _ : state) {
        image_set_dest(L.stars);
        screen_clear();
        draw_stars(L);
        image_set_dest(L.screen);
        draw_image(L.stars);
        if (!drawn_again) continue;
        image_set_dest(L.stars);
        draw_line(0, 0, 0, 0, 0xFFFFFFFFu, DRAW_FILLED);
    }
    set_bytes(state, L.w, L.h);
}
void Draw_ImageHandedOver(benchmark::State& state) { hand_over(state, false); }
BENCHMARK(Draw_ImageHandedOver) SIZES;
void Draw_ImageHandedOverThenDrawn(benchmark::State& state) { hand_over(state, true); }
BENCHMARK(Draw_ImageHandedOverThenDrawn) SIZES;

// A layer drawn on in a few rows only (the HUD text), copied whole onto
// the frame: the rows it did not draw on cost their chunk bits alone.
void Draw_ImageFewRows(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    image_set_dest(L.text);
    screen_clear();
    image_clear_color(0);
    print_hud(L);
    image_set_dest(L.frame);
    for (auto _ : state) draw_image(L.text);
    set_bytes(state, L.w, L.h);
}
BENCHMARK(Draw_ImageFewRows) SIZES;

// Its plain baseline: the same layer as bare pixels, every pixel tested for
// alpha and the visible ones copied, with no chunk bookkeeping.
void Draw_ImageFewRowsPlain(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    std::vector<uint32_t> src(size_t(w) * h, 0u), dst(size_t(w) * h, 0xFF000000u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < w / 2; x += 3) src[size_t(y) * w + x] = 0xFFFFFFFFu;
    for (auto _ : state) {
        for (size_t i = 0; i < src.size(); ++i)
            if (src[i] >> 24) dst[i] = src[i];
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    set_bytes(state, w, h);
}
BENCHMARK(Draw_ImageFewRowsPlain) SIZES;

void Draw_BlendedBox(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    image_set_dest(L.screen);
    draw_image(L.stars);
    for (auto _ : state) {
        scribble(L.screen);
        draw_line(0, 0, L.w - 1, L.h - 1, image_color_rgba(0, 0, 0, 128), DRAW_FILLED);
    }
    set_bytes(state, L.w, L.h);
}
BENCHMARK(Draw_BlendedBox) SIZES;

void Draw_FadeOut(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    image_set_dest(L.screen);
    for (auto _ : state) {
        draw_image(L.stars);
        for (int a = 1; a <= 255; ++a)
            draw_line(0, 0, L.w - 1, L.h - 1, image_color_rgba(0, 0, 0, a), DRAW_FILLED);
    }
    set_bytes(state, L.w, L.h);
}
BENCHMARK(Draw_FadeOut) SIZES;

void Draw_GameFrame(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) game_frame(L);
    set_bytes(state, L.w, L.h);
}
BENCHMARK(Draw_GameFrame) SIZES;

// ---- many small draws: the per-row and per-draw cost, against plain loops
// over the same rows

// A star of side n (odd): an opaque core and a translucent rim.
int32_t make_star(int n) {
    int32_t im = image_new(n, n, 32);
    uint32_t* p = image_pixels(im);
    const double c = (n - 1) / 2.0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double d = std::hypot(x - c, y - c) / (c + 0.5);
            uint32_t a = d < 0.4 ? 255 : d < 1 ? uint32_t(255 * (1 - d) / 0.6) : 0;
            p[y * n + x] = a << 24 | 0xFFFFE0u;
        }
    return im;
}

constexpr int kStarSides[3] = {15, 11, 7};

// 45 stars as the game draws them: a box the star's own size around a point.
void Draw_SmallStars(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    static int32_t stars[3] = {make_star(15), make_star(11), make_star(7)};
    image_set_dest(L.stars);
    for (auto _ : state) {
        screen_clear();
        for (int i = 0; i < 45; ++i) {
            const double x = (i * 523) % L.w + 0.3, y = (i * 307) % L.h, h = (kStarSides[i % 3] - 1) / 2;
            draw_image(stars[i % 3], x - h, y - h, x + h, y + h);
        }
    }
    state.counters["w"] = L.w;
}
BENCHMARK(Draw_SmallStars) SIZES;

// The same stars onto a layer cleared to see-through, as the sprite layer is.
void Draw_SmallStarsSeeThrough(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    static int32_t stars[3] = {make_star(15), make_star(11), make_star(7)};
    image_set_dest(L.sprites);
    for (auto _ : state) {
        screen_clear();
        image_clear_color(0);
        for (int i = 0; i < 45; ++i) {
            const double x = (i * 523) % L.w + 0.3, y = (i * 307) % L.h, h = (kStarSides[i % 3] - 1) / 2;
            draw_image(stars[i % 3], x - h, y - h, x + h, y + h);
        }
    }
    state.counters["w"] = L.w;
}
BENCHMARK(Draw_SmallStarsSeeThrough) SIZES;

// The same stars again onto a layer not cleared: every row they touch is
// drawn on already.
void Draw_SmallStarsOver(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    static int32_t stars[3] = {make_star(15), make_star(11), make_star(7)};
    image_set_dest(L.stars);
    screen_clear();
    for (auto _ : state) {
        for (int i = 0; i < 45; ++i) {
            const double x = (i * 523) % L.w + 0.3, y = (i * 307) % L.h, h = (kStarSides[i % 3] - 1) / 2;
            draw_image(stars[i % 3], x - h, y - h, x + h, y + h);
        }
    }
    state.counters["w"] = L.w;
}
BENCHMARK(Draw_SmallStarsOver) SIZES;

// Baseline: the same rows copied with memcpy, nothing else.
void Draw_SmallStarsMemcpy(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    std::vector<uint32_t> dst(size_t(w) * h), src(15 * 15, 0x80FFFFE0u);
    for (auto _ : state) {
        for (int i = 0; i < 45; ++i) {
            const int n = kStarSides[i % 3];
            const int x = std::min((i * 523) % w, w - n), y = std::min((i * 307) % h, h - n);
            for (int r = 0; r < n; ++r) std::memcpy(&dst[size_t(y + r) * w + x], &src[size_t(r) * n], size_t(n) * 4);
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["w"] = w;
}
BENCHMARK(Draw_SmallStarsMemcpy) SIZES;

// 200 opaque boxes of 5 to 40 pixels a side, as the collision layer gets.
void Draw_SmallBoxes(benchmark::State& state) {
    Layers& L = layers(int(state.range(0)), int(state.range(1)));
    image_set_dest(L.collision);
    for (auto _ : state) {
        screen_clear();
        for (int i = 0; i < 200; ++i) {
            const int x = (i * 523) % (L.w - 40), y = (i * 307) % (L.h - 40), s = 5 + i % 36;
            draw_line(x, y, x + s - 1, y + s - 1, 0xFF000A00u | uint32_t(i % 100), DRAW_FILLED);
        }
    }
    state.counters["w"] = L.w;
}
BENCHMARK(Draw_SmallBoxes) SIZES;

// Baseline: the same boxes with std::fill_n, nothing else.
void Draw_SmallBoxesFill(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    std::vector<uint32_t> dst(size_t(w) * h);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            const int x = (i * 523) % (w - 40), y = (i * 307) % (h - 40), s = 5 + i % 36;
            for (int r = 0; r < s; ++r) std::fill_n(&dst[size_t(y + r) * w + x], s, 0xFF000A00u | uint32_t(i % 100));
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["w"] = w;
}
BENCHMARK(Draw_SmallBoxesFill) SIZES;

// ---- pixman doing the same

struct Pix {
    std::vector<uint32_t> bits;
    pixman_image_t* img = nullptr;
    Pix(int w, int h, uint32_t fill) : bits(size_t(w) * h, fill) {
        img = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits.data(), w * 4);
    }
    Pix(const Pix&) = delete;
    ~Pix() { pixman_image_unref(img); }
};

pixman_color_t pcolor(uint32_t argb) {
    auto c16 = [](uint32_t v) { return uint16_t(v * 0x101); };
    return {c16((argb >> 16) & 0xFF), c16((argb >> 8) & 0xFF), c16(argb & 0xFF), c16(argb >> 24)};
}

void pix_fill(Pix& p, pixman_op_t op, uint32_t argb, int w, int h) {
    pixman_color_t c = pcolor(argb);
    pixman_box32_t box = {0, 0, w, h};
    pixman_image_fill_boxes(op, p.img, &c, 1, &box);
}

void pix_over(Pix& src, Pix& dst, int x, int y, int w, int h) {
    pixman_image_composite32(PIXMAN_OP_OVER, src.img, nullptr, dst.img, 0, 0, 0, 0, x, y, w, h);
}

// The same ship as make_ship, premultiplied.
void pix_ship(Pix& ship) {
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            double d = std::hypot(x - 23.5, y - 23.5);
            uint32_t a = d < 20 ? 255 : d < 23 ? uint32_t(255 * (23 - d) / 3) : 0;
            auto pm = [&](uint32_t c) { return c * a / 255; };
            ship.bits[y * 48 + x] = a << 24 | pm(x * 5) << 16 | pm(y * 5) << 8 | pm(0x80);
        }
}

void Draw_PixmanClear(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Pix dst(w, h, 0xFF102030u);
    for (auto _ : state) pix_fill(dst, PIXMAN_OP_SRC, 0xFF000000u, w, h);
    set_bytes(state, w, h);
}
BENCHMARK(Draw_PixmanClear) SIZES;

void Draw_PixmanImageOpaque(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Pix src(w, h, 0xFF102030u), dst(w, h, 0xFF000000u);
    for (auto _ : state) pix_over(src, dst, 0, 0, w, h);
    set_bytes(state, w, h);
}
BENCHMARK(Draw_PixmanImageOpaque) SIZES;

void Draw_PixmanImageSpriteLayer(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Pix ship(48, 48, 0), layer(w, h, 0), dst(w, h, 0xFF102030u);
    pix_ship(ship);
    for (int i = 0; i < 40; ++i) pix_over(ship, layer, (i * 337) % (w - 48), (i * 211) % (h - 48), 48, 48);
    for (auto _ : state) pix_over(layer, dst, 0, 0, w, h);
    set_bytes(state, w, h);
}
BENCHMARK(Draw_PixmanImageSpriteLayer) SIZES;

void Draw_PixmanBlendedBox(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Pix dst(w, h, 0xFF102030u);
    for (auto _ : state) pix_fill(dst, PIXMAN_OP_OVER, 0x80000000u, w, h);
    set_bytes(state, w, h);
}
BENCHMARK(Draw_PixmanBlendedBox) SIZES;

void Draw_PixmanFadeOut(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Pix src(w, h, 0xFF102030u), dst(w, h, 0xFF102030u);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src.img, nullptr, dst.img, 0, 0, 0, 0, 0, 0, w, h);
        for (int a = 1; a <= 255; ++a) pix_fill(dst, PIXMAN_OP_OVER, uint32_t(a) << 24, w, h);
    }
    set_bytes(state, w, h);
}
BENCHMARK(Draw_PixmanFadeOut) SIZES;

// The frame with pixman: layers cleared straight to transparent where the
// game clears to black and then makes black transparent.
void Draw_PixmanGameFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Pix collision(w, h, 0), sprites(w, h, 0), stars(w, h, 0), text(w, h, 0), board(w, h, 0),
        frame(w, h, 0), screen(w, h, 0), ship(48, 48, 0), star(7, 7, 0xFFFFFFE0u);
    pix_ship(ship);
    for (auto _ : state) {
        pix_fill(collision, PIXMAN_OP_SRC, 0xFF000000u, w, h);
        pix_fill(sprites, PIXMAN_OP_SRC, 0, w, h);
        for (int i = 0; i < 40; ++i) pix_over(ship, sprites, (i * 337) % (w - 48), (i * 211) % (h - 48), 48, 48);
        pix_fill(stars, PIXMAN_OP_SRC, 0xFF000000u, w, h);
        for (int i = 0; i < 45; ++i) pix_over(star, stars, (i * 523) % w, (i * 307) % h, 7, 7);
        pix_fill(text, PIXMAN_OP_SRC, 0, w, h);
        pix_fill(frame, PIXMAN_OP_SRC, 0, w, h);
        pix_over(stars, frame, 0, 0, w, h);
        pix_over(sprites, frame, 0, 0, w, h);
        pix_over(text, frame, 0, 0, w, h);
        pix_over(board, frame, 0, 0, w, h);
        pix_over(frame, screen, 0, 0, w, h);
    }
    set_bytes(state, w, h);
}
BENCHMARK(Draw_PixmanGameFrame) SIZES;

}  // namespace
