// Power-ups (41 x 41, four pulsing frames each with a symbol), the ground
// textures (101 x 67, one per tile kind, four sets: Rock, Ice, Lava and Hull)
// and the window icon.
#include "assets.h"

#include <algorithm>

namespace art {

// A font glyph as cells of k whole pixels from a whole-pixel corner, so the
// strokes stay crisp at the picture's own size.
static std::vector<Shape> glyph_cells(char ch, int x, int y, int k) {
    std::vector<Shape> s;
    const uint8_t* g = glyph(ch);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            if (g[r] & (16 >> c)) s.push_back(rect(float(x + c * k), float(y + r * k), float(x + (c + 1) * k), float(y + (r + 1) * k)));
    return s;
}

static Shape heart(float cx, float cy, float r) {
    std::vector<Pt> pts;
    for (int i = 0; i < 64; ++i) {
        float t = 2 * PI * i / 64;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({cx + x * r / 16, cy - y * r / 16});
    }
    return {pts};
}

// Each symbol is drawn as separate pieces (the fill is even-odd, so
// overlapping pieces are filled one at a time).
static std::vector<Shape> symbol(int kind) {
    const float m = 20.5f;
    switch (kind) {
    case 0: return {rect(18, 12, 23, 29), rect(12, 18, 29, 23)};  // +1 shield
    case 1: {  // +5 shield: a small cross and the 5, strokes two pixels wide
        std::vector<Shape> v = glyph_cells('5', 20, 14, 2);
        v.push_back(rect(10, 20, 18, 22));
        v.push_back(rect(13, 17, 15, 25));
        return v;
    }
    case 2: {  // weapon upgrade: two chevrons up
        auto chev = [&](float y) { return poly({{m - 9, y + 6}, {m, y - 3}, {m + 9, y + 6}, {m + 9, y + 10}, {m, y + 1}, {m - 9, y + 10}}); };
        return {chev(m - 9), chev(m - 1)};
    }
    case 3: return glyph_cells('S', 13, 10, 3);  // special charge
    default: return {heart(m, m + 0.5f, 10)};   // extra life
    }
}

static Canvas pickup(int kind, int frame) {
    static const uint32_t cols[5] = {0x3ce060, 0x20d0b0, 0xff9a20, 0x6a70ff, 0xff4060};
    Col ac = hex(cols[kind]);
    const float m = 20.5f;
    float pulse = 0.5f + 0.5f * std::cos(frame * PI / 2);  // 1, .5, 0, .5
    Canvas c(41, 41);
    // Gem body: the whole gem brightens and dims with the pulse, so the
    // pick-up throbs even where the game draws it small.
    Col body = scale(ac, 0.8f + 0.35f * pulse);
    c.fill(circle(m, m, 15.5f), radial({m - 5, m - 6}, 24, {{0, mix(body, pal::white, 0.65f)}, {0.45f, body}, {1, scale(ac, 0.25f)}}));
    c.fill(ring(m, m, 13.5f, 15.5f), with_alpha(mix(ac, pal::white, 0.35f + 0.4f * pulse), 0.9f));
    // Symbol with a dark edge and a light of the gem's colour round it.
    Canvas sym(41, 41);
    for (const auto& part : symbol(kind)) sym.fill(part, hex(0xffffff));
    c.draw(glow(sym, 2, mix(ac, pal::white, 0.5f), 0.3f + 0.6f * pulse), Blend::Add);
    c.draw(outlined(sym, 1.0f, with_alpha(scale(ac, 0.2f), 0.9f)));
    // Glass highlight and a glint running round the rim.
    c.fill(ellipse(m - 5, m - 8, 6, 3), hex(0xffffff, 0.35f));
    float a = -PI / 4 + frame * PI / 2;
    Canvas glint(41, 41);
    glint.fill(circle(m + 14.5f * std::cos(a), m + 14.5f * std::sin(a), 1.6f), hex(0xffffff));
    c.draw(glow(glint, 2, hex(0xffffff), 1.2f), Blend::Add);
    c = outlined(c, 0.6f, pal::outline);
    // Halo, pulsing.
    Canvas halo(41, 41);
    halo.fill(circle(m, m, 15), ac);
    Canvas out = glow(halo, 2.5f + 3 * pulse, ac, 0.4f + 0.8f * pulse);
    out.draw(c);
    return out;
}

// ---------------------------------------------------------------- ground
enum class Style { Rock, Ice, Lava, Hull };
struct Ground {
    Col dark, mid, light, rim, ore;
    int seed;
    Style style;
};

// Noise that repeats every tile (period in lattice cells), so neighbouring
// tiles meet without seams.
static float tnoise(float u, float v, int pu, int pv, int seed) {
    int xi = int(std::floor(u)), yi = int(std::floor(v));
    float fx = u - xi, fy = v - yi;
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    auto h = [&](int x, int y) { return hash2(((x % pu) + pu) % pu, ((y % pv) + pv) % pv, seed); };
    float a = h(xi, yi), b = h(xi + 1, yi), c = h(xi, yi + 1), d = h(xi + 1, yi + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}
static float tfbm(float x, float y, int seed) {
    float s = 0, amp = 0.5f, n = 0;
    int pu = 4, pv = 3;
    for (int o = 0; o < 4; ++o) {
        s += amp * tnoise(x / 101 * pu, y / 67 * pv, pu, pv, seed + o * 13);
        n += amp, amp *= 0.5f, pu *= 2, pv *= 2;
    }
    return s / n;
}

// Tileable cells (5 x 3 a tile, feature points hashed per cell): the id of
// the nearest cell and how far the point is from the cell's edge.
struct Cell {
    float id, edge;
};
static Cell cells(float x, float y, int pu, int pv, int seed) {
    float u = x / 101 * pu, v = y / 67 * pv;
    int cu = int(std::floor(u)), cv = int(std::floor(v));
    float d1 = 1e9f, d2 = 1e9f, id = 0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gu = cu + i, gv = cv + j;
            int wu = ((gu % pu) + pu) % pu, wv = ((gv % pv) + pv) % pv;
            float px = gu + 0.15f + 0.7f * hash2(wu, wv, seed), py = gv + 0.15f + 0.7f * hash2(wu, wv, seed + 1);
            float dx = (px - u) * 101 / pu, dy = (py - v) * 67 / pv;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < d1) d2 = d1, d1 = d, id = hash2(wu, wv, seed + 2);
            else if (d < d2) d2 = d;
        }
    return {id, (d2 - d1) * 0.5f};
}

