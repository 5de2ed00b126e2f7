#pragma once
namespace eng {
// Registers Animation and Animator with the content loader (safe to call more than once).
void RegisterAnimTypes();
}  // namespace eng
