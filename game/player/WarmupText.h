#pragma once
// WarmupText: the warm-up read-out of the HUD in wave mode (a text and its shadow each
// carry one). It shows "WAVE COMPLETE" while `waveComplete` is set, else "INCOMING WAVE"
// while `waveBegins` is set, else "Warmup Time : " and the seconds left, rounded (halves
// to the even number). The label is written only when `warmupGui` changes; the string
// is rebuilt only when what it shows changes.
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Math.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class WarmupText : public eng::Component {
public:
    WarmupText() { SetPhases(eng::Phase::Update); }

    float warmupGui = 0.0f;  // seconds left
    eng::Color textColor = eng::Color::white();
    bool waveBegins = false, waveComplete = false;

    float oldWarmup() const { return oldWarmup_; }
    eng::Text* label() const { return label_.get(); }

    // The text for these values.
    static void Format(float warmup, bool waveBegins, bool waveComplete, std::string& out);

    static void Reflect(eng::TypeBuilder<WarmupText>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    eng::Handle<eng::Text> label_;
    float oldWarmup_ = -512.0f;
    // What the label shows now: 0 countdown, 1 incoming, 2 complete; and the seconds shown.
    int shownKind_ = -1;
    long long shownSeconds_ = 0;
};
