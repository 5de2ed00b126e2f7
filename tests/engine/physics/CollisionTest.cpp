// Contacts: collision callbacks, layers and ignored pairs, kinematic switching,
// material combine rules, compound bodies and interpolation.
#include "PhysicsFixture.h"

using namespace eng;

// Small scenes are built from the fixture's floor, boxes and bodies, advanced by a counted number
// of 0.02 s steps, and then read back through transforms, velocities and logged events. Changes
// made to a transform or body between steps are checked after a following step, so the order of
// write, step and read matters. Tests that compare several variants reset the runtime before each,
// so that no object or ignore rule carries over.
TEST_F(PhysicsTest, ALandingCrateReportsContactsWithNormalsOnBothSides) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<EventLog>();
    GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
    Rigidbody* body = Body(crate);
    auto* crateLog = crate->AddComponent<EventLog>();
    // 1.2 s in all: the 1.5 m fall takes sqrt(2 * 1.5 / 9.81) = 0.55 s, and the rest is spent
    // lying on the floor.
    Steps(60);

    // One Enter, then Stay while it rests (no flicker).
    EXPECT_EQ(crateLog->Folded(), (std::vector<std::string>{"CollisionEnter Floor", "CollisionStay Floor"}));
    EXPECT_EQ(floorLog->Folded(), (std::vector<std::string>{"CollisionEnter Crate", "CollisionStay Crate"}));
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    ASSERT_EQ(crateLog->collisions.size(), 1u);
    // There is one record although Stay events followed, so this is the data of the landing
    // itself.
    const Collision& hit = crateLog->collisions[0];
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    // The floor has no body, so the other side is known only by its collider and transform.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, floor->transform());
    ASSERT_GE(hit.contactCount(), 1);
    for (const ContactPoint& c : hit.contacts) {
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);  // from the floor towards the crate
        EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
        EXPECT_EQ(c.thisCollider, crate->GetComponent<BoxCollider>());
    }
    // Dropped from 1.5 m above the floor: about 5.4 m/s, the floor's view minus the crate's.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.3f);
    EXPECT_GT(hit.impulse.y, 0.0f);
    const Collision& seen = floorLog->collisions.at(0);
    EXPECT_EQ(seen.rigidbody, body);
    // Each side gets the normal pointing towards itself: up for the crate, down for the floor.
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-3f);
    // The relative velocity is the other side's minus one's own, so the two views differ only in
    // sign: 0 - (-5.4) = 5.4 for the crate, -5.4 for the floor.
    EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-3f);

    crate->transform()->SetPosition({0, 5, 0});  // lifted away
    Steps(1);
    EXPECT_EQ(crateLog->events.back(), "CollisionExit Floor");
    EXPECT_EQ(floorLog->events.back(), "CollisionExit Crate");
}

TEST_F(PhysicsTest, IgnoredLayersAndPairsPassThrough) {
    // None is the control case: the crate must land there, or passing through in the others would
    // prove nothing.
    enum class Rule { None, Layers, Pair, PairAfterLanding };
    for (Rule rule : {Rule::None, Rule::Layers, Rule::Pair, Rule::PairAfterLanding}) {
        SCOPED_TRACE(static_cast<int>(rule));
        Runtime::Reset();
        GameObject* floor = Floor("Floor", 9);
        GameObject* crate = Box("Crate", {0, 1, 0}, {1, 1, 1}, 8);
        Body(crate);
        auto* log = crate->AddComponent<EventLog>();
        auto* a = crate->GetComponent<BoxCollider>();
        auto* b = floor->GetComponent<BoxCollider>();
        if (rule == Rule::Layers) Physics::IgnoreLayerCollision(8, 9);
        // Set before the first step, so the pair never touches and the event log must stay empty.
        if (rule == Rule::Pair) Physics::IgnoreCollision(a, b);
        Steps(60);
        if (rule == Rule::PairAfterLanding) {
            EXPECT_EQ(log->Count("CollisionEnter Floor"), 1);
            // The colliders are given in the opposite order to the case above, as the rule holds
            // both ways. It also has to end a contact that already exists, which shows up as an
            // Exit.
            Physics::IgnoreCollision(b, a);
            Steps(60);
            EXPECT_EQ(log->events.back(), "CollisionExit Floor");
        }
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), rule == Rule::Layers);
        EXPECT_EQ(Physics::GetIgnoreCollision(b, a), rule == Rule::Pair || rule == Rule::PairAfterLanding);
        bool passes = rule != Rule::None;
        // A resting crate stays at y = 0.5, while 1.2 s of free fall covers about 7 m, so -1
        // separates the two clearly.
        EXPECT_EQ(crate->transform()->position().y < -1.0f, passes);
        if (rule == Rule::Layers || rule == Rule::Pair) {
            EXPECT_TRUE(log->events.empty());
        }
        // Queries still see both: the rules are about contacts.
        EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    }
    // Undone, the layers meet again; bad layers are reported.
    Physics::IgnoreLayerCollision(8, 9);
    // Passing false lifts the rule, and the swapped layers show that order does not matter here
    // either.
    Physics::IgnoreLayerCollision(9, 8, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    Physics::IgnoreLayerCollision(8, 40);
    EXPECT_TRUE(Log::Contains("layer 40 is outside 0..31"));
}

