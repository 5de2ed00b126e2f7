#pragma once
// WaveText: the wave read-out of the HUD in wave mode (a text and its shadow each carry
// one): "Wave 2 - Remaining : 5". The wave manager writes the numbers; the text is rebuilt
// only when one of them changes.
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Math.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class WaveText : public eng::Component {
public:
    WaveText() { SetPhases(eng::Phase::Update); }

    int waveGui = 0;   // wave number
    int waveGui2 = 0;  // NPCs remaining
    eng::Color textColor = eng::Color::white();

    int oldWave() const { return oldWave_; }
    int oldWave2() const { return oldWave2_; }

    static void Format(int wave, int remaining, std::string& out);

    static void Reflect(eng::TypeBuilder<WaveText>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    eng::Handle<eng::Text> label_;
    int oldWave_ = -512, oldWave2_ = -512;
};
