// The outfit shop, the second skin set, the video skin set and the wear display.
#include "tests/game/menu/OutfitFixture.h"

#include "game/menu/ShopPanel.h"
#include "game/menu/SkinShopPanel.h"
#include "game/menu/UnlockSkinShopPanel.h"
#include "game/menu/WearEquip.h"
#include "game/state/Constants.h"

#include <optional>

using namespace eng;

namespace {

// Reads a shop back as short strings so that a whole table can be compared at once. The stored
// states behind them are 0 or absent for not owned, 1 for owned and 2 for in use, which show as
// PB--, --U- and ---I. Purchases and changes are also checked in Prefs, since the next opening
// takes its rows from there.
class OutfitShopTest : public OutfitFixture {
protected:
    // The four display objects of a row, as shown: price, buy, use, in use.
    static std::string Row(const ShopItem& item) {
        std::string s;
        s += Shown(item.priceObj.get()) ? 'P' : '-';
        s += Shown(item.buyBtn) ? 'B' : '-';
        s += Shown(item.UseBtn) ? 'U' : '-';
        s += Shown(item.UsedBtn) ? 'I' : '-';
        return s;
    }
    static std::vector<std::string> Rows(const ShopPanel& shop) {
        std::vector<std::string> out;
        for (auto& i : shop.skinItems) out.push_back(Row(*i));
        return out;
    }
};

TEST_F(OutfitShopTest, FreshDeviceWearsSkinZeroAndOwnsNoWear) {
    Constants::selectedCharacter = 1;
    ShopPanel* shop = Open<ShopPanel>();
    ASSERT_NE(shop, nullptr);
    ExpectCleanLoad("ShopPanel.json");
    ASSERT_EQ(shop->skinItems.size(), 3u);
    ASSERT_GE(shop->wearItems.size(), 4u);
    EXPECT_EQ(Rows(*shop), (std::vector<std::string>{"---I", "PB--", "PB--"}));
    EXPECT_EQ(Prefs::GetInt("PoliceItemSkin0"), 2);
    EXPECT_EQ(Prefs::GetInt("PoliceCurrentSkinNum", -1), 0);
    EXPECT_EQ(Constants::selectedCharacter, 0);
    for (auto& w : shop->wearItems) EXPECT_EQ(Row(*w), "PB--");
    EXPECT_FALSE(Prefs::HasKey("PoliceItemWear0"));
    // Price labels: skins with an "X" in front, wears the bare number.
    std::string skinPrice = "X";
    skinPrice += std::to_string(shop->skinItems[1]->price);
    EXPECT_EQ(shop->skinItems[1]->priceText->text, skinPrice);
    shop->ChangeWearForm();
    Frames();
    EXPECT_EQ(shop->wearItems[0]->priceText->text, std::to_string(shop->wearItems[0]->price));
    EXPECT_FALSE(Shown(shop->RoleForm.get()));
    EXPECT_TRUE(Shown(shop->WearForm.get()));
    // Every opening re-reads the states; skin 0 is not given again once it was set.
    Prefs::SetInt("PoliceItemSkin0", 1);
    // The reopened shop finds skin 0 owned but not in use and leaves it so: the gift depends on
    // skin 0 having no state yet, not on whether some skin is worn.
    Close<ShopPanel>();
    shop = Open<ShopPanel>();
    EXPECT_EQ(Row(*shop->skinItems[0]), "--U-");
}

// A price equal to the purse is affordable and leaves 0. Buying stores state 1, owned but not
// worn, so skin 0 stays in use; a skin also unlocks the character of the same number.
TEST_F(OutfitShopTest, BuyingWithExactCoinsOwnsSkinAndCharacter) {
    ShopPanel* shop = Open<ShopPanel>();
    int price = shop->skinItems[2]->price;
    ASSERT_GT(price, 0);
    BrawnManager::Instance().SetCoins(price);
    shop->Buy(2);
    EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
    EXPECT_EQ(Prefs::GetInt("PoliceItemSkin2"), 1);
    EXPECT_EQ(Prefs::GetInt("Character2"), 1);
    EXPECT_EQ(shop->coins->text, "0");
    EXPECT_EQ(Rows(*shop), (std::vector<std::string>{"---I", "PB--", "--U-"}));
}

TEST_F(OutfitShopTest, TooFewCoinsSpendAndWriteNothing) {
    ShopPanel* shop = Open<ShopPanel>();
    int skinPrice = shop->skinItems[1]->price, wearPrice = shop->wearItems[0]->price;
    // One coin short is the closest refusal. HasKey is used rather than the value, because a
    // written 0 would read the same as no entry.
    BrawnManager::Instance().SetCoins(skinPrice - 1);
    shop->Buy(1);
    EXPECT_EQ(BrawnManager::Instance().Coins(), skinPrice - 1);
    EXPECT_FALSE(Prefs::HasKey("PoliceItemSkin1"));
    EXPECT_FALSE(Prefs::HasKey("Character1"));
    BrawnManager::Instance().SetCoins(wearPrice - 1);
    shop->BuyWear(0);
    EXPECT_EQ(BrawnManager::Instance().Coins(), wearPrice - 1);
    EXPECT_FALSE(Prefs::HasKey("PoliceItemWear0"));
    EXPECT_EQ(Row(*shop->wearItems[0]), "PB--");
    // Rows that are not there are refused, not read.
    shop->Buy(7);
    // Row 7 lies past the three skin rows and -1 before the first wear, so one call tests each end
    // of the range check.
    shop->UseWear(-1);
    EXPECT_TRUE(Log::Contains("there is no skin row 7"));
    EXPECT_TRUE(Log::Contains("there is no wear row -1"));
}

// Using a skin is a swap: the one in use falls from 2 to 1 and the new one rises from 1 to 2, and
// the current number and the character follow. Skin 2 has to be owned in Prefs before the shop
// opens, because the rows are read at that moment.
TEST_F(OutfitShopTest, PuttingOnSkinTwoTakesSkinZeroOff) {
    Prefs::SetInt("PoliceItemSkin2", 1);
    ShopPanel* shop = Open<ShopPanel>();
    EXPECT_EQ(Rows(*shop), (std::vector<std::string>{"---I", "PB--", "--U-"}));
    shop->skinUseBtns[2]->Press();
    EXPECT_EQ(Rows(*shop), (std::vector<std::string>{"--U-", "PB--", "---I"}));
    EXPECT_EQ(Prefs::GetInt("PoliceItemSkin0"), 1);
    EXPECT_EQ(Prefs::GetInt("PoliceItemSkin2"), 2);
    EXPECT_EQ(Prefs::GetInt("PoliceCurrentSkinNum"), 2);
    EXPECT_EQ(Constants::selectedCharacter, 2);
}

TEST_F(OutfitShopTest, OneWearInUseAtATime) {
    ShopPanel* shop = Open<ShopPanel>();
    BrawnManager::Instance().SetCoins(100000);
    shop->ChangeWearForm();
    Frames();
    shop->wearBuyBtns[1]->Press();
    shop->wearBuyBtns[3]->Press();
    EXPECT_EQ(Prefs::GetInt("PoliceItemWear1"), 1);
    EXPECT_EQ(Prefs::GetInt("PoliceItemWear3"), 1);
    EXPECT_EQ(Prefs::GetInt("Character1"), 0);  // only skins bring a character
    shop->wearUseBtns[1]->Press();
    shop->wearUseBtns[3]->Press();
    EXPECT_EQ(Prefs::GetInt("PoliceItemWear1"), 1);
    EXPECT_EQ(Prefs::GetInt("PoliceItemWear3"), 2);
    EXPECT_EQ(Prefs::GetInt("PoliceCurrentWearNum"), 3);
    EXPECT_EQ(Row(*shop->wearItems[1]), "--U-");
    EXPECT_EQ(Row(*shop->wearItems[3]), "---I");
    EXPECT_EQ(Constants::selectedCharacter, 0);  // wears leave the character alone
}

// Only 1 and 2 have a display of their own. The other numbers tried here fall back to the
// not-owned look, while the row keeps the number it was given.
TEST_F(OutfitShopTest, RowStatesOutsideTheTableShowNotOwned) {
    ShopPanel* shop = Open<ShopPanel>();
    for (int state : {0, 3, -1, 99}) {
        shop->skinItems[1]->UpdateState(state);
        EXPECT_EQ(Row(*shop->skinItems[1]), "PB--") << state;
        EXPECT_EQ(shop->skinItems[1]->state, state);
    }
}

// A stored number picks one of the first four objects. The model has five, so 4 names an existing
// object and still must show none, while -1 and 12 lie outside the list.
TEST_F(OutfitShopTest, WearEquipShowsOnlyTheFirstFourWears) {
    struct Case {
        std::optional<int> stored;
        int shown;  // -1 none
    };
    for (Case c : {Case{std::nullopt, -1}, Case{0, 0}, Case{3, 3}, Case{4, -1}, Case{-1, -1}, Case{12, -1}}) {
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetInt("PoliceCurrentWearNum", *c.stored);
        GameObject* model = GameObject::Create("Model");
        auto* equip = model->AddComponent<WearEquip>();
        for (int i = 0; i < 5; ++i) equip->wears.push_back(GameObject::Create("Wear" + std::to_string(i)));
        Frames();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(equip->wears[i]->activeSelf(), i == c.shown) << i;
        Destroy(model);
    }
}

// ---- second skin set ----

TEST_F(OutfitShopTest, SecondSetKeepsItsOwnKeys) {
    SkinShopPanel* shop = Open<SkinShopPanel>();
    ASSERT_NE(shop, nullptr);
    ExpectCleanLoad("SkinShopPanel.json");
    EXPECT_EQ(Prefs::GetInt("TundraItemSkin0"), 2);
    EXPECT_EQ(Prefs::GetInt("CurrentTundraSkinNum", -1), 0);
    EXPECT_FALSE(Prefs::HasKey("PoliceItemSkin0"));
    int price = shop->skinItems[1]->price;
    BrawnManager::Instance().SetCoins(price);
    // Spends the purse to exactly 0, which is also what makes the purchase of skin 2 at the end
    // fail.
    shop->Buy(1);
    EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
    EXPECT_EQ(Prefs::GetInt("TundraItemSkin1"), 1);
    EXPECT_FALSE(Prefs::HasKey("Character1"));
    Constants::selectedCharacter = 0;
    shop->Use(1);
    EXPECT_EQ(Prefs::GetInt("TundraItemSkin0"), 1);
    EXPECT_EQ(Prefs::GetInt("TundraItemSkin1"), 2);
    EXPECT_EQ(Prefs::GetInt("CurrentTundraSkinNum"), 1);
    EXPECT_EQ(Constants::selectedCharacter, 0);
    EXPECT_EQ(Row(*shop->skinItems[1]), "---I");
    // Short of coins: nothing changes.
    shop->Buy(2);
    EXPECT_FALSE(Prefs::HasKey("TundraItemSkin2"));
}

// ---- video skin set ----

class UnlockSkinTest : public OutfitShopTest {
protected:
    static std::string Marks(const UnlockSkinShopPanel& shop) {
        std::string s;
        // U and L are the two normal looks, decided by the unlocked mark; a question mark means
        // both buttons show at once, so a contradictory row cannot pass for either.
        for (auto& i : shop.skinItems) s += Shown(i->unlockedBtn) ? (Shown(i->unlockBtn) ? '?' : 'U') : 'L';
        return s;
    }
};

TEST_F(UnlockSkinTest, WatchedVideoUnlocksTheChosenSkin) {
    UnlockSkinShopPanel* shop = Open<UnlockSkinShopPanel>();
    ASSERT_NE(shop, nullptr);
    ExpectCleanLoad("UnlockSkinShopPanel.json");
    // Skin 0 is given state 2, which the row shows as still locked (only 1 is the mark).
    EXPECT_EQ(Prefs::GetInt("MistralItemSkin0"), 2);
    EXPECT_EQ(Prefs::GetInt("CurrentMistralSkinNum", -1), 0);
    EXPECT_EQ(Marks(*shop), "LLL");
    // The button only notes the row in tempId; UnLockSkin then sends the video request for it, and
    // the watched answer writes state 1. The order matters, as the request itself names no skin.
    shop->skinItems[2]->unlockBtn->Press();
    EXPECT_EQ(shop->tempId, 2);
    shop->UnLockSkin();
    EXPECT_EQ(host->commands().back().parameter, "unlockSkin");
    Video(true);
    EXPECT_EQ(Prefs::GetInt("MistralItemSkin2"), 1);
    EXPECT_EQ(Marks(*shop), "LLU");
    EXPECT_EQ(LastAlert(), "Congratulations on successfully obtaining a new skin!");
}

TEST_F(UnlockSkinTest, UnfinishedVideoLeavesTheSkinLocked) {
    LanguageManager::mLanguage = Language::Chinese;
    UnlockSkinShopPanel* shop = Open<UnlockSkinShopPanel>();
    shop->UnLock(1);
    shop->UnLockSkin();
    Video(false);
    EXPECT_FALSE(Prefs::HasKey("MistralItemSkin1"));
    EXPECT_EQ(Marks(*shop), "LLL");
    EXPECT_EQ(LastAlert(), "领取皮肤失败!");
}

TEST_F(UnlockSkinTest, AnswerAfterTheShopClosedStillUnlocks) {
    UnlockSkinShopPanel* shop = Open<UnlockSkinShopPanel>();
    shop->UnLock(1);
    shop->UnLockSkin();
    // The shop is destroyed while the video is still unanswered, so the chosen number has to
    // outlive it and the answer must write Prefs without the panel.
    Close<UnlockSkinShopPanel>();
    EXPECT_EQ(UIManager::FindRegistered("UnlockSkinShopPanel"), nullptr);
    Video(true);
    EXPECT_EQ(Prefs::GetInt("MistralItemSkin1"), 1);
    EXPECT_EQ(LastAlert(), "Congratulations on successfully obtaining a new skin!");
}

TEST_F(UnlockSkinTest, UseMovesTheInUseStateWithoutTouchingTheMarks) {
    UnlockSkinShopPanel* shop = Open<UnlockSkinShopPanel>();
    Prefs::SetInt("MistralItemSkin1", 1);
    shop->Use(1);
    EXPECT_EQ(Prefs::GetInt("MistralItemSkin0"), 1);
    EXPECT_EQ(Prefs::GetInt("MistralItemSkin1"), 2);
    EXPECT_EQ(Prefs::GetInt("CurrentMistralSkinNum"), 1);
    // The mark follows state 1 alone. Skin 0 fell from 2 to 1 and now shows it, while skin 1 rose
    // from 1 to 2 and does not, which turns LLL into ULL.
    EXPECT_EQ(Marks(*shop), "ULL");
}

}  // namespace
