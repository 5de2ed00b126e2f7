#pragma once
// The prize tables of the chance panels (wheel, nine-grid, board, lucky bags), read once
// from content/lottery.json. A missing or malformed file is reported and the built-in
// tables are used, so the panels always pay something sensible.
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Reflect.h"

// One prize: coins (type 1) or brawns (type 2), or an item written under its own key.
struct LotteryPrize {
    int type = 1;
    int count = 0;
    std::string itemKey;  // non-empty: an item prize
    std::string nameZh, nameEn;

    bool IsItem() const { return !itemKey.empty(); }
};

class LotteryPrizes {
public:
    std::vector<LotteryPrize> wheel;     // index dwId - 1, eight sectors
    std::vector<LotteryPrize> grid;      // index = cell id, nine cells
    std::vector<LotteryPrize> board;     // index = box index, eight boxes
    std::string boardWeights;            // "30-30-26-10-1-1-1-1"
    std::vector<LotteryPrize> luckyBag;  // six prizes of both lucky-bag games

    // The tables in use (loaded on first use).
    static const LotteryPrizes& Get();
    static LotteryPrizes Defaults();
    // Reads the file format; nothing, with a message naming the place, when it does not fit.
    static std::optional<LotteryPrizes> Parse(const eng::Json& json, std::string& error);

    // Pays a coin or brawn prize into the economy store (items are the caller's business).
    static void Grant(const LotteryPrize& prize);
    // The eight weights of a "-"-separated text; numbers that do not read count as 0.
    static std::vector<int> SplitWeights(const std::string& text);
};
