#pragma once

// Scenario steps beside the bot (README, "Tests and scenarios"):
//   bot-target <message> [<text>]          SendMessage to the enemy the bot is fighting
//   expect|wait-until bot-target-within <metres>
//                                         the bot fights an enemy that stands that close
void AddBotScenarioVerbs();
