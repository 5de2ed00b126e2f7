#pragma once
// The vehicle folder's component types, listed once for the content loader.
void RegisterVehicleTypes();
