// Placeholders so the program links while this subsystem is being built.
// Each goes as soon as the real routine exists; this file is then deleted.
#include "sprites/sprites.h"
#include "platform/platform.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))

PENDING void SpriteInit(float X, float Y, float SpeedX, float SpeedY, std::string_view Name, float Size, float Grow, float Sound, float Mode, float Loops, float Slot, float FrameDelay, float Health, float Score) {}
PENDING float FindEmptySprite(std::string_view Group) { return 0; }
PENDING void KillAllSprites() {}
PENDING void UpdateSpriteTables() {}
PENDING float FindClearY(float X, float Y, float Step) { return 0; }
PENDING void UpdateSprites() {}
PENDING void GenerateShrapnel(float X, float Y, float Count, std::string_view Name) {}
PENDING void DropPowerUp(const float& Slot) {}
PENDING void MovePowerUps() {}
PENDING void DrawGroundCollision() {}
PENDING void ScrollGround() {}
PENDING void UpdateGroundTiles() {}
PENDING void SlowGround() {}
PENDING float Chance(float Percent) { return 0; }
PENDING float RandomValue(float Range, float Min, std::string_view Sign) { return 0; }
PENDING void LoadImages() {}
PENDING int GroundSlotOf(uint32_t color) { return 0; }
