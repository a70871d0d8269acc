// Player ship, pods, shots, special beam, enemy projectiles and probes.
#pragma once

#include <string_view>

void UpdatePods();
void UpdatePlayer();
void FireLasers();
void MoveLasers();
void MoveProjectiles();
// The names of the laser kinds and of the projectile kinds, compared in full
// (SpriteInit writes such a name into LaserSprites or ProjectileSprites).
bool IsLaserName(std::string_view Name);
bool IsProjectileName(std::string_view Name);

// The shots that recur, each a SpriteInit: the enemies' into the projectile
// table (projectiles.cpp), the player's into the laser table (lasers.cpp).
// A "Ball1" from (X, Y); Life is only kept, as only debris counts it down.
void ShootBall1(float X, float Y, float SpeedX, float SpeedY, float Life);
void ShootLase4(float X, float Y, float SpeedX, float SpeedY);
// The boss beam "Lase3" from (X, Y) to the left screen edge, into Slot of the
// projectile table (4: its first free slot).
void ShootLase3(float X, float Y, int Slot);
// A player's "Laser" from (X, Y) to the right; a silent one plays no sound.
void ShootLaser(float X, float Y, float SpeedY, bool Silent);
// The special beam "SLase" with its head centred at (X, Y).
void ShootSpecialBeam(float X, float Y);
void PlayerProbe(float X, float Y, bool Pod);
