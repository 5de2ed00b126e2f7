/*
 * Drives two tap games through their panels and checks taps, timers, video requests and payouts. A
 * game opens from a host operation passed through a JOperateFunction handler, or directly through
 * the UI manager; while it is open the time scale is 0, so its clocks run on real time. Enough
 * taps close the panel and send one video request, and the host's later answer, given through the
 * receiver, decides whether a prize is paid. Frames are stepped by hand, and some must pass after
 * opening or closing before the result shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "game/menu/FDPanel.h"
#include "game/menu/FDYPanel.h"
#include "game/menu/JOperateFunction.h"
#include "game/menu/LotteryPrizes.h"
#include "game/menu/TipsPanel.h"
#include "tests/game/menu/RewardsFixture.h"

namespace {
class LuckyBagTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        BrawnManager::Instance().SetCoins(0);
        BrawnManager::Instance().SetBrawns(0);
    }
    void TearDown() override {
        // Some tests end with a panel still open and the time scale at 0; it is a global value and
        // would stay stopped for whatever runs next.
        eng::Time::SetTimeScale(1);
        RewardsFixture::TearDown();
    }
    // The handler as a scene holds it.
    static JOperateFunction* MakeHandler() {
        eng::GameObject* go = eng::Instantiate(eng::Resources::Load("Lucky/JOperateFunction"));
        return go ? go->GetComponent<JOperateFunction>() : nullptr;
    }
    // Converts seconds to frames at 60 a second, rounding up so that a wait is not cut short: 4.5
    // s becomes 270 frames.
    static void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f))); }
    static TipsPanel* Tips() { return dynamic_cast<TipsPanel*>(UIManager::FindRegistered("TipsPanel")); }
    static FDPanel* Props() { return dynamic_cast<FDPanel*>(UIManager::FindRegistered("FDPanel")); }
    static FDYPanel* Rain() { return dynamic_cast<FDYPanel*>(UIManager::FindRegistered("FDYPanel")); }
    // The rain's buttons hang off the canvas.
    static std::vector<eng::GameObject*> RainButtons() {
        std::vector<eng::GameObject*> out;
        eng::Transform* canvas = ui().canvasTrans.get();
        for (int i = 0; canvas && i < canvas->childCount(); ++i) {
            eng::GameObject* go = canvas->GetChild(i)->gameObject();
            // A bag whose destruction is pending can still hang off the canvas, so it is skipped
            // here; that lets a test see the rain as cleared within the same frame.
            if (go->name == "FDBtn" && !go->IsDestroying()) out.push_back(go);
        }
        return out;
    }
    int Videos(const std::string& placement) const { return Count("ADShowVideo", placement); }
    // Weighs a brawn as 1000 so that one number is above zero whichever kind of prize was paid.
    int Wealth() { return BrawnManager::Instance().Coins() + 1000 * BrawnManager::Instance().Brawns(); }
};
}  // namespace

TEST_F(LuckyBagTest, TheHostsOperationOpensTheMatchingGame) {
    JOperateFunction* handler = MakeHandler();
    ASSERT_TRUE(handler);
    EXPECT_EQ(TemplateProblems(), "");
    receiver->callAcceptOperate("Random props");
    EXPECT_TRUE(eng::Log::Contains("AcceptOperate: Random props"));
    Frames(2);
    ASSERT_TRUE(Props());
    EXPECT_TRUE(Open("FDPanel"));
    EXPECT_TRUE(eng::GameObject::FindWithTag("FD")) << "the event object lives while the game is open";
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);

    FDPanel* p = Props();
    // Two frames and 4.9 s stay just short of the five-second wait; the next 1.6 s passes it and
    // leaves time for the button to grow to full size.
    Seconds(4.9f);
    EXPECT_EQ(p->closeBtn->transform()->localScale().x, 0.0f) << "the close button waits five seconds";
    Seconds(1.6f);
    EXPECT_NEAR(p->closeBtn->transform()->localScale().x, 1.0f, 1e-3f);
    Press(p->closeBtn);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // The time scale returns at the press itself, but the panel and its tagged object are gone
    // only when the fade-out has finished.
    Frames(40);
    EXPECT_FALSE(Props());
    EXPECT_FALSE(eng::GameObject::FindWithTag("FD"));
    EXPECT_EQ(Videos("Random props"), 0);

    receiver->callAcceptOperate("Lucky bag rain");
    Frames(2);
    ASSERT_TRUE(Rain());
    EXPECT_TRUE(eng::GameObject::FindWithTag("FDY"));
    EXPECT_TRUE(Rain()->OpenForm->activeSelf());
    EXPECT_FALSE(Rain()->FDYForm->activeSelf()) << "the rain waits for the player";
    EXPECT_EQ(TemplateProblems(), "");

    eng::Log::Clear();
    receiver->callAcceptOperate("Something else");
    EXPECT_TRUE(eng::Log::Contains("AcceptOperate: Something else"));
    Frames(2);
    EXPECT_FALSE(Props());

    eng::DestroyImmediate(handler->gameObject());
    EXPECT_FALSE(ClientIdeMessage::operateHandler) << "a destroyed handler is unregistered";
}

TEST_F(LuckyBagTest, PresentationsShowTheirTextsInBothLanguages) {
    const char* contextsEn[] = {"Quick click to help open the lucky bag!", "Quickly click to help open the treasure chest!",
                                "Quickly inflate the balloon to get items!", "Quickly click to get items!"};
    const char* captionsZh[] = {"打开福袋", "打开礼盒", "充 气", "摇一摇"};
    std::map<int, int> seen;
    for (int round = 0; round < 24; ++round) {
        LanguageManager::mLanguage = round % 2 ? Language::Chinese : Language::English;
        FDPanel* p = ui().ShowPanel<FDPanel>();
        Frames(1);
        ++seen[p->fdIndex];
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p->FdTypeObj[i]->activeSelf(), i == p->fdIndex);
        if (round % 2) {
            EXPECT_EQ(p->fdBtnText->text, captionsZh[p->fdIndex]);
        } else {
            EXPECT_EQ(p->fdContext->text, contextsEn[p->fdIndex]);
            EXPECT_EQ(p->fdBtnText->text, "OPEN");
        }
        EXPECT_GE(p->btnMax, 3);
        EXPECT_LE(p->btnMax, 7);
        ui().HidePanel<FDPanel>();
        Frames(40);
    }
    EXPECT_EQ(seen.size(), 4u) << "all four presentations come up";
}

TEST_F(LuckyBagTest, ThreeQuickTapsFillTheBarAndAskForTheVideo) {
    FDPanel* p = ui().ShowPanel<FDPanel>();
    Frames(3);
    // Replaces the panel's own limit of 3 to 7, so that each tap is worth a third of the bar and
    // the third one fills it.
    p->btnMax = 3;
    Press(p->openBtn);
    Press(p->openBtn);
    EXPECT_EQ(Videos("Random props"), 0);
    Press(p->openBtn);
    EXPECT_EQ(Videos("Random props"), 1) << "sent without the test flag";
    Press(p->openBtn);
    EXPECT_EQ(Videos("Random props"), 1) << "a tap while the full panel slides away asks for nothing more";
    EXPECT_EQ(Count("TestADShowVideo", "Random props"), 0);
    EXPECT_EQ(Count("onVibrateShort", ""), 3);
    EXPECT_FLOAT_EQ(p->fdSlider->value(), 1.0f);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "hiding restores the time scale";
    Frames(40);
    EXPECT_FALSE(Props());

    // The panel is already destroyed when the host answers, so the payout has to run without it.
    receiver->callMsg("Random props");
    EXPECT_TRUE(eng::Log::Contains("获得道具"));
    EXPECT_GT(Wealth(), 0);
    ASSERT_TRUE(Tips()) << "a late answer still pays and announces";
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

// A tap adds 1 and the drain takes 0.1 every tenth of a second, so a pause of 1.1 s empties the
// bar again. Eight taps therefore never add up to the 3 needed, and the bar peaks at 1/3.
TEST_F(LuckyBagTest, SlowTappingIsEatenByTheDrain) {
    FDPanel* p = ui().ShowPanel<FDPanel>();
    Frames(3);
    p->btnMax = 3;
    for (int i = 0; i < 8; ++i) {
        Press(p->openBtn);
        Seconds(1.1f);
    }
    EXPECT_EQ(Videos("Random props"), 0);
    EXPECT_LE(p->fdSlider->value(), 1.0f / 3.0f + 1e-4f);
    EXPECT_TRUE(Open("FDPanel"));
}

TEST_F(LuckyBagTest, TheBarDrainsATenthEveryTenthOfARealSecondAndStopsAtZero) {
    FDPanel* p = ui().ShowPanel<FDPanel>();
    Frames(3);
    ASSERT_EQ(eng::Time::timeScale(), 0.0f) << "the drain runs on real time";
    p->btnMax = 5;
    Press(p->openBtn);
    EXPECT_NEAR(p->fdSlider->value(), 0.2f, 1e-5f);
    float last = p->btnNum;
    int steps = 0;
    for (int f = 0; f < 90; ++f) {
        Frames(1);
        // The drain does not step on every frame, so only a change is measured. Each fall is 0.1
        // except the last, which may be shorter because the count is clamped at 0.
        if (p->btnNum != last) {
            float fell = last - p->btnNum;
            EXPECT_TRUE(std::fabs(fell - 0.1f) < 1e-4f || p->btnNum == 0.0f) << "a step of " << fell;
            EXPECT_NEAR(p->fdSlider->value(), p->btnNum / 5.0f, 1e-5f);
            last = p->btnNum;
            ++steps;
        }
    }
    EXPECT_EQ(p->btnNum, 0.0f);
    EXPECT_EQ(p->fdSlider->value(), 0.0f);
    // From 1 down to 0 takes ten steps of 0.1; float rounding may leave a remainder that needs one
    // more.
    EXPECT_GE(steps, 10);
    Seconds(1);
    EXPECT_EQ(p->btnNum, 0.0f) << "never below zero";
}

TEST_F(LuckyBagTest, AFailedVideoPaysNothing) {
    FDPanel* p = ui().ShowPanel<FDPanel>();
    Frames(3);
    p->btnMax = 3;
    for (int i = 0; i < 3; ++i) Press(p->openBtn);
    receiver->callFail("closed");
    Frames(40);
    EXPECT_EQ(Wealth(), 0);
    EXPECT_FALSE(Tips());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(LuckyBagTest, LuckyBagPrizesComeUpEvenlyAndFourHundredNever) {
    eng::Random::InitState(3);
    std::map<std::pair<int, int>, int> seen;
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        const LotteryPrize& prize = DrawLuckyBagPrize();
        ++seen[{prize.type, prize.count}];
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.count({1, 400}), 0u);
    // 60000 draws over six prizes give about 10000 each, and the tolerance is 1000. The standard
    // deviation of a fair draw is about 91, so an even table passes with wide room and a clearly
    // uneven one fails.
    for (auto [prize, count] : seen) EXPECT_NEAR(count, n / 6, n / 60) << prize.first << ":" << prize.second;
    auto times = [&](int type, int count) { return count * seen[std::make_pair(type, count)]; };
    // Drawing also pays, so the purse must equal the sum of what was drawn: type 1 adds coins and
    // type 2 adds brawns. Around 60000 brawns are reached, so the payout is not held to the hub's
    // cap of 10.
    EXPECT_EQ(BrawnManager::Instance().Coins(), times(1, 100) + times(1, 200) + times(1, 300));
    EXPECT_EQ(BrawnManager::Instance().Brawns(), times(2, 1) + times(2, 2) + times(2, 3));
}

TEST_F(LuckyBagTest, TheRainEndsAfterTwentySecondsAndRestoresTime) {
    FDYPanel* p = ui().ShowPanel<FDYPanel>();
    Frames(2);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    Press(p->openBtn);
    EXPECT_TRUE(p->FDYForm->activeSelf());
    EXPECT_FALSE(p->OpenForm->activeSelf());
    Frames(2);
    ASSERT_FALSE(RainButtons().empty());
    eng::Handle<eng::GameObject> first(RainButtons().front());
    // Two frames after the start slightly less than 20 s remain, which shows as the whole number
    // 19.
    EXPECT_EQ(p->rainAnime->timeText->text, "19");
    Seconds(4.5f);
    EXPECT_FALSE(first) << "an untapped bag that falls out is destroyed";
    EXPECT_EQ(p->btnNum, 0) << "and does not count";
    EXPECT_GT(RainButtons().size(), 3u);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);

    Seconds(14.0f);
    EXPECT_TRUE(Open("FDYPanel")) << "still raining at 18.5 s";
    EXPECT_FALSE(eng::Log::Contains("红包雨结束"));
    Seconds(2.0f);
    EXPECT_TRUE(eng::Log::Contains("红包雨结束"));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_TRUE(RainButtons().empty());
    Frames(40);
    EXPECT_FALSE(Rain());
    EXPECT_EQ(Count("ADShowVideo", "Lucky bag rain"), 0);
    EXPECT_EQ(TemplateProblems(), "") << "the rain page and its falling button load clean";
}

TEST_F(LuckyBagTest, EnoughTappedBagsAskForTheVideoAndClearTheRain) {
    FDYPanel* p = ui().ShowPanel<FDYPanel>();
    Frames(2);
    p->btnMax = 3;
    Press(p->formBtn);
    EXPECT_TRUE(p->FDYForm->activeSelf()) << "tapping the bag on the intro starts the rain too";
    int tapped = 0;
    // Bags appear over time, so at most one is tapped per frame and frames without any are
    // skipped. The 600-frame limit, ten seconds, keeps a rain that drops nothing from looping
    // forever.
    for (int guard = 0; guard < 600 && tapped < 3; ++guard) {
        Frames(1);
        auto buttons = RainButtons();
        if (buttons.empty()) continue;
        buttons.front()->GetComponent<eng::Button>()->Press();
        ++tapped;
    }
    ASSERT_EQ(tapped, 3);
    EXPECT_TRUE(eng::Log::Contains("福袋雨:2"));
    EXPECT_EQ(Videos("Lucky bag rain"), 1);
    EXPECT_TRUE(RainButtons().empty());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    Seconds(2);
    EXPECT_TRUE(RainButtons().empty()) << "nothing falls after the page closed";
    EXPECT_FALSE(Rain());

    receiver->callMsg("Lucky bag rain");
    EXPECT_GT(Wealth(), 0);
    ASSERT_TRUE(Tips());
    Frames(1);
    Press(Tips()->getBtn);
    EXPECT_FALSE(eng::Log::Contains("红包雨结束"));
}


TEST_F(LuckyBagTest, TheDesktopHostPushesTheOperationsOnF5AndF6) {
    RegisterGame(GameHost::Desktop);
    MakeHandler();
    Frames(2);
    // The key press becomes a host operation, which needs the handler made above to open anything.
    // F6 is pressed while the first game is still open and time is stopped.
    eng::Input::SimulateKeyPress("f5");
    Frames(3);
    EXPECT_TRUE(Open("FDPanel"));
    eng::Input::SimulateKeyPress("f6");
    Frames(3);
    EXPECT_TRUE(Open("FDYPanel"));
    EXPECT_TRUE(eng::Log::Contains("AcceptOperate: Lucky bag rain"));
}
