/*
 * Gives the physics tests a fresh runtime each, short builders for boxes, bodies and floors, and a
 * component that records callbacks as text. A test builds its objects, attaches an EventLog where
 * it wants to listen, advances the world with Steps, then compares the recorded strings. The
 * runtime is global, so it is reset both before and after each test.
 */
#pragma once
// Small worlds built in code, stepped one fixed step (0.02 s) per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Writes every physics callback it gets as "<kind> <other object name>".
class EventLog : public eng::Component {
public:
    // Kept in order of arrival, so back() is the latest callback and tests can check sequence as
    // well as presence.
    std::vector<std::string> events;
    std::vector<eng::Collision> collisions;  // copies of what OnCollisionEnter got
    void OnTriggerEnter(eng::Collider* o) override { events.push_back("TriggerEnter " + o->gameObject()->name); }
    void OnTriggerStay(eng::Collider* o) override { events.push_back("TriggerStay " + o->gameObject()->name); }
    void OnTriggerExit(eng::Collider* o) override { events.push_back("TriggerExit " + o->gameObject()->name); }
    void OnCollisionEnter(const eng::Collision& c) override {
        events.push_back("CollisionEnter " + c.gameObject->name);
        collisions.push_back(c);
    }
    void OnCollisionStay(const eng::Collision& c) override { events.push_back("CollisionStay " + c.gameObject->name); }
    void OnCollisionExit(const eng::Collision& c) override { events.push_back("CollisionExit " + c.gameObject->name); }

    // Counts exact matches of the whole string, kind and name together; each comparison adds 0 or
    // 1.
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
    // The events with consecutive repeats folded: "TriggerStay x" many times reads once.
    std::vector<std::string> Folded() const {
        // Only neighbours fold. Enter, Stay, Stay, Exit gives three entries, but Stay x, Stay y,
        // Stay x keeps all three, so interleaved events from two objects stay visible.
        std::vector<std::string> out;
        for (const auto& e : events)
            if (out.empty() || out.back() != e) out.push_back(e);
        return out;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    // A fixture that overrides this must call it before building anything, as the reset comes
    // first. The log is cleared last, so messages written during the reset can't satisfy a later
    // Log::Contains.
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Runtime::Reset();
        eng::Log::Clear();
    }
    void TearDown() override { eng::Runtime::Reset(); }
    // Simulated time is n * 0.02 s, so Steps(100) covers two seconds.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) eng::Runtime::Get().Step(kStep);
    }
    // The size is the full extent, not half of it, and pos is the centre. With no Body added, the
    // box is static geometry.
    static eng::GameObject* Box(const std::string& name, eng::Vector3 pos, eng::Vector3 size, int layer = 0,
                                bool trigger = false) {
        auto* go = eng::GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(pos);
        auto* b = go->AddComponent<eng::BoxCollider>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return go;
    }
    static eng::Rigidbody* Body(eng::GameObject* go, bool kinematic = false) {
        auto* r = go->AddComponent<eng::Rigidbody>();
        r->SetIsKinematic(kinematic);
        return r;
    }
    static eng::GameObject* Floor(const std::string& name = "Floor", int layer = 0) {
        // Centred at y = -0.5 with height 1, so the top surface lies at y = 0 and spans -20 to 20
        // in x and z.
        return Box(name, {0, -0.5f, 0}, {40, 1, 40}, layer);
    }
};
