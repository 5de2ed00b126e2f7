#pragma once

// Registers the world props the player's locomotion and vitals rely on.
void RegisterPropTypes();
