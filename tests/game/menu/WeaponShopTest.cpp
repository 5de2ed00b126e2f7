/*
 * Checks the weapon list rules on plain data, then the weapon shop as a player uses it: opening,
 * buying, filling bars and stepping with the arrows. The chosen weapon and the owned ones are kept
 * in Prefs and the coins in BrawnManager, so tests set up a case through these and press the
 * shop's buttons. The arrows work through a GunSelection on an object named "Canvas", which one
 * test builds itself. Opening shows weapon 0 first and then the stored choice, a sequence several
 * checks rely on.
 */
#include <gtest/gtest.h>

#include "game/menu/GetCoinsPanel.h"
#include "game/menu/GunSelection.h"
#include "game/menu/GunShopPanel.h"
#include "game/menu/MsgPanel.h"
#include "game/menu/WeaponList.h"
#include "tests/game/menu/RewardsFixture.h"

using eng::Json;
using eng::Prefs;

// The result is the number of steps of 0.01 needed to reach the amount. 0.355 lies past 35 steps
// and needs 36, and 0.001 already takes one. 0.35 has no exact binary form, yet it must give 35
// and not one more for the rounding error. Zero and negative amounts take no step.
TEST(WeaponRules, FillStepsStopAtTheFirstHundredthAtOrPastTheTarget) {
    struct Case { float amount; int steps; };
    for (Case c : {Case{1.0f, 100}, Case{0.35f, 35}, Case{0.355f, 36}, Case{0.999f, 100}, Case{0.001f, 1},
                   Case{0.0f, 0}, Case{-0.5f, 0}}) {
        EXPECT_EQ(GunShopPanel::FillSteps(c.amount), c.steps) << c.amount;
    }
}

TEST(WeaponRules, ShippedListHasFiveOrMoreWellFormedWeaponsWithAFreeFirstOne) {
    auto list = LoadWeaponList("weapons.json");
    ASSERT_GE(list.size(), 5u);
    EXPECT_EQ(list[0].price, 0) << "weapon 0 is always owned, so it is never sold";
    // The loop starts at 1 because each price is compared with the one before. As the first price
    // is 0, a strict rise also means that every later weapon costs something.
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_GT(list[i].price, list[i - 1].price) << "prices rise along the list";
        EXPECT_FALSE(list[i].sprite.empty());
    }
}

TEST(WeaponRules, BadEntriesRejectTheWholeListAndNameTheField) {
    // This entry has every required field and no id, since an id in the data is itself an error,
    // as the last case shows.
    Json good = Json::parse(R"({"key": "P", "name": "Pistol", "nameCh": "手枪", "price": 10, "Damage": 0.5,
        "Accuracy": 0.5, "FireRate": 0.5, "Portablity": 0.5, "Bullets": 0.5})");
    struct Case { const char* field; Json value; const char* expected; };
    std::vector<Case> cases = {
        {"name", nullptr, "weapons[1].name"},      {"nameCh", "", "weapons[1].nameCh"},
        {"price", -1, "weapons[1].price"},         {"price", 2.5, "weapons[1].price"},
        {"Damage", 1.2, "weapons[1].Damage"},      {"Bullets", "full", "weapons[1].Bullets"},
        {"id", 0, "weapons[1].id"},
    };
    for (const auto& c : cases) {
        Json bad = good;
        // A null in the table means the field is left out altogether, which is a different fault
        // from a field with a bad value.
        if (c.value.is_null()) bad.erase(c.field);
        else bad[c.field] = c.value;
        std::vector<WeaponInfo> out;
        std::string error;
        // The bad entry comes second, so the message must name index 1, and the good entry before
        // it must not remain in out.
        EXPECT_FALSE(ParseWeaponList(Json{{"weapons", {good, bad}}}, out, error)) << c.field;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
    std::vector<WeaponInfo> out;
    std::string error;
    // A bare array in place of the object and an object with an empty list are both refused.
    EXPECT_FALSE(ParseWeaponList(Json::array(), out, error));
    EXPECT_FALSE(ParseWeaponList(Json{{"weapons", Json::array()}}, out, error));
    // Two identical entries are accepted, so neither key nor name has to be unique.
    EXPECT_TRUE(ParseWeaponList(Json{{"weapons", {good, good}}}, out, error)) << error;
    EXPECT_EQ(out.size(), 2u);
}

