#include "game/npc/NpcTypes.h"

#include "engine/content/Reflect.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/LocationDamage.h"
#include "game/npc/RemoveBody.h"

void RegisterNpcTypes() {
    eng::Types::Register<CharacterDamage>();
    eng::Types::Register<LocationDamage>();
    eng::Types::Register<RemoveBody>();
}
