/*
 * Scales the rate by the frame's delta time, so 45 degrees per second over a 0.02 s frame turns
 * 0.9 degrees.
 */
#include "engine/dev/Spinner.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

void Spinner::Update() { transform()->Rotate(degreesPerSecond * Time::deltaTime(), Space::Self); }

void Spinner::Reflect(TypeBuilder<Spinner>& t) {
    t.Field("degreesPerSecond", &Spinner::degreesPerSecond);
}

}  // namespace eng
