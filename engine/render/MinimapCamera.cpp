/*
 * Registers the follow settings for reflection and moves the camera above its target when there is
 * one.
 */
#include "engine/render/MinimapCamera.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Transform.h"

namespace eng {

void MinimapCamera::Reflect(TypeBuilder<MinimapCamera>& t) {
    t.Field("target", &MinimapCamera::target).Field("height", &MinimapCamera::height);
    t.Field("rotateWithTarget", &MinimapCamera::rotateWithTarget);
}

void MinimapCamera::Follow() {
    Transform* t = target.get();
    if (!t) return;
    Vector3 p = t->position();
    float yaw = rotateWithTarget ? t->eulerAngles().y : 0.0f;
    // A pitch of 90 looks straight down; a target at (3, 2, 5) with height 60 puts the camera at
    // (3, 62, 5).
    transform()->SetPositionAndRotation({p.x, p.y + height, p.z}, Quaternion::Euler(90.0f, yaw, 0.0f));
}

}  // namespace eng
