#pragma once
// Values the menus hand to a mission and that a running mission shares, plus the key
// names of the selection menus. Process-wide, never persisted.
#include <string>

#include "engine/core/Component.h"

class Constants : public eng::Component {
public:

    inline static int level = 7;  // 0-based level index (level number - 1)
    inline static std::string LastLevelUnLock = "LastLevelUnLock";
    inline static int totalTargetPositionsInLevel = 0;
    inline static int activeCounter = 0;
    inline static int killCounter = 0;
    inline static int totalEnemyInWave = 0;
    inline static int killCounterinWave = 0;
    inline static int selectedCharacter = 1;
    inline static int selectedWeapon = 0;
    inline static std::string Character0 = "Character0";
    inline static std::string Character1 = "Character1";
    inline static std::string Character2 = "Character2";
    inline static std::string weapon0 = "weapon0";
    inline static std::string weapon1 = "weapon1";
    inline static std::string weapon2 = "weapon2";
    inline static std::string totalCoins = "totalCoins";

    // The values a fresh process starts with (tests start each case from them).
    static void Reset() {
        level = 7;
        totalTargetPositionsInLevel = activeCounter = killCounter = totalEnemyInWave = killCounterinWave = 0;
        selectedCharacter = 1;
        selectedWeapon = 0;
    }
};
