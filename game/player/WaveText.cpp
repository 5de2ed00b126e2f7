/*
 * Writes the wave number and the remaining count into the label beside it, reusing the label's own
 * string. Update remembers the last pair written.
 */
#include "game/player/WaveText.h"

#include "engine/content/FieldCodecs.h"
#include "game/player/HudNumber.h"

using namespace eng;

void WaveText::Format(int wave, int remaining, std::string& out) {
    out.assign("Wave ");
    AppendNumber(out, wave);
    out += " - Remaining : ";
    AppendNumber(out, remaining);
}

void WaveText::OnEnable() {
    label_ = GetComponent<Text>();
    // Counts are not expected to reach -512, so the first Update after enabling writes the label.
    oldWave_ = oldWave2_ = -512;
}

void WaveText::Update() {
    if (waveGui == oldWave_ && waveGui2 == oldWave2_) return;
    oldWave_ = waveGui;
    oldWave2_ = waveGui2;
    if (Text* label = label_.get()) {
        Format(waveGui, waveGui2, label->text);
        label->color = textColor;
    }
}

void WaveText::Reflect(TypeBuilder<WaveText>& t) {
    t.Field("waveGui", &WaveText::waveGui).Field("waveGui2", &WaveText::waveGui2).Field("textColor", &WaveText::textColor);
}
