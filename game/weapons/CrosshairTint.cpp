/*
 * Casts a ray from the main camera each frame and recolours the crosshair when the answer changes.
 * Start collects the images with their alphas, and Apply replaces only red, green and blue. The
 * two lists share one index, so they must grow together.
 */
#include "game/weapons/CrosshairTint.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/player/CameraControl.h"

using namespace eng;

void CrosshairTint::Start() {
    camera_ = CameraControl::Main();
    for (UIImage* img : gameObject()->GetComponentsInChildren<UIImage>(true)) {
        images_.emplace_back(img);
        alphas_.push_back(img->color.a);
    }
    Apply();
}

void CrosshairTint::Apply() {
    Color c = onFlesh_ ? onTarget : offTarget;
    for (size_t i = 0; i < images_.size(); ++i)
        if (UIImage* img = images_[i].get()) img->color = Color{c.r, c.g, c.b, alphas_[i]};
}

void CrosshairTint::LateUpdate() {
    if (!camera_) return;
    Transform* cam = camera_->transform();
    RaycastHit hit;
    bool flesh = Physics::Raycast(cam->position(), cam->forward(), hit, range, rayMask, QueryTriggerInteraction::Ignore) &&
                 hit.gameObject()->CompareTag("Flesh");
    // Colours are written only on a change, which is why Start has to apply the first one itself.
    if (flesh == onFlesh_) return;
    onFlesh_ = flesh;
    Apply();
}

void CrosshairTint::Reflect(TypeBuilder<CrosshairTint>& t) {
    t.Field("range", &CrosshairTint::range)
        .Field("rayMask", &CrosshairTint::rayMask)
        .Field("onTarget", &CrosshairTint::onTarget)
        .Field("offTarget", &CrosshairTint::offTarget);
}
