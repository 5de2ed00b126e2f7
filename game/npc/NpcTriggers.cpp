/*
 * Two one-shot triggers that react to a collider only if PlayerWalkerOf recognises it as the
 * player's. MonsterTrigger does its whole job on entry and destroys its object. MoveTrigger runs
 * in two stages joined by moved_: the stay callback sends the NPC, then Update watches for its
 * arrival and hides the trigger. Legs chain because each one activates the next trigger's object.
 */
#include "game/npc/NpcTriggers.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Random.h"
#include "game/npc/AI.h"
#include "game/props/PlayerZones.h"

using namespace eng;

// ---- MonsterTrigger -------------------------------------------------------------------------

void MonsterTrigger::Reflect(TypeBuilder<MonsterTrigger>& t) { t.Field("npcsToTrigger", &MonsterTrigger::npcsToTrigger); }

void MonsterTrigger::Start() {
    for (auto& npc : npcsToTrigger)
        if (npc) npc->SetActive(false);
}

void MonsterTrigger::OnTriggerEnter(Collider* other) {
    // Destroy comes at the end, so the flag keeps a second collider of the player from waking the
    // NPCs again.
    if (triggered_ || !PlayerWalkerOf(other)) return;
    triggered_ = true;
    for (auto& npc : npcsToTrigger)
        if (npc) npc->SetActive(true);
    Destroy(gameObject());
}

// ---- MoveTrigger ----------------------------------------------------------------------------

void MoveTrigger::Reflect(TypeBuilder<MoveTrigger>& t) {
    t.Field("npcToMove", &MoveTrigger::npcToMove)
        .Field("movePosition", &MoveTrigger::movePosition)
        .Field("runToGoal", &MoveTrigger::runToGoal)
        .Field("nextMoveTrigger", &MoveTrigger::nextMoveTrigger)
        .Field("isStartingTrigger", &MoveTrigger::isStartingTrigger)
        .Field("followSnds", &MoveTrigger::followSnds)
        .Field("followVol", &MoveTrigger::followVol);
}

void MoveTrigger::Start() {
    if (!isStartingTrigger) gameObject()->SetActive(false);
}

void MoveTrigger::OnTriggerStay(Collider* other) {
    if (moved_ || !PlayerWalkerOf(other)) return;
    AI* npc = npcToMove.get();
    Transform* goal = movePosition.get();
    // Leaves moved_ unset when the NPC or goal is missing, so the order is tried again while the
    // player stays inside.
    if (!npc || !goal) return;
    moved_ = true;
    npc->GoToPosition(goal->position(), runToGoal);
    // An empty list is skipped, as there would be no valid index to draw.
    if (!followSnds.empty())
        if (AudioSource* voice = npc->voice()) {
            voice->clip = followSnds[static_cast<size_t>(Random::Range(0, static_cast<int>(followSnds.size())))];
            voice->volume = followVol;
            voice->pitch = Random::Range(0.94f, 1.0f);
            voice->spatialBlend = 1.0f;
            voice->Play();
        }
    // The next leg appears as soon as this walk begins, not when the NPC arrives.
    if (GameObject* next = nextMoveTrigger.get()) next->SetActive(true);
}

// Once the NPC has reached the goal it turns to face the player, and this leg is done.
void MoveTrigger::Update() {
    if (!moved_) return;
    AI* npc = npcToMove.get();
    Transform* goal = movePosition.get();
    if (!npc || !goal) return;
    if (Vector3::Distance(npc->transform()->position(), goal->position()) > npc->pickNextDestDist) return;
    // Without a player the NPC faces along the goal's forward axis, by looking at a point one unit
    // ahead of it.
    Vector3 facing = npc->playerTransform ? npc->playerTransform->position() : goal->position() + goal->forward();
    // The coroutine is started on the NPC, not on this trigger, whose object is switched off right
    // after.
    npc->StartCoroutine(npc->RotateTowards(facing, 10.0f, 2.0f, false));
    gameObject()->SetActive(false);
}
