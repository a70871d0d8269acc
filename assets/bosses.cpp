// The four bosses and their parts. Parts are drawn over the boss's whole
// square, so each part's shape sits where it rides on the body: Boss2's
// turrets above and below its hull (the hull is drawn over their bases),
// Boss3's shells above and below its hull with the front module over its
// middle, Boss4's two shell halves closing over its core.
#include "assets.h"

#include <algorithm>

namespace art {

static Paint armour(float y0, float y1, Col ac) {
    return metal(y0, y1, mix(pal::gun_hi, ac, 0.25f), mix(pal::gun, ac, 0.12f), pal::gun_lo);
}
static Paint plate(float y0, float y1, Col ac) {
    return metal(y0, y1, mix(ac, pal::white, 0.3f), ac, scale(ac, 0.3f));
}

static void rivets(Canvas& c, std::vector<Pt> pts, float r = 1.3f) {
    for (Pt p : pts) {
        c.fill(circle(p.x, p.y, r), hex(0x0c0e14, 0.8f));
        c.fill(circle(p.x - r * 0.3f, p.y - r * 0.3f, r * 0.5f), hex(0xb0b8c8, 0.7f));
    }
}
static void seam(Canvas& c, Pt a, Pt b, float w = 0.8f) { c.fill(capsule(a, b, w / 2), hex(0x07080c, 0.7f)); }

// A glowing lens (eye, core, emitter).
static void lens(Canvas& c, float x, float y, float r, Col col, float glow_r = 0) {
    Canvas e(c.w, c.h, c.ss);
    e.fill(circle(x, y, r * 1.25f), hex(0x101218));
    e.fill(circle(x, y, r), radial({x - r * 0.35f, y - r * 0.35f}, r * 1.4f, {{0, hex(0xffffff)}, {0.3f, mix(col, pal::white, 0.4f)}, {0.7f, col}, {1, scale(col, 0.4f)}}));
    c.draw(e);
    if (glow_r > 0) {
        Canvas g(c.w, c.h, c.ss);
        g.fill(circle(x, y, r * 0.8f), col);
        c.draw(glow(g, glow_r, col, 0.9f), Blend::Add);
    }
}

static void barrel(Canvas& c, float x0, float x1, float y, float r, Col tip) {
    c.fill(round_rect(x0, y - r, x1, y + r, r * 0.6f), metal(y - r, y + r, pal::steel, pal::gun, pal::gun_lo));
    c.fill(rect(x0 + 3, y - r * 0.55f, x1 - 3, y - r * 0.25f), hex(0xffffff, 0.25f));
    c.fill(rect(x0, y - r * 1.15f, x0 + 3, y + r * 1.15f), hex(0x20242e));
    c.fill(circle(x0 + 1, y, r * 0.45f), tip);
}

// ---------------------------------------------------------------- Boss1
static Canvas boss1() {
    Col ac = hex(0xe0403a);
    Canvas c(201, 201);
    // Swept wings, then the hull over them.
    Contour wing = {{60, 70}, {120, 24}, {178, 8}, {196, 14}, {170, 40}, {186, 70}};
    Shape wings = join(Shape{wing}, mirror_y(Shape{wing}, 100.5f));
    c.fill(wings, plate(8, 193, ac));
    for (float s : {1.f, -1.f}) {
        float cy = 100.5f;
        seam(c, {90, cy - s * 52}, {180, cy - s * 84});
        seam(c, {120, cy - s * 62}, {182, cy - s * 70});
        c.fill(poly({{122, cy - s * 70}, {176, cy - s * 88}, {190, cy - s * 86}, {176, cy - s * 76}}), hex(0xffffff, 0.15f));
    }
    Contour hull = {{6, 100.5f}, {30, 80}, {70, 62}, {130, 56}, {180, 64}, {198, 82},
                    {198, 119}, {180, 137}, {130, 145}, {70, 139}, {30, 121}};
    c.fill({hull}, armour(56, 145, ac));
    c.fill(poly({{30, 80}, {70, 62}, {130, 56}, {180, 64}, {176, 72}, {130, 66}, {72, 72}, {36, 88}}), hex(0xffffff, 0.12f));
    // Prow plates and seams.
    c.fill(poly({{6, 100.5f}, {30, 80}, {52, 88}, {40, 100.5f}, {52, 113}, {30, 121}}), plate(80, 121, ac));
    for (float x : {95.f, 130.f, 160.f}) seam(c, {x, 62}, {x, 139});
    seam(c, {52, 100.5f}, {196, 100.5f});
    rivets(c, {{100, 70}, {100, 131}, {135, 66}, {135, 135}, {165, 70}, {165, 131}});
    // Engines at the back.
    for (float y : {80.f, 121.f}) {
        c.fill(round_rect(180, y - 10, 200, y + 10, 3), metal(y - 10, y + 10, pal::steel, pal::gun, pal::gun_lo));
        lens(c, 196, y, 5, hex(0xff8a30), 6);
    }
    // The great eye cannon in the middle, where its shots leave.
    c.fill(circle(100.5f, 100.5f, 25), metal(75, 126, pal::steel, pal::gun, pal::gun_lo));
    c.fill(ring(100.5f, 100.5f, 20, 23), with_alpha(ac, 0.9f));
    lens(c, 100.5f, 100.5f, 15, hex(0xff3020), 14);
    return outlined(c, 1.0f, pal::outline);
}

// ---------------------------------------------------------------- Boss2
static void boss2_turret(Canvas& c, float cy, bool upper) {
    Col ac = hex(0x2fd6a0);
    float s = upper ? 1 : -1;  // the dome rises away from the hull
    auto Y = [&](float d) { return cy - s * d; };
    // Mount (its foot is hidden under the hull), twin barrels, dome.
    c.fill(round_rect(62, std::min(Y(-6), Y(-26)), 146, std::max(Y(-6), Y(-26)), 5), metal(std::min(Y(-6), Y(-26)), std::max(Y(-6), Y(-26)), pal::gun_hi, pal::gun, pal::gun_lo));
    barrel(c, 12, 84, cy - 7, 5.2f, hex(0x9fffe0));
    barrel(c, 20, 84, cy + 7, 5.2f, hex(0x9fffe0));
    Shape dome = poly({{54, Y(-12)}, {60, Y(10)}, {80, Y(30)}, {118, Y(34)}, {146, Y(18)}, {154, Y(-12)}});
    c.fill(dome, plate(std::min(Y(34), Y(-12)), std::max(Y(34), Y(-12)), ac));
    c.fill(poly({{66, Y(10)}, {84, Y(26)}, {116, Y(29)}, {104, Y(22)}, {80, Y(16)}}), hex(0xffffff, 0.25f));
    seam(c, {58, Y(-2)}, {152, Y(-2)});
    for (float x : {84.f, 124.f}) seam(c, {x, Y(-10)}, {x + 4, Y(26)});
    rivets(c, {{70, Y(-7)}, {100, Y(-7)}, {130, Y(-7)}});
    // Sensor eye and a vent.
    lens(c, 104, Y(14), 6, hex(0x40ffd0), 6);
    for (int k = 0; k < 3; ++k) c.fill(rect(132 + k * 5, std::min(Y(6), Y(14)), 135 + k * 5, std::max(Y(6), Y(14))), hex(0x0a1a14, 0.8f));
}

static Canvas boss2(int which) {
    Col ac = hex(0x2fd6a0);
    Canvas c(201, 201);
    if (which == 1) {
        boss2_turret(c, 50.5f, true);
        return outlined(c, 1.0f, pal::outline);
    }
    if (which == 2) {
        boss2_turret(c, 150.5f, false);
        return outlined(c, 1.0f, pal::outline);
    }
    // The hull: a heavy band from y 56 to 145 (its open-phase box is the
    // middle half), the beam emitter at the left edge.
    Contour hull = {{4, 88},  {22, 64},  {60, 56},  {150, 56}, {184, 64}, {198, 84},
                    {198, 117}, {184, 137}, {150, 145}, {60, 145}, {22, 137}, {4, 113}};
    c.fill({hull}, armour(56, 145, ac));
    c.fill(poly({{22, 64}, {60, 56}, {150, 56}, {184, 64}, {180, 70}, {150, 64}, {60, 64}, {26, 72}}), hex(0xffffff, 0.12f));
    // Side armour bands.
    for (float s : {1.f, -1.f}) {
        float y = 100.5f - s * 33;
        c.fill(poly({{40, y - 7}, {170, y - 7}, {178, y}, {170, y + 7}, {40, y + 7}, {34, y}}), plate(y - 7, y + 7, scale(ac, 0.8f)));
        rivets(c, {{60, y}, {90, y}, {120, y}, {150, y}});
    }
    for (float x : {70.f, 110.f, 150.f}) seam(c, {x, 60}, {x, 141});
    // Engines.
    for (float y : {84.f, 117.f}) {
        c.fill(round_rect(182, y - 9, 201, y + 9, 3), metal(y - 9, y + 9, pal::steel, pal::gun, pal::gun_lo));
        lens(c, 197, y, 4.5f, hex(0x60ffb0), 6);
    }
    // Reactor core and the beam emitter.
    c.fill(circle(118, 100.5f, 17), metal(83, 118, pal::steel, pal::gun, pal::gun_lo));
    lens(c, 118, 100.5f, 11, hex(0x40ffd0), 10);
    c.fill(poly({{2, 100.5f}, {16, 84}, {46, 84}, {52, 100.5f}, {46, 117}, {16, 117}}), metal(84, 117, pal::steel, pal::gun, pal::gun_lo));
    lens(c, 20, 100.5f, 11, hex(0xb070ff), 14);
    return outlined(c, 1.0f, pal::outline);
}

// ---------------------------------------------------------------- Boss3
static Canvas boss3(int which) {
    Col ac = hex(0xa050ff);
    Canvas c(251, 251);
    const float cy = 125.5f;
    if (which == 2 || which == 3) {  // top and bottom shells
        float s = which == 2 ? 1 : -1;
        auto Y = [&](float d) { return cy - s * d; };  // d: distance away from the middle
        Contour shell = {{28, Y(30)}, {48, Y(78)}, {96, Y(112)}, {170, Y(120)}, {232, Y(100)},
                         {248, Y(70)}, {240, Y(34)}, {200, Y(30)}};
        // Spines along the outer edge, behind the shell.
        for (int i = 0; i < 5; ++i) {
            float x = 70 + i * 34;
            float d = 104 + 14 * std::sin(PI * (x - 28) / 220);
            c.fill(poly({{x - 9, Y(d - 14)}, {x + 4, Y(d + 12)}, {x + 9, Y(d - 14)}}), metal(0, 251, mix(ac, pal::white, 0.4f), scale(ac, 0.6f), scale(ac, 0.2f)));
        }
        c.fill({shell}, plate(std::min(Y(120), Y(30)), std::max(Y(120), Y(30)), ac));
        // Overlapping scale plates.
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 5 - row; ++i) {
                float x = 64 + row * 20 + i * 36, d = 48 + row * 26;
                Shape sc = poly({{x, Y(d)}, {x + 18, Y(d + 20)}, {x + 36, Y(d)}, {x + 18, Y(d - 6)}});
                c.fill(sc, metal(std::min(Y(d + 20), Y(d - 6)), std::max(Y(d + 20), Y(d - 6)), mix(ac, pal::white, 0.2f), scale(ac, 0.75f), scale(ac, 0.35f)));
            }
        c.fill(poly({{52, Y(76)}, {98, Y(106)}, {168, Y(114)}, {226, Y(96)}, {220, Y(88)}, {166, Y(104)}, {100, Y(96)}, {58, Y(68)}}),
               hex(0xffffff, 0.18f));
        // Armour ribs.
        for (float x : {80.f, 120.f, 160.f, 200.f}) seam(c, {x, Y(40)}, {x + 6, Y(108)});
        rivets(c, {{70, Y(60)}, {110, Y(78)}, {150, Y(84)}, {190, Y(80)}, {228, Y(64)}});
        // The shell's gun, where its shots leave.
        barrel(c, 70, 130, Y(62), 6, hex(0xff90ff));
        c.fill(circle(132, Y(62), 13), metal(Y(62) - 13, Y(62) + 13, pal::steel, pal::gun, pal::gun_lo));
        lens(c, 132, Y(62), 6, hex(0xff50e0), 6);
        return outlined(c, 1.2f, pal::outline);
    }
    if (which == 4) {  // front module: a ram with a laser, box (-60..30, -30..30)
        Contour ram = {{58, cy}, {84, cy - 22}, {120, cy - 31}, {158, cy - 26}, {162, cy}, {158, cy + 26}, {120, cy + 31}, {84, cy + 22}};
        c.fill({ram}, plate(cy - 31, cy + 31, mix(ac, hex(0xff60a0), 0.4f)));
        c.fill(poly({{64, cy - 4}, {86, cy - 18}, {120, cy - 26}, {150, cy - 22}, {120, cy - 18}, {88, cy - 10}}), hex(0xffffff, 0.25f));
        for (float x : {100.f, 130.f}) seam(c, {x, cy - 28}, {x, cy + 28});
        rivets(c, {{112, cy - 20}, {112, cy + 20}, {144, cy - 18}, {144, cy + 18}});
        c.fill(round_rect(50, cy - 5, 80, cy + 5, 3), metal(cy - 5, cy + 5, pal::steel, pal::gun, pal::gun_lo));
        lens(c, 92, cy, 8, hex(0xff4080), 8);
        return outlined(c, 1.0f, pal::outline);
    }
    // The body: a long hull through the middle, its reactor in the right half.
    Contour hull = {{20, cy}, {40, cy - 34}, {90, cy - 46}, {200, cy - 50}, {240, cy - 36}, {250, cy},
                    {240, cy + 36}, {200, cy + 50}, {90, cy + 46}, {40, cy + 34}};
    c.fill({hull}, armour(cy - 50, cy + 50, ac));
    c.fill(poly({{40, cy - 34}, {90, cy - 46}, {200, cy - 50}, {240, cy - 36}, {230, cy - 32}, {200, cy - 42}, {90, cy - 38}, {46, cy - 28}}),
           hex(0xffffff, 0.12f));
    for (float x : {70.f, 170.f, 230.f}) seam(c, {x, cy - 44}, {x, cy + 44});
    seam(c, {160, cy - 12}, {244, cy - 12});
    seam(c, {160, cy + 12}, {244, cy + 12});
    rivets(c, {{80, cy - 36}, {80, cy + 36}, {160, cy - 42}, {160, cy + 42}, {220, cy - 38}, {220, cy + 38}});
    // Socket of the front module, and the reactor.
    c.fill(ellipse(110, cy, 46, 30), hex(0x14101c));
    c.fill(ellipse(110, cy, 40, 24), radial({110, cy}, 40, {{0, hex(0x6a2aa0)}, {1, hex(0x1a0c28)}}));
    c.fill(circle(196, cy, 30), metal(cy - 30, cy + 30, pal::steel, pal::gun, pal::gun_lo));
    c.fill(ring(196, cy, 22, 27), with_alpha(ac, 0.9f));
    lens(c, 196, cy, 18, hex(0xd060ff), 18);
    return outlined(c, 1.2f, pal::outline);
}

