// The player's shots (fired by the fire timer) and the special beam.
#include "player/player.h"

#include "shell/records.h"
#include "sprites/sprites.h"

namespace {

// One shot: move, draw, then scan the row ahead of it for a target.
void MoveShot(LaserSprite& s) {
    // Frame 0 marks a new shot. Setting it to 1 here makes the launch sound play once, and a
    // nonzero Sound skips it.
    if (s.Frame == 0) {
        s.Frame = 1;
        if (s.Sound == 0) sound_play(Sounds(Effect::Laser));
    }
    // The limit is tested before the move. At SpeedX 20 a shot is retired once PosX passes ResX +
    // 21, and it is then neither moved, drawn nor scanned.
    if (s.PosX > Game.ResX - s.SpeedX + 41) {
        s.Active = 0;
    } else {
        s.PosX += s.SpeedX;
        s.PosY += s.SpeedY;
    }
    if (s.Active != 1) return;

    image_set_dest(SpriteLayer);
    draw_image(LaserImage, s.PosX, s.PosY);

    image_set_source(CollisionLayer);
    float y = s.PosY + 11;
    // The scan covers one whole step ahead, so a fast shot cannot jump a thin target. At SpeedX 20
    // it reads offsets 40 to 60, and the next pass starts at the old offset 60.
    float last = s.PosX + s.SpeedX + 40;
    for (float x = s.PosX + 40; x <= last; x += 1) {
        uint32_t c = image_get_pixel(x, y);
        int green = image_color_green(c);
        int blue = image_color_blue(c);
        if (green == Collision::Ground) {
            // Ground slots run past 255, so they are read from red and blue.
            int t = GroundSlotOf(c);
            if (t == 0 || !(x < Game.ResX - 1)) continue;
            CollisionDetector = t;
            s.Active = 0;
            GroundSprite& g = GroundSprites(t);
            if (g.Health > 0) g.Health -= 1;
            HitFlash(x, y, g.Speed);
            break;
        }
        // The ship's own box and reads off the layer (blue 255) are passed.
        if (blue == 0 || !(x < Game.ResX - 1) || blue >= Collision::ShipBlue) continue;
        CollisionDetector = blue;
        if (green == Collision::Active) {
            s.Active = 0;
            ActiveSprite& a = ActiveSprites(int(CollisionDetector));
            if (a.Health > 0) a.Health -= 1;
            // The flash shows only on a target that survives the hit.
            if (a.Health > 0) HitFlash(x, y, 0);
            break;
        }
        // Power-ups, projectiles and the pods do not stop a shot.
    }
}

// Strikes by position, not by collision pixels: whatever has its PosY strictly within Size of the
// beam's and lies right of the ship is hit. With PosY 200 and Size 80 that is between 120 and 280.
void BeamBlast(const LaserSprite& b) {
    if (b.Sound == 0) sound_play(Sounds(Effect::Blast));
    float top = b.PosY - b.Size, bottom = b.PosY + b.Size;
    for (int i = 1; i <= Game.MaxSprites; ++i) {
        ActiveSprite& a = ActiveSprites(i);
        if (a.Active == 1 && a.PosY > top && a.PosY < bottom && a.PosX > Player1.PosX)
            a.Health -= 50;
    }
    for (int i = 1; i <= Game.MaxProjectiles; ++i) {
        ProjectileSprite& p = ProjectileSprites(i);
        if (p.Active == 1 && p.PosY > top && p.PosY < bottom && p.PosX > Player1.PosX)
            p.Active = 0;
    }
}

// Body and head pictures by beam step (0: none).
struct BeamStep {
    int body, head;
};
// Indexed directly by Frame, so entry 0 only fills the place of the launch step. Steps 12 to 14
// run the heads of steps 1 to 3 backwards, which closes the beam.
constexpr BeamStep kBeamSteps[15] = {
    {0, 0},  {0, 17}, {0, 16}, {0, 15}, {14, 13}, {12, 11}, {12, 11}, {10, 9},
    {8, 7},  {6, 5},  {4, 3},  {2, 1},  {0, 15},  {0, 16},  {0, 17},
};

// Frame drives the beam: 0 launches it, 6 strikes and 14 ends it. The locks taken at launch are
// released only at step 14, so a change to the steps must still reach it.
void MoveBeam(LaserSprite& b) {
    if (b.Frame == 0) {
        Player1.ControlLock = 1;
        b.Frame = 1;
        // A second beam fired during the first is switched off, though it still draws its first
        // picture in this pass.
        if (BeamRunning == 1) b.Active = 0;
        BeamRunning = 1;
        if (b.Sound == 0) sound_play(Sounds(Effect::Charge));
    }

    int f = b.Frame;
    if (f >= 1 && f <= 14) {
        image_set_dest(SpriteLayer);
        const BeamStep& st = kBeamSteps[f];
        // The body runs from just inside the head's left edge to the screen's right edge. The head
        // is drawn after it to cover the joint.
        if (st.body != 0)
            draw_image(SpecialBeamImages(st.body), b.PosX + 10 - b.Size, b.PosY - b.Size,
                       Game.ResX, b.PosY + b.Size);
        draw_image(SpecialBeamImages(st.head), b.PosX - b.Size, b.PosY - b.Size,
                   b.PosX + b.Size, b.PosY + b.Size);
        if (f == 6) {
            BeamBlast(b);
            // Leaving step 6 by hand makes the blast land once, however many passes a picture
            // lasts.
            b.Frame = 7;
        } else if (f == 14) {
            b.Active = 0;
            Player1.ControlLock = 0;
            SpecialActive = 0;
            BeamRunning = 0;
        }
    }

    AdvancePicture(b, DelayTest::Equal);
}

// The laser kinds: the player's shot and the special beam.
struct LaserKind {
    const char* Name;
    void (*Move)(LaserSprite& s);
};
// A new kind needs its row here, because both IsLaserName and MoveLasers go by this table.
const LaserKind LaserKinds[] = {{"Laser", MoveShot}, {"SLase", MoveBeam}};

const LaserKind* KindOf(std::string_view name) {
    for (const LaserKind& k : LaserKinds)
        if (name == k.Name) return &k;
    return nullptr;
}

}  // namespace

