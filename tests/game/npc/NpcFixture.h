#pragma once
// NPCs built in code for the damage, spawner and wave tests: a root with CharacterDamage
// (and a remover), optionally a ragdoll of two boxed body parts ("Chest", "Head") with
// LocationDamage, or a dead-body template instead.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/LocationDamage.h"
#include "game/npc/RemoveBody.h"
#include "game/state/Constants.h"
#include "tests/game/GameFixture.h"

class NpcFixture : public GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        Constants::Reset();
    }

    static eng::GameObject* Part(eng::GameObject* npc, const std::string& name, eng::Vector3 at, float multiplier) {
        eng::GameObject* part = eng::GameObject::Create(name);
        part->layer = 13;
        part->transform()->SetParent(npc->transform());
        part->transform()->SetLocalPosition(at);
        part->AddComponent<eng::BoxCollider>();
        part->AddComponent<eng::Rigidbody>();
        part->AddComponent<LocationDamage>()->damageMultiplier = multiplier;
        return part;
    }

    // An NPC at `at`; with a ragdoll its parts are "Chest" (multiplier 1) and "Head" (4).
    static CharacterDamage* MakeNpc(eng::Vector3 at, bool ragdoll, float hitPoints = 100.0f) {
        eng::GameObject* npc = eng::GameObject::Create("Npc");
        npc->SetActive(false);
        npc->transform()->SetPosition(at);
        npc->AddComponent<RemoveBody>();
        auto* damage = npc->AddComponent<CharacterDamage>();
        damage->hitPoints = hitPoints;
        if (ragdoll) {
            Part(npc, "Chest", {0, 1.2f, 0}, 1.0f);
            Part(npc, "Head", {0, 1.8f, 0}, 4.0f);
        }
        npc->SetActive(true);
        return damage;
    }

    static LocationDamage* PartOf(CharacterDamage* npc, const std::string& name) {
        eng::Transform* t = npc->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<LocationDamage>() : nullptr;
    }

    static void Hit(CharacterDamage* npc, float damage, bool isPlayer = true, bool isExplosion = false) {
        npc->ApplyDamage(damage, {0, 0, 1}, npc->transform()->position() + eng::Vector3{0, 1, -5}, nullptr, isPlayer,
                         isExplosion);
    }
};
