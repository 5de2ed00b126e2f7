/*
 * Drives the reward panels through their own buttons and checks what a watched or failed video
 * does to balances, stored keys, alerts and the panels still open. Each reward test shows a panel,
 * runs two frames, presses a button to send the video request, then hands in the answer through
 * the receiver with callMsg or callFail. Coins, brawns and levels are read from the BrawnManager
 * singleton, which outlives the panels, so a reward can also be checked after its panel has been
 * destroyed. A panel pointer must be fetched again once the panel has closed and faded out.
 */
#include <gtest/gtest.h>

#include "game/menu/BrawnPanel.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/GunShopPanel.h"
#include "game/menu/PackPanel.h"
#include "game/menu/TipsPanel.h"
#include "game/menu/UnlockPanel.h"
#include "tests/game/menu/RewardsFixture.h"

using eng::Prefs;

namespace {
class RewardPanelsTest : public RewardsFixture {
protected:
    BrawnManager& store = BrawnManager::Instance();
    // A hidden panel is destroyed once its 0.5 s fade-out has run.
    static void UntilClosed() { Frames(40); }
};
}  // namespace

TEST_F(RewardPanelsTest, TemplatesLoadWithoutProblems) {
    ui().ShowPanel<GetCoinsPanel>();
    ui().ShowPanel<BrawnPanel>();
    ui().ShowPanel<UnlockPanel>();
    ui().ShowPanel<PackPanel>();
    ui().ShowPanel<TipsPanel>();
    Frames(2);
    EXPECT_EQ(TemplateProblems(), "");
}

TEST_F(RewardPanelsTest, CoinVideoPaysOnlyOnSuccessAndTwoGrantsAddUp) {
    GunShopPanel* shop = ui().ShowPanel<GunShopPanel>();
    GetCoinsPanel* p = ui().ShowPanel<GetCoinsPanel>();
    Frames(2);
    EXPECT_TRUE(Sent("ADShowNative", "101")) << "opening fires the common advert";

    Press(p->freeBtn);
    EXPECT_EQ(LastVideo(), "Coins");
    receiver->callFail("closed");
    EXPECT_EQ(store.Coins(), 0);
    EXPECT_TRUE(Sent("ADShowAlert", "Failed to collect coins!"));
    // Waiting out a full fade first means the next check cannot pass merely because a panel that
    // was closing had not disappeared yet.
    UntilClosed();
    EXPECT_TRUE(Open("GetCoinsPanel")) << "a failed video leaves the offer open";

    Press(p->freeBtn);
    // The answer carries the same word the request was sent with, here "Coins", and that word
    // decides which reward is paid.
    receiver->callMsg("Coins");
    EXPECT_EQ(store.Coins(), 2000);
    EXPECT_EQ(Prefs::GetInt("TestCoins"), 2000);
    EXPECT_EQ(shop->coins->text, "2000") << "an open weapon shop shows the new balance at once";
    EXPECT_TRUE(Sent("ADShowAlert", "Congratulations on successfully get 2000 coins!"));
    UntilClosed();
    EXPECT_FALSE(Open("GetCoinsPanel"));

    // The first offer was destroyed after its fade-out, so p has to be taken again before its
    // button is pressed. The second grant adds to the first: 2000 + 2000 = 4000.
    p = ui().ShowPanel<GetCoinsPanel>();
    Frames(2);
    Press(p->freeBtn);
    receiver->callMsg("Coins");
    EXPECT_EQ(store.Coins(), 4000);
    EXPECT_EQ(shop->coins->text, "4000");
}

TEST_F(RewardPanelsTest, AnswerAfterTheOfferClosedStillPays) {
    GetCoinsPanel* p = ui().ShowPanel<GetCoinsPanel>();
    Frames(2);
    Press(p->freeBtn);
    // The offer is closed while its video request is still waiting for an answer. The assertion
    // below makes sure the panel is really gone before the answer arrives, so the payment cannot
    // depend on it.
    Press(p->noBtn);
    UntilClosed();
    ASSERT_EQ(UIManager::FindRegistered("GetCoinsPanel"), nullptr);
    receiver->callMsg("Coins");
    EXPECT_EQ(store.Coins(), 2000);
    Frames(2);

    BrawnPanel* b = ui().ShowPanel<BrawnPanel>();
    Frames(2);
    // Starting from 0, a balance of 10 afterwards can only come from the late answer.
    store.SetBrawns(0);
    Press(b->freeBtn);
    Press(b->noBtn);
    UntilClosed();
    receiver->callMsg("Brawns");
    EXPECT_EQ(store.Brawns(), 10);
}

