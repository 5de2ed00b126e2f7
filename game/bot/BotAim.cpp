/*
 * Turns the gap between the look's heading and a wanted point into yaw and pitch degrees, caps it,
 * and divides it by the look's gain so that it can be written to the look axes.
 */
#include "game/bot/BotAim.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/player/SmoothMouseLook.h"

using namespace eng;

namespace {
float Yaw(Vector3 d) { return std::atan2(d.x, d.z) * Mathf::Rad2Deg; }
float Pitch(Vector3 d) { return std::asin(Mathf::Clamp(d.y, -1.0f, 1.0f)) * Mathf::Rad2Deg; }
}  // namespace

Vector3 BotAim::Heading(const SmoothMouseLook& look) {
    return (look.originalRotation * look.xQuaternion * look.yQuaternion) * Vector3::forward();
}

Vector2 BotAim::Turn(const SmoothMouseLook& look, Vector3 eye, Vector3 point, float deltaTime,
                     float* errorDegrees) const {
    Vector3 want = (point - eye).normalized();
    Vector3 heading = Heading(look);
    if (errorDegrees) *errorDegrees = Vector3::Angle(heading, want);
    if (want.sqrMagnitude() == 0.0f) return {};
    Vector2 turn{Mathf::DeltaAngle(Yaw(heading), Yaw(want)), Pitch(want) - Pitch(heading)};
    float step = maxTurnRate * deltaTime;
    // Both axes shrink by the same factor, which keeps the direction: at 270 degrees a second and
    // 0.02 s the step is 5.4, so a turn of (6, 8) becomes (3.24, 4.32).
    if (float m = turn.magnitude(); m > step) turn = turn * (step / m);
    // The look adds axis × sensitivity × time scale degrees a frame.
    float perUnit = look.sensitivityAmt * Time::timeScale();
    // With time stopped no axis value could turn the view, and the division below would have a
    // zero divisor.
    if (!(perUnit > 0.0f)) return {};
    if (look.invertVerticalLook) turn.y = -turn.y;
    return turn / perUnit;
}