bool IsLaserName(std::string_view Name) { return KindOf(Name) != nullptr; }

void ShootLaser(float X, float Y, float SpeedY, bool Silent) {
    SpriteInit(X, Y, 20, SpeedY, "Laser", 0, 0, Silent ? 1 : 0, 1, 0, 1, 30, 0, 0);
}

void ShootSpecialBeam(float X, float Y) {
    SpriteInit(X, Y, 0, 0, "SLase", 80, 0, 0, 1, 0, 1, 1, 0, 0);
}

void FireLasers() {
    const PlayerState& p = Player1;
    float x = p.PosX + 15, y = p.PosY + 3;
    // Each volley has one sounding shot, the rest being silent. Levels above 3 add a shot from
    // each pod, and levels below 1 fire nothing.
    switch (int(p.WeaponLevel)) {
    case 1:
        ShootLaser(x, y, 0, false);
        break;
    case 2:
        ShootLaser(x, y, 0.5f, false);
        ShootLaser(x, y, -0.5f, true);
        break;
    case 3:
        ShootLaser(x, y, 1, false);
        ShootLaser(x, y, 0, true);
        ShootLaser(x, y, -1, true);
        break;
    default:
        if (p.WeaponLevel > 3) {
            ShootLaser(x, y, 0, false);
            ShootLaser(p.PosX + 10, p.UpperPodY - 4, 0, true);
            ShootLaser(p.PosX + 10, p.LowerPodY - 4, 0, true);
        }
        break;
    }
}

void MoveLasers() {
    for (int i = 1; i <= Game.MaxLasers; ++i) {
        LaserSprite& s = LaserSprites(i);
        if (s.Active != 1) continue;
        // A slot whose name is not in the table stays as it is.
        if (const LaserKind* kind = KindOf(s.Name.trimmed())) kind->Move(s);
    }
}
