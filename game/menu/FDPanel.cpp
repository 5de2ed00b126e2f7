/*
 * Lets the player fill a bar by tapping and trades a full bar for a video and a random prize.
 * onBtn raises btnNum while ReduceProgress drains it; at btnMax the video is requested and the
 * panel closed at once, so the reward runs without it. ShowPanel stops game time, which is why the
 * waits and tweens here use real time, and HidePanel sets it back to 1. The free functions for
 * revealing, drawing and announcing a prize also serve the rain panel.
 */
#include "game/menu/FDPanel.h"

#include <string>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIde.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/LotteryPrizes.h"
#include "game/menu/MainPanel.h"
#include "game/menu/TipsPanel.h"
#include "game/ui/UIManager.h"

namespace {
// The prompt and the button label of one presentation, each as the Chinese and English pair that
// AdFanYi takes.
struct Presentation {
    const char* contextZh;
    const char* contextEn;
    const char* buttonZh;
    const char* buttonEn;
};
// The order must match FdTypeObj, since fdIndex selects from both.
constexpr Presentation kPresentations[4] = {
    {"连续点击助力打开福袋!", "Quick click to help open the lucky bag!", "打开福袋", "OPEN"},
    {"连续点击助力打开礼盒!", "Quickly click to help open the treasure chest!", "打开礼盒", "OPEN"},
    {"连续点击给气球充气领取道具!", "Quickly inflate the balloon to get items!", "充 气", "OPEN"},
    {"连续点击摇一摇抽取神秘道具!", "Quickly click to get items!", "摇一摇", "OPEN"},
};
}  // namespace

// ---- shared with the rain ------------------------------------------------------------------

void PlayLuckyPrizeTweens(eng::Transform* prize) {
    if (!prize) return;
    eng::Handle<eng::Transform> t(prize);
    // The prize can be destroyed while it scales up, so the callback keeps a handle and tests it
    // before the wobble starts.
    eng::tw::Scale(t, 1.0f, 0.3f).SetEase(eng::Ease::InOutBack).SetUpdate(true).OnComplete([t] {
        if (!t) return;
        eng::tw::LocalRotate(t, {0, 0, 20}, 0.3f)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetUpdate(true);
    });
}

eng::Routine RevealLuckyPrize(eng::Handle<eng::GameObject> item) {
    if (!item) co_return;
    item->SetActive(true);
    // Without a child there is nothing to animate, and the item simply stays visible.
    if (item->transform()->childCount() == 0) co_return;
    eng::Handle<eng::Transform> prize(item->transform()->GetChild(0));
    prize->SetLocalScale({0, 0, 0});
    co_await eng::WaitForSecondsRealtime{0.1f};
    // If the prize went away during the wait, get returns null and the call does nothing.
    PlayLuckyPrizeTweens(prize.get());
}

eng::Routine PopInLuckyClose(eng::Handle<eng::Button> closeBtn, float delay, float fadeTime) {
    if (!closeBtn) co_return;
    eng::Handle<eng::Transform> t(closeBtn->transform());
    closeBtn->gameObject()->SetActive(true);
    t->SetLocalScale({0, 0, 0});
    co_await eng::WaitForSecondsRealtime{delay};
    eng::tw::Scale(t, 1.0f, fadeTime).SetEase(eng::Ease::OutBounce).SetUpdate(true);
}

// Pays before anything is shown, so the prize does not hang on the tips panel opening. The table
// must not be empty. The result refers to the table's entry and is not a copy.
const LotteryPrize& DrawLuckyBagPrize() {
    const auto& prizes = LotteryPrizes::Get().luckyBag;
    const LotteryPrize& prize = prizes[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(prizes.size())))];
    LotteryPrizes::Grant(prize);
    eng::Log::Line("lucky bag: pays " + std::to_string(prize.count) + (prize.type == 2 ? " brawns" : " coins"));
    return prize;
}

void AnnounceLuckyBagPrize(const LotteryPrize& prize) {
    if (TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>()) {
        tips->UpdateContext(prize.type, prize.count, [] {
            if (MainPanel* main = UIManager::Instance().GetPanel<MainPanel>()) {
                main->ChangeBrawn();
                main->ChangeCoins();
            }
        });
    }
}

// ---- FDPanel -------------------------------------------------------------------------------

