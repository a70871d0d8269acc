// The bosses: the blocks every boss shares and one update per boss or part.
#pragma once

#include <initializer_list>

// A part a boss creates at its start, at the boss's position with its Size.
struct BossPart {
    const char* Name;
    int Slot;
    float SpeedX;
    float SpeedY;
    float Health;
};

// Beside phase 1, a start sets the patrol direction (the bosses that patrol)
// or keeps the full health in Loops (Boss3, which refills from it).
enum class BossStartForm { Patrol, KeepFullHealth };
void BossStart(int Slot, BossStartForm Form, std::initializer_list<BossPart> Parts);

// How a boss's death ends:
//   BigBlastLevelTune    "Expl2" at (PosX + 50, PosY + 50), then back to the level tune;
//   LevelTuneSmallBlast  back to the level tune, then the part's "Expl3" at the centre (Boss3);
//   BigBlastIntroTune    "Expl2", the boss tune stopped and the intro tune looping (Boss4).
enum class BossDeathForm { BigBlastLevelTune, LevelTuneSmallBlast, BigBlastIntroTune };
void BossDeath(int Slot, BossDeathForm Form);

// A part's death: no longer active, "Expl3" at its centre or at (X, Y).
void PartDeath(int Slot);
void PartDeath(int Slot, float X, float Y);

// One update of each boss and part, reached through UpdateBoss.
void UpdateBoss1(int Slot);
void UpdateBoss2(int Slot);
void UpdateBoss2Turret(int Slot);  // "Bos2a", "Bos2b"
void UpdateBoss3(int Slot);
void UpdateBoss3Front(int Slot);   // "Bos3f"
void UpdateBoss3Part(int Slot);    // "Bos3t", "Bos3b"
void UpdateBoss4(int Slot);
void UpdateBoss4Half(int Slot);    // "Bos4a", "Bos4b"