// Basalt of the lava set: dark chunks with molten seams between them, hotter
// where the seam is narrowest, and a few embers inside the chunks.
static Col lava(const Ground& g, float x, float y) {
    float n = tfbm(x, y, g.seed);
    float grain = hash2(int(x * 2), int(y * 2), g.seed) - 0.5f;
    float wx = x + 8 * (tfbm(x, y, g.seed + 30) - 0.5f), wy = y + 8 * (tfbm(x, y, g.seed + 31) - 0.5f);
    Cell c = cells(wx, wy, 4, 2, g.seed);
    Cell fine = cells(wx, wy, 10, 6, g.seed + 9);
    float t = n * 0.9f + (c.id - 0.5f) * 0.35f + grain * 0.1f;
    Col col = ramp({{0, g.dark}, {0.55f, g.mid}, {1, g.light}}, clamp01(t));
    col = mix(col, scale(g.dark, 0.6f), (1 - smoothstep(0.0f, 0.5f, fine.edge)) * 0.3f);
    // The seams glow: white-yellow in the middle, red at their edges.
    float heat = (1 - smoothstep(0.0f, 1.6f, c.edge)) * (0.65f + 0.5f * tfbm(x, y, g.seed + 40));
    Col molten = ramp({{0, hex(0x5a0c04)}, {0.45f, hex(0xd83a0c)}, {0.75f, g.rim}, {1, g.ore}}, clamp01(heat));
    col = mix(col, molten, smoothstep(0.08f, 0.45f, heat));
    float ember = smoothstep(0.82f, 0.95f, tfbm(x * 1.0f, y * 1.0f, g.seed + 50)) * 0.6f;
    return mix(col, hex(0xff6a20), ember * (1 - smoothstep(0.0f, 0.4f, fine.edge)));
}

