#pragma once

// Registers the bridge's component types.
void RegisterBridgeTypes();
