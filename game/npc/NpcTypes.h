#pragma once

// Registers the NPC components: brains, attacks, damage and death, spawners and waves.
void RegisterNpcTypes();
