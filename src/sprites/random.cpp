// The game's two random functions. The number of draws per call is fixed, so
// the sequence of draws never depends on which branch a caller takes.
#include "sprites/sprites.h"

#include "platform/platform.h"

#include <cmath>

bool Chance(float Percent) {
    const float r = 100.0f * rand_next();
    return r <= Percent;
}

float RandomValue(float Range, float Min, std::string_view Sign) {
    const float v = Min + std::floor(Range * rand_next());
    const bool heads = Chance(50);  // drawn whatever the sign rule
    if (Sign == "-" || (Sign == "~" && heads)) return v == 0 ? 0.0f : -v;
    return v;
}
