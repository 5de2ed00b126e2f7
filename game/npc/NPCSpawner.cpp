/*
 * Spawns on a timer in Update and keeps two separate counts: Npcs holds those still alive and
 * limits how many exist at once, while spawnedNpcAmt only grows here and limits the total. Spawn
 * clones the template, sets up the AI around its activation and sends it off; UnregisterSpawnedNPC
 * later frees the place and passes the kill on to the wave manager.
 */
#include "game/npc/NPCSpawner.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"
#include "game/npc/AI.h"
#include "game/npc/WaveManager.h"
#include "game/npc/WaypointGroup.h"
#include "game/player/CameraControl.h"

using namespace eng;

void NPCSpawner::Reflect(TypeBuilder<NPCSpawner>& t) {
    t.Field("WaveManager", &NPCSpawner::WaveManager)
        .Field("NPCPrefab", &NPCSpawner::NPCPrefab)
        .Field("spawnDelay", &NPCSpawner::spawnDelay)
        .Field("waypointGroup", &NPCSpawner::waypointGroup)
        .Field("firstWaypoint", &NPCSpawner::firstWaypoint)
        .Field("unlimitedSpawning", &NPCSpawner::unlimitedSpawning)
        .Field("huntPlayer", &NPCSpawner::huntPlayer)
        .Field("maxActiveNpcs", &NPCSpawner::maxActiveNpcs)
        .Field("NpcsToSpawn", &NPCSpawner::NpcsToSpawn)
        .Field("spawnedNpcAmt", &NPCSpawner::spawnedNpcAmt)
        .Field("pauseSpawning", &NPCSpawner::pauseSpawning);
}

void NPCSpawner::Start() {
    // Far enough in the past that the first NPC does not wait: with spawnDelay 30 the timer test
    // at time 0 is 0 <= -994, which is false.
    spawnTime = -1024.0f;
    // Deaths remove NPCs one by one; the list never grows past the cap between them.
    Npcs.reserve(static_cast<size_t>(std::max(maxActiveNpcs, 8)));
}

void NPCSpawner::Update() {
    // A full spawner leaves spawnTime alone, so once the delay has run out, a death lets the next
    // NPC appear on the following Update.
    if (pauseSpawning || static_cast<int>(Npcs.size()) >= maxActiveNpcs) return;
    if (!unlimitedSpawning && spawnedNpcAmt >= NpcsToSpawn) return;
    if (static_cast<float>(Time::time()) <= spawnTime + spawnDelay) return;
    Spawn(NPCPrefab.get());
}

void NPCSpawner::Spawn(GameObject* npcTemplate) {
    if (!npcTemplate) return;
    GameObject* npc = Instantiate(npcTemplate);
    npc->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    NPCInstance = npc;
    AI* ai = npc->GetComponent<AI>();
    if (ai) {
        ai->spawned = true;  // before it wakes, so it waits for this spawner to start it
        Npcs.push_back(ai);
    }
    npc->SetActive(true);
    if (ai) {
        // The orders have to be in place before SpawnNPC starts the AI. Patrol and watch flags
        // copied from the template are cleared, as the spawner gives the first destination itself.
        ai->NPCSpawnerComponent = this;
        ai->huntPlayer = huntPlayer;
        ai->waypointGroup = waypointGroup;
        ai->firstWaypoint = firstWaypoint;
        ai->walkOnPatrol = false;
        ai->standWatch = false;
        ai->SpawnNPC();
    }
    spawnTime = static_cast<float>(Time::time());
    if (ai) {
        if (huntPlayer) {
            CameraControl* cam = CameraControl::Main();
            if (cam && cam->playerObj) ai->GoToPosition(cam->playerObj->transform()->position(), true);
        } else if (WaypointGroup* group = waypointGroup.get()) {
            // The route's waypoint at firstWaypoint counted from 1, as the NPC counts it.
            if (Transform* point = group->At(firstWaypoint - 1)) ai->GoToPosition(point->position(), true);
        }
    }
    // Counts a clone without an AI too, although such a clone never enters Npcs and so does not
    // fill the cap.
    spawnedNpcAmt += 1;
}

// Erasing the entry first means a second report of the same death finds nothing and cannot count
// the kill twice.
void NPCSpawner::UnregisterSpawnedNPC(AI* npc) {
    auto it = std::find(Npcs.begin(), Npcs.end(), Handle<AI>(npc));
    if (it == Npcs.end()) return;
    Npcs.erase(it);
    ::WaveManager* manager = WaveManager.get();
    // The member WaveManager hides the class of the same name inside this class, hence the leading
    // :: on the type.
    if (manager && manager->isActiveAndEnabled()) manager->CountKill();
}
