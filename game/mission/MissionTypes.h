#pragma once
// Registers the mission layer's component types with the content loader.
void RegisterMissionTypes();
