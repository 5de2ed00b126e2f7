#include "engine/dev/Spinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

void Spinner::Update() { transform()->Rotate(degreesPerSecond * Time::deltaTime(), Space::Self); }

}  // namespace eng
