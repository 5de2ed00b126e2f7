#pragma once
// A mission street built in code for the volumes and the traffic: the HUD controller (its
// reason text), a player that is moved by hand (a kinematic body, so it stays where it is
// put), the main camera that names it, and boxes for volumes, people and cars.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/mission/GameUIController.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

class MissionWorld : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        hud = eng::GameObject::Create("HUD")->AddComponent<GameUIController>();
        hud->missionFailedReasonText = eng::GameObject::Create("Reason")->AddComponent<eng::Text>();
    }
    void TearDown() override {
        GameFixture::TearDown();
        eng::Time::SetTimeScale(1.0f);
    }

    // The player standing at `at` (its capsule's centre) with `hitPoints`.
    FPSPlayer* MakePlayer(eng::Vector3 at, float hitPoints = 100.0f) {
        player = eng::GameObject::Create("Player");
        player->tag = "Player";
        player->layer = 11;
        player->transform()->SetPosition(at);
        player->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        player->AddComponent<eng::CapsuleCollider>()->SetRadius(0.4f);
        vitals = player->AddComponent<FPSPlayer>();
        vitals->removePrefabRoot = false;
        eng::GameObject* camera = eng::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<eng::Camera>();
        camera->AddComponent<CameraControl>()->playerObj = player;
        Frames(1);
        vitals->hitPoints = hitPoints;
        return vitals;
    }
    void MovePlayer(eng::Vector3 to) { player->transform()->SetPosition(to); }

    // A trigger box (static unless it is given a body elsewhere).
    static eng::GameObject* Volume(const std::string& name, eng::Vector3 centre, eng::Vector3 size) {
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(centre);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }
    // Somebody or something moved by hand: a kinematic body with a box.
    static eng::GameObject* Thing(const std::string& name, const std::string& tag, eng::Vector3 at) {
        auto* go = eng::GameObject::Create(name);
        go->tag = tag;
        go->transform()->SetPosition(at);
        go->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<eng::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
        return go;
    }

    // Frames at 60 a second (time runs on behind an outcome panel that stops the game).
    static void Seconds(double s) {
        const double end = eng::Time::unscaledTime() + s - 1e-6;
        while (eng::Time::unscaledTime() < end) Frames();
    }
    int Failures() const { return Count("TestADShowNative", "104"); }
    static bool Open(const std::string& type) {
        BasePanel* p = UIManager::FindRegistered(type);
        return p && p->gameObject()->activeInHierarchy();
    }

    GameUIController* hud = nullptr;
    eng::GameObject* player = nullptr;
    FPSPlayer* vitals = nullptr;
};
