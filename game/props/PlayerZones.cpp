/*
 * Each callback first asks PlayerWalkerOf whether the collider is the player's. The stay callbacks
 * set the walker's flags again for as long as contact lasts, and the exit callbacks end the mode.
 * An edge climb takes two components: EdgeClimbTriggerActivate enables a box, and EdgeClimbTrigger
 * disables its own box once the player leaves it.
 */
#include "game/props/PlayerZones.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSRigidBodyWalker.h"

using namespace eng;

FPSRigidBodyWalker* PlayerWalkerOf(Collider* other) {
    if (!other) return nullptr;
    // A collider on a child object counts too, since its attached body leads to the player's
    // object.
    Rigidbody* body = other->attachedRigidbody();
    GameObject* go = body ? body->gameObject() : other->gameObject();
    if (!go->CompareTag("Player")) return nullptr;
    return go->GetComponent<FPSRigidBodyWalker>();
}

// ---- water ----------------------------------------------------------------------------------

void WaterZone::OnTriggerStay(Collider* other) {
    FPSRigidBodyWalker* w = PlayerWalkerOf(other);
    if (!w) return;
    auto* zone = GetComponent<Collider>();
    if (!zone) return;
    Vector3 lo, hi;
    zone->GetWorldBounds(lo, hi);
    float surface = hi.y;
    Vector3 centre = w->transform()->position();
    CameraControl* cam = w->camera();
    // Without a camera the eye height is estimated from the walker's centre.
    float eye = cam ? cam->transform()->position().y : centre.y + w->CameraHeightTarget();
    w->inWater = true;
    // With the surface at 2 and the centre at 1.5, the player swims; eyes at 2.3 are still above
    // water, while eyes at 1.9 mean holding breath.
    w->swimming = centre.y < surface;  // water up to the chest
    w->belowWater = eye < surface;
    w->holdingBreath = w->belowWater;
}

void WaterZone::OnTriggerExit(Collider* other) {
    if (FPSRigidBodyWalker* w = PlayerWalkerOf(other))
        w->inWater = w->swimming = w->belowWater = w->holdingBreath = false;
}

// ---- ladders --------------------------------------------------------------------------------

void Ladder::OnTriggerStay(Collider* other) {
    if (FPSRigidBodyWalker* w = PlayerWalkerOf(other)) w->climbing = true;
}

void Ladder::OnTriggerExit(Collider* other) {
    if (FPSRigidBodyWalker* w = PlayerWalkerOf(other)) w->climbing = false;
}

// ---- edges ----------------------------------------------------------------------------------

void EdgeClimbTrigger::OnTriggerStay(Collider* other) {
    FPSRigidBodyWalker* w = PlayerWalkerOf(other);
    if (!w) return;
    // VelocityChange ignores mass, so each call adds upwardPullForce to the upward speed, and the
    // pull builds up while contact lasts.
    if (auto* body = w->GetComponent<Rigidbody>()) body->AddForce({0, upwardPullForce, 0}, ForceMode::VelocityChange);
    w->climbing = true;
    w->noClimbingSfx = true;
    w->inputY = 1.0f;
    w->grounded = true;
    w->jumpBtn = false;
}

void EdgeClimbTrigger::OnTriggerExit(Collider* other) {
    FPSRigidBodyWalker* w = PlayerWalkerOf(other);
    if (!w) return;
    w->climbing = false;
    w->noClimbingSfx = false;
    // Switched off after one climb, until the box is enabled again.
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void EdgeClimbTriggerActivate::OnTriggerEnter(Collider* other) {
    if (PlayerWalkerOf(other) && triggerToActivate) triggerToActivate->SetEnabled(true);
}

void EdgeClimbTrigger::Reflect(TypeBuilder<EdgeClimbTrigger>& t) {
    t.Field("upwardPullForce", &EdgeClimbTrigger::upwardPullForce);
}

void EdgeClimbTriggerActivate::Reflect(TypeBuilder<EdgeClimbTriggerActivate>& t) {
    t.Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}