TEST_F(RewardPanelsTest, BrawnVideoGrantsTenUncappedAndFailureKeepsThePanel) {
    // Starting from 3 makes a cap visible: 3 + 10 = 13, while a grant held to the cap would stop
    // at 10.
    store.SetBrawns(3);
    BrawnPanel* p = ui().ShowPanel<BrawnPanel>();
    Frames(2);
    Press(p->freeBtn);
    EXPECT_EQ(LastVideo(), "Brawns");
    receiver->callFail("closed");
    EXPECT_EQ(store.Brawns(), 3);
    EXPECT_TRUE(Sent("ADShowAlert", "Failed to collect brawns!"));
    UntilClosed();
    EXPECT_TRUE(Open("BrawnPanel"));

    Press(p->freeBtn);
    receiver->callMsg("Brawns");
    EXPECT_EQ(store.Brawns(), 13) << "a reward is not held to the cap of 10";
    EXPECT_TRUE(Sent("ADShowAlert", "Congratulations on successfully get 10 brawns!"));
    UntilClosed();
    EXPECT_FALSE(Open("BrawnPanel"));
    EXPECT_TRUE(Sent("ADShowNative", "106")) << "closing returns to the home advert";
}

TEST_F(RewardPanelsTest, UnlockRaisesLevelsByExactlyOne) {
    store.SetLevels(3);
    UnlockPanel* p = ui().ShowPanel<UnlockPanel>();
    Frames(2);
    Press(p->unLockBtn);
    EXPECT_EQ(LastVideo(), "unLock");
    receiver->callFail("closed");
    EXPECT_EQ(store.Levels(), 3);
    EXPECT_TRUE(Sent("ADShowAlert", "Unlock level failed!"));
    // A failed video leaves the panel usable, so the same button asks again without reopening. The
    // level then goes from 3 to 4, both in the manager and under its stored key.
    Press(p->unLockBtn);
    receiver->callMsg("unLock");
    EXPECT_EQ(store.Levels(), 4);
    EXPECT_EQ(Prefs::GetInt("TestLevels"), 4);
    EXPECT_TRUE(Sent("ADShowAlert", "Congratulations on successfully unlocking the next level!"));
}

TEST_F(RewardPanelsTest, GiftPackIsClaimedOnceAndNeverOfferedAgain) {
    PackPanel* p = ui().ShowPanel<PackPanel>();
    Frames(2);
    ASSERT_TRUE(Shown(p->getPackBtn)) << "a fresh device offers the pack";

    Press(p->getPackBtn);
    EXPECT_EQ(LastVideo(), "GetPackItem");
    receiver->callFail("closed");
    EXPECT_TRUE(Sent("ADShowAlert", "Failed to obtain Package!"));
    EXPECT_TRUE(Shown(p->getPackBtn));
    // HasKey is stricter than reading a value: a failed video must not write these keys at all,
    // not even as 0.
    EXPECT_FALSE(Prefs::HasKey("BastionPackGetState"));
    EXPECT_FALSE(Prefs::HasKey("PoliceItemSkin1"));

    // A balance other than zero shows that the pack adds its coins instead of setting them: 500 +
    // 3000 = 3500.
    store.SetCoins(500);
    Press(p->getPackBtn);
    receiver->callMsg("GetPackItem");
    EXPECT_EQ(store.Coins(), 3500);
    EXPECT_EQ(Prefs::GetInt("PoliceItemSkin1"), 1);
    EXPECT_EQ(Prefs::GetInt("Character1"), 1);
    EXPECT_EQ(Prefs::GetInt("BastionPackGetState"), 1);
    EXPECT_FALSE(Shown(p->getPackBtn));
    TipsPanel* tips = ui().GetPanel<TipsPanel>();
    ASSERT_TRUE(tips);
    EXPECT_TRUE(Open("TipsPanel"));
    EXPECT_EQ(tips->countText->text, "Gift Pack") << "the notice comes in the player's language";
    EXPECT_EQ(tips->image->sprite, p->itemSprite);

    Press(p->closeBtn);
    UntilClosed();
    // This is a new panel object, so the hidden button has to follow from state that outlived the
    // old one.
    p = ui().ShowPanel<PackPanel>();
    Frames(2);
    EXPECT_FALSE(Shown(p->getPackBtn)) << "a claimed pack is never offered again";
}

TEST_F(RewardPanelsTest, PackAnswerAfterThePanelClosedStillGrantsEverything) {
    PackPanel* p = ui().ShowPanel<PackPanel>();
    Frames(2);
    Press(p->getPackBtn);
    Press(p->closeBtn);
    UntilClosed();
    ASSERT_EQ(UIManager::FindRegistered("PackPanel"), nullptr);
    // With the pack panel destroyed, the answer must still pay the coins, store the skin, the
    // character and the claimed state, and open the notice. From here on p points to a destroyed
    // panel and must not be used.
    receiver->callMsg("GetPackItem");
    EXPECT_EQ(store.Coins(), 3000);
    EXPECT_EQ(Prefs::GetInt("PoliceItemSkin1"), 1);
    EXPECT_EQ(Prefs::GetInt("Character1"), 1);
    EXPECT_EQ(Prefs::GetInt("BastionPackGetState"), 1);
    EXPECT_TRUE(Open("TipsPanel"));
}
