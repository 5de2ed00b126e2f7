/*
 * Places the camera behind a target: in full when enabled, then by a damped share of the gap in
 * each late update. Both go through Place, which blends from the camera's current pose. Enabling
 * also switches off the replaced camera, and disabling switches it back on.
 */
#include "game/vehicles/ChaseCamera.h"

#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace eng;

void ChaseCamera::Reflect(TypeBuilder<ChaseCamera>& t) {
    t.Field("target", &ChaseCamera::target)
        .Field("replaces", &ChaseCamera::replaces)
        .Field("distance", &ChaseCamera::distance)
        .Field("height", &ChaseCamera::height)
        .Field("lookAhead", &ChaseCamera::lookAhead)
        .Field("positionDamping", &ChaseCamera::positionDamping)
        .Field("rotationDamping", &ChaseCamera::rotationDamping);
}

void ChaseCamera::OnEnable() {
    if (replaces) replaces->SetEnabled(false);
    Snap();
}

void ChaseCamera::OnDisable() {
    if (replaces) replaces->SetEnabled(true);
}

void ChaseCamera::Snap() { Place(1.0f, 1.0f); }

// With damping 6 and a step of 0.02 s the position closes 1 - exp(-0.12), about 11 % of its gap.
void ChaseCamera::LateUpdate() {
    float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    // Exponential easing: the same feel at any frame rate.
    Place(1.0f - std::exp(-positionDamping * dt), 1.0f - std::exp(-rotationDamping * dt));
}

void ChaseCamera::Place(float positionBlend, float rotationBlend) {
    if (!target) return;
    Vector3 forward = target->forward();
    forward.y = 0.0f;
    // A bike on its back or nose has no heading of its own; keep the camera's.
    if (forward.sqrMagnitude() < 1e-4f) forward = transform()->forward();
    // Flattened again because the camera's own forward may tilt; if it points straight up or down,
    // world forward serves.
    forward.y = 0.0f;
    if (forward.sqrMagnitude() < 1e-4f) forward = Vector3::forward();
    forward = forward.normalized();
    Vector3 anchor = target->position();
    Vector3 wanted = anchor - forward * distance + Vector3::up() * height;
    Vector3 position = Vector3::LerpUnclamped(transform()->position(), wanted, positionBlend);
    // Aimed from the eased position, not the wanted one, so the aim allows for the lag.
    Vector3 look = anchor + forward * lookAhead - position;
    if (look.sqrMagnitude() < 1e-6f) look = forward;
    Quaternion rotation = Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(look), rotationBlend);
    transform()->SetPositionAndRotation(position, rotation);
}
