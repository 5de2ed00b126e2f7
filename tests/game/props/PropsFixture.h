#pragma once
// Props built in code on a floor: crates, barrels, mines, a stand-in player (capsule on
// the player's layer with FPSPlayer), and a pool whose entries the test adds.
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/FPSPlayer.h"
#include "game/props/ObjectPool.h"
#include "tests/game/GameFixture.h"

class PropsFixture : public GameFixture {
protected:
    static eng::GameObject* Block(const char* name, eng::Vector3 centre, eng::Vector3 size) {
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<eng::BoxCollider>()->SetSize(size);
        return go;
    }
    static void Floor() { Block("Floor", {0, -0.5f, 0}, {100, 1, 100}); }

    template <class T>
    static T* Prop(const char* name, eng::Vector3 at) {
        return Block(name, at, {1, 1, 1})->template AddComponent<T>();
    }

    // A player whose capsule (radius 0.5, 2 high) stands with its feet at `feet`.
    static FPSPlayer* Player(eng::Vector3 feet, float hitPoints = 100.0f) {
        auto* go = eng::GameObject::Create("Player");
        go->tag = "Player";
        go->layer = 11;
        go->transform()->SetPosition(feet + eng::Vector3{0, 1, 0});
        auto* body = go->AddComponent<eng::Rigidbody>();
        body->SetIsKinematic(true);
        auto* capsule = go->AddComponent<eng::CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.0f);
        auto* player = go->AddComponent<FPSPlayer>();
        Frames(1);  // Start sets the character's health; the test's comes after
        player->hitPoints = hitPoints;
        return player;
    }

    // A pool with one entry per template, filled at once.
    static ObjectPool* Pool(std::initializer_list<std::pair<eng::GameObject*, int>> entries) {
        auto* go = eng::GameObject::Create("Object Pool");
        go->SetActive(false);
        auto* pool = go->AddComponent<ObjectPool>();
        for (auto [obj, size] : entries) {
            obj->SetActive(false);
            PoolEntry e;
            e.obj = obj;
            e.poolSize = size;
            pool->objRegistry.push_back(e);
        }
        go->SetActive(true);
        return pool;
    }
    static int LiveCopies(ObjectPool* pool, int entry) {
        int n = 0;
        for (auto& h : pool->objRegistry[size_t(entry)].pooledObjs) n += h && h->activeSelf();
        return n;
    }
};
