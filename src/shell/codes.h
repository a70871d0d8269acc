// The numbers the game passes around, each named once: the collision kinds
// and the player's blues of the collision layer, the sound effect numbers and
// the key codes the game tests.
#pragma once

// The collision layer: every object that can be hit paints its
// box in a colour whose green is its kind and whose blue is its slot (ground
// tiles carry the high part of their slot in red, see GroundColour).
namespace Collision {
constexpr int Active = 1;       // ActiveSprites: ships, bosses and their parts
constexpr int Ground = 10;      // GroundSprites: tiles and turrets
constexpr int PowerUp = 20;     // PowerUpSprites
constexpr int Projectile = 30;  // ProjectileSprites
// The player paints green 0: the blue tells the ship from its pods, and the
// red is read by nobody.
constexpr int ShipRed = 255, ShipBlue = 254;
constexpr int PodRed = 250, PodBlue = 250;
}  // namespace Collision

// The sound effects by number: Sounds(n) holds the n-th file of the effect
// file list (EffectFiles in audio.cpp), whose order this is.
namespace Effect {
enum Number : int {
    None = 0,  // no effect: a kind without a sound of its own
    SmallExplosion = 1,
    BigExplosion,
    Laser,
    Ball1,
    ShipHit,
    PlayerDeath,
    Charge,
    Blast,
    Laser3Charge,
    Laser3,
    Teleport,
    Laser4,
    Boss3Sep,
    Heal1,
    Heal5,
    Upgrade,
    SLaser,
    Start,
    Gameover,
    XLife,
};
constexpr int Count = XLife;
}  // namespace Effect

// The key codes the game tests with key_down.
namespace Key {
constexpr int Tab = 9;
constexpr int Esc = 27;
constexpr int UpperN = 78;
constexpr int UpperQ = 81;
constexpr int LowerN = 110;
constexpr int LowerQ = 113;
}  // namespace Key
