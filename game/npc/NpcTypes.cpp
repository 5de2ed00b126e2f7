/*
 * Registers the twelve NPC component types with the engine's type table in a single call, which
 * gives code such as the ai scenario condition their reflected fields by name.
 */
#include "game/npc/NpcTypes.h"

#include "engine/content/Reflect.h"
#include "game/npc/AI.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/LeanColliderDamage.h"
#include "game/npc/LocationDamage.h"
#include "game/npc/NPCAttack.h"
#include "game/npc/NPCSpawner.h"
#include "game/npc/NPCRegistry.h"
#include "game/npc/NpcTriggers.h"
#include "game/npc/RemoveBody.h"
#include "game/npc/WaveManager.h"
#include "game/npc/WaypointGroup.h"

// Register is a template and takes the class itself, so a new NPC component needs both its header
// above and a line here.
void RegisterNpcTypes() {
    eng::Types::Register<AI>();
    eng::Types::Register<NPCAttack>();
    eng::Types::Register<LeanColliderDamage>();
    eng::Types::Register<NPCRegistry>();
    eng::Types::Register<WaypointGroup>();
    eng::Types::Register<CharacterDamage>();
    eng::Types::Register<LocationDamage>();
    eng::Types::Register<RemoveBody>();
    eng::Types::Register<NPCSpawner>();
    eng::Types::Register<WaveManager>();
    eng::Types::Register<MonsterTrigger>();
    eng::Types::Register<MoveTrigger>();
}
