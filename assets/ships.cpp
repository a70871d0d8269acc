// The player's ship and pods, the eight enemy ships, the asteroid, the
// teleport frames and the metal shards.
#include "assets.h"

namespace art {

// Shades from row y0 down to row y1, with mid reached 45% of the way. The rows belong to the
// canvas, not to the shape: pieces filled with the same Paint are lit as one body, while a small
// part needs its own y0 and y1 to show the whole range. With metal(4, 37, ...) mid falls on row 4
// + 33 * 0.45 = 18.85.
Paint metal(float y0, float y1, Col hi, Col mid, Col lo) {
    return linear({0, y0}, {0, y1}, {{0, hi}, {0.45f, mid}, {1, lo}});
}

// ---------------------------------------------------------------- player
// 61 x 16, nose right. Engine on rows 8..14 at the left edge (the flames sit
// there); the cannon under the hull on row 14, where the shots leave.
static void draw_player(Canvas& c) {
    using namespace pal;
    // Tints the fin band and the hull stripe; the canopy and muzzle have their own blues.
    Col accent = cyan;
    // Tail fin (behind the hull).
    c.fill(poly({{3, 0.3f}, {13, 0.3f}, {24, 6}, {8, 6}}), metal(0, 6, steel, steel_lo, hex(0x2c3446)));
    c.fill(poly({{4, 0.8f}, {11, 0.8f}, {13, 2.2f}, {5, 2.2f}}), accent);
    // Lower wing.
    c.fill(poly({{12, 11}, {34, 11}, {24, 15.6f}, {7, 15.6f}}), metal(11, 15.6f, steel, steel_lo, hex(0x263044)));
    // Engine block.
    c.fill(round_rect(1, 7.2f, 15, 15.2f, 1.5f), metal(7, 15, gun_hi, gun, gun_lo));
    // Nozzle: it has to follow the engine block, which would cover it. The orange core stays 0.9
    // inside it at top and bottom, so a dark rim remains.
    c.fill(rect(0.5f, 8.4f, 2.6f, 14), hex(0x1a2233));
    c.fill(rect(0.8f, 9.3f, 2.2f, 13.1f), hex(0xffb347, 0.85f));
    // Hull.
    Contour hull = {{5, 4.5f},  {14, 3.5f}, {28, 3},    {36, 1.6f}, {46, 1.8f}, {54, 5},
                    {60.6f, 8.6f}, {54, 11.2f}, {40, 12.6f}, {20, 13}, {6, 12.6f}};
    // Overlaps the fin, wing and engine block filled before it and hides their inner edges; moved
    // earlier, it would leave those parts lying on top of the hull.
    c.fill({hull}, metal(1.6f, 13, steel_hi, steel, steel_lo));
    // Keel shadow and stripe.
    c.fill(poly({{8, 10.6f}, {54, 10.2f}, {60.6f, 8.6f}, {54, 11.2f}, {40, 12.6f}, {20, 13}, {6, 12.6f}}),
           hex(0x2a3448, 0.8f));
    c.fill(poly({{10, 7.6f}, {50, 7.2f}, {57, 8.2f}, {50, 8.6f}, {10, 8.8f}}), with_alpha(accent, 0.9f));
    // Canopy.
    c.fill(ellipse(41, 4.6f, 7.5f, 2.4f),
           linear({0, 2.2f}, {0, 7}, {{0, hex(0xdff8ff)}, {0.35f, hex(0x58c8ff)}, {1, hex(0x123a66)}}));
    c.fill(ellipse(39, 3.6f, 3.2f, 0.7f), hex(0xffffff, 0.8f));
    // Cannon under the hull, its muzzle on row 14.
    c.fill(round_rect(26, 12.6f, 50, 15.2f, 1.2f), metal(12.6f, 15.2f, steel, gun, gun_lo));
    c.fill(rect(47, 13.3f, 51.5f, 14.6f), hex(0x9fe8ff));
    // Panel lines.
    for (float x : {18.f, 30.f})
        c.fill(rect(x, 4, x + 0.5f, 11), hex(0x3a4660, 0.6f));
}

// Draws every pose from the same shapes, so a change in draw_player reaches all three sprites.
Canvas player_ship(int pose) {
    Canvas c(61, 16);
    // Poses 1 and 2 tilt the ship by 0.06 rows per column, nose up and nose down. The 0.82 squeeze
    // makes room for the 0.06 * 61 = 3.66 rows of slope, and the offset keeps the middle in place:
    // (30.5, 8) lands on row -1.83 + 6.56 + 3.24 = 7.97 in pose 1 and 8.03 in pose 2. Slope,
    // squeeze and offset have to change together. Any other pose is drawn level.
    if (pose == 1) c.set_transform(1, 0, -0.06f, 0.82f, 0, 3.24f);
    if (pose == 2) c.set_transform(1, 0, 0.06f, 0.82f, 0, -0.36f);
    draw_player(c);
    // Drops the tilt once the shapes are in, so the outline step gets a canvas with no transform
    // left on it.
    c.identity();
    return outlined(c, 0.5f, pal::outline);
}

// 34 x 8 drone pods; the three frames move a light along the hull.
static Canvas pod(int frame) {
    using namespace pal;
    Canvas c(34, 8);
    c.fill(round_rect(0.5f, 1.5f, 8, 7.6f, 1.2f), metal(1.5f, 7.6f, gun_hi, gun, gun_lo));
    Contour body = {{3, 1}, {20, 0.5f}, {28, 1.5f}, {33.6f, 4}, {28, 6.2f}, {20, 6.6f}, {3, 6.6f}};
    c.fill({body}, metal(0.5f, 6.6f, steel_hi, steel, steel_lo));
    c.fill(round_rect(12, 5.8f, 30, 7.8f, 0.9f), metal(5.8f, 7.8f, steel, gun, gun_lo));
    c.fill(ellipse(24, 2.9f, 4, 1.3f), linear({0, 1.6f}, {0, 4.2f}, {{0, hex(0xdff8ff)}, {1, hex(0x1a5c99)}}));
    // The light sits at x = 6, 11 and 16 for frames 0, 1 and 2.
    float lx = 6 + frame * 5.0f;
    // A layer of its own keeps the glow to the light; glowing c itself would make the whole pod
    // shine. It is added to the pod before the outline is made.
    Canvas light(34, 8);
    light.fill(circle(lx, 4.4f, 1.1f), hex(0xaef0ff));
    c.draw(glow(light, 1.5f, cyan, 1.4f), Blend::Add);
    return outlined(c, 0.5f, outline);
}

// ---------------------------------------------------------------- enemies
// 41 x 41, facing left; a dark hull and one accent colour per kind.
static Col accent_of(int kind) {
    // Kinds run from 1 to 8; slot 0 only pads the table so that kind can index it directly. A
    // ninth kind needs an entry here as well as a case in enemy_body.
    static const uint32_t a[9] = {0, 0x6ee05a, 0xffd23f, 0xff4a3a, 0xff9a2e, 0xb06bff, 0x3ff0e0, 0xff4fa8, 0xffc13b};
    return hex(a[kind]);
}

// Returns a full 41 x 41 layer, not a small stamp, so callers draw it without an offset and give x
// and y in ship coordinates. The bright centre lies 0.3 r up and to the left, which matches light
// from above.
static Canvas eye(float x, float y, float r, Col col) {
    Canvas e(41, 41);
    e.fill(circle(x, y, r), radial({x - r * 0.3f, y - r * 0.3f}, r * 1.3f, {{0, hex(0xffffff)}, {0.35f, col}, {1, scale(col, 0.5f)}}));
    return glow(e, r * 1.4f, col, 1.2f);
}

// Draws a ship without its outline, because teleport also starts from this artwork. Within a case
// the order of fills is the depth order, back to front. Most shapes are symmetric about row 20.5,
// the middle of the canvas, and x = 0 is the nose side.
static void enemy_body(Canvas& c, int kind) {
    using namespace pal;
    Col ac = accent_of(kind);
    // Both paints span rows 4 to 37 whatever shape they fill, so upper parts come out light and
    // lower parts dark without separate colours.
    Paint hull = metal(4, 37, gun_hi, gun, gun_lo);
    Paint armour = metal(4, 37, mix(ac, white, 0.25f), ac, scale(ac, 0.35f));
    switch (kind) {
    case 1: {  // Scarab: a beetle seen from above, head and mandibles left
        // s flips the legs about the middle row: the first leg ends at row 20.5 - 18 = 2.5 for s =
        // 1 and at 38.5 for s = -1. The three pairs start at x = 17, 24 and 31, inside the body
        // ellipse filled later, which hides their roots.
        for (float s : {1.f, -1.f})
            for (int i = 0; i < 3; ++i) {
                float x = 17 + i * 7;
                c.fill(polyline({{x, 20.5f - s * 6}, {x + 2, 20.5f - s * 15}, {x + 6, 20.5f - s * 18}}, 1.6f), metal(2, 39, pal::steel, pal::gun, pal::gun_lo));
            }
        Contour jaw = {{12, 17}, {6, 12}, {1.5f, 13.5f}, {5, 15}, {8, 19}};
        // Joining the jaw with its mirror image lets a single gradient run across both halves, so
        // the lower mandible is darker.
        c.fill(join(Shape{jaw}, mirror_y(Shape{jaw}, 20.5f)), metal(11, 30, pal::steel_hi, pal::steel, pal::gun_lo));
        c.fill(ellipse(12, 20.5f, 7, 6.5f), hull);
        c.fill(ellipse(26, 20.5f, 13, 12), hull);
        // Wing covers, split along the middle.
        c.fill(poly({{15, 19.8f}, {17, 12}, {24, 9}, {33, 10}, {38.5f, 15}, {39, 19.8f}}), armour);
        // The lower cover uses darker steps of the accent to look turned from the light. Between
        // the covers, rows 19.8 to 21.2 stay open and show the hull as a seam.
        c.fill(poly({{15, 21.2f}, {17, 29}, {24, 32}, {33, 31}, {38.5f, 26}, {39, 21.2f}}), metal(20, 34, ac, scale(ac, 0.6f), scale(ac, 0.25f)));
        c.fill(poly({{18, 13.5f}, {24, 10.5f}, {31, 11}, {24, 13.5f}}), hex(0xffffff, 0.35f));
        for (float y : {14.5f, 26.5f}) c.fill(circle(30, y, 1.6f), hex(0x10200c, 0.7f));
        c.draw(eye(9, 18, 1.9f, hex(0xff3b30)));
        c.draw(eye(9, 23, 1.9f, hex(0xff3b30)));
        break;
    }
    case 2: {  // Lance: long needle with a long cannon
        c.fill(poly({{24, 12}, {35, 4}, {39, 4}, {33, 16}}), armour);
        // Mirroring about 20.5 sends row y to 41 - y, so the tip at row 4 goes to row 37. The
        // paint is not mirrored, which leaves the lower fin in shade.
        c.fill(mirror_y(poly({{24, 12}, {35, 4}, {39, 4}, {33, 16}}), 20.5f), armour);
        c.fill(poly({{1, 20.5f}, {14, 16}, {36, 15}, {40, 18}, {40, 23}, {36, 26}, {14, 25}}), hull);
        c.fill(poly({{6, 19}, {30, 16.5f}, {34, 19}, {8, 20.5f}}), with_alpha(ac, 0.9f));
        c.fill(rect(0.5f, 19.6f, 9, 21.4f), hex(0xc8ccd6));
        c.fill(ellipse(26, 20.5f, 5, 2.6f), linear({0, 18}, {0, 23}, {{0, hex(0xfff2b0)}, {1, hex(0x6b4a00)}}));
        c.draw(eye(38, 20.5f, 1.8f, hex(0xffa040)));
        break;
    }
    case 3: {  // Dart: a sharp red arrowhead with a hot engine
        c.fill(poly({{1.5f, 20.5f}, {38, 4}, {31, 20.5f}, {38, 37}}), armour);
        c.fill(poly({{6, 20.5f}, {30, 11}, {26, 20.5f}, {30, 30}}), hull);
        // A faint white over the upper half alone, ending on row 20.5, gives the flat arrowhead a
        // ridge.
        c.fill(poly({{1.5f, 20.5f}, {38, 4}, {31, 20.5f}}), hex(0xffffff, 0.12f));
        c.draw(eye(33.5f, 20.5f, 3.2f, hex(0xffe060)));
        c.fill(ellipse(16, 20.5f, 4, 1.8f), linear({0, 19}, {0, 22}, {{0, hex(0xffd0c0)}, {1, hex(0x701010)}}));
        break;
    }
    case 4: {  // Twin: a hub with two gun pods above and below
        // The strut goes in first; the pods and the hub then cover its ends and middle.
        Shape strut = poly({{20, 9}, {27, 9}, {30, 32}, {23, 32}});
        c.fill(strut, metal(5, 36, steel, gun, gun_lo));
        // The pod centres lie 13 rows above and below the hub centre at 20.5; barrel and highlight
        // are placed relative to y and move along with them.
        for (float y : {7.5f, 33.5f}) {
            c.fill(round_rect(6, y - 4.5f, 33, y + 4.5f, 4), armour);
            c.fill(rect(1, y - 1.2f, 8, y + 1.2f), hex(0xb8bcc8));
            c.fill(ellipse(24, y - 1.2f, 6, 1.4f), hex(0xffffff, 0.35f));
        }
        c.fill(circle(25, 20.5f, 9), hull);
        c.fill(ring(25, 20.5f, 6.5f, 8), with_alpha(ac, 0.8f));
        c.draw(eye(24, 20.5f, 4, hex(0xff3b30)));
        break;
    }
    case 5: {  // Manta: wide wings swept back to the right
        Contour wing = {{6, 20.5f}, {22, 10}, {37, 1.5f}, {33, 11}, {39, 17}, {30, 20.5f}};
        // Both wings form one shape under one gradient. The highlight further down is laid on the
        // upper wing only.
        Shape wings = join(Shape{wing}, mirror_y(Shape{wing}, 20.5f));
        c.fill(wings, armour);
        c.fill(poly({{3, 20.5f}, {14, 14}, {32, 16}, {36, 20.5f}, {32, 25}, {14, 27}}), hull);
        c.fill(poly({{22, 10}, {37, 1.5f}, {33, 11}}), hex(0xffffff, 0.18f));
        c.fill(ellipse(18, 20.5f, 6, 3), linear({0, 17.5f}, {0, 23.5f}, {{0, hex(0xf0d8ff)}, {1, hex(0x3a1066)}}));
        c.draw(eye(8, 20.5f, 2.4f, hex(0xff60ff)));
        break;
    }
    case 6: {  // Orb: a sphere inside a tilted ring
        Shape back = ring(20.5f, 20.5f, 15, 18.5f);
        // Squashes the ring to 35% of its height; the offset 20.5 * 0.65 keeps its centre on row
        // 20.5, as 0.35 * 20.5 + 13.325 = 20.5. The squash must come before the rotation, or the
        // ellipse would be flattened along the canvas axes instead of its own.
        back = transform(back, 1, 0, 0, 0.35f, 0, 20.5f * 0.65f);
        back = rotate(back, 20.5f, 20.5f, -0.35f);
        // The whole ring goes under the sphere here, and its near half is drawn again on top
        // afterwards, so that it seems to pass round the sphere.
        c.fill(back, metal(10, 30, mix(ac, white, 0.4f), ac, scale(ac, 0.3f)));
        c.fill(circle(20.5f, 20.5f, 12.5f),
               radial({16, 15}, 20, {{0, hex(0x8a94aa)}, {0.45f, gun}, {1, gun_lo}}));
        c.fill(ring(20.5f, 20.5f, 11.5f, 12.5f), with_alpha(ac, 0.5f));
        // Front half of the ring over the sphere.
        Canvas front(41, 41);
        front.fill(back, metal(10, 30, mix(ac, white, 0.4f), ac, scale(ac, 0.3f)));
        // Keeps the pixels below the ring's long axis. The slope 0.36 is close to tan(0.35) =
        // 0.365 and so follows the rotation above: a new tilt needs a new slope, or the ring would
        // be cut off its axis and cross the sphere at the wrong place.
        mask(front, [](float x, float y) { return (y - 20.5f) + (x - 20.5f) * 0.36f > 0 ? 1.0f : 0.0f; });
        c.draw(front);
        c.draw(eye(14, 18, 3.6f, hex(0xff40c0)));
        break;
    }
    case 7: {  // Trident: three prongs, lasers in the outer two
        // Outer prongs at equal distances of 14 rows from the middle, each with its eye near the
        // tip. The plate filled below covers their rear ends.
        for (float y : {6.5f, 34.5f}) {
            c.fill(poly({{2, y}, {10, y - 3}, {34, y - 3}, {34, y + 3}, {10, y + 3}}), armour);
            c.draw(eye(4, y, 1.8f, hex(0xff3080)));
        }
        c.fill(poly({{9, 17}, {30, 17}, {30, 24}, {9, 24}, {5, 20.5f}}), hull);
        c.fill(poly({{22, 6}, {38, 9}, {39, 32}, {22, 35}, {28, 20.5f}}), metal(5, 36, steel, gun, gun_lo));
        c.fill(circle(31, 20.5f, 6), hull);
        c.draw(eye(31, 20.5f, 3.2f, ac));
        break;
    }
    case 8: {  // Hammer: heavy armour with a hammerhead front
        c.fill(poly({{14, 12}, {36, 8}, {40, 14}, {40, 27}, {36, 33}, {14, 29}}), hull);
        // Filled after the hull so that the hammerhead lies in front of it; barrels and eyes then
        // go on top of its left edge.
        c.fill(round_rect(3, 2, 14, 39, 3), armour);
        c.fill(rect(5, 5, 7, 36), hex(0xffffff, 0.25f));
        for (float y : {5.5f, 35.5f}) {
            c.fill(rect(0.5f, y - 1.4f, 4, y + 1.4f), hex(0x3a3f4c));
            c.draw(eye(1.8f, y, 1.6f, hex(0xff3060)));
        }
        c.fill(poly({{18, 14}, {34, 11}, {34, 30}, {18, 27}}), with_alpha(ac, 0.55f));
        c.fill(circle(25, 20.5f, 4.5f), hull);
        c.draw(eye(25, 20.5f, 3, hex(0xff3b30)));
        break;
    }
    }
}

// The outline is made last, from the finished ship, so it follows the joined silhouette and not
// the separate parts.
Canvas enemy_ship(int kind) {
    Canvas c(41, 41);
    enemy_body(c, kind);
    return outlined(c, 0.7f, pal::outline);
}

// ---------------------------------------------------------------- asteroid
static Canvas asteroid(float angle, int size, int seed) {
    Canvas c(size, size);
    // cx serves for both axes, since the canvas is square. At size 41, r is 17.22 and the farthest
    // point lies at 1.05 r = 18.08, which leaves about 2.4 for the outline.
    float cx = size / 2.0f, r = size * 0.42f;
    Rng rng(seed);
    std::vector<Pt> pts;
    for (int i = 0; i < 11; ++i) {
        float a = 2 * PI * i / 11 + angle, rr = r * rng.range(0.78f, 1.05f);
        pts.push_back({cx + rr * std::cos(a), cx + rr * std::sin(a)});
    }
    Shape s{smooth(pts, 6)};
    // A rotation by -angle, used to take each pixel back to the unrotated rock, so that noise and
    // craters turn with the outline instead of sliding under it.
    float co = std::cos(-angle), si = std::sin(-angle);
    struct Crater {
        float x, y, r;
    };
    std::vector<Crater> craters;
    // Positions and radii are fractions of r, in the rock's own frame. Braces evaluate from left
    // to right, so x, y and radius come off the Rng in a fixed order.
    for (int i = 0; i < 5; ++i) craters.push_back({rng.range(-0.5f, 0.5f) * r, rng.range(-0.5f, 0.5f) * r, rng.range(0.12f, 0.25f) * r});
    c.fill(s, [=](float x, float y) {
        float dx = x - cx, dy = y - cx;
        float ux = co * dx - si * dy, uy = si * dx + co * dy;  // rock's own frame
        float n = fbm(ux * 0.25f + 10, uy * 0.25f + 10, seed, 4);
        // Light uses the unrotated dx and dy, so it stays at the upper left while the rock turns.
        // It is 0.75 at the centre, clamps to 1 towards the upper left and falls to about 0.21 at
        // the lower right rim.
        float light = clamp01(0.75f - (dx + dy) / (2.6f * r));
        float shade = 0.35f + 0.65f * light;
        for (const auto& k : craters) {
            float d = std::sqrt((ux - k.x) * (ux - k.x) + (uy - k.y) * (uy - k.y)) / k.r;
            // Inside a crater the factor rises from 0.65 at its centre to 1 at its edge; a band
            // out to 1.25 radii is lifted by 12% as a raised rim. Overlapping craters multiply.
            if (d < 1) shade *= 0.65f + 0.35f * d;
            else if (d < 1.25f) shade *= 1.12f;
        }
        Col base = mix(hex(0x5a4a3c), hex(0x9a8670), n);
        return scale(base, shade * 1.2f);
    });
    return outlined(c, 0.6f, pal::outline);
}

// ---------------------------------------------------------------- teleport
// The orb ship dissolving: noise eats it from the edges, a cyan shimmer
// replaces the hull, rows slide apart, only sparks are left at the end.
static Canvas teleport(int k) {
    float t = k / 10.0f;
    Canvas base(41, 41);
    // Rows slide sideways more and more.
    enemy_body(base, 6);
    base = outlined(base, 0.7f, pal::outline);
    Canvas c(41, 41);
    for (int y = 0; y < c.H(); ++y) {
        // at(), W() and H() count fine pixels, with ss of them to one sprite unit. Dividing by ss
        // gives sprite units, so the bands stay 3 units high at any ss.
        float yy = (y + 0.5f) / c.ss;
        int band = int(yy / 3);
        // The shift grows with t squared and changes sign and size per band and per frame. For a
        // hash2 between 0 and 1 it is at most 1.25 units at k = 5 and 5 units at k = 10.
        float shift = (hash2(band, k, 7) - 0.5f) * 10 * t * t * c.ss;
        for (int x = 0; x < c.W(); ++x) {
            int sx = int(x - shift);
            // Pixels that would come from outside the sprite stay transparent.
            if (sx < 0 || sx >= c.W()) continue;
            c.at(x, y) = base.at(sx, y);
        }
    }
    Col cy = hex(0x7ffcff);
    for (int y = 0; y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x) {
            float fx = (x + 0.5f) / c.ss, fy = (y + 0.5f) / c.ss;
            // The noise depends on position and not on k, so the holes grow from frame to frame
            // instead of flickering.
            float n = fbm(fx * 0.3f, fy * 0.3f, 99, 3) * 0.7f + 0.3f * hash2(int(fx), int(fy), 5);
            Col& p = c.at(x, y);
            // keep is 1 above t + 0.02 and 0 below t - 0.08; edge marks a band just under that
            // threshold. At t = 0.5 a noise value of 0.6 stays whole, 0.45 gives keep 0.22 and
            // edge 0.78 and so burns white, and 0.2 is gone.
            float keep = smoothstep(t - 0.08f, t + 0.02f, n * 1.05f);
            float edge = (1 - keep) * smoothstep(t - 0.25f, t - 0.05f, n * 1.05f);
            float tint = clamp01(t * 1.2f);
            // Pixels are stored multiplied by their alpha. Mixing needs the plain colour, so this
            // divides the alpha out, and leaves empty pixels alone to avoid dividing by zero.
            Col pc = p.a > 0 ? Col{p.r / p.a, p.g / p.a, p.b / p.a, p.a} : Col{};
            pc = mix(pc, cy, tint * 0.6f);
            float a = p.a * keep + p.a * edge * 0.9f;
            Col out = mix(pc, hex(0xffffff), edge);
            // Multiplies the new alpha back in. out.a is ignored: a was worked out from the old
            // p.a, which is why this write through the reference comes last.
            p = {out.r * a, out.g * a, out.b * a, a};
        }
    // Sparks and a vertical shimmer.
    Canvas fx(41, 41);
    Rng rng(300 + k);
    int sparks = 4 + k;
    for (int i = 0; i < sparks; ++i) {
        // The spark radius limit grows from 9.2 at k = 1 to 20 at k = 10, almost to the canvas
        // edge.
        float ang = rng.range(0, 2 * PI), rad = rng.range(3, 8 + 12 * t);
        fx.fill(circle(20.5f + rad * std::cos(ang), 20.5f + rad * std::sin(ang), rng.range(0.4f, 0.9f)), hex(0xd8ffff));
    }
    // The beam peaks at k = 5 and is practically zero at k = 10. Across its width it fades
    // linearly to nothing at x = 17 and x = 24, the sides of the rectangle, so no hard edge shows.
    float beam = std::sin(t * PI);
    fx.fill(rect(17, 0, 24, 41), [=](float x, float) {
        float d = std::fabs(x - 20.5f) / 3.5f;
        return with_alpha(cy, beam * 0.45f * (1 - d));
    });
    c.draw(glow(fx, 1.5f, cy, 1.2f), Blend::Add);
    return c;
}

// ---------------------------------------------------------------- shards
static Canvas shard(int k) {
    Canvas c(21, 21);
    // Eight steps of 45 degrees make a full turn. Body, edge and hot spot all rotate about (10.5,
    // 10.5), the canvas centre, so the shard spins in place.
    float a = k * 2 * PI / 8;
    Shape s = poly({{3.5f, 9}, {10, 3.5f}, {17.5f, 8}, {13, 12}, {16, 17}, {8, 14}});
    s = rotate(s, 10.5f, 10.5f, a);
    // Brightness flashes twice per turn: 1, 0.6, 0.2, 0.6 for k = 0 to 3, then the same again.
    float lit = 0.6f + 0.4f * std::cos(a * 2);
    c.fill(s, metal(3, 18, scale(pal::steel_hi, lit), scale(pal::steel, lit), pal::steel_lo));
    Shape edge = rotate(poly({{3.5f, 9}, {10, 3.5f}, {11, 5}, {5, 10}}), 10.5f, 10.5f, a);
    c.fill(edge, hex(0xffffff, 0.5f * lit));
    Shape hot = rotate(circle(13, 12, 1.6f), 10.5f, 10.5f, a);
    Canvas h(21, 21);
    h.fill(hot, hex(0xffa040));
    c.draw(glow(h, 1.5f, hex(0xff6020), 1.0f), Blend::Add);
    return outlined(c, 0.5f, pal::outline);
}

void make_ships() {
    const char* player[3] = {"Ship1", "Ship1u", "Ship1d"};
    for (int i = 0; i < 3; ++i) add(std::string("Images/") + player[i] + ".png", player_ship(i));
    const char* pods[4] = {"Ship1da", "Ship1db", "Ship1dc", "Ship1dd"};
    // The fourth file repeats frame 1, so the set read in order goes 0, 1, 2, 1 and the light runs
    // back instead of jumping.
    for (int i = 0; i < 4; ++i) add(std::string("Images/") + pods[i] + ".png", pod(i < 3 ? i : 1));
    // File numbers are one ahead of the kind, because Ship1 is the player: kind 1 becomes
    // Ship2.png and kind 8 becomes Ship9.png.
    for (int k = 1; k <= 8; ++k) add("Images/Ship" + std::to_string(k + 1) + ".png", enemy_ship(k));
    const char* rocks[3] = {"Asteroid1a", "Asteroid1b", "Asteroid1c"};
    // The same seed at 0, 120 and 240 degrees gives three views of one rock; different seeds would
    // make it change shape as it turns.
    for (int i = 0; i < 3; ++i) add(std::string("Images/") + rocks[i] + ".png", asteroid(i * 2 * PI / 3, 41, 4242));
    // 'a' + k - 1 is an int, so the cast is needed to append a letter: k = 1 gives "a" and k = 10
    // gives "j".
    for (int k = 1; k <= 10; ++k) add(std::string("Images/Teleport1") + char('a' + k - 1) + ".png", teleport(k));
    for (int k = 0; k < 8; ++k) add(std::string("Images/Shrap") + char('a' + k) + ".png", shard(k));
}

}  // namespace art
