// Object creation: the five tables are filled only here, and emptied all at
// once by KillAllSprites.
#include "sprites/sprites.h"

#include "player/player.h"
#include "shell/records.h"

namespace {

bool IsGroundName(std::string_view n) { return n.substr(0, 4) == "Dirt" || n == "Trig+"; }
bool IsPowerUpName(std::string_view n) { return PowerUpKindOf(n) != nullptr; }
bool IsActiveName(std::string_view n) {
    return n.substr(0, 3) == "Bos" || n.substr(0, 4) == "Ship" || n.substr(0, 4) == "Expl" ||
           n == "Trig-";
}

// Tile kind from the last character of a ground name.
int TileKind(std::string_view n) {
    if (n.empty()) return 0;
    char c = n.back();
    if (c == 'O') return 10;
    if (c == 'L') return 11;
    if (c == 'K') return 12;
    if (c >= '0' && c <= '9') return c - '0';
    return 0;
}

template <class T>
int FirstFree(T& table, int limit) {
    for (int i = 1; i <= limit; ++i)
        if (table(i).Active == 0) return i;
    return limit;  // a full table gives up its highest slot
}

// The search itself. It calls no layer operation, so no timer handler can
// run between a creation's search and the write that takes the slot.
int FreeSlot(std::string_view group) {
    if (group == "Laser") return FirstFree(LaserSprites, Game.MaxLasers);
    if (group == "Ground") return FirstFree(GroundSprites, Game.MaxGround);
    if (group == "PowerUp") return FirstFree(PowerUpSprites, Game.MaxPowerUps);
    if (group == "Projectile") return FirstFree(ProjectileSprites, Game.MaxProjectiles);
    return FirstFree(ActiveSprites, Game.MaxSprites);
}

std::string_view GroupOfSelector(int slot) {
    if (slot == 1) return "Laser";
    if (slot == 2) return "Ground";
    if (slot == 3) return "PowerUp";
    if (slot == 4) return "Projectile";
    return "0";
}

}  // namespace

int FindEmptySprite(std::string_view Group) {
    Game.SubData = std::string("Empty Sprite for: ") + std::string(Group);
    int slot = FreeSlot(Group);
    Game.SubData = "-Empty Sprite for: " + std::string(Group) + "@" + Str(slot);
    return slot;
}

void SpriteInit(float X, float Y, float SpeedX, float SpeedY, std::string_view Name,
                float Size, float Grow, float Sound, float Mode, float Loops, int Slot,
                float FrameDelay, float Health, float Score) {
    if (Game.SpawnLock != 0 && Name.substr(0, 4) != "Expl") {
        Game.SubData = "-SpriteInit:" + Str(0);
        return;
    }
    bool searched = Slot == 0 || Slot == 1 || Slot == 2 || Slot == 3 || Slot == 4;
    int slot = Slot;
    if (searched) {
        std::string_view group = GroupOfSelector(Slot);
        Game.SubData = std::string("Empty Sprite for: ") + std::string(group);
        slot = FreeSlot(group);
    } else {
        // A literal slot may be out of range: trace first, so the error
        // report shows where it happened.
        Game.SubData = "SpriteInit-G:" + Str(slot);
    }

    // From the search to here nothing but plain stores: the slot is taken
    // before any handler can look for one.
    if (IsGroundName(Name)) {
        GroundSprite& g = GroundSprites(slot);
        g.PosX = X + Size;
        g.PosY = Y;
        g.Speed = SpeedX;
        g.Size = Size;
        g.Health = Health;
        g.HalfHeight = 33;
        g.Frame = TileKind(Name);
        g.Active = 1;
    }
    if (!searched) Game.SubData = "SpriteInit-P:" + Str(slot);
    if (IsPowerUpName(Name)) {
        PowerUpSprite& p = PowerUpSprites(slot);
        p.PosX = X;
        p.PosY = Y;
        p.SpeedX = SpeedX;
        p.SpeedY = SpeedY;
        p.Name = Name;
        p.Size = Size;
        p.FrameDelay = FrameDelay;
        p.Score = Score;
        p.Frame = 1;
        p.DelayCount = 0;
        p.CollideR = 0;
        p.CollideG = Collision::PowerUp;
        p.CollideB = slot;
        p.Active = 1;
    }
    if (IsActiveName(Name)) {
        ActiveSprite& a = ActiveSprites(slot);
        a.PosX = X;
        a.PosY = Y;
        a.SpeedX = SpeedX;
        a.SpeedY = SpeedY;
        a.Name = Name;
        a.Size = Size;
        a.Grow = Grow;
        a.Sound = Sound;
        a.Mode = Mode;
        a.Loops = Loops;
        a.FrameDelay = FrameDelay;
        a.Health = Health;
        a.Score = Score;
        a.Frame = 0;
        a.DelayCount = 0;
        a.LoopCount = 0;
        a.CollideR = 255;
        a.CollideG = Collision::Active;
        a.CollideB = slot;
        a.Direction = 1;
        a.Active = 1;
    } else if (IsProjectileName(Name)) {
        ProjectileSprite& p = ProjectileSprites(slot);
        p.PosX = X;
        p.PosY = Y;
        p.SpeedX = SpeedX;
        p.SpeedY = SpeedY;
        p.Name = Name;
        p.Size = Size;
        p.Sound = Sound;
        p.Life = Loops;
        p.FrameDelay = FrameDelay;
        p.Frame = 0;
        p.DelayCount = 0;
        p.CollideR = 255;
        p.CollideG = Collision::Projectile;
        p.CollideB = slot;
        p.Active = 1;
    } else if (IsLaserName(Name)) {
        LaserSprite& l = LaserSprites(slot);
        l.PosX = X;
        l.PosY = Y;
        l.SpeedX = SpeedX;
        l.SpeedY = SpeedY;
        l.Name = Name;
        l.Size = Size;
        l.Sound = Sound;
        l.FrameDelay = FrameDelay;
        l.Frame = 0;
        l.DelayCount = 0;
        l.Active = 1;
    }

    // The search's and the steps' own traces would be overwritten at once by
    // this one, with nothing in between that could read them.
    Game.SubData = "-SpriteInit:" + Str(slot);
}

void KillAllSprites() {
    Game.SubData = "KillAllSprites";
    for (int i = 1; i <= Game.MaxSprites; ++i) ActiveSprites(i).Active = 0;
    for (int i = 1; i <= Game.MaxGround; ++i) GroundSprites(i).Active = 0;
    for (int i = 1; i <= Game.MaxPowerUps; ++i) PowerUpSprites(i).Active = 0;
    for (int i = 1; i <= Game.MaxProjectiles; ++i) ProjectileSprites(i).Active = 0;
    for (int i = 1; i <= Game.MaxLasers; ++i) LaserSprites(i).Active = 0;
    // A beam removed before its last step would otherwise block every later beam.
    SpecialActive = 0;
    BeamRunning = 0;
    Game.SubData = "KillAllSprites-X";
}
