// Pick-ups left behind by destroyed ships: their kinds, the drop decision and
// their drift.
#include "sprites/sprites.h"

#include "shell/records.h"

namespace {

// What each pick-up gives the player.
void GiveHeal1(PlayerState& p) { p.Health += 1; }
void GiveHeal5(PlayerState& p) { p.Health += 5; }
void GiveUpgrade(PlayerState& p) {
    p.WeaponLevel += 1;
    if (p.WeaponLevel > 5) p.WeaponLevel = 3;
}
void GiveSpecialCharge(PlayerState& p) {
    p.SpecialCharges += 1;
    if (p.SpecialCharges > 5) p.SpecialCharges = 5;
}
void GiveLife(PlayerState& p) { p.Lives += 1; }

// Tried in this order when a ship is destroyed; the first success is dropped.
const PowerUpKind PowerUpKinds[] = {
    {"Heal1", 5, 10, &Health1Images, Effect::Heal1, GiveHeal1},
    {"Heal5", 2, 15, &Health5Images, Effect::Heal5, GiveHeal5},
    {"Upgra", 1, 15, &SpeedImages, Effect::Upgrade, GiveUpgrade},
    {"SLasp", 2, 10, &SpecialPickupImages, Effect::SLaser, GiveSpecialCharge},
    {"XLife", 0.2f, 10, &LifeImages, Effect::XLife, GiveLife},
};

}  // namespace

const PowerUpKind* PowerUpKindOf(std::string_view Name) {
    for (const PowerUpKind& k : PowerUpKinds)
        if (Name == k.Name) return &k;
    return nullptr;
}

void DropPowerUp(int Slot) {
    for (const PowerUpKind& k : PowerUpKinds) {
        if (Chance(k.DropPercent)) {
            const ActiveSprite& ship = ActiveSprites(Slot);
            SpriteInit(ship.PosX, ship.PosY, -5, 0, k.Name, 20, 0, 0, 3, 99, 3, 3, 1, k.Score);
            return;
        }
    }
}

void MovePowerUps() {
    for (int i = 1; i <= Game.MaxPowerUps; ++i) {
        PowerUpSprite& p = PowerUpSprites(i);
        if (p.Active != 1) continue;
        p.PosX += p.SpeedX;
        AdvancePicture(p, DelayTest::AtLeast, 4);
        if (p.PosX <= 0) p.Active = 0;
        if (p.Active == 1) {
            // A record of another name has no pictures, but its box all the same.
            if (const PowerUpKind* kind = PowerUpKindOf(p.Name.str()))
                DrawInSquare(p.PosX, p.PosY, p.Size, (*kind->Pictures)(int(p.Frame)));
            PaintSquare(p);
        }
    }
}