// Plating of the hull set: riveted panels, two across and two down a tile,
// brushed along their length, some with a vent grille, grime in the seams.
static Col hull(const Ground& g, float x, float y) {
    const float pw = 101.0f / 2, ph = 67.0f / 2;
    int px = int(std::floor(x / pw)), py = int(std::floor(y / ph));
    float u = x - px * pw, v = y - py * ph;  // inside the panel
    int pu = ((px % 2) + 2) % 2, pv = ((py % 2) + 2) % 2;
    float id = hash2(pu, pv, g.seed);
    float brushed = hash2(int(std::floor(y * 3)), pu, g.seed + 3) - 0.5f;
    float n = tfbm(x, y, g.seed);
    float t = 0.45f + (id - 0.5f) * 0.35f + brushed * 0.08f + (n - 0.5f) * 0.35f;
    Col col = ramp({{0, g.dark}, {0.5f, g.mid}, {1, g.light}}, clamp01(t));
    // Light from above on each panel, a bevel along its edges.
    col = scale(col, 1.08f - 0.22f * v / ph);
    float edge = std::min(std::min(u, pw - u), std::min(v, ph - v));
    if (edge < 1.2f) col = scale(g.dark, 0.55f);
    else if (edge < 2.4f) col = (u < 2.4f || v < 2.4f) ? mix(col, g.light, 0.45f) : scale(col, 0.7f);
    // Rivets in the corners.
    for (float rx : {4.5f, pw - 4.5f})
        for (float ry : {4.5f, ph - 4.5f}) {
            float d = std::hypot(u - rx, v - ry);
            if (d < 1.7f) col = mix(g.light, g.mid, clamp01((u - rx + v - ry) / 3 + 0.5f));
            else if (d < 2.3f) col = scale(col, 0.6f);
        }
    // One panel of four carries a vent grille lit from inside.
    if (id > 0.7f && u > 12 && u < pw - 12 && v > 9 && v < ph - 9) {
        bool slot = std::fmod(v - 9, 4.0f) < 2.0f;
        col = slot ? mix(scale(g.dark, 0.4f), g.ore, 0.35f + 0.25f * std::sin(u * 0.4f)) : mix(col, g.light, 0.2f);
    }
    // Grime gathers in the seams.
    float grime = (1 - smoothstep(1.2f, 7.0f, edge)) * tfbm(x, y, g.seed + 20);
    return mix(col, hex(0x100c08), grime * 0.45f);
}

