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
void PlayerProbe(float X, float Y, bool Pod);
