/*
 * Binds the settings buttons, fits the panel to the channel it runs on and shows the right half of
 * each music and sound button pair. Init asks for the channel details, and the answer reaches
 * ApplyChannel through a callback. Each ShowPanel reads the volumes afresh, where exactly 0 means
 * off, and then makes its advert call; HidePanel makes the home advert call after the base has
 * hidden the panel.
 */
#include "game/menu/SettingPanel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/prefs/Prefs.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/ExitPanel.h"
#include "game/menu/LogoutPanel.h"
#include "game/ui/BKMusic.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/UIManager.h"

namespace {
void Show(const eng::Handle<eng::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
}  // namespace

void SettingPanel::Reflect(eng::TypeBuilder<SettingPanel>& t) {
    t.Base<BasePanel>();
    t.Field("closeBtn", &SettingPanel::closeBtn).Field("musicOpenBtn", &SettingPanel::musicOpenBtn);
    t.Field("musicCloseBtn", &SettingPanel::musicCloseBtn).Field("soundOpenBtn", &SettingPanel::soundOpenBtn);
    t.Field("soundCloseBtn", &SettingPanel::soundCloseBtn).Field("exitBtn", &SettingPanel::exitBtn);
    t.Field("logoutBtn", &SettingPanel::logoutBtn).Field("email", &SettingPanel::email);
}

// The label's language is the one set when the answer arrives.
void SettingPanel::ApplyChannel(const ChannelObj& channel) {
    Show(logoutBtn, channel.showLogout());
    if (email) {
        email->gameObject()->SetActive(channel.showMail());
        email->text = (LanguageManager::mLanguage == Language::Chinese ? "客服邮箱:" : "Email:") + channel.mail();
    }
}

void SettingPanel::Init() {
    // The answer may come after the panel closed: only a live panel is changed.
    eng::Handle<SettingPanel> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([self](const ChannelObj& c) {
        if (SettingPanel* p = self.get()) p->ApplyChannel(c);
    }));

    UIManager& ui = UIManager::Instance();
    // ui is itself a reference to the shared manager, so capturing it by reference reaches that
    // object and not a local that ends with Init.
    if (closeBtn) closeBtn->onClick.AddListener([&ui] {
        ui.HidePanel<SettingPanel>();
        PlayButtonSound();
    });
    if (exitBtn) exitBtn->onClick.AddListener([&ui] {
        // The exit panel is looked up at the click; if there is none, only the click sound plays.
        if (ExitPanel* exit = ui.GetPanel<ExitPanel>()) exit->ShowPanel();
        PlayButtonSound();
    });
    if (logoutBtn) logoutBtn->onClick.AddListener([&ui] {
        ui.ShowPanel<LogoutPanel>();
        PlayButtonSound();
    });
    if (musicOpenBtn) musicOpenBtn->onClick.AddListener([this] {
        // The pressed button gives way to its partner, so the next press does the reverse.
        Show(musicOpenBtn, false);
        Show(musicCloseBtn, true);
        if (BKMusic* music = BKMusic::Instance()) music->OpenSounds();
        PlayButtonSound();
    });
    if (musicCloseBtn) musicCloseBtn->onClick.AddListener([this] {
        Show(musicOpenBtn, true);
        Show(musicCloseBtn, false);
        if (BKMusic* music = BKMusic::Instance()) music->StopSounds();
        PlayButtonSound();
    });
}

void SettingPanel::SwitchVisibility() {
    BKMusic* music = BKMusic::Instance();
    // Without the audio manager the stored settings still decide.
    float musicValue = music ? music->MusicValue() : eng::Prefs::GetFloat("GameMusicValue", 1.0f);
    float soundValue = music ? music->SoundValue() : eng::Prefs::GetFloat("GameSoundValue", 1.0f);
    bool musicOn = musicValue != 0.0f;
    bool soundOn = soundValue != 0.0f;
    // A music value of 0.6 shows musicCloseBtn and hides musicOpenBtn; 0 does the opposite.
    Show(musicOpenBtn, !musicOn);
    Show(musicCloseBtn, musicOn);
    Show(soundOpenBtn, !soundOn);
    Show(soundCloseBtn, soundOn);
}

void SettingPanel::ShowPanel() {
    BasePanel::ShowPanel();
    // Recomputed at each opening, since the volumes may have changed while the panel was hidden.
    SwitchVisibility();
    AdShow::AdWin();
}

void SettingPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}
