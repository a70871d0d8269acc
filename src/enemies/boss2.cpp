// "Boss2" and its turrets "Bos2a" (slot 19) and "Bos2b" (slot 18). Phase 1:
// the boss patrols and only the turrets fire and can be hit; phase 2, once
// both turret slots are free: the boss tracks the player, fires its beam and
// can be hit through a half-height box.
#include "enemies/bosses.h"

#include <cmath>

#include "enemies/enemies.h"
#include "shell/records.h"
#include "sprites/sprites.h"

namespace {

constexpr int UpperTurretSlot = 19, LowerTurretSlot = 18;

// The boss is still itself in its slot (its death's explosion may have taken it).
bool StillHere(int slot) {
    const ActiveSprite& s = ActiveSprites(slot);
    return s.Active == 1 && s.Name == "Boss2";
}

void Start(int slot) {
    const float health = std::floor(ActiveSprites(slot).Health / 2.0f);
    BossStart(slot, BossStartForm::Patrol,
              {{"Bos2a", UpperTurretSlot, 0, 0, health}, {"Bos2b", LowerTurretSlot, 0, 0, health}});
}

void TurretPhase(int slot) {
    ActiveSprite& s = ActiveSprites(slot);
    VerticalPatrol(slot);
    // The slots are tested, not the names: any record there keeps the phase.
    if (ActiveSprites(LowerTurretSlot).Active == 0 && ActiveSprites(UpperTurretSlot).Active == 0) {
        s.Frame = 2;
        s.SpeedY += 2;
    }
    // No box: only the turrets can be hit, and Health is not tested.
    if (StillHere(slot)) DrawInSquare(slot, Boss2Images(1));
}

void OpenPhase(int slot) {
    ActiveSprite& s = ActiveSprites(slot);
    if (s.Health < 1) BossDeath(slot, BossDeathForm::BigBlastLevelTune);
    TrackPlayerY(slot);
    // Both operands are evaluated: the Chance is drawn also while slot 9 is taken.
    const bool slot9Free = ProjectileSprites(9).Active == 0;
    if (Chance(1.5f) == 1 && slot9Free)
        SpriteInit(s.PosX - s.Size, s.PosY, 0, 0, "Lase3", 20, 0, 0, 2, 1, 4, 2, 0, 0);
    if (StillHere(slot)) {
        DrawInSquare(slot, Boss2Images(1));
        const float half = std::floor(s.Size / 2.0f);
        PaintCollisionBox(slot, s.PosX - s.Size, s.PosY - half, s.PosX + s.Size, s.PosY + half,
                          image_color_rgb(s.CollideR, s.CollideG, s.CollideB));
    }
}

void Ball1(int slot, float y) {
    SpriteInit(ActiveSprites(slot).PosX, y, -7, RandomValue(4, 1, "~"), "Ball1", 5, 0, 0, 3, 99, 4,
               1, 0, 0);
}

}  // namespace

void UpdateBoss2(int Slot) {
    const ActiveSprite& s = ActiveSprites(Slot);
    if (s.Frame == 0) Start(Slot);
    if (s.Frame == 1) TurretPhase(Slot);
    else if (s.Frame == 2) OpenPhase(Slot);
}

// A turret rides on the boss, fires on its own and dies without a reward.
void UpdateBoss2Turret(int Slot) {
    ActiveSprite& s = ActiveSprites(Slot);
    if (s.Active != 1) return;
    // A turret that dies here still moves and may fire once more.
    if (s.Health < 1) PartDeath(Slot);
    const ActiveSprite& boss = ActiveSprites(BossSlot);
    s.PosX = boss.PosX;
    s.PosY = boss.PosY;
    // Both tests are drawn for each turret; only its own can fire.
    const float half = std::floor(s.Size / 2.0f);
    if (Chance(13) == 1 && s.Name == "Bos2a") Ball1(Slot, s.PosY - half);
    if (Chance(13) == 1 && s.Name == "Bos2b") Ball1(Slot, s.PosY + half);
    if (s.Active != 1) return;
    if (s.Name == "Bos2a") {
        DrawInSquare(Slot, Boss2Images(2));
        PaintCollisionBox(Slot, s.PosX - s.Size, s.PosY - s.Size, s.PosX + s.Size, s.PosY,
                          image_color_rgb(255, 1, s.CollideB));
    } else if (s.Name == "Bos2b") {
        DrawInSquare(Slot, Boss2Images(3));
        PaintCollisionBox(Slot, s.PosX - s.Size, s.PosY, s.PosX + s.Size, s.PosY + s.Size,
                          image_color_rgb(100, 1, s.CollideB));
    }
}
