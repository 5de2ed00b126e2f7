/*
 * Each call restarts one coroutine that lowers the image's alpha frame by frame, measured against
 * the colour kept in color_.
 */
#include "game/player/PainFade.h"

#include <algorithm>

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace eng;

void PainFade::FadeIn(Color color, float seconds) {
    if (!image) image = GetComponent<UIImage>();
    if (!image) return;
    color_ = color;
    image->color = color;
    gameObject()->SetActive(true);
    // Ends a fade still running, which would otherwise switch the object off in the middle of the
    // new one.
    StopAllCoroutines();
    StartCoroutine(Fade(seconds));
}

Routine PainFade::Fade(float seconds) {
    float t = 0.0f;
    while (t < seconds) {
        co_await NextFrame{};
        t += Time::deltaTime();
        if (image) image->color.a = color_.a * std::clamp(1.0f - t / seconds, 0.0f, 1.0f);
    }
    gameObject()->SetActive(false);
}

void PainFade::Reflect(TypeBuilder<PainFade>& t) { t.Field("image", &PainFade::image); }
