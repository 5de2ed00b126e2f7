#pragma once
// NPCSpawner: makes NPCs from a template at its own position and rotation, one at a time
// every `spawnDelay` seconds, while fewer than `maxActiveNpcs` of its NPCs live and, unless
// spawning is unlimited, until it has made `NpcsToSpawn`. A wave manager drives its
// numbers per wave and counts the deaths it reports (UnregisterSpawnedNPC).
//
// A new NPC is a clone of the template (the template object stays inactive in the scene;
// a clone is built from a compiled plan of it), started by its AI's SpawnNPC and sent
// running: to the player when the spawner hunts, else to the spawner's first waypoint.
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AI;
class WaveManager;
class WaypointGroup;

class NPCSpawner : public eng::Component {
public:
    NPCSpawner() { SetPhases(eng::Phase::Update); }

    eng::Handle<::WaveManager> WaveManager;  // the wave manager that drives this spawner, if any
    eng::Handle<eng::GameObject> NPCPrefab;  // the NPC template
    float spawnDelay = 30.0f;
    float spawnTime = -1024.0f;
    eng::Handle<eng::GameObject> NPCInstance;  // the NPC made last
    std::vector<eng::Handle<AI>> Npcs;         // this spawner's living NPCs
    eng::Handle<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;
    bool unlimitedSpawning = true;
    bool huntPlayer = false;
    int maxActiveNpcs = 3;
    int NpcsToSpawn = 5;
    int spawnedNpcAmt = 0;
    bool pauseSpawning = false;

    // Makes one NPC from `npcTemplate` (nothing without one).
    void Spawn(eng::GameObject* npcTemplate);
    // An NPC of this spawner died: it leaves Npcs and counts for the wave. NPCs the
    // spawner did not make are ignored.
    void UnregisterSpawnedNPC(AI* npc);

    static void Reflect(eng::TypeBuilder<NPCSpawner>& t);

protected:
    void Start() override;
    void Update() override;
};
