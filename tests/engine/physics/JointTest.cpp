// Ball-and-socket joints: a pendulum keeps its length, kinematic parts that turn physical
// hang together, a joint whose body goes waits and comes back with it.
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;

namespace {
class JointTest : public PhysicsTest {
protected:
    // A rod `length` long lying out to the side of a kinematic hook at (0, 5, 0), hung from it
    // by its near end, as a limb hangs from the body.
    CharacterJoint* Pendulum(float length, GameObject*& hook, GameObject*& bob) {
        hook = Box("Hook", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
        Rigidbody* fixed = Body(hook, true);
        bob = Box("Bob", {length, 5, 0}, {length, 0.2f, 0.2f});
        Body(bob);
        Runtime::ActivationScope scope;
        auto* joint = bob->AddComponent<CharacterJoint>();
        joint->connectedBody = fixed;
        joint->anchor = {-length, 0, 0};  // at the hook
        return joint;
    }
    static float Distance(GameObject* a, GameObject* b) {
        return Vector3::Distance(a->transform()->position(), b->transform()->position());
    }
    // How far the joint's point on the rod is from the hook.
    static float Gap(CharacterJoint* joint, GameObject* hook) {
        return Vector3::Distance(joint->transform()->TransformPoint(joint->anchor), hook->transform()->position());
    }
};

TEST_F(JointTest, APendulumSwingsOnItsLength) {
    GameObject *hook, *bob;
    CharacterJoint* joint = Pendulum(0.5f, hook, bob);
    Steps(1);
    EXPECT_TRUE(joint->built());
    float lowest = 5.0f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        EXPECT_LT(Gap(joint, hook), 0.05f) << "step " << i;
        lowest = std::min(lowest, bob->transform()->position().y);
    }
    EXPECT_LT(lowest, 4.6f) << "it swung down under the hook";
}

TEST_F(JointTest, KinematicPartsThatTurnPhysicalHangTogether) {
    Floor();
    // A two-part figure standing on the floor: legs below, a torso on top, joined at the hip.
    GameObject* legs = Box("Legs", {0, 0.5f, 0}, {0.3f, 1.0f, 0.3f});
    Rigidbody* legsBody = Body(legs, true);
    GameObject* torso = Box("Torso", {0, 1.4f, 0}, {0.4f, 0.8f, 0.3f});
    torso->transform()->SetParent(legs->transform());
    Rigidbody* torsoBody = Body(torso, true);
    {
        Runtime::ActivationScope scope;
        auto* hip = torso->AddComponent<CharacterJoint>();
        hip->connectedBody = legsBody;
        hip->anchor = {0, -0.4f, 0};
    }
    Steps(5);
    EXPECT_NEAR(torso->transform()->position().y, 1.4f, 1e-4f) << "posed bodies stay where they are put";
    const Vector3 hipBefore = torso->transform()->TransformPoint({0, -0.4f, 0});
    EXPECT_NEAR(hipBefore.y, 1.0f, 1e-4f);

    legsBody->SetIsKinematic(false);
    torsoBody->SetIsKinematic(false);
    torsoBody->AddForce({3, 0, 0}, ForceMode::VelocityChange);  // a shot in the chest
    Steps(150);
    const Vector3 hip = torso->transform()->TransformPoint({0, -0.4f, 0});
    const Vector3 legTop = legs->transform()->TransformPoint({0, 0.5f, 0});
    EXPECT_LT(Vector3::Distance(hip, legTop), 0.1f) << "the hip holds";
    EXPECT_LT(torso->transform()->position().y, 0.6f) << "the figure fell over";
}

TEST_F(JointTest, AJointWaitsForItsBody) {
    GameObject *hook, *bob;
    CharacterJoint* joint = Pendulum(0.5f, hook, bob);
    Steps(1);
    ASSERT_TRUE(joint->built());
    hook->GetComponent<Rigidbody>()->SetEnabled(false);
    Steps(1);
    EXPECT_FALSE(joint->built());
    Steps(25);
    EXPECT_GT(Gap(joint, hook), 1.0f) << "falls free while its hook is away";
    bob->transform()->SetPosition({0.5f, 5, 0});
    bob->GetComponent<Rigidbody>()->SetIsKinematic(true);
    hook->GetComponent<Rigidbody>()->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(joint->built());
    Destroy(hook);
    Steps(1);
    EXPECT_FALSE(joint->built()) << "a destroyed body leaves no constraint behind";
}

TEST_F(JointTest, ReadFromContent) {
    Json j = Json::parse(R"({"name": "Arm", "children": [
        {"name": "Upper", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "Lower", "transform": {"position": [0, -1, 0]}, "components": [
            {"type": "BoxCollider"}, {"type": "Rigidbody"},
            {"type": "CharacterJoint", "connectedBody": "Upper", "anchor": [0, 0.5, 0]}]}]})");
    RegisterPhysicsTypes();
    GameObject* arm = InstantiateJson(j, "test");
    auto* joint = arm->transform()->Find("Lower")->GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody.get(), arm->transform()->Find("Upper")->GetComponent<Rigidbody>());
    EXPECT_EQ(joint->anchor, (Vector3{0, 0.5f, 0}));
    Steps(1);
    EXPECT_TRUE(joint->built());
}
}  // namespace
