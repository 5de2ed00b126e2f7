#pragma once
// The level grid of the selection scene: levels 1 to "LastLevelUnLock" playable, the
// rest locked; the last unlocked one starts highlighted. Play shows the loading overlay
// and loads the mission 2.5 s later.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace eng {
class AudioClip;
}

class LevelSelection : public eng::Component {
public:
    eng::Handle<eng::GameObject> loading;  // the loading overlay
    eng::AudioClip* buttonSound = nullptr;
    eng::Handle<eng::AudioSource> aud;
    std::vector<eng::Handle<eng::GameObject>> levels;  // level buttons, each with a child "Lock"
    std::vector<eng::Handle<eng::GameObject>> hover;   // selection highlights, same order

    // The layout's buttons: play and back. The level buttons in `levels` are bound to
    // LevelSelected with their 1-based number.
    eng::Handle<eng::Button> playBtn, backBtn;

    void LevelSelected(int lvl);  // lvl is 1-based
    void Play();
    void Back();

    int LastUnlock() const { return lastunlock; }

    static void Reflect(eng::TypeBuilder<LevelSelection>& t);

protected:
    void Start() override;

private:
    void PlayButtonSound();
    eng::Routine LoadAfter(float seconds);

    std::string st;
    int lastunlock = 0;
    std::string levelNumber;  // not used
};
