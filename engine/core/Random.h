#pragma once
// Seedable random numbers shared by the game. One generator, so a fixed seed
// (--seed N) replays a run.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);      // returns min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value();                                      // [0, 1], both ends included
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
};

}  // namespace eng
