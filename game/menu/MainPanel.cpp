/*
 * Runs the hub screen of the menu. Init seeds the economy on a first run, then wires the buttons
 * and paints the counters and the badge, in that order so the counters show the seeded values.
 * From then on Update steps the brawn refill on each call and rechecks the badge about once a
 * second. Balances and the refill stamp live in BrawnManager; the panel keeps only a parsed copy
 * of the stamp. Answers from ClientIdeSystem come through callbacks that look the panel up again
 * before touching it.
 */
#include "game/menu/MainPanel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Culture.h"
#include "engine/platform/LocalClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/BrawnPanel.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/ExitPanel.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/GirdPanel.h"
#include "game/menu/GunShopPanel.h"
#include "game/menu/PackPanel.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/ShopPanel.h"
#include "game/menu/SignPanel.h"
#include "game/menu/TurnPanel.h"
#include "game/scenes/LoadPanel.h"
#include "game/state/BrawnManager.h"
#include "game/ui/UIManager.h"

using namespace eng;

void MainPanel::Reflect(TypeBuilder<MainPanel>& t) {
    t.Base<BasePanel>();
    t.Field("coins", &MainPanel::coins).Field("brawns", &MainPanel::brawns).Field("brawnsTime", &MainPanel::brawnsTime);
    t.Field("playOneBtn", &MainPanel::playOneBtn).Field("playTwoBtn", &MainPanel::playTwoBtn);
    t.Field("privacyBtn", &MainPanel::privacyBtn).Field("moveBtn", &MainPanel::moveBtn);
    t.Field("settingBtn", &MainPanel::settingBtn).Field("coinsBtn", &MainPanel::coinsBtn);
    t.Field("brawnBtn", &MainPanel::brawnBtn).Field("signBtn", &MainPanel::signBtn);
    t.Field("shopBtn", &MainPanel::shopBtn).Field("turnBtn", &MainPanel::turnBtn);
    t.Field("packBtn", &MainPanel::packBtn).Field("girdBtn", &MainPanel::girdBtn);
    t.Field("debugBtn", &MainPanel::debugBtn).Field("bg", &MainPanel::bg).Field("signBadge", &MainPanel::signBadge);
    t.Field("firstValueName", &MainPanel::firstValueName);
}

namespace {
UIManager& UI() { return UIManager::Instance(); }

// An empty handle is skipped, so a layout may leave out any of these buttons.
void Wire(const Handle<Button>& button, std::function<void()> fn) {
    if (button) button->onClick.AddListener(std::move(fn));
}

void ShowObject(const Handle<Button>& button, bool show) {
    if (button) button->gameObject()->SetActive(show);
}

std::string NowStamp() { return Culture::FormatGeneral(DateTime::Now()); }
}  // namespace

void MainPanel::Init() {
    auto& store = BrawnManager::Instance();
    // The flag is stored together with the defaults, so later runs leave the balances alone. Its
    // key comes from the reflected field firstValueName: changing that name makes an existing save
    // count as new and sets its brawns, refill stamp and levels back.
    if (Prefs::GetInt(firstValueName, 0) == 0) {
        store.SetBrawns(store.BrawnsMax);
        store.SetGetBrawnsTime(NowStamp());
        store.SetLevels(1);
        Prefs::SetInt(firstValueName, 1);
        Prefs::Save();
    }

    Handle<MainPanel> self(this);
    // The callback captures a handle and resolves it when the answer comes, since the panel may be
    // gone by then.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([self](const ChannelObj& c) {
        MainPanel* p = self.get();
        if (!p) return;
        ShowObject(p->moveBtn, c.moreGames());
        ShowObject(p->privacyBtn, c.ysclBtn());
    }));

    Wire(playOneBtn, [] {
        PlayButtonSound();
        UI().ShowPanel<LoadPanel>();
        // LoadPanel is shown before it is looked up, so GetPanel has a panel to find. The shop is
        // passed to GoMain as a callback and is not opened here.
        if (LoadPanel* load = UI().GetPanel<LoadPanel>()) load->GoMain([] { UIManager::Instance().ShowPanel<ShopPanel>(); });
    });
    Wire(playTwoBtn, [] {
        SceneManager::LoadScene("LoadScene");
        PlayButtonSound();
    });
    Wire(privacyBtn, [] {
        AdShow::AdYscl();
        PlayButtonSound();
    });
    Wire(moveBtn, [] {
        AdShow::AdMore();
        PlayButtonSound();
    });
    Wire(settingBtn, [] {
        UI().ShowPanel<SettingPanel>();
        PlayButtonSound();
    });
    Wire(coinsBtn, [] {
        UI().ShowPanel<GetCoinsPanel>();
        PlayButtonSound();
    });
    Wire(brawnBtn, [] {
        UI().ShowPanel<BrawnPanel>();
        PlayButtonSound();
    });
    Wire(signBtn, [] {
        UI().ShowPanel<SignPanel>();
        PlayButtonSound();
    });
    Wire(shopBtn, [] {
        UI().ShowPanel<GunShopPanel>();
        PlayButtonSound();
    });
    Wire(turnBtn, [] {
        UI().ShowPanel<TurnPanel>();
        PlayButtonSound();
    });
    Wire(packBtn, [] {
        UI().ShowPanel<PackPanel>();
        PlayButtonSound();
    });
    Wire(girdBtn, [] {
        UI().ShowPanel<GirdPanel>();
        PlayButtonSound();
    });
    Wire(debugBtn, [] { UI().ShowPanel<GirdPanel>(); });

    ChangeCoins();
    ChangeBrawn();
    ShowSignBadge();
}

