// Trigger callbacks: order, both sides, compound bodies, moves by transform, exits on
// disable and destroy, and objects destroyed from inside callbacks.
#include "PhysicsFixture.h"

using namespace eng;

namespace {
const std::vector<std::string> kPassThrough(const std::string& other) {
    return {"TriggerEnter " + other, "TriggerStay " + other, "TriggerExit " + other};
}
}  // namespace

TEST_F(PhysicsTest, BodyFallingThroughATriggerEntersStaysAndExitsOnBothSides) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 4}, 0, true);
    auto* zoneLog = zone->AddComponent<EventLog>();
    // The body's collider sits on a child: the child and the body's object both hear.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 3, 0});
    Body(crate);
    auto* crateLog = crate->AddComponent<EventLog>();
    GameObject* lid = GameObject::Create("Lid");
    lid->transform()->SetParent(crate->transform(), false);
    lid->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* lidLog = lid->AddComponent<EventLog>();

    Steps(100);
    EXPECT_EQ(zoneLog->Folded(), kPassThrough("Lid"));
    EXPECT_EQ(crateLog->Folded(), kPassThrough("Zone"));
    EXPECT_EQ(lidLog->Folded(), kPassThrough("Zone"));
    EXPECT_GT(zoneLog->Count("TriggerStay Lid"), 3);
    EXPECT_LT(crate->transform()->position().y, -5.0f);  // a trigger never holds anything up
}

TEST_F(PhysicsTest, ThingsMovedByTheirTransformTriggerAsTheyPass) {
    // Either the kinematic body moves through a resting trigger, or the trigger (static
    // geometry) is carried over a resting kinematic body.
    for (bool moveTrigger : {false, true}) {
        SCOPED_TRACE(moveTrigger ? "trigger moves" : "body moves");
        Runtime::Reset();
        GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        auto* zoneLog = zone->AddComponent<EventLog>();
        GameObject* mover = Box("Mover", {0, 0, 0}, {1, 1, 1});
        Body(mover, true);
        auto* moverLog = mover->AddComponent<EventLog>();
        GameObject* moving = moveTrigger ? zone : mover;
        std::vector<bool> inside;
        for (int i = 0; i <= 40; ++i) {
            float x = -4.9f + 0.25f * i;  // from well left to well right
            moving->transform()->SetPosition({moveTrigger ? -x : x, 0, 0});
            size_t before = moverLog->events.size();
            Steps(1);
            inside.push_back(moverLog->events.size() > before && moverLog->events.back() != "TriggerExit Zone");
            EXPECT_EQ(inside.back(), std::fabs(x) < 1.5f) << "x = " << x;
        }
        EXPECT_EQ(zoneLog->Folded(), kPassThrough("Mover"));
        EXPECT_EQ(moverLog->Folded(), kPassThrough("Zone"));
    }
}

TEST_F(PhysicsTest, DisablingOrDestroyingAColliderInsideATriggerExits) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto* zoneLog = zone->AddComponent<EventLog>();
    GameObject* ball = GameObject::Create("Ball");
    Body(ball, true);
    auto* sphere = ball->AddComponent<SphereCollider>();
    auto* ballLog = ball->AddComponent<EventLog>();
    Steps(2);
    ASSERT_EQ(zoneLog->Folded(), (std::vector<std::string>{"TriggerEnter Ball", "TriggerStay Ball"}));

    sphere->SetEnabled(false);  // at once, both sides: the ball itself lives on
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");
    EXPECT_EQ(ballLog->events.back(), "TriggerExit Zone");
    Steps(2);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");

    sphere->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(zoneLog->events.back(), "TriggerEnter Ball");
    ball->SetActive(false);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");
    ball->SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneLog->events.back(), "TriggerEnter Ball");

    zoneLog->events.clear();
    ballLog->events.clear();
    Destroy(ball);
    Steps(1);  // the zone hears the exit when the ball is deleted at the frame's end
    EXPECT_EQ(zoneLog->Folded(), (std::vector<std::string>{"TriggerStay Ball", "TriggerExit Ball"}));
    Steps(3);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");
}

namespace {
// Adds a component to what enters, kills it, and after six kills destroys itself.
class Shredder : public Component {
public:
    static inline int kills = 0;  // outlives the shredder, which destroys itself
    void OnTriggerEnter(Collider* other) override {
        other->gameObject()->AddComponent<EventLog>();
        Destroy(other->gameObject());
        Destroy(other->gameObject());  // twice is harmless
        if (++kills == 6) Destroy(gameObject());
    }
};
// On entering a trigger, destroys its own object and the trigger's collider.
class SelfDestruct : public Component {
public:
    void OnTriggerEnter(Collider* other) override {
        Destroy(gameObject());
        Destroy(other);
        other->SetEnabled(false);
    }
};
}  // namespace

TEST_F(PhysicsTest, CallbacksThatDestroyObjectsOrAddComponentsAreSafe) {
    GameObject* zone = Box("Shredder", {0, 0, 0}, {6, 1, 6}, 0, true);
    zone->AddComponent<Shredder>();
    Shredder::kills = 0;
    for (int i = 0; i < 8; ++i) {
        GameObject* b = Box("Crate" + std::to_string(i), {(i % 3) * 1.5f - 1.5f, 2.0f + i, (i / 3) * 1.5f - 1.5f},
                            {0.5f, 0.5f, 0.5f});
        Body(b);
    }
    GameObject* bystander = Box("Bystander", {0, 0, 0}, {1, 1, 1});
    Body(bystander, true);  // inside the zone from the start
    GameObject* trap = Box("Trap", {20, 0, 0}, {2, 1, 2}, 0, true);
    trap->AddComponent<EventLog>();
    GameObject* diver = Box("Diver", {20, 2, 0}, {0.5f, 0.5f, 0.5f});
    Body(diver);
    diver->AddComponent<SelfDestruct>();
    Steps(120);
    EXPECT_EQ(Shredder::kills, 6);
    EXPECT_EQ(GameObject::Find("Shredder"), nullptr);
    EXPECT_EQ(GameObject::Find("Bystander"), nullptr);
    EXPECT_EQ(GameObject::Find("Diver"), nullptr);
    EXPECT_EQ(trap->GetComponent<BoxCollider>(), nullptr);
    // Which side hears Enter first depends on creation slots; an Exit never comes alone.
    auto trapEvents = trap->GetComponent<EventLog>()->Folded();
    if (!trapEvents.empty()) {
        EXPECT_EQ(trapEvents, (std::vector<std::string>{"TriggerEnter Diver", "TriggerExit Diver"}));
    }
}