namespace {
// Opens the shop with a chosen weapon and keeps the panel for the test body. Its Open hides the
// fixture's Open that takes a panel name, so that one has to be called as RewardsFixture::Open.
class WeaponShopTest : public RewardsFixture {
protected:
    GunShopPanel* Open(int select = 0) {
        // A select of 0 writes nothing, so the shop then finds whatever choice is stored, or none
        // on a fresh device.
        if (select) Prefs::SetInt("WeaponSelect", select);
        shop = ui().ShowPanel<GunShopPanel>();
        Frames(2);
        return shop;
    }
    // Needs a shop already opened with Open, and an id within the list, as neither is checked
    // here.
    int Price(int id) { return shop->gunsItems[static_cast<size_t>(id)]->price; }
    GunShopPanel* shop = nullptr;
};
}  // namespace

TEST_F(WeaponShopTest, FreshDeviceOwnsTheFirstWeapon) {
    Open();
    EXPECT_EQ(TemplateProblems(), "");
    ASSERT_GE(shop->gunsItems.size(), 5u);
    for (size_t i = 0; i < shop->gunsItems.size(); ++i) {
        EXPECT_EQ(shop->gunsItems[i]->id, static_cast<int>(i));
        EXPECT_EQ(shop->gunsItems[i]->gameObject()->activeSelf(), i == 0) << "only the weapon on show is visible";
    }
    // Opening the shop is enough to record weapon 0 as owned, without any purchase.
    EXPECT_EQ(Prefs::GetInt("PoliceShootGun0"), 1);
    EXPECT_EQ(shop->GunPrice->text, "Equipped");
    EXPECT_FALSE(Shown(shop->buyBtn));
    EXPECT_TRUE(Shown(shop->NextBtn));
    EXPECT_EQ(shop->coins->text, "0");
    EXPECT_TRUE(Sent("ADShowNative", "101"));
}

TEST_F(WeaponShopTest, ShowsTheStoredChoiceWithItsPriceInTheCurrentLanguage) {
    LanguageManager::mLanguage = Language::Chinese;
    Open(2);
    EXPECT_EQ(shop->selectedGun(), 2);
    EXPECT_EQ(shop->GunName->text, shop->gunsItems[2]->nameCh);
    EXPECT_EQ(shop->GunPrice->text, std::to_string(Price(2)) + " 金币");
    EXPECT_TRUE(Shown(shop->buyBtn));
    // The way forward is offered only for a weapon that is owned; for one still to be bought, the
    // buy button takes its place.
    EXPECT_FALSE(Shown(shop->NextBtn));
    EXPECT_EQ(Prefs::GetInt("PoliceShootGun0"), 1) << "opening shows weapon 0 first";
}

TEST_F(WeaponShopTest, BuyingWithExactlyEnoughCoinsLeavesZero) {
    Open(3);
    // The coins are set after the shop has opened, so the purchase must look at the balance when
    // the button is pressed. The full price is spent and exactly 0 remains, which shows that an
    // equal balance is enough.
    BrawnManager::Instance().SetCoins(Price(3));
    Press(shop->buyBtn);
    EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
    EXPECT_EQ(Prefs::GetInt("PoliceShootGun3"), 1);
    EXPECT_EQ(shop->coins->text, "0");
    EXPECT_EQ(shop->GunPrice->text, "Equipped");
    EXPECT_FALSE(Shown(shop->buyBtn));
    EXPECT_TRUE(Shown(shop->NextBtn));
    MsgPanel* msg = ui().GetPanel<MsgPanel>();
    ASSERT_TRUE(msg);
    EXPECT_TRUE(RewardsFixture::Open("MsgPanel"));
    EXPECT_EQ(msg->message->text, "Buy item successful!");
}

TEST_F(WeaponShopTest, OneCoinShortOpensTheCoinOfferAndChangesNothing) {
    Open(3);
    // One coin less than the price is the nearest balance that must fail. The coins stay
    // untouched, no ownership key is written, and the coin offer opens in place of the success
    // message.
    BrawnManager::Instance().SetCoins(Price(3) - 1);
    Press(shop->buyBtn);
    EXPECT_EQ(BrawnManager::Instance().Coins(), Price(3) - 1);
    EXPECT_FALSE(Prefs::HasKey("PoliceShootGun3"));
    EXPECT_TRUE(RewardsFixture::Open("GetCoinsPanel"));
    EXPECT_FALSE(RewardsFixture::Open("MsgPanel"));
    EXPECT_TRUE(Shown(shop->buyBtn));
}

