#pragma once

// Registers the first-person player's vitals, locomotion, camera look and camera place.
void RegisterPlayerTypes();
