// Ground tiles: collision shapes, scrolling, destruction, drawing and turrets.
#include "sprites/sprites.h"

#include "player/player.h"
#include "shell/records.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Its left edge is left of the right screen edge.
bool Visible(const GroundSprite& g) { return g.Active == 1 && g.PosX < Game.ResX + g.Size; }

// The pixels of a triangle as three one-pixel lines and a fill from inside,
// as runs of a row, made once per shape: the layer draws the lines and the
// fill on a picture of its own where nothing clips, and the runs are read
// back. A shape whose fill would run out of the triangle is not kept.
struct TriangleShape {
    int key[8];  // corners and seed, relative to the top-left of their box
    bool leaks;
    struct Run {
        int y, x1, x2;
    };
    std::vector<Run> runs;
};
std::vector<TriangleShape> TriangleShapes;
int32_t ShapeCanvas = 0;
int ShapeCanvasW = 0, ShapeCanvasH = 0;

const TriangleShape& ShapeOf(const int (&key)[8], int w, int h, uint32_t c) {
    for (const TriangleShape& s : TriangleShapes)
        if (std::equal(key, key + 8, s.key)) return s;
    // One pixel of margin all round: a fill that reaches it has left the outline.
    const int cw = w + 3, ch = h + 3;
    if (cw > ShapeCanvasW || ch > ShapeCanvasH) {
        if (ShapeCanvas != 0) image_free(ShapeCanvas);
        ShapeCanvasW = std::max(cw, ShapeCanvasW);
        ShapeCanvasH = std::max(ch, ShapeCanvasH);
        ShapeCanvas = image_new(ShapeCanvasW, ShapeCanvasH, 32);
    }
    const int32_t dest = image_dest(), source = image_source();
    image_set_dest(ShapeCanvas);
    draw_line(0, 0, ShapeCanvasW - 1, ShapeCanvasH - 1, image_color_rgb(0, 0, 0), DRAW_FILLED);
    const int o = 1;
    draw_line(key[0] + o, key[1] + o, key[2] + o, key[3] + o, c);
    draw_line(key[2] + o, key[3] + o, key[4] + o, key[5] + o, c);
    draw_line(key[4] + o, key[5] + o, key[0] + o, key[1] + o, c);
    draw_fill(key[6] + o, key[7] + o, c, c);
    TriangleShape s{};
    std::copy(key, key + 8, s.key);
    image_set_source(ShapeCanvas);
    for (int y = 0; y < ch && !s.leaks; ++y)
        for (int x = 0; x < cw; ++x) {
            if (image_get_pixel(x, y) != c) continue;
            if (x == 0 || y == 0 || x == cw - 1 || y == ch - 1) {
                s.leaks = true;
                break;
            }
            if (!s.runs.empty() && s.runs.back().y == y - o && s.runs.back().x2 == x - o - 1)
                s.runs.back().x2 = x - o;
            else
                s.runs.push_back({y - o, x - o, x - o});
        }
    image_set_dest(dest);
    image_set_source(source);
    TriangleShapes.push_back(s);
    return TriangleShapes.back();
}

