// Ground tiles: collision shapes, scrolling, destruction, drawing and turrets.
#include "sprites/sprites.h"

#include "player/player.h"
#include "shell/records.h"

namespace {

// Its left edge is left of the right screen edge.
bool Visible(const GroundSprite& g) { return g.Active == 1 && g.PosX < Game.ResX + g.Size; }

// A triangle: three one-pixel lines, then a fill from inside. A seed off the
// image fills nothing, leaving the outline.
void Triangle(float ax, float ay, float bx, float by, float cx, float cy, float sx, float sy,
              uint32_t c) {
    draw_line(ax, ay, bx, by, c);
    draw_line(bx, by, cx, cy, c);
    draw_line(cx, cy, ax, ay, c);
    draw_fill(sx, sy, c, c);
}

}  // namespace

void DrawGroundCollision() {
    for (int i = 1; i <= Game.MaxGround; ++i) {
        const GroundSprite& g = GroundSprites(i);
        if (!Visible(g) || g.Frame == 0) continue;
        image_set_dest(CollisionLayer);
        const uint32_t c = GroundColour(i);
        const float l = g.PosX - g.Size, r = g.PosX + g.Size;
        const float t = g.PosY - g.HalfHeight, b = g.PosY + g.HalfHeight;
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
        if (g.Frame == 5) {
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
