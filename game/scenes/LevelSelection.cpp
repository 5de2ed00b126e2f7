/*
 * Drives the level grid from the saved unlock count. Start locks the level buttons, reopens the
 * unlocked ones, highlights the last and binds the clicks. LevelSelected then moves the highlight
 * and stores the choice in Constants::level, which counts from 0 while button numbers and the
 * saved value count from 1. Play and Back leave the scene.
 */
#include "game/scenes/LevelSelection.h"

#include "engine/audio/AudioClipField.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/state/Constants.h"
#include "game/state/GameMode.h"

namespace {

void SetActive(const eng::Handle<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

eng::Button* ButtonOf(const eng::Handle<eng::GameObject>& go) { return go ? go->GetComponent<eng::Button>() : nullptr; }

// Looks at direct children only and returns null when none has the name.
eng::GameObject* ChildNamed(eng::GameObject* go, const std::string& name) {
    eng::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name == name) return t->GetChild(i)->gameObject();
    return nullptr;
}

}  // namespace

void LevelSelection::Reflect(eng::TypeBuilder<LevelSelection>& t) {
    t.Field("loading", &LevelSelection::loading)
        .Field("buttonSound", &LevelSelection::buttonSound)
        .Field("aud", &LevelSelection::aud)
        .Field("levels", &LevelSelection::levels)
        .Field("hover", &LevelSelection::hover)
        .Field("playBtn", &LevelSelection::playBtn)
        .Field("backBtn", &LevelSelection::backBtn);
}

void LevelSelection::Start() {
    st = "Scene1";
    eng::Time::SetTimeScale(1.0f);
    SetActive(loading, false);
    // A source on this object replaces the one set in content.
    if (auto* source = GetComponent<eng::AudioSource>()) aud = source;

    for (size_t i = 0; i < hover.size(); ++i) {
        SetActive(hover[i], false);
        // The two lists may differ in length.
        if (i < levels.size())
            if (auto* b = ButtonOf(levels[i])) b->interactable = false;
    }

    // A first run has no saved value; 1 opens the first level.
    if (!eng::Prefs::HasKey(Constants::LastLevelUnLock)) eng::Prefs::SetInt(Constants::LastLevelUnLock, 1);
    lastunlock = eng::Prefs::GetInt(Constants::LastLevelUnLock);
    // With a saved 3, indices 0 to 2 lose their lock; the second test stops a saved count larger
    // than the grid.
    for (int i = 0; i < lastunlock && i < static_cast<int>(levels.size()); ++i) {
        if (!levels[i]) continue;
        if (auto* lock = ChildNamed(levels[i].get(), "Lock")) lock->SetActive(false);
        if (auto* b = ButtonOf(levels[i])) b->interactable = true;
    }

    // The same saved 3 gives level 2, so hover[2] is shown.
    Constants::level = eng::Prefs::GetInt(Constants::LastLevelUnLock) - 1;
    if (Constants::level >= 0 && Constants::level < static_cast<int>(hover.size())) SetActive(hover[Constants::level], true);

    // The listeners hold a handle instead of a bare pointer, so a click after the component is
    // gone does nothing.
    eng::Handle<LevelSelection> self(this);
    for (size_t i = 0; i < levels.size(); ++i) {
        if (auto* b = ButtonOf(levels[i])) {
            int lvl = static_cast<int>(i) + 1;
            b->onClick.AddListener([self, lvl] {
                if (LevelSelection* s = self.get()) s->LevelSelected(lvl);
            });
        }
    }
    if (playBtn) playBtn->onClick.AddListener([self] {
        if (LevelSelection* s = self.get()) s->Play();
    });
    if (backBtn) backBtn->onClick.AddListener([self] {
        if (LevelSelection* s = self.get()) s->Back();
    });
}

void LevelSelection::PlayButtonSound() {
    if (aud && buttonSound) aud->PlayOneShot(buttonSound);
}

void LevelSelection::LevelSelected(int lvl) {
    PlayButtonSound();
    for (auto& h : hover) SetActive(h, false);
    if (lvl >= 1 && lvl <= static_cast<int>(hover.size())) SetActive(hover[lvl - 1], true);
    Constants::level = lvl - 1;
}

void LevelSelection::Play() {
    PlayButtonSound();
    SetActive(loading, true);
    StartCoroutine(LoadAfter(2.5f));
}

// The wait runs as a coroutine, so frames go on with the loading overlay up before the load
// begins.
eng::Routine LevelSelection::LoadAfter(float seconds) {
    co_await eng::WaitForSeconds{seconds};
    eng::SceneManager::LoadSceneAsync(GameMode::PlayScene());
}

void LevelSelection::Back() {
    PlayButtonSound();
    eng::SceneManager::LoadScene("ModeSelection");
}
