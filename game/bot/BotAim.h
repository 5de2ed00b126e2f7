#pragma once
// Turning the view toward a point as a person drags the look area: the look axes of one
// frame, no faster than `maxTurnRate`. The view's heading is the one the look is turning
// to (its yaw and pitch with the weapon's pending kick), so the camera's smoothing never
// makes the bot turn twice.
#include "engine/core/Math.h"

class SmoothMouseLook;

class BotAim {
public:
    float maxTurnRate = 270.0f;  // degrees per second

    // The look axes for this frame; `errorDegrees` is the angle between the heading and
    // the point before the turn.
    eng::Vector2 Turn(const SmoothMouseLook& look, eng::Vector3 eye, eng::Vector3 point, float deltaTime,
                      float* errorDegrees = nullptr) const;
    // Where the look is heading (its forward), as a unit vector.
    static eng::Vector3 Heading(const SmoothMouseLook& look);
};
