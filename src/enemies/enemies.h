// Enemy ships and bosses: the movement steps they share. Their updates,
// UpdateEnemyShip and UpdateBoss, are declared by the sprite world that calls
// them, beside the drawing steps they use (sprites/sprites.h).
#pragma once

constexpr int BossSlot = 20;

// Shared steps on the record in Slot of ActiveSprites.
void VerticalPatrol(int Slot);
void TrackPlayerY(int Slot);