// A triangle: three one-pixel lines, then a fill from inside. A seed off the
// image fills nothing, leaving the outline. Painted as the runs of its shape:
// the same pixels, as nothing else in the collision layer has the tile's own
// colour when the ground is painted first, and the image's edges cut no
// part of a right triangle's inside off from its seed.
void Triangle(float ax, float ay, float bx, float by, float cx, float cy, float sx, float sy,
              uint32_t c) {
    const double px[4] = {RoundHalfEven(ax), RoundHalfEven(bx), RoundHalfEven(cx), RoundHalfEven(sx)};
    const double py[4] = {RoundHalfEven(ay), RoundHalfEven(by), RoundHalfEven(cy), RoundHalfEven(sy)};
    const int32_t layer = image_dest();
    const bool seedOn = px[3] >= 0 && py[3] >= 0 && px[3] < image_width(layer) && py[3] < image_height(layer);
    const double left = std::min({px[0], px[1], px[2]}), top = std::min({py[0], py[1], py[2]});
    const double w = std::max({px[0], px[1], px[2]}) - left, h = std::max({py[0], py[1], py[2]}) - top;
    const bool small = w < 4096 && h < 4096 && std::abs(px[3] - left) < 4096 && std::abs(py[3] - top) < 4096;
    if (seedOn && small) {
        int key[8];
        for (int k = 0; k < 4; ++k) {
            key[2 * k] = int(px[k] - left);
            key[2 * k + 1] = int(py[k] - top);
        }
        const TriangleShape& s = ShapeOf(key, int(w), int(h), c);
        if (!s.leaks) {
            for (const TriangleShape::Run& r : s.runs)
                draw_line(left + r.x1, top + r.y, left + r.x2, top + r.y, c, DRAW_FILLED);
            return;
        }
    }
    draw_line(ax, ay, bx, by, c);
    draw_line(bx, by, cx, cy, c);
    draw_line(cx, cy, ax, ay, c);
    if (seedOn) draw_fill(sx, sy, c, c);
}

// Whether every pixel of the picture is opaque; asked again only for
// another picture.
bool Opaque(int32_t image) {
    static int32_t known = 0;
    static bool opaque = false;
    if (image >= -1) return false;  // not loaded: drawing it is the error
    if (image == known) return opaque;
    const int32_t source = image_source();
    image_set_source(image);
    const int w = image_width(image), h = image_height(image);
    opaque = true;
    for (int y = 0; y < h && opaque; ++y)
        for (int x = 0; x < w && opaque; ++x) opaque = image_color_alpha(image_get_pixel(x, y)) == 255;
    image_set_source(source);
    known = image;
    return opaque;
}

// The rows UpdateGroundTiles draws a tile's picture over.
void TileRows(const GroundSprite& g, double& top, double& bottom) {
    const auto t = g.PosY - g.HalfHeight, b = g.PosY + g.HalfHeight;
    if (g.PosY == 34) top = 0, bottom = RoundHalfEven(b);
    else if (g.PosY == 684) top = RoundHalfEven(t), bottom = RoundHalfEven(Game.ResY);
    else top = RoundHalfEven(t), bottom = RoundHalfEven(b);
    if (top > bottom) std::swap(top, bottom);
}

// The block drawn later this frame covers the rock behind it with opaque
// pixels over the same columns and at least the same rows, so the rock
// would not show. Slot MaxGround is left alone: a full table gives it to the
// next tile, which a script tick may create before the block is drawn.
bool RockCovered(int slot, const GroundSprite& g) {
    if (slot == Game.MaxGround || !Visible(g) || !Opaque(TileImages(5))) return false;
    double rockTop = RoundHalfEven(g.PosY - g.HalfHeight), rockBottom = RoundHalfEven(g.PosY + g.HalfHeight);
    if (rockTop > rockBottom) std::swap(rockTop, rockBottom);
    double top, bottom;
    TileRows(g, top, bottom);
    return top <= rockTop && bottom >= rockBottom;
}

}  // namespace

void DrawGroundCollision() {
    for (int i = 1; i <= Game.MaxGround; ++i) {
        const GroundSprite& g = GroundSprites(i);
        if (!Visible(g) || g.Frame == 0) continue;
        image_set_dest(CollisionLayer);
        const uint32_t c = GroundColour(i);
        const float l = g.PosX - g.Size, r = g.PosX + g.Size;
        const auto t = g.PosY - g.HalfHeight, b = g.PosY + g.HalfHeight;
        switch (int(g.Frame)) {
            case 1: Triangle(l, t, r, b, r, t, g.PosX, g.PosY - 2, c); break;
            case 7: Triangle(l, b, r, t, r, b, g.PosX, g.PosY + 2, c); break;
            case 9: Triangle(l, t, r, b, l, b, g.PosX, g.PosY + 2, c); break;
            case 3: Triangle(r, t, l, b, l, t, g.PosX, g.PosY - 2, c); break;
            case 5: draw_line(l, t, r, b, c, DRAW_FILLED); break;
            case 6: draw_line(l - 5, t, r, b, c, DRAW_FILLED); break;
            case 10:
            case 11: draw_line(g.PosX - 10, t, g.PosX + 10, g.PosY, c, DRAW_FILLED); break;
            default: break;  // no substance
        }
    }
}

