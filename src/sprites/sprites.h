// Sprite world routines: creation, the per-frame pass, explosions, power-ups,
// ground tiles, random functions and picture loading.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void SpriteInit(float X, float Y, float SpeedX, float SpeedY, std::string_view Name,
                float Size, float Grow, float Sound, float Mode, float Loops, int Slot,
                float FrameDelay, float Health, float Score);
int FindEmptySprite(std::string_view Group);
void KillAllSprites();
void UpdateSpriteTables();
float FindClearY(float X, float Y, float Step);
void UpdateSprites();
void GenerateShrapnel(float X, float Y, int Count, std::string_view Name);
void DropPowerUp(int Slot);
void MovePowerUps();
void DrawGroundCollision();
void ScrollGround();
void UpdateGroundTiles();
void SlowGround();
bool Chance(float Percent);
float RandomValue(float Range, float Min, std::string_view Sign);
void LoadImages();
// Ground slot of a collision pixel: red holds the high part, blue the low.
int GroundSlotOf(uint32_t color);
// The collision colour a ground tile in this slot paints (green 10).
uint32_t GroundColour(int slot);
