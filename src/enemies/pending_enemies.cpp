// Placeholders so the program links while this subsystem is being built.
// Each goes as soon as the real routine exists; this file is then deleted.
#include "enemies/enemies.h"
#include "platform/platform.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))

PENDING void UpdateEnemyShip(const float& Slot) {}
PENDING void UpdateBoss(const float& Slot) {}
PENDING void VerticalPatrol(int Slot) {}
PENDING void TrackPlayerY(int Slot) {}
PENDING void DrawInSquare(int Slot, int32_t Picture) {}
PENDING void PaintCollisionBox(int Slot, float X1, float Y1, float X2, float Y2, uint32_t Colour) {}
PENDING void PaintCollisionBox(int Slot) {}
