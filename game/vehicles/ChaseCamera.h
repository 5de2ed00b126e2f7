#pragma once
// ChaseCamera: the motorbike's camera. It hangs behind and above a target transform (the
// bike's "CameraTarget"), swings round with the target's heading but not with its lean or
// pitch (a leaning horizon is hard to ride by), and eases after it so bumps and turns do
// not shake the picture. While it is on it is the view: the camera it stands in for stops
// drawing, and draws again when this one goes off.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

class ChaseCamera : public eng::Component {
public:
    eng::Handle<eng::Transform> target;
    eng::Handle<eng::Camera> replaces;  // the first-person camera this view takes over from
    float distance = 4.5f;              // behind the target, along its heading
    float height = 1.6f;                // above the target
    float lookAhead = 2.0f;             // the point looked at, ahead of the target
    float positionDamping = 6.0f;       // 1/s: how fast the camera closes the gap
    float rotationDamping = 8.0f;

    ChaseCamera() { SetPhases(eng::Phase::LateUpdate); }

    // Puts the camera at its place behind the target at once (on mounting, no swoop).
    void Snap();

    static void Reflect(eng::TypeBuilder<ChaseCamera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Place(float positionBlend, float rotationBlend);
};
