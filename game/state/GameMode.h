#pragma once
// The game mode, read from the preference "Game Type" (set outside the game): 2 is wave
// mode, which plays the wave arena instead of the missions and shows the wave read-outs.
#include "engine/prefs/Prefs.h"

struct GameMode {
    static constexpr const char* kGameTypeKey = "Game Type";
    static constexpr int kWaveGameType = 2;
    static constexpr const char* kMissionScene = "GamePlay";
    static constexpr const char* kWaveScene = "WaveArena";

    static bool WaveMode() { return eng::Prefs::GetInt(kGameTypeKey) == kWaveGameType; }
    // The scene a play of a level loads.
    static const char* PlayScene() { return WaveMode() ? kWaveScene : kMissionScene; }
};