static Paint material(const Ground& g, float bright) {
    if (g.style == Style::Lava) return [=](float x, float y) { return scale(lava(g, x, y), bright); };
    if (g.style == Style::Hull) return [=](float x, float y) { return scale(hull(g, x, y), bright); };
    bool icy = g.style == Style::Ice;
    return [=](float x, float y) {
        float n = tfbm(x, y, g.seed);
        float grain = hash2(int(x * 2), int(y * 2), g.seed) - 0.5f;
        // Warped lookups make the cell edges wander like real cracks.
        float wx = x + 10 * (tfbm(x, y, g.seed + 30) - 0.5f), wy = y + 10 * (tfbm(x, y, g.seed + 31) - 0.5f);
        Cell c = cells(wx, wy, icy ? 5 : 4, icy ? 3 : 2, g.seed);
        Cell fine = cells(wx, wy, 12, 8, g.seed + 9);
        float strata = 0.5f + 0.5f * std::sin((y + 8 * n) * 2 * PI / 67 * 3);
        float t = n * (icy ? 0.6f : 1.1f) + (c.id - 0.5f) * (icy ? 0.7f : 0.3f) + 0.1f * strata + grain * 0.08f;
        Col col = ramp({{0, g.dark}, {0.5f, g.mid}, {1, g.light}}, clamp01(t));
        if (icy) {
            // Crystal facets: bright rims, a soft sheen across each facet.
            col = mix(col, g.rim, (1 - smoothstep(0.0f, 1.2f, c.edge)) * 0.55f);
            col = mix(col, g.light, 0.25f * clamp01(1 - std::fabs((x - y * 1.4f) / 101 - (c.id - 0.5f))));
            col = mix(col, scale(g.dark, 0.8f), (1 - smoothstep(0.0f, 0.6f, fine.edge)) * 0.25f);
        } else {
            // Cracks between rock chunks, pebbles inside them.
            col = mix(col, scale(g.dark, 0.5f), (1 - smoothstep(0.1f, 0.8f, c.edge)) * 0.55f);
            col = mix(col, scale(g.dark, 0.8f), (1 - smoothstep(0.0f, 0.4f, fine.edge)) * 0.2f);
            col = scale(col, 0.85f + 0.3f * c.id);
        }
        return scale(col, bright);
    };
}

// The lit edge of a slope.
static void rim(Canvas& c, Pt a, Pt b, const Ground& g) {
    c.fill(capsule(a, b, 1.6f), with_alpha(g.rim, 0.85f));
    c.fill(capsule(a, b, 0.5f), with_alpha(pal::white, 0.5f));
}

static void turret(Canvas& c, bool ceiling, const Ground& g) {
    const float cx = 50.5f;
    if (ceiling) {  // hangs from the top, fires down and to the left
        c.fill(round_rect(30, 0, 71, 8, 2), metal(0, 8, pal::steel, pal::gun, pal::gun_lo));
        c.fill(rect(44, 6, 57, 16), metal(6, 16, pal::gun_hi, pal::gun, pal::gun_lo));
        Canvas b(101, 67);
        b.fill(capsule({cx, 24}, {cx - 17, 40}, 3.2f), metal(20, 44, pal::steel, pal::gun, pal::gun_lo));
        c.draw(b);
        c.fill(ellipse(cx, 22, 13, 11), metal(11, 33, mix(pal::steel_hi, g.rim, 0.3f), pal::steel, pal::gun_lo));
        c.fill(rect(cx - 13, 21, cx + 13, 22.2f), hex(0x101218, 0.6f));
    } else {  // stands at the middle, fires up and to the left
        c.fill(rect(44, 32, 57, 60), metal(32, 60, pal::gun_hi, pal::gun, pal::gun_lo));
        c.fill(round_rect(32, 56, 69, 67, 2), metal(56, 67, pal::steel, pal::gun, pal::gun_lo));
        c.fill(capsule({cx, 26}, {cx - 17, 10}, 3.2f), metal(6, 28, pal::steel, pal::gun, pal::gun_lo));
        c.fill(ellipse(cx, 28, 13, 11), metal(17, 39, mix(pal::steel_hi, g.rim, 0.3f), pal::steel, pal::gun_lo));
        c.fill(rect(cx - 13, 28, cx + 13, 29.2f), hex(0x101218, 0.6f));
    }
    float ey = ceiling ? 25 : 25;
    Canvas e(101, 67);
    e.fill(circle(cx + 3, ey, 3), hex(0xff4030));
    c.draw(glow(e, 3, hex(0xff3020), 1.2f), Blend::Add);
}

