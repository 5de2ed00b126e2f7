/*
 * Checks the weapon carousel: stepping through models, buying with coins, and getting a weapon for
 * watching a video. Ownership flags, the coin pool and the selected index live in Prefs, which the
 * carousel and the tests both read and write. Make builds the screen, fills its fields and then
 * runs frames, so the start logic sees a complete layout. Buying takes coins at once, while the
 * video way sends a request to the host and grants the weapon only when the receiver gets the
 * matching answer. Advert moments and messages to the player are checked through the recorded host
 * commands.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/NativeHost.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/menu/GunSelection.h"
#include "game/state/Constants.h"
#include "game/ui/LanguageManager.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {

// A weapon carousel with three models, three stat cards, buy/play objects and the offer.
class GunSelectionTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The selected index is global and would otherwise carry over from the test before.
        Constants::selectedWeapon = 0;
    }

    // Builds one model and one stat card for each price, so the length of the list sets the number
    // of weapons. Index i ties together the model, the card, the price and the Prefs key "weapon"
    // + i.
    GunSelection* Make(std::vector<int> prices = {0, 1500, 3000}) {
        GameObject* root = GameObject::Create("Canvas");
        gun = root->AddComponent<GunSelection>();
        for (size_t i = 0; i < prices.size(); ++i) {
            gun->Weapons.push_back(GameObject::Create("Weapon" + std::to_string(i)));
            gun->properties.push_back(GameObject::Create("Card" + std::to_string(i)));
        }
        gun->WeaponsPrices = prices;
        gun->playButton = GameObject::Create("Play");
        gun->buyButton = GameObject::Create("Buy");
        gun->buyButton->SetActive(false);
        gun->adBuyPanel = GameObject::Create("AdBuyGunPanel");
        gun->adBuyPanel->SetActive(false);
        gun->totalCashText = GameObject::Create("Cash")->AddComponent<Text>();
        gun->priceText = GameObject::Create("Price")->AddComponent<Text>();
        // The start logic runs here, after every field is filled. It also writes the ownership
        // flags, so tests that want other flags set them after Make.
        Frames();
        return gun;
    }
    GunSelection* gun = nullptr;
};

}  // namespace

TEST_F(GunSelectionTest, FirstStartWritesTheOwnedFlagsOnceAndShowsWeaponZero) {
    Make();
    // The default of −1 tells a missing key from a stored 0, so the zeros below prove that the
    // flags were really written.
    EXPECT_EQ(Prefs::GetInt("weapon0", -1), 1);
    EXPECT_EQ(Prefs::GetInt("weapon1", -1), 0);
    EXPECT_EQ(Prefs::GetInt("weapon2", -1), 0);
    EXPECT_EQ(Shown(gun->Weapons), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Shown(gun->properties), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Constants::selectedWeapon, 0);
    EXPECT_FALSE(Prefs::HasKey("totalCoins")) << "the weapon carousel leaves the pool alone";

    // A later start finds "weapon0" and keeps what was bought since.
    Prefs::SetInt("weapon1", 1);
    // Only the runtime is reset and Prefs stay, which makes this a second start. If the flags were
    // written again, weapon 1 would fall back to 0.
    Runtime::Reset();
    Make();
    EXPECT_EQ(Prefs::GetInt("weapon1"), 1);
}

TEST_F(GunSelectionTest, StepsWrapAroundAndStoreTheIndex) {
    Make();
    struct Case {
        bool next;
        int expected;
    };
    // From 0: next 1, next 2, next wraps to 0, prev wraps to 2, prev 1.
    for (Case c : {Case{true, 1}, Case{true, 2}, Case{true, 0}, Case{false, 2}, Case{false, 1}}) {
        // Counted just before the step, so the check below sees this step's advert alone, whatever
        // the start or earlier steps sent.
        int adsBefore = Count("ADShowNative", "105");
        c.next ? gun->NextWeapon() : gun->PrevWeapon();
        EXPECT_EQ(gun->Counter(), c.expected);
        EXPECT_EQ(Constants::selectedWeapon, c.expected);
        EXPECT_EQ(Prefs::GetInt("WeaponSelect", -1), c.expected);
        EXPECT_EQ(Count("ADShowNative", "105"), adsBefore + 1) << "each step is a level-choose advert moment";
        std::vector<bool> models(3, false);
        // Exactly one model may be visible. After the wrap from 2 to 0 this also shows that the
        // last model was hidden again.
        models[c.expected] = true;
        EXPECT_EQ(Shown(gun->Weapons), models);
        EXPECT_EQ(Shown(gun->properties), (std::vector<bool>{false, false, false})) << "only the start shows a stat card";
    }
}

TEST_F(GunSelectionTest, StepShowsBuyOrPlayByTheOwnedFlag) {
    Make();
    // Set after the start, which stores 0 here. The step has to read the flag afresh to show the
    // play button.
    Prefs::SetInt("weapon2", 1);
    gun->NextWeapon();  // weapon 1: not owned
    EXPECT_TRUE(gun->buyButton->activeSelf());
    EXPECT_FALSE(gun->playButton->activeSelf());
    gun->NextWeapon();  // weapon 2: owned
    EXPECT_FALSE(gun->buyButton->activeSelf());
    EXPECT_TRUE(gun->playButton->activeSelf());
}

TEST_F(GunSelectionTest, TextsFollowThePoolAndTheSelectedPrice) {
    Make();
    Prefs::SetInt("totalCoins", 4200);
    gun->NextWeapon();
    gun->NextWeapon();
    // The texts are checked after a frame has run, since the coins and the selection changed after
    // the start. Two steps from 0 select weapon 2, hence the price 3000.
    Frames();
    EXPECT_EQ(gun->totalCashText->text, "4200");
    EXPECT_EQ(gun->priceText->text, "3000");
}

TEST_F(GunSelectionTest, BuyPaysFromThePoolOrOffersTheVideo) {
    struct Case {
        int coins;
        bool bought;
    };
    // Exactly the price buys and leaves 0; one coin short opens the offer instead.
    for (Case c : {Case{1500, true}, Case{1499, false}, Case{9000, true}}) {
        SCOPED_TRACE(c.coins);
        Runtime::Reset();
        // The runtime reset alone keeps Prefs. Without dropping them too, weapon 1 bought in the
        // first case would still be owned in the 1499 case.
        Prefs::Use(nullptr);
        // The reset also removed the receiver made by the fixture, so a new one is made and the
        // fixture's pointer renewed.
        receiver = GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
        Make();
        Prefs::SetInt("totalCoins", c.coins);
        gun->NextWeapon();
        int comBefore = Count("ADShowNative", "101");
        gun->Buy();
        if (c.bought) {
            EXPECT_EQ(Prefs::GetInt("weapon1"), 1);
            // The price is taken exactly once: 1500 leaves 0 and 9000 leaves 7500. The 1499 case
            // must not touch the pool at all.
            EXPECT_EQ(Prefs::GetInt("totalCoins"), c.coins - 1500);
            EXPECT_TRUE(gun->playButton->activeSelf());
            EXPECT_FALSE(gun->buyButton->activeSelf());
            EXPECT_FALSE(gun->adBuyPanel->activeSelf());
        } else {
            EXPECT_EQ(Prefs::GetInt("weapon1"), 0);
            EXPECT_EQ(Prefs::GetInt("totalCoins"), c.coins);
            EXPECT_TRUE(gun->adBuyPanel->activeSelf());
            // Opening the offer is an advert moment of its own, counted under "101" and not under
            // the "105" of the steps.
            EXPECT_EQ(Count("ADShowNative", "101"), comBefore + 1);
            EXPECT_TRUE(gun->buyButton->activeSelf());
        }
    }
}

TEST_F(GunSelectionTest, VideoPurchaseGrantsOnlyOnSuccess) {
    Make();
    gun->NextWeapon();
    gun->PlayAdBuyPanel();
    gun->AdBuyGun();
    EXPECT_EQ(Last().method, "TestADShowVideo");
    // The parameter names the reward. The host sends it back in callMsg, and that is how the
    // answer finds its way to the weapon purchase.
    EXPECT_EQ(Last().parameter, "buyGun");
    receiver->callFail("closed");
    EXPECT_EQ(Prefs::GetInt("weapon1"), 0);
    EXPECT_EQ(Last().method, "ADShowAlert");
    EXPECT_EQ(Last().parameter, "Failed to obtain weapon!");
    // The offer stays open after a failure, so the player can ask for the video again, as the next
    // lines do.
    EXPECT_TRUE(gun->adBuyPanel->activeSelf());

    gun->AdBuyGun();
    receiver->callMsg("buyGun");
    EXPECT_EQ(Prefs::GetInt("weapon1"), 1);
    EXPECT_TRUE(gun->playButton->activeSelf());
    EXPECT_FALSE(gun->buyButton->activeSelf());
    EXPECT_FALSE(gun->adBuyPanel->activeSelf());
    EXPECT_EQ(Last().parameter, "congratulations! Successfully purchased weapons!");
}

TEST_F(GunSelectionTest, VideoAnsweredAfterTheSceneWentStillGrantsInChinese) {
    LanguageManager::mLanguage = Language::Chinese;
    Make();
    gun->NextWeapon();
    gun->NextWeapon();
    gun->AdBuyGun();
    // The carousel is gone before the answer comes, so gun must not be used from here on; only
    // Prefs and the host commands are checked.
    DestroyImmediate(gun->gameObject());
    receiver->callMsg("buyGun");
    // The weapon chosen when the video was requested is granted, although the screen that knew the
    // choice no longer exists.
    EXPECT_EQ(Prefs::GetInt("weapon2"), 1);
    EXPECT_EQ(Last().parameter, "恭喜!购买武器成功!");
}

TEST_F(GunSelectionTest, LayoutButtonsRunTheirOperations) {
    // Bindings are made at start, so the buttons go in before the first frame.
    gun = GameObject::Create("Canvas")->AddComponent<GunSelection>();
    // Stat cards, texts, play and buy objects and the offer panel are left unset, so starting,
    // stepping and buying have to cope without them.
    for (int i = 0; i < 3; ++i) gun->Weapons.push_back(GameObject::Create("W"));
    gun->WeaponsPrices = {0, 10, 20};
    gun->nextBtn = GameObject::Create("Next")->AddComponent<Button>();
    gun->prevBtn = GameObject::Create("Prev")->AddComponent<Button>();
    gun->buyBtn = GameObject::Create("BuyBtn")->AddComponent<Button>();
    Frames();
    gun->prevBtn->Press();
    // Back from 0 wraps to 2. The two presses of next then go to 0 and 1.
    EXPECT_EQ(gun->Counter(), 2);
    gun->nextBtn->Press();
    gun->nextBtn->Press();
    EXPECT_EQ(gun->Counter(), 1);
    // Exactly the price of weapon 1, so the press on the buy button must leave the pool at 0.
    Prefs::SetInt("totalCoins", 10);
    gun->buyBtn->Press();
    EXPECT_EQ(Prefs::GetInt("weapon1"), 1);
    EXPECT_EQ(Prefs::GetInt("totalCoins"), 0);
}
