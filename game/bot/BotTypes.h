#pragma once
// The bot's part of the game's registration: its counters as shared values that
// scenarios read ("AutoPlayer.shots", "AutoPlayer.hits", "AutoPlayer.damageTaken").
void RegisterBotTypes();