static void wreck(Canvas& c, bool ceiling, const Ground& g) {
    Rng rng(g.seed + (ceiling ? 1 : 2));
    float base = ceiling ? 4 : 62;
    c.fill(round_rect(30, base - 4, 71, base + 4, 2), metal(base - 4, base + 4, scale(pal::steel, 0.6f), pal::gun, pal::gun_lo));
    for (int i = 0; i < 6; ++i) {
        float x = rng.range(34, 68), y = ceiling ? rng.range(8, 20) : rng.range(46, 58);
        c.fill(rotate(poly({{x - 3, y - 2}, {x + 3, y - 3}, {x + 2, y + 3}, {x - 2, y + 2}}), x, y, rng.range(0, PI)), metal(y - 3, y + 3, pal::gun_hi, pal::gun, pal::gun_lo));
    }
    // Scorch.
    c.fill(ellipse(50.5f, base, 26, 8), radial({50.5f, base}, 26, {{0, hex(0x000000, 0.5f)}, {1, hex(0x000000, 0)}}));
    Canvas e(101, 67);
    e.fill(circle(46, ceiling ? 10 : 54, 1.2f), hex(0xffa040));
    e.fill(circle(57, ceiling ? 14 : 51, 0.9f), hex(0xffd080));
    c.draw(glow(e, 2, hex(0xff6020), 1), Blend::Add);
}

static Canvas tile(int kind, const Ground& g) {
    Canvas c(101, 67);
    const float W = 101, H = 67;
    Paint mat = material(g, 1.0f);
    switch (kind) {
    case 1: c.fill(poly({{0, 0}, {W, 0}, {W, H}}), mat); rim(c, {0, 0}, {W, H}, g); break;
    case 3: c.fill(poly({{0, 0}, {W, 0}, {0, H}}), mat); rim(c, {W, 0}, {0, H}, g); break;
    case 7: c.fill(poly({{0, H}, {W, 0}, {W, H}}), mat); rim(c, {0, H}, {W, 0}, g); break;
    case 9: c.fill(poly({{0, 0}, {0, H}, {W, H}}), mat); rim(c, {0, 0}, {W, H}, g); break;
    case 5: c.fill(rect(0, 0, W, H), mat); break;
    case 12: c.fill(rect(0, 0, W, H), material(g, 0.55f)); break;
    case 2: {  // scenery: a dim formation behind the action, no substance
        Canvas s(101, 67);
        Rng rng(g.seed + 2);
        std::vector<Pt> pts{{0, H}};
        for (int i = 0; i <= 6; ++i) pts.push_back({W * i / 6, H * rng.range(0.25f, 0.7f)});
        pts.push_back({W, H});
        s.fill(poly(pts), material(g, 0.45f));
        c.draw(s, Blend::Over, 0.85f);
        break;
    }
    case 4: {  // rubble of a destroyed block
        Rng rng(g.seed + 4);
        c.fill(ellipse(50.5f, 60, 46, 10), radial({50.5f, 60}, 46, {{0, hex(0x000000, 0.45f)}, {1, hex(0x000000, 0)}}));
        for (int i = 0; i < 9; ++i) {
            float x = rng.range(10, 91), y = rng.range(46, 64), r = rng.range(3, 7);
            c.fill(rotate(poly({{x - r, y}, {x - r * 0.3f, y - r}, {x + r, y - r * 0.4f}, {x + r * 0.6f, y + r * 0.5f}}), x, y, rng.range(0, PI)),
                   material(g, 0.75f));
        }
        break;
    }
    case 6: {  // a breakable block: framed, cracked, glowing seams
        c.fill(rect(0, 0, W, H), material(g, 0.9f));
        c.fill(rect(0, 0, W, 4), with_alpha(g.rim, 0.8f));
        c.fill(rect(0, H - 4, W, H), hex(0x000000, 0.35f));
        c.fill(rect(0, 0, 4, H), with_alpha(g.rim, 0.6f));
        c.fill(rect(W - 4, 0, W, H), hex(0x000000, 0.3f));
        Canvas seams(101, 67);
        std::vector<Pt> crack = {{8, 12}, {30, 26}, {44, 22}, {58, 40}, {80, 44}, {94, 58}};
        seams.fill(polyline(crack, 1.6f), g.ore);
        seams.fill(polyline({{44, 22}, {52, 8}, {66, 4}}, 1.2f), g.ore);
        seams.fill(polyline({{58, 40}, {48, 56}, {30, 62}}, 1.2f), g.ore);
        c.draw(glow(seams, 2.5f, g.ore, 1.2f));
        break;
    }
    case 8: wreck(c, true, g); break;
    case 10: turret(c, true, g); break;
    case 11: turret(c, false, g); break;
    }
    return c;
}

