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
        SpriteInit(s.PosX, s.PosY, p.SpeedX, p.SpeedY, p.Name, s.Size, 0, 0, 1, 0, p.Slot,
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
    Burst(X, Y, ExplosionSound::PlayerDeath);
}

void SeparationBlast(float X, float Y) { Blast(X, Y, 0, 15, 0, ExplosionSound::Boss3Sep); }

void PartDeath(int Slot) {
    const ActiveSprite& s = ActiveSprites(Slot);
    PartDeath(Slot, s.PosX, s.PosY);
}

void UpdateBoss(int Slot) {
    // The bosses and their parts by name. Some parts test Active themselves,
    // as their first step; for the others the update runs only while it is 1.
    struct BossKind {
        const char* Name;
        void (*Update)(int Slot);
        bool TestsActive;
    };
    static const BossKind kinds[] = {
        {"Boss1", UpdateBoss1, false},      {"Boss2", UpdateBoss2, false},
        {"Bos2a", UpdateBoss2Turret, true}, {"Bos2b", UpdateBoss2Turret, true},
        {"Boss3", UpdateBoss3, false},      {"Bos3f", UpdateBoss3Front, false},
        {"Bos3t", UpdateBoss3Part, true},   {"Bos3b", UpdateBoss3Part, true},
        {"Boss4", UpdateBoss4, false},      {"Bos4a", UpdateBoss4Half, true},
        {"Bos4b", UpdateBoss4Half, true},
    };
    const ActiveSprite& s = ActiveSprites(Slot);
    for (const BossKind& k : kinds) {
        if (s.Name == k.Name) {
            if (k.TestsActive || s.Active == 1) k.Update(Slot);
            return;
        }
    }
}