TEST_F(PhysicsTest, AKinematicPartTurnedPhysicalFallsAndStopsWhenKinematicAgain) {
    GameObject* arm = Box("Arm", {0, 5, 0}, {0.2f, 0.6f, 0.2f});
    Rigidbody* body = Body(arm, true);
    Steps(10);
    EXPECT_FLOAT_EQ(arm->transform()->position().y, 5.0f);

    body->SetIsKinematic(false);
    Steps(10);  // 0.2 s of free fall: about 0.2 m
    // The formula gives 0.196 m. Summing ten steps, with velocity updated first, gives 9.81 *
    // 0.02^2 * 55 = 0.216 m, so the tolerance has to cover the difference.
    EXPECT_NEAR(arm->transform()->position().y, 5.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
    EXPECT_LT(body->velocity().y, -1.5f);

    body->SetIsKinematic(true);
    float held = arm->transform()->position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(arm->transform()->position().y, held);
    EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);

    // Animated while kinematic, physical again from where the animation left it, at rest.
    arm->transform()->SetPosition({0, 8, 0});
    // This step runs while the body is still kinematic, so it takes up the new pose before it is
    // made physical.
    Steps(1);
    body->SetIsKinematic(false);
    Steps(1);
    EXPECT_NEAR(arm->transform()->position().y, 8.0f, 0.01f);
    // One step of gravity adds 9.81 * 0.02 = 0.196 m/s. The jump of over 3 m must not be turned
    // into speed; over one step it would be more than 150 m/s.
    EXPECT_GT(body->velocity().y, -0.25f);
}

TEST_F(PhysicsTest, FrictionCombineDecidesHowFarASlidingBoxGoes) {
    // Runs the whole slide in a fresh world and returns the distance covered from x = -15.
    auto slide = [&](PhysicMaterialCombine rule) {
        Runtime::Reset();
        GameObject* floor = Floor();
        PhysicMaterial rough;
        rough.dynamicFriction = rough.staticFriction = 0.9f;
        floor->GetComponent<BoxCollider>()->SetMaterial(rough);
        GameObject* box = Box("Box", {-15, 0.5f, 0}, {1, 1, 1});
        PhysicMaterial ice;
        ice.dynamicFriction = ice.staticFriction = 0.1f;
        // Only the box sets a rule and the floor keeps its default, so the distances also show
        // that the box's choice prevails.
        ice.frictionCombine = rule;
        box->GetComponent<BoxCollider>()->SetMaterial(ice);
        Rigidbody* body = Body(box);
        // Keeps the box flat, so that friction alone decides the distance and not tumbling.
        body->SetFreezeRotation(true);
        body->SetVelocity({6, 0, 0});
        // At 0.1 the box slows by 0.981 m/s each second and needs 6 / 0.981 = 6.1 s to stop.
        Steps(350);  // 7 s: even the slippery one has stopped by then
        EXPECT_LT(body->velocity().magnitude(), 0.05f);
        return box->transform()->position().x + 15.0f;
    };
    float slippery = slide(PhysicMaterialCombine::Minimum);  // 0.1: v^2 / (2 mu g) = 18.3 m
    float grippy = slide(PhysicMaterialCombine::Maximum);    // 0.9: 2.0 m
    EXPECT_NEAR(slippery, 18.3f, 2.0f);
    EXPECT_NEAR(grippy, 2.0f, 0.5f);
}

