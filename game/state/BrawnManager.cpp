/*
 * Keeps the player's values in memory in front of the preference store. Getters fill a cache that
 * still holds its marker, setters overwrite the cache, store the value and flush. The add, delete
 * and next-level steps read through the getter first, so a change starts from the stored amount
 * even when nothing was read before.
 */
#include "game/state/BrawnManager.h"

#include "engine/prefs/Prefs.h"

using eng::Prefs;

BrawnManager& BrawnManager::Instance() {
    static BrawnManager instance;
    return instance;
}

int BrawnManager::Coins() {
    if (coins == 0) coins = Prefs::GetInt(CoinsPPName, 0);
    return coins;
}

void BrawnManager::SetCoins(int value) {
    coins = value;
    Prefs::SetInt(CoinsPPName, coins);
    Prefs::Save();
}

void BrawnManager::AddCoins(int coinsNum) { SetCoins(Coins() + coinsNum); }
void BrawnManager::DelCoins(int coinsNum) { SetCoins(Coins() - coinsNum); }

int BrawnManager::Brawns() {
    if (brawns == -1) brawns = Prefs::GetInt(BrawnsPPName, 0);
    return brawns;
}

void BrawnManager::SetBrawns(int value) {
    brawns = value;
    Prefs::SetInt(BrawnsPPName, brawns);
    Prefs::Save();
}

void BrawnManager::AddBrawns(int brawnNum) { SetBrawns(Brawns() + brawnNum); }

void BrawnManager::AddBrawnByTime(int brawnNum) {
    // The refill tops up to the cap and never takes away: brawns won above it (a video's
    // reward) stay until they are played.
    int count = Brawns();
    if (count >= BrawnsMax) return;
    // With the cap at 10, 8 plus 5 is stored as 10 and 8 plus 1 as 9; a count of 12 has already
    // returned above.
    SetBrawns(count + brawnNum > BrawnsMax ? BrawnsMax : count + brawnNum);
}

const std::string& BrawnManager::GetBrawnsTime() {
    if (getBrawnsTime.empty()) getBrawnsTime = Prefs::GetString(BrawnsTimePPName, "");
    return getBrawnsTime;
}

void BrawnManager::SetGetBrawnsTime(const std::string& value) {
    getBrawnsTime = value;
    Prefs::SetString(BrawnsTimePPName, getBrawnsTime);
    Prefs::Save();
}

int BrawnManager::Levels() {
    // With nothing stored, the marker 1 becomes 0 here, so the first NextLevel stores 1.
    if (levels == 1) levels = Prefs::GetInt(levelSaveName, 0);
    return levels;
}

void BrawnManager::SetLevels(int value) {
    levels = value;
    Prefs::SetInt(levelSaveName, levels);
    Prefs::Save();
}

void BrawnManager::NextLevel() { SetLevels(Levels() + 1); }
