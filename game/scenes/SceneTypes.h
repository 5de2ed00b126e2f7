#pragma once

// Registers the scene entry components, the loading panels and the screen fade.
void RegisterSceneTypes();
