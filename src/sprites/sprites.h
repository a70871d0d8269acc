// Sprite world routines: creation, the per-frame pass, explosions, power-ups,
// ground tiles, random functions and picture loading, and the animation and
// drawing steps every family shares.
#pragma once

#include "shell/records.h"

#include <cstdint>
#include <string>
#include <string_view>

void SpriteInit(float X, float Y, float SpeedX, float SpeedY, std::string_view Name,
                float Size, float Grow, float Sound, float Mode, float Loops, int Slot,
                float FrameDelay, float Health, float Score);
int FindEmptySprite(std::string_view Group);
void KillAllSprites();
void UpdateSpriteTables();
float FindClearY(float X, float Y, float Step);
void UpdateSprites();
// The active pass hands enemy ships and bosses on to their behaviour, which
// the enemies define (src/enemies/).
void UpdateEnemyShip(int Slot);
void UpdateBoss(int Slot);
void GenerateShrapnel(float X, float Y, int Count, std::string_view Name);

// The explosions that recur, each a SpriteInit of the active table. An
// explosion's Sound field chooses the effect it starts with.
namespace ExplosionSound {
enum Field : int {
    Own = 0,          // "Expl1": SmallExplosion; "Expl2": BigExplosion
    Silent = 1,       // any other value as well
    ShipHit = 2,      // "Expl1" only, as the three below
    PlayerDeath = 3,
    Boss3Sep = 4,
};
}  // namespace ExplosionSound
// An "Expl1" at (X, Y) that plays its pictures once, a step every second
// frame, drifting by SpeedX and growing by Grow at every step.
void Blast(float X, float Y, float SpeedX, float Size, float Grow, ExplosionSound::Field Sound);
// An "Expl1" standing at (X, Y) that plays its pictures three times.
void LoopedBlast(float X, float Y, float Size, float Grow, ExplosionSound::Field Sound);
// The flash where a shot meets something: a still, small "Expl1" (Size 15).
void HitFlash(float X, float Y, float SpeedX);
// An "Expl3" at (X, Y): its first pass bursts into eight "Expl1" flying out,
// the first of them starting with Sound.
void Burst(float X, float Y, ExplosionSound::Field Sound);
void DropPowerUp(int Slot);
void MovePowerUps();

// One kind of power-up: its name, the chance in percent that a destroyed ship
// drops it (DropPowerUp tries the kinds in table order), the points it is
// worth, its pictures, and what picking it up plays and gives (PlayerProbe).
struct PowerUpKind {
    const char* Name;
    float DropPercent;
    float Score;
    Table<int32_t, 0, 4>* Pictures;
    Effect::Number PickUpSound;
    void (*Give)(PlayerState& Player);
};
// The kind of a name, compared in full; nullptr for a name that is none.
const PowerUpKind* PowerUpKindOf(std::string_view Name);

void DrawGroundCollision();
void ScrollGround();
void UpdateGroundTiles();
void SlowGround();
bool Chance(float Percent);
float RandomValue(float Range, float Min, std::string_view Sign);
void LoadImages();
// Ground slot of a collision pixel: red holds the high part, blue the low.
int GroundSlotOf(uint32_t color);
// The collision colour a ground tile in this slot paints (green 10).
uint32_t GroundColour(int slot);

// ------------------------------------------------------------ shared steps
// How an animation's counter meets FrameDelay: on the pass on which it equals
// FrameDelay (Equal) or has reached it (AtLeast). The two differ only for a
// counter beyond FrameDelay, which no creation sets.
enum class DelayTest { Equal, AtLeast };

// The picture timer of a record: once DelayCount meets FrameDelay the next
// picture comes (Frame + 1; with Pictures given, 1 again after the last),
// DelayCount starts again and the result is true; otherwise one more pass
// is counted.
template <class Sprite>
bool AdvancePicture(Sprite& S, DelayTest Test, int Pictures = 0) {
    const bool due = Test == DelayTest::Equal ? S.DelayCount == S.FrameDelay
                                              : S.DelayCount >= S.FrameDelay;
    if (!due) {
        S.DelayCount += 1;
        return false;
    }
    S.DelayCount = 0;
    S.Frame += 1;
    if (Pictures != 0 && S.Frame == Pictures + 1) S.Frame = 1;
    return true;
}

// An object's square is X ± Size by Y ± Size around its centre.
// The picture drawn into the square on the sprite layer.
void DrawInSquare(float X, float Y, float Size, int32_t Picture);
// A filled box in the collision layer; the sprite layer is the destination after.
void PaintCollisionBox(float X1, float Y1, float X2, float Y2, uint32_t Colour);

// The colour a record paints its box in.
template <class Sprite>
uint32_t CollisionColour(const Sprite& S) {
    return image_color_rgb(S.CollideR, S.CollideG, S.CollideB);
}
// A record's whole square in its own colour.
template <class Sprite>
void PaintSquare(const Sprite& S) {
    PaintCollisionBox(S.PosX - S.Size, S.PosY - S.Size, S.PosX + S.Size, S.PosY + S.Size,
                      CollisionColour(S));
}
// A record's picture into its square, then the square into the collision layer.
template <class Sprite>
void DrawAndPaintSquare(const Sprite& S, int32_t Picture) {
    DrawInSquare(S.PosX, S.PosY, S.Size, Picture);
    PaintSquare(S);
}

// The same on the record in Slot of ActiveSprites (ships and bosses); the
// slot of the box form only names whose box it is.
void DrawInSquare(int Slot, int32_t Picture);
void PaintCollisionBox(int Slot, float X1, float Y1, float X2, float Y2, uint32_t Colour);
void PaintCollisionBox(int Slot);  // the full square in the record's own colour