void FDPanel::Reflect(eng::TypeBuilder<FDPanel>& t) {
    t.Base<BasePanel>();
    t.Field("FdTypeObj", &FDPanel::FdTypeObj).Field("closeBtn", &FDPanel::closeBtn).Field("openBtn", &FDPanel::openBtn);
    t.Field("fdBtnText", &FDPanel::fdBtnText).Field("fdContext", &FDPanel::fdContext).Field("fdSlider", &FDPanel::fdSlider);
}

void FDPanel::ShowPanel() {
    BasePanel::ShowPanel();
    for (auto& obj : FdTypeObj)
        if (obj) obj->SetActive(false);
    fdIndex = eng::Random::Range(0, 4);
    StartCoroutine(ShowItem(fdIndex));
    const Presentation& p = kPresentations[fdIndex];
    if (fdContext) fdContext->text = AdShow::AdFanYi(p.contextZh, p.contextEn);
    if (fdBtnText) fdBtnText->text = AdShow::AdFanYi(p.buttonZh, p.buttonEn);
    eng::Time::SetTimeScale(0);
}

void FDPanel::Init() {
    // The upper bound is exclusive, so 3 to 7 taps fill the bar.
    btnMax = eng::Random::Range(3, 8);
    SetBar(0);
    StartCoroutine(showBtns());
    StartCoroutine(ReduceProgress());
    if (closeBtn) closeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<FDPanel>();
        PlayButtonSound();
    });
    if (openBtn) openBtn->onClick.AddListener([this] { onBtn(); });
}

void FDPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    if (eng::GameObject* event = eng::GameObject::FindWithTag("FD")) eng::Destroy(event);
    eng::Time::SetTimeScale(1);
}

eng::Routine FDPanel::ShowItem(int index) {
    // An index outside the list gives an empty handle, on which RevealLuckyPrize ends at once, so
    // a template with fewer objects still opens.
    bool valid = index >= 0 && index < static_cast<int>(FdTypeObj.size());
    return RevealLuckyPrize(valid ? FdTypeObj[index] : eng::Handle<eng::GameObject>());
}

eng::Routine FDPanel::showBtns() { return PopInLuckyClose(closeBtn, static_cast<float>(closeBtnTime), fadeTime); }

eng::Routine FDPanel::ReduceProgress() {
    // With btnMax 5, three quick taps bring the bar to 3/5 and a second of rest takes it to about
    // 2/5. onBtn puts btnNum back to 0 in the same call that fills the bar, so a full bar does not
    // end this loop.
    while (btnNum < static_cast<float>(btnMax)) {
        co_await eng::WaitForSecondsRealtime{0.1f};
        btnNum -= 0.1f;
        SetBar(btnNum / static_cast<float>(btnMax));
        // An idle bar falls to -0.1 on a tick; bringing it back to 0 lets the next tap count in
        // full.
        if (btnNum < 0) {
            btnNum = 0;
            SetBar(0);
        }
    }
}

void FDPanel::SetBar(float value) {
    if (fdSlider) fdSlider->SetValue(value);
}

void FDPanel::onBtn() {
    // The bar was full and the video asked for: taps while the panel slides away count no more.
    if (requested_) return;
    btnNum += 1;
    AdShow::AdVibShort();
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound("Sounds/FDBtn");
    SetBar(btnNum / static_cast<float>(btnMax));
    if (btnNum >= static_cast<float>(btnMax)) {
        SetBar(1);
        btnNum = 0;
        // Not cleared again, even when the video fails, because the panel is closed just below.
        requested_ = true;
        ClientIdeSystem::Control(ClientIde::Video, JOperate::RP, VideoCallback([](bool ok) {
            // A failed video pays nothing and shows no message.
            if (!ok) return;
            eng::Log::Line("获得道具");
            GetReward();
        }));
        onDele();
    }
}

void FDPanel::onDele() { UIManager::Instance().HidePanel<FDPanel>(); }

void FDPanel::GetReward() {
    const LotteryPrize& prize = DrawLuckyBagPrize();
    // HidePanel sets the same value, but the answer may come when there is no panel left to hide.
    eng::Time::SetTimeScale(1);
    UIManager::Instance().HidePanel<FDPanel>();
    AnnounceLuckyBagPrize(prize);
}
