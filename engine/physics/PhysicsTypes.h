#pragma once
// Registers the physics components with the content loader (once per process).
namespace eng {
void RegisterPhysicsTypes();
}
