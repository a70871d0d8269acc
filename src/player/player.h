// Player ship, pods, shots, special beam, enemy projectiles and probes.
#pragma once

void UpdatePods();
void UpdatePlayer();
void FireLasers();
void MoveLasers();
void MoveProjectiles();
void PlayerProbe(float X, float Y, bool Pod);
