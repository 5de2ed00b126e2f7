#pragma once
// A first-person player holding one test weapon, built in code on a floor: the player
// object (body, capsule, input bridge, vitals, walker), the main camera (place and look)
// with the weapon holder under it, and the weapon with its three audio sources and the
// HUD's reload dialogue. Presses go through the named buttons, as a player's would.
// Frames run at 60 a second; the level is 2.5 s old when a test begins (LevelAge), so
// reloads are allowed.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/input/InputControl.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/SmoothMouseLook.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"
#include "tests/game/GameFixture.h"

class WeaponFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto clip = [](const char* name) {
            return std::make_unique<eng::AudioClip>(name, std::vector<float>(4800, 0.25f), 1, 48000);
        };
        fireClip = clip("Test/Fire");
        reloadClip = clip("Test/Reload");
        reloadLastClip = clip("Test/ReloadLast");
        clickClip = clip("Test/Click");

        auto* floor = eng::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<eng::BoxCollider>()->SetSize({200, 1, 200});

        player = eng::GameObject::Create("Player");
        player->tag = "Player";
        player->layer = 11;
        player->transform()->SetPosition({0, 1, 0});
        player->AddComponent<eng::Rigidbody>()->SetMass(80);
        player->AddComponent<eng::CapsuleCollider>()->SetRadius(0.4f);
        for (int i = 0; i < 2; ++i) player->AddComponent<eng::AudioSource>()->playOnAwake = false;
        input = player->AddComponent<InputControl>();
        vitals = player->AddComponent<FPSPlayer>();
        vitals->removePrefabRoot = false;
        walker = player->AddComponent<FPSRigidBodyWalker>();

        camera = eng::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform()->SetPosition({0, 1.89f, 0});
        camera->AddComponent<eng::Camera>();
        auto* control = camera->AddComponent<CameraControl>();
        look = camera->AddComponent<SmoothMouseLook>();
        holder = eng::GameObject::Create("Weapons");
        holder->transform()->SetParent(camera->transform(), false);
        weapons = holder->AddComponent<PlayerWeapons>();
        control->playerObj = player;
        control->weaponObj = holder;

        dialogue = eng::GameObject::Create("ReLoadDialogue");
        dialogue->SetActive(false);

        gun = eng::GameObject::Create("TestGun");
        gun->transform()->SetParent(holder->transform(), false);
        for (int i = 0; i < 3; ++i) sources[i] = gun->AddComponent<eng::AudioSource>(), sources[i]->playOnAwake = false;
        weapon = gun->AddComponent<WeaponBehavior>();
        weapon->weaponNumber = 2;
        weapon->haveWeapon = true;
        weapon->readyTime = 0.0f;
        weapon->bulletsLeft = 30;  // an empty magazine would start a reload at once
        weapon->fireSnd = fireClip.get();
        weapon->reloadSnd = reloadClip.get();
        weapon->reloadLastSnd = reloadLastClip.get();
        weapon->noammoSnd = clickClip.get();
        weapon->useWeaponKick = false;
        weapon->ReLoadDialogue = dialogue;
        Frames(1);
        weapon->InitializeWeapon();  // as the inventory does when it hands the weapon over
        Seconds(LevelAge());
    }

    // How old the level is when a test begins.
    virtual float LevelAge() const { return 2.5f; }

    static void Press(const char* button) { eng::VirtualInput::SetButtonDown(button); }
    static void Release(const char* button) { eng::VirtualInput::SetButtonUp(button); }
    static void Tap(const char* button) {
        Press(button);
        Frames(1);
        Release(button);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // What the reload dialogue's button does.
    void ConfirmDialogue() {
        dialogue->SetActive(false);
        eng::Time::SetTimeScale(1.0f);
    }

    // A running sound device: the mixer pulls one frame's worth of audio.
    static void PullAudio() {
        static float buffer[2 * 800];
        eng::AudioSystem::Get().mixer().Mix(buffer, 800);
    }

    std::unique_ptr<eng::AudioClip> fireClip, reloadClip, reloadLastClip, clickClip;
    eng::GameObject* player = nullptr;
    eng::GameObject* camera = nullptr;
    eng::GameObject* holder = nullptr;
    eng::GameObject* gun = nullptr;
    eng::GameObject* dialogue = nullptr;
    eng::AudioSource* sources[3] = {};
    InputControl* input = nullptr;
    FPSPlayer* vitals = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    SmoothMouseLook* look = nullptr;
    PlayerWeapons* weapons = nullptr;
    WeaponBehavior* weapon = nullptr;
};
