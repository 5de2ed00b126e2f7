#pragma once

// Registers the weapons, the inventory and the shot effects.
void RegisterWeaponTypes();