TEST_F(WeaponShopTest, BarsFillToTheShownWeaponsValuesInHundredths) {
    Open(4);
    const GunsItem& gun = *shop->gunsItems[4];
    // The frame counts below rely on a full bar of 100 steps. After 2 frames it holds at most
    // 0.02, with a little room for rounding. After 32 frames it is at most 0.32, and 152 frames in
    // all are enough for the 100 steps.
    ASSERT_FLOAT_EQ(gun.Damage, 1.0f);
    EXPECT_LE(shop->damageBar->fillAmount, 0.0201f) << "each bar starts empty: two frames, two steps";
    Frames(30);
    EXPECT_GT(shop->damageBar->fillAmount, 0.0f);
    EXPECT_LT(shop->damageBar->fillAmount, 1.0f) << "one step per 0.01 s, at most one per frame";
    Frames(120);
    EXPECT_FLOAT_EQ(shop->damageBar->fillAmount, 1.0f);
    // The opening showed weapon 0 first; its higher portability must not linger.
    ASSERT_GT(shop->gunsItems[0]->Portablity, gun.Portablity);
    // A small tolerance is used because the bar's value and this product may differ by float
    // rounding.
    EXPECT_NEAR(shop->portablityBar->fillAmount, GunShopPanel::FillSteps(gun.Portablity) * 0.01f, 1e-5f);
    EXPECT_NEAR(shop->bulletsBar->fillAmount, GunShopPanel::FillSteps(gun.Bullets) * 0.01f, 1e-5f);
}

TEST_F(WeaponShopTest, ArrowsStepTheMenuCarouselAndWrap) {
    // The menu scene's carousel, with one model per weapon of the shop.
    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    GunSelection* carousel = canvas->AddComponent<GunSelection>();
    // The three lists get one entry per weapon and so stay equally long. Their length sets where
    // the arrows wrap, so it must match the shop's five weapons.
    for (int i = 0; i < 5; ++i) {
        carousel->Weapons.push_back(eng::GameObject::Create("Model" + std::to_string(i)));
        carousel->properties.push_back(eng::GameObject::Create("Card" + std::to_string(i)));
        carousel->WeaponsPrices.push_back(0);
    }
    Frames(1);
    Open();
    ASSERT_EQ(shop->gunsItems.size(), 5u) << "the carousel and the shop list the same weapons";
    // From weapon 0, left wraps to 5 - 1 = 4, right returns to 0, and right again gives 1. The
    // next button follows ownership on the way: hidden at 4, shown at 0.
    Press(shop->leftBtn);
    EXPECT_EQ(Prefs::GetInt("WeaponSelect"), 4) << "before the first comes the last";
    EXPECT_EQ(shop->selectedGun(), 4);
    EXPECT_FALSE(Shown(shop->NextBtn));
    Press(shop->rightBtn);
    EXPECT_EQ(shop->selectedGun(), 0);
    EXPECT_TRUE(Shown(shop->NextBtn));
    Press(shop->rightBtn);
    EXPECT_EQ(Prefs::GetInt("WeaponSelect"), 1);
    EXPECT_EQ(shop->GunName->text, shop->gunsItems[1]->name);
}

TEST_F(WeaponShopTest, WithoutTheCarouselTheArrowsOnlyRereadTheChoice) {
    Open(1);
    EXPECT_TRUE(eng::Log::Contains("GunShopPanel: no GunSelection on \"Canvas\"; the arrows only re-read \"WeaponSelect\""));
    // With no carousel nothing changes the stored choice, so the shop reads 1 again and stays on
    // the same weapon.
    Press(shop->rightBtn);
    EXPECT_EQ(shop->selectedGun(), 1);
}

TEST_F(WeaponShopTest, AStoredChoiceOutsideTheListIsSkippedWithALine) {
    // Weapon 0 was shown first and stays selected when 99 is not found. The next button is hidden
    // all the same, although weapon 0 is owned.
    Open(99);
    EXPECT_TRUE(eng::Log::Contains("GunShopPanel: no weapon 99"));
    EXPECT_EQ(shop->selectedGun(), 0);
    EXPECT_FALSE(Shown(shop->NextBtn));
}
