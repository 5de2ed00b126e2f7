#pragma once

// Registers the menu hub's and meta-game panels' component types.
void RegisterMenuTypes();
