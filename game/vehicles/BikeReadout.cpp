/*
 * Polls the ridden bike every frame and writes its rounded absolute speed and its gear to two
 * labels, falling back to 0 and 1 with no bike.
 */
#include "game/vehicles/BikeReadout.h"

#include <cmath>
#include <string>

#include "engine/content/FieldCodecs.h"
#include "game/vehicles/Motorbike.h"

void BikeReadout::Reflect(eng::TypeBuilder<BikeReadout>& t) {
    t.Field("speedText", &BikeReadout::speedText).Field("gearText", &BikeReadout::gearText);
}

void BikeReadout::Update() {
    const Motorbike* bike = Motorbike::ridden.get();
    int kmh = bike ? static_cast<int>(std::lround(std::fabs(bike->speedKmh()))) : 0;
    int gear = bike ? bike->gear : 1;
    // The shown value starts at -1, which no speed matches, so the first update writes.
    if (kmh != shownSpeed_ && speedText) {
        shownSpeed_ = kmh;
        speedText->text = std::to_string(kmh);
    }
    if (gear != shownGear_ && gearText) {
        shownGear_ = gear;
        gearText->text = std::to_string(gear);
    }
}
