#pragma once

// Registers the panel framework's component types (panels register their own).
void RegisterGameUITypes();
