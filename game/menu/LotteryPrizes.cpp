/*
 * Supplies the prize tables and pays prizes out. Get loads the JSON on first use and hands it to
 * Parse, which reads each table through ReadList and each entry through ReadPrize; an error text
 * gains its place on the way back up. Parsing is all or nothing: one bad entry discards the whole
 * file in favour of Defaults. Grant and SplitWeights work on the finished tables, and Parse also
 * uses SplitWeights to check the board.
 */
#include "game/menu/LotteryPrizes.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/state/BrawnManager.h"

namespace {
// The values follow the field order of LotteryPrize: type, count, itemKey, nameZh, nameEn.
// Reordering those fields breaks these two helpers and the item rows in Defaults.
LotteryPrize Coins(int n) { return {1, n, "", "", ""}; }
LotteryPrize Brawns(int n) { return {2, n, "", "", ""}; }

// An "item" key decides the form: when it is present, "type" and "count" are not looked at. On
// failure out may be half filled, so callers must drop it.
bool ReadPrize(const eng::Json& j, LotteryPrize& out, std::string& error) {
    if (!j.is_object()) { error = "expected an object"; return false; }
    if (j.contains("item")) {
        if (!j["item"].is_string() || j["item"].get<std::string>().empty()) { error = "\"item\" must be a key"; return false; }
        out.itemKey = j["item"].get<std::string>();
        for (auto [key, name] : {std::pair{"zh", &out.nameZh}, std::pair{"en", &out.nameEn}}) {
            // A missing name falls back to the item key, but a name that is present and not text
            // fails the entry.
            if (!j.contains(key)) { *name = out.itemKey; continue; }
            if (!j[key].is_string()) { error = std::string("\"") + key + "\" must be text"; return false; }
            *name = j[key].get<std::string>();
        }
        out.type = 0;
        out.count = 1;
        return true;
    }
    // Only whole JSON numbers pass; 2.5 or a quoted "2" is refused. Each contains test comes
    // before the lookup because j is const and a missing key cannot be added.
    if (!j.contains("type") || !j["type"].is_number_integer() || !j.contains("count") || !j["count"].is_number_integer()) {
        error = "needs whole numbers \"type\" and \"count\" (or an \"item\" key)";
        return false;
    }
    out.type = j["type"].get<int>();
    out.count = j["count"].get<int>();
    if (out.type != 1 && out.type != 2) { error = "\"type\" is 1 (coins) or 2 (brawns)"; return false; }
    // Zero is accepted, so an entry can be a prize that pays nothing.
    if (out.count < 0) { error = "\"count\" is negative"; return false; }
    return true;
}

bool ReadList(const eng::Json& j, const char* key, size_t size, std::vector<LotteryPrize>& out, std::string& error) {
    // The length must match exactly, because prizes are looked up by position.
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != size) {
        error = std::string("\"") + key + "\" must be a list of " + std::to_string(size) + " prizes";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < size; ++i) {
        LotteryPrize p;
        std::string inner;
        if (!ReadPrize(j[key][i], p, inner)) {
            // Positions count from 0: a negative count in the third wheel entry reads "wheel" item
            // 2: "count" is negative.
            error = std::string("\"") + key + "\" item " + std::to_string(i) + ": " + inner;
            return false;
        }
        out.push_back(p);
    }
    return true;
}
}  // namespace

LotteryPrizes LotteryPrizes::Defaults() {
    LotteryPrizes t;
    t.wheel = {Coins(100), Brawns(1), Coins(200), Brawns(2), Coins(300), Brawns(3), Coins(400), Brawns(4)};
    t.grid = {Coins(100), Brawns(1), Coins(200), Brawns(2), Coins(300), Brawns(3), Coins(400), Brawns(4), Coins(2000)};
    t.board = {Brawns(10), Coins(600), Brawns(20), Coins(1000),
               {0, 1, "PoliceItemWear0", "战术背心", "Tactical Vest"},
               {0, 1, "PoliceItemWear1", "警帽", "Police Cap"},
               {0, 1, "PoliceItemWear2", "巡逻夹克", "Patrol Jacket"},
               {0, 1, "PoliceItemWear3", "执勤警靴", "Duty Boots"}};
    // One weight per box, in box order: the numbers add up to 100, and the four items weigh 1
    // each.
    t.boardWeights = "30-30-26-10-1-1-1-1";
    t.luckyBag = {Coins(100), Brawns(1), Coins(200), Brawns(2), Coins(300), Brawns(3)};
    return t;
}

std::optional<LotteryPrizes> LotteryPrizes::Parse(const eng::Json& json, std::string& error) {
    if (!json.is_object()) { error = "expected an object"; return std::nullopt; }
    LotteryPrizes t;
    if (!ReadList(json, "wheel", 8, t.wheel, error) || !ReadList(json, "grid", 9, t.grid, error) ||
        !ReadList(json, "luckyBag", 6, t.luckyBag, error))
        return std::nullopt;
    if (!json.contains("board") || !json["board"].is_object()) { error = "\"board\" must be an object"; return std::nullopt; }
    const auto& board = json["board"];
    if (!ReadList(board, "boxes", 8, t.board, error)) { error = "board: " + error; return std::nullopt; }
    if (!board.contains("weights") || !board["weights"].is_string()) {
        error = "board: \"weights\" must be a text such as \"30-30-26-10-1-1-1-1\"";
        return std::nullopt;
    }
    t.boardWeights = board["weights"].get<std::string>();
    // Only the number of pieces is compared with the boxes. A piece that does not read still
    // counts, as 0.
    if (SplitWeights(t.boardWeights).size() != t.board.size()) {
        error = "board: \"weights\" must hold one number per box";
        return std::nullopt;
    }
    return t;
}

const LotteryPrizes& LotteryPrizes::Get() {
    // A function-local static is initialised once, so the result, file or fallback, stays for the
    // whole run and the returned reference stays valid.
    static const LotteryPrizes tables = [] {
        const char* file = "lottery.json";
        auto json = eng::Resources::LoadJson(file);
        if (!json) {
            eng::Log::Line(std::string("content/") + file + ": missing or unreadable; using the built-in prize tables");
            return Defaults();
        }
        std::string error;
        if (auto parsed = Parse(*json, error)) return *parsed;
        eng::Log::Line(std::string("content/") + file + ": " + error + "; using the built-in prize tables");
        return Defaults();
    }();
    return tables;
}

void LotteryPrizes::Grant(const LotteryPrize& prize) {
    // Items have type 0 and count 1; without this return they would reach the else branch and add
    // one coin.
    if (prize.IsItem()) return;
    if (prize.type == 2) BrawnManager::Instance().AddBrawns(prize.count);
    else BrawnManager::Instance().AddCoins(prize.count);
}

std::vector<int> LotteryPrizes::SplitWeights(const std::string& text) {
    std::vector<int> out;
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        // Each dash separates, so a weight cannot be negative and empty pieces are kept: "5--7"
        // gives 5, 0, 7, and a trailing dash adds a 0.
        size_t dash = text.find('-', start);
        std::string piece = text.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        int value = 0;
        try {
            size_t used = 0;
            value = std::stoi(piece, &used);
            // stoi stops at the first character it cannot use: "3x" gives 3 with used at 1 against
            // a size of 2, so the piece becomes 0. An empty or oversized piece throws and also
            // ends as 0.
            if (used != piece.size()) value = 0;
        } catch (...) {
            value = 0;
        }
        out.push_back(value);
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return out;
}
