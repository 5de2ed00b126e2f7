/*
 * Two independent components: one turns left clicks into destinations for a navigation agent by
 * casting a camera ray into the physics world, the other recolours a renderer from a count of the
 * colliders in its trigger.
 */
#include "engine/dev/ClickToMove.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

void ClickToMove::Start() {
    if (auto* agent = GetComponent<NavMeshAgent>(); agent && hasGoal) agent->SetDestination(goal);
}

void ClickToMove::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    Camera* cam = Camera::main();
    auto* agent = GetComponent<NavMeshAgent>();
    if (!cam || !agent) return;
    Ray ray = cam->ScreenPointToRay(Input::mousePosition());
    RaycastHit hit;
    // A ray that hits nothing within 500 units leaves the current destination alone.
    if (Physics::Raycast(ray.origin, ray.direction, hit, 500.0f)) agent->SetDestination(hit.point);
}

void TriggerTint::Awake() {
    // Saved before the first tint, as Show() overwrites the renderer's colour and needs this one
    // to restore it.
    if (auto* r = GetComponent<MeshRenderer>()) outsideColor_ = r->color;
}

void TriggerTint::OnTriggerEnter(Collider*) {
    ++inside_;
    Show();
}

void TriggerTint::OnTriggerExit(Collider*) {
    // Counting keeps the tint while others remain: with two inside, one exit leaves 1. The guard
    // stops an unmatched exit from going negative and hiding the next enter.
    if (inside_ > 0) --inside_;
    Show();
}

void TriggerTint::Show() {
    if (auto* r = GetComponent<MeshRenderer>()) r->color = inside_ > 0 ? insideColor : outsideColor_;
}

void ClickToMove::Reflect(TypeBuilder<ClickToMove>& t) {
    t.Field("goal", &ClickToMove::goal).Field("hasGoal", &ClickToMove::hasGoal);
}

void TriggerTint::Reflect(TypeBuilder<TriggerTint>& t) {
    t.Field("insideColor", &TriggerTint::insideColor);
}

}  // namespace eng
