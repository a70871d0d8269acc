// "Boss1": one phase, patrolling up and down, firing balls, hittable in every
// frame through its full box.
#include "enemies/bosses.h"

#include "enemies/enemies.h"
#include "shell/records.h"
#include "sprites/sprites.h"

void UpdateBoss1(int Slot) {
    ActiveSprite& s = ActiveSprites(Slot);
    if (s.Frame == 0) BossStart(Slot, BossStartForm::Patrol, {});
    // A boss that dies here still moves and may fire once more.
    if (s.Health < 1) BossDeath(Slot, BossDeathForm::BigBlastLevelTune);
    VerticalPatrol(Slot);
    if (Chance(13) == 1)
        SpriteInit(s.PosX, s.PosY, -7, RandomValue(4, 1, "~"), "Ball1", 5, 0, 0, 3, 3, 4, 1, 0, 0);
    // The name as well: the death's explosion may have taken this very slot.
    if (s.Active == 1 && s.Name == "Boss1") {
        DrawInSquare(Slot, Boss1Image);
        PaintCollisionBox(Slot);
    }
}
