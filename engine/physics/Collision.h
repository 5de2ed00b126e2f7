#pragma once
// What OnCollisionEnter/Stay/Exit receive.
//
// Pointers are valid for the callback and until the end of the frame (objects die only
// at the frame's end); keep a Handle<T> for anything held longer.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;              // world position, midway between the two surfaces
    Vector3 normal;             // points from the other collider towards this one
    float separation = 0.0f;    // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, null when it is static
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // its transform
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit
    // The other body's velocity minus this one's, taken before the step that made the
    // contact (so an impact reads its full speed).
    Vector3 relativeVelocity;
    // Total impulse the step applied to this object at these contacts (N*s).
    Vector3 impulse;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[index]; }
};

}  // namespace eng
