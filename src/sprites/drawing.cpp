// The drawing steps every sprite family shares: a picture into an object's
// square on the sprite layer, and a box into the collision layer.
#include "sprites/sprites.h"

#include "shell/records.h"

void DrawInSquare(float X, float Y, float Size, int32_t Picture) {
    image_set_dest(SpriteLayer);
    draw_image(Picture, X - Size, Y - Size, X + Size, Y + Size);
}

void PaintCollisionBox(float X1, float Y1, float X2, float Y2, uint32_t Colour) {
    image_set_dest(CollisionLayer);
    draw_line(X1, Y1, X2, Y2, Colour, DRAW_FILLED);
    image_set_dest(SpriteLayer);
}

void DrawInSquare(int Slot, int32_t Picture) {
    const ActiveSprite& s = ActiveSprites(Slot);
    DrawInSquare(s.PosX, s.PosY, s.Size, Picture);
}

void PaintCollisionBox(int, float X1, float Y1, float X2, float Y2, uint32_t Colour) {
    PaintCollisionBox(X1, Y1, X2, Y2, Colour);
}

void PaintCollisionBox(int Slot) { PaintSquare(ActiveSprites(Slot)); }
