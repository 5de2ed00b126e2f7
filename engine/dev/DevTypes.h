#pragma once

namespace eng {
// Registers the helper components of the development scenes (galleries).
void RegisterDevTypes();
}  // namespace eng
