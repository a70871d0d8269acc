// Enemy ships and bosses, and the movement and drawing steps they share.
#pragma once

#include <cstdint>

constexpr int BossSlot = 20;

void UpdateEnemyShip(int Slot);
void UpdateBoss(int Slot);
// Shared steps on the record in Slot of ActiveSprites.
void VerticalPatrol(int Slot);
void TrackPlayerY(int Slot);
void DrawInSquare(int Slot, int32_t Picture);
void PaintCollisionBox(int Slot, float X1, float Y1, float X2, float Y2, uint32_t Colour);
void PaintCollisionBox(int Slot);  // the full square in the record's own colour
