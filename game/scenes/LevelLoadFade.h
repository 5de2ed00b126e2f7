#pragma once
// A full-screen colour fade for the mission: the reveal when a level starts and the
// cover when the player dies, which then fails the mission.
#include <functional>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

class LevelLoadFade : public eng::Component {
public:
    eng::Handle<eng::GameObject> LevelLoadFadeobj;
    eng::Handle<eng::UIImage> fadeImage;

    // How the covered screen tells the mission HUD it failed; the HUD sets it.
    static inline std::function<void(const std::string& reason)> missionFailed;

    // fadeIn true reveals the screen from `color`, false covers it with `color`.
    void FadeAndLoadLevel(eng::Color color, float fadeLength, bool fadeIn);

    static void Reflect(eng::TypeBuilder<LevelLoadFade>& t);

private:
    eng::Routine Reveal(float fadeLength);
    eng::Routine Cover(float fadeLength);
};
