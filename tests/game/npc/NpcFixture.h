#pragma once
// Armed NPCs of the arena with health and death: CharacterDamage and a remover on the
// NPC, and optionally a ragdoll of two boxed body parts ("Chest", multiplier 1, and
// "Head", 4) with LocationDamage pointing at the NPC's AI.
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/LocationDamage.h"
#include "game/npc/RemoveBody.h"
#include "tests/game/npc/NpcArena.h"

class NpcFixture : public NpcArenaTest {
protected:
    void TearDown() override {
        NpcArenaTest::TearDown();
        Constants::Reset();
    }

    static eng::GameObject* Part(AI& ai, const std::string& name, eng::Vector3 at, float multiplier) {
        eng::GameObject* part = eng::GameObject::Create(name);
        part->layer = kNpcLayer;
        part->transform()->SetParent(ai.transform(), false);
        part->transform()->SetLocalPosition(at);
        part->AddComponent<eng::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        part->AddComponent<eng::Rigidbody>();
        auto* location = part->AddComponent<LocationDamage>();
        location->AIComponent = &ai;
        location->damageMultiplier = multiplier;
        return part;
    }

    // An NPC of `faction` at `feet`, facing +z; with a ragdoll it has a chest and a head.
    CharacterDamage* Armed(const std::string& name, eng::Vector3 feet, bool ragdoll, int faction = 2,
                           float hitPoints = 100.0f) {
        CharacterDamage* damage = nullptr;
        MakeNpc(name, feet, 0.0f, [&](AI& ai, NPCAttack&) {
            ai.factionNum = faction;
            ai.gameObject()->AddComponent<RemoveBody>();
            damage = ai.gameObject()->AddComponent<CharacterDamage>();
            damage->hitPoints = hitPoints;
            if (ragdoll) {
                Part(ai, "Chest", {0, 1.2f, 0}, 1.0f);
                Part(ai, "Head", {0, 1.8f, 0}, 4.0f);
            }
        });
        return damage;
    }

    // An NPC template as a scene keeps it: switched off, never started; spawners clone it.
    static eng::GameObject* Template(const std::string& name) {
        auto* go = eng::GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<eng::NavMeshAgent>();
        go->AddComponent<AI>()->factionNum = 2;
        go->AddComponent<NPCAttack>();
        go->AddComponent<RemoveBody>();
        go->AddComponent<CharacterDamage>();
        auto* body = eng::GameObject::Create(name + " Body");
        body->layer = kNpcLayer;
        body->transform()->SetParent(go->transform(), false);
        body->transform()->SetLocalPosition({0, 0.9f, 0});
        auto* c = body->AddComponent<eng::CapsuleCollider>();
        c->SetRadius(0.35f);
        c->SetHeight(1.8f);
        return go;
    }

    static AI* BrainOf(CharacterDamage* npc) { return npc->GetComponent<AI>(); }

    static LocationDamage* PartOf(CharacterDamage* npc, const std::string& name) {
        eng::Transform* t = npc->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<LocationDamage>() : nullptr;
    }

    // A hit from 5 m behind-left-up; `attacker` is who dealt it (null: nobody).
    static void Hit(CharacterDamage* npc, float damage, bool isPlayer = true, eng::Transform* attacker = nullptr,
                    bool isExplosion = false) {
        npc->ApplyDamage(damage, {0, 0, 1}, npc->transform()->position() + eng::Vector3{0, 1, -5}, attacker, isPlayer,
                         isExplosion);
    }

    static int Coins() { return eng::Prefs::GetInt(Constants::totalCoins); }
};
