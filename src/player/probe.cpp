// One collision probe of the ship or a pod: ramming, ground and pick-ups.
#include "player/player.h"

#include "shell/records.h"

#include <string>

void PlayerProbe(float X, float Y, bool Pod) {
    PlayerState& p = Player1;
    uint32_t c = image_get_pixel(X, Y);
    CollisionDetector = image_color_green(c);
    if (CollisionDetector == Collision::Active) {
        CollisionDetector = image_color_blue(c);
        if (!Pod) p.Health = 0;
        ActiveSprites(int(CollisionDetector)).Health = 0;
    } else if (CollisionDetector == Collision::Ground) {
        p.Health = 0;
    } else if (CollisionDetector == Collision::PowerUp) {
        CollisionDetector = image_color_blue(c);
        PowerUpSprite& u = PowerUpSprites(int(CollisionDetector));
        if (u.Active == 1) {
            std::string name = u.Name.trimmed();
            if (name == "Heal1") {
                sound_play(Sounds(Effect::Heal1));
                p.Health += 1;
            } else if (name == "Heal5") {
                sound_play(Sounds(Effect::Heal5));
                p.Health += 5;
            } else if (name == "Upgra") {
                sound_play(Sounds(Effect::Upgrade));
                p.WeaponLevel += 1;
                if (p.WeaponLevel > 5) p.WeaponLevel = 3;
            } else if (name == "SLasp") {
                sound_play(Sounds(Effect::SLaser));
                p.SpecialCharges += 1;
                if (p.SpecialCharges > 5) p.SpecialCharges = 5;
            } else if (name == "XLife") {
                sound_play(Sounds(Effect::XLife));
                p.Lives += 1;
            }
            p.Score += u.Score;
            u.Active = 0;
        }
    }
    if (p.Health > p.MaxHealth) p.Health = p.MaxHealth;
}
