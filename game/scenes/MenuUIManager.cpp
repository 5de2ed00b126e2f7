/*
 * Runs the selection scene's flow: Start hides the dialogs and binds the buttons, and from then on
 * control enters through the button handlers. Each handler plays the click sound, then changes
 * page, opens or closes a dialog, or starts the mission, and most also notify the host through
 * AdShow. Page changes go through playAnimation, which takes the incoming page first and the
 * outgoing page second. No current page is stored, so each handler names both pages itself and is
 * correct only when pressed from the page it belongs to.
 */
#include "game/scenes/MenuUIManager.h"

#include "engine/audio/AudioClipField.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/SceneManager.h"
#include "game/bridge/AdShow.h"
#include "game/state/GameMode.h"

namespace {

// Skips an empty handle, so a layout may leave out a panel and the callers need no check of their
// own.
void SetActive(const eng::Handle<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The page's one clip: the default clip, else the first listed one.
std::string PageClip(const eng::Animation& a) {
    // With clip empty and clips holding "in" and "out", the result is "in"; with both empty it is
    // an empty name.
    if (!a.clip.empty()) return a.clip;
    return a.clips.empty() ? std::string() : a.clips.front();
}

}  // namespace

void MenuUIManager::Reflect(eng::TypeBuilder<MenuUIManager>& t) {
    t.Field("mainMenuBg", &MenuUIManager::mainMenuBg)
        .Field("robotSelectionBg", &MenuUIManager::robotSelectionBg)
        .Field("levelSelectionBg", &MenuUIManager::levelSelectionBg)
        .Field("weaponSelectionBg", &MenuUIManager::weaponSelectionBg)
        .Field("weapons", &MenuUIManager::weapons)
        .Field("charaters", &MenuUIManager::charaters)
        .Field("anim", &MenuUIManager::anim)
        .Field("loading", &MenuUIManager::loading)
        .Field("exitPanel", &MenuUIManager::exitPanel)
        .Field("logoutPanel", &MenuUIManager::logoutPanel)
        .Field("adBuyPolicyPanel", &MenuUIManager::adBuyPolicyPanel)
        .Field("adBuyGunPanel", &MenuUIManager::adBuyGunPanel)
        .Field("buttonSound", &MenuUIManager::buttonSound)
        .Field("aud", &MenuUIManager::aud)
        .Field("playMainMenuBtn", &MenuUIManager::playMainMenuBtn)
        .Field("backCharacterSelectionBtn", &MenuUIManager::backCharacterSelectionBtn)
        .Field("playCharacterSelectionBtn", &MenuUIManager::playCharacterSelectionBtn)
        .Field("backWeaponSelectionBtn", &MenuUIManager::backWeaponSelectionBtn)
        .Field("playWeaponSelectionBtn", &MenuUIManager::playWeaponSelectionBtn)
        .Field("backLevelSelectionBtn", &MenuUIManager::backLevelSelectionBtn)
        .Field("playLevelSelectionBtn", &MenuUIManager::playLevelSelectionBtn)
        .Field("noBuyPolicyBtn", &MenuUIManager::noBuyPolicyBtn)
        .Field("noBuyGunBtn", &MenuUIManager::noBuyGunBtn)
        .Field("exitBtn", &MenuUIManager::exitBtn)
        .Field("yesBtn", &MenuUIManager::yesBtn)
        .Field("noBtn", &MenuUIManager::noBtn)
        .Field("logoutBtn", &MenuUIManager::logoutBtn)
        .Field("logoutYesBtn", &MenuUIManager::logoutYesBtn)
        .Field("logoutNoBtn", &MenuUIManager::logoutNoBtn);
}

void MenuUIManager::Start() {
    // An AudioSource on this object replaces whatever the layout put in aud; without one, the
    // layout's value stays.
    if (auto* source = GetComponent<eng::AudioSource>()) aud = source;
    SetActive(exitPanel, false);
    SetActive(logoutPanel, false);
    SetActive(adBuyPolicyPanel, false);
    SetActive(adBuyGunPanel, false);

    // The listeners capture a handle instead of this and test it on each click, so a click that
    // finds no manager does nothing.
    eng::Handle<MenuUIManager> self(this);
    auto bind = [self](const eng::Handle<eng::Button>& button, void (MenuUIManager::*op)()) {
        if (!button) return;
        button->onClick.AddListener([self, op] {
            if (MenuUIManager* s = self.get()) (s->*op)();
        });
    };
    bind(playMainMenuBtn, &MenuUIManager::PlayMainMenu);
    bind(backCharacterSelectionBtn, &MenuUIManager::BackCharacterSelection);
    bind(playCharacterSelectionBtn, &MenuUIManager::PlayCharacterSelection);
    bind(backWeaponSelectionBtn, &MenuUIManager::BackWeaponSelection);
    bind(playWeaponSelectionBtn, &MenuUIManager::PlayWeaponSelection);
    bind(backLevelSelectionBtn, &MenuUIManager::BackLevelSelection);
    bind(playLevelSelectionBtn, &MenuUIManager::PlayLevelSelection);
    // Both offers share one handler, because NoBuy closes both panels whichever is open.
    bind(noBuyPolicyBtn, &MenuUIManager::NoBuy);
    bind(noBuyGunBtn, &MenuUIManager::NoBuy);
    bind(exitBtn, &MenuUIManager::PlayExitPanel);
    bind(yesBtn, &MenuUIManager::Yes);
    bind(noBtn, &MenuUIManager::No);
    bind(logoutBtn, &MenuUIManager::PlayLogoutPanel);
    bind(logoutYesBtn, &MenuUIManager::LogoutYes);
    bind(logoutNoBtn, &MenuUIManager::LogoutNo);
}

void MenuUIManager::PlayButtonSound() {
    if (aud && buttonSound) aud->PlayOneShot(buttonSound);
}

void MenuUIManager::playAnimation(const eng::Handle<eng::GameObject>& forward, const eng::Handle<eng::GameObject>& reverse) {
    if (forward) {
        if (auto* a = forward->GetComponent<eng::Animation>()) {
            // The speed has to be set back to 1 because the page's last exit left the same state
            // at -1.
            std::string name = PageClip(*a);
            (*a)[name].speed = 1;
            a->Play(name);
            anim = a;
        }
    }
    if (reverse) {
        if (auto* a = reverse->GetComponent<eng::Animation>()) {
            std::string name = PageClip(*a);
            // Taken by reference so that the writes reach the animation's own state. The time must
            // move to the end first: a 0.5 s clip starts at 0.5 and runs down to 0, whereas from 0
            // a speed of -1 would have nothing left to play.
            eng::AnimationState& state = (*a)[name];
            state.time = state.length();  // the page leaves by running its entrance backwards
            state.speed = -1;
            a->Play(name);
            // Runs after the incoming page's assignment, so anim ends as the outgoing page's
            // animation when both pages have one.
            anim = a;
        }
    }
}

void MenuUIManager::PlayMainMenu() {
    PlayButtonSound();
    playAnimation(robotSelectionBg, mainMenuBg);
    AdShow::AdCom();
}

void MenuUIManager::BackCharacterSelection() {
    PlayButtonSound();
    playAnimation(mainMenuBg, robotSelectionBg);
    AdShow::AdHome();
}

void MenuUIManager::PlayCharacterSelection() {
    PlayButtonSound();
    // The two carousel roots are swapped before the pages move, leaving one active.
    // BackWeaponSelection makes the opposite swap; the level page's handlers leave the roots
    // alone, so weapons is still active on return from there.
    SetActive(weapons, true);
    SetActive(charaters, false);
    playAnimation(weaponSelectionBg, robotSelectionBg);
    AdShow::AdCom();
}

void MenuUIManager::BackWeaponSelection() {
    PlayButtonSound();
    SetActive(weapons, false);
    SetActive(charaters, true);
    playAnimation(robotSelectionBg, weaponSelectionBg);
    AdShow::AdHome();
}

void MenuUIManager::PlayWeaponSelection() {
    PlayButtonSound();
    playAnimation(levelSelectionBg, weaponSelectionBg);
    AdShow::AdLevelChoose();
}

void MenuUIManager::BackLevelSelection() {
    PlayButtonSound();
    playAnimation(weaponSelectionBg, levelSelectionBg);
    AdShow::AdHome();
}

void MenuUIManager::PlayLevelSelection() {
    PlayButtonSound();
    AdShow::AdLoad();
    StartCoroutine(Loading());
}

// Shows the loading object for one second before requesting the scene. The mode is read after that
// wait: a stored "Game Type" of 2 loads "WaveArena", any other value "GamePlay". AdLoadEnd follows
// the request directly, without awaiting the load.
eng::Routine MenuUIManager::Loading() {
    SetActive(loading, true);
    co_await eng::WaitForSeconds{1.0f};
    eng::SceneManager::LoadSceneAsync(GameMode::PlayScene());
    AdShow::AdLoadEnd();
}

void MenuUIManager::NoBuy() {
    PlayButtonSound();
    SetActive(adBuyPolicyPanel, false);
    SetActive(adBuyGunPanel, false);
    AdShow::AdHome();
}

// The layout's exit button: the dialog that hands the exit to the host.
void MenuUIManager::PlayExitPanel() {
    PlayButtonSound();
    SetActive(exitPanel, true);
}

// Only passes the request to the host; the exit dialog stays open, since No is what closes it.
void MenuUIManager::Yes() {
    PlayButtonSound();
    AdShow::AdQuit();
}

void MenuUIManager::No() {
    PlayButtonSound();
    SetActive(exitPanel, false);
    AdShow::AdHome();
}

void MenuUIManager::PlayLogoutPanel() {
    PlayButtonSound();
    AdShow::AdCom();
    SetActive(logoutPanel, true);
}

// As with Yes, the dialog is left open here and the host is told of the choice.
void MenuUIManager::LogoutYes() {
    PlayButtonSound();
    AdShow::AdLogout();
}

void MenuUIManager::LogoutNo() {
    PlayButtonSound();
    SetActive(logoutPanel, false);
    AdShow::AdHome();
}
