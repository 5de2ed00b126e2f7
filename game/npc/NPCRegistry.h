#pragma once
// NPCRegistry: on the scene object "NPC Manager", the list of every living armed NPC.
// Each NPC adds itself at start-up and CharacterDamage removes it at death. It serves the
// NPCs' target search (FindClosestTarget), passes the player's move command on to the
// friendly followers, and hands out the crowd's per-frame budget of sight rays.
#include <cstdint>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

class AI;
class FPSRigidBodyWalker;

class NPCRegistry : public eng::Component {
public:
    static constexpr const char* kObjectName = "NPC Manager";

    std::vector<eng::Handle<AI>> Npcs;
    // Sight rays all NPCs together may cast in one frame; an NPC refused one keeps what
    // it saw last until its next pass.
    int sightRaysPerFrame = 24;

    // Found at start through the main camera's CameraControl.
    eng::Handle<eng::GameObject> playerObj;
    eng::Handle<eng::Transform> playerTransform;
    eng::Handle<FPSRigidBodyWalker> FPSWalker;

    // The registry of the scene's "NPC Manager", or null.
    static NPCRegistry* Find();

    // Adds an NPC once; removes it (no effect for an NPC not in the list).
    void RegisterNPC(AI* npc);
    void UnregisterNPC(AI* npc);

    // Sends the friendly followers to `position`; one of them answers.
    void MoveFolowingNpcs(eng::Vector3 position);

    // Gives an NPC without a target the nearest hostile NPC within `distance`, or the player
    // (an enemy only) when he is within his detection distance and nearer.
    void FindClosestTarget(eng::GameObject* NPC, AI* NpcAIcomponent, eng::Vector3 myPos, float distance, int myFaction);
    // True when faction `a` fights NPCs of faction `b`.
    static bool Hostile(int a, int b);
    // The distance within which an NPC that has not heard the player notices him: shorter
    // when he crouches (sneakRangeMod) and shorter still when prone (× 0.75).
    float PlayerDetectionDistance(const AI& npc, float distance) const;

    // One sight ray of this frame's budget; false once the budget is spent.
    bool TakeSightRay();
    // Reused storage for the NPCs' all-hits ray queries (valid until the next query).
    std::vector<eng::RaycastHit>& hitBuffer() { return hits_; }

    // "MoveFolowingNpcs" with a Vector3 (the player's move order to a point).
    bool OnMessage(std::string_view message, const std::any& argument) override;
    static void Reflect(eng::TypeBuilder<NPCRegistry>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void FindPlayer();
    std::vector<eng::RaycastHit> hits_;
    uint64_t budgetFrame_ = ~uint64_t(0);
    int raysLeft_ = 0;
};
