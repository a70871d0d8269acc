// The enemy ships "Ship1" to "Ship8" and the asteroid "Ship0": one frame each.
#include "enemies/enemies.h"

#include "player/player.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "sprites/sprites.h"

namespace {

void Move(int slot) {
    ActiveSprite& s = ActiveSprites(slot);
    s.PosX += s.SpeedX;
}

void Retire(int slot) {
    ActiveSprite& s = ActiveSprites(slot);
    if (s.PosX <= 0) s.Active = 0;
}

// Looks at Health only: a ship retiring in the same frame still pays out.
void Death(int slot, bool asteroid) {
    ActiveSprite& s = ActiveSprites(slot);
    if (s.Health >= 1) return;
    s.Active = 0;
    Player1.Score += s.Score;
    if (!asteroid) Player1.Kills += 1;
    DropPowerUp(slot);
    Blast(s.PosX, s.PosY, 0, asteroid ? 15 : 20, 1, ExplosionSound::Own);
    // The explosion may have taken this very slot; it starts where the ship was.
    GenerateShrapnel(s.PosX, s.PosY, 4, asteroid ? "Debri" : "Metal");
}

// The ship is still alive in its slot. Testing the name too keeps a ship whose
// explosion took over the slot from being drawn and boxed after its death.
bool StillHere(int slot, const char* name) {
    const ActiveSprite& s = ActiveSprites(slot);
    return s.Active == 1 && s.Name == name;
}

void Draw(int slot, const char* name, int32_t picture) {
    if (!StillHere(slot, name)) return;
    DrawInSquare(slot, picture);
    PaintCollisionBox(slot);
}

// One kind of enemy ship: its name, its update, and its picture in ShipImages
// (the asteroid's pictures are AsteroidImages).
struct ShipKind {
    const char* Name;
    void (*Run)(int slot, const ShipKind& kind);
    int Picture;
};

void Draw(int slot, const ShipKind& kind) { Draw(slot, kind.Name, ShipImages(kind.Picture)); }

enum class At { Upper, Lower, Centre };

float ShotY(int slot, At at) {
    const ActiveSprite& s = ActiveSprites(slot);
    if (at == At::Upper) return s.PosY - s.Size;
    if (at == At::Lower) return s.PosY + s.Size;
    return s.PosY;
}

void Lase4(int slot, At at, float vx, float vy) {
    ShootLase4(ActiveSprites(slot).PosX, ShotY(slot, at), vx, vy);
}

void Ball1(int slot, At at, float vx, float vy) {
    ShootBall1(ActiveSprites(slot).PosX, ShotY(slot, at), vx, vy, 99);
}

void Ship8(int slot, const ShipKind& kind) {
    Move(slot);
    TrackPlayerY(slot);
    if (Chance(10)) {
        Lase4(slot, At::Upper, -25, RandomValue(4, 1, "~"));
        Lase4(slot, At::Lower, -25, RandomValue(4, 1, "~"));
    }
    Retire(slot);
    Death(slot, false);
    Draw(slot, kind);
}

void Ship7(int slot, const ShipKind& kind) {
    Move(slot);
    VerticalPatrol(slot);
    if (Chance(10)) {
        ActiveSprite& s = ActiveSprites(slot);
        s.Direction = s.Direction == 1 ? 2 : 1;
    }
    if (Chance(10)) Lase4(slot, At::Upper, -25, 0);
    if (Chance(10)) Lase4(slot, At::Lower, -25, 0);
    Retire(slot);
    Death(slot, false);
    Draw(slot, kind);
}

// The teleporter keeps its state in Frame: 1 flying, 2 vanishing, 3 jumping,
// 4 reappearing; Loops counts the teleport pictures.
void Ship6(int slot, const ShipKind& kind) {
    Move(slot);
    ActiveSprite& s = ActiveSprites(slot);
    if (s.Frame == 0) s.Frame = 1;
    if (s.Frame == 1) {
        if (Chance(4)) {
            PlaySound(Effect::Teleport);
            s.Frame = 2;
            s.Loops = 1;
        }
        if (Chance(10)) Ball1(slot, At::Upper, -15, 0);
        if (Chance(10)) Ball1(slot, At::Lower, -15, 0);
        Retire(slot);
        Death(slot, false);
    }
    if (!StillHere(slot, kind.Name)) return;
    if (s.Frame == 1) {
        Draw(slot, kind);
    } else if (s.Frame == 2) {
        DrawInSquare(slot, TeleportImages(int(s.Loops)));
        s.Loops += 1;
        if (s.Loops == 11) s.Frame = 3;
    } else if (s.Frame == 3) {
        s.Loops = 10;
        s.PosY = Player1.PosY;
        s.Frame = 4;
        PlaySound(Effect::Teleport);
    } else if (s.Frame == 4) {
        DrawInSquare(slot, TeleportImages(int(s.Loops)));
        s.Loops -= 1;
        if (s.Loops == 0) s.Frame = 1;
    }
}

void Ship5(int slot, const ShipKind& kind) {
    Move(slot);
    TrackPlayerY(slot);
    if (Chance(10)) Ball1(slot, At::Upper, -15, 0);
    if (Chance(10)) Ball1(slot, At::Lower, -15, 0);
    Retire(slot);
    Death(slot, false);
    Draw(slot, kind);
}

void Ship4(int slot, const ShipKind& kind) {
    Move(slot);
    VerticalPatrol(slot);
    if (Chance(10)) Ball1(slot, At::Upper, -12, RandomValue(4, 1, "~"));
    if (Chance(10)) Ball1(slot, At::Lower, -12, RandomValue(4, 1, "~"));
    Retire(slot);
    Death(slot, false);
    Draw(slot, kind);
}

void Ship3(int slot, const ShipKind& kind) {
    Move(slot);
    TrackPlayerY(slot);
    Retire(slot);
    Death(slot, false);
    Draw(slot, kind);
}

// Ships 2 and 1 test their shot after Death: a ship that just died or left
// can still fire once from where it was.
void Ship2(int slot, const ShipKind& kind) {
    Move(slot);
    Retire(slot);
    Death(slot, false);
    if (Chance(5)) Ball1(slot, At::Centre, -20, 0);
    Draw(slot, kind);
}

void Ship1(int slot, const ShipKind& kind) {
    Move(slot);
    Retire(slot);
    Death(slot, false);
    if (Chance(5)) Ball1(slot, At::Centre, -7, RandomValue(4, 0, "~"));
    Draw(slot, kind);
}

void Asteroid(int slot, const ShipKind& kind) {
    ActiveSprite& s = ActiveSprites(slot);
    if (s.Frame == 0) s.Frame = 1;
    if (s.PosX < 0) s.Active = 0;
    Move(slot);
    AdvancePicture(s, DelayTest::AtLeast, 3);
    Death(slot, true);
    if (StillHere(slot, kind.Name)) Draw(slot, kind.Name, AsteroidImages(int(s.Frame)));
}

}  // namespace

void UpdateEnemyShip(int Slot) {
    const ActiveSprite& s = ActiveSprites(Slot);
    static const ShipKind kinds[] = {{"Ship8", Ship8, 8}, {"Ship7", Ship7, 7}, {"Ship6", Ship6, 6},
                                     {"Ship5", Ship5, 5}, {"Ship4", Ship4, 4}, {"Ship3", Ship3, 3},
                                     {"Ship2", Ship2, 2}, {"Ship1", Ship1, 1},
                                     {"Ship0", Asteroid, 0}};
    for (const ShipKind& k : kinds) {
        if (s.Name == k.Name && s.Active == 1) {
            k.Run(Slot, k);
            return;
        }
    }
}
