#pragma once
// Collider: the base of every collision shape component.
//
// A collider whose object (or an ancestor) has a Rigidbody is part of that body: the
// nearest Rigidbody up the hierarchy owns it, and all the non-trigger colliders it owns
// form one compound shape. A collider with no Rigidbody above it is static level
// geometry; it still follows its transform (moving it teleports it).
//
// Changes made through the setters take effect before the next physics step or query.
//
// Callbacks, after each physics step (triggers first, then collisions):
// - OnTrigger* for a trigger and any collider overlapping it, when at least one of the
//   two has a Rigidbody (dynamic or kinematic): trigger volumes report what moves
//   through them, not the walls they are placed in. A trigger moved by its transform
//   reports as it goes.
// - OnCollision* for touching non-trigger colliders when at least one is on a dynamic
//   body (static and kinematic things do not collide with each other).
// Both sides hear each event: every component of the collider's object (enabled or not)
// and, for a collider on a child of a Rigidbody, every component of the body's object.
// Components on objects already being destroyed are skipped. Exit also comes when a
// collider is disabled, deactivated or destroyed while touching (at once, or after the
// current batch when that happens inside a callback). Enter/Stay/Exit pair up per side.
// Scale comes from the transform's lossyScale (boxes stretch per axis; spheres take the
// largest axis; capsules take the largest of the two axes across their length).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"

namespace eng {

class Rigidbody;
template <class C> class TypeBuilder;

namespace physics {
struct ColliderState;
class PhysicsWorld;
}  // namespace physics

class Collider : public Component {
public:
    enum class ShapeType { Box, Sphere, Capsule, Mesh };

    ~Collider() override;
    virtual ShapeType shapeType() const = 0;

    // Triggers report overlaps (OnTrigger*) and never push anything.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);

    // Offset of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);

    // The Rigidbody this collider belongs to, or null for static geometry.
    Rigidbody* attachedRigidbody() const;

    // World-space box around the shape as the physics world has it (zero when the
    // collider is not in the world: disabled, inactive, or not built yet).
    void GetWorldBounds(Vector3& min, Vector3& max) const;

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Derived setters call this so the shape is rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend class physics::PhysicsWorld;
    physics::ColliderState* state_ = nullptr;
    bool isTrigger_ = false;
    PhysicMaterial material_;
    Vector3 center_{};
};

}  // namespace eng
