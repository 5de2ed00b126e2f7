#pragma once

// Scenario steps for NPCs (README, "Tests and scenarios"):
//   spawn <NPC/prefab> <x> <y> <z> [<yaw>] [<name>]   places an NPC in the running scene
//   hit <object> <damage>                          the player's hit on a body part or an NPC
//   hit-npcs <damage> [<part>]                     the player's hit on every living armed NPC
//                                                  (an active, enabled AI), on the body part of
//                                                  that name when given (spawned NPCs share one)
//   expect|wait-until ai <object> <field> <op> <n>  a number or flag of that NPC's AI
void AddNpcScenarioVerbs();
