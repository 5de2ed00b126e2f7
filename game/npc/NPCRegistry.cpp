/*
 * Keeps a flat list of AI handles and works on it by plain linear scans: registering, the target
 * search and the group move order each walk it. The player's handles are looked up in Start and
 * again by a target search that finds the transform missing, so a late player is still picked up.
 * The target search writes its result straight into the searching AI and returns nothing. The
 * sight-ray budget is separate state, refilled by the first request of a frame.
 */
#include "game/npc/NPCRegistry.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/npc/AI.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSRigidBodyWalker.h"

using namespace eng;

void NPCRegistry::Reflect(TypeBuilder<NPCRegistry>& t) {
    t.Field("Npcs", &NPCRegistry::Npcs).Field("sightRaysPerFrame", &NPCRegistry::sightRaysPerFrame);
}

NPCRegistry* NPCRegistry::Find() {
    GameObject* go = GameObject::Find(kObjectName);
    return go ? go->GetComponent<NPCRegistry>() : nullptr;
}

void NPCRegistry::Awake() {
    // Room for a large crowd, so registering never reallocates in the middle of a fight.
    Npcs.reserve(512);
    hits_.reserve(64);
}

void NPCRegistry::Start() { FindPlayer(); }

// Keeps a playerObj that is already set and asks the main camera only when there is none. With no
// camera or no player it leaves the handles as they are, so it can be called again later.
void NPCRegistry::FindPlayer() {
    if (!playerObj)
        if (CameraControl* cam = CameraControl::Main()) playerObj = cam->playerObj;
    if (!playerObj) return;
    playerTransform = playerObj->transform();
    FPSWalker = playerObj->GetComponent<FPSRigidBodyWalker>();
}

// The search for an equal handle makes a second registration of the same NPC harmless.
void NPCRegistry::RegisterNPC(AI* npc) {
    if (!npc) return;
    Handle<AI> h(npc);
    if (std::find(Npcs.begin(), Npcs.end(), h) == Npcs.end()) Npcs.push_back(h);
}

// Fills the gap with the last entry instead of shifting the rest, so the order of Npcs changes and
// an index into it does not survive a removal.
void NPCRegistry::UnregisterNPC(AI* npc) {
    Handle<AI> h(npc);
    auto it = std::find(Npcs.begin(), Npcs.end(), h);
    if (it == Npcs.end()) return;
    *it = Npcs.back();
    Npcs.pop_back();
}

bool NPCRegistry::Hostile(int a, int b) {
    switch (a) {
        case 1: return b == 2 || b == 3;
        case 2: return b == 1 || b == 3;
        case 3: return b == 1 || b == 2;
        default: return false;
    }
}

// Prone is tested before crouched, so it wins if both are set. With distance 40 and sneakRangeMod
// 0.5, a crouched player is noticed within 20 and a prone one within 15.
float NPCRegistry::PlayerDetectionDistance(const AI& npc, float distance) const {
    if (npc.heardPlayer || !FPSWalker) return distance;
    if (FPSWalker->prone) return npc.sneakRangeMod * 0.75f * distance;
    if (FPSWalker->crouched) return npc.sneakRangeMod * distance;
    return distance;
}

void NPCRegistry::FindClosestTarget(GameObject* NPC, AI* NpcAIcomponent, Vector3 myPos, float distance,
                                    int myFaction) {
    if (!NpcAIcomponent) return;
    if (!playerTransform) FindPlayer();
    const float playerDistance = PlayerDetectionDistance(*NpcAIcomponent, distance);

    AI* closest = nullptr;
    // Starting at the squared range makes the one comparison below both the range check and the
    // nearest-so-far check; an NPC at exactly `distance` is left out.
    float closestSqr = distance * distance;
    for (const Handle<AI>& h : Npcs) {
        AI* other = h.get();
        if (!other || other == NpcAIcomponent || other->gameObject() == NPC || !other->isActiveAndEnabled()) continue;
        if (!Hostile(myFaction, other->factionNum)) continue;
        const float sqr = (other->transform()->position() - myPos).sqrMagnitude();
        if (sqr < closestSqr) {
            closestSqr = sqr;
            closest = other;
        }
    }

    // Faction 1 never targets the player. For the others he must be strictly nearer than the best
    // NPC: with an NPC at 10 and the player at 8, 64 < 100 picks the player, while a tie goes to
    // the NPC.
    if (myFaction != 1 && playerTransform && NpcAIcomponent->playerTransform) {
        const float d = Vector3::Distance(playerTransform->position(), myPos);
        if (d < playerDistance && (!closest || d * d < closestSqr)) {
            NpcAIcomponent->TargetPlayer();
            return;
        }
    }
    // A hunter passes over other NPCs even when the player is out of range. When nothing
    // qualifies, the AI's current target stays untouched.
    if (!NpcAIcomponent->huntPlayer && closest) {
        NpcAIcomponent->TargetNPC(closest);
        NpcAIcomponent->lastVisibleTargetPosition = NpcAIcomponent->TargetAimPoint();
    }
}

void NPCRegistry::MoveFolowingNpcs(Vector3 position) {
    bool answered = false;
    for (const Handle<AI>& h : Npcs) {
        AI* npc = h.get();
        if (!npc || npc->factionNum != 1 || npc->leadPlayer || !(npc->followPlayer || npc->orderedMove)) continue;
        npc->GoToPosition(position, true);
        npc->followPlayer = false;
        // One voice answers for the whole group.
        if (answered || !(npc->moveToFx1 || npc->moveToFx2)) continue;
        // An NPC without a voice does not use up the answer, so a later one in the list can still
        // speak.
        AudioSource* voice = npc->voice();
        if (!voice) continue;
        answered = true;
        voice->clip = Random::value() > 0.5f ? npc->moveToFx1 : npc->moveToFx2;
        voice->pitch = Random::Range(0.94f, 1.0f);
        voice->spatialBlend = 0.0f;
        if (voice->clip) voice->PlayOneShot(voice->clip);
    }
}

bool NPCRegistry::OnMessage(std::string_view message, const std::any& argument) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // argument is just an unhandled message.
    const auto* point = std::any_cast<Vector3>(&argument);
    if (message != "MoveFolowingNpcs" || !point) return false;
    MoveFolowingNpcs(*point);
    return true;
}

bool NPCRegistry::TakeSightRay() {
    const uint64_t frame = Time::frameCount();
    // budgetFrame_ starts at the largest uint64_t, so the first call ever refills. With a budget
    // of 24, the 25th call in a frame gets false.
    if (frame != budgetFrame_) {
        budgetFrame_ = frame;
        raysLeft_ = sightRaysPerFrame;
    }
    if (raysLeft_ <= 0) return false;
    --raysLeft_;
    return true;
}
