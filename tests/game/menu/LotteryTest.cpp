/*
 * Plays the three lotteries (wheel, nine-cell grid and eight-box board) from the button press to
 * the paid prize, and checks the prize tables they draw from. A draw takes its cost first, picks a
 * result, pays it into the shared BrawnManager or Prefs, and opens a TipsPanel notice. The wheel
 * waits for that notice to be confirmed before it spins again, so tests call Confirm between
 * spins. Video draws need the receiver to report the end of the video by the same name that was
 * requested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/menu/DrawPanel.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/GirdPanel.h"
#include "game/menu/LotteryPrizes.h"
#include "game/menu/MainPanel.h"
#include "game/menu/TipsPanel.h"
#include "game/menu/TurnPanel.h"
#include "tests/game/menu/RewardsFixture.h"

using eng::Prefs;

namespace {
class LotteryTest : public RewardsFixture {
protected:
    BrawnManager& store = BrawnManager::Instance();

    // Converts at 60 frames a second and rounds up, so the time asked for has fully passed: 0.5 s
    // gives 30 frames.
    static void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f))); }
    // A hidden panel is destroyed once its 0.5 s fade-out has run.
    static void UntilClosed() { Frames(40); }
    // Null when no notice is registered, so it also serves as the test for whether a prize has
    // been announced yet.
    static TipsPanel* Tips() { return dynamic_cast<TipsPanel*>(UIManager::FindRegistered("TipsPanel")); }
    // Presses the open tips panel's button (its Init has run by then).
    static void Confirm() {
        // A failed ASSERT leaves this helper alone, not the calling test. Waiting until the notice
        // is gone lets a following Tips() report a new prize and not the old one.
        TipsPanel* tips = Tips();
        ASSERT_TRUE(tips) << "no prize notice is open";
        Frames(1);
        Press(tips->getBtn);
        UntilClosed();
    }
    static float Mod360(float a) {
        // fmod keeps the sign of its input, so -45 stays -45 and is lifted to 315.
        float m = std::fmod(a, 360.0f);
        return m < 0 ? m + 360.0f : m;
    }
    static float AngleGap(float a, float b) {
        // Takes the shorter way round: 359.9 and 0 are 0.1 apart, not 359.9. Without this a
        // correct stop near zero would fail.
        float d = std::fabs(Mod360(a) - Mod360(b));
        return std::min(d, 360.0f - d);
    }
    // Folds both currencies into one number, so a test can total prizes without tracking each
    // kind: 200 coins and 3 brawns give 3200.
    int Wealth() { return store.Coins() + 1000 * store.Brawns(); }
};

// The weights add up to 100, the range the tests pass to RandomNum, so each one is also a chance
// in percent.
const std::vector<int> kWeights{30, 30, 26, 10, 1, 1, 1, 1};
}  // namespace

// ---- data ----------------------------------------------------------------------------------

TEST_F(LotteryTest, TemplatesLoadCleanAndTheShippedTablesAreTheBuiltInOnes) {
    ui().ShowPanel<TurnPanel>();
    ui().ShowPanel<GirdPanel>();
    ui().ShowPanel<DrawPanel>();
    Frames(2);
    EXPECT_EQ(TemplateProblems(), "");

    const LotteryPrizes& shipped = LotteryPrizes::Get();
    LotteryPrizes built = LotteryPrizes::Defaults();
    // Compares what a prize pays, not its display names, so a change of wording in the shipped
    // table does not fail here.
    auto same = [](const std::vector<LotteryPrize>& a, const std::vector<LotteryPrize>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].type != b[i].type || a[i].count != b[i].count || a[i].itemKey != b[i].itemKey) return false;
        return true;
    };
    EXPECT_TRUE(same(shipped.wheel, built.wheel));
    EXPECT_TRUE(same(shipped.grid, built.grid));
    EXPECT_TRUE(same(shipped.board, built.board));
    EXPECT_TRUE(same(shipped.luckyBag, built.luckyBag));
    EXPECT_EQ(shipped.boardWeights, "30-30-26-10-1-1-1-1");
    // The text form and the list used by the probability tests must agree, otherwise those tests
    // would check a different distribution from the shipped one.
    EXPECT_EQ(LotteryPrizes::SplitWeights(shipped.boardWeights), kWeights);
}

TEST_F(LotteryTest, MalformedPrizeTablesAreRefusedWithTheirPlace) {
    // The smallest accepted table: 8 wheel sectors, 9 grid cells, 8 boxes with as many weights,
    // and 6 lucky bag entries. The error cases below each alter one place in a copy of it.
    eng::Json good = eng::Json::parse(R"({
        "wheel": [{"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1},
                  {"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1}],
        "grid": [{"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1},
                 {"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1},{"type":2,"count":1}],
        "board": {"weights": "1-1-1-1-1-1-1-1",
                  "boxes": [{"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1},
                            {"item":"K1"},{"item":"K2"},{"item":"K3"},{"item":"K4","en":"Four"}]},
        "luckyBag": [{"type":1,"count":1},{"type":1,"count":1},{"type":1,"count":1},
                     {"type":1,"count":1},{"type":1,"count":1},{"type":2,"count":5}]
    })");
    std::string error;
    auto parsed = LotteryPrizes::Parse(good, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->board[7].nameEn, "Four");
    EXPECT_EQ(parsed->board[4].nameEn, "K1") << "an item without a name shows its key";

    struct Case {
        const char* pointer;
        eng::Json value;
        const char* mentions;
    };
    // Positions in the messages count from 0, as in the pointers. The cases cover a null entry, a
    // wrong list length, an unknown type, a negative count, too few weights and fields of the
    // wrong kind.
    const Case cases[] = {
        {"/wheel/7", nullptr, "\"wheel\" item 7"},
        {"/grid", eng::Json::array(), "\"grid\" must be a list of 9"},
        {"/luckyBag/2/type", 3, "\"luckyBag\" item 2"},
        {"/board/boxes/1/count", -5, "board: \"boxes\" item 1"},
        {"/board/weights", "1-1-1", "one number per box"},
        {"/board/weights", 7, "\"weights\" must be a text"},
        {"/board/boxes/7/en", 4, "board: \"boxes\" item 7: \"en\" must be text"},
        {"/board/boxes/6/zh", eng::Json::array(), "\"zh\" must be text"},
    };
    for (const Case& c : cases) {
        eng::Json bad = good;
        bad[eng::Json::json_pointer(c.pointer)] = c.value;
        std::string why;
        EXPECT_FALSE(LotteryPrizes::Parse(bad, why)) << c.pointer;
        EXPECT_NE(why.find(c.mentions), std::string::npos) << c.pointer << ": " << why;
    }
    EXPECT_FALSE(LotteryPrizes::Parse(eng::Json::array(), error));
    // A part that is not a number becomes 0 and keeps its place, so the later weights still belong
    // to their boxes. Dropping it would move 26 from box 2 to box 1.
    EXPECT_EQ(LotteryPrizes::SplitWeights("30-x-26"), (std::vector<int>{30, 0, 26}));
    EXPECT_TRUE(LotteryPrizes::SplitWeights("").empty());
}

// ---- wheel ---------------------------------------------------------------------------------

TEST_F(LotteryTest, WheelAngleLandsOnTheSectorFromAnyStart) {
    for (float z0 : {0.0f, 17.5f, 90.0f, 181.0f, 315.0f, 359.9f}) {
        for (int turns : {4, 5}) {
            for (int dwId = 1; dwId <= 8; ++dwId) {
                float angle = TurnPanel::TurnAngle(z0, turns, dwId);
                // The wheel ends at z0 - angle, and sector dwId rests at 45 degrees times (dwId -
                // 1). Sector 3 therefore has to end at 90 from every start angle.
                EXPECT_LT(AngleGap(z0 - angle, 45.0f * (dwId - 1)), 1e-3f) << z0 << " " << turns << " " << dwId;
                EXPECT_GT(angle, 4 * 360.0f) << "always more than four full turns";
            }
        }
    }
}

TEST_F(LotteryTest, SpinsLandUnderThePointerWhateverTheWheelStartsAt) {
    // Covers the 500 fee of all three spins even if none of them wins coins.
    store.SetCoins(500 * 3);
    TurnPanel* p = ui().ShowPanel<TurnPanel>();
    Frames(2);
    EXPECT_EQ(p->price->text, "X500");
    eng::Transform* wheel = p->turnTable->transform();
    for (float start : {0.0f, 123.0f, 271.5f}) {
        wheel->SetLocalEulerAngles({0, 0, start});
        Press(p->coinDrawBtn);
        // Long enough for the wheel to stop and the prize to be announced. The angle is read
        // before Confirm, and the next press needs the buttons that Confirm frees again.
        Seconds(4.2f);
        ASSERT_GE(p->dwId, 1);
        EXPECT_LT(AngleGap(wheel->localEulerAngles().z, 45.0f * (p->dwId - 1)), 0.05f) << "from " << start;
        Confirm();
    }
}

TEST_F(LotteryTest, WheelSectorsComeUpEvenlyAndEightNever) {
    // A fixed seed makes the counts repeatable. Each of the seven sectors is expected 10000 times,
    // with 1000 either way allowed.
    eng::Random::InitState(7);
    std::map<int, int> seen;
    const int n = 70000;
    for (int i = 0; i < n; ++i) ++seen[TurnPanel::GetDwId()];
    // count() is used because seen[8] would insert the key it is asking about.
    EXPECT_EQ(seen.count(8), 0u);
    EXPECT_EQ(seen.count(0), 0u);
    for (int k = 1; k <= 7; ++k) EXPECT_NEAR(seen[k], n / 7, n / 70) << "sector " << k;

    // The spin itself draws the same way.
    TurnPanel* p = ui().ShowPanel<TurnPanel>();
    Frames(2);
    std::set<int> spun;
    // PlayDraw sets dwId at once, so the sector can be read without running the animation, and
    // ClearTween ends each spin before the next begins.
    for (int i = 0; i < 40; ++i) {
        p->PlayDraw();
        spun.insert(p->dwId);
        p->ClearTween();
    }
    EXPECT_EQ(spun.count(8), 0u);
    EXPECT_GE(*spun.begin(), 1);
    EXPECT_LE(*spun.rbegin(), 7);
}

TEST_F(LotteryTest, ASpinWithExactlyTheFeeLeavesNothingAndPaysItsSector) {
    store.SetCoins(500);
    store.SetBrawns(0);
    TurnPanel* p = ui().ShowPanel<TurnPanel>();
    Frames(2);
    Press(p->coinDrawBtn);
    // The fee is gone as soon as the button is pressed, before any frame runs, so the amount
    // checked after the stop is purely the prize.
    EXPECT_EQ(store.Coins(), 0);
    EXPECT_FALSE(p->coinDrawBtn->interactable || p->adDrawBtn->interactable || p->closeBtn->interactable);
    Seconds(2.0f);
    EXPECT_FALSE(Tips()) << "the prize waits for the wheel to stop";
    Seconds(2.2f);
    // Sectors count from 1 and the table from 0. Type 1 pays coins and type 2 pays brawns, and the
    // other balance has to stay at zero.
    const LotteryPrize& prize = LotteryPrizes::Get().wheel[p->dwId - 1];
    EXPECT_EQ(store.Coins(), prize.type == 1 ? prize.count : 0);
    EXPECT_EQ(store.Brawns(), prize.type == 2 ? prize.count : 0);
    ASSERT_TRUE(Tips());
    EXPECT_EQ(Tips()->countText->text, std::to_string(prize.count));
    // The prize is already paid here, but the panel stays blocked until the notice is confirmed.
    EXPECT_FALSE(p->Drawflag);
    Confirm();
    EXPECT_TRUE(p->Drawflag);
    EXPECT_TRUE(p->coinDrawBtn->interactable && p->adDrawBtn->interactable && p->closeBtn->interactable);
    MainPanel* hub = ui().GetPanel<MainPanel>();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->coins->text, std::to_string(store.Coins())) << "confirming refreshes the hub";
}

TEST_F(LotteryTest, ASpinWithTooFewCoinsOpensTheCoinOfferAndTakesNothing) {
    store.SetCoins(499);
    TurnPanel* p = ui().ShowPanel<TurnPanel>();
    Frames(2);
    Press(p->coinDrawBtn);
    // One coin short of the fee: the balance must be untouched, since the check comes before the
    // payment.
    EXPECT_EQ(store.Coins(), 499);
    EXPECT_TRUE(Open("GetCoinsPanel"));
    EXPECT_TRUE(p->coinDrawBtn->interactable) << "no spin started";
    Seconds(5);
    EXPECT_FALSE(Tips());
}

TEST_F(LotteryTest, AVideoBuysFiveSpinsEachConfirmedBeforeTheNext) {
    store.SetCoins(0);
    store.SetBrawns(0);
    TurnPanel* p = ui().ShowPanel<TurnPanel>();
    Frames(2);
    Press(p->adDrawBtn);
    EXPECT_EQ(LastVideo(), "Draws");
    // A failed video gives the alert and no spin. The button must work again afterwards, as the
    // second press shows.
    receiver->callFail("closed");
    EXPECT_TRUE(Sent("ADShowAlert", "Lottery failed!"));
    Seconds(5);
    EXPECT_FALSE(Tips());

    Press(p->adDrawBtn);
    receiver->callMsg("Draws");
    int paid = 0;
    for (int spin = 0; spin < 5; ++spin) {
        Seconds(4.2f);
        ASSERT_TRUE(Tips()) << "spin " << spin;
        // Read after the payout, so the later comparison shows that nothing more is paid while the
        // notice waits.
        int before = Wealth();
        const LotteryPrize& prize = LotteryPrizes::Get().wheel[p->dwId - 1];
        paid += prize.type == 2 ? 1000 * prize.count : prize.count;
        Seconds(3);
        EXPECT_TRUE(Tips()) << "the next spin waits for the confirmation";
        EXPECT_EQ(Wealth(), before);
        Confirm();
    }
    // Both balances started at zero, so equality also proves that video spins take no coin fee.
    EXPECT_EQ(Wealth(), paid);
    Seconds(5);
    EXPECT_FALSE(Tips()) << "five spins, no sixth";
}

// ---- grid ----------------------------------------------------------------------------------

TEST_F(LotteryTest, TwoFreeDrawsOpenTwoCellsThenOnlyTheVideoButtonStays) {
    store.SetCoins(0);
    store.SetBrawns(0);
    GirdPanel* p = ui().ShowPanel<GirdPanel>();
    Frames(2);
    EXPECT_TRUE(Shown(p->freeBtn));
    EXPECT_FALSE(Shown(p->openBtn));
    Press(p->freeBtn);
    Confirm();
    EXPECT_TRUE(Shown(p->freeBtn));
    Press(p->freeBtn);
    Confirm();
    EXPECT_FALSE(Shown(p->freeBtn));
    EXPECT_TRUE(Shown(p->openBtn));
    // Opened cells are read from Prefs, where key GirdBox plus the cell number holds 1. Two
    // separate entries prove that the second draw did not hit the first cell again.
    std::vector<int> opened;
    for (int id = 0; id < 9; ++id)
        if (Prefs::GetInt("GirdBox" + std::to_string(id)) == 1) opened.push_back(id);
    ASSERT_EQ(opened.size(), 2u) << "two different cells";
    // dwIds holds the cells that can still be drawn: 9 - 2 = 7.
    EXPECT_EQ(p->dwIds.size(), 7u);
    int expected = 0;
    for (int id : opened) {
        const LotteryPrize& prize = LotteryPrizes::Get().grid[id];
        expected += prize.type == 2 ? 1000 * prize.count : prize.count;
        EXPECT_FALSE(p->Items[id]->box->activeSelf()) << "cell " << id << " uncovered";
    }
    EXPECT_EQ(Wealth(), expected);

    ui().HidePanel<GirdPanel>();
    UntilClosed();
    p = ui().ShowPanel<GirdPanel>();
    // Gives the new panel time to finish its opening animation before picture sizes are measured.
    Frames(70);
    EXPECT_FALSE(Shown(p->freeBtn)) << "also after a reopen";
    EXPECT_TRUE(Shown(p->openBtn));
    // The state has to be rebuilt from Prefs, since the first panel object is gone. Cover, picture
    // and size must all match a cell that was opened earlier.
    for (int id : opened) {
        EXPECT_EQ(p->Items[id]->state, 1);
        EXPECT_FALSE(p->Items[id]->box->activeSelf());
        eng::UIImage* picture = p->imgs[id]->reward.get();
        ASSERT_TRUE(picture);
        EXPECT_NEAR(picture->transform()->localScale().x, 1.0f, 1e-4f) << "opened prizes are shown at full size";
        EXPECT_EQ(picture->sprite, p->GetImg(GirdPanel::GetDrawType(id)));
    }
    EXPECT_EQ(p->imgs[opened[0] == 0 ? 1 : 0]->reward->transform()->localScale().x, 0.0f);
}

TEST_F(LotteryTest, GridBookkeepingStartsAfreshOnEveryOpening) {
    GirdPanel* p = ui().ShowPanel<GirdPanel>();
    Frames(2);
    Press(p->freeBtn);
    Confirm();
    ui().HidePanel<GirdPanel>();
    UntilClosed();

    p = ui().ShowPanel<GirdPanel>();
    Frames(2);
    // The free draw counter belongs to the panel object and restarts at 0, while opened cells are
    // remembered. The pool is therefore rebuilt with 8 cells.
    EXPECT_EQ(p->drawCount, 0);
    EXPECT_EQ(p->dwIds.size(), 8u);
    EXPECT_TRUE(Shown(p->freeBtn)) << "one cell opened before: the free draws are offered anew";
    Press(p->freeBtn);
    Confirm();
    Press(p->freeBtn);
    Confirm();
    int opened = 0;
    for (int id = 0; id < 9; ++id) opened += Prefs::GetInt("GirdBox" + std::to_string(id));
    // One cell from the first visit and two from the second. The sum works as a count because an
    // opened cell stores 1.
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(Shown(p->openBtn));
    EXPECT_FALSE(Shown(p->freeBtn));
}

TEST_F(LotteryTest, VideoDrawsPayOnlyWhatIsLeftAndNeverACellTwice) {
    store.SetCoins(0);
    store.SetBrawns(0);
    GirdPanel* p = ui().ShowPanel<GirdPanel>();
    Frames(2);
    std::set<int> seen;
    for (int i = 0; i < 9; ++i) {
        if (Shown(p->freeBtn)) Press(p->freeBtn);
        else Press(p->openBtn);
        // A free draw announces its prize during the press. If no notice is open, the press asked
        // for a video, and its end has to be reported before anything is paid.
        if (!Tips()) {
            receiver->callMsg("GirdDraw");
            EXPECT_EQ(LastVideo(), "GirdDraw");
        }
        Confirm();
        int opened = 0;
        for (int id = 0; id < 9; ++id)
            if (Prefs::GetInt("GirdBox" + std::to_string(id)) == 1) ++opened, seen.insert(id);
        EXPECT_EQ(opened, i + 1) << "draw " << i << " opened one new cell";
    }
    EXPECT_EQ(seen.size(), 9u);
    // The sum of the whole grid: 3000 coins plus 10 brawns at 1000 each, 13000 in all. A cell paid
    // twice or skipped would change it.
    EXPECT_EQ(Wealth(), 100 + 200 + 300 + 400 + 2000 + 1000 * (1 + 2 + 3 + 4));
    EXPECT_TRUE(p->dwIds.empty());

    int before = Wealth();
    // The button still requests a video with an empty pool, so the end of that video must cope
    // with having no cell to draw.
    Press(p->openBtn);
    receiver->callMsg("GirdDraw");
    Frames(2);
    EXPECT_FALSE(Tips()) << "a video draw with nothing left grants nothing";
    EXPECT_EQ(Wealth(), before);
    p->DrawBox();
    EXPECT_TRUE(Sent("ADShowAlert", "Congratulations on receiving all the Nine Palaces rewards!"));
    Press(p->openBtn);
    receiver->callFail("closed");
    EXPECT_TRUE(Sent("ADShowAlert", "Failed to draw lottery!"));
}

TEST_F(LotteryTest, AGridVideoThatEndsAfterTheGridClosedStillPays) {
    // Leaves cell 8 as the sole candidate, which makes the random draw predictable.
    for (int id = 0; id < 9; ++id)
        if (id != 8) Prefs::SetInt("GirdBox" + std::to_string(id), 1);
    GirdPanel* p = ui().ShowPanel<GirdPanel>();
    Frames(2);
    Press(p->openBtn);
    ui().HidePanel<GirdPanel>();
    UntilClosed();
    ASSERT_FALSE(UIManager::FindRegistered("GirdPanel"));
    int before = store.Coins();
    // The panel that asked for the video has been destroyed by now, so the payout must work
    // without touching it. The prize and the opened mark still go to the store and Prefs.
    receiver->callMsg("GirdDraw");
    EXPECT_EQ(store.Coins(), before + 2000) << "the one cell left pays";
    EXPECT_EQ(Prefs::GetInt("GirdBox8"), 1);
    EXPECT_TRUE(Tips());
}

// ---- board ---------------------------------------------------------------------------------

TEST_F(LotteryTest, BoardPickBoundariesFollowTheRunningSum) {
    // The running sums are 30, 60, 86, 96, 97, 98, 99 and 100, and the first one greater than r
    // decides. So 85 gives box 2 and 86 gives box 3. At 100 no sum is greater and the result is
    // box 0.
    const std::pair<int, int> cases[] = {{1, 0},  {29, 0}, {30, 1}, {59, 1}, {60, 2}, {85, 2}, {86, 3},
                                         {95, 3}, {96, 4}, {97, 5}, {98, 6}, {99, 7}, {100, 0}};
    for (auto [r, box] : cases) EXPECT_EQ(goLuckyDraw::PickByWeight(kWeights, r), box) << "r = " << r;

    eng::Random::InitState(11);
    for (int i = 0; i < 200; ++i) {
        int any = goLuckyDraw::RandomNum({}, 100);
        EXPECT_TRUE(any >= 0 && any <= 7) << "no weights: any box";
    }
    std::map<int, int> seen;
    const int n = 100000;
    for (int i = 0; i < n; ++i) ++seen[goLuckyDraw::RandomNum(kWeights, 100)];
    // The margin is 500 plus a twentieth of the expected count: 30000 may differ by 2000, and 1000
    // by 550. The fixed part keeps the rare boxes from failing by chance.
    for (int box = 0; box < 8; ++box)
        EXPECT_NEAR(seen[box], n * kWeights[box] / 100, n / 200 + n * kWeights[box] / 2000) << "box " << box;
}

TEST_F(LotteryTest, ADrawWithABalanceOfOneSpendsItAndOffersMore) {
    Prefs::SetInt("CaravanLotteryDrawCount", 1);
    store.SetCoins(0);
    store.SetBrawns(0);
    DrawPanel* p = ui().ShowPanel<DrawPanel>();
    Frames(2);
    EXPECT_EQ(p->numTxt->text, "X1");
    EXPECT_TRUE(p->drawBtn->interactable);
    EXPECT_FALSE(Shown(p->getCountBtn));
    EXPECT_FALSE(p->goLuckyDraw->transparentBox->gameObject()->activeSelf());

    Press(p->drawBtn);
    // The draw is spent when the run starts, not when it ends, so the display and the buttons
    // already show an empty balance while the highlight is moving.
    EXPECT_EQ(Prefs::GetInt("CaravanLotteryDrawCount"), 0);
    EXPECT_EQ(p->numTxt->text, "X0");
    EXPECT_FALSE(p->drawBtn->interactable);
    EXPECT_TRUE(Shown(p->getCountBtn));
    EXPECT_TRUE(p->goLuckyDraw->isRotate);
    // Called directly because the draw button is disabled at a balance of 0. Asking for a video
    // here must not disturb the run in progress.
    p->goLuckyDraw->StartLuckyDraw();
    EXPECT_EQ(LastVideo(), "GetDrawCount") << "with nothing left a press asks for draws";

    Seconds(5);
    ASSERT_FALSE(p->goLuckyDraw->isRotate) << "the run has ended";
    int pick = -1;
    // Finds the box number by comparing pointers, since chooseBox is a reference to one of the
    // listed boxes.
    for (int i = 0; i < 8; ++i)
        if (p->goLuckyDraw->chooseBox.get() == p->goLuckyDraw->boxList[i].get()) pick = i;
    ASSERT_GE(pick, 0);
    eng::Vector3 at = p->goLuckyDraw->transparentBox->transform()->localPosition();
    eng::Vector3 box = p->goLuckyDraw->boxList[pick]->localPosition();
    EXPECT_NEAR(at.x, box.x, 1e-3f);
    EXPECT_NEAR(at.y, box.y - 8, 1e-3f) << "the highlight stops on the chosen box";
    EXPECT_EQ(p->goLuckyDraw->index, pick);
    EXPECT_EQ(p->goLuckyDraw->AA, kWeights);
    ASSERT_TRUE(Tips());
    const LotteryPrize& prize = LotteryPrizes::Get().board[pick];
    // Boxes 4 to 7 hold items and the first four hold currency, so the sprite list is indexed with
    // pick - 4. An item is marked as owned with 1 under its own key.
    if (prize.IsItem()) {
        EXPECT_EQ(Prefs::GetInt(prize.itemKey), 1);
        EXPECT_EQ(Tips()->countText->text, prize.nameEn);
        EXPECT_EQ(Tips()->image->sprite, p->itemSprite[pick - 4]);
    } else {
        EXPECT_EQ(Wealth(), prize.type == 2 ? 1000 * prize.count : prize.count);
    }

    // The video request made during the run is answered only now, and its five draws are added to
    // a balance of 0.
    receiver->callMsg("GetDrawCount");
    EXPECT_EQ(Prefs::GetInt("CaravanLotteryDrawCount"), 5);
    EXPECT_EQ(p->numTxt->text, "X5");
    EXPECT_TRUE(p->drawBtn->interactable);
    EXPECT_FALSE(Shown(p->getCountBtn));
    EXPECT_TRUE(Sent("ADShowAlert", "Successfully obtained 5 chances of winning the lottery!"));
    p->AddDrawCount();
    receiver->callFail("closed");
    EXPECT_TRUE(Sent("ADShowAlert", "Failed to get draw count!"));
    EXPECT_EQ(Prefs::GetInt("CaravanLotteryDrawCount"), 5);
}

TEST_F(LotteryTest, BoardRefusesAPressDuringARunAndKeepsItsWeights) {
    Prefs::SetInt("CaravanLotteryDrawCount", 3);
    DrawPanel* p = ui().ShowPanel<DrawPanel>();
    Frames(2);
    Press(p->drawBtn);
    Seconds(0.5f);
    Press(p->drawBtn);
    // Of 3 draws just one has been spent. The press half a second into the run must neither take
    // another nor restart the highlight.
    EXPECT_EQ(Prefs::GetInt("CaravanLotteryDrawCount"), 2) << "a press during a run is ignored";
    Seconds(4.5f);
    Confirm();
    Press(p->drawBtn);
    // A second run reads the weights again. Adding them to the old list would give 16 entries and
    // shift the odds.
    EXPECT_EQ(p->goLuckyDraw->AA.size(), 8u) << "the weight list never grows";
    Seconds(5);
    EXPECT_EQ(Prefs::GetInt("CaravanLotteryDrawCount"), 1);
}

TEST_F(LotteryTest, ClosingTheBoardDuringARunStillPaysTheSpentDraw) {
    Prefs::SetInt("CaravanLotteryDrawCount", 1);
    DrawPanel* p = ui().ShowPanel<DrawPanel>();
    Frames(2);
    Press(p->drawBtn);
    Seconds(0.3f);
    // Closed 0.3 s into a run whose draw is already spent. The prize cannot depend on the
    // animation reaching its end, because the panel is destroyed before that.
    Press(p->closeBtn);
    UntilClosed();
    EXPECT_FALSE(UIManager::FindRegistered("DrawPanel"));
    EXPECT_TRUE(Tips()) << "the prize of the spent draw is announced";
}

TEST_F(LotteryTest, BoardItemsOwnTheOutfitPieceWithoutTakingItOff) {
    DrawPanel* p = ui().ShowPanel<DrawPanel>();
    Frames(2);
    // Box 6 belongs to key PoliceItemWear2. Winning a piece that is already worn must leave the 2,
    // since writing the owned value 1 would take it off.
    Prefs::SetInt("PoliceItemWear2", 2);  // worn
    p->GetRewardDraw(6);
    EXPECT_EQ(Prefs::GetInt("PoliceItemWear2"), 2);
    // This piece has no entry yet, so winning it stores 1, owned but not worn. Box 4 maps to key
    // number 0, as box 6 maps to 2.
    p->GetRewardDraw(4);
    EXPECT_EQ(Prefs::GetInt("PoliceItemWear0"), 1);
    ASSERT_TRUE(Tips());
    EXPECT_EQ(Tips()->countText->text, "Tactical Vest");
    EXPECT_EQ(p->boxTexts[7]->text, "Duty Boots");
    EXPECT_EQ(p->boxTexts[3]->text, "X1000");
}
