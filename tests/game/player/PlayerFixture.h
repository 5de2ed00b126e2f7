#pragma once
// A first-person player built in code on a floor: the player object (body, capsule,
// input bridge, vitals, walker, two audio sources) and the main camera (look and
// place), stepped at 60 frames per second with the physics at 50 steps per second.
// The player starts with character 1's 500 hit points.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/input/InputControl.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/SmoothMouseLook.h"
#include "game/state/Constants.h"

class PlayerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Runtime::Reset();
        eng::Log::Clear();
        eng::Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
        eng::Random::InitState(7);
        Constants::selectedCharacter = 1;
    }
    void TearDown() override {
        eng::Runtime::Reset();
        Constants::selectedCharacter = 1;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) eng::Runtime::Get().Step(kFrame);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Presses a named on-screen button for one frame.
    static void Tap(const char* name) {
        eng::VirtualInput::SetButtonDown(name);
        Frames(1);
        eng::VirtualInput::SetButtonUp(name);
        Frames(1);
    }

    static eng::GameObject* Block(const std::string& name, eng::Vector3 centre, eng::Vector3 size) {
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<eng::BoxCollider>()->SetSize(size);
        return go;
    }

    // The rig, standing with its feet at `feet`; with start false the test sets its
    // references before the first frame.
    void MakePlayer(eng::Vector3 feet = {0, 0, 0}, bool withFloor = true, bool start = true) {
        if (withFloor) Block("Floor", {0, -0.5f, 0}, {200, 1, 200});
        player = eng::GameObject::Create("Player");
        player->tag = "Player";
        player->layer = 11;
        player->transform()->SetPosition(feet + eng::Vector3{0, 1, 0});
        body = player->AddComponent<eng::Rigidbody>();
        body->SetMass(80);
        capsule = player->AddComponent<eng::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        fx = player->AddComponent<eng::AudioSource>();
        fx->playOnAwake = false;
        player->AddComponent<eng::AudioSource>()->playOnAwake = false;
        input = player->AddComponent<InputControl>();
        vitals = player->AddComponent<FPSPlayer>();
        vitals->removePrefabRoot = false;
        walker = player->AddComponent<FPSRigidBodyWalker>();
        camera = eng::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform()->SetPosition(feet + eng::Vector3{0, 1.89f, 0});
        camera->AddComponent<eng::Camera>();
        auto* control = camera->AddComponent<CameraControl>();
        control->playerObj = player;
        look = camera->AddComponent<SmoothMouseLook>();
        if (start) Frames(2);
    }

    float Health() const { return vitals->hitPoints; }

    eng::GameObject* player = nullptr;
    eng::GameObject* camera = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::CapsuleCollider* capsule = nullptr;
    eng::AudioSource* fx = nullptr;
    InputControl* input = nullptr;
    FPSPlayer* vitals = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    SmoothMouseLook* look = nullptr;
};
