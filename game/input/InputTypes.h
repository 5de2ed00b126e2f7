#pragma once

// Registers the player's input bridge and the HUD button relay.
void RegisterInputTypes();
