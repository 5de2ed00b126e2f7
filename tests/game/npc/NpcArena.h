#pragma once
// A small arena for NPC tests: a 60 x 60 m floor with one wall, its nav mesh baked, the
// "NPC Manager" registry, a first-person player built like the mission's rig (capsule on
// layer 11, vitals, walker, main camera) and armed NPCs made in code: an agent, the AI,
// the weapon and one body collider on the NPC layer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "game/input/InputControl.h"
#include "game/npc/AI.h"
#include "game/npc/NPCAttack.h"
#include "game/npc/NPCRegistry.h"
#include "game/npc/WaypointGroup.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/state/Constants.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

class NpcArenaTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kNpcLayer = 13;

    void SetUp() override {
        eng::Log::SetEcho(false);
        ResetGame(7);
        eng::Log::Clear();
        eng::Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
        RegisterGame(GameHost::None);
        Constants::selectedCharacter = 1;
        Block("Floor", {0, -0.5f, 0}, {60, 1, 60});
        wall = Block("Wall", {0, 1.5f, 10}, {8, 3, 1});
        ASSERT_TRUE(eng::NavSystem::Get().BakeFromSettings(nlohmann::json(true)));
        registry = eng::GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
    }
    void TearDown() override { ResetGame(7); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) eng::Runtime::Get().Step(kFrame);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    static float Now() { return static_cast<float>(eng::Time::time()); }

    static eng::GameObject* Block(const std::string& name, eng::Vector3 centre, eng::Vector3 size) {
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<eng::BoxCollider>()->SetSize(size);
        return go;
    }

    // The player standing with his feet at `feet`, looking along +z.
    void MakePlayer(eng::Vector3 feet) {
        player = eng::GameObject::Create("Player");
        player->tag = "Player";
        player->layer = 11;
        player->transform()->SetPosition(feet + eng::Vector3{0, 1, 0});
        player->AddComponent<eng::Rigidbody>()->SetMass(80);
        capsule = player->AddComponent<eng::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        player->AddComponent<eng::AudioSource>()->playOnAwake = false;
        player->AddComponent<eng::AudioSource>()->playOnAwake = false;
        player->AddComponent<InputControl>();
        vitals = player->AddComponent<FPSPlayer>();
        vitals->removePrefabRoot = false;
        walker = player->AddComponent<FPSRigidBodyWalker>();
        auto* camera = eng::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform()->SetPosition(feet + eng::Vector3{0, 1.89f, 0});
        camera->AddComponent<eng::Camera>();
        cameraControl = camera->AddComponent<CameraControl>();
        cameraControl->playerObj = player;
    }

    // A weapon in the player's hand (slot 1 of the holder under the camera).
    WeaponBehavior* GivePlayerWeapon() {
        auto* holder = eng::GameObject::Create("Weapons");
        holder->transform()->SetParent(cameraControl->transform(), false);
        auto* gun = eng::GameObject::Create("Pistol");
        gun->transform()->SetParent(holder->transform(), false);
        auto* weapon = gun->AddComponent<WeaponBehavior>();
        auto* weapons = holder->AddComponent<PlayerWeapons>();
        weapons->weaponOrder = {nullptr, gun};
        weapons->currentWeapon = 1;
        cameraControl->weaponObj = holder;
        return weapon;
    }

    // Stops an NPC's behaviour, so a test drives its fields and weapon by hand.
    static void Idle(AI* ai) {
        ai->StopAllCoroutines();
        if (ai->agent) ai->agent->Stop();
    }

    // An armed NPC at `feet` facing `yaw` degrees; `setup` configures it before it starts.
    template <class Setup>
    AI* MakeNpc(const std::string& name, eng::Vector3 feet, float yaw, Setup setup) {
        auto* go = eng::GameObject::Create(name);
        go->SetActive(false);
        go->transform()->SetPosition(feet);
        go->transform()->SetEulerAngles({0, yaw, 0});
        go->AddComponent<eng::NavMeshAgent>();
        AI* ai = go->AddComponent<AI>();
        NPCAttack* gun = go->AddComponent<NPCAttack>();
        gun->inaccuracy = 0.0f;
        auto* body = eng::GameObject::Create(name + " Body");
        body->layer = kNpcLayer;
        body->transform()->SetParent(go->transform(), false);
        body->transform()->SetLocalPosition({0, 0.9f, 0});
        auto* c = body->AddComponent<eng::CapsuleCollider>();
        c->SetRadius(0.35f);
        c->SetHeight(1.8f);
        setup(*ai, *gun);
        go->SetActive(true);
        return ai;
    }
    AI* MakeNpc(const std::string& name, eng::Vector3 feet, float yaw = 0.0f) {
        return MakeNpc(name, feet, yaw, [](AI&, NPCAttack&) {});
    }

    NPCRegistry* registry = nullptr;
    eng::GameObject* wall = nullptr;
    eng::GameObject* player = nullptr;
    eng::CapsuleCollider* capsule = nullptr;
    FPSPlayer* vitals = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    CameraControl* cameraControl = nullptr;
};
