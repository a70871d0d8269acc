// One frame of the sprite world. Everything that can be hit paints itself into
// CollisionLayer in a colour naming it; the order below decides who sees whom.
#include "sprites/sprites.h"

#include "player/player.h"
#include "shell/records.h"

void UpdateSpriteTables() {
    image_set_dest(CollisionLayer);
    screen_clear();
    image_set_dest(SpriteLayer);
    screen_clear();
    image_clear_color(image_color_rgb(0, 0, 0), SpriteLayer);

    if (Game.GroundTexturesLoaded == 1) DrawGroundCollision();
    // The pods see only the ground: nothing else has been painted yet.
    if (Player1.WeaponLevel > 3 && Player1.Health > 0) UpdatePods();
    if (Game.GroundTexturesLoaded == 1 && Game.BackRock == 1) ScrollGround();
    UpdatePlayer();
    if (Game.GroundTexturesLoaded == 1) UpdateGroundTiles();
    MovePowerUps();
    UpdateSprites();
    MoveProjectiles();
    MoveLasers();

    // The probes come last and so see everything painted this frame.
    if (Player1.LevelExit == 0 && Player1.Health > 0) {
        image_set_source(CollisionLayer);
        PlayerProbe(Player1.PosX + 31, Player1.PosY - 3, false);
        PlayerProbe(Player1.PosX + 63, Player1.PosY + 7, false);
        PlayerProbe(Player1.PosX + 31, Player1.PosY + 18, false);
        if (Player1.WeaponLevel > 3) {
            PlayerProbe(Player1.PosX + 15, Player1.UpperPodY - 3, true);
            PlayerProbe(Player1.PosX + 15, Player1.LowerPodY + 10, true);
        }
        image_set_source(ScreenImage);
    }
}

float FindClearY(float X, float Y, float Step) {
    float d = 0;
    while (image_color_green(image_get_pixel(X, Y + d)) == Collision::Ground) d += Step;
    return Y + d;
}

// Ground colours carry the slot's high part in red, as blue holds only 0-255.
int GroundSlotOf(uint32_t color) {
    return image_color_red(color) * 256 + image_color_blue(color);
}

uint32_t GroundColour(int slot) {
    return image_color_rgb(slot / 256, Collision::Ground, slot % 256);
}
