#pragma once
// The pages of the selection scene (main menu, character, weapon, level) and its dialogs
// (exit, logout, the two video-purchase offers). A page change plays the incoming page's
// clip forwards and the outgoing page's clip backwards from its end.
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace eng {
class AudioClip;
}

class MenuUIManager : public eng::Component {
public:
    eng::Handle<eng::GameObject> mainMenuBg, robotSelectionBg, levelSelectionBg, weaponSelectionBg;
    eng::Handle<eng::GameObject> weapons, charaters;  // the two carousel roots
    eng::Handle<eng::Animation> anim;                 // the animation handled last
    eng::Handle<eng::GameObject> loading;
    eng::Handle<eng::GameObject> exitPanel, logoutPanel, adBuyPolicyPanel, adBuyGunPanel;
    eng::AudioClip* buttonSound = nullptr;
    eng::Handle<eng::AudioSource> aud;

    // The layout's buttons, each bound to the operation of the same name in Start;
    // exitBtn opens the exit dialog.
    eng::Handle<eng::Button> playMainMenuBtn, backCharacterSelectionBtn, playCharacterSelectionBtn,
        backWeaponSelectionBtn, playWeaponSelectionBtn, backLevelSelectionBtn, playLevelSelectionBtn;
    eng::Handle<eng::Button> noBuyPolicyBtn, noBuyGunBtn, exitBtn, yesBtn, noBtn, logoutBtn, logoutYesBtn,
        logoutNoBtn;

    void PlayMainMenu();
    void BackCharacterSelection();
    void PlayCharacterSelection();
    void BackWeaponSelection();
    void PlayWeaponSelection();
    void BackLevelSelection();
    void PlayLevelSelection();
    void NoBuy();
    void PlayExitPanel();
    void Yes();
    void No();
    void PlayLogoutPanel();
    void LogoutYes();
    void LogoutNo();

    static void Reflect(eng::TypeBuilder<MenuUIManager>& t);

protected:
    void Start() override;

private:
    void PlayButtonSound();
    void playAnimation(const eng::Handle<eng::GameObject>& forward, const eng::Handle<eng::GameObject>& reverse);
    eng::Routine Loading();
};
