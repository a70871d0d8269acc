// What the in-process world fixtures share: a 1280 x 720 game with the
// standard table limits and empty tables, run-time errors as exceptions, and
// whole-layer pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "shell/records.h"

#include <algorithm>
#include <cstdint>

struct RunTimeError {
    int code;
};
[[noreturn]] inline void ThrowRunTimeError() { throw RunTimeError{error_code()}; }

namespace world {

constexpr int W = 1280, H = 720;
constexpr uint32_t kBlack = 0xFF000000u;

inline void ClearTables() {
    for (int i = 0; i <= MAX_SPRITES; ++i) ActiveSprites(i) = ActiveSprite{};
    for (int i = 0; i <= MAX_GROUND; ++i) GroundSprites(i) = GroundSprite{};
    for (int i = 0; i <= MAX_POWERUPS; ++i) PowerUpSprites(i) = PowerUpSprite{};
    for (int i = 0; i <= MAX_PROJECTILES; ++i) ProjectileSprites(i) = ProjectileSprite{};
    for (int i = 0; i <= MAX_LASERS; ++i) LaserSprites(i) = LaserSprite{};
}

// Fresh records, empty tables, no beam, no trigger; the error handler throws.
inline void ResetWorld() {
    error_set_handler(ThrowRunTimeError);
    Game = GameState{};
    Player1 = PlayerState{};
    Game.ResX = W;
    Game.ResY = H;
    Game.ImageMode = 32;
    Game.MaxSprites = MAX_SPRITES;
    Game.MaxGround = MAX_GROUND;
    Game.MaxPowerUps = MAX_POWERUPS;
    Game.MaxProjectiles = MAX_PROJECTILES;
    Game.MaxLasers = MAX_LASERS;
    Game.ShipsActive = 1;
    Game.ScrollSpeed = 1;
    Game.SpeedRequested = 1;
    ClearTables();
    TriggerFlag = 0;
    SpecialActive = 0;
    BeamRunning = 0;
    CollisionDetector = 0;
}

inline void ClearLayer(int32_t layer) {
    uint32_t* px = image_pixels(layer);
    std::fill(px, px + W * H, kBlack);
}

inline uint32_t Rgb(int r, int g, int b) {
    return kBlack | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Pixels of a layer with exactly this colour, alpha aside.
inline int CountColour(int32_t layer, uint32_t colour) {
    const uint32_t* px = image_pixels(layer);
    int n = 0;
    for (int i = 0; i < W * H; ++i) n += (px[i] | kBlack) == colour;
    return n;
}

}  // namespace world
