/*
 * Makes one click set the sound effects and swap two button objects, going through BKMusic when
 * there is one and straight to Prefs otherwise.
 */
#include "game/menu/SoundSwitchButton.h"

#include "engine/content/FieldCodecs.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/menu/ButtonSound.h"
#include "game/ui/BKMusic.h"

void SoundSwitchButton::Start() {
    if (auto* button = GetComponent<eng::Button>()) {
        // The listener holds a handle rather than this, so a click that arrives after the
        // component is gone does nothing.
        eng::Handle<SoundSwitchButton> self(this);
        button->onClick.AddListener([self] {
            if (SoundSwitchButton* s = self.get()) s->Press();
        });
    }
}

void SoundSwitchButton::Press() {
    gameObject()->SetActive(false);
    if (other) other->SetActive(true);
    if (BKMusic* music = BKMusic::Instance()) {
        if (open) music->OpenSound();
        else music->StopSound();
    } else {
        // No audio manager in this scene: the setting is still kept for the next one.
        eng::Prefs::SetFloat("GameSoundValue", open ? 1.0f : 0.0f);
        eng::Prefs::Save();
    }
    PlayButtonSound();
}

void SoundSwitchButton::Reflect(eng::TypeBuilder<SoundSwitchButton>& t) {
    t.Field("open", &SoundSwitchButton::open).Field("other", &SoundSwitchButton::other);
}
