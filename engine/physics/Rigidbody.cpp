/*
 * Ties a component to a Bullet rigid body held by PhysicsWorld. Enabling registers the component
 * there, and disabling or destroying it takes it out. Most setters store the value first and then
 * notify the world if state_ is set, so values given earlier simply wait in the fields. State
 * reads, forces and kinematic moves fetch the body through ReadyBody and fall back to stored
 * fields, the transform or no action when there is none. Bullet's body frame sits at the centre of
 * mass, so object poses are derived by shifting back by state_->com.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using physics::FromBt;
using physics::PhysicsWorld;
using physics::ToBt;

namespace {
// A pure translation. Multiplying a body's world transform by Offset(-com) steps from the centre
// of mass back to the object's origin, along the body's own axes.
btTransform Offset(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

// World-space inertia tensor times v (for torques given as angular acceleration).
btVector3 InertiaTimes(const btRigidBody* rb, const btVector3& v) {
    btVector3 inv = rb->getInvInertiaDiagLocal();
    // An inverse inertia of zero means the axis cannot be turned. It maps to zero here, which
    // avoids a division by zero and yields no torque on that axis.
    btVector3 diag(inv.x() > 0 ? 1.0f / inv.x() : 0.0f, inv.y() > 0 ? 1.0f / inv.y() : 0.0f,
                   inv.z() > 0 ? 1.0f / inv.z() : 0.0f);
    const btMatrix3x3& r = rb->getWorldTransform().getBasis();
    // The diagonal only holds in the body's local axes, so v is rotated into them, scaled, and
    // rotated back to world axes.
    return r * (diag * (r.transpose() * v));
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Existing() may give null, in which case there is no world left to remove the body from.
    if (state_)
        if (auto* w = PhysicsWorld::Existing()) w->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() {
    if (auto* w = PhysicsWorld::Existing()) w->RemoveBody(this);
}

// ---- settings -----------------------------------------------------------------------------

void Rigidbody::SetMass(float value) {
    mass_ = value;
    if (state_) PhysicsWorld::Get().BodySettingsChanged(this);
}
void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    if (state_) PhysicsWorld::Get().BodySettingsChanged(this);
}
void Rigidbody::SetIsKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    if (state_) PhysicsWorld::Get().BodySettingsChanged(this);
}
void Rigidbody::SetDrag(float value) {
    drag_ = value;
    if (state_) PhysicsWorld::Get().BodySettingsChanged(this);
}
void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = value;
    if (state_) PhysicsWorld::Get().BodySettingsChanged(this);
}
void Rigidbody::SetFreezeRotation(bool value) {
    // Switching off clears all three rotation bits, even one that was set on its own through
    // SetConstraints. Position bits are kept either way.
    SetConstraints(value ? (constraints_ | FreezeRotation) : (constraints_ & ~FreezeRotation));
}
void Rigidbody::SetConstraints(int flags) {
    // Bits outside FreezeAll are dropped: flags of 3 become 2, which is FreezePositionX alone.
    constraints_ = flags & FreezeAll;
    if (state_) PhysicsWorld::Get().BodySettingsChanged(this);
}
void Rigidbody::SetInterpolation(RigidbodyInterpolation value) { interpolation_ = value; }
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value) {
    collisionMode_ = value;
    if (state_) PhysicsWorld::Get().BodySettingsChanged(this);
}

// ---- state ----------------------------------------------------------------------------------

namespace {
btRigidBody* ReadyBody(const Rigidbody* r) {
    // The enabled check comes first, so an inactive component never asks the world for a body. The
    // cast lets const getters share this path, as Ready takes a non-const pointer.
    return r->isActiveAndEnabled() ? PhysicsWorld::Get().Ready(const_cast<Rigidbody*>(r)) : nullptr;
}
}  // namespace

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* rb = ReadyBody(this)) return FromBt(rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 value) {
    btRigidBody* rb = ReadyBody(this);
    // Without a body the value is kept even for a kinematic component; the kinematic refusal below
    // applies only once a body exists.
    if (!rb) { velocity_ = value; return; }
    if (isKinematic_) return;  // kinematic bodies move by pose
    rb->setLinearVelocity(ToBt(value));
    // Setting a velocity does not wake a sleeping Bullet body, so it would stay put without this.
    rb->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* rb = ReadyBody(this)) return FromBt(rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    btRigidBody* rb = ReadyBody(this);
    if (!rb) { angularVelocity_ = value; return; }
    if (isKinematic_) return;
    rb->setAngularVelocity(ToBt(value));
    rb->activate(true);
}

Vector3 Rigidbody::position() const {
    if (btRigidBody* rb = ReadyBody(this)) return FromBt((rb->getWorldTransform() * Offset(-state_->com)).getOrigin());
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (btRigidBody* rb = ReadyBody(this)) return FromBt(rb->getWorldTransform().getRotation());
    return transform()->rotation();
}

void Rigidbody::SetPosition(Vector3 value) {
    // The pose is that of the object's origin, not of the centre of mass. The current rotation is
    // read back so that only the position changes.
    btTransform pose(ToBt(rotation()), ToBt(value));
    if (state_) PhysicsWorld::Get().TeleportBody(this, pose);
    else transform()->SetPosition(value);
}

void Rigidbody::SetRotation(Quaternion value) {
    // Normalized because Bullet expects unit quaternions for rotations. The origin is held, so the
    // body turns about it rather than about its centre of mass.
    btTransform pose(ToBt(value.normalized()), ToBt(position()));
    if (state_) PhysicsWorld::Get().TeleportBody(this, pose);
    else transform()->SetRotation(value);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* rb = ReadyBody(this)) return FromBt(rb->getCenterOfMassPosition());
    return transform()->position();
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Linear velocity plus angular velocity cross the offset from the centre of mass. The offset
    // stays in world axes despite the Bullet method's name.
    if (btRigidBody* rb = ReadyBody(this))
        return FromBt(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getCenterOfMassPosition()));
    return velocity_;
}

void Rigidbody::MovePosition(Vector3 target) {
    btRigidBody* rb = ReadyBody(this);
    if (!rb) { transform()->SetPosition(target); return; }
    if (!isKinematic_) { SetPosition(target); return; }
    physics::BodyState* b = state_;
    // The first move seeds the whole target from the current pose. While hasMove is set, later
    // calls replace only their own part, so MovePosition and MoveRotation combine in either order.
    if (!b->hasMove) b->moveTarget = rb->getWorldTransform() * Offset(-b->com);
    b->moveTarget.setOrigin(ToBt(target));
    b->hasMove = true;
}

void Rigidbody::MoveRotation(Quaternion target) {
    btRigidBody* rb = ReadyBody(this);
    if (!rb) { transform()->SetRotation(target); return; }
    if (!isKinematic_) { SetRotation(target); return; }
    physics::BodyState* b = state_;
    if (!b->hasMove) b->moveTarget = rb->getWorldTransform() * Offset(-b->com);
    b->moveTarget.setRotation(ToBt(target.normalized()));
    b->hasMove = true;
}

// ---- forces -------------------------------------------------------------------------------------

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* rb = ReadyBody(this);
    if (!rb || isKinematic_) return;
    btVector3 f = ToBt(force);
    // Bullet stores the inverse mass, and zero there stands for an immovable body. Mass then
    // becomes zero too, so the mass-scaled modes do nothing.
    float m = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(f); break;
        case ForceMode::Acceleration: rb->applyCentralForce(f * m); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
        // Multiplying by mass cancels Bullet's division: with mass 2, a change of 3 becomes an
        // impulse of 6, which adds 3 to the velocity.
        case ForceMode::VelocityChange: rb->applyCentralImpulse(f * m); break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(transform()->TransformDirection(force), mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    btRigidBody* rb = ReadyBody(this);
    if (!rb || isKinematic_) return;
    btVector3 f = ToBt(force);
    // Bullet wants the lever arm from the centre of mass in world axes. The further the force's
    // line passes from that centre, the more spin it adds.
    btVector3 rel = ToBt(worldPosition) - rb->getCenterOfMassPosition();
    float m = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force: rb->applyForce(f, rel); break;
        case ForceMode::Acceleration: rb->applyForce(f * m, rel); break;
        case ForceMode::Impulse: rb->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: rb->applyImpulse(f * m, rel); break;
    }
    rb->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* rb = ReadyBody(this);
    if (!rb || isKinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(t); break;
        case ForceMode::Acceleration: rb->applyTorque(InertiaTimes(rb, t)); break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // Added straight to the angular velocity, so inertia plays no part. The angular factor
            // has to be applied by hand here, since setAngularVelocity does not filter locked
            // axes.
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(transform()->TransformDirection(torque), mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
    btRigidBody* rb = ReadyBody(this);
    if (!rb || isKinematic_) return;
    Vector3 centre = FromBt(rb->getCenterOfMassPosition());
    Vector3 from = position - Vector3{0, upwardsModifier, 0};
    Vector3 d = centre - from;
    // Fade and cut-off use the distance to the real centre, while the direction comes from the
    // lowered one, so upwardsModifier tilts the push without weakening it. With force 100, radius
    // 10 and distance 4, the scale is 0.6 and the push 60.
    float dist = (centre - position).magnitude();
    if (radius > 0 && dist > radius) return;
    float scale = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // At almost zero distance there is no usable direction, so the push goes straight up.
    Vector3 dir = d.sqrMagnitude() > 1e-10f ? d.normalized() : Vector3::up();
    AddForce(dir * (force * scale), mode);
}

void Rigidbody::Sleep() {
    btRigidBody* rb = ReadyBody(this);
    if (!rb || isKinematic_) return;
    // Velocities are cleared first, or the body would resume its old motion on waking.
    // forceActivationState is used because setActivationState leaves some states unchanged.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = ReadyBody(this))
        if (!isKinematic_) rb->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* rb = ReadyBody(this);
    // False for a kinematic body and when there is no body at all.
    return rb && !isKinematic_ && rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace eng
