/*
 * Drops tappable buttons down the screen for a limited time and asks for a video once enough have
 * been tapped. StartRain swaps the intro page for the rain page, where RainAnime runs two
 * coroutines over one time counter: Rain spawns the buttons and Countdown closes the panel at the
 * end. A tapped button finds FDYPanel through UIManager and reports to OnBtnClick. HidePanel stops
 * the rain and lets game time run again, while the prize is paid later from a callback that needs
 * no panel.
 */
#include "game/menu/FDYPanel.h"

#include <algorithm>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIde.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/FDPanel.h"
#include "game/menu/LotteryPrizes.h"
#include "game/ui/UIManager.h"

// ---- RainAnime -----------------------------------------------------------------------------

void RainAnime::Reflect(eng::TypeBuilder<RainAnime>& t) {
    t.Field("downPostions", &RainAnime::downPostions).Field("italicPostions", &RainAnime::italicPostions);
    t.Field("timeText", &RainAnime::timeText).Field("minDownSpeed", &RainAnime::minDownSpeed);
    t.Field("maxDownSpeed", &RainAnime::maxDownSpeed).Field("createSpeed", &RainAnime::createSpeed);
}

void RainAnime::Start() {
    if (timeText) timeText->text = std::to_string(time);
    StartCoroutine(Rain());
    StartCoroutine(Countdown());
}

eng::GameObject* RainAnime::InitBtn() {
    eng::Transform* canvas = UIManager::Instance().canvasTrans.get();
    auto prefab = eng::Resources::Load("UI/Btn/FDBtn");
    if (!canvas || !prefab || downPostions.empty()) return nullptr;
    eng::GameObject* go = eng::Instantiate(prefab, canvas);
    if (!go) return nullptr;
    float size = eng::Random::Range(0.8f, 1.2f);
    go->transform()->SetLocalScale({size, size, 1});
    // Rain raises index after each spawn and it wraps here: three spawn points are used in the
    // order 0, 1, 2, 0.
    if (index >= static_cast<int>(downPostions.size())) index = 0;
    if (eng::Transform* spawn = downPostions[static_cast<size_t>(index)].get()) {
        // Spawn points live on the rain page; the button hangs off the canvas itself.
        eng::Vector3 p = canvas->InverseTransformPoint(spawn->position());
        go->transform()->SetLocalPosition({p.x, p.y, 0});
    }
    eng::Handle<eng::GameObject> self(go);
    if (auto* button = go->GetComponent<eng::Button>()) {
        button->onClick.AddListener([self] {
            if (FDYPanel* panel = dynamic_cast<FDYPanel*>(UIManager::Instance().FindPanel("FDYPanel"))) panel->OnBtnClick();
            // The tap that completes the count makes OnBtnClick clear the falling buttons, this
            // one included, so it may already be on its way out when the call returns.
            if (eng::GameObject* b = self.get(); b && !b->IsDestroying()) eng::Destroy(b);
        });
    }
    eng::Vector3 at = go->transform()->localPosition();
    // Rain uses the y of this as the end of the fall: a button starting at y 900 with DidLine 1400
    // falls to y -500.
    DownLine = {at.x - DidLine, at.y - DidLine, 0};
    buttons.push_back(self);
    return go;
}

void RainAnime::DieBtn(eng::GameObject* obj) {
    if (!obj) return;
    // Also drops the empty handles of tapped buttons, since a tap destroys its button without
    // touching this list.
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [obj](const eng::Handle<eng::GameObject>& h) { return !h || h.get() == obj; }),
                  buttons.end());
    eng::Destroy(obj);
}

void RainAnime::Stop() {
    // Ends both coroutines at their next check, while ClearBtn removes what is already falling.
    stopped_ = true;
    ClearBtn();
}

void RainAnime::ClearBtn() {
    for (auto& b : buttons)
        if (b) eng::Destroy(b.get());
    buttons.clear();
}

eng::Routine RainAnime::Rain() {
    // The buttons hang off the canvas, so a fall can outlast this component. The handle lets the
    // end of the fall notice that and destroy the button directly.
    eng::Handle<RainAnime> self(this);
    while (time > 0 && !stopped_) {
        if (eng::GameObject* go = InitBtn()) {
            float fall = eng::Random::Range(minDownSpeed, maxDownSpeed);
            eng::Handle<eng::GameObject> button(go);
            // Straight down (the slanted mode is never on), past the bottom edge.
            eng::tw::LocalMoveY(go->transform(), DownLine.y, fall)
                .SetEase(eng::Ease::Linear)
                .SetUpdate(true)
                .OnComplete([self, button] {
                    // A tapped button is gone before its fall ends and needs nothing more.
                    if (!button) return;
                    if (RainAnime* rain = self.get()) rain->DieBtn(button.get());
                    else eng::Destroy(button.get());
                });
        }
        ++index;
        co_await eng::WaitForSecondsRealtime{createSpeed};
    }
}

