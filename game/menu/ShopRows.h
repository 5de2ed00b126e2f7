#pragma once
// The bookkeeping the skin and wear shops share. Every row keeps a three-valued state in
// the preference store under a prefix + its id (0 not owned, 1 owned, 2 in use); these
// helpers read, seed and switch those states for any row type with an `id` and an
// `UpdateState(int)`, and pay a price from the economy store.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/Prefs.h"

class ShopRows {
public:
    // The row at `id`, or null after logging `missingLine` followed by the id.
    template <class Item>
    static Item* Row(const std::vector<eng::Handle<Item>>& items, int id, const std::string& missingLine) {
        if (id < 0 || id >= static_cast<int>(items.size()) || !items[id]) {
            eng::Log::Line(missingLine + std::to_string(id));
            return nullptr;
        }
        return items[id].get();
    }

    // Shows every row's stored state.
    template <class Item>
    static void Refresh(const std::vector<eng::Handle<Item>>& items, const std::string& prefix) {
        for (auto& item : items)
            if (item) item->UpdateState(eng::Prefs::GetInt(prefix + std::to_string(item->id)));
    }

    // Refresh, but a fresh device first wears row 0 (and saves that at once).
    template <class Item>
    static void SeedAndRefresh(const std::vector<eng::Handle<Item>>& items, const std::string& prefix,
                               const std::string& currentKey) {
        for (auto& item : items) {
            if (!item) continue;
            if (item->id == 0 && eng::Prefs::GetInt(prefix + "0") == 0) {
                eng::Prefs::SetInt(prefix + "0", 2);
                eng::Prefs::SetInt(currentKey, 0);
                eng::Prefs::Save();
            }
            item->UpdateState(eng::Prefs::GetInt(prefix + std::to_string(item->id)));
        }
    }

    // Puts `chosen` in use: the row in use drops back to owned, and `currentKey` names
    // the new one. The caller saves.
    template <class Item>
    static void PutInUse(const std::vector<eng::Handle<Item>>& items, int chosen, const std::string& prefix,
                         const std::string& currentKey) {
        for (auto& item : items) {
            if (!item) continue;
            std::string key = prefix + std::to_string(item->id);
            if (eng::Prefs::GetInt(key) == 2) eng::Prefs::SetInt(key, 1);
        }
        eng::Prefs::SetInt(prefix + std::to_string(chosen), 2);
        eng::Prefs::SetInt(currentKey, chosen);
    }

    // Takes `price` coins from the economy store; short of coins, opens the coin offer
    // instead and answers false.
    static bool Pay(int price);
    // After a purchase: the hub's coin count follows the store.
    static void RefreshHubCoins();
    // The notice every shop shows after a purchase.
    static void ConfirmPurchase();
};
