#pragma once
// A half-line from an origin along a unit direction: what a camera shoots through a
// screen point for aiming and picking.
#include "engine/core/Math.h"

namespace eng {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};  // unit length

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
