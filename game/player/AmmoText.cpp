/*
 * Formats the ammunition counts for the HUD, with LateUpdate comparing them to the last values
 * shown so that an unchanged read-out costs no string work.
 */
#include "game/player/AmmoText.h"

#include "engine/content/FieldCodecs.h"
#include "game/player/HudNumber.h"

using namespace eng;

void AmmoText::Format(int magazine, int reserve, bool showMags, std::string& out) {
    out.clear();
    if (showMags) {
        AppendNumber(out, magazine);
        out += " / ";
    }
    AppendNumber(out, reserve);
}

void AmmoText::Start() {
    if (!label) label = GetComponent<Text>();
}

void AmmoText::LateUpdate() {
    if (!label) return;
    // shown_ forces the first build, since the counts alone could happen to match the initial
    // remembered values.
    if (shown_ && ammoGui == shownGui_ && ammoGui2 == shownGui2_ && showMags == shownMags_) return;
    shown_ = true;
    shownGui_ = ammoGui;
    shownGui2_ = ammoGui2;
    shownMags_ = showMags;
    Format(ammoGui, ammoGui2, showMags, label->text);
}

void AmmoText::Reflect(TypeBuilder<AmmoText>& t) {
    t.Field("ammoGui", &AmmoText::ammoGui)
        .Field("ammoGui2", &AmmoText::ammoGui2)
        .Field("showMags", &AmmoText::showMags)
        .Field("label", &AmmoText::label);
}
