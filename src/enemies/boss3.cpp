// "Boss3" and its parts: the body in BossSlot, shielded by its top part
// "Bos3t" (slot 17) and bottom part "Bos3b" (slot 18); once both are gone it
// pauses, splits off its front part "Bos3f" into slot 18 and becomes the
// target itself, refilling its health until the front part is gone too.
#include "enemies/bosses.h"

#include <cmath>

#include "enemies/enemies.h"
#include "shell/records.h"
#include "sprites/sprites.h"

namespace {

constexpr int TopSlot = 17, BottomSlot = 18, FrontSlot = 18;
constexpr int BeamSlot = 9;           // projectile slot of the phase-4 beam
constexpr float FirstFreeShot = 4;    // SpriteInit's first free projectile slot

// The body's phases, kept in Frame (BossPhase).
constexpr int NotStarted = 0, Shielded = 1, Pause = 2, Split = 3, Guarded = 4, Exposed = 5;

float Half(float v) { return std::floor(v / 2); }

bool SlotFree(int slot) { return ActiveSprites(slot).Active == 0; }

bool BeamSlotFree() { return ProjectileSprites(BeamSlot).Active == 0; }

// The object is still the record in its slot. Its death explosion takes the
// first free active slot, which is its own when every lower slot is in use;
// a record that took the slot over is neither moved nor drawn as the boss.
bool StillHere(int slot, const char* name) { return ActiveSprites(slot).Name == name; }

uint32_t OwnColour(int slot) {
    const ActiveSprite& s = ActiveSprites(slot);
    return image_color_rgb(s.CollideR, s.CollideG, s.CollideB);
}

// ---------------------------------------------------------------- shots

void Ball1(float x, float y) { SpriteInit(x, y, -20, 0, "Ball1", 5, 0, 0, 3, 99, 4, 1, 0, 0); }

void Lase4(int slot) {
    const ActiveSprite& s = ActiveSprites(slot);
    SpriteInit(s.PosX, s.PosY, -25, RandomValue(4, 1, "~"), "Lase4", 5, 0, 0, 1, 1, 4, 1, 0, 0);
}

void Lase3(int slot, float into) {
    const ActiveSprite& s = ActiveSprites(slot);
    SpriteInit(s.PosX, s.PosY, 0, 0, "Lase3", 20, 0, 0, 2, 1, into, 2, 0, 0);
}

// The beam starts only while projectile slot 9 is free; its Chance is drawn
// whether or not the slot is free.
void MaybeBeam(int slot, float percent, float into) {
    const bool free = BeamSlotFree();
    if (Chance(percent) == 1 && free) Lase3(slot, into);
}

void MaybeLaser(int slot, float percent) {
    if (Chance(percent) == 1) Lase4(slot);
}

// ---------------------------------------------------------------- body

// The body with its front part still attached: picture 1, then 4 over it.
void DrawAttached(int slot) {
    DrawInSquare(slot, Boss3Images(1));
    DrawInSquare(slot, Boss3Images(4));
}

// The body alone, with its box: the right half of its square, 120 pixels high.
void DrawExposed(int slot) {
    const ActiveSprite& s = ActiveSprites(slot);
    DrawInSquare(slot, Boss3Images(1));
    PaintCollisionBox(slot, s.PosX, s.PosY - 60, s.PosX + s.Size, s.PosY + 60, OwnColour(slot));
}

void Start(int slot) {
    const float partHealth = Half(ActiveSprites(slot).Health);
    BossStart(slot, BossStartForm::KeepFullHealth,
              {{"Bos3t", TopSlot, 0, 0, partHealth}, {"Bos3b", BottomSlot, 0, 0, partHealth}});
}

void RunShielded(int slot) {
    ActiveSprite& s = ActiveSprites(slot);
    TrackPlayerY(slot);
    DrawAttached(slot);
    if (SlotFree(TopSlot) && SlotFree(BottomSlot)) s.Frame = Pause;
    if (Chance(13) == 1) Ball1(s.PosX, s.PosY);
}

void RunPause(int slot) {
    ActiveSprite& s = ActiveSprites(slot);
    DrawAttached(slot);
    s.DelayCount += 1;
    if (s.DelayCount == 100) s.Frame = Split;
}

void RunSplit(int slot) {
    ActiveSprite& s = ActiveSprites(slot);
    for (int i = 1; i <= 10; ++i)
        SpriteInit(s.PosX + 20, s.PosY - 50 + 10 * i, 0, 0, "Expl1", 15, 0, 4, 2, 0, 0, 1, 0, 0);
    DrawAttached(slot);
    s.SpeedY += 2;
    SpriteInit(s.PosX, s.PosY, -2, s.SpeedY, "Bos3f", s.Size, 0, 0, 1, 0, FrontSlot, 0,
               Half(s.Health), 0);
    s.Frame = Guarded;
}

void RunGuarded(int slot) {
    ActiveSprite& s = ActiveSprites(slot);
    MaybeBeam(slot, 2, BeamSlot);
    MaybeLaser(slot, 10);
    if (s.Health < 20) s.Health = s.Loops;
    TrackPlayerY(slot);
    DrawExposed(slot);
    if (SlotFree(FrontSlot)) {
        s.Frame = Exposed;
        s.Health = s.Loops;
    }
}

// The dying update goes on: it may still fire, and is drawn and boxed once more.
void RunExposed(int slot) {
    if (ActiveSprites(slot).Health < 1) BossDeath(slot, BossDeathForm::LevelTuneSmallBlast);
    MaybeBeam(slot, 1.5f, FirstFreeShot);
    MaybeLaser(slot, 5);
    if (!StillHere(slot, "Boss3")) return;
    TrackPlayerY(slot);
    DrawExposed(slot);
}

// ---------------------------------------------------------------- front part

void Slide(int slot) {
    ActiveSprite& s = ActiveSprites(slot);
    s.PosX += s.SpeedX;
    s.DelayCount += 1;
    if (s.DelayCount == 50) s.Frame = 1;
}

void DrawFront(int slot) {
    const ActiveSprite& s = ActiveSprites(slot);
    DrawInSquare(slot, Boss3Images(4));
    PaintCollisionBox(slot, s.PosX - 60, s.PosY - 30, s.PosX + 30, s.PosY + 30, OwnColour(slot));
}

// ---------------------------------------------------------------- top and bottom parts

// Half boxes: together they fill the square around the body's position.
void DrawPart(int slot, bool top) {
    const ActiveSprite& s = ActiveSprites(slot);
    DrawInSquare(slot, Boss3Images(top ? 2 : 3));
    if (top)
        PaintCollisionBox(slot, s.PosX - s.Size, s.PosY - s.Size, s.PosX + s.Size, s.PosY, OwnColour(slot));
    else
        PaintCollisionBox(slot, s.PosX - s.Size, s.PosY, s.PosX + s.Size, s.PosY + s.Size, OwnColour(slot));
}

}  // namespace

