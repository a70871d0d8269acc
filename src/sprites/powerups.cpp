// Pick-ups left behind by destroyed ships: the drop decision and their drift.
#include "sprites/sprites.h"

#include "shell/records.h"

void DropPowerUp(int Slot) {
    struct Kind {
        const char* name;
        float percent, score;
    };
    // Tried in this order; the first success is dropped.
    static const Kind kinds[] = {
        {"Heal1", 5, 10}, {"Heal5", 2, 15}, {"Upgra", 1, 15}, {"SLasp", 2, 10}, {"XLife", 0.2f, 10}};
    for (const Kind& k : kinds) {
        if (Chance(k.percent)) {
            const ActiveSprite& ship = ActiveSprites(Slot);
            SpriteInit(ship.PosX, ship.PosY, -5, 0, k.name, 20, 0, 0, 3, 99, 3, 3, 1, k.score);
            return;
        }
    }
}

namespace {

int32_t PowerUpPicture(const PowerUpSprite& p) {
    if (p.Name == "SLasp") return SpecialPickupImages(int(p.Frame));
    if (p.Name == "Upgra") return SpeedImages(int(p.Frame));
    if (p.Name == "Heal1") return Health1Images(int(p.Frame));
    if (p.Name == "Heal5") return Health5Images(int(p.Frame));
    if (p.Name == "XLife") return LifeImages(int(p.Frame));
    return 0;  // no picture for another name
}

}  // namespace

void MovePowerUps() {
    for (int i = 1; i <= Game.MaxPowerUps; ++i) {
        PowerUpSprite& p = PowerUpSprites(i);
        if (p.Active != 1) continue;
        p.PosX += p.SpeedX;
        if (p.DelayCount >= p.FrameDelay) {
            p.Frame += 1;
            if (p.Frame == 5) p.Frame = 1;
            p.DelayCount = 0;
        } else {
            p.DelayCount += 1;
        }
        if (p.PosX <= 0) p.Active = 0;
        if (p.Active == 1) {
            const float x1 = p.PosX - p.Size, y1 = p.PosY - p.Size;
            const float x2 = p.PosX + p.Size, y2 = p.PosY + p.Size;
            bool known = p.Name == "SLasp" || p.Name == "Upgra" || p.Name == "Heal1" ||
                         p.Name == "Heal5" || p.Name == "XLife";
            if (known) {
                image_set_dest(SpriteLayer);
                draw_image(PowerUpPicture(p), x1, y1, x2, y2);
            }
            image_set_dest(CollisionLayer);
            draw_line(x1, y1, x2, y2, image_color_rgb(p.CollideR, p.CollideG, p.CollideB),
                      DRAW_FILLED);
            image_set_dest(SpriteLayer);
        }
    }
}