TEST_F(PhysicsTest, AColliderOnAChildIsPartOfTheBodyAndCarriesIt) {
    Floor();
    GameObject* robot = GameObject::Create("Robot");
    robot->transform()->SetPosition({0, 3, 0});
    Rigidbody* body = Body(robot);
    body->SetFreezeRotation(true);
    GameObject* foot = Box("Foot", {0, 2, 0}, {1, 1, 1});  // 1 m below the robot's origin
    // The foot was placed in world space, and parenting it this way keeps that pose, which makes
    // its local offset 1 m down. The robot therefore comes to rest at 0.5 + 1 = 1.5.
    foot->transform()->SetParent(robot->transform());
    Steps(100);
    EXPECT_NEAR(robot->transform()->position().y, 1.5f, 0.03f);
    EXPECT_NEAR(foot->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(body->worldCenterOfMass().y, 0.5f, 0.03f);  // the only collider's centre
    EXPECT_EQ(foot->GetComponent<BoxCollider>()->attachedRigidbody(), body);

    // Without the body the foot is static geometry again.
    Destroy(body);
    // The removal is checked only after a step has run.
    Steps(1);
    EXPECT_EQ(foot->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), foot);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, InterpolatedBodiesMoveSmoothlyBetweenSteps) {
    // Frames of half a fixed step: a plain body moves every other frame, an interpolated
    // one every frame.
    for (auto mode : {RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate}) {
        Runtime::Reset();
        GameObject* puck = GameObject::Create("Puck");
        puck->AddComponent<SphereCollider>();
        Rigidbody* body = Body(puck);
        body->SetUseGravity(false);
        body->SetInterpolation(mode);
        body->SetVelocity({1, 0, 0});
        // Whole steps first, so the half-step frames below start on a step boundary.
        Steps(4);
        float last = puck->transform()->position().x;
        int still = 0;
        for (int i = 0; i < 10; ++i) {
            Runtime::Get().Step(kStep / 2);
            float x = puck->transform()->position().x;
            EXPECT_LE(x - last, 0.0201f);
            // Counts the frames without movement. At 1 m/s a plain body goes 0, 0.02, 0, 0.02 and
            // so on, five still frames in ten; an interpolated one goes 0.01 each frame.
            still += x - last < 0.001f;
            last = x;
        }
        EXPECT_EQ(still, mode == RigidbodyInterpolation::None ? 5 : 0);
        // 4 steps plus 10 halves make 9 steps in both modes. The body's position is the simulated
        // one, whatever the transform shows in between.
        EXPECT_NEAR(body->position().x, 0.02f * 9, 0.001f);  // the body itself is on the step
    }
}

TEST_F(PhysicsTest, PartsReadBetweenStepsFollowTheBodysWrittenPose) {
    // Poses written back by the steps and by interpolation reach parts that were read
    // (and so cached) before, however deep.
    for (auto mode : {RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate}) {
        Runtime::Reset();
        GameObject* crate = GameObject::Create("Crate");
        crate->transform()->SetPosition({0, 10, 0});
        crate->AddComponent<BoxCollider>();
        Rigidbody* body = Body(crate);
        body->SetInterpolation(mode);
        Transform* arm = GameObject::Create("Arm")->transform();
        // With false the local pose is kept, so the offsets set below place the hand at the crate
        // plus (1, 0, 2).
        arm->SetParent(crate->transform(), false);
        arm->SetLocalPosition({1, 0, 0});
        Transform* hand = GameObject::Create("Hand")->transform();
        hand->SetParent(arm, false);
        hand->SetLocalPosition({0, 0, 2});
        for (int i = 0; i < 12; ++i) {
            Runtime::Get().Step(kStep / 2);
            // Reading the hand every frame fills its cache, so a pose write that failed to
            // invalidate it would leave the hand behind the falling crate in the next frame.
            Vector3 c = crate->transform()->position(), h = hand->position();
            EXPECT_NEAR(h.x - c.x, 1.0f, 1e-4f) << i;
            EXPECT_NEAR(h.y - c.y, 0.0f, 1e-4f) << i;
            EXPECT_NEAR(h.z - c.z, 2.0f, 1e-4f) << i;
        }
        // Without this the offsets would also hold if nothing had moved at all.
        EXPECT_LT(hand->position().y, 10.0f) << "it fell with the crate";
    }
}

TEST_F(PhysicsTest, MovePositionSweepsAKinematicBodyThatPushesWhatIsInTheWay) {
    Floor();
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody* crateBody = Body(crate);
    GameObject* paddle = Box("Paddle", {-3, 0.6f, 0}, {0.5f, 1, 2});
    Rigidbody* body = Body(paddle, true);
    Steps(10);
    // Put to sleep by hand, so that being awake later can only come from the paddle.
    crateBody->Sleep();
    EXPECT_TRUE(crateBody->IsSleeping());

    float x = -3;
    for (int i = 0; i < 80; ++i) {
        x += 0.05f;  // 2.5 m/s
        // The target is given anew before each step, 0.05 m further on. The paddle's face meets
        // the crate when x reaches -0.5 - 0.25 = -0.75, after 45 steps, and pushes it for the
        // remaining 35.
        body->MovePosition({x, 0.6f, 0});
        Steps(1);
        EXPECT_NEAR(paddle->transform()->position().x, x, 1e-4f);  // the transform follows each step
    }
    EXPECT_NEAR(body->velocity().x, 2.5f, 0.01f);  // derived from the sweep
    EXPECT_FALSE(crateBody->IsSleeping());          // woken by the push
    // Half the paddle and half the crate make 0.75 m between centres when they touch; 0.7 allows a
    // slight overlap.
    EXPECT_GT(crate->transform()->position().x, x + 0.7f);
}