void ScrollGround() {
    for (int i = 1; i <= Game.MaxGround; ++i) {
        GroundSprite& g = GroundSprites(i);
        if (g.Active != 1) continue;
        if (g.PosX < -g.Size) g.Active = 0;
        else g.PosX += g.Speed * Game.ScrollSpeed;
        if (g.Frame == 0) {
            if (g.PosX > 1) TriggerFlag = 1;
            if (g.PosX < 1) TriggerFlag = 0;
        }
        if (g.Frame == 5 && !RockCovered(i, g)) {
            // The rock behind the block; the block is drawn over it later.
            image_set_dest(SpriteLayer);
            draw_image(TileImages(12), g.PosX - g.Size, g.PosY - g.HalfHeight, g.PosX + g.Size,
                       g.PosY + g.HalfHeight);
        }
    }
}

void UpdateGroundTiles() {
    for (int i = 1; i <= Game.MaxGround; ++i) {
        GroundSprite& g = GroundSprites(i);
        if (!Visible(g)) continue;

        if (g.Frame == 6 && g.Health < 1) {
            Blast(g.PosX, g.PosY, g.Speed, 30, 1, ExplosionSound::Silent);
            Blast(g.PosX + g.Size, g.PosY, g.Speed, 30, 1, ExplosionSound::Boss3Sep);
            Blast(g.PosX - g.Size, g.PosY, g.Speed, 30, 1, ExplosionSound::Silent);
            g.Frame = 4;
        } else if (g.Frame == 11 && g.Health < 1) {
            Blast(g.PosX, g.PosY, g.Speed, 15, 1, ExplosionSound::Own);
            GenerateShrapnel(g.PosX, g.PosY, 4, "Metal");
            g.Frame = 2;
        } else if (g.Frame == 10 && g.Health < 1) {
            Blast(g.PosX, g.PosY, g.Speed, 15, 1, ExplosionSound::Own);
            GenerateShrapnel(g.PosX, g.PosY, 4, "Metal");
            g.Frame = 8;
        }

        if (g.Frame != 0) {
            const float l = g.PosX - g.Size, r = g.PosX + g.Size;
            image_set_dest(SpriteLayer);
            // A tile centred at y 34 or 684 is stretched to the top or bottom
            // screen edge: those are the top and bottom lanes of a screen 720
            // rows high (at other heights the lanes lie elsewhere).
            if (g.PosY == 34)
                draw_image(TileImages(int(g.Frame)), l, 0, r, g.PosY + g.HalfHeight);
            else if (g.PosY == 684)
                draw_image(TileImages(int(g.Frame)), l, g.PosY - g.HalfHeight, r, Game.ResY);
            else if (g.Frame != 12)
                draw_image(TileImages(int(g.Frame)), l, g.PosY - g.HalfHeight, r,
                           g.PosY + g.HalfHeight);
        }

        // Both tests draw for every visible tile, whatever its kind.
        const bool up = Chance(4);
        if (g.Frame == 11 && up) {
            const float vy = RandomValue(5, 3, "-");
            const float vx = RandomValue(5, 1, "-");
            ShootBall1(g.PosX, g.PosY - 5, vx, vy, 3);
        }
        const bool down = Chance(4);
        if (g.Frame == 10 && down) {
            const float vy = RandomValue(5, 1, "+");
            const float vx = RandomValue(5, 1, "-");
            ShootBall1(g.PosX, g.PosY, vx, vy, 3);
        }
    }
}

void SlowGround() {
    for (int i = 1; i <= Game.MaxGround; ++i) GroundSprites(i).Speed = -0.25f;
}
