// Enemy projectiles: shots, the boss beam and debris pieces. Each reads the
// collision pixel just left of its box and resolves its own hits.
#include "player/player.h"

#include "enemies/enemies.h"
#include "shell/records.h"
#include "sprites/sprites.h"

#include <string>

namespace {

void Flash(const ProjectileSprite& p, float size, ExplosionSound::Field sound, float speedX) {
    Blast(p.PosX, p.PosY, speedX, size, 0, sound);
}
void HitExplosion(const ProjectileSprite& p) { Flash(p, 15, ExplosionSound::ShipHit, 0); }
void SmallFlash(const ProjectileSprite& p) { Flash(p, 10, ExplosionSound::Own, 0); }
void GroundFlash(const ProjectileSprite& p, uint32_t c) {
    HitFlash(p.PosX, p.PosY, GroundSprites(GroundSlotOf(c)).Speed);
}

uint32_t ReadProbe(const ProjectileSprite& p) {
    image_set_source(CollisionLayer);
    uint32_t c = image_get_pixel(p.PosX - (p.Size + 1), p.PosY);
    CollisionDetector = image_color_blue(c);
    return c;
}

// The first pass plays the launch sound unless the creator asked for none.
void FirstPass(ProjectileSprite& p, Effect::Number sound) {
    if (p.Frame == 0) {
        if (p.Sound == 0) sound_play(Sounds(sound));
        p.Frame = 1;
    }
}

// A probe on the ship (blue ShipBlue) costs it `damage`; one on a pod
// (PodBlue) only stops the shot.
void HitShipOrPod(ProjectileSprite& p, int blue, int damage) {
    if (blue != Collision::ShipBlue && blue != Collision::PodBlue) return;
    if (blue == Collision::ShipBlue) Player1.Health -= damage;
    p.Active = 0;
    HitExplosion(p);
}

void MoveBall(ProjectileSprite& p) {
    p.PosY += p.SpeedY;
    p.PosX += p.SpeedX;
    if (p.PosX <= 0) p.Active = 0;
    if (p.PosY <= 0 || p.PosY >= Game.ResY) p.Active = 0;
    p.Frame += 1;
    if (p.Frame == 5) p.Frame = 1;

    // A shot taken off at the edge still hits in this pass.
    uint32_t c = ReadProbe(p);
    int green = image_color_green(c), blue = image_color_blue(c);
    if (green == Collision::Ground) {
        p.Active = 0;
        GroundFlash(p, c);
    } else if (green != Collision::Projectile) {  // other projectiles are passed through
        HitShipOrPod(p, blue, 1);
    }
    if (p.Active == 1) DrawAndPaintSquare(p, BallImages(p.Frame));
}

void MoveLaser4(ProjectileSprite& p) {
    p.PosX += p.SpeedX;
    p.PosY += p.SpeedY;
    if (p.PosX <= 0) p.Active = 0;

    uint32_t c = ReadProbe(p);
    // Ground slots 250 and 254 share their blue with the pods and the ship.
    if (image_color_green(c) == Collision::Ground) {
        p.Active = 0;
        GroundFlash(p, c);
    } else {
        HitShipOrPod(p, image_color_blue(c), 2);
    }
    if (p.Active == 1) DrawAndPaintSquare(p, Laser4Image);
}

void MoveBossBeam(ProjectileSprite& p) {
    if (p.Active != 1) return;
    p.PosY = ActiveSprites(BossSlot).PosY;
    image_set_dest(SpriteLayer);
    int f = p.Frame;
    float top = p.PosY - p.Size, bottom = p.PosY + p.Size;
    if (f >= 1 && f <= 7) {
        draw_image(Laser3Images(f), p.PosX, top, 0, bottom);
        AdvancePicture(p, DelayTest::AtLeast);
    } else if (f >= 8 && f <= 14) {
        if (Player1.PosY > top && Player1.PosY < bottom && Player1.Health > 0) Player1.Health = 0;
        draw_image(Laser3Images(7), p.PosX, top, 0, bottom);
        draw_image(LightningImages(f - 7), p.PosX, p.PosY - 50, 0, p.PosY + 50);
        p.Frame += 1;
    } else if (f == 15) {
        p.Frame = 27;
        if (p.Sound == 0) sound_play(Sounds(Effect::Laser3));
    } else if (f > 20) {
        draw_image(Laser3Images(f - 20), p.PosX, top, 0, bottom);
        p.Frame -= 1;
        if (p.Frame == 20) p.Active = 0;
    }
}

void MoveDebris(ProjectileSprite& p, bool metal) {
    p.PosY += p.SpeedY;
    p.PosX += p.SpeedX;
    if (p.PosX <= 0 || p.PosX > Game.ResX) p.Active = 0;
    if (p.PosY <= 0 || p.PosY >= Game.ResY) p.Active = 0;

    // A piece does not collide where it was born.
    if (p.Frame != 0) {
        uint32_t c = ReadProbe(p);
        int green = image_color_green(c), blue = image_color_blue(c);
        if (green == Collision::Active) {
            p.Active = 0;
            ActiveSprite& a = ActiveSprites(blue);
            a.Health -= 1;
            if (a.Health > 0) SmallFlash(p);
        } else if (green == Collision::Ground || p.Life == 0) {
            p.Active = 0;
            SmallFlash(p);
        } else if (green == Collision::Projectile) {
            p.Active = 0;
            ProjectileSprites(blue).Active = 0;
            SmallFlash(p);
        } else {
            HitShipOrPod(p, blue, 1);
        }
    }
    p.Frame += 1;
    if (metal && p.Frame == 9) p.Frame = 1;
    if (!metal && p.Frame == 4) p.Frame = 1;
    if (p.Active == 1) {
        DrawAndPaintSquare(p, metal ? ShrapImages(p.Frame) : AsteroidImages(p.Frame));
        p.Life -= 1;
    }
}

void MoveMetalDebris(ProjectileSprite& p) { MoveDebris(p, true); }
void MoveRockDebris(ProjectileSprite& p) { MoveDebris(p, false); }

// The projectile kinds: the enemy shots, the boss beam and the debris
// pieces, with the sound their first pass plays (FirstPass) and their move.
struct ProjectileKind {
    const char* Name;
    Effect::Number LaunchSound;
    void (*Move)(ProjectileSprite& p);
};
const ProjectileKind ProjectileKinds[] = {
    {"Ball1", Effect::Ball1, MoveBall},
    {"Lase4", Effect::Laser4, MoveLaser4},
    {"Lase3", Effect::Laser3Charge, MoveBossBeam},
    {"Metal", Effect::None, MoveMetalDebris},  // a piece has no first pass
    {"Debri", Effect::None, MoveRockDebris},
};

const ProjectileKind* KindOf(std::string_view name) {
    for (const ProjectileKind& k : ProjectileKinds)
        if (name == k.Name) return &k;
    return nullptr;
}

}  // namespace

bool IsProjectileName(std::string_view Name) { return KindOf(Name) != nullptr; }

void ShootBall1(float X, float Y, float SpeedX, float SpeedY, float Life) {
    SpriteInit(X, Y, SpeedX, SpeedY, "Ball1", 5, 0, 0, 3, Life, 4, 1, 0, 0);
}

void ShootLase4(float X, float Y, float SpeedX, float SpeedY) {
    SpriteInit(X, Y, SpeedX, SpeedY, "Lase4", 5, 0, 0, 1, 1, 4, 1, 0, 0);
}

void ShootLase3(float X, float Y, int Slot) {
    SpriteInit(X, Y, 0, 0, "Lase3", 20, 0, 0, 2, 1, Slot, 2, 0, 0);
}

void MoveProjectiles() {
    image_set_source(CollisionLayer);
    for (int i = 1; i <= Game.MaxProjectiles; ++i) {
        ProjectileSprite& p = ProjectileSprites(i);
        if (p.Active != 1) continue;
        const ProjectileKind* kind = KindOf(p.Name.trimmed());
        if (!kind) continue;
        if (kind->LaunchSound != Effect::None) FirstPass(p, kind->LaunchSound);
        kind->Move(p);
    }
    image_set_dest(SpriteLayer);
}
