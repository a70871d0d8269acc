// Checks shared by the boss tests: the draws around a fire chance's bound,
// and the small explosion a boss part leaves where it dies.
#pragma once

#include "shell/records.h"

#include <gtest/gtest.h>

#include <array>

// One controlled draw against a fire chance and whether it fires.
struct BoundDraw {
    float draw;
    bool fires;
};

// Just under the bound and at it the shot is fired; just over it, not.
inline std::array<BoundDraw, 3> DrawsAround(float bound) {
    return {{{bound - 0.0001f, true}, {bound, true}, {bound + 0.0001f, false}}};
}

// A dying part's explosion: Size 10, growing by 1, sound 3, mode 3, two
// loops of one frame each (its name and place are the caller's to check).
inline void ExpectPartExplosion(const ActiveSprite& e) {
    EXPECT_EQ(int(e.Size), 10);
    EXPECT_EQ(int(e.Grow), 1);
    EXPECT_EQ(int(e.Sound), 3);
    EXPECT_EQ(int(e.Mode), 3);
    EXPECT_EQ(int(e.Loops), 2);
    EXPECT_EQ(int(e.FrameDelay), 1);
}
