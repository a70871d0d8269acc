// Movement and drawing steps shared by the enemy ships and the bosses.
#include "enemies/enemies.h"

#include "shell/records.h"

void VerticalPatrol(int Slot) {
    ActiveSprite& s = ActiveSprites(Slot);
    // The turn is tested after the move: a bound is crossed by up to one step.
    if (s.Direction == 1) {
        s.PosY -= s.SpeedY;
        if (s.PosY < s.Size + 5) s.Direction = 2;
    } else if (s.Direction == 2) {
        s.PosY += s.SpeedY;
        if (s.PosY > Game.ResY - s.Size) s.Direction = 1;
    }
}

void TrackPlayerY(int Slot) {
    ActiveSprite& s = ActiveSprites(Slot);
    if (Player1.PosY > s.PosY) s.PosY += s.SpeedY;
    if (s.PosY > Player1.PosY) s.PosY -= s.SpeedY;
}

void DrawInSquare(int Slot, int32_t Picture) {
    const ActiveSprite& s = ActiveSprites(Slot);
    image_set_dest(SpriteLayer);
    draw_image(Picture, s.PosX - s.Size, s.PosY - s.Size, s.PosX + s.Size, s.PosY + s.Size);
}

void PaintCollisionBox(int, float X1, float Y1, float X2, float Y2, uint32_t Colour) {
    image_set_dest(CollisionLayer);
    draw_line(X1, Y1, X2, Y2, Colour, DRAW_FILLED);
    image_set_dest(SpriteLayer);
}

void PaintCollisionBox(int Slot) {
    const ActiveSprite& s = ActiveSprites(Slot);
    PaintCollisionBox(Slot, s.PosX - s.Size, s.PosY - s.Size, s.PosX + s.Size, s.PosY + s.Size,
                      image_color_rgb(s.CollideR, s.CollideG, s.CollideB));
}
