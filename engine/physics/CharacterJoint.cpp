/*
 * Adds the joint to the physics world on enable, removes it on disable or destruction, and reports
 * whether its constraint exists.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

using physics::PhysicsWorld;

CharacterJoint::~CharacterJoint() {
    if (state_)
        if (auto* w = PhysicsWorld::Existing()) w->RemoveJoint(this);
}

void CharacterJoint::OnEnable() { PhysicsWorld::Get().AddJoint(this); }

void CharacterJoint::OnDisable() {
    if (auto* w = PhysicsWorld::Existing()) w->RemoveJoint(this);
}

bool CharacterJoint::built() const {
    if (!state_) return false;
    // The flush can change state_, so the pointer is tested again before its constraint is read.
    PhysicsWorld::Get().Flush();
    return state_ && state_->constraint != nullptr;
}

}  // namespace eng
