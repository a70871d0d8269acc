// One collision probe of the ship or a pod: ramming, ground and pick-ups.
#include "player/player.h"

#include "shell/records.h"
#include "sprites/sprites.h"

#include <string>

// Reads from whatever image is the current source, so the caller must have selected the collision
// layer first.
void PlayerProbe(float X, float Y, bool Pod) {
    PlayerState& p = Player1;
    uint32_t c = image_get_pixel(X, Y);
    CollisionDetector = image_color_green(c);
    if (CollisionDetector == Collision::Active) {
        CollisionDetector = image_color_blue(c);
        // A pod rams at no cost to the ship, but ground under either kind of probe is fatal.
        if (!Pod) p.Health = 0;
        ActiveSprites(int(CollisionDetector)).Health = 0;
    } else if (CollisionDetector == Collision::Ground) {
        p.Health = 0;
    } else if (CollisionDetector == Collision::PowerUp) {
        CollisionDetector = image_color_blue(c);
        PowerUpSprite& u = PowerUpSprites(int(CollisionDetector));
        // Several probes can read the same painted box, so clearing Active below keeps a power-up
        // from being given twice.
        if (u.Active == 1) {
            if (const PowerUpKind* kind = PowerUpKindOf(u.Name.trimmed())) {
                sound_play(Sounds(kind->PickUpSound));
                kind->Give(p);
            }
            p.Score += u.Score;
            u.Active = 0;
        }
    }
    if (p.Health > p.MaxHealth) p.Health = p.MaxHealth;
}
