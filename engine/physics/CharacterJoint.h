#pragma once
// CharacterJoint: ties the rigid body on this object to `connectedBody` at one point,
// free to turn about it (a ball and socket), as the limbs of a ragdoll hang together.
//
// The point is `anchor` in this object's local space (its origin by default, which is
// where an animated limb turns). It is fixed in both bodies when the joint is built: set
// `connectedBody` and `anchor` before the joint is enabled (content does; code uses a
// Runtime::ActivationScope or enables it afterwards). The two bodies never collide with
// each other. While both move by pose (kinematic) the joint does nothing; once either is
// physical it holds them together. A joint whose bodies are missing or disabled waits
// for them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Rigidbody;
template <class C> class TypeBuilder;
namespace physics {
struct JointState;
class PhysicsWorld;
}  // namespace physics

class CharacterJoint : public Component {
public:
    ~CharacterJoint() override;

    Handle<Rigidbody> connectedBody;
    Vector3 anchor{};

    // The joint holds its bodies in the world now.
    bool built() const;

    static void Reflect(TypeBuilder<CharacterJoint>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics::PhysicsWorld;
    physics::JointState* state_ = nullptr;
};

}  // namespace eng
