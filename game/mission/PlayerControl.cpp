#include "game/mission/PlayerControl.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

using namespace eng;

namespace {
// The probe starts this far above the feet, so ground that rises ahead (a step, a ramp)
// is found too and not missed from below.
constexpr float kProbeLift = 1.0f;
constexpr float kProbeDepth = 3.0f;
}  // namespace

void PlayerControl::Reflect(TypeBuilder<PlayerControl>& t) {
    t.Field("speed", &PlayerControl::speed)
        .Field("walk", &PlayerControl::walk)
        .Field("run", &PlayerControl::run)
        .Field("probeAhead", &PlayerControl::probeAhead)
        .Field("groundMask", &PlayerControl::groundMask);
}

void PlayerControl::Update() {
    speed = Input::GetKey("left shift") ? walk * run : walk;
    Transform* t = transform();
    float v = Input::GetAxis("Vertical"), h = Input::GetAxis("Horizontal");
    Vector3 at = t->position() + (t->forward() * v + t->right() * h) * (speed * Time::deltaTime());
    RaycastHit hit;
    Vector3 origin = at + t->forward() * probeAhead + Vector3::up() * kProbeLift;
    if (Physics::Raycast(origin, Vector3::down(), hit, kProbeLift + kProbeDepth, groundMask,
                         QueryTriggerInteraction::Ignore))
        at.y = hit.point.y;
    t->SetPosition(at);
}