void MainPanel::ShowPanel() {
    gameObject()->SetActive(true);
    // The background is fully transparent until a picture arrives, and stays so if none does.
    if (bg) bg->color = Color(0, 0, 0, 0);
    Handle<MainPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Img, 3, PictureCallback([self](std::shared_ptr<Sprite> picture) {
        MainPanel* p = self.get();
        if (!p || !picture || !p->bg) return;
        Handle<UIImage> image = p->bg;
        // White leaves the picture's own colours untinted, where the black set in ShowPanel would
        // darken it. Alpha starts at 0 so the new sprite does not flash up before the fade.
        image->color = Color(1, 1, 1, 0);
        image->sprite = std::move(picture);
        // Fades alpha to 1 over one second. Both lambdas test the handle because the image can go
        // away during the fade, and SetTarget ties the tween to that image.
        Tween::Float([image] { return image ? image->color.a : 0.0f; },
                     [image](float a) {
                         if (image) image->color.a = a;
                     },
                     1.0f, 1.0f)
            .SetEase(Ease::OutCirc)
            .SetTarget(Handle<Object>(image));
    }));
    AdShow::AdHome();
}

void MainPanel::HidePanel(std::function<void()> cellBack) {
    gameObject()->SetActive(false);
    BasePanel::HidePanel(std::move(cellBack));
}

bool MainPanel::Cancel() {
    // Without an exit panel nothing opens, yet the sound still plays and the result is still true.
    if (ExitPanel* exit = UI().GetPanel<ExitPanel>()) exit->ShowPanel();
    PlayButtonSound();
    return true;
}

void MainPanel::ChangeCoins() {
    if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

void MainPanel::ChangeBrawn() {
    auto& store = BrawnManager::Instance();
    int count = store.Brawns();
    if (brawns) brawns->text = std::to_string(count) + "/" + std::to_string(store.BrawnsMax);
    // The refill clock is visible only below the maximum; at or above it there is nothing to wait
    // for.
    if (brawnsTime) brawnsTime->gameObject()->SetActive(count < store.BrawnsMax);
}

// Hours are dropped and nothing is padded: 3725 seconds gives 62 minutes, 62 % 60 is 2 and 3725 %
// 60 is 5, so the text is "2:5".
std::string MainPanel::ClockText(std::chrono::seconds span) {
    // Components as a clock shows them: both truncate toward zero, so a stamp in the
    // future reads e.g. -3:-20.
    long long total = span.count();
    return std::to_string((total / 60) % 60) + ":" + std::to_string(total % 60);
}

void MainPanel::GetBrawn() {
    auto& store = BrawnManager::Instance();
    DateTime now = DateTime::Now();
    // Reading the stamp goes through the culture's date parser: do it when the stored text
    // changes, not every frame. A reading can also change with the clock (a stamp in the
    // future, the clock set back), so those read again.
    const std::string& text = store.GetBrawnsTime();
    // The empty test stands before the dereference and also forces the first read. The last test
    // catches a clock set back since the previous reading.
    if (text != stampText_ || !stamp_ || *stamp_ > now || now < stampReadAt_) {
        stampText_ = text;
        stamp_ = Culture::ReadStoredGeneral(text, now);
        stampReadAt_ = now;
    }
    // Works on a copy, so the restart below leaves the cache alone; the newly stored text then
    // differs from stampText_ and is read on the next call.
    std::optional<DateTime> stamp = stamp_;
    if (!stamp) {
        // A damaged stamp would stop the clock for good: start the period again from now.
        Log::Line("MainPanel: the brawn refill stamp '" + store.GetBrawnsTime() +
                  "' cannot be read as a date; the clock restarts from now");
        store.SetGetBrawnsTime(Culture::FormatGeneral(now));
        stamp = now;
    }
    // Local wall-clock fields on both sides, so the span is what the clocks show.
    timeSpan = std::chrono::seconds(now.FieldSeconds() - stamp->FieldSeconds());
    if (brawnsTime) brawnsTime->text = ClockText(timeSpan);
    // The comparison is strict: a span equal to BrawnsTime pays nothing yet, and neither does the
    // negative span of a future stamp.
    if (timeSpan.count() > store.BrawnsTime) {
        // Several periods can be due at once, for example after a long absence: if BrawnsTime were
        // 300, a span of 650 would pay 650 / 300 = 2.
        int periods = static_cast<int>(timeSpan.count() / store.BrawnsTime);
        store.AddBrawnByTime(periods);
        // Moving the stamp to now keeps the next call from paying the same periods again.
        store.SetGetBrawnsTime(Culture::FormatGeneral(now));
        ChangeBrawn();
    }
}

void MainPanel::ShowSignBadge() {
    if (!signBadge) return;
    bool waiting = SignPanel::SignInWaiting(DateTime::Now());
    // Compared first, so the badge object is switched only when its state really changes.
    if (signBadge->activeSelf() != waiting) signBadge->SetActive(waiting);
}

void MainPanel::Update() {
    GetBrawn();
    // Unscaled time keeps the check running while game time is slowed or stopped. The counter
    // starts at 0, so the first Update checks at once.
    badgeCheckIn -= Time::unscaledDeltaTime();
    if (badgeCheckIn <= 0.0f) {
        badgeCheckIn = 1.0f;
        ShowSignBadge();
    }
}
