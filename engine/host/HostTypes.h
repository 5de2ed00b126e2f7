#pragma once

namespace eng {
// Registers the host's component types (the desktop overlay).
void RegisterHostTypes();
}  // namespace eng
