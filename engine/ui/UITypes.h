#pragma once
namespace eng {
// Registers every UI component type with the content loader (safe to call again).
void RegisterUITypes();
}  // namespace eng