eng::Routine RainAnime::Countdown() {
    while (time > 0 && !stopped_) {
        // Counts before it waits: from 20, the text shows 19 at once and 0 after 19 s, and one
        // last wait brings the end at 20 s. Rain tests the same counter, so it stops spawning
        // about a second before the panel closes.
        --time;
        if (timeText) timeText->text = std::to_string(time);
        co_await eng::WaitForSecondsRealtime{1.0f};
    }
    // A stopped rain means that HidePanel has already run, so the panel is not closed a second
    // time.
    if (stopped_) co_return;
    eng::Log::Line("红包雨结束");
    UIManager::Instance().HidePanel<FDYPanel>();
    ClearBtn();
}

// ---- FDYPanel ------------------------------------------------------------------------------

void FDYPanel::Reflect(eng::TypeBuilder<FDYPanel>& t) {
    t.Base<BasePanel>();
    t.Field("rainAnime", &FDYPanel::rainAnime).Field("fdItem", &FDYPanel::fdItem);
    t.Field("closeBtn", &FDYPanel::closeBtn).Field("openBtn", &FDYPanel::openBtn).Field("formBtn", &FDYPanel::formBtn);
    t.Field("OpenForm", &FDYPanel::OpenForm).Field("FDYForm", &FDYPanel::FDYForm);
}

void FDYPanel::ShowPanel() {
    BasePanel::ShowPanel();
    StartCoroutine(ShowItem());
    eng::Time::SetTimeScale(0);
}

void FDYPanel::Init() {
    // The upper bound is exclusive: 3 to 7 tapped buttons are enough.
    btnMax = eng::Random::Range(3, 8);
    StartCoroutine(showBtns());
    if (OpenForm) OpenForm->SetActive(true);
    // Keeps the rain from starting behind the intro page.
    if (FDYForm) FDYForm->SetActive(false);
    if (closeBtn) closeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<FDYPanel>();
        PlayButtonSound();
    });
    if (openBtn) openBtn->onClick.AddListener([this] {
        StartRain();
        PlayButtonSound();
    });
    if (formBtn) formBtn->onClick.AddListener([this] {
        StartRain();
        PlayButtonSound();
    });
}

void FDYPanel::StartRain() {
    if (OpenForm) OpenForm->SetActive(false);
    // There is no direct call to RainAnime; showing its page is what lets its Start run.
    if (FDYForm) FDYForm->SetActive(true);
}

void FDYPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    // The rain stops with the panel: nothing may fall while it slides away.
    if (rainAnime) rainAnime->Stop();
    if (eng::GameObject* event = eng::GameObject::FindWithTag("FDY")) eng::Destroy(event);
    // Undoes the 0 set in ShowPanel; without it the game would stay frozen after the panel closes.
    eng::Time::SetTimeScale(1);
}

eng::Routine FDYPanel::ShowItem() { return RevealLuckyPrize(fdItem); }

eng::Routine FDYPanel::showBtns() { return PopInLuckyClose(closeBtn, static_cast<float>(closeBtnTime), fadeTime); }

void FDYPanel::OnBtnClick() {
    ++btnNum;
    eng::Log::Line("福袋雨:" + std::to_string(btnNum));
    AdShow::AdVibShort();
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound("Sounds/FDBtn");
    if (btnNum >= btnMax) {
        // Reset before the request, so a further tap while the panel slides away counts as 1 and
        // does not ask for a second video.
        btnNum = 0;
        ClientIdeSystem::Control(ClientIde::Video, std::string(JOperate::LBR), VideoCallback([](bool ok) {
            if (!ok) return;
            eng::Log::Line("获得道具");
            GetReward();
        }));
        onDele();
    }
}

void FDYPanel::onDele() {
    // Closing the panel does not by itself take the buttons along, as they are children of the
    // canvas.
    if (rainAnime) rainAnime->ClearBtn();
    UIManager::Instance().HidePanel<FDYPanel>();
}

// onDele has already closed the panel when the video was requested, so this pays and announces
// without hiding anything.
void FDYPanel::GetReward() {
    const LotteryPrize& prize = DrawLuckyBagPrize();
    eng::Time::SetTimeScale(1);
    AnnounceLuckyBagPrize(prize);
}
