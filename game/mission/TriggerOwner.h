#pragma once
// Who a collider stands for in a trigger volume: the object of the rigid body it belongs
// to (the player's capsule, a car's body, a civilian's figure), or its own object when it
// has no body. Tags and components are looked up there.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

inline eng::GameObject* TriggerOwner(const eng::Collider* other) {
    if (!other) return nullptr;
    eng::Rigidbody* body = other->attachedRigidbody();
    return body ? body->gameObject() : other->gameObject();
}
