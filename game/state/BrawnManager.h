#pragma once
// The player's economy and progress: coins, brawns (the stamina each play costs), the
// stamp of the last timed brawn refill, the unlocked level count and the chosen level.
// Every change is written to the preference store and flushed at once.
#include <string>

class BrawnManager {
public:
    static BrawnManager& Instance();

    // Persisted values: reads load lazily, writes go through to the store and flush.
    int Coins();
    void SetCoins(int value);
    void AddCoins(int coinsNum);
    void DelCoins(int coinsNum);  // no lower bound: callers check the price first

    int Brawns();
    void SetBrawns(int value);
    void AddBrawns(int brawnNum);       // rewards: no cap
    void AddBrawnByTime(int brawnNum);  // timed refill: up to BrawnsMax, never lowers a count above it

    const std::string& GetBrawnsTime();
    void SetGetBrawnsTime(const std::string& value);

    int Levels();
    void SetLevels(int value);
    void NextLevel();

    int BrawnsMax = 10;
    int BrawnsTime = 300;  // seconds per refilled brawn
    int tempLevelId = 1;   // 1-based level chosen for the next play; memory only

    std::string CoinsPPName = "TestCoins";
    std::string BrawnsPPName = "TestBrawns";
    std::string BrawnsTimePPName = "TestBrawnsTime";
    std::string levelSaveName = "TestLevels";

    // Back to a fresh process: nothing read from the store yet, the defaults above (tests).
    void Reset() { *this = BrawnManager(); }

private:
    BrawnManager() = default;
    // Caches; each holds its not-loaded marker until first read (coins 0, brawns -1,
    // stamp empty, levels 1), and a cache holding its marker is simply read again.
    int coins = 0;
    int brawns = -1;
    std::string getBrawnsTime;
    int levels = 1;
};
