// The active table's pass: ships and bosses are handed on, explosions and the
// crossing trigger run here. Also the debris scatter of destroyed things.
#include "sprites/sprites.h"

#include "shell/records.h"
#include "shell/shell.h"

namespace {

// The sound an "Expl1" starts with, by its Sound field; other values are silent.
struct StartSound {
    int Field;
    Effect::Number Sound;
};
constexpr StartSound Explosion1Sounds[] = {{ExplosionSound::Own, Effect::SmallExplosion},
                                           {ExplosionSound::ShipHit, Effect::ShipHit},
                                           {ExplosionSound::PlayerDeath, Effect::PlayerDeath},
                                           {ExplosionSound::Boss3Sep, Effect::Boss3Sep}};

void Explosion1(int slot) {
    ActiveSprite& e = ActiveSprites(slot);
    if (e.Frame == 0) {
        for (const StartSound& s : Explosion1Sounds)
            if (e.Sound == s.Field) PlaySound(s.Sound);
        e.Frame = 1;
    } else if (AdvancePicture(e, DelayTest::Equal)) {
        e.PosX += e.SpeedX;
        e.PosY += e.SpeedY;
        e.Size += int(e.Grow);
        if (e.Frame == 15) {
            if (e.Mode == 2) {
                e.Active = 0;
            } else if (e.Mode == 3) {
                if (e.LoopCount != e.Loops) {
                    e.Frame = 1;
                    e.LoopCount += 1;
                } else {
                    e.Active = 0;
                }
            }
        }
    }
    if (e.Active == 1) DrawInSquare(slot, Explosion1Images(int(e.Frame)));
}

void Explosion2(int slot) {
    ActiveSprite& e = ActiveSprites(slot);
    if (e.Frame == 0) {
        if (e.Sound == ExplosionSound::Own) PlaySound(Effect::BigExplosion);
        Burst(e.PosX, e.PosY, ExplosionSound::Silent);
        e.Frame = 1;
    } else if (AdvancePicture(e, DelayTest::Equal)) {
        e.Size += int(e.Grow);
        if (e.Frame == 6) e.Active = 0;
    }
    if (e.Active == 1) DrawInSquare(slot, Explosion2Images(int(e.Frame)));
}

// The burst: eight explosions flying outwards, only the first with a sound.
void Explosion3(int slot) {
    ActiveSprite& e = ActiveSprites(slot);
    e.Active = 0;
    const float x = e.PosX, y = e.PosY, size = e.Size, grow = e.Grow, mode = e.Mode,
                loops = e.Loops, delay = e.FrameDelay, sound = e.Sound;
    static const float dirs[8][2] = {{7, 0},   {0, 7},   {-7, 0}, {0, -7},
                                     {-5, -5}, {5, -5}, {-5, 5}, {5, 5}};
    for (int k = 0; k < 8; ++k)
        SpriteInit(x, y, dirs[k][0], dirs[k][1], "Expl1", size, grow,
                   k == 0 ? sound : float(ExplosionSound::Silent), mode, loops, 0, delay, 0, 0);
}

void Trigger(int slot) {
    ActiveSprite& t = ActiveSprites(slot);
    if (t.Frame == 0) {
        TriggerFlag = 1;
        t.Frame = 1;
    }
    if (t.Frame == 1) t.PosX += t.SpeedX;
    if (t.PosX < 0) {
        t.Active = 0;
        TriggerFlag = 0;
    }
}

// Enemy ships act only while the stage lets them (stage command "SHIPS").
void EnemyShip(int slot) {
    if (Game.ShipsActive == 1) UpdateEnemyShip(slot);
}

// The active kinds by the start of their name (a whole name for the
// explosions), tried in this order; a record of no kind stands still.
struct ActiveKind {
    std::string_view Start;
    void (*Update)(int Slot);
};
constexpr ActiveKind ActiveKinds[] = {{"Ship", EnemyShip},   {"Expl1", Explosion1},
                                      {"Expl2", Explosion2}, {"Bos", UpdateBoss},
                                      {"Expl3", Explosion3}, {"Trig", Trigger}};

}  // namespace

void UpdateSprites() {
    const int last = Game.MaxSprites;
    for (int i = 1; i <= last; ++i) {
        const ActiveSprite& s = ActiveSprites(i);
        if (s.Active != 1) continue;
        for (const ActiveKind& k : ActiveKinds) {
            if (s.Name.left(int(k.Start.size())) == k.Start) {
                k.Update(i);
                break;
            }
        }
    }
}

void Blast(float X, float Y, float SpeedX, float Size, float Grow, ExplosionSound::Field Sound) {
    SpriteInit(X, Y, SpeedX, 0, "Expl1", Size, Grow, Sound, 2, 0, 0, 1, 0, 0);
}

void LoopedBlast(float X, float Y, float Size, float Grow, ExplosionSound::Field Sound) {
    SpriteInit(X, Y, 0, 0, "Expl1", Size, Grow, Sound, 3, 2, 0, 1, 0, 0);
}

void HitFlash(float X, float Y, float SpeedX) { Blast(X, Y, SpeedX, 15, 0, ExplosionSound::Own); }

void Burst(float X, float Y, ExplosionSound::Field Sound) {
    SpriteInit(X, Y, 0, 0, "Expl3", 10, 1, Sound, 3, 2, 0, 1, 0, 0);
}

void GenerateShrapnel(float X, float Y, int Count, std::string_view Name) {
    Game.SubData = "Generating Shrapnel";
    const int n = int(RandomValue(Count, 1, "+"));  // a whole number from 1
    for (int p = 1; p <= n; ++p) {
        float vx = std::floor(10.0f * rand_next()) - 5;
        float vy = std::floor(10.0f * rand_next()) - 5;
        float life = 20 + std::floor(20.0f * rand_next());
        SpriteInit(X, Y, vx, vy, Name, 10, 0, 0, 0, life, 4, 1, 0, 0);
    }
    Game.SubData = "Generated Shrapnel (" + Str(n) + ")";
}
