#pragma once

// Registers the state's component types and exposes its shared statics by name.
void RegisterStateTypes();
