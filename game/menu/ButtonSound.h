#pragma once
// The click every menu button plays. The audio manager may be missing (tests, or a scene
// started on its own), and a click without a sound is still a click.
#include "game/ui/BKMusic.h"

inline void PlayButtonSound() {
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound("Sounds/Button");
}
