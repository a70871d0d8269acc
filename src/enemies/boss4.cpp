// "Boss4" and its two halves "Bos4a" (upper) and "Bos4b" (lower): one update each.
// The body in slot 20 is shielded while slots 21 and 22 are in use; a half shot
// down breaks away, drifts to its edge of the screen and patrols along it.
#include "enemies/bosses.h"

#include "enemies/enemies.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "sprites/sprites.h"

#include <cmath>

namespace {

constexpr int UpperSlot = 21, LowerSlot = 22;

// The body's phases and the halves' stages, kept in Frame.
constexpr int NotStarted = 0, Shielded = 1, Exposed = 2;
constexpr int Attached = 0, BreakingAway = 1, Drifting = 2, Patrolling = 3;

// The record in the slot is still the one being updated: an explosion that
// took over the slot at a death is neither moved, boxed nor drawn as it.
bool StillHere(int slot, const char* name) {
    const ActiveSprite& s = ActiveSprites(slot);
    return s.Active == 1 && s.Name == name;
}

// floor(Size / 2): 62 for Size 125. Size / 2 without floor is the exact half.
float HalfSizeFloor(const ActiveSprite& s) { return std::floor(s.Size / 2.0f); }
float HalfSize(const ActiveSprite& s) { return s.Size / 2.0f; }

// A body shot from the left of its centre, 30 above (dy -30) or below (dy 30).
void Lase4(int slot, float dy) {
    const ActiveSprite& s = ActiveSprites(slot);
    SpriteInit(s.PosX - HalfSize(s), s.PosY + dy, -25, RandomValue(4, 1, "~"), "Lase4", 5, 0, 0,
               1, 1, 4, 1, 0, 0);
}

void Ball1(float x, float y, float vx, float vy) {
    SpriteInit(x, y, vx, vy, "Ball1", 5, 0, 0, 3, 99, 4, 1, 0, 0);
}

void Start(int slot) {
    const ActiveSprite& s = ActiveSprites(slot);
    // Both halves with the body's speeds and its full health.
    BossStart(slot, BossStartForm::Patrol,
              {{"Bos4a", UpperSlot, s.SpeedX, s.SpeedY, float(s.Health)},
               {"Bos4b", LowerSlot, s.SpeedX, s.SpeedY, float(s.Health)}});
}

void ShieldedPhase(int slot) {
    ActiveSprite& s = ActiveSprites(slot);
    if (Chance(5) == 1) Lase4(slot, -30);
    if (Chance(5) == 1) Lase4(slot, 30);
    // The slots, not the names in them: any record there keeps the shield up.
    if (ActiveSprites(UpperSlot).Active == 0 && ActiveSprites(LowerSlot).Active == 0)
        s.Frame = Exposed;
}

void ExposedPhase(int slot) {
    const ActiveSprite& s = ActiveSprites(slot);
    if (Chance(15) == 1) Lase4(slot, -30);
    if (Chance(15) == 1) Lase4(slot, 30);
    // The box is the body's, painted also at the update of its death, even
    // when the death's explosion has taken over the slot.
    const float x1 = s.PosX - s.Size, y1 = s.PosY - s.Size;
    const float x2 = s.PosX + s.Size, y2 = s.PosY + s.Size;
    const uint32_t colour = image_color_rgb(s.CollideR, s.CollideG, s.CollideB);
    if (s.Health < 1) BossDeath(slot, BossDeathForm::BigBlastIntroTune);
    PaintCollisionBox(slot, x1, y1, x2, y2, colour);
}

// Stage 0: riding on the body, which has already moved in this frame.
void AttachedStage(int slot, bool upper) {
    ActiveSprite& s = ActiveSprites(slot);
    const ActiveSprite& body = ActiveSprites(BossSlot);
    s.PosX = body.PosX;
    s.PosY = body.PosY;
    if (Chance(13) == 1)
        Ball1(s.PosX, upper ? s.PosY - HalfSizeFloor(s) : s.PosY + HalfSizeFloor(s), -15,
              RandomValue(4, 1, "~"));
    if (s.Health < 1) {
        s.Frame = BreakingAway;
        // The body's health of this moment, halved, in the 16-bit field.
        s.Health = std::floor(double(ActiveSprites(BossSlot).Health) / 2);
    }
}

// Stage 1: a row of ten explosions along the half's middle line, one update.
void BreakingAwayStage(int slot, bool upper) {
    ActiveSprite& s = ActiveSprites(slot);
    const float y = upper ? s.PosY - HalfSize(s) : s.PosY + HalfSize(s);
    for (int i = 1; i <= 10; ++i)
        SpriteInit(s.PosX + 10 * i, y, 0, 0, "Expl1", 15, 0, 4, 2, 0, 0, 1, 0, 0);
    s.Frame = Drifting;
}

// Stage 2: to its edge at half the patrol speed; no death test.
void DriftingStage(int slot, bool upper) {
    ActiveSprite& s = ActiveSprites(slot);
    if (upper) {
        s.PosY -= s.SpeedY / 2;
        if (s.PosY < s.Size + 5) s.Frame = Patrolling;
    } else {
        s.PosY += s.SpeedY / 2;
        if (s.PosY > Game.ResY - (s.Size + 5)) s.Frame = Patrolling;
    }
}

// Stage 3: left and right along its edge, firing across the screen.
void PatrollingStage(int slot, bool upper) {
    ActiveSprite& s = ActiveSprites(slot);
    if (s.Direction == 0) s.PosX -= s.SpeedX;
    if (s.Direction == 1) s.PosX += s.SpeedX;
    if (s.PosX < s.Size + 4) s.Direction = 1;
    if (s.PosX > Game.ResX - (s.Size + 4)) s.Direction = 0;
    if (Chance(13) == 1) {
        // The upper half fires down from its top, the lower half up from its bottom.
        const float vx = RandomValue(4, 1, "~");
        if (upper) Ball1(s.PosX, s.PosY - HalfSizeFloor(s), vx, 15);
        else Ball1(s.PosX, s.PosY + HalfSizeFloor(s), vx, -15);
    }
    if (s.Health < 1) PartDeath(slot, s.PosX, upper ? s.PosY - HalfSize(s) : s.PosY + HalfSize(s));
}

}  // namespace

