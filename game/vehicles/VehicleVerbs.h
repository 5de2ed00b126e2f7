#pragma once
// Scenario conditions of the vehicle folder:
//   beside-bike <distance>   the rider stands on foot within <distance> (across the ground)
//                            of the parked stand-in of the chosen motorbike, upright, and
//                            clear of it (not inside it)
void AddVehicleScenarioVerbs();
