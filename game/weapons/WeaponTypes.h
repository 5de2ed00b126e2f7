#pragma once

// Registers the weapon inventory.
void RegisterWeaponTypes();
