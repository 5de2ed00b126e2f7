/*
 * Turns the warm-up time and two wave flags into the label's text. Update compares the time with
 * the last one seen, then the kind and whole seconds with what is shown, and calls Format only if
 * those differ. OnEnable resets both memories, so a re-enabled label is written afresh.
 */
#include "game/player/WarmupText.h"

#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "game/player/HudNumber.h"

using namespace eng;

namespace {
enum Kind { kCountdown = 0, kIncoming = 1, kComplete = 2 };

// Completion wins when both flags are set.
Kind KindOf(bool waveBegins, bool waveComplete) {
    return waveComplete ? kComplete : (waveBegins ? kIncoming : kCountdown);
}

// nearbyint follows the current rounding mode, which is to nearest, halves to even.
long long Seconds(float warmup) { return static_cast<long long>(std::nearbyint(warmup)); }
}  // namespace

void WarmupText::Format(float warmup, bool waveBegins, bool waveComplete, std::string& out) {
    switch (KindOf(waveBegins, waveComplete)) {
        case kComplete: out.assign("WAVE COMPLETE"); return;
        case kIncoming: out.assign("INCOMING WAVE"); return;
        case kCountdown: break;
    }
    out.assign("Warmup Time : ");
    AppendNumber(out, Seconds(warmup));
}

void WarmupText::OnEnable() {
    label_ = GetComponent<Text>();
    oldWarmup_ = -512.0f;
    shownKind_ = -1;
}

void WarmupText::Update() {
    // The flags are not compared here: a flag set while warmupGui stands still shows only once the
    // number next changes.
    if (warmupGui == oldWarmup_) return;
    oldWarmup_ = warmupGui;
    Text* label = label_.get();
    if (!label) return;
    label->color = textColor;
    const int kind = KindOf(waveBegins, waveComplete);
    const long long seconds = Seconds(warmupGui);
    // Going from 7.4 to 7.3 still rounds to 7, so the string is kept, though the colour above has
    // been refreshed.
    if (kind == shownKind_ && (kind != kCountdown || seconds == shownSeconds_)) return;
    shownKind_ = kind;
    shownSeconds_ = seconds;
    Format(warmupGui, waveBegins, waveComplete, label->text);
}

void WarmupText::Reflect(TypeBuilder<WarmupText>& t) {
    t.Field("warmupGui", &WarmupText::warmupGui)
        .Field("textColor", &WarmupText::textColor)
        .Field("waveBegins", &WarmupText::waveBegins)
        .Field("waveComplete", &WarmupText::waveComplete);
}
