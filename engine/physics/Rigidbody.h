#pragma once
// Rigidbody: puts its object (and the colliders on it and its children) under physics.
//
// A dynamic body is moved by the simulation, which writes its pose into the transform
// after each step. A kinematic body follows its transform (moving the transform
// teleports it) or MovePosition/MoveRotation (which sweep it, so it pushes dynamic
// bodies aside). Switching isKinematic at run time is allowed (ragdolls do it); a body
// that turns dynamic starts at rest.
//
// The centre of mass is the volume-weighted centre of the body's colliders. Settings
// made before the body first reaches the world (right after AddComponent) are kept.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

template <class C> class TypeBuilder;

namespace physics {
struct BodyState;
class PhysicsWorld;
}  // namespace physics

enum class ForceMode {
    Force,           // N, over the next step; depends on mass
    Acceleration,    // m/s^2, over the next step; ignores mass
    Impulse,         // N*s, at once; depends on mass
    VelocityChange,  // m/s, at once; ignores mass
};

enum class RigidbodyInterpolation {
    None,         // the transform shows the last physics step
    Interpolate,  // the transform shows a pose between the last two steps (smooth at any frame rate)
};

// Bit flags for Rigidbody::constraints (world axes).
enum RigidbodyConstraints : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class CollisionDetectionMode {
    Discrete,    // cheapest; fast small bodies may pass through thin walls
    Continuous,  // swept against everything: for thrown and fast objects
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // ---- settings
    float mass() const { return mass_; }
    void SetMass(float value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    // Linear drag: the share of velocity lost per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    // FreezeRotation as one switch.
    bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
    void SetFreezeRotation(bool value);
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation value);
    CollisionDetectionMode collisionDetectionMode() const { return collisionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode value);

    // ---- state
    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    // Radians per second around each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);
    // The pose of the last physics step (the transform may show an interpolated one).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports the body (no sweep, keeps velocity).
    void SetPosition(Vector3 value);
    void SetRotation(Quaternion value);
    Vector3 worldCenterOfMass() const;
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Kinematic bodies move there during the next step, pushing what is in the way;
    // on a dynamic body these teleport.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that fades linearly to zero at `radius` (the whole
    // force when radius is 0); upwardsModifier lifts the apparent centre below the body.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // A sleeping body costs nothing until something touches or wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    static void Reflect(TypeBuilder<Rigidbody>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics::PhysicsWorld;
    physics::BodyState* state_ = nullptr;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = RigidbodyConstraintsNone;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionMode_ = CollisionDetectionMode::Discrete;
    // Kept while the body is not in the world yet.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
};

}  // namespace eng