void UpdateBoss4(int Slot) {
    ActiveSprite& s = ActiveSprites(Slot);
    if (s.Frame == NotStarted) Start(Slot);  // and phase 1 at once
    if (s.Frame == Shielded) ShieldedPhase(Slot);
    else if (s.Frame == Exposed) ExposedPhase(Slot);
    // The move in every phase, also at the update of the death.
    if (s.Name == "Boss4") VerticalPatrol(Slot);
    if (StillHere(Slot, "Boss4")) DrawInSquare(Slot, Boss4Images(1));
}

void UpdateBoss4Half(int Slot) {
    ActiveSprite& s = ActiveSprites(Slot);
    if (s.Active != 1) return;
    const bool upper = s.Name == "Bos4a";
    const char* name = upper ? "Bos4a" : "Bos4b";
    switch (int(s.Frame)) {
        case Attached: AttachedStage(Slot, upper); break;
        case BreakingAway: BreakingAwayStage(Slot, upper); break;
        case Drifting: DriftingStage(Slot, upper); break;
        case Patrolling: PatrollingStage(Slot, upper); break;
        default: break;
    }
    if (!StillHere(Slot, name)) return;
    // The box first, then the picture: the upper half of the square for
    // "Bos4a", the lower half for "Bos4b".
    const uint32_t colour = image_color_rgb(s.CollideR, s.CollideG, s.CollideB);
    if (upper) {
        PaintCollisionBox(Slot, s.PosX - s.Size, s.PosY - s.Size, s.PosX + s.Size, s.PosY, colour);
        DrawInSquare(Slot, Boss4Images(3));
    } else {
        PaintCollisionBox(Slot, s.PosX - s.Size, s.PosY + s.Size, s.PosX + s.Size, s.PosY, colour);
        DrawInSquare(Slot, Boss4Images(2));
    }
}
