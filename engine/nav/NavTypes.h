#pragma once
namespace eng {
// Registers NavMeshAgent and WaypointFollower with the content loader and sets up the
// navigation system (so scenes that load afterwards get their nav mesh). Safe to call again.
void RegisterNavTypes();
}  // namespace eng