static Canvas icon() {
    Canvas c(64, 64);
    c.fill(round_rect(1, 1, 63, 63, 12), radial({24, 20}, 70, {{0, hex(0x24406a)}, {1, hex(0x060a16)}}));
    // A thin light rim keeps the square apart from a dark task bar.
    Canvas edge(64, 64);
    edge.fill(round_rect(1, 1, 63, 63, 12), hex(0x6a9ad0, 0.45f));
    edge.fill(round_rect(2, 2, 62, 62, 11), hex(0x000000));
    c.draw(edge, Blend::Add);
    Rng rng(5);
    for (int i = 0; i < 14; ++i) c.fill(circle(rng.range(6, 58), rng.range(6, 58), rng.range(0.4f, 1.0f)), hex(0xffffff, rng.range(0.4f, 0.9f)));
    Canvas ship = player_ship(0);
    // The ship, enlarged and turned a little upwards; read from its fine
    // working buffer, blended between neighbours, so its edges stay smooth.
    Canvas big(64, 64);
    auto sub = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= ship.W() || y >= ship.H()) return Col{};
        return ship.at(x, y);
    };
    big.shade([&](float x, float y) {
        float co = std::cos(0.3f), si = std::sin(0.3f);
        float u = ((x - 32) * co - (y - 32) * si) / 0.95f + 30.5f, v = ((x - 32) * si + (y - 32) * co) / 0.95f + 8;
        float fx = u * ship.ss - 0.5f, fy = v * ship.ss - 0.5f;
        int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        float tx = fx - ix, ty = fy - iy;
        Col a = sub(ix, iy), b = sub(ix + 1, iy), cc = sub(ix, iy + 1), d = sub(ix + 1, iy + 1);
        auto lerp = [](Col p, Col q, float t) { return Col{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t}; };
        Col pm = lerp(lerp(a, b, tx), lerp(cc, d, tx), ty);  // premultiplied
        if (pm.a <= 0) return Col{};
        return Col{pm.r / pm.a, pm.g / pm.a, pm.b / pm.a, pm.a};
    });
    c.draw(glow(big, 3, hex(0x3cc8ff), 0.8f));
    return c;
}

void make_pickups() {
    const char* names[5] = {"Health1", "Health5", "Speed", "SLaser", "Life"};
    for (int k = 0; k < 5; ++k)
        for (int f = 0; f < 4; ++f) add(std::string("Images/") + names[k] + char('a' + f) + ".png", pickup(k, f));
}

void make_tiles() {
    const Ground rock{hex(0x2a211c), hex(0x6a5444), hex(0xb09070), hex(0xd8b890), hex(0xff7a30), 61, Style::Rock};
    const Ground ice{hex(0x14304c), hex(0x4a88b8), hex(0xcfeeff), hex(0xffffff), hex(0x70f0ff), 83, Style::Ice};
    const Ground lava{hex(0x141012), hex(0x3a302e), hex(0x6e605a), hex(0xffa030), hex(0xfff0a0), 47, Style::Lava};
    const Ground hull{hex(0x1a2026), hex(0x56626e), hex(0xa4b2c0), hex(0x7cf0c8), hex(0x40ffb0), 29, Style::Hull};
    const std::pair<const char*, const Ground*> sets[] = {{"Rock", &rock}, {"Ice", &ice}, {"Lava", &lava}, {"Hull", &hull}};
    for (const auto& [name, ground] : sets)
        for (int k = 1; k <= 12; ++k) {
            char n[8];
            std::snprintf(n, sizeof n, "%02d", k);
            add(std::string("Textures/") + name + n + ".png", tile(k, *ground));
        }
}

void make_misc() { add("Brindlewake2.png", icon()); }

}  // namespace art