// ---------------------------------------------------------------- Boss4
static Canvas boss4(int which) {
    Col ac = hex(0xffa830);
    Canvas c(251, 251);
    const float cy = 125.5f, cx = 125.5f;
    if (which == 0) {
        // The core machine the shells hide: a reactor sphere with two cannons
        // at the left, where its lasers leave (62 left of the centre, 30 off).
        for (float s : {1.f, -1.f}) {
            float y = cy - s * 30;
            barrel(c, 30, 110, y, 8, hex(0xff6040));
            c.fill(round_rect(60, y - 12, 110, y + 12, 5), armour(y - 12, y + 12, ac));
        }
        c.fill(circle(cx + 8, cy, 72), armour(cy - 72, cy + 72, ac));
        c.fill(ring(cx + 8, cy, 60, 66), plate(cy - 66, cy + 66, scale(ac, 0.8f)));
        for (int i = 0; i < 12; ++i) {
            float a = 2 * PI * i / 12;
            rivets(c, {{cx + 8 + 63 * std::cos(a), cy + 63 * std::sin(a)}}, 1.6f);
        }
        c.fill(circle(cx + 8, cy, 44), hex(0x14100a));
        lens(c, cx + 8, cy, 38, hex(0xffb030), 30);
        // Vents.
        for (float s : {1.f, -1.f})
            for (int k = 0; k < 4; ++k) c.fill(rect(186 + k * 9, cy - s * 10 - 4, 191 + k * 9, cy - s * 10 + 4), hex(0xff7020, 0.9f));
        return outlined(c, 1.2f, pal::outline);
    }
    // A shell half: which 1 is the lower one, 2 the upper one.
    float s = which == 2 ? 1 : -1;
    auto Y = [&](float d) { return cy - s * d; };
    std::vector<Pt> pts;
    for (int i = 0; i <= 40; ++i) {
        float a = PI * i / 40;  // from the left rim over the top to the right rim
        float r = 122 - 6 * std::sin(a * 6) * 0;
        pts.push_back({cx - r * std::cos(a), Y(r * std::sin(a) * 0.98f)});
    }
    pts.push_back({cx + 122, Y(0)});
    pts.push_back({cx - 122, Y(0)});
    c.fill(poly(pts), plate(std::min(Y(122), Y(0)), std::max(Y(122), Y(0)), mix(ac, hex(0xc06010), 0.3f)));
    // Inner rim and armour bands.
    c.fill(rect(cx - 120, std::min(Y(0), Y(9)), cx + 120, std::max(Y(0), Y(9))), metal(Y(9), Y(0), pal::steel, pal::gun, pal::gun_lo));
    for (int k = 1; k <= 3; ++k) {
        float r = 122 - k * 24;
        std::vector<Pt> arc;
        for (int i = 0; i <= 30; ++i) {
            float a = PI * i / 30;
            arc.push_back({cx - r * std::cos(a), Y(9 + (r - 9) * std::sin(a))});
        }
        c.fill(polyline(arc, 1.4f), hex(0x0a0806, 0.6f));
    }
    // Highlight on the dome.
    std::vector<Pt> hl;
    for (int i = 4; i <= 18; ++i) {
        float a = PI * i / 40;
        hl.push_back({cx - 110 * std::cos(a), Y(110 * std::sin(a))});
    }
    c.fill(polyline(hl, 5), hex(0xffffff, 0.25f));
    for (int i = 1; i < 8; ++i) rivets(c, {{cx - 120 + i * 30, Y(5)}}, 1.6f);
    // Its gun, where the half's shots leave (62 off the middle), and an eye.
    barrel(c, 40, 110, Y(62), 6, hex(0xffd070));
    c.fill(circle(112, Y(62), 14), metal(Y(62) - 14, Y(62) + 14, pal::steel, pal::gun, pal::gun_lo));
    lens(c, 112, Y(62), 7, hex(0xffe040), 7);
    lens(c, 176, Y(54), 9, hex(0xff5020), 9);
    return outlined(c, 1.2f, pal::outline);
}

void make_bosses() {
    add("Images/Boss1.png", boss1());
    add("Images/Boss2.png", boss2(0));
    add("Images/Boss2a.png", boss2(1));
    add("Images/Boss2b.png", boss2(2));
    add("Images/Boss3m.png", boss3(1));
    add("Images/Boss3t.png", boss3(2));
    add("Images/Boss3b.png", boss3(3));
    add("Images/Boss3f.png", boss3(4));
    add("Images/Boss4.png", boss4(0));
    add("Images/Boss4a.png", boss4(1));  // the lower half
    add("Images/Boss4b.png", boss4(2));  // the upper half
}

}  // namespace art
