// Explosions, shots, beams, lightning, stars and exhaust flames.
#include "assets.h"

#include <algorithm>

namespace art {

static Col fire_ramp(float heat) {
    static const std::vector<Stop> st = {{0.0f, hex(0x1a1410, 0)},  {0.12f, hex(0x2a2420, 0.55f)}, {0.25f, hex(0x5a2a18, 0.85f)},
                                         {0.42f, hex(0xc8381a)},      {0.58f, hex(0xff7a1c)},       {0.75f, hex(0xffc23a)},
                                         {0.9f, hex(0xfff2b0)},       {1.0f, hex(0xffffff)}};
    return ramp(st, heat);
}

// A turbulent fireball: t runs 0..1 over the animation; it grows, cools
// from white through orange to red, turns to smoke and fades.
static Canvas fireball(int size, float t, int seed, bool shock) {
    Canvas c(size, size, size > 100 ? 2 : 4);
    float cx = size / 2.0f, R = size / 2.0f;
    float r = R * (0.45f + 0.5f * std::sqrt(t));
    float fade = 1 - smoothstep(0.55f, 1.08f, t);
    c.shade([=](float x, float y) {
        float dx = x - cx, dy = y - cx;
        float d = std::sqrt(dx * dx + dy * dy) / r;
        float n = fbm(x * 6.0f / size + seed, y * 6.0f / size + t * 1.5f, seed, 4);
        float dd = d - 0.45f * (n - 0.5f);
        float heat = (1.05f - dd) * (1.25f - 0.95f * t) + 0.35f * (n - 0.5f);
        if (t > 0.35f) heat -= 0.5f * (t - 0.35f) * (1 - fbm(x * 14.0f / size, y * 14.0f / size, seed + 5, 2)) ;
        Col col = fire_ramp(clamp01(heat));
        col.a *= fade * smoothstep(1.25f, 0.9f, dd);
        return col;
    });
    if (shock && t > 0.1f) {
        float rr = R * (0.5f + 0.48f * t), w = R * 0.05f;
        Canvas g(size, size, c.ss);
        g.fill(ring(cx, cx, rr - w, rr + w), hex(0xffe0a0, 0.8f * (1 - t)));
        c.draw(glow(g, R * 0.06f, hex(0xff9040), 1), Blend::Add);
    }
    // Sparks flying out.
    Rng rng(seed * 31 + int(t * 100));
    Canvas sp(size, size, c.ss);
    Rng dir(seed);
    for (int i = 0; i < 10; ++i) {
        float a = dir.range(0, 2 * PI), v = dir.range(0.5f, 1.0f);
        float dist = R * (0.2f + 0.75f * t * v);
        float x = cx + dist * std::cos(a), y = cx + dist * std::sin(a);
        float len = R * 0.08f * (1 - t);
        sp.fill(capsule({x, y}, {x - len * std::cos(a), y - len * std::sin(a)}, std::max(0.5f, R * 0.025f)),
                hex(0xfff0a0, fade));
    }
    c.draw(sp, Blend::Add);
    (void)rng;
    return c;
}

// ---------------------------------------------------------------- shots
static Canvas ball(int k) {
    Canvas c(11, 11);
    float r = (k % 2 == 0) ? 3.3f : (k == 1 ? 3.9f : 4.4f);
    c.fill(circle(5.5f, 5.5f, r), radial({5.0f, 5.0f}, r, {{0, hex(0xffffff)}, {0.35f, hex(0xffe070)}, {0.75f, hex(0xff6a1a)}, {1, hex(0xb02010, 0.6f)}}));
    Canvas g = glow(c, 1.6f, hex(0xff5010), 1.1f);
    return g;
}

// Flies left at speed: a hot round head in front, a tail thinning behind,
// kept inside the box so its glow is not cut square.
static Canvas laser4() {
    Canvas c(11, 11);
    c.fill(poly({{3, 3.7f}, {9.6f, 4.9f}, {9.6f, 6.1f}, {3, 7.3f}}),
           linear({3, 0}, {9.6f, 0}, {{0, hex(0xff90d8)}, {1, hex(0xff3090, 0.25f)}}));
    c.fill(circle(3.4f, 5.5f, 2.1f), hex(0xff70c8));
    c.fill(circle(3.2f, 5.5f, 1.2f), hex(0xffffff));
    return glow(c, 1.3f, hex(0xff2080), 1.0f);
}

// The player's shot: 41 x 23, its core on row 11, nose at x 40.
static Canvas player_shot() {
    Canvas c(41, 23);
    c.fill(capsule({12, 11.5f}, {38.5f, 11.5f}, 2.2f),
           linear({10, 0}, {40, 0}, {{0, hex(0x2080ff, 0)}, {0.4f, hex(0x40c8ff)}, {1, hex(0xc8f4ff)}}));
    c.fill(capsule({20, 11.5f}, {38, 11.5f}, 0.9f), hex(0xffffff));
    return glow(c, 2.5f, hex(0x20a0ff), 1.2f);
}

// ---------------------------------------------------------------- special beam
// Heads (161 x 161) are drawn at the muzzle, bodies (200 x 161) stretched to
// the right screen edge.
static Canvas beam_head(float I, bool charge) {
    Canvas c(161, 161, 2);
    const float m = 80.5f;
    Col blue = hex(0x3aa0ff), cyan = hex(0x9ff0ff);
    if (charge) {
        // Energy gathering: an orb and converging streaks.
        float r = 8 + 22 * I;
        Canvas o(161, 161, 2);
        o.fill(circle(m, m, r), radial({m, m}, r, {{0, hex(0xffffff)}, {0.4f, cyan}, {1, with_alpha(blue, 0.4f)}}));
        Rng rng(77 + int(I * 10));
        for (int i = 0; i < 14; ++i) {
            float a = rng.range(0, 2 * PI), d0 = r + rng.range(10, 40) * (1.2f - I), d1 = d0 + rng.range(8, 20);
            o.fill(capsule({m + d0 * std::cos(a), m + d0 * std::sin(a)}, {m + d1 * std::cos(a), m + d1 * std::sin(a)}, 1.2f),
                   with_alpha(cyan, 0.8f));
        }
        return glow(o, 10 + 10 * I, blue, 1.2f);
    }
    float r = 16 + 54 * I;
    Canvas o(161, 161, 2);
    o.fill(circle(m, m, r), radial({m, m}, r, {{0, hex(0xffffff)}, {0.45f, mix(cyan, hex(0xffffff), I * 0.5f)}, {1, with_alpha(blue, 0.0f)}}));
    // Flare spikes.
    o.fill(poly({{m - r * 1.1f, m}, {m, m - 4 - 6 * I}, {m + r * 1.1f, m}, {m, m + 4 + 6 * I}}), with_alpha(hex(0xffffff), 0.9f * I + 0.1f));
    o.fill(poly({{m, m - r}, {m + 3, m}, {m, m + r}, {m - 3, m}}), with_alpha(cyan, 0.7f * I));
    return glow(o, 6 + 12 * I, blue, 1.0f);
}

static Canvas beam_body(float I) {
    Canvas c(200, 161, 2);
    const float m = 80.5f;
    float half = 8 + 70 * I;
    c.shade([=](float x, float y) {
        float d = std::fabs(y - m) / half;
        if (d > 1.3f) return Col{};
        float wave = 0.08f * std::sin(x * 0.25f + y * 0.05f) + 0.06f * std::sin(x * 0.61f);
        float core = clamp01(1 - d * 2.2f + wave);
        float body = clamp01(1 - d + wave * 0.5f);
        Col col = mix(hex(0x2a70ff), hex(0x9ff0ff), body);
        col = mix(col, hex(0xffffff), core);
        // The left end lies under the head: fade it in so no edge shows.
        col.a = clamp01(body * 1.4f) * (0.5f + 0.5f * I) * smoothstep(0, 16, x);
        return col;
    });
    return c;
}

// ---------------------------------------------------------------- boss beam
// 200 x 41, stretched from the boss to the left edge; picture x 0 is at the
// boss (the box is mirrored). Charging pictures are thin and flickering.
static Canvas boss_beam(float I, int seed) {
    Canvas c(200, 41, 2);
    const float m = 20.5f;
    float half = 2 + 17 * I;
    c.shade([=](float x, float y) {
        float d = std::fabs(y - m) / half;
        if (d > 1.4f) return Col{};
        float flick = I < 0.9f ? 0.55f + 0.45f * vnoise(x * 0.15f, 0, seed) : 1.0f;
        float wave = 0.1f * std::sin(x * 0.35f + seed);
        float body = clamp01(1 - d + wave * 0.4f);
        float core = clamp01(1 - d * 2.5f + wave);
        Col col = mix(hex(0xa01040), hex(0xff4fa0), body);
        col = mix(col, hex(0xffffff), core * (0.4f + 0.6f * I));
        col.a = clamp01(body * 1.5f) * flick * (0.35f + 0.65f * I);
        return col;
    });
    // A brighter knot at the emitter end.
    Canvas k(200, 41, 2);
    k.fill(ellipse(4, m, 10 + 6 * I, half + 3), radial({4, m}, 16, {{0, hex(0xffffff, 0.9f)}, {1, hex(0xff4fa0, 0)}}));
    c.draw(k, Blend::Add);
    return c;
}

// Jagged bolts along the beam, 400 x 101.
static void bolt(std::vector<Pt>& out, Pt a, Pt b, float disp, Rng& rng, int depth) {
    if (depth == 0) {
        out.push_back(b);
        return;
    }
    Pt mid = (a + b) * 0.5f;
    mid.y += rng.range(-disp, disp);
    bolt(out, a, mid, disp * 0.55f, rng, depth - 1);
    bolt(out, mid, b, disp * 0.55f, rng, depth - 1);
}
static Canvas lightning(int k) {
    Canvas c(400, 101, 2);
    Rng rng(1000 + k * 7);
    for (int b = 0; b < 3; ++b) {
        std::vector<Pt> pts;
        Pt a{0, 50.5f + rng.range(-10, 10)}, e{400, 50.5f + rng.range(-10, 10)};
        pts.push_back(a);
        bolt(pts, a, e, 38, rng, 7);
        for (auto& p : pts) p.y = std::clamp(p.y, 6.0f, 95.0f);
        float w = b == 0 ? 2.6f : 1.5f;
        c.fill(polyline(pts, w), b == 0 ? hex(0xffffff) : hex(0xf0d0ff));
        // A fork now and then.
        size_t at = pts.size() / 3 + rng.next() % (pts.size() / 3);
        std::vector<Pt> fork{pts[at]};
        bolt(fork, pts[at], {pts[at].x + rng.range(40, 90), pts[at].y + rng.range(-40, 40)}, 14, rng, 4);
        for (auto& p : fork) p.y = std::clamp(p.y, 4.0f, 97.0f);
        c.fill(polyline(fork, 1.0f), hex(0xe0c0ff));
    }
    return glow(c, 5, hex(0xb060ff), 1.4f);
}

// ---------------------------------------------------------------- stars, flames
static Canvas star(int size, Col col, float spikes) {
    Canvas c(size, size);
    float m = size / 2.0f;
    c.fill(circle(m, m, size * 0.16f), hex(0xffffff));
    if (spikes > 0) {
        c.fill(poly({{0.5f, m}, {m, m - size * 0.05f}, {size - 0.5f, m}, {m, m + size * 0.05f}}), with_alpha(col, spikes));
        c.fill(poly({{m, 0.5f}, {m + size * 0.05f, m}, {m, size - 0.5f}, {m - size * 0.05f, m}}), with_alpha(col, spikes));
    }
    return glow(c, size * 0.15f, col, 1.0f);
}

static Canvas flame(int k) {
    static const float len[4] = {9.6f, 7.4f, 8.8f, 6.6f};
    static const float wid[4] = {2.9f, 3.3f, 2.6f, 3.1f};
    Canvas c(10, 7);
    float L = len[k], W = wid[k];
    Contour f = {{10, 3.5f - W}, {10 - L * 0.5f, 3.5f - W * 0.8f}, {10 - L, 3.5f}, {10 - L * 0.5f, 3.5f + W * 0.8f}, {10, 3.5f + W}};
    c.fill({smooth(f, 6)}, linear({10, 0}, {10 - L, 0}, {{0, hex(0xffffff)}, {0.3f, hex(0xa8f0ff)}, {0.6f, hex(0x3aa0ff, 0.9f)}, {1, hex(0x2040ff, 0)}}));
    c.fill(ellipse(9.5f, 3.5f, 2.5f, W * 0.5f), hex(0xffffff, 0.9f));
    return c;
}

void make_effects() {
    for (int k = 0; k < 14; ++k) add(std::string("Images/Explosion1") + char('a' + k) + ".png", fireball(64, k / 13.0f, 11, false));
    for (int k = 0; k < 6; ++k) add(std::string("Images/Explosion2") + char('a' + k) + ".png", fireball(160, k / 5.0f, 23, true));
    for (int k = 0; k < 4; ++k) add(std::string("Images/Ball1") + char('a' + k) + ".png", ball(k));
    add("Images/Laser.png", player_shot());
    add("Images/Laser4.png", laser4());
    // Special beam: heads a..g and bodies ae..ge fade from the blast (f) down
    // to a; g is the onset; h, i, j the charge (j smallest).
    const float I[7] = {0.12f, 0.28f, 0.45f, 0.65f, 0.85f, 1.0f, 0.7f};
    for (int k = 0; k < 7; ++k) {
        std::string n = std::string("Images/Laser2") + char('a' + k);
        add(n + ".png", beam_head(I[k], false));
        add(n + "e.png", beam_body(I[k]));
    }
    add("Images/Laser2h.png", beam_head(1.0f, true));
    add("Images/Laser2i.png", beam_head(0.6f, true));
    add("Images/Laser2j.png", beam_head(0.25f, true));
    // Boss beam: g is the first charging picture, a the full beam.
    for (int k = 0; k < 7; ++k) add(std::string("Images/Laser3") + char('a' + k) + ".png", boss_beam(1.0f - k * 0.14f, k));
    for (int k = 0; k < 8; ++k) add(std::string("Images/Lightning1") + char('a' + k) + ".png", lightning(k));
    add("Images/Star1.png", star(15, hex(0x9fd0ff), 0.8f));
    add("Images/Star2.png", star(11, hex(0xffe0b0), 0.5f));
    add("Images/Star3.png", star(7, hex(0xa0a8ff), 0.0f));
    for (int k = 0; k < 4; ++k) add(std::string("Images/Flame") + char('a' + k) + ".png", flame(k));
}

}  // namespace art
