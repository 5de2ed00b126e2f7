/*
 * Runs a full-screen colour fade by changing the image's alpha frame by frame. FadeAndLoadLevel
 * prepares the object and starts one coroutine: Reveal lowers alpha from 1 to 0, Cover raises it
 * from 0 to 1 and then reports the failed mission. Both switch the fade object off when they
 * finish.
 */
#include "game/scenes/LevelLoadFade.h"

#include <algorithm>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {
constexpr int kFadeLayer = 14;
// The scene's first moments stay covered while it settles.
constexpr double kRevealHold = 0.8;
}  // namespace

void LevelLoadFade::FadeAndLoadLevel(Color color, float fadeLength, bool fadeIn) {
    if (!LevelLoadFadeobj) {
        Log::Line("LevelLoadFade: no fade object; nothing to fade");
        return;
    }
    LevelLoadFadeobj->layer = kFadeLayer;
    if (fadeImage) fadeImage->color = color;
    LevelLoadFadeobj->SetActive(true);
    // Ends a fade still running, so that two routines do not write the alpha in turn.
    StopAllCoroutines();
    StartCoroutine(fadeIn ? Reveal(fadeLength) : Cover(fadeLength));
}

Routine LevelLoadFade::Reveal(float fadeLength) {
    float t = 0.0f;
    while (t < fadeLength) {
        co_await NextFrame{};
        // Frames in the hold do not advance t, so a 2 s reveal started at level load ends at about
        // 2.8 s.
        if (Time::timeSinceLevelLoad() <= kRevealHold) continue;
        t += Time::deltaTime();
        if (fadeImage) fadeImage->color.a = std::clamp(1.0f - t / fadeLength, 0.0f, 1.0f);
    }
    if (LevelLoadFadeobj) LevelLoadFadeobj->SetActive(false);
}

Routine LevelLoadFade::Cover(float fadeLength) {
    if (fadeImage) fadeImage->color.a = 0.0f;
    float t = 0.0f;
    while (t < fadeLength) {
        co_await NextFrame{};
        t += Time::deltaTime();
        if (fadeImage) fadeImage->color.a = std::clamp(fadeLength > 0 ? t / fadeLength : 1.0f, 0.0f, 1.0f);
    }
    if (missionFailed) missionFailed("You Die.");
    else Log::Line("LevelLoadFade: no mission HUD to report the failure to");
    // The covered screen stays for one more second after the report.
    co_await WaitForSeconds{1.0f};
    if (LevelLoadFadeobj) LevelLoadFadeobj->SetActive(false);
}

void LevelLoadFade::Reflect(eng::TypeBuilder<LevelLoadFade>& t) {
    t.Field("LevelLoadFadeobj", &LevelLoadFade::LevelLoadFadeobj).Field("fadeImage", &LevelLoadFade::fadeImage);
}
