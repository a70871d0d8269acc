// The boss framework: the dispatch by name and the blocks every boss shares
// (its start, its death and the death of a part).
#include "enemies/bosses.h"

#include <cmath>

#include "enemies/enemies.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "sprites/sprites.h"

void BossStart(int Slot, BossStartForm Form, std::initializer_list<BossPart> Parts) {
    ActiveSprite& s = ActiveSprites(Slot);
    Music("Boss", "Swap");
    s.Frame = 1;  // BossPhase
    if (Form == BossStartForm::Patrol) s.Direction = 1;
    else s.Loops = s.Health;
    // Each part at the boss's position with its Size, written into its own slot.
    for (const BossPart& p : Parts)
        SpriteInit(s.PosX, s.PosY, p.SpeedX, p.SpeedY, p.Name, s.Size, 0, 0, 1, 0, float(p.Slot),
                   0, p.Health, 0);
}

namespace {

void Expl2(int slot) {
    const ActiveSprite& s = ActiveSprites(slot);
    SpriteInit(s.PosX + 50, s.PosY + 50, 0, 0, "Expl2", 20, 20, 0, 2, 1, 0, 2, 0, 0);
}

}  // namespace

void BossDeath(int Slot, BossDeathForm Form) {
    ActiveSprite& s = ActiveSprites(Slot);
    // The explosion may take this very slot: everything read from the boss is
    // read before it is created.
    const float x = s.PosX, y = s.PosY;
    s.Active = 0;
    Player1.Score += s.Score;
    Player1.Kills += 1;
    switch (Form) {
        case BossDeathForm::BigBlastLevelTune:
            Expl2(Slot);
            Music("Level", "Swap");
            break;
        case BossDeathForm::LevelTuneSmallBlast:
            Music("Level", "Swap");
            PartDeath(Slot, x, y);
            break;
        case BossDeathForm::BigBlastIntroTune:
            Expl2(Slot);
            Music("Boss", "Stop");
            Music("Intro", "Loop");
            break;
    }
}

void PartDeath(int Slot, float X, float Y) {
    ActiveSprites(Slot).Active = 0;
    SpriteInit(X, Y, 0, 0, "Expl3", 10, 1, 3, 3, 2, 0, 1, 0, 0);
}

void PartDeath(int Slot) {
    const ActiveSprite& s = ActiveSprites(Slot);
    PartDeath(Slot, s.PosX, s.PosY);
}

void UpdateBoss(const float& Slot) {
    const int slot = int(RoundHalfEven(Slot));
    const ActiveSprite& s = ActiveSprites(slot);
    // The part branches test Active themselves, as their first step.
    if (s.Name == "Boss1" && s.Active == 1) UpdateBoss1(slot);
    else if (s.Name == "Boss2" && s.Active == 1) UpdateBoss2(slot);
    else if (s.Name == "Bos2a" || s.Name == "Bos2b") UpdateBoss2Turret(slot);
    else if (s.Name == "Boss3" && s.Active == 1) UpdateBoss3(slot);
    else if (s.Name == "Bos3f" && s.Active == 1) UpdateBoss3Front(slot);
    else if (s.Name == "Bos3t" || s.Name == "Bos3b") UpdateBoss3Part(slot);
    else if (s.Name == "Boss4" && s.Active == 1) UpdateBoss4(slot);
    else if (s.Name == "Bos4a" || s.Name == "Bos4b") UpdateBoss4Half(slot);
}