void UpdateBoss3(int Slot) {
    if (ActiveSprites(Slot).Frame == NotStarted) Start(Slot);
    // One phase block, by the phase after the start; a phase it sets acts next update.
    switch (int(ActiveSprites(Slot).Frame)) {
        case Shielded: RunShielded(Slot); break;
        case Pause: RunPause(Slot); break;
        case Split: RunSplit(Slot); break;
        case Guarded: RunGuarded(Slot); break;
        case Exposed: RunExposed(Slot); break;
        default: break;
    }
}

// Dies, still moves and may fire, and is drawn and boxed in that same update.
void UpdateBoss3Front(int Slot) {
    const int stage = ActiveSprites(Slot).Frame;  // 0 sliding out, 1 patrolling
    if (ActiveSprites(Slot).Health < 1) PartDeath(Slot);
    const bool here = StillHere(Slot, "Bos3f");
    if (stage == 0) {
        if (here) Slide(Slot);
    } else if (stage == 1) {
        if (here) VerticalPatrol(Slot);
        MaybeLaser(Slot, 5);
    }
    if (here) DrawFront(Slot);
}

// Rides on the body; in its dying update it still follows and may fire, undrawn.
void UpdateBoss3Part(int Slot) {
    ActiveSprite& s = ActiveSprites(Slot);
    if (s.Active != 1) return;
    const bool top = s.Name == "Bos3t";
    const char* name = top ? "Bos3t" : "Bos3b";
    const float size = s.Size;
    if (s.Health < 1) PartDeath(Slot);
    const ActiveSprite& body = ActiveSprites(BossSlot);
    const bool here = StillHere(Slot, name);
    if (here) {
        s.PosX = body.PosX;
        s.PosY = body.PosY;
    }
    if (Chance(13) == 1) Ball1(body.PosX, top ? body.PosY - Half(size) : body.PosY + Half(size));
    if (here && s.Active == 1) DrawPart(Slot, top);
}
