#pragma once

// Registers the NPC components: brains, attacks, damage and death, the registry, patrol
// routes, spawners and waves.
void RegisterNpcTypes();
